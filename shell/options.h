// The command line: mindmirror [--headless] [--screen WxH] [--scale N]
// [--script FILE|-] [--help|-h] [--version|-V]; options with a value also
// take it as --name=value.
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
};

enum class Action { Run, Help, Version, Error };

struct CommandLine {
  Action action = Action::Run;
  Options options;
  std::string error;  // for Action::Error: what is wrong, for standard error
};

// Reads the arguments after the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace shell
