/*
 * Turns the argument list into one CommandLine in a single pass, then checks how the options
 * combine. In the loop each argument is split into name and value, looked up among the known names
 * and stored in the options; the first mistake ends the parse with an Error result. Rules between
 * options wait until the loop is over, so their order on the command line doesn't matter.
 */
#include "shell/options.h"

#include "platform/numbers.h"

namespace shell {

namespace {

// Starts from a fresh result, so options read before the mistake are dropped and the caller sees
// defaults beside the message.
CommandLine Error(std::string message) {
  CommandLine result;
  result.action = Action::Error;
  result.error = std::move(message);
  return result;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine result;
  Options& o = result.options;
  std::string runOption;  // the first option that starts the program itself
  bool formatGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // "--" ends the options; the program takes no other arguments.
    if (args[i] == "--") {
      // A closing "--" with nothing after it is accepted; the first argument behind it is reported
      // as an operand.
      if (i + 1 < args.size()) return Error("extra operand '" + args[i + 1] + "'");
      break;
    }
    if (args[i].empty() || args[i][0] != '-' || args[i] == "-") return Error("extra operand '" + args[i] + "'");
    std::string name = args[i];
    std::string value;
    bool hasValue = false;
    // Only long names are split, at the first '=': "--script=a=b" gives the value "a=b", while
    // "-h=1" stays whole and is an unknown option.
    if (name.rfind("--", 0) == 0) {
      if (const std::size_t equals = name.find('='); equals != std::string::npos) {
        value = name.substr(equals + 1);
        name.resize(equals);
        hasValue = true;
      }
    }
    const bool takesValue = name == "--screen" || name == "--scale" || name == "--script" || name == "--export" ||
                            name == "--export-format" || name == "--restore" || name == "--language";
    const bool flag = name == "--help" || name == "-h" || name == "--version" || name == "-V" || name == "--headless";
    if (!takesValue && !flag) return Error("unknown option '" + args[i] + "'");
    if (flag && hasValue) return Error("option '" + name + "' takes no value");
    // The next argument is taken whatever it looks like, which lets "--script -" work. Without a
    // next one hasValue stays false and the option's own branch reports it.
    if (takesValue && !hasValue && i + 1 < args.size()) {
      value = args[++i];
      hasValue = true;
    }

    if (name == "--headless" || name == "--screen" || name == "--scale" || name == "--script")
      if (runOption.empty()) runOption = name;

    // Help and version return at once: later arguments and the combination checks are not looked
    // at, but a mistake earlier in the list still wins.
    if (name == "--help" || name == "-h") {
      result.action = Action::Help;
      return result;
    } else if (name == "--version" || name == "-V") {
      result.action = Action::Version;
      return result;
    } else if (name == "--headless") {
      o.headless = true;
    } else if (name == "--screen") {
      if (!hasValue || !platform::ParseScreenSize(value, o.width, o.height)) return Error("--screen needs a size such as 480x640");
    } else if (name == "--scale") {
      // The default 0 can't be asked for by hand, as the range starts at 1.
      if (!hasValue || !platform::ParseWholeNumber(value, o.scale) || o.scale < 1 || o.scale > 8)
        return Error("--scale needs a whole number from 1 to 8");
    } else if (name == "--script") {
      if (!hasValue || value.empty()) return Error("--script needs a file name or '-'");
      o.script = value;
    } else if (name == "--export") {
      if (!hasValue || value.empty()) return Error("--export needs a file name or '-'");
      o.exportTo = value;
    } else if (name == "--export-format") {
      if (!hasValue || (value != "json" && value != "csv")) return Error("--export-format needs json or csv");
      o.csv = value == "csv";
      // Needed because csv is false both by default and after "json"; the flag tells the two
      // apart.
      formatGiven = true;
    } else if (name == "--language") {
      if (!hasValue || value.empty()) return Error("--language needs a language code such as de");
      o.language = value;
    } else {
      // Only --restore is left here; a new name added to takesValue needs its own branch above, or
      // it would be stored as the backup's path.
      if (!hasValue || value.empty()) return Error("--restore needs a file name");
      o.restoreFrom = value;
    }
  }
  if (!o.exportTo.empty() && !o.restoreFrom.empty()) return Error("--export and --restore cannot be combined");
  if (formatGiven && o.exportTo.empty()) return Error("--export-format needs --export");
  const bool dataCommand = !o.exportTo.empty() || !o.restoreFrom.empty();
  if (dataCommand && !runOption.empty())
    return Error(runOption + " cannot be combined with " + (o.exportTo.empty() ? "--restore" : "--export"));
  if (!o.script.empty() && !o.headless) return Error("--script needs --headless");
  // At most one of the two is set by now, so the order of these assignments doesn't matter; with
  // neither, the action stays Run.
  if (!o.exportTo.empty()) result.action = Action::Export;
  if (!o.restoreFrom.empty()) result.action = Action::Restore;
  return result;
}

}  // namespace shell
