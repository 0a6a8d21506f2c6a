// The command line: mindmirror [--headless] [--screen WxH] [--scale N]
// [--script FILE|-] [--help|-h] [--version|-V], or mindmirror --export
// FILE|- [--export-format json|csv], or mindmirror --restore FILE; options
// with a value also take it as --name=value, and "--" ends the options.
#pragma once

#include <string>
#include <vector>

namespace shell {

struct Options {
  int width = 480;  // the device screen
  int height = 640;
  int scale = 0;    // desktop window enlargement; 0: the largest that fits comfortably
  bool headless = false;
  std::string script;  // "-": standard input
  std::string exportTo;  // for Action::Export; "-": standard output
  bool csv = false;      // the export as CSV rather than JSON
  std::string restoreFrom;  // for Action::Restore: the backup
  std::string language;     // --language: the language asked for; empty: the locale's
};

// Export and Restore run without a window.
enum class Action { Run, Help, Version, Export, Restore, Error };

struct CommandLine {
  Action action = Action::Run;
  Options options;
  std::string error;  // for Action::Error: what is wrong, for standard error
};

// Reads the arguments after the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace shell
