// The store as a file: $XDG_CONFIG_HOME/mindmirror/registry.reg (or under
// ~/.config), private to the user, replaced atomically on every write.
//
// The state folder is opened one path component at a time, following only
// symbolic links of the user's own (or root's), and kept open for the whole
// run: renaming it or planting a link in its place later changes nothing
// for a running program. It must be the user's own and writable by nobody
// else; the program never changes the mode of a folder it did not create.
// All work in it goes through the opened folder, and temporary files get
// names nobody can guess, so that nothing planted there can redirect or
// block a save. Only a regular file of at most kMostBytes is read; a store
// that is a symbolic link of the user's is read and written through to the
// file it names; a store without the owner's write permission is the
// user's wish that nothing be saved.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <utility>
#include <vector>

#include "platform/file_bytes.h"
#include "platform/internal.h"
#include "platform/registry_file.h"
#include "platform/store.h"

namespace platform::store {

namespace {

// An open file descriptor, closed when it goes.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  explicit operator bool() const { return fd_ >= 0; }
  int get() const { return fd_; }
  // Closes now, telling whether everything written reached the file.
  bool Close() { return close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_ = -1;
};

constexpr int kMostLinks = 40;

void Say(const std::string& text) { std::fprintf(stderr, "mindmirror: %s\n", text.c_str()); }

std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  for (std::size_t start = 0; start < path.size();) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (!part.empty() && part != ".") parts.push_back(part);
    start = end + 1;
  }
  return parts;
}

// A folder opened component by component, or why it could not be.
struct OpenedFolder {
  Fd fd;
  bool missing = false;  // a folder named in the path itself does not exist
  bool created = false;  // the folder itself was made here
  std::string problem;
};

