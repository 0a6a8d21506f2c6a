// A termination signal while a helper process is waited for (a message box
// runs in one): the helper is killed, and one forked afterwards ends at
// once; a helper never holds the instance lock or socket and dies with the
// program however it ends; a child forked while another thread runs ends at
// once. Run in child processes, since the handlers are process-wide.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cxxabi.h>
#include <thread>

#include "tests/support.h"

#include "platform/backend.h"
#include "platform/internal.h"

namespace {

// The outcomes of the helper scenario, one bit each.
enum : int {
  kLockLetGo = 1,
  kSocketLetGo = 2,
  kDiedWithTheProgram = 4,
};

// A program holding the instance lock and socket shows a box from a helper
// and is killed with SIGKILL. This process adopts the orphaned helper, so
// that it can see how the helper ends.
int HelperScenario(const std::string& home) {
  alarm(20);  // a helper that lives on ends the scenario as a failure
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  int report[2];
  if (pipe(report) != 0) return 0;
  const pid_t program = fork();
  if (program == 0) {
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
    mkdir((home + "/run").c_str(), 0700);
    platform::CatchTerminationSignals();
    if (!platform::detail::ClaimInstanceLock()) _exit(1);
    platform::detail::StartInstanceServer();
    const int lockFd = platform::detail::InstanceLockFd(), serverFd = platform::detail::InstanceServerFd();
    if (lockFd < 0 || serverFd < 0) _exit(1);
    const platform::HelpersEndOnSignal watch;
    const pid_t helper = fork();
    if (helper == 0) {
      const int held[3] = {getpid(), fcntl(lockFd, F_GETFD) != -1, fcntl(serverFd, F_GETFD) != -1};
      [[maybe_unused]] ssize_t n = write(report[1], held, sizeof held);
      pause();  // a message box nobody closes
      _exit(0);
    }
    pause();
    _exit(0);
  }
  int held[3] = {};
  if (read(report[0], held, sizeof held) != static_cast<ssize_t>(sizeof held)) return 0;
  kill(program, SIGKILL);
  waitpid(program, nullptr, 0);
  int result = (held[1] ? 0 : kLockLetGo) | (held[2] ? 0 : kSocketLetGo);
  int status = 0;
  if (waitpid(held[0], &status, 0) == held[0] && WIFSIGNALED(status)) result |= kDiedWithTheProgram;
  return result;
}

// The outcomes, one bit each, as the child's exit code.
enum : int {
  kSignalNoted = 1,
  kWakeReadable = 2,
  kRunningHelperKilled = 4,
  kLaterHelperEnded = 8,
  kUnwatchedChildLives = 16,
};

int Scenario() {
  alarm(20);  // a wait that never returns ends the scenario as a failure
  platform::CatchTerminationSignals();
  int result = 0;
  {
    // A child forked outside a watch is left alone by a signal.
    int ready[2];
    if (pipe(ready) != 0) return 0;
    const pid_t unwatched = fork();
    if (unwatched == 0) {
      char byte = 1;
      [[maybe_unused]] ssize_t n = write(ready[1], &byte, 1);
      pause();
      _exit(0);
    }
    const platform::HelpersEndOnSignal watch;
    const pid_t helper = fork();
    if (helper == 0) {
      char byte = 1;
      [[maybe_unused]] ssize_t n = write(ready[1], &byte, 1);
      pause();  // a message box nobody closes
      _exit(0);
    }
    char bytes[2];
    if (read(ready[0], bytes, 1) != 1 || read(ready[0], bytes + 1, 1) != 1) return 0;
    kill(getpid(), SIGTERM);
    if (platform::TerminationSignal() == SIGTERM) result |= kSignalNoted;
    pollfd wake{platform::detail::WakeFd(), POLLIN, 0};
    if (poll(&wake, 1, 0) == 1) result |= kWakeReadable;
    int status = 0;
    if (waitpid(helper, &status, 0) == helper && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      result |= kRunningHelperKilled;
    const pid_t later = fork();
    if (later == 0) _exit(0);  // never reached: the fork ends it
    if (waitpid(later, &status, 0) == later && WIFEXITED(status) && WEXITSTATUS(status) == 1)
      result |= kLaterHelperEnded;
    if (waitpid(unwatched, &status, WNOHANG) == 0) result |= kUnwatchedChildLives;
    kill(unwatched, SIGKILL);
    waitpid(unwatched, &status, 0);
  }
  return result;
}

// Whether the child ends within a few seconds (it only exits); killed when not.
bool EndsAtOnce(pid_t child) {
  for (int waited = 0; waited < 10000; ++waited) {
    if (waitpid(child, nullptr, WNOHANG) == child) return true;
    usleep(1000);
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return false;
}

void Nothing(void*) {}

// Forks again and again while another thread registers and runs exit
// handlers, as a thread does once it has made a static (the glyph table at
// the start): the lock that guards them may be held at the fork by that
// thread, which does not exist in the child, so a child that took the lock
// would wait for ever. Run in a fresh process, where nothing has made the
// platform state yet. The exit code: 0 when every child ended at once, 1
// when one did not.
int ForksBesideExitHandlers() {
  platform::CatchTerminationSignals();
  std::atomic<bool> stop = false;
  std::atomic<long> registered = 0;
  std::thread registering([&] {
    static char handle;
    while (!stop) {
      abi::__cxa_atexit(Nothing, nullptr, &handle);
      abi::__cxa_finalize(&handle);
      ++registered;
    }
  });
  while (registered == 0) std::this_thread::yield();
  bool stuck = false;
  for (int i = 0; i < 50 && !stuck; ++i) {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    stuck = child < 0 || !EndsAtOnce(child);
  }
  stop = true;
  registering.join();
  return stuck ? 1 : 0;
}

}  // namespace

TEST(TerminationTest, AChildForkedBesideAnotherThreadEndsAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, by exec
  EXPECT_EXIT(_exit(ForksBesideExitHandlers()), testing::ExitedWithCode(0), "");
}

TEST(TerminationTest, ASignalEndsTheHelpersWaitedFor) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(Scenario());
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  const int result = WEXITSTATUS(status);
  EXPECT_TRUE(result & kSignalNoted);
  EXPECT_TRUE(result & kWakeReadable);
  EXPECT_TRUE(result & kRunningHelperKilled);
  EXPECT_TRUE(result & kLaterHelperEnded);
  EXPECT_TRUE(result & kUnwatchedChildLives);
}

TEST(TerminationTest, AHelperLetsGoOfTheInstanceAndDiesWithTheProgram) {
  testing_support::TempFolder home;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(HelperScenario(home.path()));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the helper lived on after the program was killed";
  const int result = WEXITSTATUS(status);
  EXPECT_TRUE(result & kLockLetGo);
  EXPECT_TRUE(result & kSocketLetGo);
  EXPECT_TRUE(result & kDiedWithTheProgram);
}
