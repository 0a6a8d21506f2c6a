// The store as a file: $XDG_CONFIG_HOME/mindmirror/registry.reg (or under
// ~/.config), private to the user, replaced atomically on every write.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/registry_file.h"
#include "platform/store.h"

namespace platform::store {

namespace {

std::string ParentOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

// Creates the folder and the missing folders above it, new ones private.
bool MakeFolders(const std::string& folder) {
  struct stat info;
  if (stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  const std::size_t slash = folder.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash))) return false;
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

ReadResult ReadWhole(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
  std::ostringstream all;
  all << in.rdbuf();
  if (in.bad()) return ReadResult::Failed;
  bytes = all.str();
  return ReadResult::Read;
}

// Keeps an unreadable store aside under a new name, never overwriting it.
bool MoveAside(const std::string& path) {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm parts;
  localtime_r(&now, &parts);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
  for (int n = 0; n < 1000; ++n) {
    std::string aside = path;
    aside.append(".corrupt-").append(stamp);
    if (n) aside.append("-").append(std::to_string(n));
    if (access(aside.c_str(), F_OK) == 0) continue;
    return std::rename(path.c_str(), aside.c_str()) == 0;
  }
  return false;
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes a temporary file beside the store, flushes it to disk and renames
// it over the store, so the store is always either the old or the new one.
bool ReplaceFile(const std::string& path, const std::string& bytes) {
  std::string temporary = path;
  temporary.append(".tmp-").append(std::to_string(getpid()));
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  const int folder = open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return true;
}

}  // namespace

bool Open() {
  const std::string file = registry::StorePath();
  if (file.empty()) return false;
  const std::string folder = ParentOf(file);
  return MakeFolders(folder) && access(folder.c_str(), W_OK | X_OK) == 0;
}

ReadResult Read(std::string& bytes) { return ReadWhole(registry::StorePath(), bytes); }

bool KeepAside() { return MoveAside(registry::StorePath()); }

bool Replace(const std::string& bytes) { return ReplaceFile(registry::StorePath(), bytes); }

}  // namespace platform::store
