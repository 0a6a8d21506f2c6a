// End-to-end runs of the program, headless, driven by scripts.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/pixels.h"
#include "platform/registry_file.h"
#include "platform/resources.h"
#include "platform/utf.h"
#include "core/records.h"
#include "tests/support.h"

using namespace testing_support;

namespace {

// home stands for the folder that holds the program's settings folder, so each TempFolder gives a
// run its own store.
std::string StorePath(const TempFolder& home) { return home.path() + "/mindmirror/registry.reg"; }

// Gives the last line a state command printed, or an empty string when none did. The empty result
// matters: a program that ended before reaching the state command shows itself this way.
std::string LastState(const RunResult& r) {
  const auto states = LinesStartingWith(r.out, "{\"screen\"");
  return states.empty() ? std::string() : states.back();
}

// The stored bytes of a value of the program's key.
std::vector<unsigned char> StoredValue(const std::string& file, const std::u16string& name) {
  // An unparsed file, an absent key and an absent value all come back as empty bytes, so callers
  // compare the size with the record's before they copy the bytes into it.
  auto document = platform::registry::Parse(ReadFile(file));
  if (!document) return {};
  auto* key = document->FindKey(u"HKEY_CURRENT_USER\\Software\\Brightvale\\Quillmoor\\Mindmirror");
  if (!key) return {};
  auto* value = platform::registry::FindValue(*key, name);
  return value ? value->data : std::vector<unsigned char>{};
}

}  // namespace

TEST(StartupTest, UnsupportedScreenWarnsAndExitsCleanly) {
  TempFolder home;
  // The exit code is 0 although the script never runs, so the empty state and the absent store are
  // what show that the program stopped before opening a window.
  const RunResult r = RunScript("640x640", "state\n", home.path());
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_FALSE(r.out.empty());
  EXPECT_EQ(r.out[0], R"({"messagebox":"This screen is not supported.","caption":"Warning!"})");
  EXPECT_EQ(r.err, "mindmirror: This screen is not supported.\n");
  EXPECT_TRUE(LastState(r).empty()) << "no window, no script";
  EXPECT_FALSE(FileExists(StorePath(home)));
}

TEST(StartupTest, FirstStartStoresTheDefaults) {
  TempFolder home;
  const RunResult r = RunScript("240x320", "state\ntext\n", home.path());
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(JsonNumber(LastState(r), "screen"), 0);
  EXPECT_EQ(JsonNumber(LastState(r), "profile"), 1);
  EXPECT_EQ(LinesStartingWith(r.out, R"({"text":"Nobody")").size(), 1u);

  struct stat info;
  ASSERT_EQ(stat(StorePath(home).c_str(), &info), 0);
  // The mask drops the file type bits, leaving the permissions: the store is for its owner alone,
  // and so is its folder below.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(stat((home.path() + "/mindmirror").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  const auto prefs = StoredValue(StorePath(home), u"Prefs");
  // The size must hold before memcpy, which reads a full record from the stored bytes.
  ASSERT_EQ(prefs.size(), sizeof(core::PrefsRecord));
  core::PrefsRecord p;
  std::memcpy(&p, prefs.data(), sizeof p);
  EXPECT_EQ(p.Initialised, 1);
  for (const core::ProfileSlot& slot : p.Profiles) {
    EXPECT_EQ(core::FieldText(slot.Name), u"Nobody");
    EXPECT_EQ(core::FieldText(slot.Surname), u"");
    EXPECT_EQ(core::FieldText(slot.BirthDay), u"30");
    EXPECT_EQ(core::FieldText(slot.BirthMonth), u"1");
    EXPECT_EQ(core::FieldText(slot.BirthYear), u"2009");
    EXPECT_EQ(core::FieldText(slot.Gender), u"Male");
  }
  const auto status = StoredValue(StorePath(home), u"GameStatus");
  ASSERT_EQ(status.size(), sizeof(core::GameStatusRecord));
  core::GameStatusRecord g;
  std::memcpy(&g, status.data(), sizeof g);
  EXPECT_EQ(g.Initialised, 1);
  EXPECT_EQ(g.Unused8, 7);
  EXPECT_EQ(g.CurrentProfile, 1);
  for (const auto& table : g.ScoreTable)
    for (float score : table) EXPECT_EQ(score, 0.0f);
}

