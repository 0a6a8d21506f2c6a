// The saved state given to the user: the export against the statistics
// screen's own texts, CSV quoting, and restoring backups (UTF-16 and UTF-8, refused
// while the program runs, unreadable ones changing nothing).
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>

#include "core/catalogue.h"
#include "core/records.h"
#include "core/results_export.h"
#include "platform/registry_file.h"
#include "platform/utf.h"
#include "tests/support.h"

using namespace testing_support;

namespace {

// Both values of the saved state live under this one key. The refusal test moves them to another
// key to show that a restore looks for this path and not just for values with the right names.
constexpr char16_t kFullKey[] = u"HKEY_CURRENT_USER\\Software\\Brightvale\\Quillmoor\\Mindmirror";

// Three profiles: a male one (current), a female one and one whose gender
// is not one of the accepted female texts. Every test is taken: profile 1
// scores each at its norm, profile 2 just below it and profile 3 at the
// maximum, except tests 22 and 25, where all score 25 and 20, which only
// the female norms (21.5 and 16.5) take as high.
struct Records {
  core::PrefsRecord prefs{};
  core::GameStatusRecord status{};

  Records() {
    prefs.Initialised = 1;
    status.Initialised = 1;
    status.Unused8 = 7;
    status.CurrentProfile = 1;
    // Indexed like genders by profile. The second name holds a comma and quotes, so even the plain
    // export run has to quote a field, and Column must give it back undamaged.
    const char16_t* names[] = {u"Ann", u"Bo, \"B\"", u"Cy"};
    const char16_t* genders[] = {u"Male", u"female", u"Woman"};
    for (int n = 0; n < core::kProfileCount; ++n) {
      core::ProfileSlot& p = prefs.Profiles[n];
      core::SetField(p.Name, names[n]);
      core::SetField(p.Surname, u"Lee");
      core::SetField(p.BirthDay, u"7");
      core::SetField(p.BirthMonth, u"11");
      core::SetField(p.BirthYear, u"1990");
      core::SetField(p.Gender, genders[n]);
      // The male norms serve all three profiles, so the female profile's scores are set half a
      // point below the male norms and not below her own. Test 1 has the norm 16.5, which gives
      // profile 2 a score of 16.
      const core::Norms norms = core::NormsFor(u"Male");
      // Slots count from 1, as in the norms and question counts. Entry 0 of each score row keeps
      // the zero from the initialiser.
      for (int slot = 1; slot <= core::kTestCount; ++slot) {
        // One score for each profile, picked by n below, so a fourth profile would need a fourth
        // entry here. For test 1 they are 16.5, 16 and 30.
        const float scores[] = {norms[slot], norms[slot] - 0.5f, static_cast<float>(core::QuestionCount[slot])};
        // 25 lies between the female norm 21.5 and the male 27.5, and 20 between 16.5 and 24.5.
        // The same score therefore gets opposite verdicts, which shows whether a profile's own
        // gender chose the norm.
        status.ScoreTable[n][slot] = slot == 22 ? 25.0f : slot == 25 ? 20.0f : scores[n];
      }
    }
  }

