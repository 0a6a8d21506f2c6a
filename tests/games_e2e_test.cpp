// The games menus and the runner end to end: rows, pages, typed fields and
// their checks, the result pages and abandoning.
#include <gtest/gtest.h>

#include "tests/support.h"

using namespace testing_support;

namespace {

// 240 x 320: the home screen's FUN - GAMES row, then a row of the menu.
std::string Game(int row) { return "tap 60 218\ntap 60 " + std::to_string(66 + std::vector<int>{0, 0, 18, 64, 82, 100, 118, 136, 154}[row] + 8) + "\n"; }
// These taps suit the 240 x 320 layout. Tests on other screens spell out their own, since the
// buttons move: at 240 x 240 Next is tapped at (220, 10), and y 300 would lie below the screen.
constexpr const char* kNext = "tap 210 300\n";
constexpr const char* kPrevious = "tap 176 300\n";
constexpr const char* kHome = "tap 25 300\n";
constexpr const char* kYes = "tap 100 260\n";
// Closes a message panel. A script that provokes a message sends this before its next tap, so that
// the tap reaches the page and not the panel.
constexpr const char* kOk = "tap 100 280\n";
// Tapped while the keyboard is open, this selects the old text, so that typing replaces it and a
// single backspace empties the field.
constexpr const char* kSelectAll = "tap 100 135\n";

// Types a word into a field whose keyboard is open.
std::string TypeInto(const std::string& word) { return std::string(kSelectAll) + "type " + word + "\nkey return\n"; }

}  // namespace

// Walks the four pages of game 3 in one script, so that each refusal is tried on the state the
// earlier steps left. Each "state" prints one line, and the checks take them in script order:
// opening, refused rank, page 2, refused empty words, refused long word, page 3, back on page 2,
// result.
TEST(GamesFlowTest, SaffronChecksEveryPageAndReadsTheAnswersBack) {
  TempFolder home;
  std::string script = Game(3) + "state\n";
  script += "tap 20 100\n" + TypeInto("6") + "state\ntext\n" + kOk;        // refused rank
  // The 6 was dropped, so the first field is typed again. Rank 2 is now held twice, by the cow and
  // by the second animal's default, and rank 1 by none; the checks on the result rely on this.
  script += "tap 20 100\n" + TypeInto("2") + kNext + "state\n";            // Cow 2nd, on to page 2
  script += std::string(kNext) + "state\ntext\n" + kOk;                    // empty words
  script += "tap 150 100\n" + TypeInto("abcdefghijk") + "state\n" + kOk;  // 11 characters
  script += "tap 150 100\n" + TypeInto("abcdefghij");                     // 10 characters
  // Fields 2 to 5 stand 22 units apart, at y 122 to 188. Each is tapped twice: the first tap
  // selects the field, the second opens its keyboard. Field 1 is selected when the page opens, so
  // one tap was enough above.
  for (int i = 1; i < 5; ++i) {
    const std::string y = std::to_string(100 + 22 * i);
    script += "tap 150 " + y + "\ntap 150 " + y + "\n" + TypeInto("word" + std::to_string(i));
  }
  script += std::string(kNext) + "state\n";
  // The fields of page 3 lie 11 units lower, at y 111 to 199. Again the first needs one tap and
  // the others two.
  for (int i = 0; i < 5; ++i) {
    const std::string y = std::to_string(111 + 22 * i);
    script += (i ? "tap 150 " + y + "\n" : std::string()) + "tap 150 " + y + "\n" + TypeInto("name" + std::to_string(i));
  }
  // Previous leads to page 2, and the two Nexts then pass pages 2 and 3. That works only if the
  // typed words were kept, because page 2 refuses empty ones.
  script += std::string(kPrevious) + "state\n" + kNext + kNext + "state\ntext\n";
  const RunResult r = RunScript("240x320", script, home.path());
  const auto states = States(r);
  ASSERT_EQ(states.size(), 8u);
  // Screen 8 is the game runner, 7 the games menu, 9 the UPDATES menu and 0 the home screen, here
  // and in the later tests.
  EXPECT_EQ(JsonNumber(states[0], "screen"), 8);
  EXPECT_EQ(JsonNumber(states[0], "game"), 3);
  // Panel 10 is a message waiting for OK, 11 the question whether to abandon the game, and 0 means
  // that neither is up.
  EXPECT_EQ(JsonNumber(states[1], "panel"), 10);
  EXPECT_TRUE(DrewStart(r, "Input a number from 1-5."));
  EXPECT_EQ(JsonNumber(states[2], "gamepage"), 2);
  EXPECT_EQ(JsonNumber(states[3], "gamepage"), 2);
  EXPECT_TRUE(DrewStart(r, "Write in all fields."));
  EXPECT_EQ(JsonNumber(states[4], "panel"), 10) << "11 characters: The word is too big!";
  EXPECT_TRUE(DrewStart(r, "The word is too big!"));
  EXPECT_EQ(JsonNumber(states[5], "gamepage"), 3) << "10 characters are accepted";
  EXPECT_EQ(JsonNumber(states[6], "gamepage"), 2) << "back to page 2";
  EXPECT_EQ(JsonNumber(states[7], "gamepage"), 4) << "and on to the result";
  EXPECT_TRUE(DrewStart(r, "Your priorities in life are: "));
  for (const char* word : {"1) Career", "1) Love", "1) Money", "1) Pride", "1) Family"})
    EXPECT_FALSE(DrewStart(r, word)) << "no animal holds rank 1 any more";
  // Slots are searched from the first, so the cow's typed 2 is found before the second animal's
  // default 2, and the cow's word, Career, is shown.
  EXPECT_TRUE(DrewStart(r, "2) Career ")) << "the first of the two animals ranked 2";
  EXPECT_TRUE(DrewStart(r, "3) Money "));
}

