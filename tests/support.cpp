#include "tests/support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

#include "content/language.h"
#include "core/records.h"
#include "platform/registry_file.h"
#include "platform/utf.h"

namespace testing_support {

// mkdtemp replaces the six X's in place, so it needs a writable string, and the name is kept only
// afterwards.
TempFolder::TempFolder() {
  std::string pattern = std::filesystem::temp_directory_path().string() + "/mindmirror-test-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Folders a test made unwritable must be opened up again to be removed.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
  // The iterator enters a folder only when it moves on, after the body has opened that folder, so
  // nested unwritable folders are reached too.
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
    if (entry.is_directory(ignored)) std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path_, ignored);
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// Follows links, so a link whose target is missing counts as absent.
bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

namespace {

// One scripted run, in the C locale unless the arguments choose a language.
RunResult RunScriptOnce(const std::string& screen, const std::string& script, const std::string& configHome,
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
    for (const char* locale : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(locale);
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

bool ChoosesLanguage(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (a == "--language" || a.starts_with("--language=")) return true;
  return false;
}

// A stored field holding word, the language's for a new profile's english
// field, made to hold english.
template <std::size_t N>
void ReadAsEnglish(char16_t (&field)[N], std::u16string_view word, std::u16string_view english) {
  if (std::u16string_view(field) != word || english.size() >= N) return;
  std::fill(std::begin(field), std::end(field), u'\0');
  std::copy(english.begin(), english.end(), field);
}

// A new profile's name and gender in the language.
std::pair<std::u16string, std::u16string> NewProfileWords(const std::string& language) {
  content::UseLanguage(language);
  std::pair<std::u16string, std::u16string> words{content::Tr("default of a new profile", u"Nobody"),
                                                  content::Tr("default of a new profile", u"Male")};
  content::UseLanguage("en");
  return words;
}

// Every regular file of the program's state folder under the folder, by
// its path inside it (what a script writes elsewhere, such as screenshots,
// is left to the test). The saved state is read as its values, with a new
// profile's name and gender in the language spoken (the one thing of the
// saved state made in it) read as English's.
std::map<std::string, std::string> SavedFiles(const std::string& folder, const std::string& language) {
  std::map<std::string, std::string> files;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder + "/mindmirror", ignored)) {
    const std::string inside = std::filesystem::relative(entry.path(), folder, ignored).string();
    if (!entry.is_regular_file(ignored)) continue;
    files[inside] = ReadFile(entry.path().string());
  }
  const auto stored = files.find("mindmirror/registry.reg");
  if (stored == files.end()) return files;
  auto document = platform::registry::Parse(stored->second);
  auto* key = document ? document->FindKey(u"HKEY_CURRENT_USER\\Software\\Brightvale\\Quillmoor\\Mindmirror")
                       : nullptr;
  if (!key) return files;
  files.erase(stored);
  for (platform::registry::Value& value : key->values) {
    const std::string name = "registry value " + platform::ToUtf8(value.name);
    if (value.name == u"Prefs" && value.data.size() == sizeof(core::PrefsRecord)) {
      core::PrefsRecord prefs;
      std::memcpy(&prefs, value.data.data(), sizeof prefs);
      const auto [defaultName, defaultGender] = NewProfileWords(language);
      for (int p = 0; p < core::kProfileCount; ++p) {
        core::ProfileSlot& profile = prefs.Profiles[p];
        ReadAsEnglish(profile.Name, defaultName, u"Nobody");
        ReadAsEnglish(profile.Gender, defaultGender, u"Male");
        // Readable fields, so that a difference says where it is.
        files[name + " profile " + std::to_string(p + 1)] =
            platform::ToUtf8(std::u16string(profile.Name) + u"|" + profile.Surname + u"|" + profile.BirthDay + u"|" +
                             profile.BirthMonth + u"|" + profile.BirthYear + u"|" + profile.Gender);
      }
      files[name] = std::to_string(prefs.Initialised) + "," + std::to_string(prefs.Spare);
    } else {
      files[name] = std::string(value.data.begin(), value.data.end());
    }
  }
  return files;
}

// The state lines of a run but for how far a text can scroll and is
// scrolled: those follow the length of the text in its language.
std::vector<std::string> StatesButScrolling(const RunResult& r) {
  std::vector<std::string> states = States(r);
  for (std::string& state : states) {
    const std::size_t from = state.find(",\"scroll\":");
    const std::size_t max = state.find("\"scrollmax\":", from);
    if (from == std::string::npos || max == std::string::npos) continue;
    const std::size_t end = state.find_first_not_of("0123456789", max + 12);
    state.erase(from, end - from);
  }
  return states;
}

// The drawn texts of a run, for telling whether it spoke another language.
std::set<std::string> DrawnTexts(const RunResult& r) {
  const std::vector<std::string> lines = LinesStartingWith(r.out, "{\"text\":");
  return {lines.begin(), lines.end()};
}

// Whether the run drew words of a sentence (two words of two letters or
// more side by side), which every language has its own of; a name or a
// number alone stays as typed.
bool DrewWords(const RunResult& r) {
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  for (const std::string& line : LinesStartingWith(r.out, "{\"text\":\"")) {
    const std::string text = line.substr(9, line.find('"', 9) - 9);
    for (std::size_t space = text.find(' '); space != std::string::npos; space = text.find(' ', space + 1))
      if (space >= 2 && space + 2 < text.size() && letter(text[space - 1]) && letter(text[space - 2]) &&
          letter(text[space + 1]) && letter(text[space + 2]))
        return true;
  }
  return false;
}

// The script run in another language, from a copy of the folder as it was
// before, then in English: both must end alike, reach the same states and
// leave the same files (the saved records and scores do not depend on the
// language; the scrolling of texts does), and the other language must draw
// texts English does not.
// Gives the English run.
RunResult RunInEnglishAndLanguage(const std::string& language, const std::string& screen, const std::string& script,
                                  const std::string& configHome, const std::vector<std::string>& extraArgs,
                                  long fileSizeLimit) {
  TempFolder twin;
  for (const auto& entry : std::filesystem::directory_iterator(configHome))
    if (entry.path().filename() != "run")
      std::filesystem::copy(entry.path(), std::filesystem::path(twin.path()) / entry.path().filename(),
                            std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
  std::vector<std::string> args = extraArgs;
  args.push_back("--language=" + language);
  const RunResult spoken = RunScriptOnce(screen, script, twin.path(), args, fileSizeLimit);
  RunResult english = RunScriptOnce(screen, script, configHome, extraArgs, fileSizeLimit);
  const std::string where = "the script run again with --language=" + language + " on " + screen;
  EXPECT_EQ(spoken.exitCode, english.exitCode) << where << "\n" << spoken.err;
  EXPECT_EQ(StatesButScrolling(spoken), StatesButScrolling(english)) << where;
  EXPECT_EQ(SavedFiles(twin.path(), language), SavedFiles(configHome, "en")) << where << ": the saved files differ";
  if (DrewWords(english)) {
    EXPECT_NE(DrawnTexts(spoken), DrawnTexts(english)) << where << ": it drew English texts only";
  }
  return english;
}

}  // namespace

// With MINDMIRROR_TEST_LANGUAGE set, every script whose arguments choose no
// language is run in that language too (see RunInEnglishAndLanguage); the run
// the test goes on to check is always the English one.
RunResult RunScript(const std::string& screen, const std::string& script, const std::string& configHome,
                    const std::vector<std::string>& extraArgs, long fileSizeLimit) {
  const char* language = std::getenv("MINDMIRROR_TEST_LANGUAGE");
  if (!language || !*language || std::string_view(language) == "en" || ChoosesLanguage(extraArgs))
    return RunScriptOnce(screen, script, configHome, extraArgs, fileSizeLimit);
  return RunInEnglishAndLanguage(language, screen, script, configHome, extraArgs, fileSizeLimit);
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
    // If the child kept its copy of the write end, it would never see the end of its input when
    // Finish closes the parent's.
    close(toChild[1]);
    close(fromChild[0]);
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    execl(MINDMIRROR_BINARY, MINDMIRROR_BINARY, "--headless", "--screen", screen.c_str(), "--script", "-",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(toChild[0]);
  // Likewise, ReadLine could not see the end of the output while the parent held this end open.
  close(fromChild[1]);
  in_ = toChild[1];
  out_ = fromChild[0];
  // Writing to a program that has ended then fails in Send instead of killing the test process.
  // The setting is process-wide and stays.
  signal(SIGPIPE, SIG_IGN);
}

// Finish and Kill leave `pid_` at -1, so a child already reaped is not signalled again; its id may
// belong to another process by then.
Session::~Session() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    Finish();
  }
}

// SIGKILL cannot be caught, so the program gets no chance to save or clean up.
void Session::Kill() {
  if (pid_ > 0) kill(pid_, SIGKILL);
  Finish();
}

// Only sends the signal; the child still has to be reaped by Finish.
void Session::Signal(int signal) {
  if (pid_ > 0) kill(pid_, signal);
}

void Session::Send(const std::string& line) {
  const std::string data = line + "\n";
  if (write(in_, data.data(), data.size()) < 0) return;
}

// One read may bring several lines or part of one, so `buffer_` keeps the rest for the next call:
// after "a\nb\nc" two calls return "a" and "b", and "c" waits for its newline. An empty result
// means a blank line, the end of the output or 10 s without a byte.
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

// Closing the input first tells the program that its script is over; waiting before that could
// last for ever. The output end stays open until the child has ended, so its last writes do not
// hit a closed pipe.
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

// The quotes and colon in the key keep "x" from matching inside "max". With {"a":12,"b":3}, "a"
// gives 12, as strtol stops at the comma. A missing field gives -999999, which a real value must
// not equal.
long JsonNumber(const std::string& line, const std::string& field) {
  const std::string key = "\"" + field + "\":";
  const std::size_t at = line.find(key);
  if (at == std::string::npos) return -999999;
  return std::strtol(line.c_str() + at + key.size(), nullptr, 10);
}

// Keeps the order of the lines. `rfind` from position 0 tests only the start of each line.
std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : lines)
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  return found;
}

std::vector<std::string> States(const RunResult& r) { return LinesStartingWith(r.out, "{\"screen\""); }

// The added closing quote demands the whole text: "Tap" does not match a drawn "Tap here", which
// DrewStart would accept.
bool Drew(const RunResult& r, const std::string& text) { return DrewStart(r, text + "\""); }

// Relies on "text" being the first field of the line, and compares the text as the program escaped
// it.
bool DrewStart(const RunResult& r, const std::string& start) {
  return !LinesStartingWith(r.out, "{\"text\":\"" + start).empty();
}

}  // namespace testing_support
