// The games' page rules as data, the story rows, and every result text
// within its buffer and the text box's limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "draw/text.h"
#include "games/games.h"
#include "games/menus.h"
#include "games/runner.h"
#include "platform/backend.h"
#include "draw/keyboard.h"
#include "draw/panels.h"
#include "core/stores.h"
#include "core/machine.h"
#include "shell/app.h"
#include "core/display.h"
#include "shell/screens.h"
#include "tests/program_state.h"
#include "tests/platform_fixture.h"

using namespace games;
using namespace core;
using core::machine;

namespace {

// The runner on the test window in DisplayMode 1, with a game started.
struct Running {
  platform::HWND window = testing_support::TestWindow(240, 320);
  // The order matters. The reset comes first, since it would undo the window, screen, game and
  // page set after it. The screen is classified before the first painting, which lays out the page
  // and fills in placeholders. A test therefore changes slots after constructing this.
  explicit Running(int game, int page = 1) {
    testing_support::ResetProgramState();
    core::app.MainWindow = window;
    core::ClassifyAtStartup(240, 320);
    machine.ScreenId = core::ScreenId::kGameRunner;
    GameIndex() = game;
    GamePage() = page;
    testing_support::SetHandler([](platform::HWND w, platform::UINT m, platform::WPARAM wp, platform::LPARAM lp) {
      shell::WindowProc(w, m, wp, lp);
    });
    testing_support::PaintWith(window, [](platform::HDC dc) { PaintRunner(dc); });
  }
  ~Running() {
    // The handler goes first, so that no message reaches WindowProc once the state has been reset.
    testing_support::SetHandler(nullptr);
    testing_support::ResetProgramState();
  }
};

}  // namespace

