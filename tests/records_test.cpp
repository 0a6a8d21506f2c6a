// The saved records: their byte layout, the two separate first-start
// defaults, the profile reset and safe reads of unterminated fields.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/registry_file.h"
#include "core/catalogue.h"
#include "core/records.h"
#include "core/stores.h"
#include "tests/platform_fixture.h"
#include "tests/support.h"

using namespace core;
using testing_support::TempFolder;

namespace {

// The file names its keys in full, from the root down, so a store written by hand must do the same
// to be found.
constexpr char16_t kFullKey[] = u"HKEY_CURRENT_USER\\Software\\Brightvale\\Quillmoor\\Mindmirror";

std::vector<unsigned char> Bytes(const void* p, std::size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  return {b, b + n};
}

// A store holding only the given values, and fresh records in memory.
struct Store {
  // The environment points into this folder, so it has to live as long as the store does.
  TempFolder home;
  explicit Store(const std::vector<platform::registry::Value>& values) {
    testing_support::TestWindow(240, 320);  // message boxes need a back-end
    // Set before LoadState is called, so that it reads the file written here and not the settings
    // of whoever runs the tests.
    setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
    std::filesystem::create_directories(home.path() + "/mindmirror");
    platform::registry::Document d;
    d.AddKey(kFullKey).values = values;
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before anything loads it.
    std::ofstream(home.path() + "/mindmirror/registry.reg", std::ios::binary) << platform::registry::Format(d);
    // The records are global and outlive a test. Zeroed, whatever they hold after LoadState came
    // from the file or from the defaults.
    std::memset(&prefs, 0, sizeof prefs);
    std::memset(&gameStatus, 0, sizeof gameStatus);
  }
};

}  // namespace

// Saved files are raw copies of these records, so a moved field would make old files unreadable.
// Slots are 80 bytes and begin at 2: the second is at 82, the third at 162. A text unit takes two
// bytes, low byte first, so the fourth digit of "1999" is 6 bytes after its first, at 62.
TEST(RecordsTest, FieldsSitAtTheirByteOffsets) {
  PrefsRecord p{};
  SetField(p.Profiles[1].Gender, u"Female");
  SetField(p.Profiles[2].BirthYear, u"1999");
  const auto bytes = Bytes(&p, sizeof p);
  EXPECT_EQ(bytes[82 + 66], 'F');
  EXPECT_EQ(bytes[82 + 66 + 1], 0);
  EXPECT_EQ(bytes[162 + 56], '1');
  EXPECT_EQ(bytes[162 + 62], '9');

  GameStatusRecord g{};
  g.CurrentProfile = 3;
  g.ScoreTable[1][32] = 16.5f;
  const auto status = Bytes(&g, sizeof g);
  // The second profile's scores begin at byte 152, and test 32 lies 32 floats further on, at 280.
  EXPECT_EQ(status[16], 3);
  float stored;
  std::memcpy(&stored, status.data() + 152 + 4 * 32, 4);
  EXPECT_EQ(stored, 16.5f);
}

// Each block stores one value and leaves the other out, or spoils it, to show that one record's
// defaults do not overwrite the other.
TEST(RecordsTest, EachRecordGetsItsOwnDefaults) {
  {
    PrefsRecord custom{};
    custom.Initialised = 1;
    SetField(custom.Profiles[1].Name, u"Ada");
    Store store({{u"Prefs", platform::REG_BINARY, Bytes(&custom, sizeof custom)}});
    LoadState();
    EXPECT_EQ(FieldText(prefs.Profiles[1].Name), u"Ada") << "stored profiles are kept";
    EXPECT_EQ(gameStatus.CurrentProfile, 1) << "missing scores get the defaults";
    EXPECT_EQ(gameStatus.Unused8, 7);
  }
  {
    GameStatusRecord custom{};
    custom.Initialised = 1;
    custom.CurrentProfile = 2;
    custom.ScoreTable[1][5] = 12.0f;
    Store store({{u"GameStatus", platform::REG_BINARY, Bytes(&custom, sizeof custom)}});
    LoadState();
    EXPECT_EQ(gameStatus.CurrentProfile, 2) << "stored scores are kept";
    EXPECT_EQ(gameStatus.ScoreTable[1][5], 12.0f);
    EXPECT_EQ(FieldText(prefs.Profiles[2].Name), u"Nobody") << "missing profiles get the defaults";
    EXPECT_EQ(FieldText(prefs.Profiles[2].BirthYear), u"2009");
  }
  {
    GameStatusRecord custom{};
    custom.Initialised = 1;
    custom.CurrentProfile = 3;
    std::vector<unsigned char> tooLong = Bytes(&custom, sizeof custom);
    // One byte too many is enough to refuse the value. The stored profile is 3 and the default 1,
    // so the check tells which was used.
    tooLong.push_back(0);
    Store store({{u"GameStatus", platform::REG_BINARY, tooLong}});
    LoadState();
    EXPECT_EQ(gameStatus.CurrentProfile, 1) << "a value longer than the record is not read";
  }
}

