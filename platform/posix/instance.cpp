// One running instance per saved state: the first launch holds a lock file
// and answers later launches on a local socket, both in a folder private to
// the user and named after the state folder, so that programs with their own
// state folders never meet. The kernel drops the lock when a process dies,
// and the lock holder replaces a socket left behind, so a killed instance
// never blocks the next start.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/internal.h"
#include "platform/registry_file.h"

namespace platform::detail {

namespace {

InstanceLock& Lock() { return State().instance; }

// The path with symbolic links, "." and ".." resolved as far as it exists,
// so that two spellings of one folder name the same instance.
std::string CanonicalPath(const std::string& path) {
  std::string existing = path;
  std::string rest;
  char resolved[PATH_MAX];
  while (!existing.empty() && !realpath(existing.c_str(), resolved)) {
    const std::size_t slash = existing.rfind('/');
    if (slash == std::string::npos) return path;
    rest = existing.substr(slash) + rest;
    existing.resize(slash);
  }
  std::string result = existing.empty() ? std::string() : std::string(resolved);
  // What does not exist yet is taken as written, minus empty and "." parts.
  std::size_t start = 0;
  while (start < rest.size()) {
    std::size_t end = rest.find('/', start + 1);
    if (end == std::string::npos) end = rest.size();
    const std::string part = rest.substr(start + 1, end - start - 1);
    if (part == "..") result.resize(result.rfind('/') == std::string::npos ? 0 : result.rfind('/'));
    else if (!part.empty() && part != ".") result += "/" + part;
    start = end;
  }
  return result.empty() ? "/" : result;
}

// The instance's name: a hash of the folder that holds the saved state,
// taken once, before the program may create that folder.
std::string HashedStateFolder() {
  const std::string store = registry::StorePath();
  const std::string folder = store.empty() ? std::string() : CanonicalPath(store.substr(0, store.rfind('/')));
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : folder) hash = (hash ^ c) * 1099511628211ull;
  char name[24];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
  return name;
}

const std::string& InstanceName() {
  static const std::string name = HashedStateFolder();
  return name;
}

bool IsPrivateFolder(const std::string& folder) {
  mkdir(folder.c_str(), 0700);
  struct stat info;
  return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
         (info.st_mode & 077) == 0;
}

// $XDG_RUNTIME_DIR/mindmirror, or /tmp/mindmirror-<uid> when there is no
// runtime folder or its socket paths would be too long; only a real folder
// owned by this user and closed to everyone else is used.
std::string RuntimeFolder() {
  const std::string longest = "/" + InstanceName() + ".sock";
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') {
    const std::string folder = std::string(runtime) + "/mindmirror";
    if (folder.size() + longest.size() < sizeof(sockaddr_un::sun_path)) return IsPrivateFolder(folder) ? folder : "";
  }
  const std::string folder = "/tmp/mindmirror-" + std::to_string(getuid());
  return IsPrivateFolder(folder) ? folder : "";
}

bool SocketAddress(sockaddr_un& address) {
  const std::string folder = RuntimeFolder();
  if (folder.empty()) return false;
  const std::string path = folder + "/" + InstanceName() + ".sock";
  if (path.size() >= sizeof address.sun_path) return false;
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool WaitFor(int fd, short events, int milliseconds) {
  pollfd p{fd, events, 0};
  int n;
  do n = poll(&p, 1, milliseconds);
  while (n < 0 && errno == EINTR && !TerminationSignal());
  return n > 0;
}

bool SendLine(int fd, const std::string& line) {
  const std::string data = line + "\n";
  return send(fd, data.data(), data.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(data.size());
}

std::string ReadLine(int fd) {
  std::string line;
  char c;
  while (line.size() < 256 && WaitFor(fd, POLLIN, 2000) && recv(fd, &c, 1, 0) == 1) {
    if (c == '\n') return line;
    line += c;
  }
  return {};
}

bool PeerIsThisUser(int fd) {
  ucred peer{};
  socklen_t length = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == getuid();
}

}  // namespace

bool ClaimInstanceLock() {
  InstanceLock& s = Lock();
  if (s.lockHeld) return true;
  const std::string folder = RuntimeFolder();
  if (folder.empty()) return true;  // no private place: nothing to coordinate through
  const std::string path = folder + "/" + InstanceName() + ".lock";
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool busy = errno == EWOULDBLOCK;
    close(fd);
    return !busy;
  }
  s.lockFd = fd;
  s.lockHeld = true;
  return true;
}

void StartInstanceServer() {
  InstanceLock& s = Lock();
  if (!s.lockHeld || s.serverFd >= 0) return;
  sockaddr_un address;
  if (!SocketAddress(address)) return;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return;
  unlink(address.sun_path);  // left by an instance that ended without cleaning up
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0) {
    close(fd);
    return;
  }
  s.serverFd = fd;
}

int InstanceServerFd() { return Lock().serverFd; }

void ServeInstanceRequest(const InstanceRequests& requests) {
  const int server = Lock().serverFd;
  if (server < 0) return;
  const int fd = accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  if (PeerIsThisUser(fd)) {
    const std::string request = ReadLine(fd);
    int x, y, width, height;
    if (request == "front") {
      requests.bringToFront();
      SendLine(fd, "ok");
    } else if (request == "rect") {
      const RECT r = requests.windowRect();
      SendLine(fd, std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                       std::to_string(r.right) + " " + std::to_string(r.bottom));
    } else if (std::sscanf(request.c_str(), "move %d %d %d %d", &x, &y, &width, &height) == 4) {
      requests.moveWindow(x, y, width, height);
      SendLine(fd, "ok");
    }
  }
  close(fd);
}

std::string AskRunningInstance(const std::string& request) {
  sockaddr_un address;
  if (TerminationSignal() || !SocketAddress(address)) return {};
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return {};
  std::string reply;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && SendLine(fd, request))
    reply = ReadLine(fd);
  close(fd);
  return reply;
}

}  // namespace platform::detail