  // The registry file's bytes, as the program writes them.
  std::string File() const {
    platform::registry::Document d;
    // Copies the record's memory as it stands, so the stored value has exactly the layout and size
    // of the struct.
    auto bytes = [](const void* p, std::size_t size) {
      const auto* b = static_cast<const unsigned char*>(p);
      return std::vector<unsigned char>(b, b + size);
    };
    // GameStatus must stay the last value: the refusal test cuts the text at its last comma and
    // removes the last value of the key, and means GameStatus both times.
    d.AddKey(kFullKey).values = {{u"Prefs", platform::REG_BINARY, bytes(&prefs, sizeof prefs)},
                                 {u"GameStatus", platform::REG_BINARY, bytes(&status, sizeof status)}};
    return platform::registry::Format(d);
  }
};

// Has to agree with the XDG_CONFIG_HOME set in Environment, or the tests would write one file and
// the program read another.
std::string StorePath(const TempFolder& home) { return home.path() + "/mindmirror/registry.reg"; }

void WriteState(const TempFolder& home, const std::string& bytes) {
  std::filesystem::create_directories(home.path() + "/mindmirror");
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // a caller starts the program.
  std::ofstream(StorePath(home), std::ios::binary) << bytes;
}

// Points both the settings and the runtime folder below the test's own folder, so that a run
// neither reads nor changes the state of the user running the tests.
std::vector<std::string> Environment(const TempFolder& home) {
  return {"XDG_CONFIG_HOME=" + home.path(), "XDG_RUNTIME_DIR=" + home.path() + "/run"};
}

// The files beside the store whose names begin so.
std::vector<std::string> FilesStarting(const TempFolder& home, const std::string& start) {
  std::vector<std::string> found;
  // The iterator throws when the folder does not exist, so WriteState must have run for this home.
  // Its order is unspecified, which is why callers look at the number of files before taking the
  // first.
  for (const auto& entry : std::filesystem::directory_iterator(home.path() + "/mindmirror"))
    if (entry.path().filename().string().rfind(start, 0) == 0) found.push_back(entry.path().string());
  return found;
}

// An RFC 4180 reader: records of fields, quotes doubled inside quoted ones.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
  // Starts with one record of one empty field, so that back().back() is valid from the first
  // character on.
  std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Taken anew for each character, because adding a field or record may move the strings and
    // leave an older reference dangling.
    std::string& field = records.back().back();
    if (quoted) {
      // A doubled quote adds one quote and skips the second, and the field stays quoted. The
      // quoted field \"Say \"\"hi\"\"\" in the test below thus reads as Say \"hi\", where only the
      // last quote closes it.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += text[++i];
      else if (c == '"') quoted = false;
      else field += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      records.back().emplace_back();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // Only CR followed by LF ends a record. The loop's own step passes the CR and this one the
      // LF; a lone CR or LF is kept as part of the field.
      ++i;
      records.emplace_back(1);
    } else {
      field += c;
    }
  }
  // The line end after the last record has already opened a new, empty one, which is dropped here
  // so that the size is the number of lines. Empty text gives no records at all.
  if (records.back().size() == 1 && records.back()[0].empty()) records.pop_back();
  return records;
}

// Row 0 is the header, so data rows count from 1. The row is not checked against the size: callers
// assert the number of records first. A missing column yields a text naming it, which then shows
// in the failed comparison.
std::string Column(const std::vector<std::vector<std::string>>& csv, std::size_t row, const std::string& name) {
  const auto& header = csv[0];
  const auto at = std::find(header.begin(), header.end(), name);
  return at == header.end() ? "(no column " + name + ")" : csv[row][at - header.begin()];
}

// The JSON string values of a field, in order.
std::vector<std::string> JsonStrings(const std::string& json, const std::string& field) {
  std::vector<std::string> values;
  // A plain text search, not a parser: it needs the colon right after the name. The opening quote
  // keeps a search for name from matching test_name.
  const std::string marker = "\"" + field + "\":";
  for (std::size_t at = json.find(marker); at != std::string::npos; at = json.find(marker, at + 1)) {
    const std::size_t start = at + marker.size();
    if (json.compare(start, 4, "null") == 0) {
      // A null takes a place in the list, so later values keep their positions. The result does
      // not tell it from a string that reads null.
      values.push_back("null");
      continue;
    }
    std::string value;
    // Starts past the opening quote and takes the character after a backslash as it is. That suits
    // escaped quotes and backslashes, but an escaped line feed would come out as the letter n.
    for (std::size_t i = start + 1; i < json.size() && json[i] != '"'; ++i)
      value += json[i] == '\\' ? json[++i] : json[i];
    values.push_back(value);
  }
  return values;
}

