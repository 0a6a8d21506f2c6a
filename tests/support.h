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
// fileSizeLimit (bytes, when not negative) makes writing beyond that size
// fail, as on a full disk.
RunResult RunScript(const std::string& screen, const std::string& script, const std::string& configHome,
                    const std::vector<std::string>& extraArgs = {}, long fileSizeLimit = -1);

// Runs the program with these arguments, standard input empty, and the
// environment changed by "NAME=VALUE" (set) and "NAME" (unset) entries.
// A run that has not ended after 30 s is killed (exit code 137). The file
// size limit as for RunScript.
RunResult RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                     long fileSizeLimit = -1);

// The program running headless with its script on a pipe, for tests that
// need it alive while something else happens. Its runtime folder is
// configHome/run unless given.
class Session {
 public:
  Session(const std::string& screen, const std::string& configHome, const std::string& runtime = "");
  // Ends the program at once, as a crash or a power cut would.
  void Kill();
  // Sends a signal to the program.
  void Signal(int signal);
  ~Session();
  void Send(const std::string& line);
  // The next line of its standard output; empty after 10 s or at its end.
  std::string ReadLine();
  // Closes the script and waits for the exit code.
  int Finish();

 private:
  int pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string buffer_;
};

std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
// The value of a top-level number field of a one-line JSON object.
long JsonNumber(const std::string& line, const std::string& field);
// Lines that start with the given prefix, e.g. "{\"text\":".
std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines, const std::string& prefix);
// The state lines a scripted run printed.
std::vector<std::string> States(const RunResult& r);
// Whether the run drew a text line that reads exactly this, or begins so.
bool Drew(const RunResult& r, const std::string& text);
bool DrewStart(const RunResult& r, const std::string& start);

}  // namespace testing_support