TEST(GamesFlowTest, ThePrioritiesOfTheDefaultOrder) {
  TempFolder home;
  const RunResult r = RunScript("240x320", Game(4) + "state\n" + kNext + "state\ntext\n" + kPrevious + kNext + "state\n",
                                home.path());
  const auto states = States(r);
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(JsonNumber(states[0], "game"), 4);
  EXPECT_EQ(JsonNumber(states[1], "gamepage"), 2);
  for (const char* line : {"1st) Family ", "2nd) Sex ", "3rd) Wealth ", "4th) Friends & Relatives ", "5th) Career & Job "})
    EXPECT_TRUE(DrewStart(r, line)) << line;
  EXPECT_EQ(JsonNumber(states[2], "gamepage"), 2) << "the result page has no way back or on";
}

TEST(GamesFlowTest, AnimalsForYourselfOrForAnother) {
  TempFolder home;
  // Next without a tap takes the preset choice, yourself. The second run first taps twice to
  // choose another person, and the heading changes from HOW to WHAT.
  const RunResult first = RunScript("240x320", Game(5) + kNext + "text\nstate\n", home.path());
  EXPECT_TRUE(DrewStart(first, "HOW YOU FEEL ABOUT"));
  EXPECT_TRUE(DrewStart(first, "You feel that you are"));
  TempFolder other;
  const RunResult second = RunScript("240x320", Game(5) + "tap 105 170\ntap 15 250\n" + kNext + "text\n", other.path());
  EXPECT_TRUE(DrewStart(second, "WHAT YOU FEEL ABOUT"));
  EXPECT_TRUE(DrewStart(second, "You care for this person"));
}

TEST(GamesFlowTest, TypedGamesEchoTheirAnswers) {
  TempFolder home;
  const RunResult funeral = RunScript("240x320", Game(7) + kNext + "text\n", home.path());
  EXPECT_TRUE(DrewStart(funeral, "YOUR ANSWER: "));
  EXPECT_TRUE(DrewStart(funeral, "Answer here "));
  TempFolder order;
  // The first text is typed to see that it is accepted. The second replaces it, so the result
  // shows "Cat" alone, while the untouched second animal comes back as its placeholder.
  const RunResult animals = RunScript(
      "240x320", Game(8) + "tap 100 206\n" + TypeInto("Cat - playful") + "state\n" + kOk + "tap 100 206\n" +
                     TypeInto("Cat") + kNext + "text\n",
      order.path());
  EXPECT_TRUE(DrewStart(animals, "1st ANIMAL: Cat "));
  EXPECT_TRUE(DrewStart(animals, "2nd ANIMAL: animal 2 "));
  const auto states = States(animals);
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(JsonNumber(states[0], "panel"), 0) << "the keyboard keeps 12 of the 13 characters, within 16";
}