TEST(HomeScreenTest, RowsOpenTheirScreensAndPages) {
  struct Case {
    const char* row;
    int x, y;  // 240 x 320: device pixels are logical units; LayoutOrigin (50, 168)
    long screen, page, substate;
  };
  // x 110 and 111 on one row are the two sides of the border between Help and About, so hit areas
  // shifted by a single pixel fail here. A tap between rows must leave screen, page and substate
  // at their starting values of 0, 0 and 1.
  const Case cases[] = {
      {"profile", 60, 170, 1, 0, 0},
      {"tests", 60, 200, 3, 0, 1},
      {"games", 60, 212, 7, 0, 0},
      {"updates", 192, 243, 9, 0, 0},
      {"statistics", 60, 263, 6, 0, 1},
      {"help, last pixel", 110, 278, 0, 5, 1},
      {"about, first pixel", 111, 278, 0, 1, 1},
      {"between rows", 60, 188, 0, 0, 1},
  };
  for (const Case& c : cases) {
    TempFolder home;
    const RunResult r =
        RunScript("240x320", "tap " + std::to_string(c.x) + " " + std::to_string(c.y) + "\nstate\n", home.path());
    const std::string state = LastState(r);
    EXPECT_EQ(JsonNumber(state, "screen"), c.screen) << c.row;
    EXPECT_EQ(JsonNumber(state, "page"), c.page) << c.row;
    EXPECT_EQ(JsonNumber(state, "substate"), c.substate) << c.row;
  }
}

TEST(HomeScreenTest, EitherCloseBoxAreaSavesAndEnds) {
  struct Case {
    const char* screen;
    int x, y;
  };
  // On the 320 x 240 layout two places close the program, x 230 and x 310. The doubled tap at 470,
  // 34 is logical 235, 17, and on 400 x 240 the offset of 40 turns 270 into 230, the same spot as
  // the first case.
  const Case cases[] = {{"320x240", 230, 5}, {"320x240", 310, 5}, {"240x320", 222, 0}, {"480x640", 470, 34},
                        {"400x240", 270, 5}};
  for (const Case& c : cases) {
    TempFolder home;
    const RunResult r = RunScript(
        c.screen, "tap " + std::to_string(c.x) + " " + std::to_string(c.y) + "\nstate\n", home.path());
    EXPECT_EQ(r.exitCode, 0) << c.screen << " " << c.x;
    // The state command follows the tap, so a state line would mean that the tap did not end the
    // program.
    EXPECT_TRUE(LastState(r).empty()) << c.screen << " " << c.x << ": the program ended at the tap";
    EXPECT_TRUE(FileExists(StorePath(home)));
  }
}

TEST(PagesTest, HelpScrollsByArrowsAndKeys) {
  TempFolder home;
  // 480 x 640: the Help row at device (120, 556); the arrows at logical
  // (219, 34) and (219, 189).
  const RunResult r = RunScript("480x640",
                                "tap 120 556\nstate\nkey down\nkey down\nkey down\nstate\n"
                                "tap 438 378\nstate\ntap 438 68\ntap 438 68\nstate\n"
                                "key up\nkey up\nkey up\nstate\n",
                                home.path());
  const auto states = LinesStartingWith(r.out, "{\"screen\"");
  // Three keys give 3, the lower arrow makes it 4 and two taps on the upper one 2. Three more keys
  // up would lead to -1, so the last state shows that scrolling stops at 0.
  ASSERT_EQ(states.size(), 5u);
  EXPECT_EQ(JsonNumber(states[0], "page"), 5);
  EXPECT_GT(JsonNumber(states[0], "scrollmax"), 0) << "the help text is longer than its box";
  EXPECT_EQ(JsonNumber(states[1], "scroll"), 3);
  EXPECT_EQ(JsonNumber(states[2], "scroll"), 4);
  EXPECT_EQ(JsonNumber(states[3], "scroll"), 2);
  EXPECT_EQ(JsonNumber(states[4], "scroll"), 0);
}

