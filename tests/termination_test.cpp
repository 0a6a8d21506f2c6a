// A termination signal while a helper process is waited for (a message box
// runs in one): the helper is killed, and one forked afterwards ends at
// once. Run in a child process, since the handlers are process-wide.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/internal.h"

namespace {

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

}  // namespace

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
