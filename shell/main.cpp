// The command line: mindmirror [--headless] [--screen WxH] [--scale N]
// [--script FILE|-] [--help] [--version].
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl2/sdl_backend.h"
#include "shell/app.h"

#ifndef MINDMIRROR_VERSION
// A fallback for builds that do not define the version on the compiler's command line.
#define MINDMIRROR_VERSION "0.0.0"
#endif

namespace {

constexpr const char* kUsage =
    "Usage: mindmirror [OPTION]...\n"
    "Mindmirror: personality tests, statistics, birthday analyses and games.\n"
    "\n"
    "  --screen WxH     device screen size in pixels (default 480x640); supported:\n"
    "                   240x320 320x240 480x640 640x480 240x240 480x480 320x320,\n"
    "                   and taller or wider forms such as 240x400 400x240 480x800 800x480\n"
    "  --scale N        desktop window enlargement, 1 to 8 (default 1)\n"
    "  --headless       run without a display (for scripts and tests)\n"
    "  --script FILE    with --headless: run the commands in FILE ('-': standard input)\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "The saved state is kept in $XDG_CONFIG_HOME/mindmirror/registry.reg\n"
    "(by default ~/.config/mindmirror/registry.reg).\n";

// These defaults are also stated in kUsage and must be changed there too. An empty script means
// that none was given.
struct Options {
  int width = 480;
  int height = 640;
  int scale = 1;
  bool headless = false;
  std::string script;
};

int UsageError(const std::string& message) {
  std::cerr << "mindmirror: " << message << "\nTry 'mindmirror --help' for more information.\n";
  return 2;
}

// The whole text must be a number: "2x" stops from_chars before the end and fails, as do an empty
// text, a leading space or a plus sign. A value too large for int fails through ec.
bool ParseNumber(const std::string& text, int& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// The text is split at the first x, so "480x640x2" fails on "640x2". Without an x the test stops
// before substr, as npos + 1 would wrap to 0. Passing here does not mean that a layout exists:
// ClassifyAtStartup decides that later.
bool ParseSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find('x');
  return x != std::string::npos && ParseNumber(text.substr(0, x), width) &&
         ParseNumber(text.substr(x + 1), height) && width > 0 && height > 0 && width <= 4096 && height <= 4096;
}

// Parses the arguments; returns -1 to go on, or an exit code.
int ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument as the option's value and moves i past it, so the loop does not read
    // it as an option. It fails at the end of the list, but accepts a value that itself starts
    // with dashes.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    // Help and version end the parsing at once: later arguments are not looked at, while an error
    // in an earlier one has already been reported.
    if (arg == "--help") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--version") {
      std::cout << "mindmirror " << MINDMIRROR_VERSION << '\n';
      return 0;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--screen") {
      if (!value(v) || !ParseSize(v, options.width, options.height))
        return UsageError("--screen needs a size such as 480x640");
    } else if (arg == "--scale") {
      if (!value(v) || !ParseNumber(v, options.scale) || options.scale < 1 || options.scale > 8)
        return UsageError("--scale needs a whole number from 1 to 8");
    } else if (arg == "--script") {
      if (!value(options.script)) return UsageError("--script needs a file name or '-'");
    } else {
      return UsageError("unknown option '" + arg + "'");
    }
  }
  // Checked after the loop so that --script may come before --headless.
  if (!options.script.empty() && !options.headless) return UsageError("--script needs --headless");
  return -1;
}

int RunHeadless(const Options& options) {
  // Stays -1 when there is no script, which also leaves the text log off below.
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
  // The backend is a local whose address is installed, so it has to outlive WinMain, which runs
  // the whole program inside this call. It is installed first because StartProgram begins by
  // asking for the screen's measures.
  platform::headless::HeadlessBackend backend(fd, shell::StateReport);
  platform::InstallBackend(&backend, options.width, options.height);
  return shell::WinMain(platform::GetModuleHandleW(nullptr), platform::SW_SHOW);
}

int RunDesktop(const Options& options) {
  platform::sdl2::SdlBackend backend(options.scale);
  // Exit code 1 means that the desktop backend did not start; usage errors and unreadable scripts
  // give 2.
  if (!backend.Start()) return 1;
  platform::InstallBackend(&backend, options.width, options.height);
  return shell::WinMain(platform::GetModuleHandleW(nullptr), platform::SW_SHOW);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  const int early = ParseOptions(argc, argv, options);
  // Zero is an exit code too, after --help or --version, so only a negative result goes on.
  if (early >= 0) return early;
  return options.headless ? RunHeadless(options) : RunDesktop(options);
}
