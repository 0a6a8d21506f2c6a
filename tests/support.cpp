#include "tests/support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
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
                    const std::vector<std::string>& extraArgs, long fileSizeLimit) {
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
    if (fileSizeLimit >= 0) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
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

RunResult RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                     long fileSizeLimit) {
  TempFolder work;
  const std::string outPath = work.path() + "/out.txt";
  const std::string errPath = work.path() + "/err.txt";
  std::vector<std::string> argv = {MINDMIRROR_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  const pid_t child = fork();
  if (child == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    for (const std::string& change : environment) {
      const std::size_t equals = change.find('=');
      if (equals == std::string::npos) unsetenv(change.c_str());
      else setenv(change.substr(0, equals).c_str(), change.substr(equals + 1).c_str(), 1);
    }
    if (fileSizeLimit >= 0) {
      const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char*> pointers;
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    execv(pointers[0], pointers.data());
    _exit(127);
  }
  RunResult result;
  int status = 0;
  // A program that should have ended but runs on is stopped after 30 s.
  int waited = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (++waited == 3000) kill(child, SIGKILL);
    usleep(10000);
  }
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::istringstream lines(ReadFile(outPath));
  for (std::string line; std::getline(lines, line);) result.out.push_back(line);
  result.err = ReadFile(errPath);
  return result;
}

Session::Session(const std::string& screen, const std::string& configHome, const std::string& runtimeFolder) {
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) std::abort();
  const std::string runtime = runtimeFolder.empty() ? configHome + "/run" : runtimeFolder;
  mkdir(runtime.c_str(), 0700);
  pid_ = fork();
  if (pid_ == 0) {
    dup2(toChild[0], STDIN_FILENO);
    dup2(fromChild[1], STDOUT_FILENO);
    close(toChild[1]);
    close(fromChild[0]);
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    execl(MINDMIRROR_BINARY, MINDMIRROR_BINARY, "--headless", "--screen", screen.c_str(), "--script", "-",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(toChild[0]);
  close(fromChild[1]);
  in_ = toChild[1];
  out_ = fromChild[0];
  signal(SIGPIPE, SIG_IGN);
}

Session::~Session() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    Finish();
  }
}

void Session::Kill() {
  if (pid_ > 0) kill(pid_, SIGKILL);
  Finish();
}

void Session::Signal(int signal) {
  if (pid_ > 0) kill(pid_, signal);
}

void Session::Send(const std::string& line) {
  const std::string data = line + "\n";
  if (write(in_, data.data(), data.size()) < 0) return;
}

std::string Session::ReadLine() {
  for (;;) {
    const std::size_t newline = buffer_.find('\n');
    if (newline != std::string::npos) {
      std::string line = buffer_.substr(0, newline);
      buffer_.erase(0, newline + 1);
      return line;
    }
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) return {};
    char chunk[1024];
    const ssize_t n = read(out_, chunk, sizeof chunk);
    if (n <= 0) return {};
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
}

int Session::Finish() {
  if (in_ >= 0) close(in_);
  in_ = -1;
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  if (out_ >= 0) close(out_);
  out_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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

std::vector<std::string> States(const RunResult& r) { return LinesStartingWith(r.out, "{\"screen\""); }

bool Drew(const RunResult& r, const std::string& text) { return DrewStart(r, text + "\""); }

bool DrewStart(const RunResult& r, const std::string& start) {
  return !LinesStartingWith(r.out, "{\"text\":\"" + start).empty();
}

}  // namespace testing_support
