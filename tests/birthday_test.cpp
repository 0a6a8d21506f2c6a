// The birth-date analyses: the tables, the signs by year, the past life of
// a date, and every composed text within the page's limits.
#include <gtest/gtest.h>

#include <string>

#include "birthday/birthday_screen.h"
#include "birthday/signs.h"
#include "content/content.h"
#include "draw/text.h"
#include "draw/keyboard.h"
#include "core/machine.h"
#include "shell/app.h"
#include "core/display.h"
#include "shell/screens.h"
#include "tests/platform_fixture.h"

using namespace birthday;

namespace {

// AnalysisDate counts days and months from zero but keeps the year as written: Date(24, 6, 2009)
// gives {23, 5, 2009}. Nothing is checked, so a date such as 30 February can be made too, and some
// tests rely on that.
AnalysisDate Date(int day, int month, int year) { return {day - 1, month - 1, year}; }

// The past life has a composer of its own, while the other kinds share ComposeSign. The result is
// copied into an owned string, so what a test holds does not depend on the composer's storage.
std::u16string Compose(int kind, int day, int month, int year) {
  const AnalysisDate date = Date(day, month, year);
  return std::u16string(kind == kPastLife ? ComposePastLife(date) : ComposeSign(kind, date));
}

}  // namespace

// TreeFile and ColourFile take the day and month counted from one, unlike AnalysisDate. 1 and 2
// January share a tree but not a colour, so the two tables change on different days.
TEST(BirthdaySignsTest, TreesAndColoursFollowTheDayAndMonth) {
  struct Case {
    int day, month;
    const char* tree;
    const char* colour;
  };
  const Case cases[] = {
      {1, 1, "fir", "red"},     {2, 1, "fir", "orange"},   {24, 6, "birch", "grey"}, {21, 3, "oak", "black"},
      {23, 9, "olive", "olive"}, {22, 12, "beech", "teal"}, {31, 12, "apple", "red"}, {28, 2, "pine", "brown"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TreeFile(c.day, c.month), std::string("birthday/tree-") + c.tree + ".txt") << c.day << "/" << c.month;
    EXPECT_EQ(ColourFile(c.day, c.month), std::string("birthday/colour-") + c.colour + ".txt");
  }
  // Days that 2009 does not have give the heading alone. The whole text is compared, so any sign
  // after the heading would fail.
  for (auto [day, month] : {std::pair{29, 2}, std::pair{30, 2}, std::pair{31, 4}}) {
    EXPECT_EQ(Compose(kTree, day, month, 2009), u"\nWhat Tree Did You Fall From?\n") << day << "/" << month;
    EXPECT_EQ(Compose(kColour, day, month, 2009), u"\nYour birthday colour:\n");
  }
  EXPECT_EQ(Compose(kTree, 25, 6, 2009).find(u"\nWhat Tree Did You Fall From?\n\nAPPLE TREE (Love) -\n"), 0u);
  EXPECT_EQ(Compose(kColour, 1, 1, 2009).find(u"\nYour birthday colour:\n\nRED\n"), 0u);
}

// The dates are all 1 February, before the lunar new year in some of these years: in 2016 it fell
// on 8 February, yet the monkey of 2016 is already expected.
TEST(BirthdaySignsTest, TheChineseSignFollowsTheCalendarYear) {
  struct Case {
    int year;
    const char16_t* start;
  };
  const Case cases[] = {{1910, u"\nYour Chinese Sign is:\n\nTHE DOG:\n\n"}, {1911, u"\nYour Chinese Sign is:\n\nTHE PIG:\n\n"},
                        {1912, u"\nYour Chinese Sign is:\n\nTHE RAT:\n\n"}, {2009, u"\nYour Chinese Sign is:\n\nTHE OX:\n\n"},
                        {2016, u"\nYour Chinese Sign is:\n\nTHE MONKEY:\n\n"},
                        {2017, u"\nYour Chinese Sign is:\n\nTHE ROOSTER:\n\n"}};
  for (const Case& c : cases) EXPECT_EQ(Compose(kChineseSign, 1, 2, c.year).find(c.start), 0u) << c.year;
}