TEST(PagesTest, PagesCloseWithTheirCloseBox) {
  struct Case {
    const char* screen;
    const char* open;
    const char* close;
  };
  // The home screen takes the offset and pages do not. On 240 x 400 About opens at y 318, logical
  // 278 after the 40 are taken off, yet closes at y 10 as it stands. The doubled case halves to
  // the same logical points, 150, 278 and 220, 10.
  const Case cases[] = {
      {"480x640", "tap 300 556", "tap 440 20"},  // About, doubled
      {"240x400", "tap 150 318", "tap 220 10"},  // About on a taller screen: pages sit at the top
      {"240x320", "tap 60 278", "tap 232 19"},   // Help
  };
  for (const Case& c : cases) {
    TempFolder home;
    const RunResult r =
        RunScript(c.screen, std::string(c.open) + "\nstate\ntap 120 100\nstate\n" + c.close + "\nstate\n", home.path());
    const auto states = LinesStartingWith(r.out, "{\"screen\"");
    ASSERT_EQ(states.size(), 3u) << c.screen;
    EXPECT_GT(JsonNumber(states[0], "page"), 0) << c.screen;
    EXPECT_EQ(JsonNumber(states[1], "page"), JsonNumber(states[0], "page")) << "a tap elsewhere does nothing";
    EXPECT_EQ(JsonNumber(states[2], "page"), 0) << c.screen;
    EXPECT_EQ(JsonNumber(states[2], "screen"), 0) << c.screen;
  }
}

TEST(StartupTest, SecondLaunchRaisesTheFirstAndLeavesTheStateAlone) {
  TempFolder home;
  Session first("240x320", home.path());
  first.Send("state");
  // Waiting for the answer makes sure the first instance is up and has stored its defaults before
  // the file is read and the second one starts.
  ASSERT_EQ(first.ReadLine().rfind("{\"screen\":0", 0), 0u);
  const std::string before = ReadFile(StorePath(home));
  struct stat was;
  ASSERT_EQ(stat(StorePath(home).c_str(), &was), 0);

  const RunResult second = RunScript("240x320", "state\n", home.path());
  EXPECT_EQ(second.exitCode, 3) << "a scripted run that cannot run is an error";
  EXPECT_EQ(second.err, "Mindmirror is already running; its window was brought to the front.\n");
  EXPECT_TRUE(second.out.empty()) << "the second launch shows nothing and runs no script";
  EXPECT_EQ(first.ReadLine(), R"({"event":"foreground"})");

  struct stat now;
  ASSERT_EQ(stat(StorePath(home).c_str(), &now), 0);
  // Equal bytes alone would not rule out a rewrite with the same content, so the modification time
  // is compared as well, seconds and nanoseconds.
  EXPECT_EQ(ReadFile(StorePath(home)), before);
  EXPECT_EQ(now.st_mtim.tv_nsec, was.st_mtim.tv_nsec);
  EXPECT_EQ(now.st_mtim.tv_sec, was.st_mtim.tv_sec);
  EXPECT_EQ(first.Finish(), 0);
}

TEST(StartupTest, AKilledInstanceDoesNotBlockTheNextStart) {
  TempFolder home;
  auto leftBehind = [&](const char* suffix) {
    int found = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home.path() + "/run/mindmirror"))
      found += entry.path().extension() == suffix;
    return found;
  };
  {
    Session killed("240x320", home.path());
    killed.Send("state");
    // The answer must arrive before the kill, so that the instance has had time to make its socket
    // and lock file.
    ASSERT_FALSE(killed.ReadLine().empty());
    killed.Kill();  // SIGKILL: nothing is cleaned up
  }
  // These two checks establish the starting point: without leftovers the next start would prove
  // nothing.
  ASSERT_EQ(leftBehind(".sock"), 1) << "the socket of the killed instance is still there";
  ASSERT_TRUE(FileExists(home.path() + "/mindmirror/instance.lock")) << "and its lock file";

  Session next("240x320", home.path());
  next.Send("state");
  EXPECT_EQ(JsonNumber(next.ReadLine(), "screen"), 0) << "the next start runs";
  // Starting over the leftovers is only half of it: the new instance must also turn away a third
  // launch and hear its request, as a first instance does.
  const RunResult third = RunScript("240x320", "state\n", home.path());
  EXPECT_EQ(third.exitCode, 3) << "and holds the instance itself";
  EXPECT_EQ(next.ReadLine(), R"({"event":"foreground"})") << "answering on the socket it took over";
}

