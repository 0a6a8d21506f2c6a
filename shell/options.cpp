#include "shell/options.h"

#include "platform/numbers.h"

namespace shell {

namespace {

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
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool hasValue = false;
    if (name.rfind("--", 0) == 0) {
      if (const std::size_t equals = name.find('='); equals != std::string::npos) {
        value = name.substr(equals + 1);
        name.resize(equals);
        hasValue = true;
      }
    }
    const bool takesValue = name == "--screen" || name == "--scale" || name == "--script";
    const bool flag = name == "--help" || name == "-h" || name == "--version" || name == "-V" || name == "--headless";
    if (!takesValue && !flag) return Error("unknown option '" + args[i] + "'");
    if (flag && hasValue) return Error("option '" + name + "' takes no value");
    if (takesValue && !hasValue && i + 1 < args.size()) {
      value = args[++i];
      hasValue = true;
    }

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
      if (!hasValue || !platform::ParseWholeNumber(value, o.scale) || o.scale < 1 || o.scale > 8)
        return Error("--scale needs a whole number from 1 to 8");
    } else {
      if (!hasValue || value.empty()) return Error("--script needs a file name or '-'");
      o.script = value;
    }
  }
  if (!o.script.empty() && !o.headless) return Error("--script needs --headless");
  return result;
}

}  // namespace shell
