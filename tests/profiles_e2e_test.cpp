// The profile screens end to end: choosing, editing on the keyboard,
// resetting after confirmation, and what reaches the saved file.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/registry_file.h"
#include "core/records.h"
#include "tests/support.h"

using namespace testing_support;

namespace {

// The scripts run with this folder as their home, so the saved registry file is looked for below
// it and runs with different folders share nothing.
std::string StorePath(const TempFolder& home) { return home.path() + "/mindmirror/registry.reg"; }

// Reads the saved Prefs value back as a record. A file that does not parse, a missing key or
// value, or a value of another size gives the zeroed record, so a run that saved nothing fails the
// text checks instead of crashing the test.
core::PrefsRecord StoredPrefs(const TempFolder& home) {
  core::PrefsRecord p{};
  auto d = platform::registry::Parse(ReadFile(StorePath(home)));
  if (!d) return p;
  auto* key = d->FindKey(u"HKEY_CURRENT_USER\\Software\\Brightvale\\Quillmoor\\Mindmirror");
  auto* value = key ? platform::registry::FindValue(*key, u"Prefs") : nullptr;
  // The bytes are copied straight over the record, so the size has to match exactly: a shorter
  // value would be read past its end.
  if (value && value->data.size() == sizeof p) std::memcpy(&p, value->data.data(), sizeof p);
  return p;
}



// 240 x 320: the home screen's profile row, then the Profiles screen with
// its table at (10, 140).
constexpr const char* kToProfiles = "tap 60 170\n";
// The spot stays the same whichever profile is current: the test that names profile 3 taps here
// too, after choosing the third row.
constexpr const char* kEditRow2 = "tap 180 180\n";
// The first tap on a field selects it and the second opens the keyboard, which is why the scripts
// send the field taps in pairs.
constexpr const char* kNameField = "tap 150 57\n";
constexpr const char* kDayField = "tap 100 115\n";
// Tapped before typing so that the new text replaces the old: without it "Bea" would be typed into
// a field that still holds "Nobody".
constexpr const char* kSelectAll = "tap 100 135\n";  // the keyboard's entry field
constexpr const char* kSetupClose = "tap 227 10\n";
constexpr const char* kBack = "tap 20 300\n";

}  // namespace

TEST(ProfilesFlowTest, EditedFieldsAreSavedWhenHomeIsEntered) {
  TempFolder home;
  // The table's rows are 35 pixels apart, so y 155, 190 and 225 choose profiles 1, 2 and 3. This
  // script chooses 2, edits its name and day, then chooses 1 again before going back, so the edits
  // must be kept for a profile that is no longer current.
  const RunResult r = RunScript("240x320",
                                std::string(kToProfiles) + "tap 60 190\n" + kEditRow2 + kNameField + "state\n" +
                                    kNameField + "state\ntext\n" + kSelectAll + "type Bea\nkey return\n" + kDayField +
                                    kDayField + "text\n" + kSelectAll + "type 05\nkey return\nstate\n" + kSetupClose +
                                    "tap 60 155\n" + kBack + "state\n",
                                home.path());
  const auto states = States(r);
  // One state after the first tap on the name, one after the second, one after Return on the day
  // and one at home. The checks below go by position, so a state added to the script shifts them.
  ASSERT_EQ(states.size(), 4u);
  EXPECT_EQ(JsonNumber(states[0], "screen"), 2);
  EXPECT_EQ(JsonNumber(states[0], "edit"), 1) << "the first tap selects the field";
  EXPECT_EQ(JsonNumber(states[0], "panel"), 0);
  EXPECT_EQ(JsonNumber(states[1], "panel"), 1) << "the second opens the keyboard";
  EXPECT_TRUE(Drew(r, "Name")) << "with the field's prompt";
  EXPECT_TRUE(Drew(r, "Day of birth"));
  EXPECT_EQ(JsonNumber(states[2], "panel"), 0);
  EXPECT_EQ(JsonNumber(states[3], "screen"), 0);
  EXPECT_EQ(JsonNumber(states[3], "profile"), 1);

  const core::PrefsRecord saved = StoredPrefs(home);
  EXPECT_EQ(core::FieldText(saved.Profiles[1].Name), u"Bea") << "Edit works on the current profile, 2";
  // Typed as "05": the leading zero is dropped before the day is saved.
  EXPECT_EQ(core::FieldText(saved.Profiles[1].BirthDay), u"5");
  // Profile 1 was current on leaving, so an edit stored under the wrong profile would show here.
  EXPECT_EQ(core::FieldText(saved.Profiles[0].Name), u"Nobody");
}