// The texts the statistics screen draws on its five group pages, with the
// given profile current (240 x 320: the statistics row, then next four times).
std::set<std::string> StatisticsTexts(Records records, int profile) {
  TempFolder home;
  // The records came by value, so switching the current profile here leaves the caller's set as it
  // was.
  records.status.CurrentProfile = profile;
  WriteState(home, records.File());
  std::string script = "tap 60 260\nstate\n";
  for (int page = 2; page <= 5; ++page) script += "tap 210 300\n";
  // The second state shows that the taps reached the last page. The single text command after it
  // has to cover all five pages, since the caller looks for verdicts of every group in the result.
  script += "state\ntext\n";
  const RunResult r = RunScript("240x320", script, home.path());
  const auto states = States(r);
  // The ASSERT macros only work in functions returning void, so these are EXPECTs, and at() throws
  // should a state be missing.
  EXPECT_EQ(states.size(), 2u);
  EXPECT_EQ(JsonNumber(states.at(0), "screen"), 6) << "the statistics screen";
  EXPECT_EQ(JsonNumber(states.at(1), "substate"), 5) << "group E reached";
  std::set<std::string> texts;
  for (const std::string& line : LinesStartingWith(r.out, "{\"text\":")) texts.insert(JsonStrings(line, "text")[0]);
  return texts;
}

}  // namespace

TEST(SavedDataTest, ExportShowsEachProfilesVerdictsAsTheStatisticsScreenDoes) {
  const Records records;
  TempFolder home;
  WriteState(home, records.File());
  const RunResult csvRun = RunProgram({"--export", "-", "--export-format", "csv"}, Environment(home));
  // The other spelling of the option, and no format given: standard output gets JSON by default.
  const RunResult jsonRun = RunProgram({"--export=-"}, Environment(home));
  ASSERT_EQ(csvRun.exitCode, 0) << csvRun.err;
  ASSERT_EQ(jsonRun.exitCode, 0) << jsonRun.err;
  // The output's lines come without their LF; the CR of CRLF stays.
  std::string csvText, json;
  for (const std::string& line : csvRun.out) csvText += line + "\n";
  for (const std::string& line : jsonRun.out) json += line;
  const auto csv = ReadCsv(csvText);
  ASSERT_EQ(csv.size(), 1u + 3u * core::kTestCount) << csvText;
  EXPECT_EQ(json.rfind("{\"format\":\"mindmirror-results\",\"version\":1,\"current_profile\":1,", 0), 0u) << json;

  // Every verdict exported is one the statistics screen draws for that
  // profile, and the JSON has the same verdicts in the same order.
  std::vector<std::string> csvVerdicts;
  for (int profile = 1; profile <= core::kProfileCount; ++profile) {
    // The expected texts come from the running program, in a folder of its own for each profile,
    // so the export is measured against what the user sees and not against a copied table.
    const std::set<std::string> drawn = StatisticsTexts(records, profile);
    for (int slot = 1; slot <= core::kTestCount; ++slot) {
      // Records go by profile, then test. With 32 tests, profile 2 test 22 is row 32 + 22 = 54.
      // The two ASSERTs below confirm this order, on which the rows further down rely.
      const std::size_t row = (profile - 1) * core::kTestCount + slot;
      ASSERT_EQ(Column(csv, row, "test"), std::to_string(slot));
      ASSERT_EQ(Column(csv, row, "profile"), std::to_string(profile));
      EXPECT_EQ(Column(csv, row, "taken"), "true");
      const std::string verdict = Column(csv, row, "verdict");
      // Shows only that the text is drawn somewhere for this profile, not beside which test. The
      // table of cases below pins single verdicts to their tests.
      EXPECT_TRUE(drawn.count(verdict)) << "profile " << profile << " test " << slot << ": " << verdict;
      csvVerdicts.push_back(verdict);
    }
  }
  EXPECT_EQ(JsonStrings(json, "verdict"), csvVerdicts);

  struct Case {
    int profile, test;
    const char *score, *norm, *verdict;
  };
  // Scores and norms are compared as text, so the number format is checked too: 16 has no decimals
  // and 16.5 has one.
  const Case cases[] = {
      {1, 1, "16.5", "16.5", "1) You are Active"},         // at the norm: high
      {2, 1, "16", "16.5", "1) You are Inactive"},
      {3, 1, "30", "16.5", "1) You are Active"},
      {1, 22, "25", "27.5", "1) You have Low libido"},
      {2, 22, "25", "21.5", "1) You have High libido"},    // the female norm, though profile 1 is current
      {3, 22, "25", "27.5", "1) You have Low libido"},     // "Woman" is not a female text
      {2, 25, "20", "16.5", "4) Attitude: Masculine"},
      {1, 25, "20", "24.5", "4) Attitude: Feminine"},
      {1, 19, "15.5", "15.5", "5) Seeking Sensation"},
      {2, 19, "15", "15.5", "5) You: Unadventurous"},
      {2, 27, "11", "11.5", "2) Non-discriminating"},
      {3, 29, "50", "23.5", "4) You are Socialist"},
  };
  for (const Case& c : cases) {
    const std::size_t row = (c.profile - 1) * core::kTestCount + c.test;
    const std::string label = "profile " + std::to_string(c.profile) + " test " + std::to_string(c.test);
    EXPECT_EQ(Column(csv, row, "score"), c.score) << label;
    EXPECT_EQ(Column(csv, row, "norm"), c.norm) << label;
    EXPECT_EQ(Column(csv, row, "verdict"), c.verdict) << label;
    EXPECT_EQ(Column(csv, row, "test_name"), platform::ToUtf8(core::TestInfo(c.test).listName)) << label;
    EXPECT_EQ(Column(csv, row, "current"), c.profile == 1 ? "true" : "false") << label;
  }
  // Rows 1 and 32 are the first and last test of profile 1, and row 33 is the first of profile 2.
  EXPECT_EQ(Column(csv, 1, "group"), "A");
  EXPECT_EQ(Column(csv, 32, "group_name"), "SOCIAL/POLITICAL ATTITUDES");
  EXPECT_EQ(Column(csv, 33, "name"), "Bo, \"B\"");
  EXPECT_EQ(Column(csv, 33, "gender"), "female");
  EXPECT_EQ(Column(csv, 33, "birth_month"), "11");
  // Only the two exports ran on this folder, as StatisticsTexts makes its own, so a changed byte
  // could only come from them.
  EXPECT_EQ(ReadFile(StorePath(home)), records.File()) << "the export only reads the saved state";
}

