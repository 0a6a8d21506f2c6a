// Taking tests end to end: answering, finishing, reviewing, abandoning,
// and the score that reaches the saved file.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/registry_file.h"
#include "core/catalogue.h"
#include "core/records.h"
#include "core/stores.h"
#include "tests/support.h"

using namespace testing_support;

namespace {

// Profiles and tests are numbered from 1, but the table's rows start at 0 and its columns are used
// as they are: profile 1, test 1 is ScoreTable[0][1]. A file, key or value that cannot be read
// gives -1, which no check here expects, so it is not mistaken for an untaken test's 0.
float StoredScore(const TempFolder& home, int profile, int slot) {
  auto d = platform::registry::Parse(ReadFile(home.path() + "/mindmirror/registry.reg"));
  if (!d) return -1;
  auto* key = d->FindKey(u"HKEY_CURRENT_USER\\Software\\Brightvale\\Quillmoor\\Mindmirror");
  auto* value = key ? platform::registry::FindValue(*key, u"GameStatus") : nullptr;
  // A value of any other size is refused before the copy, which takes exactly one record's bytes.
  if (!value || value->data.size() != sizeof(core::GameStatusRecord)) return -1;
  core::GameStatusRecord g;
  std::memcpy(&g, value->data.data(), sizeof g);
  return g.ScoreTable[profile - 1][slot];
}


// Zero times gives an empty string, which OpenTest relies on for the first group, where no step
// forward is needed.
std::string Repeat(const std::string& line, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += line;
  return out;
}

// DisplayMode 1 (240 x 320) positions.
constexpr const char* kTestsRow = "tap 60 200\n";
// The rows are 24 pixels apart, so row 2 is at y 124 and row 5 near 196.
constexpr const char* kFirstRow = "tap 60 100\n";
// Between the three answers lie gaps that react to nothing: x 80 separates YES from MAYBE and x
// 160 separates MAYBE from NO.
constexpr const char* kYes = "tap 40 240\n";
constexpr const char* kMaybe = "tap 118 240\n";
constexpr const char* kNo = "tap 190 240\n";
constexpr const char* kNext = "tap 210 300\n";
constexpr const char* kBackArrow = "tap 180 300\n";
// On the lists this goes home at once. On a question it first asks whether to abandon the test.
constexpr const char* kHomeArrow = "tap 25 300\n";
// Closing the result leads to the lists, not home, so scripts add kHomeArrow after it.
constexpr const char* kResultClose = "tap 227 10\n";
constexpr const char* kResultBack = "tap 200 295\n";
// The lists and the question screen have their arrows in the same places, so a script that is one
// screen off still hits an arrow, but pages groups instead of questions.
constexpr const char* kListBack = "tap 180 300\n";
constexpr const char* kListNext = "tap 210 300\n";
constexpr const char* kStatisticsRow = "tap 60 263\n";
constexpr const char* kSummaryButton = "tap 215 25\n";

// From the home screen to the test's row in the lists, whichever group the
// lists were left on, and onto its first question.
std::string OpenTest(int slot) {
  const int row = core::PositionInGroup(slot) - 1;
  // Back does nothing on the first group, so one tap fewer than there are groups reaches it from
  // any of them. For test 26, the first of group 5, four steps forward follow and then a tap at y
  // 100.
  return std::string(kTestsRow) + Repeat(kListBack, core::kGroupCount - 1) +
         Repeat(kListNext, core::GroupOf(slot) - 1) + "tap 60 " + std::to_string(100 + 24 * row) + "\n";
}

}  // namespace

