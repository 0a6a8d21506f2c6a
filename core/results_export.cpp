/*
 * Writes the results of every profile as one JSON or CSV text, working from the two records passed
 * in and not from the global ones. ResultsOf turns a profile's scores into one row per test,
 * including tests not taken, and both writers go through these rows, so the two formats carry the
 * same values. JSON nests the tests inside their profile, while CSV repeats the profile's fields
 * on each test's line.
 */
#include "core/results_export.h"

#include <vector>

#include "core/catalogue.h"
#include "platform/json.h"
#include "platform/utf.h"

namespace core {

namespace {

using platform::JsonNumber;
using platform::JsonObject;
using platform::ToUtf8;

// One test of one profile, in the texts the statistics screen paints.
struct TestResult {
  int number;
  // The views do not own their text, which must outlive the row.
  std::u16string_view name;
  std::u16string_view group;  // the letter, without its colon
  std::u16string_view groupName;
  float score;
  int questions;
  float norm;
  bool taken;
  std::u16string_view verdict;  // empty when not taken
};

std::vector<TestResult> ResultsOf(const ProfileSlot& profile, const float (&scores)[kScoreSlots]) {
  // Each profile is measured against norms for its own gender, not against NormTable, which
  // follows the current profile. For a female profile, test 22 is compared with 21.5 instead of
  // 27.5.
  const Norms norms = NormsFor(FieldText(profile.Gender));
  std::vector<TestResult> results;
  for (int slot = 1; slot <= kTestCount; ++slot) {
    const Group& group = GroupInfo(GroupOf(slot));
    const std::u16string_view letter = group.letter;
    const float score = scores[slot];
    // The values must stay in the order of TestResult's fields. The letter is cut before its
    // colon, so "A:" gives "A"; a text without a colon would be kept whole.
    results.push_back({slot, TestInfo(slot).listName, letter.substr(0, letter.find(u':')), group.listHeading, score,
                       QuestionCount[slot], norms[slot], Taken(score),
                       Taken(score) ? ListVerdict(slot, score, norms) : std::u16string_view()});
  }
  return results;
}

// A stored number outside 1-3 marks no profile as current, though the JSON still reports that
// number as current_profile.
bool IsCurrent(const GameStatusRecord& gameStatus, int profile) { return gameStatus.CurrentProfile == profile; }

std::string Json(const PrefsRecord& prefs, const GameStatusRecord& gameStatus) {
  std::vector<std::string> profiles;
  for (int n = 1; n <= kProfileCount; ++n) {
    const ProfileSlot& p = prefs.Profiles[n - 1];
    std::vector<std::string> tests;
    for (const TestResult& t : ResultsOf(p, gameStatus.ScoreTable[n - 1])) {
      // Add takes plain values, while AddJson takes text that is already JSON, such as a number,
      // true, null or an array. A test not taken has a null verdict here and an empty field in the
      // CSV.
      tests.push_back(JsonObject()
                          .Add("test", t.number)
                          .Add("name", t.name)
                          .Add("group", t.group)
                          .Add("group_name", t.groupName)
                          .AddJson("score", JsonNumber(t.score))
                          .Add("questions", t.questions)
                          .AddJson("norm", JsonNumber(t.norm))
                          .AddJson("taken", t.taken ? "true" : "false")
                          .AddJson("verdict", t.taken ? platform::JsonString(ToUtf8(t.verdict)) : "null")
                          .Text());
    }
    profiles.push_back(JsonObject()
                           .Add("profile", n)
                           .AddJson("current", IsCurrent(gameStatus, n) ? "true" : "false")
                           .Add("name", FieldText(p.Name))
                           .Add("surname", FieldText(p.Surname))
                           .Add("birth_day", FieldText(p.BirthDay))
                           .Add("birth_month", FieldText(p.BirthMonth))
                           .Add("birth_year", FieldText(p.BirthYear))
                           .Add("gender", FieldText(p.Gender))
                           .AddJson("tests", platform::JsonArray(tests))
                           .Text());
  }
  return JsonObject()
             .Add("format", "mindmirror-results")
             .Add("version", kExportVersion)
             .Add("current_profile", gameStatus.CurrentProfile)
             .AddJson("profiles", platform::JsonArray(profiles))
             .Text() +
         "\n";
}

// A CSV text field: quoted, with its quotes doubled, when it holds a
// comma, a quote or a line break. A text a spreadsheet would take for a
// formula (it begins with =, +, -, @, a tab or a carriage return) gets a
// leading apostrophe, so that opening the export never runs a stored name.
std::string CsvField(std::string_view text) {
  const bool formula = !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
  std::string field;
  field.reserve(text.size() + 1);
  // Added before the quoting below, so that the apostrophe ends up inside the quotes: =a,b becomes
  // "'=a,b".
  if (formula) field.push_back('\'');
  field.append(text);
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string out = "\"";
  // Doubles each inner quote, so a"b is written as "a""b".
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + '"';
}

// Converting first is sound because the characters looked for are ASCII, and UTF-8 never uses
// ASCII bytes inside a longer character.
std::string CsvField(std::u16string_view text) { return CsvField(ToUtf8(text)); }

// Joins the fields as they are, so text must have passed through CsvField already.
std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& field : fields) {
    // The comma depends on the line already holding text, so the first field must not be empty.
    // Both callers start with the version column.
    if (!line.empty()) line += ',';
    line += field;
  }
  return line + "\r\n";
}

// CSV has no null, so where JsonNumber answers "null" the field is left empty.
std::string NumberField(float value) {
  const std::string number = JsonNumber(value);
  return number == "null" ? std::string() : number;
}

std::string Csv(const PrefsRecord& prefs, const GameStatusRecord& gameStatus) {
  // These 18 names must keep the order of the values in the loop below, as nothing else ties a
  // value to its column.
  std::string out = CsvLine({"version", "profile", "current", "name", "surname", "birth_day", "birth_month",
                             "birth_year", "gender", "test", "test_name", "group", "group_name", "score",
                             "questions", "norm", "taken", "verdict"});
  for (int n = 1; n <= kProfileCount; ++n) {
    const ProfileSlot& p = prefs.Profiles[n - 1];
    for (const TestResult& t : ResultsOf(p, gameStatus.ScoreTable[n - 1])) {
      out += CsvLine({std::to_string(kExportVersion), std::to_string(n), IsCurrent(gameStatus, n) ? "true" : "false",
                      CsvField(FieldText(p.Name)), CsvField(FieldText(p.Surname)), CsvField(FieldText(p.BirthDay)),
                      CsvField(FieldText(p.BirthMonth)), CsvField(FieldText(p.BirthYear)),
                      CsvField(FieldText(p.Gender)), std::to_string(t.number), CsvField(t.name), CsvField(t.group),
                      CsvField(t.groupName), NumberField(t.score), std::to_string(t.questions), NumberField(t.norm),
                      t.taken ? "true" : "false", CsvField(t.verdict)});
    }
  }
  return out;
}

}  // namespace

// Any format other than Csv gives JSON.
std::string ExportResults(const PrefsRecord& prefs, const GameStatusRecord& gameStatus, ExportFormat format) {
  return format == ExportFormat::Csv ? Csv(prefs, gameStatus) : Json(prefs, gameStatus);
}

}  // namespace core