TEST(SavedDataTest, CsvQuotesNamesWithCommasAndQuotes) {
  struct Case {
    std::u16string name;
    std::string field;  // as written in the CSV
  };
  // A field with a comma or a quote is wrapped in quotes and its own quotes are doubled. The
  // apostrophe against formulas goes inside those quotes, and only the first character decides on
  // it, so A-1 stays as it is.
  const Case cases[] = {
      {u"Plain", "Plain"},
      {u"Bo, Jr", "\"Bo, Jr\""},
      {u"Say \"hi\"", "\"Say \"\"hi\"\"\""},
      {u"\"A,\"\"", "\"\"\"A,\"\"\"\"\""},
      {u"Zoë", "Zoë"},
      // Texts a spreadsheet would run as formulas are written as text.
      {u"=1+2", "'=1+2"},
      {u"-Ann", "'-Ann"},
      {u"@sum", "'@sum"},
      {u"+(1,2)", "\"'+(1,2)\""},
      {u"A-1", "A-1"},
  };
  for (const Case& c : cases) {
    Records records;
    core::SetField(records.prefs.Profiles[0].Surname, c.name);
    const std::string csv = core::ExportResults(records.prefs, records.status, core::ExportFormat::Csv);
    const std::string label = platform::ToUtf8(c.name);
    // Searches the raw text between the neighbouring name and birth date, because ReadCsv would
    // hide needless quotes around a plain surname.
    EXPECT_NE(csv.find(",Ann," + c.field + ",7,11,"), std::string::npos) << label << "\n" << csv.substr(0, 400);
    const auto read = ReadCsv(csv);
    ASSERT_EQ(read.size(), 1u + 3u * core::kTestCount) << label;
    // A quote left open or a comma left bare would change the number of fields in a record, so all
    // must be as wide as the header.
    for (const auto& record : read) ASSERT_EQ(record.size(), read[0].size()) << label;
    // The apostrophe belongs to the field's data and not to the CSV quoting, so it is still there
    // after reading.
    const bool formula = !label.empty() && std::string("=+-@").find(label[0]) != std::string::npos;
    EXPECT_EQ(Column(read, 1, "surname"), formula ? "'" + label : label);
  }
}

