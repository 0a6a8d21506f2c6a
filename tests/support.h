// Helpers shared by the tests: a private config folder, running the
// program headless with a script, and reading its JSON output lines.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// A fresh temporary folder, removed with its content when it goes away.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

struct RunResult {
  int exitCode = -1;
  std::vector<std::string> out;  // standard output, line by line
  std::string err;
};

// Runs mindmirror --headless with the script on standard input and the
// given config folder as XDG_CONFIG_HOME (and runtime folder).
RunResult RunScript(const std::string& screen, const std::string& script, const std::string& configHome,
                    const std::vector<std::string>& extraArgs = {});

std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
// The value of a top-level number field of a one-line JSON object.
long JsonNumber(const std::string& line, const std::string& field);
// Lines that start with the given prefix, e.g. "{\"text\":".
std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines, const std::string& prefix);

}  // namespace testing_support