TEST(PastLifeTest, TheDefaultDateTellsItsStory) {
  const std::u16string text = Compose(kPastLife, 24, 1, 2009);
  // Stops inside the profile; the end of the text is checked separately below.
  const std::u16string expectedStart =
      u"\nYOUR PAST LIFE:\n\nI don't know how you feel about it, but you were male in your last earthly incarnation.\n"
      u"You were born somewhere around territory of modern South India approximately on 1225.\n"
      u"Your profession was shepherd, horseman, forester.\n"
      u"\nYour brief psychological profile in that past life:\nPerson with huge energy";
  EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
  // The lesson is read from the content file rather than written out, so this checks which lesson
  // is chosen and where it stands, not its wording.
  const std::u16string lesson(content::Text("birthday/pastlife-lesson-1-3.txt"));
  EXPECT_NE(text.find(u"\nLesson, that your last past life brought to present:\n" + lesson + u"\n\nNow you remember?"),
            std::u16string::npos);
}

TEST(PastLifeTest, YearsWithoutTheirLetterGiveColumnEight) {
  for (int year : {1921, 2000}) {
    for (int month = 1; month <= 12; ++month) {
      const std::u16string text = Compose(kPastLife, 15, month, year);
      EXPECT_NE(text.find(u"modern Greenland approximately"), std::u16string::npos) << year << "/" << month;
      EXPECT_NE(text.find(u"Your profession was dancer, singer, actor.\n"), std::u16string::npos);
      // With no profile and no lesson the headings remain, and the line breaks around the missing
      // texts stay in place.
      EXPECT_NE(text.find(u"in that past life:\n\n\nLesson, that your last past life brought to present:\n\n"),
                std::u16string::npos)
          << "empty profile and lesson";
    }
  }
}

TEST(PastLifeTest, RegionsAndYearsComeFromTheirTables) {
  // Find a male date in column 4 on day 3: code 74 has no name of its own.
  bool sawLatinAmerica = false;
  for (int year = 1910; year <= 2017 && !sawLatinAmerica; ++year)
    for (int month = 1; month <= 12 && !sawLatinAmerica; ++month) {
      const std::u16string text = Compose(kPastLife, 3, month, year);
      // Both phrases must stand in the same text, so the region found on a female date does not
      // count.
      sawLatinAmerica = text.find(u"were male") != std::u16string::npos &&
                        text.find(u"modern South of Latin America") != std::u16string::npos;
    }
  EXPECT_TRUE(sawLatinAmerica);
}

TEST(BirthdayTextsTest, EveryTextFitsThePage) {
  platform::HWND window = testing_support::TestWindow(240, 320);
  core::app.MainWindow = window;
  core::ClassifyAtStartup(240, 320);
  core::machine.PageId = core::PageId::kBirthdayDetails;
  std::size_t longest = 0;
  // The page painter is given only a device context: the date comes from analysisDate and the kind
  // from the entry's EditField, so both are set before each paint. The page text and line count
  // are read only after it.
  auto check = [&](int kind, int day, int month, int year) {
    analysisDate = Date(day, month, year);
    draw::entry.EditField = kind;
    testing_support::PaintWith(window, [](platform::HDC dc) { PaintBirthdayPage(dc); });
    EXPECT_FALSE(core::pageText.Overflowed()) << kind << " " << day << "/" << month << "/" << year;
    EXPECT_LE(core::textBox.LineCount, 99) << kind << " " << day << "/" << month << "/" << year;
    longest = std::max(longest, core::pageText.View().size());
  };
  // All 31 days are tried in each month, so dates that do not exist are painted too.
  for (int month = 1; month <= 12; ++month)
    for (int day = 1; day <= 31; ++day) {
      check(kTree, day, month, 2009);
      check(kColour, day, month, 2009);
    }
  // Twelve years in a row meet each sign of the cycle once.
  for (int year = 1910; year <= 1921; ++year) check(kChineseSign, 1, 1, year);
  // Four days in each month of 108 years make 5184 past lives.
  for (int year = 1910; year <= 2017; ++year)
    for (int month = 1; month <= 12; ++month)
      for (int day : {1, 12, 22, 31}) check(kPastLife, day, month, year);
  EXPECT_LT(longest, 2048u);
  // The machine is shared by the whole test program, so the page is closed again for the tests
  // that follow.
  core::machine.PageId = core::PageId::kNone;
}

TEST(PastLifeTest, AGroupWithALeadingZeroReadsAsAYearOfThisEra) {
  bool seen = false;
  // The date is searched for instead of fixed, and the loops stop at the first hit.
  for (int year = 1910; year <= 2017 && !seen; ++year)
    for (int month = 1; month <= 12 && !seen; ++month)
      seen = Compose(kPastLife, 10, month, year).find(u" approximately on 1700.\n") != std::u16string::npos;
  EXPECT_TRUE(seen) << "a \"0700\" group gives the year text 1700";
  EXPECT_EQ(Compose(kPastLife, 10, 5, 2009).find(u"approximately on 0"), std::u16string::npos);
}
