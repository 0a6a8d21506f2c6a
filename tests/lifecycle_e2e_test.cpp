// How the program starts and ends where users run it: one instance per
// saved state, termination signals, and no display to open a window on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/registry_file.h"
#include "core/records.h"
#include "tests/support.h"

using namespace testing_support;

namespace {

// Compared with the whole of standard error, so the line break at the end is part of the expected
// text.
constexpr const char* kAlreadyRunning = "Mindmirror is already running; its window was brought to the front.\n";

// The folder passed in is used directly as XDG_CONFIG_HOME, so no .config step appears in the
// path.
std::string StorePath(const std::string& home) { return home + "/mindmirror/registry.reg"; }

// The current-profile field of the stored GameStatus record, or 0.
int StoredProfile(const std::string& home) {
  // A document that does not parse, a missing key or value and a record of another size all give
  // 0. The tests expect 1 or 3, so each of these fails a comparison instead of passing for a
  // profile.
  auto document = platform::registry::Parse(ReadFile(StorePath(home)));
  if (!document) return 0;
  auto* key = document->FindKey(u"HKEY_CURRENT_USER\\Software\\Brightvale\\Quillmoor\\Mindmirror");
  auto* value = key ? platform::registry::FindValue(*key, u"GameStatus") : nullptr;
  // The size must match exactly before the bytes are copied over the record, or the copy would
  // read past the data or leave fields unset.
  if (!value || value->data.size() != sizeof(core::GameStatusRecord)) return 0;
  core::GameStatusRecord status;
  std::memcpy(&status, value->data.data(), sizeof status);
  return status.CurrentProfile;
}

// The script lies in a folder of its own, apart from the saved state. The unnamed stream closes at
// the end of its statement, so the script is complete on disk before the program starts, and the
// folder lives until the run has ended.
RunResult RunHeadless(const std::string& home, const std::string& runtime, const std::string& script) {
  TempFolder work;
  const std::string path = work.path() + "/script.txt";
  std::ofstream(path) << script;
  return RunProgram({"--headless", "--screen", "240x320", "--script", path},
                    {"XDG_CONFIG_HOME=" + home, "XDG_RUNTIME_DIR=" + runtime});
}

constexpr const char* kNoAnswer =
    "Mindmirror is already running on this saved state, but it did not answer within 2 seconds";

// The socket that the instance running with this runtime folder answers on.
std::string InstanceSocket(const std::string& runtime) {
  for (const auto& entry : std::filesystem::directory_iterator(runtime + "/mindmirror"))
    if (entry.path().extension() == ".sock") return entry.path();
  return {};
}

// Connections that wait in the socket's queue, unanswered, until it is full.
std::vector<int> FillQueue(const std::string& socketPath) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  std::vector<int> waiting;
  for (int n = 0; n < 64; ++n) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(fd);
      break;
    }
    waiting.push_back(fd);
  }
  return waiting;
}

// Starts a headless run that is left running, with its script at
// scriptPath (none when empty) and its standard output on output (or
// /dev/null); its process id.
pid_t StartHeadless(const std::string& home, const std::string& runtime, const std::string& scriptPath = "",
                    int output = -1) {
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(output >= 0 ? output : null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    if (scriptPath.empty())
      execl(MINDMIRROR_BINARY, MINDMIRROR_BINARY, "--headless", "--screen", "240x320", static_cast<char*>(nullptr));
    else
      execl(MINDMIRROR_BINARY, MINDMIRROR_BINARY, "--headless", "--screen", "240x320", "--script", scriptPath.c_str(),
            static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

// Whether the program runs in the process and waits in the kernel there
// (in a function whose name ends so: kernels differ in their prefixes).
bool WaitsIn(pid_t pid, const std::string& kernelFunction) {
  std::error_code ignored;
  const std::string proc = "/proc/" + std::to_string(pid);
  return std::filesystem::read_symlink(proc + "/exe", ignored) == std::filesystem::canonical(MINDMIRROR_BINARY, ignored) &&
         ReadFile(proc + "/wchan").ends_with(kernelFunction);
}

// Whether the program runs in the process and has a socket open (it is
// knocking on the instance).
bool HasSocketOpen(pid_t pid) {
  std::error_code ignored;
  const std::string proc = "/proc/" + std::to_string(pid);
  if (std::filesystem::read_symlink(proc + "/exe", ignored) != std::filesystem::canonical(MINDMIRROR_BINARY, ignored))
    return false;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ignored))
    if (std::filesystem::read_symlink(entry.path(), ignored).string().starts_with("socket:")) return true;
  return false;
}

// The process's wait status; killed (and so not exited) when it has not
// ended within 10 s.
int WaitStatus(pid_t pid) {
  int status = 0;
  for (int waited = 0; waitpid(pid, &status, WNOHANG) == 0; ++waited) {
    if (waited == 1000) kill(pid, SIGKILL);
    usleep(10000);
  }
  return status;
}

}  // namespace