namespace {

// A registry file written as UTF-16LE after its byte-order mark, as UTF-8.
std::string Utf8Of(const std::string& utf16) {
  EXPECT_EQ(utf16.substr(0, 2), "\xFF\xFE");
  std::u16string text;
  // Starts after the two bytes of the mark, so the UTF-8 text has none. Each pair is joined low
  // byte first, and the casts to unsigned keep a byte of 0x80 or more from spreading its sign into
  // the high half.
  for (std::size_t i = 2; i + 1 < utf16.size(); i += 2)
    text += static_cast<char16_t>(static_cast<unsigned char>(utf16[i]) | static_cast<unsigned char>(utf16[i + 1]) << 8);
  return platform::ToUtf8(text);
}

// The saved state of a profile named "Before".
Records StateBefore() {
  Records before;
  core::SetField(before.prefs.Profiles[0].Name, u"Before");
  return before;
}

// Runs --restore of a backup holding bytes, over the state before, in home.
RunResult RestoreOver(const TempFolder& home, const Records& before, const std::string& bytes) {
  WriteState(home, before.File());
  // Lies outside the mindmirror folder, so FilesStarting never counts it among the files a restore
  // leaves there.
  const std::string backupFile = home.path() + "/backup.reg";
  std::ofstream(backupFile, std::ios::binary) << bytes;
  return RunProgram({"--restore", backupFile}, Environment(home));
}

}  // namespace

// The export's file is written whole or not at all, readable by the user
// alone; a link there is followed only when it is the user's own, and what
// is not a regular file is written to as a stream.
TEST(SavedDataTest, TheExportFileIsWrittenWholePrivateAndThroughNoOneElsesLink) {
  const Records records;
  // Only root may give a link to another user. The pointer is null for other users, or when there
  // is no such account, and the case that needs it is then passed over.
  const passwd* nobody = geteuid() == 0 ? getpwnam("nobody") : nullptr;
  const struct {
    const char* name;
    std::function<void(const std::string& file, const std::string& victim)> make;
    long sizeLimit;
    int exitCode;
    bool victimChanged;  // the file of the user's that a link at FILE names
  } cases[] = {
      {"a new file", [](const std::string&, const std::string&) {}, -1, 0, false},
      {"an earlier export", [](const std::string& file, const std::string&) { std::ofstream(file) << "earlier"; }, -1,
       0, false},
      {"an earlier export and a file-size limit",
       [](const std::string& file, const std::string&) { std::ofstream(file) << "earlier"; }, 2000, 2, false},
      {"the user's own link", [](const std::string& file, const std::string& victim) { symlink(victim.c_str(), file.c_str()); },
       -1, 0, true},
      {"another user's link",
       [&](const std::string& file, const std::string& victim) {
         symlink(victim.c_str(), file.c_str());
         // Changes the owner of the link itself, where chown would follow it to the victim. The
         // pointer is used only when the case is run, after the loop has checked it for null.
         lchown(file.c_str(), nobody->pw_uid, nobody->pw_gid);
       },
       -1, 2, false},
      {"a folder", [](const std::string& file, const std::string&) { mkdir(file.c_str(), 0700); }, -1, 2, false},
  };
  for (const auto& c : cases) {
    // Matches the case by its name, so the text here and in the table must change together.
    // GTEST_SKIP would end the whole test and lose the cases after this one.
    if (std::string(c.name) == "another user's link" && !nobody) {
      std::cout << "[  SKIPPED ] another user's link needs root\n";
      continue;
    }
    TempFolder home;
    WriteState(home, records.File());
    const std::string file = home.path() + "/results.json", victim = home.path() + "/important.txt";
    std::ofstream(victim) << "important";
    c.make(file, victim);
    // Read after make has run, so it holds the earlier export where there is one. A failed export
    // must leave exactly this.
    const std::string before = ReadFile(file);
    const RunResult r = RunProgram({"--export", file}, Environment(home), c.sizeLimit);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.err;
    const std::string written = ReadFile(c.victimChanged ? victim : file);
    if (c.exitCode == 0) {
      EXPECT_NE(written.find("\"name\":\"Ann\""), std::string::npos) << c.name;
      struct stat info;
      // Follows a link, so for the user's own link this is the mode of the victim, which an
      // ordinary stream created. The export has to narrow an existing file's mode as well as a new
      // one's.
      ASSERT_EQ(stat(file.c_str(), &info), 0) << c.name;
      EXPECT_EQ(info.st_mode & 07777, 0600u) << c.name << ": readable by the user alone";
    } else {
      EXPECT_EQ(ReadFile(file), before) << c.name << ": left as it was";
      EXPECT_NE(r.err.find("cannot write the export to '" + file + "'"), std::string::npos) << c.name << ": " << r.err;
    }
    EXPECT_EQ(ReadFile(victim), c.victimChanged ? written : "important") << c.name;
    if (c.victimChanged) {
      struct stat link;
      // Looks at the link and not its target: replacing the name with a new file would pass the
      // content checks but lose the link.
      ASSERT_EQ(lstat(file.c_str(), &link), 0);
      EXPECT_TRUE(S_ISLNK(link.st_mode)) << c.name << ": the link stays";
    }
    // Compares everything in the folder, so a leftover under whatever name fails the case, and so
    // would a runtime folder created by the export.
    std::set<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(home.path())) entries.insert(entry.path().filename());
    std::set<std::string> expected = {"mindmirror", "important.txt"};
    if (FileExists(file) || std::filesystem::is_symlink(file)) expected.insert("results.json");
    EXPECT_EQ(entries, expected) << c.name << ": no temporary file is left";
  }
  TempFolder home;
  WriteState(home, records.File());
  EXPECT_EQ(RunProgram({"--export", "/dev/null"}, Environment(home)).exitCode, 0) << "a device is written as a stream";
}