TEST(QuestionnaireFlowTest, AFullTestIsScoredAndSavedInTwoDisplayModes) {
  struct Case {
    const char* screen;
    std::string toTest, yes, resultClose, chooserHome;
  };
  // The wide screen places the same controls elsewhere, so the positions are part of the case and
  // the rest of the script is shared.
  const Case cases[] = {
      {"240x320", std::string(kTestsRow) + kFirstRow, kYes, kResultClose, kHomeArrow},
      {"320x240", "tap 100 142\ntap 100 55\n", "tap 70 200\n", "tap 227 10\n", "tap 65 220\n"},
  };
  for (const Case& c : cases) {
    TempFolder home;
    // Test 1 has 30 questions. After 29 answers the state must still show a question, the last
    // one, and the thirtieth answer alone opens the result.
    const RunResult r = RunScript(c.screen,
                                  c.toTest + "state\n" + Repeat(c.yes, 29) + "state\n" + c.yes + "state\n" +
                                      c.resultClose + "state\n" + c.chooserHome + "state\n",
                                  home.path());
    const auto states = States(r);
    ASSERT_EQ(states.size(), 5u) << c.screen;
    EXPECT_EQ(JsonNumber(states[0], "screen"), 4) << c.screen;
    EXPECT_EQ(JsonNumber(states[0], "question"), 1);
    EXPECT_EQ(JsonNumber(states[1], "question"), 30);
    EXPECT_EQ(JsonNumber(states[2], "screen"), 5) << "the last answer opens the result";
    EXPECT_EQ(JsonNumber(states[3], "screen"), 3);
    EXPECT_EQ(JsonNumber(states[4], "screen"), 0);
    EXPECT_EQ(StoredScore(home, 1, 1), 20.0f) << c.screen << ": YES to all of test 1 matches 20 keys";
  }
}

TEST(QuestionnaireFlowTest, AnswersActOnPenDownAndAdvanceOnRelease) {
  TempFolder home;
  // An answer is taken where the pen goes down, and the release decides whether the test moves on.
  // YES lifted over NO goes to question 2; MAYBE lifted at (100, 100), away from the buttons,
  // stays there but is recorded, which the next arrow then proves by not complaining.
  const RunResult r = RunScript("240x320",
                                std::string(kTestsRow) + kFirstRow + kBackArrow + "state\n" +  // back: not on q1
                                    "tap 80 240\ntap 160 240\nstate\n" +                        // the gaps
                                    kNext + "state\ntext\n" +                                  // unanswered
                                    "tap 100 280\nstate\n" +                                   // ok
                                    "down 40 240\nup 190 240\nstate\n" +                       // YES, lifted on NO
                                    "down 100 240\nup 100 100\nstate\n" +                      // lifted elsewhere
                                    kNext + "state\n" + kBackArrow + "state\n",
                                home.path());
  const auto states = States(r);
  ASSERT_EQ(states.size(), 8u);
  EXPECT_EQ(JsonNumber(states[0], "question"), 1);
  EXPECT_EQ(JsonNumber(states[1], "question"), 1);
  // Next without an answer brings up the message, which stays until its ok is tapped at (100,
  // 280).
  EXPECT_EQ(JsonNumber(states[2], "panel"), 10);
  EXPECT_FALSE(LinesStartingWith(r.out, R"({"text":"Please answer this question!")").empty());
  EXPECT_EQ(JsonNumber(states[3], "panel"), 0);
  EXPECT_EQ(JsonNumber(states[3], "question"), 1);
  EXPECT_EQ(JsonNumber(states[4], "question"), 2);
  EXPECT_EQ(JsonNumber(states[5], "question"), 2) << "MAYBE recorded, the question kept";
  EXPECT_EQ(JsonNumber(states[6], "question"), 3) << "next goes on with the recorded answer";
  // Back steps from 3 to 2 now, although the same arrow did nothing on question 1.
  EXPECT_EQ(JsonNumber(states[7], "question"), 2);
}

