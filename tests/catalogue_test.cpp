// The test catalogue, answer keys, scoring, verdicts and the list bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/records.h"
#include "core/catalogue.h"
#include "content/language.h"
#include "profiles/profile_screens.h"
#include "questionnaires/questionnaires.h"

using namespace core;
using namespace questionnaires;

namespace {

// Profile 1 current, male, norms loaded, no scores.
void FreshProfile(const char16_t* gender = u"Male") {
  std::memset(&core::prefs, 0, sizeof core::prefs);
  std::memset(&core::gameStatus, 0, sizeof core::gameStatus);
  core::gameStatus.CurrentProfile = 1;
  core::SetField(core::prefs.Profiles[0].Gender, gender);
  // Norms depend on the gender, as the test of slot 22 shows, so they are refreshed only once the
  // Gender field has been written.
  RefreshNorms();
}

// Answers every question of a test: keyed, opposite to the key, or MAYBE.
enum class Answers { Keyed, Opposite, Maybe };
// Needs FreshProfile first, because ScoreTest writes for the current profile. The sheet is cleared
// and then filled from index 1, and ScoreTest finds the test through stores.CurrentTest, so both
// must be set before it runs.
float TakeTest(int slot, Answers how) {
  ClearAnswerSheet();
  stores.CurrentTest = slot;
  for (int q = 1; q <= QuestionCount[slot]; ++q) {
    const int key = KeyedAnswer(slot, q);
    stores.AnswerSheet[q] = how == Answers::Maybe ? kMaybe : how == Answers::Keyed ? key : (key == kYes ? kNo : kYes);
  }
  ScoreTest();
  return CurrentScore(slot);
}

}  // namespace

TEST(CatalogueTest, KeysMatchTheQuestionCountsAndYesCounts) {
  const int yesCounts[kTestCount + 1] = {0,  20, 17, 17, 22, 20, 21, 15, 11, 11, 21, 27, 10, 20, 29, 19, 16,
                                         23, 19, 17, 19, 12, 28, 6,  17, 18, 13, 17, 13, 27, 18, 19, 15};
  int total = 0;
  for (int slot = 1; slot <= kTestCount; ++slot) {
    const std::string_view key = TestInfo(slot).key;
    EXPECT_EQ(static_cast<int>(key.size()), QuestionCount[slot]) << "test " << slot;
    EXPECT_EQ(std::count(key.begin(), key.end(), 'Y'), yesCounts[slot]) << "test " << slot;
    // Yes and No together must make up the whole key, which rules out any other character in it.
    EXPECT_EQ(std::count(key.begin(), key.end(), 'Y') + std::count(key.begin(), key.end(), 'N'),
              static_cast<long>(key.size()));
    total += QuestionCount[slot];
  }
  EXPECT_EQ(total, 996);
  EXPECT_EQ(KeyedAnswer(1, 4), kNo);
  // Test 1 has 30 questions, so 31 lies past its key and gives 0.
  EXPECT_EQ(KeyedAnswer(1, 31), 0);
}

TEST(CatalogueTest, GroupsTitlesAndNumberedNames) {
  struct Case {
    int slot, group, position;
    const char16_t *title, *listName, *resultName;
  };
  // The number in a name is the position within the group. Slots 14, 21 and 23 put the starts of
  // groups 2, 3 and 4 at slots 8, 15 and 22, so slot 19 is number 19 - 15 + 1 = 5. Title, list
  // name and result name are separate texts: slot 19 has a hyphen in the list but not in the
  // result.
  const Case cases[] = {
      {1, 1, 1, u"Activity", u"1) Activity", u"1) Activity"},
      {14, 2, 7, u"Guilt", u"7) Guilt", u"7) Guilt"},
      {19, 3, 5, u"Sensation", u"5) Sensation-Seeking", u"5) Sensation Seeking"},
      {21, 3, 7, u"Masculinity/Femininity", u"7) Masculinity/Femininity", u"7) Masculinity/Femininity"},
      {23, 4, 2, u"Sexual Satiscation", u"2) Sexual Satisfaction", u"2) Sexual Satisfaction"},
      {26, 5, 1, u"Social Permissiveness", u"1) Social Permissiveness", u"1) Social Permissiveness"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GroupOf(c.slot), c.group) << c.slot;
    EXPECT_EQ(PositionInGroup(c.slot), c.position) << c.slot;
    EXPECT_EQ(std::u16string_view(TestInfo(c.slot).title), c.title);
    EXPECT_EQ(std::u16string_view(TestInfo(c.slot).listName), c.listName);
    EXPECT_EQ(std::u16string_view(TestInfo(c.slot).resultName), c.resultName);
  }
  EXPECT_EQ(GroupOf(0), 0);
  EXPECT_EQ(GroupOf(33), 0);
  EXPECT_EQ(ListHeading(3, core::DisplayMode{1}), u"MASTERY/SYMPATHY");
  EXPECT_EQ(ListHeading(3, core::DisplayMode{5}), u"MASTERY/SYMPATHYN");
  EXPECT_EQ(ListHeading(5, core::DisplayMode{3}), u"SOCIAL/POLITICAL ATTITUDES");
  EXPECT_EQ(std::u16string_view(GroupInfo(5).heading), u"SOCIAL & POLITICAL ATTITUDES");
  EXPECT_EQ(QuestionText(1, 0), u"");
  EXPECT_EQ(QuestionText(1, 31), u"");
  EXPECT_FALSE(QuestionText(29, 50).empty());
}

