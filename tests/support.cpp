#include "tests/support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {

TempFolder::TempFolder() {
  std::string pattern = std::filesystem::temp_directory_path().string() + "/mindmirror-test-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Folders a test made unwritable must be opened up again to be removed.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
    if (entry.is_directory(ignored)) std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

RunResult RunScript(const std::string& screen, const std::string& script, const std::string& configHome,
                    const std::vector<std::string>& extraArgs) {
  TempFolder work;
  const std::string scriptPath = work.path() + "/script.txt";
  const std::string outPath = work.path() + "/out.txt";
  const std::string errPath = work.path() + "/err.txt";
  std::ofstream(scriptPath) << script;
  const std::string runtime = configHome + "/run";
  mkdir(runtime.c_str(), 0700);

  std::vector<std::string> args = {MINDMIRROR_BINARY, "--headless", "--screen", screen, "--script", scriptPath};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  const pid_t child = fork();
  if (child == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  RunResult result;
  int status = 0;
  waitpid(child, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::istringstream lines(ReadFile(outPath));
  for (std::string line; std::getline(lines, line);) result.out.push_back(line);
  result.err = ReadFile(errPath);
  return result;
}

long JsonNumber(const std::string& line, const std::string& field) {
  const std::string key = "\"" + field + "\":";
  const std::size_t at = line.find(key);
  if (at == std::string::npos) return -999999;
  return std::strtol(line.c_str() + at + key.size(), nullptr, 10);
}

std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : lines)
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  return found;
}

}  // namespace testing_support