TEST(QuestionnaireFlowTest, BackFromTheResultKeepsTheAnswersForRescoring) {
  TempFolder home;
  // Back from the result returns to question 30, the arrow goes to 29, NO there moves on to 30
  // again, and YES finishes a second time. The other 28 answers are not given again, so the new
  // score depends on their having been kept.
  const RunResult r = RunScript("240x320",
                                std::string(kTestsRow) + kFirstRow + Repeat(kYes, 30) + "state\n" +
                                    "down 200 295\nup 200 295\nstate\n" +  // Back
                                    kBackArrow + kNo + "state\n" + kYes + "state\n" + kResultClose + kHomeArrow,
                                home.path());
  const auto states = States(r);
  ASSERT_EQ(states.size(), 4u);
  EXPECT_EQ(JsonNumber(states[0], "screen"), 5);
  EXPECT_EQ(JsonNumber(states[1], "screen"), 4);
  EXPECT_EQ(JsonNumber(states[1], "question"), 30) << "at the last question";
  EXPECT_EQ(JsonNumber(states[2], "question"), 30) << "question 29 answered NO, on to 30";
  EXPECT_EQ(JsonNumber(states[3], "screen"), 5);
  // The first finish would give 20. One matching YES turned into NO takes away one point; a test
  // started afresh with two answers could not reach 19.
  EXPECT_EQ(StoredScore(home, 1, 1), 19.0f) << "question 29's key is YES";
}

TEST(QuestionnaireFlowTest, AbandoningKeepsTheStoredScore) {
  TempFolder home;
  // The first run saves a finished score of 20, so that there is something for the abandoned
  // attempt to spoil.
  RunScript("240x320", std::string(kTestsRow) + kFirstRow + Repeat(kYes, 30) + kResultClose + kHomeArrow, home.path());
  ASSERT_EQ(StoredScore(home, 1, 1), 20.0f);
  // The home arrow is used three times: to ask and be told no, to ask again and be told yes, and
  // from the lists to the home screen. Going home at the end matters, because a score wrongly
  // changed should have reached the file before it is read.
  const RunResult r = RunScript("240x320",
                                std::string(kTestsRow) + kFirstRow + kNo + kNo + kHomeArrow + "state\n" +
                                    "tap 100 300\nstate\n" +                  // no: the question again
                                    kHomeArrow + "tap 100 260\nstate\n" + kHomeArrow,  // yes
                                home.path());
  const auto states = States(r);
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(JsonNumber(states[0], "panel"), 11);
  EXPECT_EQ(JsonNumber(states[1], "screen"), 4);
  // Two answers were given before the question came up, so no must return to question 3 with
  // nothing lost.
  EXPECT_EQ(JsonNumber(states[1], "question"), 3);
  EXPECT_EQ(JsonNumber(states[2], "screen"), 3) << "back to the chooser";
  EXPECT_EQ(JsonNumber(states[2], "substate"), 1) << "on the same group";
  EXPECT_EQ(StoredScore(home, 1, 1), 20.0f);
}

TEST(QuestionnaireFlowTest, ListsPageThroughTheGroups) {
  TempFolder home;
  // Back on group A changes nothing, so three steps forward end on D. The tap at y 200 falls on
  // the fifth row, which D leaves empty. Of the two further steps the first reaches E and the
  // second has nowhere to go.
  const RunResult r = RunScript("240x320",
                                std::string(kTestsRow) + "tap 180 300\nstate\n" +  // back on group A: nothing
                                    Repeat("tap 210 300\n", 3) + "state\n" +       // group D
                                    "tap 60 200\nstate\n" +                        // row 5: no test
                                    "tap 210 300\ntap 210 300\nstate\n" +          // E, and no further
                                    "tap 60 100\nstate\n",                         // test 26
                                home.path());
  const auto states = States(r);
  ASSERT_EQ(states.size(), 5u);
  EXPECT_EQ(JsonNumber(states[0], "substate"), 1);
  EXPECT_EQ(JsonNumber(states[1], "substate"), 4);
  EXPECT_EQ(JsonNumber(states[2], "screen"), 3);
  EXPECT_EQ(JsonNumber(states[3], "substate"), 5);
  EXPECT_EQ(JsonNumber(states[4], "screen"), 4);
  EXPECT_EQ(JsonNumber(states[4], "test"), 26);
}