// Opens the folder at path (absolute, or relative to the folder open as
// start) one component at a time, following only links that this user or
// root made: someone else's link could lead anywhere of the user's. With
// create, the missing folders of the path itself (not of a link's target,
// which is then a dangling link) are made, private.
OpenedFolder OpenFolder(int start, const std::string& path, bool create) {
  OpenedFolder result;
  struct Part {
    std::string name;
    bool fromLink;
  };
  std::deque<Part> parts;
  for (const std::string& name : Components(path)) parts.push_back({name, false});
  const bool absolute = !path.empty() && path[0] == '/';
  Fd at(absolute ? open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : openat(start, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  std::string walked = absolute ? "" : ".";  // the path so far, for messages
  int links = 0;
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  while (at && !parts.empty()) {
    const Part part = parts.front();
    parts.pop_front();
    const std::string shown = walked + "/" + part.name;
    Fd next(openat(at.get(), part.name.c_str(), kFlags));
    if (!next && errno == ENOENT && create && !part.fromLink) {
      if (mkdirat(at.get(), part.name.c_str(), 0700) == 0) {
        result.created = parts.empty();
      } else if (errno != EEXIST) {
        result.problem = "cannot create the folder " + shown + ": " + std::strerror(errno);
        return result;
      }
      next = Fd(openat(at.get(), part.name.c_str(), kFlags));
    }
    if (next) {
      at = std::move(next);
      walked = shown;
      continue;
    }
    const int error = errno;
    struct stat info;
    const bool isLink = (error == ELOOP || error == ENOTDIR) &&
                        fstatat(at.get(), part.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
    if (!isLink) {
      result.missing = error == ENOENT && !part.fromLink;
      result.problem = shown + (error == ENOENT && part.fromLink ? " does not exist: a link leads there"
                                : error == ENOTDIR                ? " is not a folder"
                                                                  : std::string(": ") + std::strerror(error));
      return result;
    }
    if (info.st_uid != geteuid() && info.st_uid != 0) {
      result.problem = shown + " is a link made by another user; it is not followed";
      return result;
    }
    char target[PATH_MAX];
    const ssize_t n = readlinkat(at.get(), part.name.c_str(), target, sizeof target);
    if (++links > kMostLinks || n <= 0 || static_cast<std::size_t>(n) == sizeof target) {
      result.problem = shown + (links > kMostLinks ? ": too many links in a row (a link loop)" : ": a link that cannot be read");
      return result;
    }
    const std::string link(target, static_cast<std::size_t>(n));
    const std::vector<std::string> linked = Components(link);
    for (auto it = linked.rbegin(); it != linked.rend(); ++it) parts.push_front({*it, true});
    if (link[0] == '/') {
      at = Fd(open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      walked = "";
    }
  }
  if (!at) result.problem = (walked.empty() ? "/" : walked) + ": " + std::strerror(errno);
  else result.fd = std::move(at);
  return result;
}

// The state folder, kept open for the run once it has been found fit.
struct KeptFolder {
  std::string path;
  Fd fd;
};

KeptFolder& Kept() {
  static KeptFolder kept;
  return kept;
}

// The state folder, opened (and with create made, private) when it is not
// open yet, or when the one kept was removed; -1 when it cannot be used,
// said on standard error unless it is only missing (and not to be made).
int StateFolder(bool create, bool& missing) {
  missing = false;
  const std::string file = registry::StorePath();
  if (file.empty()) {
    Say("neither XDG_CONFIG_HOME nor HOME is set: there is no place for the saved state");
    return -1;
  }
  const std::string path = ParentOf(file);
  KeptFolder& kept = Kept();
  struct stat info;
  if (kept.fd && kept.path == path && fstat(kept.fd.get(), &info) == 0 && info.st_nlink > 0) return kept.fd.get();
  kept = KeptFolder{};
  OpenedFolder folder = OpenFolder(AT_FDCWD, path, create);
  if (!folder.fd) {
    missing = folder.missing;
    if (!missing || create) Say(folder.problem + "; the saved state is neither read nor saved");
    return -1;
  }
  if (fstat(folder.fd.get(), &info) != 0) return -1;
  if (info.st_uid != geteuid()) {
    Say(path + " belongs to another user; the saved state is neither read from it nor saved in it");
    return -1;
  }
  if (folder.created) {
    fchmod(folder.fd.get(), 0700);  // made here: private, whatever the umask
  } else if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    Say(path + " is writable by other users; the saved state is neither read from it nor saved in it (`chmod go-w " +
        path + "` makes it usable)");
    return -1;
  }
  kept.path = path;
  kept.fd = std::move(folder.fd);
  return kept.fd.get();
}

// Where the store's file is: the folder that holds it, opened, and its name
// there. A link of the user's at the store's name leads to the file it
// names (the user's dotfiles, say).
struct Place {
  Fd folder;
  std::string path;
  std::string name;
};

bool Locate(Place& place, bool create, bool& missing) {
  place.path = registry::StorePath();
  const int state = StateFolder(create, missing);
  if (state < 0) return false;
  place.folder = Fd(fcntl(state, F_DUPFD_CLOEXEC, 0));
  place.name = NameOf(place.path);
  for (int links = 0; place.folder && links < kMostLinks; ++links) {
    char target[PATH_MAX];
    const ssize_t n = readlinkat(place.folder.get(), place.name.c_str(), target, sizeof target);
    if (n < 0) return errno == EINVAL || errno == ENOENT;  // not a link, or nothing yet
    // Only the user's own links lead anywhere: one that someone else made
    // could lead to any file of theirs.
    struct stat made;
    if (fstatat(place.folder.get(), place.name.c_str(), &made, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (made.st_uid != geteuid()) {
      Say(place.path + " is a link made by another user; it is not followed");
      return false;
    }
    if (n == 0 || static_cast<std::size_t>(n) == sizeof target) {
      Say(place.path + " is a link that cannot be read");
      return false;
    }
    const std::string link(target, static_cast<std::size_t>(n));
    OpenedFolder next = OpenFolder(place.folder.get(), ParentOf(link), false);
    if (!next.fd) {
      Say(place.path + " is a link to " + link + ", whose folder cannot be opened: " + next.problem);
      return false;
    }
    place.path = link[0] == '/' ? link : ParentOf(place.path) + "/" + link;
    place.name = NameOf(link);
    place.folder = std::move(next.fd);
  }
  Say(place.path + ": too many links in a row (a link loop)");
  return false;
}

// Temporary files are named after the store, the process and random
// letters: registry.reg.tmp-<pid>-<letters>.
std::string TemporaryStart(const Place& place) { return place.name + ".tmp-"; }
std::string TemporaryPrefix(const Place& place) { return TemporaryStart(place) + std::to_string(getpid()) + "-"; }

// The process id in the name of a temporary file (with or without the
// random letters of its name), or 0.
long TemporaryOwner(std::string_view name, std::string_view start) {
  if (!name.starts_with(start)) return 0;
  name.remove_prefix(start.size());
  const std::string_view digits = name.substr(0, name.find('-'));
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return 0;
  long pid = 0;
  for (char c : digits) pid = pid * 10 + (c - '0');
  return pid;
}

// Removes the temporary files that saves killed before their end left
// behind: those of processes that no longer run. Only files (and links) of
// this user's go; a folder at such a name is nobody's leftover.
void RemoveLeftovers(const Place& place) {
  const int copy = fcntl(place.folder.get(), F_DUPFD_CLOEXEC, 0);
  DIR* folder = copy >= 0 ? fdopendir(copy) : nullptr;
  if (!folder) {
    if (copy >= 0) close(copy);
    return;
  }
  const std::string start = TemporaryStart(place);
  while (const dirent* entry = readdir(folder)) {
    const long pid = TemporaryOwner(entry->d_name, start);
    if (pid <= 0 || pid == getpid() || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    struct stat info;
    if (fstatat(place.folder.get(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(info.st_mode) ||
        info.st_uid != geteuid())
      continue;
    unlinkat(place.folder.get(), entry->d_name, 0);
  }
  closedir(folder);
}

// Whether the store may be replaced: nothing is there yet, or a regular
// file that its owner may write.
bool MayReplace(const Place& place) {
  struct stat info;
  if (fstatat(place.folder.get(), place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (!S_ISREG(info.st_mode)) {
    Say(place.path + " is not a regular file; nothing is saved in its place");
    return false;
  }
  if ((info.st_mode & S_IWUSR) == 0) {
    Say(place.path + " is read-only; the profiles and scores are not saved");
    return false;
  }
  return true;
}

// The date and time in the names of stores kept aside.
std::string Stamp() {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm parts;
  localtime_r(&now, &parts);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
  return stamp;
}

}  // namespace

bool Open() {
  bool missing = false;
  const int folder = StateFolder(true, missing);
  if (folder < 0) return false;
  if (faccessat(folder, ".", W_OK | X_OK, 0) != 0) {
    Say(Kept().path + " cannot be written: " + std::strerror(errno) + "; the saved state is neither read nor saved");
    return false;
  }
  return true;
}

ReadResult Read(std::string& bytes) {
  Place place;
  bool missing = false;
  if (!Locate(place, false, missing)) return missing ? ReadResult::Missing : ReadResult::Failed;
  RemoveLeftovers(place);
  // Without blocking, so that a FIFO in its place cannot hold the start up.
  Fd fd(openat(place.folder.get(), place.name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  if (!fd && errno == ENOENT) return ReadResult::Missing;
  if (!fd) {
    Say(place.path + " cannot be opened: " + std::strerror(errno) + "; the saved state is not read from it");
    return ReadResult::Failed;
  }
  struct stat info;
  if (fstat(fd.get(), &info) != 0) return ReadResult::Failed;
  if (!S_ISREG(info.st_mode)) {
    Say(place.path + " is not a regular file; the saved state is not read from it");
    return ReadResult::Failed;
  }
  if (static_cast<unsigned long long>(info.st_size) > kMostBytes) return ReadResult::TooLarge;
  // The file may grow while it is read: one byte more than the most tells.
  std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
  std::size_t done = 0;
  while (true) {
    if (done == text.size()) {
      if (text.size() > kMostBytes) return ReadResult::TooLarge;
      text.resize(std::min(text.size() * 2, kMostBytes + 1));
    }
    const ssize_t n = read(fd.get(), text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Say(place.path + " cannot be read: " + std::strerror(errno));
      return ReadResult::Failed;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  text.resize(done);
  bytes = std::move(text);
  return ReadResult::Read;
}

// The file's identity, size and time of change: a replacement is a new
// file, and an edit in place changes the time.
std::string Version() {
  Place place;
  bool missing = false;
  if (!Locate(place, false, missing)) return missing ? "missing" : "";
  struct stat info;
  if (fstatat(place.folder.get(), place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? "missing" : "";
  return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" + std::to_string(info.st_size) +
         ":" + std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
}

bool KeepAside() {
  Place place;
  bool missing = false;
  if (!Locate(place, false, missing)) return false;
  const std::string stamp = Stamp();
  const int folder = place.folder.get();
  for (int n = 0; n < 1000; ++n) {
    std::string aside = place.name + ".corrupt-" + stamp;
    if (n) aside.append("-").append(std::to_string(n));
    int moved = renameat2(folder, place.name.c_str(), folder, aside.c_str(), RENAME_NOREPLACE);
    if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) {
      // A file system that cannot refuse to replace: look first.
      struct stat info;
      if (fstatat(folder, aside.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) continue;
      moved = renameat(folder, place.name.c_str(), folder, aside.c_str());
    }
    if (moved == 0) {
      Say("the saved state could not be read; it was kept as " + ParentOf(place.path) + "/" + aside);
      return true;
    }
    if (errno != EEXIST) {
      Say("the saved state " + place.path + " could not be read nor kept aside: " + std::strerror(errno));
      return false;
    }
  }
  return false;
}

// Writes a temporary file beside the store, flushes it to disk and renames
// it over the store, so the store is always either the old or the new one.
bool Replace(const std::string& bytes) {
  Place place;
  bool missing = false;
  if (!Locate(place, true, missing) || !MayReplace(place)) return false;
  const int folder = place.folder.get();
  std::string temporary;
  Fd fd(CreateTemporaryFile(folder, TemporaryPrefix(place), temporary));
  const bool created = static_cast<bool>(fd);
  int error = errno;
  const auto failed = [&] {
    error = errno;
    return false;
  };
  const bool saved = created && ((WriteAllBytes(fd.get(), bytes) && fsync(fd.get()) == 0) || failed()) &&
                     (fd.Close() || failed()) &&
                     (renameat(folder, temporary.c_str(), folder, place.name.c_str()) == 0 || failed());
  if (!saved) {
    if (created) unlinkat(folder, temporary.c_str(), 0);
    Say("the profiles and scores cannot be saved in " + ParentOf(place.path) + ": " +
        (error == EEXIST ? "every name tried for a temporary file was taken" : std::strerror(error)));
    return false;
  }
  fsync(folder);
  return true;
}

// The previous store gets a second name (a hard link) before the new one is
// renamed over it, so that the store's name never goes missing; where the
// file system has no links, it is renamed aside, and put back on a failure.
bool ReplaceKeepingPrevious(const std::string& bytes, std::string& keptAs) {
  keptAs.clear();
  Place place;
  bool missing = false;
  if (!Locate(place, true, missing) || !MayReplace(place)) return false;
  const int folder = place.folder.get();
  struct stat info;
  if (fstatat(folder, place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT && Replace(bytes);
  const std::string stamp = Stamp();
  std::string aside;
  bool linked = false;
  for (int n = 0; n < 1000 && aside.empty(); ++n) {
    std::string name = place.name + ".before-restore-" + stamp;
    if (n) name.append("-").append(std::to_string(n));
    if (linkat(folder, place.name.c_str(), folder, name.c_str(), 0) == 0) {
      linked = true;
    } else if (errno == EEXIST || fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
      continue;
    } else if (renameat(folder, place.name.c_str(), folder, name.c_str()) != 0) {
      return false;
    }
    aside = name;
  }
  if (aside.empty()) return false;
  if (Replace(bytes)) {
    keptAs = ParentOf(place.path) + "/" + aside;
    return true;
  }
  if (linked) unlinkat(folder, aside.c_str(), 0);
  else renameat(folder, aside.c_str(), folder, place.name.c_str());
  return false;
}

}  // namespace platform::store

namespace platform::detail {

int StateFolderFd() {
  bool missing = false;
  return store::StateFolder(true, missing);
}

}  // namespace platform::detail
