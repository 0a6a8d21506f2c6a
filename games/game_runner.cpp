// The game runner (ScreenId 8): draws and drives whichever game is running
// through its hooks, with the frame's Home, Next and Previous buttons, the
// abandon confirmation, typed fields and the result page.
#include <string>

#include "draw/bitmaps.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "games/runner.h"
#include "draw/keyboard.h"
#include "draw/panels.h"
#include "core/stores.h"
#include "core/machine.h"
#include "core/display.h"
#include "content/language.h"

namespace games {

using namespace platform;
using core::machine;
using core::Placement;
using content::Tr;

RunnerState runner;

namespace {

void NextPage() {
  // The scroll goes back to the top before the hook runs, and also when the game has no next hook.
  core::textBox.ScrollLine = 0;
  if (const Game* game = GameFor(GameIndex()); game && game->next) game->next();
}

void PreviousPage() {
  core::textBox.ScrollLine = 0;
  if (const Game* game = GameFor(GameIndex()); game && game->previous) game->previous();
}

}  // namespace

bool FirstTwoPages() { return GamePage() == 1 || GamePage() == 2; }

int CentreShift() { return core::CentreShiftOf(core::Mode()); }

bool TallScreen() { return core::IsTall(core::Mode()); }

void DrawGameText(HDC dc, std::u16string_view text, COLORREF colour, const RECT& r, draw::Font font, int alignment) {
  draw::DrawFontText(dc, text, font, colour, kWhite, r, true, alignment);
}

namespace {
// The runner's places by mode: its LayoutOrigin, the width of the game
// text box (from x kGameTextBoxLeft across the layout) and the lines the
// result pages show in it.
struct RunnerLayout {
  POINT origin;
  int textBoxWidth;
  int resultLines;
};
constexpr int kGameTextBoxLeft = 10;
constexpr RunnerLayout kRunnerTall{{0, 160}, 220, 11}, kRunnerTallWide{{40, 160}, 300, 11};
constexpr RunnerLayout kRunnerLow{{0, 144}, 220, 9}, kRunnerLowWide{{40, 144}, 300, 9};
constexpr core::ByMode<RunnerLayout> kRunnerLayouts =
    core::SameWhenDoubled<RunnerLayout>(kRunnerTall, kRunnerLowWide, kRunnerLow, kRunnerTallWide);
const RunnerLayout& Layout() { return kRunnerLayouts[core::Mode()]; }
// What a frame without a counter is told of its pages: one, the first.
constexpr int kOnlyPage = 1;
constexpr draw::Font kRunnerFont{15, draw::kBold};
}  // namespace

void DrawUncountedFrame(HDC dc, std::u16string_view title, int tabWidth, bool forceNext, std::span<const RECT> covered) {
  draw::DrawGameFrame(dc, title, tabWidth, false, kOnlyPage, kOnlyPage, true, forceNext, covered);
}

// The heading of a counted page ("Camel Story: 1 of 4") as one pattern, so
// that a translation can order its parts; the frame draws it without a
// counter of its own.
void DrawCountedFrame(HDC dc, std::u16string_view title, int tabWidth, int page, int pages, bool forceNext) {
  // Translators: a game page's heading; %1$s is the game's title (it ends
  // with a colon), %2$s the page shown, %3$s the number of pages.
  const std::u16string heading = content::Format(Tr(u"%1$s %2$s of %3$s"), {title, Digits(page), Digits(pages)});
  draw::DrawGameFrame(dc, heading, tabWidth, false, page, pages, true, forceNext);
}

void DrawRadioButton(HDC dc, platform::POINT at, bool on) {
  draw::DrawPairTransparent(dc, on ? draw::bitmaps::kRadioOn : draw::bitmaps::kRadioOff, at, draw::kPinkKey, Placement::Screen);
}


void ShowMessage(std::u16string_view message) { draw::OpenPanel(core::PanelId::kMessage, message); }

std::u16string Digits(int n) {
  std::u16string digits;
  for (char c : std::to_string(n)) digits += static_cast<char16_t>(c);
  return digits;
}

std::u16string FieldLabel(std::u16string_view what, std::u16string_view value) {
  // Translators: a typed field read out by the browser's mirror; %1$s is
  // what it asks for, %2$s what is typed in it.
  return content::Format(Tr(u"%1$s: %2$s"), {what, value});
}

std::u16string OptionLabel(std::u16string_view name, bool chosen) {
  // Translators: an option's name read out by the browser's mirror when it
  // is the one chosen; %s is the option.
  return chosen ? content::Format(Tr(u"%s, chosen"), {name}) : std::u16string(name);
}

std::vector<std::u16string_view> TextLines(std::u16string_view text, std::size_t count) {
  std::vector<std::u16string_view> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(u'\n', start);
    // The last row takes the rest of the text, line breaks and all.
    if (end == std::u16string_view::npos || lines.size() + 1 == count) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (lines.size() < count) lines.resize(count);
  return lines;
}

// Index, page and SubState are set before the switch so that the runner screen finds them ready.
// The index is not checked here: one without a record leaves a screen where PaintRunner draws
// nothing and RunnerPenDown ignores taps, so test it with GameFor first, as the games menu does.
void StartGame(int gameIndex) {
  GameIndex() = gameIndex;
  GamePage() = 1;
  machine.SubState = 0;
  core::SwitchScreen(core::ScreenId::kGameRunner);
}

void PaintRunner(HDC dc) {
  core::display.CentreShift = CentreShift();
  core::display.LayoutOrigin = Layout().origin;
  HGDIOBJ old = SelectObject(dc, draw::MakeFont(kRunnerFont));
  if (const Game* game = GameFor(GameIndex()); game && game->paint) game->paint(dc);
  SelectObject(dc, old);
}

void RunnerPenDown(int x, int y) {
  const Game* game = GameFor(GameIndex());
  if (!game) return;
  if (game->penDown) game->penDown(x, y);
  if (machine.ScreenId != core::ScreenId::kGameRunner || machine.PanelOpen()) return;
  if (draw::OnNavButton(x, y, draw::buttons.ButtonPos2)) {
    NextPage();
  } else if (draw::OnNavButton(x, y, draw::buttons.ButtonPos3)) {
    PreviousPage();
  } else if (draw::OnNavButton(x, y, draw::buttons.ButtonPos1) && (!game->homeActive || game->homeActive())) {
    draw::OpenPanel(core::PanelId::kConfirm, Tr(draw::kAbandonQuestion));
  }
}

std::u16string_view RunnerEntry(std::u16string_view text) {
  const Game* game = GameFor(GameIndex());
  // A missing game or entry hook gives an empty view.
  return game && game->entry ? game->entry(text) : std::u16string_view();
}

void AbandonConfirmed() {
  // Games 33 and up return to the updates menu with index and page zeroed, so GameFor finds no
  // game afterwards. Those up to 32 return to the games menu and keep both.
  if (GameIndex() > 32) {
    GamePage() = 0;
    GameIndex() = 0;
    core::SwitchScreen(core::ScreenId::kUpdatesMenu);
    return;
  }
  // The games menu picks its page by SubState, so 0 brings these two back to its first page. For
  // the others it stays as the game left it.
  if (GameIndex() == 5 || GameIndex() == 6) machine.SubState = 0;
  draw::entry.EditField = 1;
  core::SwitchScreen(core::ScreenId::kGamesMenu);
}

void DrawAnswerField(HDC dc, int slot, const RECT& box, bool selected) {
  // Black on yellow, or white on blue when selected: the box is opaque all
  // over either way.
  const COLORREF ink = selected ? RGB(255, 255, 255) : RGB(0, 0, 0);
  const COLORREF paper = selected ? RGB(0, 0, 255) : RGB(255, 255, 0);
  draw::DrawTextBox(dc, SlotText(slot), ink, paper, box, false, draw::kAlignLeft,
                    Placement::Screen);
}

void DrawResultPage(HDC dc, void (*compose)()) {
  DrawUncountedFrame(dc, Tr(u"User Profile:"), kResultTab, false);
  core::stores.GameTextBuffer.Clear();
  compose();
  ShowInGameTextBox(dc, core::stores.GameTextBuffer.View(), ResultPageLines(), kResultTextTop, true);
  core::stores.GameTextBuffer.Clear();
}

namespace {
int GameTextBoxWidth() { return Layout().textBoxWidth; }
}  // namespace

void ShowInGameTextBox(HDC dc, std::u16string_view text, int visibleLines, int top, bool onWhite) {
  core::textBox.TextBoxSource.clear();
  draw::SetTextBoxText(text);
  draw::GameTextBox(dc, visibleLines, {kGameTextBoxLeft, top}, GameTextBoxWidth(), onWhite);
}

RECT InGameTextBoxExtent(int visibleLines, int top) {
  return draw::TextBoxExtent(visibleLines, {kGameTextBoxLeft, top}, GameTextBoxWidth());
}

int ResultPageLines() { return Layout().resultLines; }


void AddRunnerTargets(draw::Targets& into) {
  const Game* game = GameFor(GameIndex());
  if (!game) return;
  if (game->targets) game->targets(into);
  const draw::ButtonLayout& b = draw::buttons;
  if (!b.NavigationDrawn) return;
  if (b.NextDrawn) draw::AddTarget(into, Tr(u"Next"), draw::NavButtonRect(b.ButtonPos2));
  if (b.PreviousDrawn) draw::AddTarget(into, Tr(u"Previous"), draw::NavButtonRect(b.ButtonPos3));
  if (!game->homeActive || game->homeActive()) draw::AddTarget(into, Tr(u"Home"), draw::NavButtonRect(b.ButtonPos1), true);
}

namespace {

void RunnerAnswer(draw::PanelAnswer answer) {
  if (answer == draw::PanelAnswer::Yes) AbandonConfirmed();
  else draw::RepaintAfterAnswer(answer);
}

// A moved or resized window shows the game text from its first line.
void RunnerSizeChanged(bool moved) {
  if (moved) core::textBox.ScrollLine = 0;
}

}  // namespace

// Its title is the frame's tab, the topmost text drawn (no name of its own).
const draw::Unit kRunnerScreen{
    .paint = PaintRunner,
    .penDown = RunnerPenDown,
    .entryDone = RunnerEntry,
    .panelAnswer = RunnerAnswer,
    .targets = AddRunnerTargets,
    .step = [] { return GamePage(); },
    .sizeChanged = RunnerSizeChanged,
    .reset = [] { runner = RunnerState{}; },
};

}  // namespace games