TEST(GamesFlowTest, AbandoningReturnsToTheMenu) {
  TempFolder home;
  // Home is pressed three times: the first is answered "no" at y 300, the second "yes" at y 260,
  // and the third, now on the menu, leaves at once without a question.
  const RunResult r = RunScript("240x320",
                                Game(6) + kHome + "state\ntap 100 300\nstate\n" + kNext + kHome + kYes + "state\n" +
                                    "tap 25 300\nstate\n",
                                home.path());
  const auto states = States(r);
  ASSERT_EQ(states.size(), 4u);
  EXPECT_EQ(JsonNumber(states[0], "panel"), 11);
  EXPECT_EQ(JsonNumber(states[1], "screen"), 8) << "no: the game goes on";
  EXPECT_EQ(JsonNumber(states[2], "screen"), 7);
  EXPECT_EQ(JsonNumber(states[2], "substate"), 0) << "the first page of the menu";
  EXPECT_EQ(JsonNumber(states[3], "screen"), 0) << "and the menu's Home goes home";
}

TEST(GamesFlowTest, SquareScreensCompactTheLowerRows) {
  // 240 x 240: rows 3-8 are drawn 3 units above their tap rows.
  struct Case {
    int y;
    long screen, game;
  };
  // y 104 still opens game 3 and y 121 opens game 4, while y 105 falls between their rows and
  // leaves the menu up.
  for (const Case& c : {Case{104, 8, 3}, Case{105, 7, 0}, Case{121, 8, 4}}) {
    TempFolder home;
    const RunResult r = RunScript("240x240", "tap 60 162\ntap 60 " + std::to_string(c.y) + "\nstate\n", home.path());
    ASSERT_FALSE(States(r).empty());
    EXPECT_EQ(JsonNumber(States(r).back(), "screen"), c.screen) << "y " << c.y;
    if (c.game) {
      EXPECT_EQ(JsonNumber(States(r).back(), "game"), c.game) << "y " << c.y;
    }
  }
}

TEST(GamesFlowTest, ThePaintTestReadsEachObjectsPaint) {
  TempFolder home;
  // Next on the unpainted first page brings a message and stays. OK must come before the loop, or
  // the loop's first tap would go to the panel instead of a paint.
  std::string script = Game(1) + kNext + "state\ntext\n" + kOk;  // unpainted
  // Paints one object on each of pages 1 to 6 and goes on, ending on page 7. A tap at x 20 chooses
  // paint 1; the car on page 4 gets paint 3 from x 120, so the result has to tell the objects'
  // answers apart.
  for (int page = 1; page <= 6; ++page) script += std::string(page == 4 ? "tap 120 180\n" : "tap 20 180\n") + kNext;
  // From the first result page, 7, Next leads to 8 and a second Next changes nothing. Previous
  // leads back to 7, and a second Previous is ignored.
  script += "state\ntext\n" + std::string(kNext) + "state\ntext\n" + kNext + "state\n" + kPrevious + kPrevious + "state\n";
  const RunResult r = RunScript("240x320", script, home.path());
  const auto states = States(r);
  ASSERT_EQ(states.size(), 5u);
  EXPECT_EQ(JsonNumber(states[0], "gamepage"), 1);
  EXPECT_TRUE(DrewStart(r, "Please answer this question!"));
  EXPECT_EQ(JsonNumber(states[1], "gamepage"), 7);
  EXPECT_TRUE(DrewStart(r, "HOUSE: "));
  EXPECT_TRUE(DrewStart(r, " You have a strong")) << "paint 1 of the house: the first finance paragraph";
  EXPECT_EQ(JsonNumber(states[2], "gamepage"), 8);
  EXPECT_TRUE(DrewStart(r, "CAR: "));
  EXPECT_TRUE(DrewStart(r, " Always searching")) << "paint 3 of the car: the third possessions paragraph";
  EXPECT_EQ(JsonNumber(states[3], "gamepage"), 8) << "Next on the last page does nothing";
  EXPECT_EQ(JsonNumber(states[4], "gamepage"), 7) << "from the results there is no way back to the painting";
}

