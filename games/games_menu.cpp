// The FUN / GAMES menu: eight tests and "More...", whose page lists the
// stories.
#include <array>
#include <vector>

#include "draw/palette.h"
#include "draw/bitmaps.h"
#include "draw/layer.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "games/menus.h"
#include "games/runner.h"
#include "core/stores.h"
#include "core/display.h"
#include "core/machine.h"
#include "content/language.h"

namespace games {

using namespace platform;
using core::machine;
using core::Placement;
using content::Tr;
using content::TrNoop;

namespace {
// Rows answer over 0 to 16 with both edges included, so a pitch of 18 leaves one unit between
// neighbours that belongs to neither.
constexpr int kPitch = 18;

// The rows' captions, in English; each is translated where it is drawn.
constexpr std::array<std::u16string_view, 9> kFirstPage = {
    TrNoop(u"Paint Test"),
    TrNoop(u"Image Test"),
    TrNoop(u"Saffron personality test"),
    TrNoop(u"Put the story in  the right order"),
    TrNoop(u"Choose one animal"),
    TrNoop(u"Choose one colour"),
    TrNoop(u"Psychological question - funeral"),
    TrNoop(u"Psychological question - order"),
    // Translators: the row that opens the list of stories.
    TrNoop(u"More...")};

constexpr std::array<std::u16string_view, 13> kStories = {
    TrNoop(u"Luna Park"),   TrNoop(u"Stolen Strawberries"), TrNoop(u"Blue Bird"),
    TrNoop(u"The Bat"),     TrNoop(u"The Camel"),           TrNoop(u"Sudden Rain"),
    TrNoop(u"The Museum"),  TrNoop(u"Volcano Explosion"),   TrNoop(u"The Concert"),
    TrNoop(u"The Mountain"), TrNoop(u"Under the Blue Sky"), TrNoop(u"The Garbage"),
    TrNoop(u"Soap Bubbles")};

// Tap rows of the first page, from the layout origin; rows 3-8 and
// "More..." are drawn R units higher than they are tapped.
constexpr std::array<int, 8> kFirstPageRows = {0, 18, 64, 82, 100, 118, 136, 154};
constexpr int kMoreRow = 200;

// The menu's named places by mode: the first page's rows from first, the
// stories' from more; the headings, Home (a left arrow or a close box on
// the stories' page) and, on the stories' page, its heading or close box.
struct MenuLayout {
  int centreShift;
  int r;  // row compaction of the lower rows
  POINT first, more;
  POINT home;
  bool title;
  POINT titleAt, graphical, textual, stories;
  POINT storiesHeading, storiesClose;
};

constexpr MenuLayout kMenuSquare{0, 3, {10, 24}, {3, 4}, {206, -2}, false, {}, {10, 0}, {10, 61}, {10, 197}, {10, 20}, {223, 1}};
constexpr MenuLayout kMenuLandscape{40, 3, {50, 24}, {43, 4}, {246, -2}, false, {}, {50, 0}, {50, 61}, {50, 197},
                                    {50, 20}, {263, 1}};
constexpr MenuLayout kMenuPortrait{0, 0, {10, 66}, {10, 46}, {15, 288}, true, {10, 10}, {10, 40}, {10, 104}, {10, 240},
                                   {10, 20}, {223, 1}};
constexpr core::ByMode<MenuLayout> kMenuLayouts =
    core::SameWhenDoubled<MenuLayout>(
        kMenuPortrait, kMenuLandscape, kMenuSquare,
        {40, 3, {50, 66}, {50, 46}, {246, 288}, true, {50, 10}, {50, 40}, {50, 101}, {50, 237}, {50, 20}, {263, 1}});

const MenuLayout& MenuGeometry() { return kMenuLayouts[core::display.DisplayMode]; }

constexpr COLORREF kCaptionBlue = RGB(0, 0, 153);

}  // namespace

void DrawMenuCaption(HDC dc, int centreShift, int y, std::u16string_view caption) {
  draw::DrawTextBox(dc, caption, kCaptionBlue, draw::kWhite, core::Moved(kMenuCaption, {centreShift, y}), true,
                    draw::kAlignLeft, Placement::Screen);
}

namespace {

// The tops of the first page's bars.
std::array<int, 9> FirstPageBars(const MenuLayout& g) {
  const POINT o = g.first;
  std::array<int, 9> bars{};
  bars[0] = o.y;
  bars[1] = o.y + kPitch;
  // With first.y 24 and r 3 these six bars lie at 85, 103, 121, 139, 157 and 175 and the last at
  // 221, while their tap rows start at 88 and 224.
  for (int k = 0; k < 6; ++k) bars[2 + k] = o.y - g.r + 64 + kPitch * k;
  bars[8] = o.y - g.r + kMoreRow;
  return bars;
}

int StoryBarTop(const MenuLayout& g, int k) { return g.more.y + kPitch * k; }

// What the bars of the page shown cover of the background.
std::vector<RECT> BarsCover(const MenuLayout& g) {
  std::vector<RECT> covered;
  if (machine.SubState == 0)
    for (int y : FirstPageBars(g)) covered.push_back(draw::MenuRowBarCover({g.first.x, y}));
  else if (machine.SubState == 1)
    for (int k = 0; k < static_cast<int>(kStories.size()); ++k)
      covered.push_back(draw::MenuRowBarCover({g.more.x, StoryBarTop(g, k)}));
  return covered;
}

void PaintFirstPage(HDC dc, const MenuLayout& g) {
  const POINT o = g.first;
  if (g.title) draw::DrawPairTransparent(dc, draw::bitmaps::kGamesMenuTitle, g.titleAt, draw::kTitleKey, Placement::Screen);
  draw::DrawPairTransparent(dc, draw::bitmaps::kHome, g.home, draw::kPinkKey, Placement::Screen);
  draw::DrawPairTransparent(dc, draw::bitmaps::kGraphicalHeading, g.graphical, draw::kHeadingKey, Placement::Screen);
  draw::DrawPairTransparent(dc, draw::bitmaps::kTextualHeading, g.textual, draw::kHeadingKey, Placement::Screen);
  draw::DrawPairTransparent(dc, draw::bitmaps::kStoriesHeading, g.stories, draw::kHeadingKey, Placement::Screen);
  const std::array<int, 9> bars = FirstPageBars(g);
  for (int y : bars) draw::DrawPairTransparent(dc, draw::bitmaps::kMenuRowBar, {o.x, y}, draw::kPinkKey, Placement::Screen);
  HGDIOBJ old = SelectObject(dc, draw::MakeFont(kMenuCaptionFont));
  for (std::size_t i = 0; i < bars.size(); ++i) DrawMenuCaption(dc, g.centreShift, bars[i], Tr(kFirstPage[i]));
  SelectObject(dc, old);
}

void PaintStoriesPage(HDC dc, const MenuLayout& g) {
  const core::DisplayMode mode = core::Mode();
  if (core::IsTall(mode)) {
    draw::DrawPairTransparent(dc, draw::bitmaps::kArrowLeft, g.home, draw::kPinkKey, Placement::Screen);
    draw::DrawPairTransparent(dc, draw::bitmaps::kStoriesHeading, g.storiesHeading, draw::kHeadingKey, Placement::Screen);
  } else {
    draw::DrawPairTransparent(dc, draw::bitmaps::kCloseBox, g.storiesClose, draw::kPinkKey, Placement::Screen);
  }
  HGDIOBJ old = SelectObject(dc, draw::MakeFont(kMenuCaptionFont));
  for (int k = 0; k < static_cast<int>(kStories.size()); ++k) {
    const int y = StoryBarTop(g, k);
    draw::DrawPairTransparent(dc, draw::bitmaps::kMenuRowBar, {g.more.x, y}, draw::kPinkKey, Placement::Screen);
    DrawMenuCaption(dc, g.centreShift, y, Tr(kStories[k]));
  }
  SelectObject(dc, old);
}


// Where a row dy below the page's origin answers.
constexpr SIZE kRowSize{220, 16};
RECT RowArea(POINT o, int dy) { return core::RectAt({o.x, o.y + dy}, kRowSize); }

// The games that exist so far; the others' rows do nothing until they do.
void StartIfPlayable(int gameIndex) {
  if (GameFor(gameIndex)) StartGame(gameIndex);
}

}  // namespace

namespace {
// The rows of story k, below the "More..." page's origin.
std::pair<int, int> StoryRows(int k) {
  const int top = kPitch * k;
  int bottom = top + kRowSize.cy;
  if (k == 11) bottom = 209;  // "The Garbage" answers only in the upper part of its bar
  if (k == 12) bottom = 228;  // and "Soap Bubbles" likewise
  return {top, bottom};
}
}  // namespace

// dy is counted from the top of the stories page's first bar. 40 falls in 36 to 52 and gives row
// 2; 17 lies between two rows and gives -1, as does anything above 0 or below 228.
int StoryRowAt(int dy) {
  for (int k = 0; k < static_cast<int>(kStories.size()); ++k) {
    const auto [top, bottom] = StoryRows(k);
    if (dy >= top && dy <= bottom) return k;
  }
  return -1;
}

void PaintGamesMenu(HDC dc) {
  core::ClearAnswerSheet();
  core::textBox.ScrollLine = 0;
  const MenuLayout& g = MenuGeometry();
  core::display.CentreShift = g.centreShift;
  core::display.LayoutOrigin = machine.SubState == 1 ? g.more : g.first;
  // The whole page stays as it is while it is shown.
  const int page = machine.SubState;
  draw::DrawStaticLayer(dc, page, [&](HDC layer) {
    draw::DrawTiledBackground(layer, draw::bitmaps::kFunBackground, BarsCover(g));
    if (page == 0) PaintFirstPage(layer, g);
    else if (page == 1) PaintStoriesPage(layer, g);
  });
  core::ClearAnswerSlots();
}

void GamesMenuPenDown(int x, int y) {
  const MenuLayout& g = MenuGeometry();
  if (machine.SubState == 0) {
    const POINT o = g.first;
    if (x >= o.x && x <= o.x + kRowSize.cx) {
      for (int i = 0; i < static_cast<int>(kFirstPageRows.size()); ++i) {
        if (!draw::Inside(x, y, RowArea(o, kFirstPageRows[i]))) continue;
        StartIfPlayable(i + 1);
        return;
      }
      if (draw::Inside(x, y, RowArea(o, kMoreRow))) {
        machine.SubState = 1;
        core::SwitchScreen(core::ScreenId::kGamesMenu);
        return;
      }
    }
    if (draw::OnNavButton(x, y, g.home)) {
      machine.SubState = 0;
      core::SwitchScreen(core::ScreenId::kHome);
    }
    return;
  }
  if (machine.SubState != 1) return;
  const POINT o = g.more;
  if (x >= o.x && x <= o.x + kRowSize.cx) {
    if (const int row = StoryRowAt(y - o.y); row >= 0) {
      StartIfPlayable(20 + row);
      return;
    }
  }
  if (draw::OnNavButton(x, y, g.home)) {
    machine.SubState = 0;
    core::SwitchScreen(core::ScreenId::kGamesMenu);
  }
}


void AddGamesMenuTargets(draw::Targets& into) {
  const MenuLayout& g = MenuGeometry();
  if (machine.SubState == 0) {
    for (int i = 0; i < static_cast<int>(kFirstPageRows.size()); ++i)
      if (GameFor(i + 1)) draw::AddTarget(into, Tr(kFirstPage[i]), RowArea(g.first, kFirstPageRows[i]));
    draw::AddTarget(into, Tr(kFirstPage[8]), RowArea(g.first, kMoreRow));
    draw::AddTarget(into, Tr(u"Home"), draw::NavButtonRect(g.home), true);
    return;
  }
  if (machine.SubState != 1) return;
  const POINT o = g.more;
  for (int k = 0; k < static_cast<int>(kStories.size()); ++k) {
    if (!GameFor(20 + k)) continue;
    const auto [top, bottom] = StoryRows(k);
    draw::AddTarget(into, Tr(kStories[k]), RECT{o.x, o.y + top, o.x + kRowSize.cx, o.y + bottom});
  }
  // A left arrow on screens 320 units high, a close box on the others.
  draw::AddTarget(into, core::IsTall(core::Mode()) ? Tr(u"Previous") : Tr(u"Close"), draw::NavButtonRect(g.home), true);
}
const draw::Unit kGamesMenuScreen{
    .paint = PaintGamesMenu,
    .penDown = GamesMenuPenDown,
    .targets = AddGamesMenuTargets,
    // Translators: the screens' names, read out by the browser's mirror.
    .name = [] { return std::u16string(machine.SubState == 1 ? Tr(u"Stories") : Tr(u"Fun - games")); },
};

}  // namespace games