TEST(GameRulesTest, NextAndPreviousFollowEachGamesTable) {
  struct Case {
    const char* name;
    int game, page;
    void (*prepare)();
    bool next;  // else Previous
    int page_after;
    const char16_t* message;  // null: none
  };
  // The paint rows read AnswerSheet by page number: page 3 is refused while entry 3 is unset and
  // goes on to 4 once it holds 2. Saffron's page 2 keeps its five words in slots 6 to 10.
  const Case cases[] = {
      {"paint: unpainted", 1, 3, [] {}, true, 3, u"Please answer this question!"},
      {"paint: painted", 1, 3, [] { core::stores.AnswerSheet[3] = 2; }, true, 4, nullptr},
      {"paint: result 1 to 2", 1, 7, [] {}, true, 8, nullptr},
      {"paint: last page", 1, 8, [] {}, true, 8, nullptr},
      {"paint: back", 1, 4, [] {}, false, 3, nullptr},
      {"paint: first page", 1, 1, [] {}, false, 1, nullptr},
      {"paint: results back", 1, 8, [] {}, false, 7, nullptr},
      {"paint: not to the painting", 1, 7, [] {}, false, 7, nullptr},
      {"image: no pages by buttons", 2, 1, [] {}, true, 1, nullptr},
      {"saffron: default ranks", 3, 1, [] {}, true, 2, nullptr},
      {"saffron: empty words", 3, 2, [] {}, true, 2, u"Write in all fields."},
      {"saffron: words given",
       3, 2, [] { for (int s = 6; s <= 10; ++s) SetSlot(s, u"w"); }, true, 3, nullptr},
      {"saffron: back from 3", 3, 3, [] {}, false, 2, nullptr},
      {"saffron: no back from the result", 3, 4, [] {}, false, 4, nullptr},
      {"priorities: on", 4, 1, [] {}, true, 2, nullptr},
      {"priorities: no back", 4, 2, [] {}, false, 2, nullptr},
      {"animal: on", 5, 1, [] {}, true, 2, nullptr},
      {"funeral: placeholder accepted", 7, 1, [] {}, true, 2, nullptr},
      {"funeral: empty", 7, 1, [] { SetSlot(1, u""); }, true, 1, u"Write in all fields."},
      {"order: one empty", 8, 1, [] { SetSlot(2, u""); }, true, 1, u"Write in all fields."},
      {"chinese: placeholders accepted", 33, 1, [] {}, true, 2, nullptr},
      {"chinese: a name missing", 33, 2, [] { SetSlot(7, u""); }, true, 2, u"Write in all fields."},
      {"chinese: songs to the result", 33, 3, [] {}, true, 4, nullptr},
      {"chinese: back from 3", 33, 3, [] {}, false, 2, nullptr},
      {"chinese: no back from the result", 33, 4, [] {}, false, 4, nullptr},
      {"colour: no buttons", 34, 1, [] {}, true, 1, nullptr},
      {"stress: on", 36, 4, [] {}, true, 5, nullptr},
      {"story: placeholder accepted", 20, 1, [] {}, true, 2, nullptr},
      {"story: an empty answer", 24, 3, [] { SetSlot(3, u""); }, true, 3, u"Write in all fields."},
      {"story: last scene to the result", 29, 4, [] {}, true, 5, nullptr},
      {"story: back from 4", 21, 4, [] {}, false, 3, nullptr},
      {"story: no back from the result", 21, 5, [] {}, false, 5, nullptr},
      {"picture story: on", 27, 1, [] {}, true, 2, nullptr},
      {"picture story: no back", 27, 2, [] {}, false, 2, nullptr},
      {"story: no next on the result", 20, 5, [] {}, true, 5, nullptr},
      {"picture story: no next on the result", 32, 2, [] {}, true, 2, nullptr},
      {"stress: back", 36, 5, [] {}, false, 4, nullptr},
  };
  for (const Case& c : cases) {
    Running run(c.game, c.page);
    // Painting comes before prepare because it fills in placeholders: SetSlot(1, u"") has to erase
    // one, and a painting afterwards could bring it back.
    testing_support::PaintWith(run.window, [](platform::HDC dc) { PaintRunner(dc); });  // placeholders, defaults
    c.prepare();
    draw::panel.PanelMessage = {};
    const Game* game = GameFor(c.game);
    ASSERT_NE(game, nullptr) << c.name;
    // A game may have a null handler for a button. Such a case passes if the page stays and no
    // message appears.
    if (c.next && game->next) game->next();
    if (!c.next && game->previous) game->previous();
    EXPECT_EQ(GamePage(), c.page_after) << c.name;
    // A null message is turned into an empty view, because building a string_view from a null
    // pointer is undefined.
    EXPECT_EQ(draw::panel.PanelMessage, c.message ? std::u16string_view(c.message) : std::u16string_view()) << c.name;
  }
}

TEST(GameRulesTest, RanksAreSingleDigitsFromOneToFive) {
  for (int game : {3, 4}) {
    Running run(game);
    // RunnerEntry files the text under the field being edited, here slot 2. It returns an empty
    // text when it accepts and the message to show when it refuses.
    draw::entry.EditField = 2;
    // One above the range, zero, two digits, and nothing at all. "12" is refused whole, not cut to
    // its first digit.
    for (const char16_t* refused : {u"6", u"0", u"12", u""})
      EXPECT_EQ(RunnerEntry(refused), u"Input a number from 1-5.") << game;
    EXPECT_EQ(SlotText(2), u"2") << "the field keeps its digit";
    EXPECT_EQ(RunnerEntry(u"5"), u"");
    EXPECT_EQ(SlotText(2), u"5");
  }
}