TEST(ScoringTest, ScoresFollowTheKeyInHalfPoints) {
  FreshProfile();
  // A MAYBE earns half a point and a keyed answer a whole one: the 30 questions of test 1 give
  // 15.0 and the 50 of test 29 give 25.0.
  EXPECT_EQ(TakeTest(1, Answers::Maybe), 15.0f);
  EXPECT_EQ(Verdict(1, 15.0f), u"You are Inactive");
  EXPECT_EQ(TakeTest(29, Answers::Maybe), 25.0f);
  EXPECT_EQ(Verdict(29, 25.0f), u"You are Socialist");
  EXPECT_EQ(TakeTest(1, Answers::Keyed), 30.0f);
  EXPECT_EQ(TakeTest(1, Answers::Keyed), 30.0f) << "scoring again starts from 0";
  EXPECT_EQ(TakeTest(1, Answers::Opposite), 0.0f);
  // A score of 0 reads as not taken, even after a full sheet of answers.
  EXPECT_FALSE(Taken(CurrentScore(1)));
  EXPECT_EQ(core::gameStatus.ScoreTable[0][0], 0.0f) << "slot 0 is never written";

  // 16 keyed answers and one MAYBE: the norm exactly, the high verdict.
  TakeTest(1, Answers::Opposite);
  // The sheet still holds the opposite answers, so questions 18 to 30 earn nothing and the sum is
  // 16 + 0.5.
  for (int q = 1; q <= 16; ++q) stores.AnswerSheet[q] = KeyedAnswer(1, q);
  stores.AnswerSheet[17] = kMaybe;
  ScoreTest();
  EXPECT_EQ(CurrentScore(1), 16.5f);
  EXPECT_EQ(Verdict(1, 16.5f), u"You are Active");
  EXPECT_EQ(ListVerdict(1, 16.5f), u"1) You are Active");

  core::gameStatus.CurrentProfile = 4;
  stores.CurrentTest = 1;
  ScoreTest();  // no profile: nothing written
  core::gameStatus.CurrentProfile = 1;
  EXPECT_EQ(CurrentScore(1), 16.5f);
}

TEST(ScoringTest, TheLibidoNormFollowsTheGender) {
  struct Case {
    const char16_t* gender;
    const char16_t* verdict;
  };
  // The same 25.0 is high for a female profile and low for the others, so the two norms lie on
  // either side of it. A word that is not recognised, such as Woman here, gets the same verdict as
  // Male.
  for (const Case& c : {Case{u"female", u"You have High libido"}, Case{u"Male", u"You have Low libido"},
                        Case{u"Woman", u"You have Low libido"}}) {
    FreshProfile(c.gender);
    EXPECT_EQ(Verdict(22, 25.0f), c.verdict);
  }
  FreshProfile(u"female");
  EXPECT_EQ(ListVerdict(22, 25.0f), u"1) You have High libido");
  EXPECT_EQ(ListVerdict(19, 20.0f), u"5) Seeking Sensation");
  EXPECT_EQ(ListVerdict(19, 1.0f), u"5) You: Unadventurous");
  EXPECT_EQ(ListVerdict(27, 1.0f), u"2) Non-discriminating");
  EXPECT_EQ(ListVerdict(25, 1.0f), u"4) Attitude: Feminine");
}

