// The birthday screen end to end: defaults, date entry and its messages,
// the analysis buttons and the page.
#include <gtest/gtest.h>

#include "tests/support.h"

using namespace testing_support;

namespace {

// 240 x 320: the home screen's MORE: UPDATES row, then the menu's first row.
constexpr const char* kToBirthday = "tap 60 238\ntap 60 72\n";
// The same way as to the birthday screen, but to the menu's second row, 36 pixels lower.
constexpr const char* kToPastLife = "tap 60 238\ntap 60 108\n";
// Used once the keyboard is open, so that the typed text replaces the field's value instead of
// being added to it.
constexpr const char* kSelectAll = "tap 100 135\n";
constexpr const char* kOk = "tap 100 280\n";

}  // namespace

// Tries values at and just past the limits of each field. A leading zero is accepted in "07",
// which is shown as 7, but "02009" is refused although 2009 lies within the range.
TEST(BirthdayFlowTest, DatesAreCheckedWhenTyped) {
  struct Case {
    const char* field;  // taps that open the keyboard on the field
    const char* typed;
    const char* message;  // null: accepted
    const char* stored;
  };
  // The day needs one tap because it is highlighted when the screen opens; for the month and the
  // year the first tap highlights the field and the second opens the keyboard.
  const Case cases[] = {
      {"tap 50 136\n", "0", "Write from 1 to 31.", nullptr},
      {"tap 50 136\n", "32", "Write from 1 to 31.", nullptr},
      {"tap 50 136\n", "07", nullptr, "7"},
      {"tap 100 136\ntap 100 136\n", "13", "Write from 1 to 12.", nullptr},
      {"tap 150 136\ntap 150 136\n", "995", "Write from 1910 to 2017", nullptr},
      {"tap 150 136\ntap 150 136\n", "02009", "Write from 1910 to 2017", nullptr},
      {"tap 150 136\ntap 150 136\n", "1910", nullptr, "1910"},
  };
  for (const Case& c : cases) {
    // A new folder for each case, so that every run starts from the default date and not from what
    // the case before it stored.
    TempFolder home;
    const RunResult r = RunScript("240x320",
                                  std::string(kToBirthday) + c.field + kSelectAll + "type " + c.typed +
                                      "\nkey return\nstate\ntext\n",
                                  home.path());
    const auto states = States(r);
    ASSERT_EQ(states.size(), 1u) << c.typed;
    if (c.message) {
      // The state reports panel 10 while the message is up, and 0 once an entry was accepted and
      // the keyboard has gone.
      EXPECT_EQ(JsonNumber(states[0], "panel"), 10) << c.typed;
      EXPECT_TRUE(Drew(r, c.message)) << c.typed;
    } else {
      EXPECT_EQ(JsonNumber(states[0], "panel"), 0) << c.typed;
      EXPECT_TRUE(Drew(r, c.stored)) << c.typed;
    }
  }
}

// The month is set to 2 first and then the day to 31. Both are accepted because each field is
// checked on its own, so the analysis has to cope with a date that does not exist.
TEST(BirthdayFlowTest, ThirtyFirstOfFebruaryIsAcceptedAndHasNoTree) {
  TempFolder home;
  const RunResult r = RunScript("240x320",
                                std::string(kToBirthday) + "tap 100 136\ntap 100 136\n" + kSelectAll +
                                    "type 2\nkey return\ntap 50 136\ntap 50 136\n" + kSelectAll +
                                    "type 31\nkey return\nstate\ntap 50 220\ntext\n",
                                home.path());
  ASSERT_EQ(States(r).size(), 1u);
  EXPECT_EQ(JsonNumber(States(r)[0], "panel"), 0) << "31 is accepted whatever the month";
  // The title proves that the page did open, so the missing tree below is not just a tap that went
  // astray.
  EXPECT_TRUE(Drew(r, "What Tree Did You Fall From? "));
  EXPECT_FALSE(Drew(r, "ELM TREE (Noble-Minded) - ")) << "no tree for 31 February";
}

TEST(BirthdayFlowTest, AnAnalysisOpensThePageAndClosingUnhighlights) {
  TempFolder home;
  const RunResult r = RunScript("240x320",
                                std::string(kToBirthday) + "state\ntap 50 220\nstate\ntext\ntap 220 10\nstate\n" +
                                    "tap 20 300\nstate\n" + kToPastLife + "tap 120 230\ntext\nstate\n",
                                home.path());
  // The five states are: on arrival, with the tree page open, after its close box, after Back, and
  // with the past life page open. The second walk starts from the menu that Back led to, not from
  // the home screen.
  const auto states = States(r);
  ASSERT_EQ(states.size(), 5u);
  EXPECT_EQ(JsonNumber(states[0], "screen"), 10);
  EXPECT_EQ(JsonNumber(states[0], "edit"), 1) << "the day field is highlighted at first";
  EXPECT_EQ(JsonNumber(states[1], "page"), 4);
  EXPECT_TRUE(Drew(r, "What Tree Did You Fall From? "));
  EXPECT_EQ(JsonNumber(states[2], "page"), 0);
  EXPECT_EQ(JsonNumber(states[2], "edit"), 0) << "no field highlighted after the page";
  EXPECT_EQ(JsonNumber(states[3], "screen"), 9) << "Back returns to the menu";
  EXPECT_EQ(JsonNumber(states[4], "page"), 4);
  EXPECT_TRUE(Drew(r, "YOUR PAST LIFE: "));
}

TEST(BirthdayFlowTest, OnSquareScreensTheButtonsSitHigher) {
  // 240 x 240: V = 20, so the buttons span y 150 to 220.
  for (auto [y, page] : {std::pair{149, 0L}, std::pair{150, 4L}, std::pair{220, 4L}, std::pair{221, 0L}}) {
    TempFolder home;
    const RunResult r = RunScript("240x240", "tap 60 182\ntap 60 72\ntap 50 " + std::to_string(y) + "\nstate\n", home.path());
    ASSERT_FALSE(States(r).empty());
    EXPECT_EQ(JsonNumber(States(r).back(), "page"), page) << "y " << y;
  }
}