// The lock belongs to the saved state: a program on the same state under
// another runtime folder (another login, su, ssh), or none at all, finds
// the running one and changes nothing; it only cannot bring its window to
// the front, and says so.
TEST(InstanceTest, OneInstancePerSavedStateWhateverTheRuntimeFolder) {
  TempFolder home, run, otherRun;
  chmod(run.path().c_str(), 0700);
  chmod(otherRun.path().c_str(), 0700);
  Session running("240x320", home.path(), run.path());
  running.Send("state");
  ASSERT_EQ(JsonNumber(running.ReadLine(), "screen"), 0);
  const std::string store = ReadFile(StorePath(home.path()));
  TempFolder backup;
  const std::string backupFile = backup.path() + "/backup.reg";
  std::ofstream(backupFile, std::ios::binary) << store;

  const struct {
    const char* name;
    std::string runtime;
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {"another runtime folder", otherRun.path(), {"--headless", "--screen", "240x320"},
       "Mindmirror is already running on this saved state, but it cannot be reached through"},
      {"a runtime folder that does not exist", home.path() + "/gone", {"--headless", "--screen", "240x320"},
       "Mindmirror is already running on this saved state, but there is no folder to reach it through"},
      {"a restore under another runtime folder", otherRun.path(), {"--restore", backupFile},
       "cannot restore while Mindmirror is running on this saved state"},
  };
  for (const auto& c : cases) {
    const RunResult r = RunProgram(c.args, {"XDG_CONFIG_HOME=" + home.path(), "XDG_RUNTIME_DIR=" + c.runtime});
    EXPECT_EQ(r.exitCode, 3) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.name << ": " << r.err;
    EXPECT_TRUE(States(r).empty()) << c.name;
    EXPECT_EQ(ReadFile(StorePath(home.path())), store) << c.name;
  }
  EXPECT_EQ(running.Finish(), 0);
}

// A running program whose loop is held up (a message box waits for OK; here
// it is stopped) does not hold later starts up: each gets its answer or
// gives up within a bounded time and says which, also once the queue of
// waiting starts is full, and a termination signal ends one at once.
TEST(InstanceTest, ALaterStartDoesNotWaitForAProgramHeldUp) {
  TempFolder home;
  Session running("240x320", home.path());
  running.Send("state");
  ASSERT_EQ(JsonNumber(running.ReadLine(), "screen"), 0);
  const std::string run = home.path() + "/run";
  running.Signal(SIGSTOP);

  const std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + home.path(), "XDG_RUNTIME_DIR=" + run};
  const RunResult queued = RunProgram({"--headless", "--screen", "240x320"}, environment);
  EXPECT_EQ(queued.exitCode, 3);
  EXPECT_EQ(queued.err.rfind(kNoAnswer, 0), 0u) << queued.err;

  const std::vector<int> waiting = FillQueue(InstanceSocket(run));
  ASSERT_FALSE(waiting.empty());
  const RunResult full = RunProgram({"--headless", "--screen", "240x320"}, environment);
  EXPECT_EQ(full.exitCode, 3) << "not stuck in connect";
  EXPECT_EQ(full.err.rfind(kNoAnswer, 0), 0u) << full.err;

  const pid_t knocking = StartHeadless(home.path(), run);
  for (int n = 0; n < 1000 && !HasSocketOpen(knocking); ++n) usleep(10000);
  kill(knocking, SIGTERM);
  const int status = WaitStatus(knocking);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM)
      << "ended by its own handler, at once: status " << status;

  for (const int fd : waiting) close(fd);
  running.Signal(SIGCONT);
  EXPECT_EQ(running.Finish(), 0);
}

TEST(InstanceTest, EachSavedStateHasItsOwnInstance) {
  TempFolder first, other, run;
  // An XDG runtime folder has to be accessible to its owner alone.
  chmod(run.path().c_str(), 0700);
  Session running("240x320", first.path(), run.path());
  // Reading the answer to this proves that the first program is up before the others start.
  // Without the wait the second could win the race for the instance.
  running.Send("state");
  ASSERT_EQ(JsonNumber(running.ReadLine(), "screen"), 0);

  // The runtime folder is shared with the first program and only the configuration folder differs,
  // so the saved state alone is what keeps the two apart.
  const RunResult apart = RunHeadless(other.path(), run.path(), "state\n");
  EXPECT_EQ(apart.exitCode, 0);
  EXPECT_EQ(States(apart).size(), 1u) << "another state folder runs its own program beside the first";
  EXPECT_EQ(apart.err, "");

  // The same folder spelt another way is the same saved state.
  const RunResult same = RunHeadless(first.path() + "/./", run.path(), "state\n");
  // The script asks for a state line, so the empty output shows that the second program ended
  // before running any of it.
  EXPECT_EQ(same.exitCode, 3);
  EXPECT_EQ(same.err, kAlreadyRunning);
  EXPECT_TRUE(same.out.empty());
  // This line comes from the first program, which shows that the second one's request reached it.
  EXPECT_EQ(running.ReadLine(), R"({"event":"foreground"})");
  EXPECT_EQ(running.Finish(), 0);
}