// Entering the home screen writes the store only when the records changed
// since they were last stored; the store's file is replaced by every write.
TEST(SavedStateTest, AHomeEntryWritesOnlyWhatChanged) {
  TempFolder home;
  // Identifies one writing of the file. A replaced file normally gets another inode, and the time
  // covers a number that is used again.
  auto mark = [&] {
    struct stat info;
    if (stat(StorePath(home).c_str(), &info) != 0) return std::string("none");
    return std::to_string(info.st_ino) + ":" + std::to_string(info.st_mtim.tv_nsec);
  };
  Session session("240x320", home.path());
  session.Send("state");
  ASSERT_FALSE(session.ReadLine().empty());
  ASSERT_NE(mark(), "none") << "the first start stores the defaults";
  struct Step {
    const char* taps;  // from the home screen back to it
    bool writes;
    unsigned char profile;  // the current profile stored afterwards
  };
  // The steps run in one session and depend on their order: profile 2 is chosen, chosen again
  // without a change, kept through Help and the updates menu, then given up for profile 1. Only
  // the two real changes may write.
  const Step steps[] = {
      {"tap 60 170\ntap 20 300", false, 1},                // Profiles and back
      {"tap 60 170\ntap 60 190\ntap 20 300", true, 2},    // profile 2 chosen
      {"tap 60 170\ntap 60 190\ntap 20 300", false, 2},   // chosen again
      {"tap 60 278\ntap 227 10\ntap 60 238\ntap 25 300", false, 2},  // Help, the updates menu
      {"tap 60 170\ntap 60 155\ntap 20 300", true, 1},    // back to profile 1
  };
  for (const Step& step : steps) {
    const std::string before = mark();
    session.Send(step.taps);
    // Commands are handled in order, so once the state has been answered the taps are done and the
    // file can be examined.
    session.Send("state");
    EXPECT_EQ(JsonNumber(session.ReadLine(), "screen"), 0) << step.taps;
    EXPECT_EQ(mark() != before, step.writes) << step.taps;
    const std::vector<unsigned char> status = StoredValue(StorePath(home), u"GameStatus");
    ASSERT_EQ(status.size(), sizeof(core::GameStatusRecord)) << step.taps;
    // Byte 16 of the stored record holds the current profile. The index is fixed, so moving fields
    // in GameStatusRecord breaks this check.
    EXPECT_EQ(status[16], step.profile) << step.taps;
  }
}

TEST(SavedStateTest, DesktopCloseSavesBeforeQuitting) {
  TempFolder home;
  Session session("240x320", home.path());
  session.Send("state");
  ASSERT_FALSE(session.ReadLine().empty());
  // Removing the store makes its return proof of a save at closing. Nothing has changed since the
  // first save, so the close does not wait for a change in the records before it writes.
  std::filesystem::remove(StorePath(home));
  session.Send("close");
  EXPECT_EQ(session.Finish(), 0);
  EXPECT_EQ(StoredValue(StorePath(home), u"Prefs").size(), sizeof(core::PrefsRecord));
}

// A store holding a first profile named Ada, as the program writes it.
std::string StoreWithAda() {
  core::PrefsRecord prefs{};
  prefs.Initialised = 1;
  // Every slot gets the name, so it shows whichever profile is current. No GameStatus value is
  // added, so a run starting from this store has none to read.
  for (core::ProfileSlot& slot : prefs.Profiles) core::SetField(slot.Name, u"Ada");
  const auto* bytes = reinterpret_cast<const unsigned char*>(&prefs);
  platform::registry::Document d;
  d.AddKey(u"HKEY_CURRENT_USER\\Software\\Brightvale\\Quillmoor\\Mindmirror")
      .values.push_back({u"Prefs", platform::REG_BINARY, {bytes, bytes + sizeof prefs}});
  return platform::registry::Format(d);
}