TEST(GamesFlowTest, TheImageTestShowsThePicturesParagraph) {
  TempFolder home;
  // A tap on a picture is itself the answer and turns to the result, without Next.
  const RunResult r = RunScript("240x320", Game(2) + "tap 100 150\nstate\ntext\n", home.path());
  ASSERT_EQ(States(r).size(), 1u);
  EXPECT_EQ(JsonNumber(States(r)[0], "gamepage"), 2);
  EXPECT_TRUE(DrewStart(r, "You take charge of"));
  for (auto [y, page] : {std::pair{235, 2L}, std::pair{236, 1L}}) {
    TempFolder square;
    // 240 x 240: the lowest row of pictures spans y 168 to 235.
    const RunResult s = RunScript("240x240", "tap 60 162\ntap 60 50\ntap 20 " + std::to_string(y) + "\nstate\n", square.path());
    ASSERT_FALSE(States(s).empty());
    EXPECT_EQ(JsonNumber(States(s).back(), "gamepage"), page) << "y " << y;
  }
}

namespace {

// 240 x 320: the home screen's MORE: UPDATES row, then a row of that menu
// (1 Chinese test, 3 colour test, 4 symbol test, 5 stress pictures).
std::string UpdatesGame(int row) { return "tap 60 238\ntap 60 " + std::to_string(66 + 18 * row + 8) + "\n"; }
// One step down in the text box. A long result shows only in part, so a script scrolls before a
// later "text" can list its lower lines.
constexpr const char* kScrollDown = "tap 226 258\n";

std::string Repeat(const std::string& command, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += command;
  return out;
}

}  // namespace

TEST(UpdatesGamesTest, AnUntouchedChineseTestEchoesItsPlaceholders) {
  TempFolder home;
  // UpdatesGame(1) taps (60, 92), as 66 + 18 + 8 = 92. The three Nexts pass pages 1 to 3 with
  // nothing typed, because untouched placeholders count as answers.
  std::string script = UpdatesGame(1) + kPrevious + "state\n" + kNext + kNext + kNext + "state\ntext\n";
  script += Repeat(kScrollDown, 40) + "text\n" + kHome + kYes + "state\n";
  const RunResult r = RunScript("240x320", script, home.path());
  const auto states = States(r);
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(JsonNumber(states[0], "gamepage"), 1) << "Previous on page 1 does nothing";
  EXPECT_EQ(JsonNumber(states[1], "gamepage"), 4);
  EXPECT_TRUE(DrewStart(r, "The person YOU LOVE is: name "));
  EXPECT_TRUE(DrewStart(r, "You LUCKY NUMBER is: number "));
  EXPECT_EQ(JsonNumber(states[2], "screen"), 9) << "abandoning returns to the UPDATES menu";
  EXPECT_EQ(JsonNumber(states[2], "game"), 0);
}

