// The store as a file: $XDG_CONFIG_HOME/mindmirror/registry.reg (or under
// ~/.config), private to the user, replaced atomically on every write.
//
// The folder must be the user's own and writable by nobody else (the
// user's own folder that others may write is tightened to 0700), and all
// work in it goes through the opened folder, so that nobody can swap it
// underneath or plant links where the program writes. Only a regular file
// of at most kMostBytes is read; a store that is a symbolic link is read
// and written through to the file it names; a store without the owner's
// write permission is the user's wish that nothing be saved.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <utility>

#include "platform/file_bytes.h"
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

void Say(const std::string& text) { std::fprintf(stderr, "mindmirror: %s\n", text.c_str()); }

std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Creates the folder and the missing folders above it, new ones private.
bool MakeFolders(const std::string& folder) {
  struct stat info;
  if (stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  const std::size_t slash = folder.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash))) return false;
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// The state folder, opened; none when it belongs to someone else or others
// may write in it and that cannot be changed.
Fd OpenStateFolder(const std::string& folder) {
  Fd fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat info;
  if (!fd || fstat(fd.get(), &info) != 0) return {};
  if (info.st_uid != geteuid()) {
    Say(folder + " belongs to another user; the saved state is neither read from it nor saved in it");
    return {};
  }
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && fchmod(fd.get(), 0700) != 0) {
    Say(folder + " is writable by other users and cannot be made private; the saved state is neither read "
                 "from it nor saved in it");
    return {};
  }
  return fd;
}

// Where the store's file is: the folder that holds it, opened, and its name
// there. A symbolic link at the store's path leads to the file it names.
struct Place {
  Fd folder;
  std::string path;
  std::string name;
};

bool Locate(Place& place) {
  place.path = registry::StorePath();
  if (place.path.empty()) return false;
  place.folder = OpenStateFolder(ParentOf(place.path));
  place.name = NameOf(place.path);
  for (int links = 0; place.folder && links < 40; ++links) {
    char target[PATH_MAX];
    const ssize_t n = readlinkat(place.folder.get(), place.name.c_str(), target, sizeof target);
    if (n < 0) return errno == EINVAL || errno == ENOENT;  // not a link, or nothing yet
    // Only the user's own links lead anywhere: one that someone else made
    // (while the folder was open to others) could lead to any file of theirs.
    struct stat made;
    if (fstatat(place.folder.get(), place.name.c_str(), &made, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (made.st_uid != geteuid()) {
      Say(place.path + " is a link made by another user; it is not followed");
      return false;
    }
    if (n == 0 || static_cast<std::size_t>(n) == sizeof target) return false;
    const std::string link(target, static_cast<std::size_t>(n));
    place.path = link[0] == '/' ? link : ParentOf(place.path) + "/" + link;
    place.name = NameOf(place.path);
    place.folder = Fd(open(ParentOf(place.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  }
  return false;  // no folder, or links in a loop
}

std::string TemporaryPrefix(const Place& place) { return place.name + ".tmp-"; }

// Removes the temporary files that saves killed before their end left
// behind: those of processes that no longer run.
void RemoveLeftovers(const Place& place) {
  const int copy = dup(place.folder.get());
  DIR* folder = copy >= 0 ? fdopendir(copy) : nullptr;
  if (!folder) {
    if (copy >= 0) close(copy);
    return;
  }
  const std::string prefix = TemporaryPrefix(place);
  while (const dirent* entry = readdir(folder)) {
    const std::string_view name = entry->d_name;
    const std::string_view digits = name.substr(std::min(prefix.size(), name.size()));
    if (!name.starts_with(prefix) || digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
      continue;
    long pid = 0;
    for (char c : digits) pid = pid * 10 + (c - '0');
    if (pid <= 0 || pid == getpid() || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    unlinkat(place.folder.get(), entry->d_name, 0);
  }
  closedir(folder);
}

// Creates the temporary file; whatever already has its name (the leftover
// of an earlier process with this id, or a link planted to make the save
// write elsewhere) is removed first, never followed.
Fd CreateTemporary(const Place& place, const std::string& name) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    Fd fd(openat(place.folder.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd || errno != EEXIST || unlinkat(place.folder.get(), name.c_str(), 0) != 0) return fd;
  }
  return {};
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
  const std::string file = registry::StorePath();
  if (file.empty()) return false;
  const std::string folder = ParentOf(file);
  return MakeFolders(folder) && OpenStateFolder(folder) && access(folder.c_str(), W_OK | X_OK) == 0;
}

ReadResult Read(std::string& bytes) {
  Place place;
  if (!Locate(place)) return ReadResult::Failed;
  RemoveLeftovers(place);
  // Without blocking, so that a FIFO in its place cannot hold the start up.
  Fd fd(openat(place.folder.get(), place.name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  if (!fd) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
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
    if (n < 0) return ReadResult::Failed;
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
  if (!Locate(place)) return {};
  struct stat info;
  if (fstatat(place.folder.get(), place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? "missing" : "";
  return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" + std::to_string(info.st_size) +
         ":" + std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
}

bool KeepAside() {
  Place place;
  if (!Locate(place)) return false;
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
    if (errno != EEXIST) return false;
  }
  return false;
}

// Writes a temporary file beside the store, flushes it to disk and renames
// it over the store, so the store is always either the old or the new one.
bool Replace(const std::string& bytes) {
  Place place;
  if (!Locate(place) || !MayReplace(place)) return false;
  const std::string temporary = TemporaryPrefix(place) + std::to_string(getpid());
  Fd fd = CreateTemporary(place, temporary);
  if (!fd) return false;
  const bool written = WriteAllBytes(fd.get(), bytes) && fsync(fd.get()) == 0;
  const bool closed = fd.Close();
  const int folder = place.folder.get();
  if (!written || !closed || renameat(folder, temporary.c_str(), folder, place.name.c_str()) != 0) {
    unlinkat(folder, temporary.c_str(), 0);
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
  if (!Locate(place) || !MayReplace(place)) return false;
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