TEST(GameRulesTest, TypedAnswersHaveEachPagesLongestLength) {
  struct Case {
    // Fields are numbered within their page, slots across the whole game: on the Chinese test's
    // page 2, field 5 is slot 7, because page 1 holds slots 1 and 2. A story has one answer a
    // page, so field 1 of page 3 is slot 3.
    int game, page, field, slot;
    std::size_t longest;
    const char16_t* message;
  };
  const Case cases[] = {
      {20, 3, 1, 3, 16, u"Please keep it shorter!"}, {33, 1, 2, 2, 3, u"Number only!"},
      {33, 2, 5, 7, 10, u"Please keep it shorter!"}, {33, 3, 1, 8, 20, u"Please keep it shorter!"},
  };
  for (const Case& c : cases) {
    Running run(c.game, c.page);
    draw::entry.EditField = c.field;
    const std::u16string before(SlotText(c.slot));
    // Tries one character too many, then exactly the limit. For the number field "xxxx" is refused
    // and "xxx" is kept, as length decides there.
    EXPECT_EQ(RunnerEntry(std::u16string(c.longest + 1, u'x')), c.message) << c.game << "/" << c.page;
    EXPECT_EQ(SlotText(c.slot), before) << "a refused text is dropped";
    EXPECT_EQ(RunnerEntry(std::u16string(c.longest, u'x')), u"") << c.game << "/" << c.page;
    EXPECT_EQ(SlotText(c.slot).size(), c.longest) << c.game << "/" << c.page;
  }
}