// A store that cannot be read: the program says "Cannot read values" as it
// starts, names on standard error what it kept (or left alone) and runs on
// the defaults; what it could not read is never lost.
TEST(SavedStateTest, AnUnreadableStoreIsToldAtStart) {
  const std::string ada = StoreWithAda();
  const struct {
    const char* name;
    std::function<void(const std::string&)> make;  // at the store's path
    bool keptAside;  // else left in place
  } cases[] = {
      {"not a registry text", [](const std::string& path) { std::ofstream(path) << "not a registry file\n\x01"; },
       true},
      {"a text cut off inside a value",
       [&](const std::string& path) { std::ofstream(path, std::ios::binary) << ada.substr(0, ada.size() / 2); }, true},
      {"a FIFO", [](const std::string& path) { mkfifo(path.c_str(), 0600); }, false},
  };
  for (const auto& c : cases) {
    TempFolder home;
    std::filesystem::create_directories(home.path() + "/mindmirror");
    c.make(StorePath(home));
    // Only a store that will be moved aside is read here. Opening a FIFO for reading would wait
    // for a writer that never comes.
    const std::string before = c.keptAside ? ReadFile(StorePath(home)) : "";
    const RunResult r = RunScript("240x320", "text\nstate\n", home.path());
    ASSERT_FALSE(r.out.empty()) << c.name;
    EXPECT_EQ(r.out[0], R"({"messagebox":"Cannot read values","caption":"Mindmirror"})") << c.name << ": at start";
    EXPECT_EQ(JsonNumber(LastState(r), "screen"), 0) << c.name;
    EXPECT_EQ(LinesStartingWith(r.out, R"({"text":"Nobody")").size(), 1u) << c.name << ": the defaults";
    if (c.keptAside) {
      const std::string said = "it was kept as " + home.path() + "/mindmirror/registry.reg.corrupt-";
      const std::size_t at = r.err.find(said);
      ASSERT_NE(at, std::string::npos) << c.name << ": " << r.err;
      // 15 is the length of "it was kept as ", so this cuts out the path from after those words to
      // the end of the line. The path's ending is not known in advance and has to come from the
      // message.
      const std::string kept = r.err.substr(at + 15, r.err.find('\n', at) - at - 15);
      EXPECT_EQ(ReadFile(kept), before) << c.name;
      // A new, complete store has taken the old place, so the defaults were saved after the
      // unreadable file was moved aside.
      EXPECT_EQ(StoredValue(StorePath(home), u"Prefs").size(), sizeof(core::PrefsRecord)) << c.name;
    } else {
      EXPECT_NE(r.err.find(StorePath(home) + " is not a regular file"), std::string::npos) << c.name << ": " << r.err;
      struct stat info;
      // lstat looks at the entry itself and does not follow a link put in its place.
      ASSERT_EQ(lstat(StorePath(home).c_str(), &info), 0);
      EXPECT_TRUE(S_ISFIFO(info.st_mode)) << c.name << " is left in place";
    }
  }
}

// A state folder that belongs to someone else (made in advance in a shared
// XDG_CONFIG_HOME, say) is not used: the program says so and runs on the
// defaults, and what is in the folder stays as it was.
TEST(SavedStateTest, AStateFolderOfAnotherUserIsNotUsed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root (to give the folder to the user nobody)";
  TempFolder home;
  const std::string folder = home.path() + "/mindmirror";
  std::filesystem::create_directories(folder);
  const std::string ada = StoreWithAda();
  // A readable, valid store is put in the folder, so the defaults shown below come from the
  // folder's ownership and not from a broken file.
  std::ofstream(StorePath(home), std::ios::binary) << ada;
  ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
  chmod(folder.c_str(), 0777);
  const RunResult r = RunScript("240x320", "text\nstate\n", home.path());
  ASSERT_FALSE(r.out.empty());
  EXPECT_EQ(r.out[0], R"({"messagebox":"Cannot read values","caption":"Mindmirror"})");
  EXPECT_EQ(LinesStartingWith(r.out, R"({"text":"Nobody")").size(), 1u) << "the defaults, not Ada";
  EXPECT_NE(r.err.find(folder + " belongs to another user"), std::string::npos) << r.err;
  EXPECT_EQ(JsonNumber(LastState(r), "screen"), 0);
  EXPECT_EQ(ReadFile(StorePath(home)), ada);
  struct stat info;
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  // The wider mask takes in the setuid, setgid and sticky bits as well.
  EXPECT_EQ(info.st_mode & 07777, 0777u) << "someone else's folder is left as it is";
}

// A read-only store is read; the first save that it refuses says so (once:
// the saves after it fail alike), and the store stays as it was.
TEST(SavedStateTest, AReadOnlyStoreIsReadAndNotSaved) {
  TempFolder home;
  std::filesystem::create_directories(home.path() + "/mindmirror");
  const std::string ada = StoreWithAda();
  std::ofstream(StorePath(home), std::ios::binary) << ada;
  chmod(StorePath(home).c_str(), 0400);
  const RunResult r = RunScript("240x320", "text\ntap 60 170\ntap 20 300\nstate\n", home.path());
  EXPECT_EQ(LinesStartingWith(r.out, R"({"text":"Ada")").size(), 1u);
  EXPECT_EQ(LinesStartingWith(r.out, R"({"messagebox":"Cannot read values")").size(), 1u)
      << "the first paint of the home screen saves, and so does the return to it";
  const std::string refused = StorePath(home) + " is read-only";
  const std::size_t first = r.err.find(refused);
  ASSERT_NE(first, std::string::npos) << r.err;
  // Searching again from one past the first hit finds a second refusal. Standard error thus
  // reports both failed saves while the message box appears once.
  EXPECT_NE(r.err.find(refused, first + 1), std::string::npos) << "both saves were refused: " << r.err;
  EXPECT_EQ(ReadFile(StorePath(home)), ada);
  EXPECT_EQ(JsonNumber(LastState(r), "screen"), 0);
}

