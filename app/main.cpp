// The program's entry: reads the command line and runs the program headless
// or in a desktop window.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/resources.h"
#include "platform/desktop/desktop.h"
#include "shell/app.h"
#include "shell/access.h"
#include "shell/options.h"
#include "shell/saved_data.h"

#ifndef MINDMIRROR_VERSION
#define MINDMIRROR_VERSION "0.0.0"
#endif

namespace {

constexpr const char* kUsage =
    "Usage: mindmirror [OPTION]...\n"
    "  or:  mindmirror --export FILE|- [--export-format json|csv]\n"
    "  or:  mindmirror --restore FILE\n"
    "Mindmirror: personality tests, statistics, birthday analyses and games.\n"
    "\n"
    "  --screen WxH     device screen size in pixels (default 480x640); supported:\n"
    "                   240x320 320x240 480x640 640x480 240x240 480x480 320x320,\n"
    "                   240x360 to 240x800, 480x720 to 480x800 (taller),\n"
    "                   360x240 to 800x240, 720x480 to 800x480 (wider)\n"
    "  --scale N        desktop window enlargement, 1 to 8 (default: the largest that\n"
    "                   fits the display comfortably); lowered when it does not fit\n"
    "  --headless       run without a display (for scripts and tests)\n"
    "  --script FILE    with --headless: run the commands in FILE ('-': standard input)\n"
    "  --export FILE    write the saved profiles and results to FILE ('-': standard\n"
    "                   output) and exit; the saved state is only read, also while\n"
    "                   the program runs\n"
    "  --export-format json|csv\n"
    "                   the export's format (default json)\n"
    "  --restore FILE   replace the saved state by the backup FILE (a registry.reg)\n"
    "                   and exit; the previous state is kept as\n"
    "                   registry.reg.before-restore-<date>-<time>\n"
    "  -h, --help       show this help and exit\n"
    "  -V, --version    show the version and exit\n"
    "Options with a value also take it as --screen=WxH, --scale=N, --script=FILE.\n"
    "\n"
    "The saved state is kept in $XDG_CONFIG_HOME/mindmirror/registry.reg\n"
    "(by default ~/.config/mindmirror/registry.reg). The program runs once per\n"
    "saved state: starting it again brings the running window to the front.\n"
    "\n"
    "Exit status: 0 on a normal end, an unsupported screen, or a second desktop\n"
    "start; 1 when no window can be opened (no display), or --restore cannot\n"
    "write the saved state; 2 for bad options, an unreadable script or a bad\n"
    "script line, an unreadable saved state (--export) or backup (--restore);\n"
    "3 when a --headless run or --restore finds the program already running on\n"
    "the same saved state; 128 + N when ended by signal N (SIGTERM, SIGINT,\n"
    "SIGHUP), after saving when it was running. --restore changes nothing\n"
    "unless it exits with 0.\n";

constexpr const char* kAlreadyRunning = "Mindmirror is already running; its window was brought to the front.";
constexpr int kExitAlreadyRunning = 3;  // a --headless run found another instance

int UsageError(const std::string& message) {
  std::cerr << "mindmirror: " << message << "\nTry 'mindmirror --help' for more information.\n";
  return 2;
}

// The exit code once the program has ended: a termination signal and a
// running instance say so over what the program returned.
int Finish(int code, bool headless) {
  if (const int signal = platform::TerminationSignal()) return 128 + signal;
  if (platform::FoundRunningInstance()) {
    const std::string problem = platform::RunningInstanceProblem();
    if (problem.empty()) std::cerr << kAlreadyRunning << '\n';
    else std::cerr << "Mindmirror is already running on this saved state, but " << problem
                   << "; its window was not brought to the front.\n";
    return headless ? kExitAlreadyRunning : 0;
  }
  return code;
}

int RunHeadless(const shell::Options& options) {
  int fd = -1;
  if (options.script == "-") {
    fd = STDIN_FILENO;
  } else if (!options.script.empty()) {
    fd = open(options.script.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      std::cerr << "mindmirror: cannot read the script '" << options.script << "'\n";
      return 2;
    }
  }
  platform::EnableTextLog(fd >= 0);
  platform::headless::HeadlessBackend backend(fd, shell::StateReport, shell::TargetsReport);
  platform::InstallBackend(&backend, options.width, options.height);
  return Finish(shell::WinMain(platform::GetModuleHandleW(nullptr), platform::SW_SHOW), true);
}

int RunDesktop(const shell::Options& options) {
  const std::unique_ptr<platform::Backend> backend = platform::desktop::OpenDesktop(options.scale);
  if (!backend) return 1;
  if (const int signal = platform::TerminationSignal()) return 128 + signal;
  platform::InstallBackend(backend.get(), options.width, options.height);
  return Finish(shell::WinMain(platform::GetModuleHandleW(nullptr), platform::SW_SHOW), false);
}

// Inflates the glyph coverage, which every first paint needs, on another
// processor while this one starts the program and decodes the first bitmaps.
std::jthread StartDecodingGlyphs() {
  return std::jthread([] { platform::resources::GlyphCoverage(); });
}

}  // namespace

int main(int argc, char** argv) {
  const shell::CommandLine line = shell::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.action) {
    case shell::Action::Help: std::cout << kUsage; return 0;
    case shell::Action::Version: std::cout << "mindmirror " << MINDMIRROR_VERSION << '\n'; return 0;
    case shell::Action::Error: return UsageError(line.error);
    case shell::Action::Export: return shell::ExportSavedState(line.options);
    case shell::Action::Restore: return shell::RestoreBackup(line.options);
    case shell::Action::Run: break;
  }
  platform::CatchTerminationSignals();
  const std::jthread glyphs = StartDecodingGlyphs();
  return line.options.headless ? RunHeadless(line.options) : RunDesktop(line.options);
}