TEST(RecordsTest, ResettingAProfileLeavesTheOthersAlone) {
  Store store({});
  LoadState();
  SetField(prefs.Profiles[0].Name, u"Ada");
  gameStatus.ScoreTable[0][3] = 10.0f;
  gameStatus.ScoreTable[1][3] = 11.0f;
  SetField(prefs.Profiles[1].Name, u"Bea");
  // The number counts from 1, so 2 resets Profiles[1] and the scores in ScoreTable[1].
  ResetProfile(2);
  EXPECT_EQ(FieldText(prefs.Profiles[0].Name), u"Ada");
  EXPECT_EQ(gameStatus.ScoreTable[0][3], 10.0f);
  EXPECT_EQ(FieldText(prefs.Profiles[1].Name), u"Nobody");
  EXPECT_EQ(FieldText(prefs.Profiles[1].BirthYear), u"2007");
  EXPECT_EQ(gameStatus.ScoreTable[1][3], 0.0f);
  EXPECT_EQ(gameStatus.CurrentProfile, 1);
}

TEST(RecordsTest, UnterminatedFieldsStopAtTheEndOfTheirArray) {
  ProfileSlot slot{};
  // All 11 units are filled, leaving no terminator. The surname is filled as well, so that a read
  // running on into it would show in the text.
  for (char16_t& c : slot.Name) c = u'N';
  SetField(slot.Surname, u"Surname");
  EXPECT_EQ(FieldText(slot.Name), std::u16string(11, u'N'));
  SetField(slot.Name, u"A name much too long");
  // Writing keeps the last unit for the terminator, so ten of the letters remain.
  EXPECT_EQ(FieldText(slot.Name), u"A name muc");
}

TEST(NormsTest, GenderRuleNeedsOneOfTheExactTexts) {
  struct Case {
    const char16_t* gender;
    float libido, stereotype;
  };
  const Case cases[] = {
      {u"Female", 21.5f, 16.5f}, {u"FeMale", 21.5f, 16.5f}, {u"female", 21.5f, 16.5f}, {u"FEMALE", 21.5f, 16.5f},
      {u"female ", 27.5f, 24.5f}, {u"Woman", 27.5f, 24.5f}, {u"", 27.5f, 24.5f},     {u"Male", 27.5f, 24.5f},
  };
  // The norms follow the current profile's gender, and the loop below writes to the second
  // profile.
  gameStatus.CurrentProfile = 2;
  for (const Case& c : cases) {
    // Written as a stored record may hold it: "female " fills the whole
    // array and leaves no room for a terminator.
    const std::u16string_view text(c.gender);
    // Copying adds no terminator, so the zeros provide it. Left out, "Woman" written over "female
    // " would read "Womane ".
    std::memset(prefs.Profiles[1].Gender, 0, sizeof prefs.Profiles[1].Gender);
    text.copy(prefs.Profiles[1].Gender, text.size());
    core::RefreshNorms();
    EXPECT_EQ(core::normTable[22], c.libido) << "gender of " << text.size() << " units";
    EXPECT_EQ(core::normTable[25], c.stereotype);
    // This entry is the same for all the genders, which shows that the rule changes particular
    // norms and not the whole table.
    EXPECT_EQ(core::normTable[1], 16.5f);
  }
  EXPECT_EQ(core::stores.CurrentTest, 1);
  EXPECT_EQ(core::stores.StatsView, 0);
}