// A store refused at the start stays refused at every save: "Cannot read
// values" is shown once for the run, standard error names the path and the
// cause at each attempt, and the program goes on with its defaults.
TEST(SavedStateTest, ARefusedStoreIsToldOnceWithItsCause) {
  const struct {
    const char* name;
    std::function<std::string(const std::string&)> make;  // given the config folder; the XDG_CONFIG_HOME to use
    std::string cause;  // after the config folder's path
  } cases[] = {
      {"a file where the folder should be",
       [](const std::string& home) {
         // The file itself is given as the config folder, so no folder can be made inside it.
         std::ofstream(home + "/blocked") << "x";
         return home + "/blocked";
       },
       "/blocked is not a folder"},
      {"a link to a folder that does not exist",
       [](const std::string& home) {
         mkdir((home + "/mindmirror").c_str(), 0700);
         // Neither the target nor its folder exists, so the link leads nowhere.
         symlink((home + "/nowhere/registry.reg").c_str(), (home + "/mindmirror/registry.reg").c_str());
         return home;
       },
       "/mindmirror/registry.reg is a link to "},
      {"a link loop",
       [](const std::string& home) {
         mkdir((home + "/mindmirror").c_str(), 0700);
         // The link names itself, so following it never reaches a file.
         symlink("registry.reg", (home + "/mindmirror/registry.reg").c_str());
         return home;
       },
       "/mindmirror/registry.reg: too many links in a row (a link loop)"},
      {"a link to a device",
       [](const std::string& home) {
         mkdir((home + "/mindmirror").c_str(), 0700);
         symlink("/dev/null", (home + "/mindmirror/registry.reg").c_str());
         return home;
       },
       "/dev/null is not a regular file"},
      {"a folder open to others",
       [](const std::string& home) {
         mkdir((home + "/mindmirror").c_str(), 0700);
         // chmod is used because the mode given to mkdir is reduced by the umask.
         chmod((home + "/mindmirror").c_str(), 0777);
         return home;
       },
       "/mindmirror is writable by other users"},
  };
  std::string fiveTripsHome;
  // Each trip opens Profiles and comes back, so together with the first paint the home screen is
  // entered six times, against a single message box.
  for (int trip = 0; trip < 5; ++trip) fiveTripsHome += "tap 60 170\ntap 20 300\n";
  for (const auto& c : cases) {
    TempFolder home;
    const std::string config = c.make(home.path());
    const RunResult run = RunScript("240x320", fiveTripsHome + "tap 60 278\nstate\n", config);
    EXPECT_EQ(LinesStartingWith(run.out, R"({"messagebox":"Cannot read values")").size(), 1u) << c.name;
    // The device is named by its own path, as the link's target; the other causes begin with the
    // temporary folder's path.
    const std::string cause = (c.cause.starts_with("/dev") ? "" : home.path()) + c.cause;
    const std::size_t first = run.err.find(cause);
    EXPECT_NE(first, std::string::npos) << c.name << ": " << run.err;
    EXPECT_NE(run.err.find(cause, first + 1), std::string::npos) << c.name << ": said at each save: " << run.err;
    // The last tap opened Help, page 5, so the program still reacts after the refusals.
    EXPECT_EQ(JsonNumber(LastState(run), "page"), 5) << c.name << ": the program keeps running";
    EXPECT_EQ(run.exitCode, 0) << c.name;
  }
}

TEST(ScriptTest, RotationReclassifiesTheScreen) {
  TempFolder home;
  const RunResult r = RunScript("480x640", "screen 640x480\nstate\nscreen 800x480\nstate\nscreen 640x640\nstate\n",
                                home.path());
  const auto states = LinesStartingWith(r.out, "{\"screen\"");
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(JsonNumber(states[0], "mode"), 4);
  EXPECT_EQ(JsonNumber(states[1], "mode"), 4);
  // 640 x 480 and 800 x 480 share mode 4 and differ in the offset, so only the offset can tell
  // that the second change took place.
  EXPECT_NE(states[1].find("\"extra\":[40,0]"), std::string::npos);
  EXPECT_EQ(JsonNumber(states[2], "mode"), 4) << "an unsupported size keeps the mode";
}