TEST(GameRulesTest, SaffronReadsRanksInSlotOrder) {
  Running run(3, 4);
  // Slots 1 and 2 share rank 1, so the first wins and Career is shown. Slots 3 and 4 share rank 2,
  // which gives Money, and slot 5 alone has rank 3, which gives Family.
  const char16_t* ranks[] = {u"1", u"1", u"2", u"2", u"3"};
  for (int s = 1; s <= 5; ++s) SetSlot(s, ranks[s - 1]);
  // The log is switched on after the constructor's painting, which was made before these ranks
  // were set, so its lines cannot be mistaken for the result.
  platform::EnableTextLog(true);
  testing_support::PaintWith(run.window, [](platform::HDC dc) { PaintRunner(dc); });
  std::vector<std::u16string> lines;
  for (const auto& drawn : platform::TakeTextLog()) lines.push_back(drawn.text);
  platform::EnableTextLog(false);
  auto shown = [&](std::u16string_view line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(shown(u"1) Career ")) << "the first slot ranked 1, the cow";
  EXPECT_TRUE(shown(u"2) Money "));
  EXPECT_TRUE(shown(u"3) Family "));
  EXPECT_FALSE(shown(u"4) Pride ")) << "no slot holds rank 4";
}

// A text drawn into a fixed number of rows: a translation with fewer lines
// leaves rows empty, one with more keeps its surplus in the last row, where
// it shows (and the fit test finds it) instead of being lost.
TEST(GameRulesTest, TextLinesFillEveryRowAndLoseNothing) {
  using Lines = std::vector<std::u16string_view>;
  struct Case {
    std::u16string_view text;
    std::size_t rows;
    Lines lines;
  };
  const Case cases[] = {
      {u"one\ntwo\nthree", 3, {u"one", u"two", u"three"}},
      {u"one\ntwo", 4, {u"one", u"two", u"", u""}},
      {u"one\ntwo\nthree\nfour", 2, {u"one", u"two\nthree\nfour"}},
      {u"one", 1, {u"one"}},
  };
  for (const Case& c : cases) EXPECT_EQ(TextLines(c.text, c.rows), c.lines) << c.rows << " rows";
}

TEST(GamesMenuTest, TheLastStoryRowsAnswerOnlyInTheirUpperParts) {
  struct Case {
    int dy, row;
  };
  // dy counts from the top of the list, and rows start 18 units apart. Row 0 answers from 0 to 16.
  // Row 11 starts at 198, which is 11 x 18, and stops after 209; row 12 starts at 216 and stops
  // after 228. The gaps give -1.
  for (const Case& c : {Case{0, 0}, Case{16, 0}, Case{17, -1}, Case{18, 1}, Case{198, 11}, Case{209, 11},
                        Case{210, -1}, Case{214, -1}, Case{216, 12}, Case{228, 12}, Case{229, -1}})
    EXPECT_EQ(StoryRowAt(c.dy), c.row) << "dy " << c.dy;
}

TEST(GameResultsTest, EveryResultFitsItsBufferAndTheTextBox) {
  const std::u16string longest(16, u'W');
  for (int game : {1, 2, 3, 4, 5, 6, 7, 8}) {
    // The result page of each game, indexed by game number, so entry 0 is a filler.
    const int pages[] = {0, 7, 2, 4, 2, 2, 2, 2, 2};
    for (int choice = 1; choice <= (game == 2 ? 9 : 7); ++choice) {
      Running run(game, pages[game]);
      for (int s = 1; s <= kAnswerSlotCount; ++s) SetSlot(s, longest);
      // Paints are capped at 5, so choices 6 and 7 repeat it. Entry 1 is set again below, because
      // the image test takes its choice of up to 9 from there.
      for (int p = 1; p <= 6; ++p) core::stores.AnswerSheet[p] = std::min(choice, 5);
      core::stores.AnswerSheet[1] = game == 2 ? choice : std::min(choice, 5);
      draw::entry.EditField = choice;
      // Game 5 needs a 1 or a 2 in slot 1, so this must follow the loop that fills the slots with
      // W's.
      if (game == 5) SetSlot(1, choice % 2 ? u"1" : u"2");
      // The paint test has two result pages, 7 and 8; the other games paint their single one
      // twice.
      for (int page : {pages[game], game == 1 ? 8 : pages[game]}) {
        GamePage() = page;
        testing_support::PaintWith(run.window, [](platform::HDC dc) { PaintRunner(dc); });
        EXPECT_FALSE(core::stores.GameTextBuffer.Overflowed()) << "game " << game << " choice " << choice;
        EXPECT_FALSE(core::pageText.Overflowed()) << "game " << game << " choice " << choice;
        EXPECT_LE(core::textBox.LineCount, 99) << "game " << game << " choice " << choice;
        // A floor on the line count, since an empty result would pass the limits above.
        EXPECT_GT(core::textBox.LineCount, 2) << "game " << game << " choice " << choice;
      }
    }
  }
}

TEST(GameResultsTest, TheStoriesAndUpdatesTestsResultsFitTheirBuffersAndTheTextBox) {
  struct Case {
    int game, page, choices;
  };
  // The last number is how many choices to try: nine colours, five symbols, four reactions for a
  // picture story. The Chinese test and the interactive stories get one pass, as their results
  // echo typed answers instead.
  const Case cases[] = {{33, 4, 1}, {34, 2, 9}, {35, 2, 5}, {20, 5, 1}, {21, 5, 1}, {24, 5, 1}, {29, 5, 1},
                        {22, 2, 4}, {23, 2, 4}, {25, 2, 4}, {26, 2, 4}, {27, 2, 4}, {28, 2, 4}, {30, 2, 4},
                        {31, 2, 4}, {32, 2, 4}};
  for (const Case c : cases) {
    for (int choice = 1; choice <= c.choices; ++choice) {
      Running run(c.game, c.page);
      // Stories echo answers of up to 39 characters; the Chinese test takes 20.
      for (int s = 1; s <= kAnswerSlotCount; ++s) SetSlot(s, std::u16string(c.game == 33 ? 20 : 39, u'W'));
      core::stores.AnswerSheet[1] = choice;
      testing_support::PaintWith(run.window, [](platform::HDC dc) { PaintRunner(dc); });
      EXPECT_FALSE(core::stores.GameTextBuffer.Overflowed()) << "game " << c.game << " choice " << choice;
      EXPECT_FALSE(core::pageText.Overflowed()) << "game " << c.game << " choice " << choice;
      EXPECT_LE(core::textBox.LineCount, 99) << "game " << c.game << " choice " << choice;
      EXPECT_GT(core::textBox.LineCount, 10) << "game " << c.game << " choice " << choice;
    }
  }
}
