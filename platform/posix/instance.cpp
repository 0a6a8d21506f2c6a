// One running instance per saved state: the first launch holds a lock file
// in the state folder itself, so that any two programs on the same saved
// state exclude each other whatever their runtime folders, and answers later
// launches on a local socket in a folder private to the user (the runtime
// folder) named after the state folder. The kernel drops the lock when a
// process dies, and the lock holder replaces a socket left behind, so a
// killed instance never blocks the next start. A later launch waits for the
// running one's answer a bounded time: a running program whose loop is held
// up (by a message box) does not hold it up.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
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

// The lock file and the socket. A forked child closes them before it runs
// anything else, and a child of a process with threads may only make
// async-signal-safe calls until it execs: making the platform state there
// is none (its destructor is registered under a lock another thread may
// hold at the fork, and the child then waits for it for ever). So they live
// here, in storage that needs no making.
constinit int lockFd = -1;
constinit int serverFd = -1;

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

constexpr char kLockName[] = "instance.lock";
// How long a later launch waits for the running instance to answer.
constexpr int kAnswerMilliseconds = 2000;
// How often it knocks again while the running one's queue is full.
constexpr int kKnockMilliseconds = 50;

std::string NoAnswer() {
  return "it did not answer within " + std::to_string(kAnswerMilliseconds / 1000) +
         " seconds (a message box of it may be waiting to be closed)";
}

// Whether the folder (made when missing) is a real folder of this user's,
// closed to everyone else; why not, when it is not.
bool IsPrivateFolder(const std::string& folder, std::string& why) {
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    why = "cannot create " + folder + ": " + std::strerror(errno);
    return false;
  }
  struct stat info;
  if (lstat(folder.c_str(), &info) != 0) why = folder + ": " + std::strerror(errno);
  else if (!S_ISDIR(info.st_mode)) why = folder + " is not a folder";
  else if (info.st_uid != getuid()) why = folder + " belongs to another user";
  else if ((info.st_mode & 077) != 0) why = folder + " is open to other users";
  else return true;
  return false;
}

// $XDG_RUNTIME_DIR/mindmirror, or /tmp/mindmirror-<uid> when there is no
// runtime folder or its socket paths would be too long; only a real folder
// owned by this user and closed to everyone else is used. Empty, with why,
// when there is none.
std::string RuntimeFolder(std::string& why) {
  const std::string longest = "/" + InstanceName() + ".sock";
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') {
    const std::string folder = std::string(runtime) + "/mindmirror";
    if (folder.size() + longest.size() < sizeof(sockaddr_un::sun_path))
      return IsPrivateFolder(folder, why) ? folder : "";
  }
  const std::string folder = "/tmp/mindmirror-" + std::to_string(getuid());
  return IsPrivateFolder(folder, why) ? folder : "";
}

bool SocketAddress(sockaddr_un& address, std::string& why) {
  const std::string folder = RuntimeFolder(why);
  if (folder.empty()) return false;
  const std::string path = folder + "/" + InstanceName() + ".sock";
  if (path.size() >= sizeof address.sun_path) {
    why = path + " is too long for a socket";
    return false;
  }
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Waits for the events on fd, at most that long; a termination signal ends
// the wait at once (the wake descriptor becomes readable).
bool WaitFor(int fd, short events, int milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!TerminationSignal()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p[2] = {{fd, events, 0}, {SignalFd(), POLLIN, 0}};
    const int n = poll(p, p[1].fd >= 0 ? 2 : 1, static_cast<int>(left.count()));
    if (n < 0 && errno != EINTR) return false;
    if (n > 0 && (p[0].revents & (events | POLLHUP | POLLERR))) return (p[0].revents & events) != 0;
    if (n > 0 && TerminationSignal()) return false;
  }
  return false;
}

bool SendLine(int fd, const std::string& line) {
  const std::string data = line + "\n";
  return send(fd, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT) == static_cast<ssize_t>(data.size());
}

// One line from the peer, which has that long to send all of it; empty
// when it does not.
std::string ReadLine(int fd, int milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  const auto left = [&] {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
  };
  std::string line;
  char c;
  while (line.size() < 256 && WaitFor(fd, POLLIN, left()) && recv(fd, &c, 1, 0) == 1) {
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

// Connects to the running instance's socket. While its queue of waiting
// launches is full (its loop is held up) it knocks again until the answer
// time is over; a termination signal ends the wait at once.
int ConnectToRunning(const sockaddr_un& address, std::string& problem) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  for (int waited = 0; !TerminationSignal(); waited += kKnockMilliseconds) {
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
    if (errno == EINTR) continue;
    if (errno != EAGAIN) {
      problem = std::string("it cannot be reached through ") + address.sun_path + " (" + std::strerror(errno) +
                "; does it run with another XDG_RUNTIME_DIR?)";
      break;
    }
    if (waited >= kAnswerMilliseconds) {
      problem = NoAnswer();
      break;
    }
    WaitFor(-1, 0, kKnockMilliseconds);
  }
  close(fd);
  return -1;
}

}  // namespace

bool ClaimInstanceLock() {
  if (lockFd >= 0) return true;
  const int folder = StateFolderFd();
  if (folder < 0) return true;  // no saved state to guard: nothing is read from it or saved
  int fd = openat(folder, kLockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  // A folder where no file can be made (read-only, say) is locked itself.
  if (fd < 0) fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool busy = errno == EWOULDBLOCK;
    close(fd);
    return !busy;
  }
  lockFd = fd;
  return true;
}

void StartInstanceServer() {
  if (lockFd < 0 || serverFd >= 0) return;
  sockaddr_un address;
  std::string why;
  const auto cannot = [&](const std::string& problem) {
    std::fprintf(stderr, "mindmirror: %s; a later start cannot bring this window to the front\n", problem.c_str());
  };
  if (!SocketAddress(address, why)) return cannot(why);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return cannot(std::string("no socket: ") + std::strerror(errno));
  unlink(address.sun_path);  // left by an instance that ended without cleaning up
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0) {
    cannot(std::string(address.sun_path) + ": " + std::strerror(errno));
    close(fd);
    return;
  }
  serverFd = fd;
}

int InstanceLockFd() { return lockFd; }
int InstanceServerFd() { return serverFd; }

void ServeInstanceRequest(const InstanceRequests& requests) {
  const int server = serverFd;
  if (server < 0) return;
  const int fd = accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  if (PeerIsThisUser(fd)) {
    const std::string request = ReadLine(fd, kAnswerMilliseconds);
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
  InstanceLock& s = Lock();
  sockaddr_un address;
  if (TerminationSignal() || !s.remoteProblem.empty()) return {};
  if (std::string why; !SocketAddress(address, why)) {
    s.remoteProblem = "there is no folder to reach it through (" + why + ")";
    return {};
  }
  const int fd = ConnectToRunning(address, s.remoteProblem);
  if (fd < 0) return {};
  std::string reply;
  if (SendLine(fd, request)) reply = ReadLine(fd, kAnswerMilliseconds);
  close(fd);
  if (reply.empty() && s.remoteProblem.empty() && !TerminationSignal()) s.remoteProblem = NoAnswer();
  return reply;
}

std::string RunningInstanceProblem() { return Lock().remoteProblem; }

void ForgetInstanceInChild() {
  if (lockFd >= 0) close(lockFd);
  if (serverFd >= 0) close(serverFd);
}

}  // namespace platform::detail