TEST(ProfilesFlowTest, TheMonthPromptIsDateOfBirth) {
  TempFolder home;
  // The month field lies right of the day's on the same line, x 140 against 100. No row is chosen
  // first, so this edits the profile a new store starts with.
  const RunResult r = RunScript("240x320", std::string(kToProfiles) + kEditRow2 + "tap 140 115\ntap 140 115\ntext\n",
                                home.path());
  EXPECT_TRUE(Drew(r, "Date of birth"));
}

// Two runs share one home folder: the first saves a named profile 2, the second starts from that
// file and clears it.
TEST(ProfilesFlowTest, ClearAsksFirstAndResetsOnlyThatProfile) {
  TempFolder home;
  // Name profile 2 "Bea" and give it a birth year, with profile 1 current.
  RunScript("240x320",
            std::string(kToProfiles) + "tap 60 190\n" + kEditRow2 + kNameField + kNameField + kSelectAll +
                "type Bea\nkey return\n" + kSetupClose + "tap 60 155\n" + kBack,
            home.path());
  // The default name is "Nobody", so the reset proves something only if another name was really
  // saved before it.
  ASSERT_EQ(core::FieldText(StoredPrefs(home).Profiles[1].Name), u"Bea");

  // The question is answered twice, no and then yes, so Clear has to be tapped again in between.
  // The message after yes needs its own ok, tried first with a release off the button and then
  // with a plain tap.
  const RunResult r = RunScript("240x320",
                                std::string(kToProfiles) + "tap 190 200\nstate\ntext\n" +  // Clear of row 2
                                    "tap 100 10\ntap 5 300\nstate\n" +                       // outside the buttons
                                    "tap 100 300\nstate\ntext\n" +                           // no
                                    "tap 190 200\ntap 100 260\nstate\ntext\n" +              // Clear again, yes
                                    "down 100 280\nup 100 100\nstate\n" +                    // ok, slid off
                                    "tap 100 280\nstate\ntext\n" + kBack + "state\n",
                                home.path());
  const auto states = States(r);
  // Panel 11 is the question, 10 the message and 0 none. The states follow the script: asked,
  // tapped outside, no, yes, slid off, ok, home.
  ASSERT_EQ(states.size(), 7u);
  EXPECT_EQ(JsonNumber(states[0], "panel"), 11);
  EXPECT_TRUE(Drew(r, "Reset the 2nd Profile?"));
  EXPECT_EQ(JsonNumber(states[1], "panel"), 11) << "taps outside the buttons change nothing";
  EXPECT_EQ(JsonNumber(states[1], "screen"), 1) << "and the screen below does not react";
  EXPECT_EQ(JsonNumber(states[2], "panel"), 0) << "no";
  EXPECT_EQ(JsonNumber(states[3], "panel"), 10) << "yes, then the message at once";
  EXPECT_TRUE(Drew(r, "Profile Reset!"));
  EXPECT_EQ(JsonNumber(states[4], "panel"), 10) << "a press slid off the button does not act";
  EXPECT_EQ(JsonNumber(states[5], "panel"), 0);
  EXPECT_EQ(JsonNumber(states[5], "profile"), 1) << "the current profile is untouched";
  EXPECT_EQ(JsonNumber(states[6], "screen"), 0);

  const core::PrefsRecord saved = StoredPrefs(home);
  EXPECT_EQ(core::FieldText(saved.Profiles[1].Name), u"Nobody");
  // The default year depends on the profile, 2007 for the second and 2009 for the first, so a
  // reset that used the first profile's defaults would be caught.
  EXPECT_EQ(core::FieldText(saved.Profiles[1].BirthYear), u"2007");
  EXPECT_EQ(core::FieldText(saved.Profiles[0].BirthYear), u"2009");
}