// The gender field's note names the word that makes a profile female, in
// every language: the word it shows is accepted capitalised, in lower and in
// upper case, fits the field, and the English texts stay female.
TEST(ScoringTest, TheGenderNoteShowsTheWordTheNormsAccept) {
  struct Case {
    const char* language;
    std::u16string_view word;  // the translators' word for a woman
  };
  for (const Case& c : {Case{"en", u"Female"}, Case{"es", u"Mujer"}, Case{"de", u"Frau"}, Case{"ru", u"Жен."}}) {
    ASSERT_TRUE(content::UseLanguage(c.language));
    const std::u16string word(content::Tr("gender", u"Female"));
    const std::u16string note = profiles::GenderHint();
    EXPECT_EQ(word, c.word) << c.language;
    EXPECT_NE(note.find(word), std::u16string::npos) << c.language;
    if (c.language == std::string_view("en")) {
      EXPECT_EQ(note, u"or: Female");
    }
    EXPECT_LE(word.size(), 6u) << c.language;
    for (const std::u16string& typed : {word, content::LowerCase(word), content::UpperCase(word)})
      EXPECT_TRUE(IsFemaleGender(typed)) << c.language;
    // The English word must count under each of these languages, so a gender typed in English
    // keeps its norm after a change of language.
    for (std::u16string_view english : {u"Female", u"FeMale", u"female", u"FEMALE"})
      EXPECT_TRUE(IsFemaleGender(english)) << c.language;
    EXPECT_FALSE(IsFemaleGender(u"Male")) << c.language;
  }
  // The language is shared state, and other tests compare English texts.
  content::UseLanguage("en");
}

TEST(ScoringTest, DeviationBarsShowTheDistanceFromTheNorm) {
  FreshProfile();
  struct Case {
    float score;
    int length;
    platform::COLORREF colour;
  };
  // The lengths fit 40 x distance from the norm / distance from the norm to that end of the scale,
  // cut to a whole number and at least 1. With the norm at 16.5, a score of 22.0 gives 40 x 5.5 /
  // 13.5 = 16.3, so 16, and 10.0 gives 40 x 6.5 / 16.5 = 15.8, so 15. The norm itself would give 0
  // and shows 1.
  const Case cases[] = {
      {30.0f, 40, platform::RGB(255, 0, 0)},   {0.5f, 38, platform::RGB(255, 0, 0)},
      {10.0f, 15, platform::RGB(255, 153, 51)}, {17.0f, 1, platform::RGB(51, 153, 51)},
      {16.5f, 1, platform::RGB(51, 153, 51)},   {22.0f, 16, platform::RGB(255, 153, 51)},
      {25.0f, 25, platform::RGB(255, 102, 51)}, {27.0f, 31, platform::RGB(255, 0, 0)},
  };
  for (const Case& c : cases) {
    const DeviationBar bar = DeviationOf(1, c.score);
    EXPECT_EQ(bar.length, c.length) << c.score;
    EXPECT_EQ(bar.colour, c.colour) << c.score;
  }
}

TEST(ScoringTest, MarkersSitOnTheScale) {
  FreshProfile();
  // Undoubled, a whole point is 4 rows up from row 280 and the half is dropped: 280 - 4 x 16 =
  // 216, for score and norm alike.
  EXPECT_EQ(MarkerRowsFor(1, 16.5f, 0, false).score, 216);
  EXPECT_EQ(MarkerRowsFor(1, 16.5f, 0, false).norm, 216);
  // At 4 rows a point 45.0 would reach row 100, so the marker is held at 112.
  EXPECT_EQ(MarkerRowsFor(29, 45.0f, 0, false).score, 112) << "the top of the scale";
  EXPECT_EQ(MarkerRowsFor(29, 45.0f, 66, false).score, 112 - 66);
  // Doubled, a point is 8 rows up from 560: 16.5 x 8 = 132 and 16.0 x 8 = 128.
  EXPECT_EQ(MarkerRowsFor(1, 16.5f, 0, true).score, 560 - 132) << "half points move the marker when doubled";
  EXPECT_EQ(MarkerRowsFor(1, 16.0f, 0, true).score, 560 - 128);
}