TEST(ScriptTest, BadLinesStopTheRunWithExitCode2) {
  const std::string longest(65536, 'a');
  const std::string refused = "line longer than 65536 bytes: '" + longest.substr(0, 80) + "'...";
  // The message quotes the first 80 bytes of a long line and marks the cut with dots. In the case
  // with 200 nines, "tap 1 " takes 6 of them, which leaves 74 nines.
  struct Case {
    std::string script;
    int line;             // the bad line
    std::size_t states;   // "state" lines before it
    std::string error;
  };
  // Lines count from 1 and comment lines count too. In the quoted text control bytes, quotes and
  // backslashes are escaped, so the message remains one printable line. The script with a zero
  // byte is given its length of 15, since a plain literal would end at that byte.
  const Case cases[] = {
      {"jump 1 2\n", 1, 0, "unknown command 'jump'"},
      {"TAP 1 2\n", 1, 0, "unknown command 'TAP'"},
      {"screenx 1\n", 1, 0, "unknown command 'screenx'"},
      {"State\n", 1, 0, "unknown command 'State'"},
      {"tap 10\n", 1, 0, "expected two pixel coordinates: 'tap 10'"},
      {"tap 10 x\n", 1, 0, "expected two pixel coordinates: 'tap 10 x'"},
      {"screen 480by640\n", 1, 0, "expected a size WIDTHxHEIGHT: 'screen 480by640'"},
      {"key left\n", 1, 0, "expected \"key\" and one of up, down, backspace, return, tab, backtab, space, escape: 'key left'"},
      {"state now\n", 1, 0, "unexpected arguments: 'state now'"},
      {"close now # soon\n", 1, 0, "unexpected arguments: 'close now # soon'"},
      {"type\n", 1, 0, "expected text to type: 'type'"},
      {std::string("state\ntap\0 1 2\n", 15), 2, 1, "unknown command 'tap\\x00'"},
      {"state\n\x1B[2J\x07 it's\\\n", 2, 1, "unknown command '\\x1B[2J\\x07'"},
      {"# it's\\\nstate\ntap 1 2 3'\\\n", 3, 1, "expected two pixel coordinates: 'tap 1 2 3\\'\\\\'"},
      {"state\ntap 1 " + std::string(200, '9') + "\n", 2, 1, "expected two pixel coordinates: 'tap 1 " + std::string(74, '9') + "'..."},
      {"state\n" + std::string(1 << 20, 'a'), 2, 1, refused},  // no line end
      {"state\n#\n" + std::string(70000, 'a') + "\nstate\n", 3, 1, refused},
      {longest + "a\nstate\n", 1, 0, refused},
  };
  for (const Case& c : cases) {
    const std::string start = c.script.substr(0, 30);
    TempFolder home;
    // A "state" after the bad line must not run.
    const RunResult r = RunScript("240x320", c.script.back() == '\n' ? c.script + "state\n" : c.script, home.path());
    EXPECT_EQ(r.exitCode, 2) << start;
    EXPECT_EQ(r.err, "mindmirror: script line " + std::to_string(c.line) + ": " + c.error + "\n") << start;
    EXPECT_EQ(States(r).size(), c.states) << "the lines before ran, the bad one and those after did not: " << start;
  }
}