TEST(ProfilesFlowTest, StatsActsOnReleaseOverTheButton) {
  TempFolder home;
  // The first state is taken with the pen still down, to show that pressing alone does not leave
  // screen 1. The second press is released a little away from where it began, at (200, 300), but
  // still over the button.
  const RunResult r = RunScript("240x320",
                                std::string(kToProfiles) + "down 180 295\nstate\nup 100 100\nstate\n" +
                                    "down 180 295\nup 200 300\nstate\n",
                                home.path());
  const auto states = States(r);
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(JsonNumber(states[0], "screen"), 1);
  EXPECT_EQ(JsonNumber(states[1], "screen"), 1) << "released elsewhere: nothing";
  EXPECT_EQ(JsonNumber(states[2], "screen"), 6) << "released on the button: the statistics";
}

TEST(ProfilesFlowTest, ChoosingAProfileShowsItsNameAtHome) {
  TempFolder home;
  // Profile 3 is left current on the way home, unlike in the tests above, so the next run has to
  // take both the choice and the name from the file.
  RunScript("240x320",
            std::string(kToProfiles) + "tap 60 225\n" + "tap 180 180\n" + kNameField + kNameField + kSelectAll +
                "type Cy\nkey return\n" + kSetupClose + kBack,
            home.path());
  // Nothing is tapped in this run, so what it draws is the home screen as it starts.
  const RunResult r = RunScript("240x320", "text\nstate\n", home.path());
  EXPECT_TRUE(Drew(r, "Cy"));
  EXPECT_EQ(JsonNumber(States(r).back(), "profile"), 3);
}

// Names of other alphabets: typed on the physical keyboard in any
// language, on the keyboard's own Spanish letters in Spanish, and kept as
// typed in the saved profile.
TEST(ProfilesFlowTest, NamesOfOtherLettersAreTypedAndSaved) {
  constexpr const char* kSurnameField = "tap 150 85\n";
  constexpr const char* kLayoutKey = "tap 30 300\n";
  constexpr const char* kEnyeKey = "tap 96 222\n";  // on the Spanish letters
  // The name and surname are pieces of script, not plain texts, so that a case can mix typing with
  // taps on the drawn keys.
  const struct {
    std::vector<std::string> arguments;
    std::string name, surname;      // what the script does in each field
    std::u16string savedName, savedSurname;
  } cases[] = {
      {{}, "type Jörg Weiß\n", "type Фёдорова\n", u"Jörg Weiß", u"Фёдорова"},
      {{"--language=es"}, std::string("type Pe\n") + kLayoutKey + kEnyeKey + kLayoutKey + kLayoutKey + "type a\n",
       "type „Ольга“\n", u"Peña", u"„Ольга“"},
  };
  // A new folder for each case keeps one case's names from being found by the other's checks.
  for (const auto& c : cases) {
    TempFolder home;
    const RunResult r = RunScript("240x320",
                                  std::string(kToProfiles) + "tap 60 190\n" + kEditRow2 + kNameField + kNameField + kSelectAll + c.name +
                                      "key return\n" + kSurnameField + kSurnameField + kSelectAll + c.surname +
                                      "key return\n" + kSetupClose + "tap 60 155\n" + kBack + "state\n",
                                  home.path(), c.arguments);
    // A failed run would otherwise show up below as a puzzling difference in names; this stops
    // first and prints its error output.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const core::PrefsRecord saved = StoredPrefs(home);
    // Compared as UTF-16, where "Jörg Weiß" takes nine units. A saved name holds at most ten and a
    // terminator, so longer cases would come back cut.
    EXPECT_EQ(core::FieldText(saved.Profiles[1].Name), c.savedName);
    EXPECT_EQ(core::FieldText(saved.Profiles[1].Surname), c.savedSurname);
  }
}
