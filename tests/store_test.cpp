// The store's file in a shared or hostile folder: planted links, folders of
// other users, things that are not regular files, huge files, leftovers of
// killed saves, a store linked elsewhere and a read-only one.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

#include "platform/api.h"
#include "platform/registry_file.h"
#include "platform/store.h"
#include "tests/support.h"

using namespace platform;
using testing_support::FileExists;
using testing_support::ReadFile;
using testing_support::TempFolder;
using namespace std::string_literals;

namespace {

constexpr char16_t kKey[] = u"Software\\Brightvale\\Quillmoor\\Mindmirror";
constexpr char16_t kFullKey[] = u"HKEY_CURRENT_USER\\Software\\Brightvale\\Quillmoor\\Mindmirror";

struct Store {
  TempFolder home;
  Store() {
    setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
    std::filesystem::create_directories(folder());
  }
  std::string folder() const { return home.path() + "/mindmirror"; }
  std::string file() const { return folder() + "/registry.reg"; }
  std::vector<std::string> Entries(const std::string& start) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
      if (entry.path().filename().string().starts_with(start)) names.push_back(entry.path().filename());
    return names;
  }
};

// A registry text holding "Prefs" with these bytes.
std::string TextWith(const std::vector<BYTE>& prefs) {
  registry::Document d;
  d.AddKey(kFullKey).values.push_back({u"Prefs", REG_BINARY, prefs});
  return registry::Format(d);
}

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

LONG TryOpen(HKEY& key) {
  key = nullptr;
  return RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                         nullptr);
}

// "Prefs" as the store holds it; empty when it cannot be opened or has none.
std::vector<BYTE> LoadPrefs() {
  HKEY key = nullptr;
  if (TryOpen(key) != ERROR_SUCCESS) return {};
  std::vector<BYTE> data(64);
  DWORD size = static_cast<DWORD>(data.size());
  const bool read = RegQueryValueExW(key, u"Prefs", nullptr, nullptr, data.data(), &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  data.resize(read ? size : 0);
  return data;
}

// One save of "Prefs": the open's result, else the close's.
LONG SavePrefs(const std::vector<BYTE>& prefs) {
  HKEY key = nullptr;
  if (const LONG opened = TryOpen(key); opened != ERROR_SUCCESS) return opened;
  RegSetValueExW(key, u"Prefs", 0, REG_BINARY, prefs.data(), static_cast<DWORD>(prefs.size()));
  return RegCloseKey(key);
}

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  lstat(path.c_str(), &info);
  return info.st_mode;
}

// A user other than the one running the tests, when the tests run as root.
const passwd* OtherUser() {
  if (geteuid() != 0) return nullptr;
  const passwd* nobody = getpwnam("nobody");
  return nobody && nobody->pw_uid != 0 ? nobody : nullptr;
}