TEST(SignalTest, TerminationSignalsSaveAndEndWith128PlusTheSignal) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    TempFolder home;
    Session session("240x320", home.path());
    // Choosing profile 3 is saved only when the home screen is entered again.
    session.Send("tap 60 170\ntap 60 225\nstate");
    // On a 240x320 screen the first tap falls in home's profile row, y 168 to 185. The Profiles
    // table starts at y 140 with rows 34 apart, so the third row begins at 208 and the tap at 225
    // lands in it.
    ASSERT_EQ(JsonNumber(session.ReadLine(), "profile"), 3) << strsignal(signal);
    // The file must still hold 1 here. Otherwise the 3 found after the signal would not show that
    // the signal caused the save.
    ASSERT_EQ(StoredProfile(home.path()), 1) << "not saved yet";
    session.Signal(signal);
    // The usual shell convention for a process ended by a signal: SIGTERM is 15 and gives 143,
    // SIGINT gives 130 and SIGHUP gives 129.
    EXPECT_EQ(session.Finish(), 128 + signal) << strsignal(signal);
    EXPECT_EQ(StoredProfile(home.path()), 3) << strsignal(signal) << ": saved before ending";
  }
}

// A termination signal ends the program at once wherever its script's input
// and output wait: a FIFO script whose writer never comes, and a standard
// output that nobody reads.
TEST(SignalTest, SignalsEndTheProgramWhileItsScriptWaits) {
  const struct {
    const char* name;
    bool fifoScript;  // else a pipe on standard output that fills up
  } cases[] = {{"opening a FIFO script", true}, {"writing to a full pipe", false}};
  for (const auto& c : cases) {
    TempFolder home;
    const std::string run = home.path() + "/run";
    mkdir(run.c_str(), 0700);
    const std::string script = home.path() + "/script";
    int output[2] = {-1, -1};
    if (c.fifoScript) {
      mkfifo(script.c_str(), 0600);
    } else {
      std::ofstream lines(script);
      for (int n = 0; n < 20000; ++n) lines << "state\n";
      ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    }
    const pid_t program = StartHeadless(home.path(), run, script, output[1]);
    bool waiting = false;
    for (int n = 0; n < 1000 && !waiting; ++n) {
      waiting = WaitsIn(program, c.fifoScript ? "wait_for_partner" : "pipe_write");
      if (!waiting) usleep(10000);
    }
    ASSERT_TRUE(waiting) << c.name;
    kill(program, SIGTERM);
    const int status = WaitStatus(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << c.name << ": status " << status;
    for (const int fd : output)
      if (fd >= 0) close(fd);
  }
}

// A script that is a folder or a device is refused before the saved state
// is touched, as a missing one is; a screenshot goes only to a regular
// file (or a new one): a FIFO, a device or a folder is refused.
TEST(ScriptTest, WhatIsNotAFileIsRefusedAsScriptOrScreenshot) {
  TempFolder files;
  const std::string fifo = files.path() + "/shot.png";
  mkfifo(fifo.c_str(), 0600);
  const std::string folder = files.path() + "/folder";
  mkdir(folder.c_str(), 0700);
  const struct {
    const char* name;
    std::string script;  // a path, or the script's lines after "lines:"
    std::string said;
  } cases[] = {
      {"a folder as the script", folder, "cannot read the script '" + folder + "': it is a folder"},
      {"a device as the script", "/dev/zero", "cannot read the script '/dev/zero': it is a device"},
      {"a missing script", files.path() + "/none", "cannot read the script '" + files.path() + "/none'"},
      {"a screenshot to a FIFO", "lines:shot " + fifo, "cannot write the screenshot (it is not a regular file)"},
      {"a screenshot to a device", "lines:shot /dev/null", "cannot write the screenshot (it is not a regular file)"},
      {"a screenshot to a folder", "lines:shot " + folder, "cannot write the screenshot"},
  };
  for (const auto& c : cases) {
    TempFolder home;
    std::string script = c.script;
    if (script.starts_with("lines:")) {
      script = home.path() + "/script";
      std::ofstream(script) << c.script.substr(6) << "\nstate\n";
    }
    const RunResult r = RunProgram({"--headless", "--screen", "240x320", "--script", script},
                                   {"XDG_CONFIG_HOME=" + home.path(), "XDG_RUNTIME_DIR=" + home.path()});
    EXPECT_EQ(r.exitCode, 2) << c.name;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.name << ": " << r.err;
    EXPECT_TRUE(States(r).empty()) << c.name;
    if (!c.script.starts_with("lines:")) {
      EXPECT_FALSE(FileExists(home.path() + "/mindmirror")) << c.name;
    }
  }
  struct stat info;
  ASSERT_EQ(stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode)) << "the device is left as it was";
}

