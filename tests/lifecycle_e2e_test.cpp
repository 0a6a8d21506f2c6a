// How the program starts and ends where users run it: one instance per
// saved state, termination signals, and no display to open a window on.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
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

}  // namespace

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
