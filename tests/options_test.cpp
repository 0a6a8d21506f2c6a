// The command line, in the short and long forms and with "=".
#include <gtest/gtest.h>

#include "shell/options.h"

using shell::Action;
using shell::ParseCommandLine;

// Each row gives the arguments and the complete expected result. The first row, with no arguments,
// pins the defaults: run, 480x640, scale 0, with a window and no script.
TEST(OptionsTest, ReadsEveryForm) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    int width, height, scale;
    bool headless;
    std::string script;
  };
  // Rows repeat the defaults for whatever they don't set, so a changed default touches many of
  // them. Some pin finer rules: "--script=a=b" splits at the first "=" and yields "a=b", "--help"
  // wins over a later unknown option, and "--script" may come before the "--headless" it depends
  // on.
  const Case cases[] = {
      {{}, Action::Run, 480, 640, 0, false, ""},
      {{"--screen", "240x320", "--scale", "2"}, Action::Run, 240, 320, 2, false, ""},
      {{"--screen=240x320", "--scale=3"}, Action::Run, 240, 320, 3, false, ""},
      {{"--headless", "--script=run.txt"}, Action::Run, 480, 640, 0, true, "run.txt"},
      {{"--headless", "--script", "-"}, Action::Run, 480, 640, 0, true, "-"},
      {{"--script=a=b", "--headless"}, Action::Run, 480, 640, 0, true, "a=b"},
      {{"-h"}, Action::Help, 480, 640, 0, false, ""},
      {{"--help", "--bogus"}, Action::Help, 480, 640, 0, false, ""},
      {{"-V"}, Action::Version, 480, 640, 0, false, ""},
      {{"--version"}, Action::Version, 480, 640, 0, false, ""},
      {{"--"}, Action::Run, 480, 640, 0, false, ""},
      {{"--screen", "240x320", "--"}, Action::Run, 240, 320, 0, false, ""},
      {{"--headless", "--script", "--"}, Action::Run, 480, 640, 0, true, "--"},  // a value, not the end
  };
  for (const Case& c : cases) {
    const shell::CommandLine line = ParseCommandLine(c.args);
    // All rows share one test, so the printed arguments are what tells a failing row from the
    // others.
    const std::string label = testing::PrintToString(c.args);
    // The parser's error text is added because a row wrongly refused then shows the reason.
    EXPECT_EQ(line.action, c.action) << label << ": " << line.error;
    EXPECT_EQ(line.options.width, c.width) << label;
    EXPECT_EQ(line.options.height, c.height) << label;
    EXPECT_EQ(line.options.scale, c.scale) << label;
    EXPECT_EQ(line.options.headless, c.headless) << label;
    EXPECT_EQ(line.options.script, c.script) << label;
  }
}

// Every row must give Action::Error with exactly this message, so rewording a message in the
// parser means changing its rows here too.
TEST(OptionsTest, BadArgumentsAreErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // The rows cover unknown names, missing or malformed values, options that clash and stray
  // operands. An unknown option is quoted whole, as in '--bogus=1', but a known one given an
  // unwanted value is quoted without it. Names are case-sensitive. After "--" even "--help" is an
  // operand, and operands are refused.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--bogus=1"}, "unknown option '--bogus=1'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--Screen=240x320"}, "unknown option '--Screen=240x320'"},
      {{"--screen"}, "--screen needs a size such as 480x640"},
      {{"--screen=240"}, "--screen needs a size such as 480x640"},
      {{"--screen="}, "--screen needs a size such as 480x640"},
      {{"--screen", "0x320"}, "--screen needs a size such as 480x640"},
      {{"--scale=9"}, "--scale needs a whole number from 1 to 8"},
      {{"--scale", "0"}, "--scale needs a whole number from 1 to 8"},
      {{"--scale=2x"}, "--scale needs a whole number from 1 to 8"},
      {{"--scale="}, "--scale needs a whole number from 1 to 8"},
      {{"--headless", "--script="}, "--script needs a file name or '-'"},
      {{"--headless", "--script"}, "--script needs a file name or '-'"},
      {{"--script=run.txt"}, "--script needs --headless"},
      {{"--headless=yes"}, "option '--headless' takes no value"},
      {{"--help=1"}, "option '--help' takes no value"},
      {{"--export"}, "--export needs a file name or '-'"},
      {{"--export="}, "--export needs a file name or '-'"},
      {{"--export", "-", "--export-format", "xml"}, "--export-format needs json or csv"},
      {{"--export-format=csv"}, "--export-format needs --export"},
      {{"--restore"}, "--restore needs a file name"},
      {{"--export=a.json", "--restore=b.reg"}, "--export and --restore cannot be combined"},
      {{"--headless", "--export=-"}, "--headless cannot be combined with --export"},
      {{"--restore=b.reg", "--screen=240x320"}, "--screen cannot be combined with --restore"},
      {{"--", "--help"}, "extra operand '--help'"},
      {{"--", "--"}, "extra operand '--'"},
      {{"--headless", "run.txt"}, "extra operand 'run.txt'"},
      {{"-"}, "extra operand '-'"},
      {{""}, "extra operand ''"},
  };
  for (const Case& c : cases) {
    const shell::CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.action, Action::Error) << testing::PrintToString(c.args);
    EXPECT_EQ(line.error, c.error) << testing::PrintToString(c.args);
  }
}

// Checks the fields behind export and restore; the csv flag stays false unless csv is asked for,
// so JSON is the default format.
TEST(OptionsTest, ReadsTheSavedDataCommands) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string exportTo;
    bool csv;
    std::string restoreFrom;
  };
  // The format may come before "--export", so the rule that it needs an export cannot be judged
  // until later arguments are read. In the last row help wins, yet the restore name read before it
  // is kept.
  const Case cases[] = {
      {{"--export", "-"}, Action::Export, "-", false, ""},
      {{"--export-format=csv", "--export=out.csv"}, Action::Export, "out.csv", true, ""},
      {{"--export", "out.json", "--export-format", "json"}, Action::Export, "out.json", false, ""},
      {{"--restore", "backup.reg"}, Action::Restore, "", false, "backup.reg"},
      {{"--restore=backup.reg", "--help"}, Action::Help, "", false, "backup.reg"},
  };
  for (const Case& c : cases) {
    const shell::CommandLine line = ParseCommandLine(c.args);
    const std::string label = testing::PrintToString(c.args);
    EXPECT_EQ(line.action, c.action) << label << ": " << line.error;
    EXPECT_EQ(line.options.exportTo, c.exportTo) << label;
    EXPECT_EQ(line.options.csv, c.csv) << label;
    EXPECT_EQ(line.options.restoreFrom, c.restoreFrom) << label;
  }
}
