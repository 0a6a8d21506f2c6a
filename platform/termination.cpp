// SIGTERM, SIGINT and SIGHUP end the program in an orderly way: the handler
// only notes the signal and writes a byte to a pipe that the message loop's
// wait watches, so the loop wakes and closes the window (which saves). The
// handler does not restart the call it interrupted: a blocking open, write
// or connect returns at once, and the program goes on to its end. A child
// process forked while a message box is up (toolkits show their boxes from
// one and wait for it) is killed by the handler, so that the wait on it
// returns at once, and dies with this process; no child keeps the instance
// lock or socket.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <poll.h>
#include <sys/epoll.h>
#include <sys/prctl.h>
#endif

#include <cerrno>

#include "platform/internal.h"

namespace platform {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t caughtSignal = 0;
volatile sig_atomic_t watchingHelpers = 0;
int wakePipe[2] = {-1, -1};
int helperPipe[2] = {-1, -1};  // the process ids of helpers forked while watched

bool MakePipe(int fds[2]) {
  if (pipe(fds) != 0) return false;
  for (int i = 0; i < 2; ++i) {
    fcntl(fds[i], F_SETFL, fcntl(fds[i], F_GETFL) | O_NONBLOCK);
    fcntl(fds[i], F_SETFD, FD_CLOEXEC);
  }
  return true;
}

void KillHelpers() {
  pid_t pid;
  while (read(helperPipe[0], &pid, sizeof pid) == static_cast<ssize_t>(sizeof pid))
    if (pid > 0) kill(pid, SIGKILL);
}

void OnTerminationSignal(int signal) {
  const int savedErrno = errno;
  if (!caughtSignal) caughtSignal = signal;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(wakePipe[1], &byte, 1);
  if (watchingHelpers) KillHelpers();
  errno = savedErrno;
}

pid_t forkingProcess = 0;

void BeforeFork() { forkingProcess = getpid(); }

// Runs in every child right after fork. The child gets the default actions
// back, so that the signals end it too, and lets go of the instance lock and
// socket. A helper tells the parent its id and is killed when the parent
// ends, however it ends; it ends at once when the parent was already told
// to end, or is gone already. Only async-signal-safe calls here: a lock
// another thread held at the fork stays taken in the child for ever.
void InChildAfterFork() {
  for (int s : kSignals) signal(s, SIG_DFL);
  detail::ForgetInstanceInChild();
  if (!watchingHelpers) return;
  const pid_t self = getpid();
  [[maybe_unused]] const ssize_t written = write(helperPipe[1], &self, sizeof self);
#ifndef __EMSCRIPTEN__
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  pollfd wake{wakePipe[0], POLLIN, 0};
  if (caughtSignal || getppid() != forkingProcess || poll(&wake, 1, 0) > 0) _exit(1);
#endif
}

}  // namespace

void CatchTerminationSignals() {
  if (wakePipe[0] >= 0) return;
  if (!MakePipe(wakePipe) || !MakePipe(helperPipe)) return;
  pthread_atfork(BeforeFork, nullptr, InChildAfterFork);
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  for (int s : kSignals) sigaddset(&action.sa_mask, s);
  action.sa_flags = 0;  // no SA_RESTART: a blocked call returns, and the program ends
  for (int s : kSignals) sigaction(s, &action, nullptr);
}

int TerminationSignal() { return caughtSignal; }

int detail::SignalFd() { return wakePipe[0]; }

HelpersEndOnSignal::HelpersEndOnSignal() { watchingHelpers = 1; }

// The helpers are gone by now: their ids must not be killed later.
HelpersEndOnSignal::~HelpersEndOnSignal() {
  watchingHelpers = 0;
  pid_t done;
  while (helperPipe[0] >= 0 && read(helperPipe[0], &done, sizeof done) > 0) {
  }
}

namespace detail {

#ifndef __EMSCRIPTEN__
// One descriptor that is readable when a signal came or a later launch
// knocks on the instance socket: the back-ends watch a single one.
int WakeFd() {
  static int epoll = -1;
  static int server = -1;
  if (epoll < 0) {
    epoll = epoll_create1(EPOLL_CLOEXEC);
    if (epoll < 0) return InstanceServerFd();
    if (wakePipe[0] >= 0) {
      epoll_event e{};
      e.events = EPOLLIN;
      e.data.fd = wakePipe[0];
      epoll_ctl(epoll, EPOLL_CTL_ADD, wakePipe[0], &e);
    }
  }
  if (server < 0 && InstanceServerFd() >= 0) {
    server = InstanceServerFd();
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = server;
    epoll_ctl(epoll, EPOLL_CTL_ADD, server, &e);
  }
  return epoll;
}
#else
int WakeFd() { return InstanceServerFd(); }
#endif

}  // namespace detail

}  // namespace platform