TEST(UpdatesGamesTest, TheChineseTestChecksNumbersAndEmptyFields) {
  TempFolder home;
  // Field 1 is selected: a second tap on it opens the keyboard.
  std::string script = UpdatesGame(1) + "tap 100 145\n" + TypeInto("abc") + "state\n";
  // The number field is checked by length: three characters pass, letters included, and the four
  // of "1234" are refused. The refused text is dropped, so the field still holds "abc".
  script += "tap 100 145\n" + TypeInto("1234") + "state\ntext\n" + kOk;
  // Erasing the second number leaves a gap that Next refuses.
  const std::string erase = std::string(kSelectAll) + "key backspace\nkey return\n";
  // Field 2, at y 170, needs two taps because field 1 is still selected. With "abc" in field 1,
  // the empty field 2 is a gap.
  script += "tap 100 170\ntap 100 170\n" + erase + kNext + "state\ntext\n" + kOk;
  // Erasing the first brings every placeholder back, so Next goes on.
  script += "tap 100 145\ntap 100 145\n" + erase + kNext + "state\n";
  const RunResult r = RunScript("240x320", script, home.path());
  const auto states = States(r);
  ASSERT_EQ(states.size(), 4u);
  EXPECT_EQ(JsonNumber(states[0], "panel"), 0) << "\"abc\" is accepted as a number";
  EXPECT_EQ(JsonNumber(states[1], "panel"), 10);
  EXPECT_TRUE(DrewStart(r, "Number only!"));
  EXPECT_EQ(JsonNumber(states[2], "gamepage"), 1);
  EXPECT_TRUE(DrewStart(r, "Write in all fields."));
  EXPECT_EQ(JsonNumber(states[3], "gamepage"), 2) << "the placeholders return together";
}

TEST(UpdatesGamesTest, ColourSwatchesAnswerOnlyInsideThemselves) {
  struct Case {
    const char* tap;
    // The page expected after the tap: 2 for a swatch's text, 1 when the tap hit none.
    long page;
    const char* text;
  };
  const Case cases[] = {
      {"tap 20 115\n", 2, "Planet: Mars - God of War"},   // red, first row
      {"tap 20 155\n", 1, "Choose a Color:"},             // between the first two rows
      {"tap 100 210\n", 2, "Attributes: Protection"},     // the outlined white swatch
  };
  for (const Case& c : cases) {
    TempFolder home;
    const RunResult r = RunScript("240x320", UpdatesGame(3) + c.tap + "state\ntext\n", home.path());
    ASSERT_EQ(States(r).size(), 1u) << c.tap;
    EXPECT_EQ(JsonNumber(States(r)[0], "gamepage"), c.page) << c.tap;
    EXPECT_TRUE(DrewStart(r, c.text)) << c.tap;
  }
  TempFolder wide;
  // 320 x 240: Home lies outside every swatch and only asks to abandon.
  const RunResult r = RunScript("320x240", "tap 140 182\ntap 100 128\ntap 230 10\nstate\n", wide.path());
  ASSERT_EQ(States(r).size(), 1u);
  EXPECT_EQ(JsonNumber(States(r)[0], "panel"), 11);
  EXPECT_EQ(JsonNumber(States(r)[0], "gamepage"), 1);
}

TEST(UpdatesGamesTest, EachSymbolAreaOpensItsText) {
  struct Case {
    int x, y;
    const char* text;
  };
  // 240 x 320: the picture's origin is (45, 80).
  const Case cases[] = {{50, 90, "Squares feel most"},  {180, 90, "Rectangles like"}, {50, 200, "Triangles are"},
                        {190, 200, "Circles are"},      {120, 270, "Squiggles are"}};
  // Less the origin, the first tap is (5, 10) in the picture. The drawn square starts at picture
  // pixel 12, so the area that answers reaches beyond its shape.
  for (const Case& c : cases) {
    TempFolder home;
    const std::string tap = "tap " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n";
    const RunResult r = RunScript("240x320", UpdatesGame(4) + tap + "state\ntext\n", home.path());
    ASSERT_EQ(States(r).size(), 1u) << c.text;
    EXPECT_EQ(JsonNumber(States(r)[0], "gamepage"), 2) << c.text;
    EXPECT_TRUE(DrewStart(r, c.text)) << c.text;
  }
}

TEST(UpdatesGamesTest, StressPicturesPageBackAndForthWithinTheirFive) {
  TempFolder home;
  // Four of the six Nexts lead from page 1 to 5, and the other two are ignored. Previous then
  // gives 4, which shows that the surplus was not counted.
  std::string script = UpdatesGame(5) + kPrevious + "state\n" + Repeat(kNext, 6) + "state\n" + kPrevious + "state\ntext\n";
  const RunResult r = RunScript("240x320", script, home.path());
  const auto states = States(r);
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(JsonNumber(states[0], "gamepage"), 1) << "nothing before the introduction";
  EXPECT_EQ(JsonNumber(states[1], "gamepage"), 5) << "Next on the last picture does nothing";
  EXPECT_EQ(JsonNumber(states[2], "gamepage"), 4);
  EXPECT_TRUE(DrewStart(r, "Stress Picture 4:"));
  EXPECT_TRUE(DrewStart(r, "The slower the pictures move,"));
}