TEST(QuestionnaireFlowTest, TheStatisticsReviewATakenTestAndStartAnUntakenOne) {
  TempFolder home;
  // The statistics are opened from the result, and a row leads to different places: test 1, just
  // taken, opens its result for review, while test 2 opens its first question.
  const RunResult r = RunScript("240x320",
                                std::string(kTestsRow) + kFirstRow + Repeat(kYes, 30) + "down 200 265\nup 200 265\n" +
                                    "state\ntext\n" +                      // Stats
                                    "tap 60 100\nstate\ntext\n" +          // review test 1
                                    "down 200 295\nup 200 295\nstate\n" +  // Back to the statistics
                                    "tap 60 124\nstate\n",                 // test 2: not taken
                                home.path());
  const auto states = States(r);
  ASSERT_EQ(states.size(), 4u);
  EXPECT_EQ(JsonNumber(states[0], "screen"), 6);
  // These searches cover the output of the whole run, not one screen's texts, so they show that a
  // line was drawn but not when; the states give the order.
  EXPECT_FALSE(LinesStartingWith(r.out, R"({"text":"1) You are Active")").empty());
  EXPECT_FALSE(LinesStartingWith(r.out, R"({"text":"not yet")").empty());
  EXPECT_EQ(JsonNumber(states[1], "screen"), 5);
  EXPECT_FALSE(LinesStartingWith(r.out, R"({"text":"These are details of the test:")").empty());
  EXPECT_FALSE(LinesStartingWith(r.out, R"({"text":"20.0")").empty());
  // Back from a review returns to the statistics, whereas after a test just finished it returns to
  // the last question.
  EXPECT_EQ(JsonNumber(states[2], "screen"), 6);
  EXPECT_EQ(JsonNumber(states[3], "screen"), 4);
  EXPECT_EQ(JsonNumber(states[3], "test"), 2);
}

// Every test from its row to its result, its questions answered in a
// rotation of YES, MAYBE and NO, then the statistics' summary. Run in every
// language, it shows the same answers giving the same scores in each.
TEST(QuestionnaireFlowTest, EveryTestReachesItsResultAndTheSummaryOpens) {
  const char* answers[] = {kYes, kMaybe, kNo};
  std::string script;
  // One long run takes all the tests. Each round must end at home, since OpenTest starts there.
  for (int slot = 1; slot <= core::kTestCount; ++slot) {
    script += OpenTest(slot) + "state\n";
    // Adding the test's number shifts the rotation from test to test: test 1 begins MAYBE, NO, YES
    // and test 2 begins NO, YES, MAYBE.
    for (int q = 0; q < core::QuestionCount[slot]; ++q) script += answers[(q + slot) % 3];
    script += std::string("state\n") + kResultClose + kHomeArrow;
  }
  script += std::string(kStatisticsRow) + kSummaryButton + "state\ntext\n";
  TempFolder home;
  const RunResult r = RunScript("240x320", script, home.path());
  const auto states = States(r);
  // Two states per test, at its first question and at its result, and one for the summary. A lost
  // tap usually shows in the checks by test below, not here, as the state commands still run.
  ASSERT_EQ(states.size(), 2u * core::kTestCount + 1);
  for (int slot = 1; slot <= core::kTestCount; ++slot) {
    // Test 3, for example, has its question at index 4 and its result at index 5.
    const std::string& question = states[2 * (slot - 1)];
    EXPECT_EQ(JsonNumber(question, "screen"), 4) << slot;
    EXPECT_EQ(JsonNumber(question, "test"), slot);
    EXPECT_EQ(JsonNumber(states[2 * slot - 1], "screen"), 5) << slot << ": its last answer opens the result";
    // This also catches a file that could not be read, as that gives -1.
    EXPECT_GT(StoredScore(home, 1, slot), 0.0f) << slot;
  }
  EXPECT_EQ(JsonNumber(states.back(), "page"), 2) << "the summary";
  EXPECT_FALSE(LinesStartingWith(r.out, R"({"text":)").empty());
}
