// The program's entry: reads the command line and runs the program headless
// or in a desktop window.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "content/language.h"
#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/resources.h"
#include "platform/desktop/desktop.h"
#include "shell/app.h"
#include "shell/access.h"
#include "shell/options.h"
#include "shell/saved_data.h"

#ifndef MINDMIRROR_VERSION
// Used when the build passes no version of its own; a definition given on the compiler's command
// line takes precedence because of the #ifndef.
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
    "  --language CODE  the language of the program: en (English), or one of the\n"
    "                   translations it lists when CODE is unknown (default: from\n"
    "                   the locale, LANGUAGE, LC_ALL, LC_MESSAGES and LANG)\n"
    "  -h, --help       show this help and exit\n"
    "  -V, --version    show the version and exit\n"
    "Options with a value also take it after '=': --screen=WxH, --scale=N,\n"
    "--script=FILE, --export=FILE, --export-format=json|csv, --restore=FILE,\n"
    "--language=CODE.\n"
    "'--' ends the options.\n"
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

// Writes to standard error, so that standard output carries no diagnostics, and returns the exit
// code for main to pass on.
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

// What keeps a file from being read as a script: a folder or a device has
// no lines to give (a pipe or a FIFO has, as it is written); empty when
// nothing does.
std::string NotAScript(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return "it is a folder";
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "it is a device ('-' reads standard input)";
  return {};
}

// Opens the script, before anything else is touched; -1 when it cannot be
// read (said on standard error). Opening a FIFO waits for its writer, and
// a termination signal ends that wait.
int OpenScript(const std::string& path) {
  const auto cannot = [&](const std::string& why) {
    std::cerr << "mindmirror: cannot read the script '" << path << "': " << why << '\n';
    return -1;
  };
  struct stat info;
  if (stat(path.c_str(), &info) == 0 && !NotAScript(info).empty()) return cannot(NotAScript(info));
  int fd;
  do fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR && !platform::TerminationSignal());
  if (fd < 0) return platform::TerminationSignal() ? -1 : cannot(std::strerror(errno));
  if (fstat(fd, &info) == 0 && !NotAScript(info).empty()) {
    close(fd);
    return cannot(NotAScript(info));
  }
  return fd;
}

int RunHeadless(const shell::Options& options) {
  int fd = -1;
  if (options.script == "-") {
    fd = STDIN_FILENO;
  } else if (!options.script.empty()) {
    fd = OpenScript(options.script);
    if (const int signal = platform::TerminationSignal()) return 128 + signal;
    if (fd < 0) return 2;
  }
  platform::EnableTextLog(fd >= 0);
  platform::headless::HeadlessBackend backend(fd, shell::StateReport, shell::TargetsReport);
  platform::InstallBackend(&backend, options.width, options.height);
  return Finish(shell::WinMain(platform::GetModuleHandleW(nullptr), platform::SW_SHOW), true);
}

int RunDesktop(const shell::Options& options) {
  const std::unique_ptr<platform::Backend> backend = platform::desktop::OpenDesktop(options.scale);
  if (!backend) return 1;
  // A signal that arrived while the display was being opened ends the run here, before WinMain
  // starts.
  if (const int signal = platform::TerminationSignal()) return 128 + signal;
  // The pointer is only lent; the unique_ptr keeps ownership until WinMain has returned.
  platform::InstallBackend(backend.get(), options.width, options.height);
  return Finish(shell::WinMain(platform::GetModuleHandleW(nullptr), platform::SW_SHOW), false);
}

// Inflates the glyph coverage, which every first paint needs, on another
// processor while this one starts the program and decodes the first bitmaps.
// The termination signals stay blocked there, so that they interrupt the
// main thread wherever it waits.
std::jthread StartDecodingGlyphs() {
  sigset_t signals, before;
  sigemptyset(&signals);
  for (const int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, s);
  pthread_sigmask(SIG_BLOCK, &signals, &before);
  std::jthread decoding([] { platform::resources::GlyphCoverage(); });
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return decoding;
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The languages for a message: "en (English), de (Deutsch), ...".
std::string LanguageList() {
  std::string list;
  for (const std::string_view code : content::LanguageCodes()) {
    if (!list.empty()) list += ", ";
    list += std::string(code) + " (" + std::string(content::LanguageName(code)) + ")";
  }
  return list;
}

// Speaks the language asked for, else the locale's; false for a language
// the program does not speak.
bool ChooseLanguage(const std::string& asked) {
  if (asked.empty())
    return content::UseLanguage(content::LanguageFromLocale(
        {Environment("LANGUAGE"), Environment("LC_ALL"), Environment("LC_MESSAGES"), Environment("LANG")}));
  return content::UseLanguage(content::MatchLanguage(asked));
}

}  // namespace

int main(int argc, char** argv) {
  // Writing past a file-size limit fails like a full disk, with a message,
  // instead of ending the program before it can clean up.
  signal(SIGXFSZ, SIG_IGN);
  const shell::CommandLine line = shell::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.action) {
    case shell::Action::Help: std::cout << kUsage; return 0;
    case shell::Action::Version: std::cout << "mindmirror " << MINDMIRROR_VERSION << '\n'; return 0;
    case shell::Action::Error: return UsageError(line.error);
    case shell::Action::Export: return shell::ExportSavedState(line.options);
    case shell::Action::Restore: return shell::RestoreBackup(line.options);
    case shell::Action::Run: break;
  }
  if (!ChooseLanguage(line.options.language))
    return UsageError("there is no translation for '" + line.options.language + "'; the languages are " +
                      LanguageList());
  platform::CatchTerminationSignals();
  const std::jthread glyphs = StartDecodingGlyphs();
  return line.options.headless ? RunHeadless(line.options) : RunDesktop(line.options);
}