TEST(UpdatesGamesTest, TheSymbolPictureIsDoubledOnLargeScreens) {
  TempFolder home;
  // 480 x 640: the picture starts at device (90, 160) and spans 300 x 400;
  // its square covers picture pixels 12-55, so device 114-200 across.
  const RunResult r = RunScript("480x640", "tap 120 476\ntap 120 292\npixel 150 220\npixel 196 200\npixel 206 200\n",
                                home.path());
  // Measured from the left edge at 90, device x 150, 196 and 206 are picture pixels 30, 53 and 58:
  // two inside the square's 12-55 and one past it. At single size the square would end near x 145,
  // so the first two readings prove the doubling.
  const auto pixels = LinesStartingWith(r.out, "{\"pixel\"");
  ASSERT_EQ(pixels.size(), 3u);
  EXPECT_NE(pixels[0].find("#2986DE"), std::string::npos) << pixels[0];
  EXPECT_NE(pixels[1].find("#2986DE"), std::string::npos) << pixels[1];
  EXPECT_EQ(pixels[2].find("#2986DE"), std::string::npos) << pixels[2];
}

namespace {

// 240 x 320: FUN - GAMES, "More...", then story row k (0 Luna Park ...
// 12 Soap Bubbles).
std::string Story(int row) { return "tap 60 218\ntap 60 270\ntap 60 " + std::to_string(46 + 18 * row + 8) + "\n"; }
constexpr const char* kAnswerBox = "tap 100 175\n";  // Luna Park pages 2-4: the box spans 170-190

}  // namespace

TEST(StoriesTest, LunaParkTakesItsPlaceholdersAndEchoesThem) {
  TempFolder home;
  std::string script = Story(0) + kPrevious + "state\n" + kNext + "state\n";
  // "screamed" is typed on page 2 while pages 1, 3 and 4 keep their placeholders, so the result
  // has to mix typed and untouched answers.
  script += kAnswerBox + TypeInto("screamed") + kNext + kNext + kNext + "state\ntext\n";
  script += Repeat(kScrollDown, 30) + "text\n" + kHome + kYes + "state\n";
  const RunResult r = RunScript("240x320", script, home.path());
  const auto states = States(r);
  ASSERT_EQ(states.size(), 4u);
  EXPECT_EQ(JsonNumber(states[0], "gamepage"), 1) << "Previous on page 1 does nothing";
  EXPECT_EQ(JsonNumber(states[1], "gamepage"), 2) << "the placeholder is an answer";
  EXPECT_EQ(JsonNumber(states[2], "gamepage"), 5);
  EXPECT_TRUE(DrewStart(r, "YOU SAID: answer 1"));
  EXPECT_TRUE(DrewStart(r, "YOU SAID: screamed"));
  EXPECT_TRUE(DrewStart(r, "YOU SAID: answer 4"));
  EXPECT_EQ(JsonNumber(states[3], "screen"), 7);
  // Luna Park was opened from the More... page, yet leaving it leads to the first page, whereas
  // the picture story below returns to More... Both are expected, so a change to one return path
  // must not level them.
  EXPECT_EQ(JsonNumber(states[3], "substate"), 0) << "back to the first page of the games menu";
}

TEST(StoriesTest, AnErasedAnswerShowsItsPlaceholderAgain) {
  TempFolder home;
  const std::string erase = std::string(kSelectAll) + "key backspace\nkey return\n";
  const std::string script = Story(0) + kNext + kAnswerBox + TypeInto("bored") + "text\n" + kAnswerBox + erase +
                             "state\ntext\n";
  const RunResult r = RunScript("240x320", script, home.path());
  // The script has two "text" commands, and the first comes after "bored" was typed. The
  // placeholder's first showing still counts, because the listing includes what was drawn before
  // that moment.
  const auto texts = LinesStartingWith(r.out, "{\"text\":\"answer 2\"");
  const auto typed = LinesStartingWith(r.out, "{\"text\":\"bored\"");
  EXPECT_FALSE(typed.empty());
  EXPECT_GE(texts.size(), 2u) << "shown first, then again after the erasure";
  ASSERT_EQ(States(r).size(), 1u);
  EXPECT_EQ(JsonNumber(States(r)[0], "gamepage"), 2);
}

