// One running instance per user: the first launch holds a lock file and
// answers later launches on a local socket, both in a folder private to the
// user. The kernel drops the lock when a process dies, so a crashed instance
// never blocks the next start.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/internal.h"

namespace platform::detail {

namespace {

// A descriptor of -1 means not open. lockFd stays open after the claim, because closing it would
// drop the flock.
struct Instance {
  int lockFd = -1;
  int serverFd = -1;
  bool lockHeld = false;
};

Instance& State() {
  static Instance instance;
  return instance;
}

// $XDG_RUNTIME_DIR/mindmirror, or /tmp/mindmirror-<uid>; only used when it
// is a real folder owned by this user and closed to everyone else.
std::string RuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string folder = runtime && runtime[0] == '/'
                                 ? std::string(runtime) + "/mindmirror"
                                 : "/tmp/mindmirror-" + std::to_string(getuid());
  // The result is ignored because the folder often exists already; the check below decides whether
  // it can be used.
  mkdir(folder.c_str(), 0700);
  struct stat info;
  // lstat does not follow links, so a symbolic link fails S_ISDIR. The mask refuses group or other
  // access: mode 0700 passes, while 0750 leaves 050 and gives an empty path.
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
      (info.st_mode & 077) != 0)
    return {};
  return folder;
}

bool SocketAddress(sockaddr_un& address) {
  const std::string folder = RuntimeFolder();
  if (folder.empty()) return false;
  const std::string path = folder + "/instance.sock";
  // An equal length is refused too, since the copy below includes the terminating zero.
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
  while (n < 0 && errno == EINTR);
  // A hangup or socket error also counts as ready; the recv that follows in ReadLine then fails or
  // returns 0 and ends the read.
  return n > 0;
}

bool SendLine(int fd, const std::string& line) {
  const std::string data = line + "\n";
  // MSG_NOSIGNAL turns a peer that has already closed into a false result; otherwise SIGPIPE could
  // end the process.
  return send(fd, data.data(), data.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(data.size());
}

// Returns a line of at most 255 characters without its newline. A timeout, a closed connection or
// a longer line gives an empty string, and the partial text is dropped.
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

// False only when another process holds the lock. Other failures return true with lockHeld still
// false, so the program starts but StartInstanceServer does nothing.
bool ClaimInstanceLock() {
  Instance& s = State();
  if (s.lockHeld) return true;
  const std::string folder = RuntimeFolder();
  if (folder.empty()) return true;  // no private place: nothing to coordinate through
  const std::string path = folder + "/instance.lock";
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // errno is read before close, which may change it.
    const bool busy = errno == EWOULDBLOCK;
    close(fd);
    return !busy;
  }
  s.lockFd = fd;
  s.lockHeld = true;
  return true;
}

void StartInstanceServer() {
  Instance& s = State();
  // Needs a successful ClaimInstanceLock first: only the lock holder may replace the socket file
  // below. A second call keeps the existing server.
  if (!s.lockHeld || s.serverFd >= 0) return;
  sockaddr_un address;
  if (!SocketAddress(address)) return;
  // Non-blocking, so accept4 returns at once when no connection is waiting.
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return;
  unlink(address.sun_path);  // left by an instance that ended without cleaning up
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0) {
    close(fd);
    return;
  }
  s.serverFd = fd;
}

int InstanceServerFd() { return State().serverFd; }

// Takes one connection, one request line and at most one reply. A peer of another user or an
// unknown request is closed without a reply, which AskRunningInstance returns as an empty string.
void ServeInstanceRequest(const InstanceRequests& requests) {
  const int server = State().serverFd;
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
      // Reached only when all four numbers were read: "move 10 20 800 600" passes 10, 20, 800,
      // 600.
      requests.moveWindow(x, y, width, height);
      SendLine(fd, "ok");
    }
  }
  close(fd);
}

std::string AskRunningInstance(const std::string& request) {
  sockaddr_un address;
  if (!SocketAddress(address)) return {};
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return {};
  std::string reply;
  // connect can succeed before the other instance accepts, so ReadLine's timeout is what ends the
  // wait for one that does not answer.
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && SendLine(fd, request))
    reply = ReadLine(fd);
  close(fd);
  return reply;
}

}  // namespace platform::detail