TEST(SavedDataTest, RestoreReplacesTheStateByABackupKeepingThePreviousAside) {
  const Records backup;
  struct Case {
    const char* encoding;
    std::string bytes;
  };
  // The same state in both encodings. It differs from the state before in the first profile's
  // name, Ann against Before, which tells the two apart on the screen.
  const Case cases[] = {{"UTF-16", backup.File()}, {"UTF-8", Utf8Of(backup.File())}};
  for (const Case& c : cases) {
    TempFolder home;
    const Records before = StateBefore();
    const RunResult r = RestoreOver(home, before, c.bytes);
    ASSERT_EQ(r.exitCode, 0) << c.encoding << ": " << r.err;
    // Compared before the program is started on this store below, so that only the restore has
    // written it. The UTF-8 backup must not be turned into UTF-16 on the way.
    EXPECT_EQ(ReadFile(StorePath(home)), c.bytes) << c.encoding << ": the backup's bytes as they are";
    const auto kept = FilesStarting(home, "registry.reg.before-restore-");
    ASSERT_EQ(kept.size(), 1u) << c.encoding;
    EXPECT_EQ(ReadFile(kept[0]), before.File()) << c.encoding;
    ASSERT_FALSE(r.out.empty()) << c.encoding;
    EXPECT_NE(r.out[0].find(kept[0]), std::string::npos) << c.encoding << ": tells where the previous state is";

    // The program reads the restored state: its home screen shows the name.
    const RunResult run = RunScript("240x320", "text\n", home.path());
    EXPECT_TRUE(Drew(run, "Ann")) << c.encoding << ": the restored current profile";
    EXPECT_FALSE(Drew(run, "Before")) << c.encoding;
  }
}