TEST(DisplayTest, WithoutADisplayTheDesktopStartFailsNamingHeadless) {
  // A display number nothing serves.
  int dead = 190;
  while (FileExists("/tmp/.X11-unix/X" + std::to_string(dead))) ++dead;
  // One start names no display at all, the other a number from 190 up for which no X11 socket file
  // was found.
  const std::vector<std::vector<std::string>> environments = {
      {"DISPLAY", "WAYLAND_DISPLAY"},
      {"DISPLAY=:" + std::to_string(dead), "WAYLAND_DISPLAY"},
  };
  // Each environment is taken by value because the loop adds this round's folders to it. They go
  // at the end, so the first entry still labels a failure.
  for (std::vector<std::string> environment : environments) {
    TempFolder home;
    environment.push_back("XDG_CONFIG_HOME=" + home.path());
    environment.push_back("XDG_RUNTIME_DIR=" + home.path() + "/run");
    environment.push_back("SDL_VIDEODRIVER");
    const RunResult r = RunProgram({"--screen", "240x320"}, environment);
    EXPECT_EQ(r.exitCode, 1) << environment[0];
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    // Both folders would lie under this round's fresh home, so their absence shows that the
    // display is tried before the lock and the store.
    EXPECT_FALSE(FileExists(home.path() + "/run/mindmirror")) << "no instance lock was taken";
    EXPECT_FALSE(FileExists(home.path() + "/mindmirror")) << "the saved state was not touched";
  }
}

// Without a session bus, the D-Bus library under SDL would fork and run
// dbus-launch from the display's start: a fork beside the glyph thread that
// at times never got to run it, holding the start up for good. A stand-in
// dbus-launch first on PATH (the library tries its own folder's first, then
// PATH) tells whether it was run.
TEST(DisplayTest, TheDesktopStartLaunchesNoSessionBus) {
  if (FileExists("/usr/bin/dbus-launch")) GTEST_SKIP() << "dbus-launch is installed: the stand-in would not be run";
  TempFolder home;
  const std::string bin = home.path() + "/bin";
  std::filesystem::create_directory(bin);
  std::ofstream(bin + "/dbus-launch") << "#!/bin/sh\ntouch \"$0.ran\"\nexit 1\n";
  std::filesystem::permissions(bin + "/dbus-launch", std::filesystem::perms::owner_all);
  int dead = 190;
  while (FileExists("/tmp/.X11-unix/X" + std::to_string(dead))) ++dead;
  const RunResult r = RunProgram({"--screen", "240x320"},
                                 {"DISPLAY=:" + std::to_string(dead), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                                  "DBUS_SESSION_BUS_ADDRESS", "PATH=" + bin + ":" + std::getenv("PATH"),
                                  "XDG_CONFIG_HOME=" + home.path(), "XDG_RUNTIME_DIR=" + home.path() + "/run"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_FALSE(FileExists(bin + "/dbus-launch.ran")) << "the start ran dbus-launch";
}

TEST(OptionsTest, TheEntryAnswersHelpVersionAndBadOptions) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string out;  // the start of the first line on standard output
    std::string err;  // a part of standard error
  };
  const Case cases[] = {
      {{"-h"}, 0, "Usage: mindmirror", ""},
      {{"-V"}, 0, "mindmirror ", ""},
      {{"--bogus"}, 2, "", "unknown option '--bogus'"},
      {{"--scale=0"}, 2, "", "--scale needs a whole number from 1 to 8"},
  };
  for (const Case& c : cases) {
    const RunResult r = RunProgram(c.args, {});
    const std::string label = testing::PrintToString(c.args);
    // An empty expectation is a check of its own: that stream must then be empty. Help and version
    // write to standard output alone, bad options to standard error alone.
    EXPECT_EQ(r.exitCode, c.exitCode) << label;
    if (c.out.empty()) {
      EXPECT_TRUE(r.out.empty()) << label;
    } else {
      ASSERT_FALSE(r.out.empty()) << label;
      EXPECT_EQ(r.out[0].rfind(c.out, 0), 0u) << label << ": " << r.out[0];
    }
    if (c.err.empty()) EXPECT_EQ(r.err, "") << label;
    else EXPECT_NE(r.err.find(c.err), std::string::npos) << label << ": " << r.err;
  }
}