// Runs the function in a child process, as that user when one is given.
bool RunAs(const passwd* user, const std::function<bool()>& work) {
  const pid_t child = fork();
  if (child == 0) {
    if (user && (setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0)) _exit(2);
    _exit(work() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The id of a process that has ended.
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

}  // namespace

// Where others may write (a shared folder that a store link of the user's
// leads into), another user plants links and folders at the names the
// save's temporary files once had, and maybe the store itself as a link to
// a file of the victim's. The program follows none of the links, nothing
// planted blocks the save, and a planted store is not used.
TEST(StoreTest, NothingPlantedAtTemporaryNamesRedirectsOrBlocksASave) {
  const passwd* attacker = OtherUser();
  if (!attacker) GTEST_SKIP() << "needs root (to plant as the user nobody)";
  const struct {
    const char* name;
    bool folders;   // else links to the victim's file
    bool storeToo;  // the store in the shared folder is the attacker's link
  } cases[] = {
      {"links", false, false},
      {"folders", true, false},
      {"links and the store", false, true},
  };
  for (const auto& c : cases) {
    Store store;
    chmod(store.home.path().c_str(), 0755);
    const std::string shared = store.home.path() + "/shared";
    mkdir(shared.c_str(), 0777);
    chmod(shared.c_str(), 0777);
    ASSERT_EQ(symlink((shared + "/registry.reg").c_str(), store.file().c_str()), 0);
    const std::string victim = store.home.path() + "/victim";
    WriteFile(victim, "the victim's own file");
    const pid_t saver = getpid();
    const bool planted = RunAs(attacker, [&] {
      for (pid_t pid = std::max(1, saver - 200); pid <= saver + 200; ++pid) {
        const std::string name = shared + "/registry.reg.tmp-" + std::to_string(pid);
        if ((c.folders ? mkdir(name.c_str(), 0755) : symlink(victim.c_str(), name.c_str())) != 0) return false;
      }
      return !c.storeToo || symlink(victim.c_str(), (shared + "/registry.reg").c_str()) == 0;
    });
    ASSERT_TRUE(planted) << c.name;
    const std::string ours = shared + "/registry.reg.tmp-" + std::to_string(saver);
    ASSERT_EQ(ModeOf(ours) & S_IFMT, c.folders ? S_IFDIR : S_IFLNK) << c.name;

    EXPECT_EQ(SavePrefs({1, 2, 3}), c.storeToo ? ERROR_ACCESS_DENIED : ERROR_SUCCESS) << c.name;
    EXPECT_EQ(ReadFile(victim), "the victim's own file") << c.name;
    EXPECT_EQ(ModeOf(ours) & S_IFMT, c.folders ? S_IFDIR : S_IFLNK) << c.name << ": what was planted stays";
    EXPECT_EQ(ModeOf(shared) & 07777, 0777u) << c.name << ": the shared folder is left as it is";
    if (c.storeToo) {
      EXPECT_EQ(ModeOf(shared + "/registry.reg") & S_IFMT, S_IFLNK) << "the planted store is left alone";
      continue;
    }
    EXPECT_EQ(LoadPrefs(), (std::vector<BYTE>{1, 2, 3})) << c.name;
    EXPECT_EQ(ModeOf(shared + "/registry.reg") & S_IFMT, S_IFREG) << c.name;
    EXPECT_EQ(ModeOf(shared + "/registry.reg") & 07777, 0600u) << c.name;
  }
}

// In the state folder itself, folders at the temporary file's old names
// (one per process id: the saving process's among them) block no save.
TEST(StoreTest, FoldersAtTemporaryNamesDoNotBlockASave) {
  Store store;
  for (pid_t pid = std::max(1, getpid() - 50); pid <= getpid() + 50; ++pid)
    ASSERT_EQ(mkdir((store.folder() + "/registry.reg.tmp-" + std::to_string(pid)).c_str(), 0700), 0);
  EXPECT_EQ(SavePrefs({8}), ERROR_SUCCESS);
  EXPECT_EQ(LoadPrefs(), std::vector<BYTE>{8});
  EXPECT_EQ(store.Entries("registry.reg.tmp-").size(), 101u) << "the folders stay; no temporary file is left";
}

// The state folder is the user's choice of mode: one open to others is not
// made private behind the user's back, and so not used; one the program
// makes is private whatever the umask.
TEST(StoreTest, AStateFolderOpenToOthersIsLeftAsItIsAndNotUsed) {
  for (const mode_t mode : {0770, 0777, 0722}) {
    Store store;
    const std::string stored = TextWith({7});
    WriteFile(store.file(), stored);
    chmod(store.folder().c_str(), mode);
    HKEY key = nullptr;
    EXPECT_EQ(TryOpen(key), ERROR_ACCESS_DENIED) << std::oct << mode;
    EXPECT_EQ(SavePrefs({1}), ERROR_ACCESS_DENIED) << std::oct << mode;
    EXPECT_EQ(ModeOf(store.folder()) & 07777, mode) << std::oct << mode;
    EXPECT_EQ(ReadFile(store.file()), stored);
  }
  Store made;
  std::filesystem::remove(made.folder());
  const mode_t umaskWas = umask(0);
  EXPECT_EQ(SavePrefs({1}), ERROR_SUCCESS);
  umask(umaskWas);
  EXPECT_EQ(ModeOf(made.folder()) & 07777, 0700u);
}

// A link at the state folder's name (or above it) is followed only when it
// is the user's own or root's: another user's link in a shared
// XDG_CONFIG_HOME leads nowhere, and the folder it names is left as it is.
TEST(StoreTest, AStateFolderLinkOfAnotherUserIsNotFollowed) {
  const passwd* other = OtherUser();
  for (const bool othersLink : {false, true}) {
    if (othersLink && !other) {
      std::cout << "[  SKIPPED ] another user's link needs root (to make it the user nobody's)\n";
      continue;
    }
    Store store;
    std::filesystem::remove(store.folder());
    chmod(store.home.path().c_str(), 0777);
    const std::string teamshare = store.home.path() + "/teamshare";
    mkdir(teamshare.c_str(), 0700);
    ASSERT_EQ(symlink(teamshare.c_str(), store.folder().c_str()), 0);
    if (othersLink) {
      ASSERT_EQ(lchown(store.folder().c_str(), other->pw_uid, other->pw_gid), 0);
    }
    EXPECT_EQ(SavePrefs({5}), othersLink ? ERROR_ACCESS_DENIED : ERROR_SUCCESS) << "another's " << othersLink;
    EXPECT_EQ(FileExists(teamshare + "/registry.reg"), !othersLink) << "another's " << othersLink;
    EXPECT_EQ(ModeOf(teamshare) & 07777, 0700u);
  }
}

// The state folder is opened once and kept: renamed away and replaced by a
// link while the program runs, the saves still go to the folder it read
// from; removed, it is made again.
TEST(StoreTest, TheStateFolderIsKeptForTheRun) {
  Store store;
  WriteFile(store.file(), TextWith({1}));
  ASSERT_EQ(LoadPrefs(), std::vector<BYTE>{1});
  const std::string moved = store.home.path() + "/old";
  const std::string elsewhere = store.home.path() + "/elsewhere";
  ASSERT_EQ(rename(store.folder().c_str(), moved.c_str()), 0);
  mkdir(elsewhere.c_str(), 0700);
  ASSERT_EQ(symlink(elsewhere.c_str(), store.folder().c_str()), 0);
  EXPECT_EQ(SavePrefs({2}), ERROR_SUCCESS);
  EXPECT_FALSE(FileExists(elsewhere + "/registry.reg")) << "nothing is written where the link leads";
  auto saved = registry::Parse(ReadFile(moved + "/registry.reg"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(registry::FindValue(*saved->FindKey(kFullKey), u"Prefs")->data, std::vector<BYTE>{2});

  std::filesystem::remove_all(moved);
  std::filesystem::remove(store.folder());
  EXPECT_EQ(SavePrefs({3}), ERROR_SUCCESS) << "a removed folder is made again";
  EXPECT_EQ(ModeOf(store.folder()) & S_IFMT, S_IFDIR);
  EXPECT_EQ(LoadPrefs(), std::vector<BYTE>{3});
}

// A state folder that belongs to someone else is neither read nor written,
// whatever its mode.
TEST(StoreTest, AFolderOfAnotherUserIsRefused) {
  const passwd* other = OtherUser();
  if (!other) GTEST_SKIP() << "needs root (to give a folder to the user nobody)";
  for (const mode_t mode : {0700, 0755, 0777}) {
    Store store;
    const std::string stored = TextWith({7});
    WriteFile(store.file(), stored);
    ASSERT_EQ(chown(store.folder().c_str(), other->pw_uid, other->pw_gid), 0);
    chmod(store.folder().c_str(), mode);
    HKEY key = nullptr;
    EXPECT_EQ(TryOpen(key), ERROR_ACCESS_DENIED) << std::oct << mode;
    EXPECT_EQ(SavePrefs({1}), ERROR_ACCESS_DENIED) << std::oct << mode;
    EXPECT_EQ(ReadFile(store.file()), stored);
    EXPECT_EQ(store.Entries(""), std::vector<std::string>{"registry.reg"});
    EXPECT_EQ(ModeOf(store.folder()) & 07777, mode) << "someone else's folder is left as it is";
  }
}

// What is not a regular file is not read (a FIFO would block, a device
// never end) and stays where it is; a regular file beyond the size limit
// is kept aside whole.
TEST(StoreTest, OnlyARegularFileOfSaneSizeIsRead) {
  const struct {
    const char* name;
    std::function<void(const std::string&)> make;
    mode_t type;
  } cases[] = {
      {"a FIFO", [](const std::string& path) { mkfifo(path.c_str(), 0600); }, S_IFIFO},
      {"a link to /dev/zero", [](const std::string& path) { symlink("/dev/zero", path.c_str()); }, S_IFLNK},
      {"a folder", [](const std::string& path) { mkdir(path.c_str(), 0700); }, S_IFDIR},
  };
  for (const auto& c : cases) {
    Store store;
    c.make(store.file());
    ASSERT_EQ(ModeOf(store.file()) & S_IFMT, c.type) << c.name;
    HKEY key = nullptr;
    EXPECT_EQ(TryOpen(key), ERROR_ACCESS_DENIED) << c.name;
    EXPECT_EQ(SavePrefs({1}), ERROR_ACCESS_DENIED) << c.name;
    EXPECT_EQ(ModeOf(store.file()) & S_IFMT, c.type) << c.name << " is left in place";
    EXPECT_EQ(store.Entries(""), std::vector<std::string>{"registry.reg"}) << c.name;
  }

  // A valid store padded with comment lines to the limit, and beyond it.
  const std::string valid = TextWith({5});
  for (const std::size_t size : {store::kMostBytes, store::kMostBytes + 2}) {
    Store store;
    std::string bytes = valid;
    const std::string comment = ";\0"s + std::string(2044, ' ') + "\r\0\n\0"s;  // ';' and U+2020s
    while (bytes.size() + comment.size() <= size) bytes += comment;
    while (bytes.size() + 4 <= size) bytes += "\r\0\n\0"s;
    if (bytes.size() + 2 == size) bytes += " \0"s;
    WriteFile(store.file(), bytes);
    ASSERT_EQ(std::filesystem::file_size(store.file()), size);
    if (size <= store::kMostBytes) {
      EXPECT_EQ(LoadPrefs(), std::vector<BYTE>{5}) << "a store of the largest size is read";
      continue;
    }
    HKEY key = nullptr;
    EXPECT_EQ(TryOpen(key), ERROR_BADDB);
    const auto kept = store.Entries("registry.reg.corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(store.folder() + "/" + kept[0]), size);
    EXPECT_FALSE(FileExists(store.file()));
  }
}

// Temporary files of saves killed before their end go at the next start;
// those of running processes and other names stay.
TEST(StoreTest, LeftoversOfKilledSavesAreRemoved) {
  Store store;
  WriteFile(store.file(), TextWith({3}));
  const std::string ended = std::to_string(EndedProcess()), alsoEnded = std::to_string(EndedProcess());
  const struct {
    std::string name;
    bool stays;
  } entries[] = {
      {"registry.reg.tmp-" + ended, false},
      {"registry.reg.tmp-" + alsoEnded, false},  // a planted link
      {"registry.reg.tmp-" + std::to_string(getppid()), true},
      {"registry.reg.tmp-" + ended + "x", true},
      {"registry.reg.tmp-", true},
      {"notes.tmp-" + ended, true},
  };
  for (const auto& e : entries) {
    if (e.name.ends_with(alsoEnded)) symlink("/nowhere", (store.folder() + "/" + e.name).c_str());
    else WriteFile(store.folder() + "/" + e.name, std::string(1000, 'x'));
  }
  EXPECT_EQ(LoadPrefs(), std::vector<BYTE>{3});
  for (const auto& e : entries)
    EXPECT_EQ(std::filesystem::is_symlink(store.folder() + "/" + e.name) || FileExists(store.folder() + "/" + e.name),
              e.stays)
        << e.name;
}

// A store that is a link to the user's real file (in a folder of their
// dotfiles, say) is read and written through to that file.
TEST(StoreTest, ALinkedStoreIsWrittenThroughToItsTarget) {
  const struct {
    const char* name;
    const char* link;     // what registry.reg names
    const char* second;   // a further link, when not empty: dotfiles/second names it
    bool targetExists;
  } cases[] = {
      {"a relative link", "../dotfiles/registry.reg", "", true},
      {"an absolute link", "HOME/dotfiles/registry.reg", "", true},
      {"a link to a link", "../dotfiles/second", "registry.reg", true},
      {"a link to a file not made yet", "../dotfiles/registry.reg", "", false},
  };
  for (const auto& c : cases) {
    Store store;
    const std::string dotfiles = store.home.path() + "/dotfiles";
    std::filesystem::create_directories(dotfiles);
    const std::string target = dotfiles + "/registry.reg";
    if (c.targetExists) WriteFile(target, TextWith({4}));
    std::string link = c.link;
    if (link.starts_with("HOME")) link.replace(0, 4, store.home.path());
    ASSERT_EQ(symlink(link.c_str(), store.file().c_str()), 0);
    if (*c.second) {
      ASSERT_EQ(symlink(c.second, (dotfiles + "/second").c_str()), 0);
    }

    EXPECT_EQ(LoadPrefs(), c.targetExists ? std::vector<BYTE>{4} : std::vector<BYTE>{}) << c.name;
    ASSERT_EQ(SavePrefs({6, 6}), ERROR_SUCCESS) << c.name;
    EXPECT_EQ(ModeOf(store.file()) & S_IFMT, S_IFLNK) << c.name << ": the link stays";
    EXPECT_EQ(ModeOf(target) & S_IFMT, S_IFREG) << c.name;
    EXPECT_EQ(LoadPrefs(), (std::vector<BYTE>{6, 6})) << c.name;
    auto back = registry::Parse(ReadFile(target));
    ASSERT_TRUE(back) << c.name;
    EXPECT_EQ(registry::FindValue(*back->FindKey(kFullKey), u"Prefs")->data, (std::vector<BYTE>{6, 6})) << c.name;
    for (const std::string& folder : {store.folder(), dotfiles})
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_FALSE(entry.path().filename().string().find(".tmp-") != std::string::npos) << entry.path();
  }
}

// A store without its owner's write permission is the user's choice not
// to save: it is read, and every save fails and leaves it as it is. The
// program decides by the mode, so this holds for root as well.
TEST(StoreTest, AReadOnlyStoreIsNotSaved) {
  for (const bool linked : {false, true}) {
    Store store;
    const std::string stored = TextWith({2});
    const std::string file = linked ? store.home.path() + "/real.reg" : store.file();
    WriteFile(file, stored);
    if (linked) symlink(file.c_str(), store.file().c_str());
    chmod(file.c_str(), 0400);
    EXPECT_EQ(LoadPrefs(), std::vector<BYTE>{2}) << "linked " << linked;
    EXPECT_EQ(SavePrefs({9}), ERROR_WRITE_FAULT) << "linked " << linked;
    EXPECT_EQ(ReadFile(file), stored);
    EXPECT_EQ(ModeOf(file) & 07777, 0400u);
    EXPECT_EQ(store.Entries(""), std::vector<std::string>{"registry.reg"}) << "no temporary file is left";
  }
}