TEST(SavedDataTest, RestoreIsRefusedWhileTheProgramRunsAndExportStillWorks) {
  TempFolder home;
  const Records records;
  WriteState(home, records.File());
  const std::string backupFile = home.path() + "/backup.reg";
  Records other;
  core::SetField(other.prefs.Profiles[0].Name, u"Other");
  std::ofstream(backupFile, std::ios::binary) << Utf8Of(other.File());

  Session session("240x320", home.path());
  session.Send("state");
  // Waiting for the answer makes sure that the program is up. Without it the restore could come
  // first and rightly succeed.
  ASSERT_NE(session.ReadLine().find("\"screen\""), std::string::npos) << "the program runs";
  // Read once the program has answered, so that anything it writes while starting is not blamed on
  // the refused restore.
  const std::string running = ReadFile(StorePath(home));

  const RunResult refused = RunProgram({"--restore", backupFile}, Environment(home));
  // A code of its own: an unreadable backup gives 2. The backup here is a whole one, so the
  // running program is the only reason to refuse it.
  EXPECT_EQ(refused.exitCode, 3);
  EXPECT_NE(refused.err.find("while Mindmirror is running"), std::string::npos) << refused.err;
  EXPECT_EQ(ReadFile(StorePath(home)), running);
  EXPECT_TRUE(FilesStarting(home, "registry.reg.before-restore-").empty());

  const RunResult exported = RunProgram({"--export", "-"}, Environment(home));
  EXPECT_EQ(exported.exitCode, 0) << exported.err;
  ASSERT_FALSE(exported.out.empty());
  EXPECT_NE(exported.out[0].find("\"name\":\"Ann\""), std::string::npos);
  // The session is kept open until here so that both the restore and the export meet a running
  // program, which must then still end normally.
  EXPECT_EQ(session.Finish(), 0);
}

TEST(SavedDataTest, AnUnreadableBackupIsRefusedAndNothingChanges) {
  const Records records;
  const std::string good = records.File();
  // A GameStatus value cut short: a registry file, but not a whole backup.
  std::string cut = Utf8Of(good);
  // Drops the last comma and what follows, which takes the end off GameStatus, the last value File
  // writes. The line end added next keeps the rest a well-formed registry text, so the refusal is
  // about the content.
  cut.resize(cut.rfind(','));
  cut += "\r\n";
  platform::registry::Document onlyPrefs = *platform::registry::Parse(good);
  onlyPrefs.keys[0].values.pop_back();
  platform::registry::Document otherKey = *platform::registry::Parse(good);
  otherKey.keys[0].path = u"HKEY_CURRENT_USER\\Software\\Other";
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  // The messages separate text that is no registry file from a registry file without a whole
  // state. The last case keeps 101 bytes, the mark and half a character too many; its empty
  // message matches any output, so only the exit code and the unchanged state count.
  const Case cases[] = {
      {"not a registry file", "just some text\n", "not a registry file"},
      {"empty", "", "not a registry file"},
      {"a GameStatus value cut short", cut, "does not hold Mindmirror's profiles"},
      {"no GameStatus value", platform::registry::Format(onlyPrefs), "does not hold Mindmirror's profiles"},
      {"another program's key", platform::registry::Format(otherKey), "does not hold Mindmirror's profiles"},
      {"UTF-16 cut to an odd byte", good.substr(0, 101), ""},
  };
  for (const Case& c : cases) {
    TempFolder home;
    const Records before = StateBefore();
    const RunResult r = RestoreOver(home, before, c.bytes);
    EXPECT_EQ(r.exitCode, 2) << c.what;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find("nothing was changed"), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(ReadFile(StorePath(home)), before.File()) << c.what;
    // A wider prefix than in the restore test, to catch any sort of leftover beside the store. The
    // store's own name has no dot after reg and is not counted.
    EXPECT_EQ(FilesStarting(home, "registry.reg.").size(), 0u) << c.what;
  }
  // No state is written for this home, so the last check shows that a restore from a missing file
  // does not create a store either.
  TempFolder home;
  const RunResult missing = RunProgram({"--restore", home.path() + "/none.reg"}, Environment(home));
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("no such file"), std::string::npos) << missing.err;
  EXPECT_FALSE(FileExists(StorePath(home)));
}