TEST(StoriesTest, TheMountainShortensItsTitleOnLowScreens) {
  // Both scripts open the same story, whose row is tapped at y 216 on the tall screen and y 174 on
  // the low one. "1 of 4" counts the question pages and leaves out the result on page 5.
  const struct {
    const char* screen;
    const char* script;
    const char* title;
  } cases[] = {
      {"240x320", "tap 60 218\ntap 60 270\ntap 60 216\ntext\n", "The Mountain Story: 1 of 4"},
      {"240x240", "tap 60 162\ntap 60 228\ntap 60 174\ntext\n", "The Mountain: 1 of 4"},
  };
  for (const auto& c : cases) {
    TempFolder home;
    const RunResult r = RunScript(c.screen, c.script, home.path());
    EXPECT_TRUE(DrewStart(r, c.title)) << c.screen;
  }
}

TEST(StoriesTest, APictureStoryPreselectsTheFirstReaction) {
  TempFolder home;
  // The Bat, Next at once, then Home and "yes".
  const RunResult r = RunScript("240x320", Story(3) + kNext + "state\ntext\n" + kHome + kYes + "state\n", home.path());
  const auto states = States(r);
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(JsonNumber(states[0], "gamepage"), 2);
  EXPECT_TRUE(DrewStart(r, "You have the tendency to "));
  EXPECT_EQ(JsonNumber(states[1], "screen"), 7);
  EXPECT_EQ(JsonNumber(states[1], "substate"), 1) << "back to the More... page";
}

TEST(StoriesTest, BlueBirdRowsRiseOnLowScreens) {
  struct Case {
    int y;
    long chosen;
  };
  // 240 x 240: the rows sit at y 130, 170, 190 and 210.
  for (const Case c : {Case{130, 1}, Case{150, 1}, Case{170, 2}, Case{186, 2}, Case{226, 4}}) {
    TempFolder home;
    // FUN - GAMES, "More...", Blue Bird; a tap in the radio column; Next.
    const std::string pick = "tap 60 162\ntap 60 228\ntap 60 48\ntap 15 " + std::to_string(c.y) + "\ntap 220 10\nstate\n";
    const RunResult r = RunScript("240x240", pick, home.path());
    ASSERT_EQ(States(r).size(), 1u) << c.y;
    EXPECT_EQ(JsonNumber(States(r)[0], "gamepage"), 2) << c.y;
    EXPECT_EQ(JsonNumber(States(r)[0], "edit"), c.chosen) << c.y;
  }
}

TEST(StoriesTest, EveryStoryRunsFromItsRowToItsResult) {
  // Menu rows 0-12 are GameIndex 20-32; the interactive stories take four
  // Nexts to their result, the picture stories one.
  for (int row = 0; row <= 12; ++row) {
    const int game = 20 + row;
    // These four have four question pages and show their result on page 5; for the others page 2
    // is the result. A new interactive story must be added here, or the test presses Next once and
    // expects page 2.
    const bool interactive = game == 20 || game == 21 || game == 24 || game == 29;
    TempFolder home;
    const RunResult r = RunScript("240x320", Story(row) + Repeat(kNext, interactive ? 4 : 1) + "state\ntext\n",
                                  home.path());
    ASSERT_EQ(States(r).size(), 1u) << game;
    EXPECT_EQ(JsonNumber(States(r)[0], "game"), game);
    EXPECT_EQ(JsonNumber(States(r)[0], "gamepage"), interactive ? 5 : 2) << game;
    EXPECT_TRUE(DrewStart(r, "User Profile:")) << game;
    EXPECT_TRUE(DrewStart(r, "INTERPRETATION:")) << game;
  }
}
