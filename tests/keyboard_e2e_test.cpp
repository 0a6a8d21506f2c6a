// Without a pen: a whole questionnaire and a game played to their results
// with Tab, Enter and Escape alone, and the targets a scripted run lists.
#include <gtest/gtest.h>

#include <string>

#include "tests/support.h"

using namespace testing_support;

namespace {

std::string Repeat(const std::string& line, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += line;
  return out;
}

// The state lines' screen numbers, in order.
std::vector<long> Screens(const RunResult& r) {
  std::vector<long> screens;
  for (const std::string& s : States(r)) screens.push_back(JsonNumber(s, "screen"));
  return screens;
}

constexpr const char* kTab = "key tab\n";
constexpr const char* kEnter = "key return\n";

TEST(KeyboardRun, AQuestionnaireAndAGameToTheirResultsWithKeysAlone) {
  for (const char* screen : {"480x640", "320x240"}) {
    SCOPED_TRACE(screen);
    TempFolder home;
    std::string script;
    // Home: the first Tab shows the focus on the profile row, the second
    // moves it to PERSONALITY TESTS; the chooser's focus starts on test 1,
    // the question screen's on YES, which answers and moves on.
    script += std::string(kTab) + kTab + kEnter + "state\n" + kEnter + "state\n";
    script += Repeat(kEnter, 30) + "state\ntext\n";
    // Escape: the result's close box, then the chooser's Home.
    script += "key escape\nstate\nkey escape\nstate\n";
    // FUN - GAMES, then "Choose one animal" (the fifth row), "Cat", Next.
    script += std::string(kTab) + kTab + kEnter + "state\n" + Repeat(kTab, 4) + kEnter + "state\n";
    script += std::string(kTab) + kEnter + Repeat(kTab, 8) + kEnter + "state\ntext\n";
    // Home asks to abandon; its "yes" has the focus.
    script += "key escape\nstate\n" + std::string(kEnter) + "state\n";
    // Escape leaves the games menu for home, and on home ends the program.
    script += "key escape\nstate\nkey escape\nstate\n";
    const RunResult r = RunScript(screen, script, home.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<long> expected = {3, 4, 5, 3, 0, 7, 8, 8, 8, 7, 0};
    EXPECT_EQ(Screens(r), expected);
    const std::vector<std::string> states = States(r);
    ASSERT_EQ(states.size(), expected.size());
    EXPECT_EQ(JsonNumber(states[1], "test"), 1);
    EXPECT_EQ(JsonNumber(states[1], "question"), 1);
    EXPECT_EQ(JsonNumber(states[2], "test"), 1) << "the result of test 1";
    EXPECT_TRUE(Drew(r, "You scored:"));
    EXPECT_EQ(JsonNumber(states[6], "game"), 5) << "Choose one animal";
    EXPECT_EQ(JsonNumber(states[7], "gamepage"), 2) << "its result page";
    EXPECT_EQ(JsonNumber(states[7], "edit"), 2) << "Cat";
    EXPECT_TRUE(DrewStart(r, "HOW YOU FEEL ABOUT"));
    EXPECT_EQ(JsonNumber(states[8], "panel"), 11) << "the abandon question";
  }
}

TEST(KeyboardRun, ShiftTabGoesBackAndSpaceActs) {
  TempFolder home;
  // The last target of home is its close box: Shift+Tab from the first
  // goes round to it, and once more to ABOUT, which Space opens.
  const RunResult r = RunScript("240x320", "key tab\nkey backtab\nkey backtab\nkey space\nstate\n", home.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(States(r).size(), 1u);
  EXPECT_EQ(JsonNumber(States(r)[0], "page"), 1);
}

TEST(KeyboardRun, TargetsLinesNameEachTargetWithItsDeviceRectangle) {
  TempFolder home;
  const RunResult r = RunScript("240x320", "targets\n", home.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> lines = LinesStartingWith(r.out, "{\"target\":");
  const std::vector<std::string> expected = {
      R"({"target":"PROFILE: Nobody","rect":[50,168,193,185]})",
      R"({"target":"PERSONALITY TESTS","rect":[50,192,193,205]})",
      R"({"target":"FUN - GAMES","rect":[50,212,193,226]})",
      R"({"target":"MORE: UPDATES","rect":[50,232,193,244]})",
      R"({"target":"PROFILE STATISTICS","rect":[50,253,193,264]})",
      R"({"target":"HELP","rect":[50,273,111,284]})",
      R"({"target":"ABOUT","rect":[111,273,193,284]})",
      R"({"target":"Close","rect":[222,0,240,18]})",
  };
  EXPECT_EQ(lines, expected);
}

}  // namespace