TEST(ScriptTest, ALineOfTheLimitRuns) {
  TempFolder home;
  // The # and 65535 letters make exactly 65536 bytes, the longest line allowed; one more is
  // refused above.
  const RunResult r = RunScript("240x320", "#" + std::string(65535, 'a') + "\nstate\n", home.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(States(r).size(), 1u);
}

TEST(ScriptTest, PixelAndShotReportTheScreen) {
  TempFolder home;
  const std::string shot = home.path() + "/home.png";
  const RunResult r = RunScript("240x320", "pixel 0 0\nshot " + shot + "\n", home.path());
  ASSERT_EQ(LinesStartingWith(r.out, R"({"pixel":[0,0],"rgb":"#)").size(), 1u);
  const std::string png = ReadFile(shot);
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // The width fills bytes 16 to 19 and the height 20 to 23, most significant byte first. 240 fits
  // in its last byte; of 0x140 the last byte is 0x40, or 64.
  EXPECT_EQ(static_cast<unsigned char>(png[19]), 240u);  // width in the header
  EXPECT_EQ(static_cast<unsigned char>(png[23]), 64u);   // height 320 = 0x140
}

TEST(SavedStateTest, AStoredNameWithoutTerminatorIsReadToTheEndOfItsField) {
  TempFolder home;
  core::PrefsRecord stored{};
  stored.Initialised = 1;
  for (core::ProfileSlot& slot : stored.Profiles) {
    for (char16_t& c : slot.Name) c = u'N';  // eleven units, no terminator
    // With text in another field of the slot, reading past the end of Name can show up as extra
    // letters.
    core::SetField(slot.Surname, u"Surname");
  }
  platform::registry::Document d;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&stored);
  d.AddKey(u"HKEY_CURRENT_USER\\Software\\Brightvale\\Quillmoor\\Mindmirror")
      .values.push_back({u"Prefs", platform::REG_BINARY, {bytes, bytes + sizeof stored}});
  std::filesystem::create_directories(home.path() + "/mindmirror");
  std::ofstream(StorePath(home), std::ios::binary) << platform::registry::Format(d);

  const RunResult r = RunScript("240x320", "text\n", home.path());
  const auto texts = LinesStartingWith(r.out, R"({"text":)");
  ASSERT_EQ(texts.size(), 1u);
  // Nine characters open the line, eleven letters follow, and the closing quote and comma make 22,
  // so a twelfth letter in the name would fail.
  EXPECT_EQ(texts[0].substr(0, 22), R"({"text":"NNNNNNNNNNN",)");
}

TEST(StartupTest, TheWindowCoversTheWholeScreen) {
  const platform::resources::Bitmap* background = platform::resources::FindBitmap(474);
  ASSERT_NE(background, nullptr);
  auto expected = [&](int x, int y) {
    // Pixels are stored row by row, so y full widths plus x finds one.
    const std::uint32_t p = platform::resources::BitmapWords(*background)[static_cast<std::size_t>(y) * background->width + x];
    char rgb[8];
    std::snprintf(rgb, sizeof rgb, "#%06X", platform::pixels::Rgb(p));
    return std::string(rgb);
  };
  const std::pair<int, int> sizes[] = {{240, 320}, {320, 240}, {480, 640}, {640, 480}, {240, 240},
                                       {480, 480}, {320, 320}, {240, 400}, {800, 480}, {480, 800}};
  // The same bitmap is the measure for all sizes, read at the screen's own coordinates without
  // scaling, so the background has to be drawn from its top left corner at each of them.
  for (auto [w, h] : sizes) {
    TempFolder home;
    const std::string screen = std::to_string(w) + "x" + std::to_string(h);
    // The corners show the background: nothing of the window is off screen.
    const RunResult r = RunScript(screen, "pixel 0 0\npixel " + std::to_string(w - 1) + " " + std::to_string(h - 1) + "\n",
                                  home.path());
    const auto pixels = LinesStartingWith(r.out, R"({"pixel")");
    ASSERT_EQ(pixels.size(), 2u) << screen;
    EXPECT_NE(pixels[0].find(expected(0, 0)), std::string::npos) << screen << " " << pixels[0];
    EXPECT_NE(pixels[1].find(expected(w - 1, h - 1)), std::string::npos) << screen << " " << pixels[1];
  }
}

TEST(PagesTest, ActivationRepaintsTheScreenThenThePage) {
  TempFolder home;
  const RunResult r = RunScript("240x320", "tap 60 278\ndeactivate\ntext\nactivate\ntext\nstate\n", home.path());
  const auto texts = LinesStartingWith(r.out, R"({"text")");
  ASSERT_GE(texts.size(), 3u);
  std::size_t afterActivation = 0;
  // Keeps the index of the last home screen text, so the page text looked for below must come
  // after the latest repaint of the screen. The other order would leave the screen on top of the
  // page.
  for (std::size_t i = 0; i < r.out.size(); ++i)
    if (r.out[i].rfind(R"({"text":"Nobody")", 0) == 0) afterActivation = i;
  ASSERT_GT(afterActivation, 0u) << "the home screen was painted again";
  bool pageAfter = false;
  for (std::size_t i = afterActivation + 1; i < r.out.size(); ++i)
    pageAfter = pageAfter || r.out[i].rfind(R"({"text":"Help:")", 0) == 0;
  EXPECT_TRUE(pageAfter) << "and the page over it";
  EXPECT_EQ(JsonNumber(LastState(r), "page"), 5);
}
