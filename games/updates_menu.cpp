// The UPDATES menu: the birthday and past-life analyses and further tests.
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
// Draws the UPDATES menu, turns taps on it into a screen change or a test, and lists the same rows
// as targets. Painting, tapping and target listing each take their positions from MenuGeometry for
// the current display mode, so what is drawn and what answers stay aligned. Painting also resets
// the shared answers and scroll position, and publishes the layout shift and origin in
// core::display. The menu is live only while machine.SubState is 0; otherwise just the background
// is painted and taps are ignored.
constexpr int kRowTop = 66;
constexpr int kRowPitch = 18;

// The rows' captions, in English; each is translated where it is drawn.
constexpr std::array<std::u16string_view, 6> kCaptions = {
    TrNoop(u"Birthday Analysis"), TrNoop(u"Chinese test"),    TrNoop(u"Past Life Analysis"),
    TrNoop(u"The Color Test"),    TrNoop(u"The Symbol Test"), TrNoop(u"Stress Pictures")};

// The menu's named places by mode: its rows from origin, Home, the title
// and the heading above the rows.
struct MenuLayout {
  int centreShift;
  POINT origin;
  POINT home;
  POINT title;
  POINT heading;
};

constexpr MenuLayout kMenuPortrait{0, {10, 66}, {15, 288}, {10, 10}, {10, 40}};
constexpr MenuLayout kMenuLandscape{40, {50, 66}, {55, 212}, {50, 10}, {50, 40}};
constexpr MenuLayout kMenuSquare{0, {10, 66}, {15, 212}, {10, 10}, {10, 40}};
constexpr core::ByMode<MenuLayout> kMenuLayouts =
    core::SameWhenDoubled<MenuLayout>(
        kMenuPortrait, kMenuLandscape, kMenuSquare, {40, {50, 66}, {55, 288}, {50, 10}, {50, 40}});

const MenuLayout& MenuGeometry() { return kMenuLayouts[core::display.DisplayMode]; }


constexpr SIZE kRowSize{220, 16};
RECT RowArea(const MenuLayout& g, int k) { return core::RectAt({g.origin.x, kRowTop + kRowPitch * k}, kRowSize); }

// Opens the birthday screen on the signs or on the past life.
void OpenBirthday(bool pastLife) {
  core::stores.PastLifeLayout = pastLife;
  core::SwitchScreen(core::ScreenId::kBirthday);
}

int RowTop(int k) { return kRowTop + kRowPitch * k; }

}  // namespace

void PaintUpdatesMenu(HDC dc) {
  core::ClearAnswerSheet();
  core::textBox.ScrollLine = 0;
  const MenuLayout& g = MenuGeometry();
  core::display.CentreShift = g.centreShift;
  core::display.LayoutOrigin = g.origin;
  std::vector<RECT> bars;
  if (machine.SubState == 0)
    for (int k = 0; k < static_cast<int>(kCaptions.size()); ++k)
      bars.push_back(draw::MenuRowBarCover({g.origin.x, RowTop(k)}));
  core::ClearAnswerSlots();
  // The whole menu stays as it is while it is shown; a page other than the
  // menu's draws its background alone.
  const bool shown = machine.SubState == 0;
  enum Layer { kMenu, kBackgroundAlone };
  draw::DrawStaticLayer(dc, shown ? kMenu : kBackgroundAlone, [&](HDC layer) {
    draw::DrawTiledBackground(layer, draw::bitmaps::kUpdatesBackground, bars);
    if (!shown) return;
    draw::DrawPairTransparent(layer, draw::bitmaps::kUpdatesMenuTitle, g.title, draw::kTitleKey, Placement::Screen);
    draw::DrawPairTransparent(layer, draw::bitmaps::kHome, g.home, draw::kPinkKey, Placement::Screen);
    draw::DrawPairTransparent(layer, draw::bitmaps::kUpdatesHeading, g.heading, draw::kHeadingKey, Placement::Screen);
    HGDIOBJ old = SelectObject(layer, draw::MakeFont(kMenuCaptionFont));
    for (int k = 0; k < static_cast<int>(kCaptions.size()); ++k) {
      const int y = RowTop(k);
      draw::DrawPairTransparent(layer, draw::bitmaps::kMenuRowBar, {g.origin.x, y}, draw::kPinkKey, Placement::Screen);
      DrawMenuCaption(layer, g.centreShift, y, Tr(kCaptions[k]));
    }
    SelectObject(layer, old);
  });
}

// Rows 0 and 2 open the birthday screen; the others start their test
// (GameIndex 33-36) in the game runner.
void UpdatesMenuPenDown(int x, int y) {
  if (machine.SubState != 0) return;
  const MenuLayout& g = MenuGeometry();
  if (x >= g.origin.x && x <= g.origin.x + kRowSize.cx) {
    for (int k = 0; k < static_cast<int>(kCaptions.size()); ++k) {
      if (!draw::Inside(x, y, RowArea(g, k))) continue;
      static constexpr int kGameOfRow[] = {0, 33, 0, 34, 35, 36};
      if (k == 0) OpenBirthday(false);
      else if (k == 2) OpenBirthday(true);
      else StartGame(kGameOfRow[k]);
      return;
    }
  }
  if (draw::OnNavButton(x, y, g.home)) {
    machine.SubState = 0;
    core::SwitchScreen(core::ScreenId::kHome);
  }
}


void AddUpdatesMenuTargets(draw::Targets& into) {
  if (machine.SubState != 0) return;
  const MenuLayout& g = MenuGeometry();
  for (int k = 0; k < static_cast<int>(kCaptions.size()); ++k) draw::AddTarget(into, Tr(kCaptions[k]), RowArea(g, k));
  draw::AddTarget(into, Tr(u"Home"), draw::NavButtonRect(g.home), true);
}
const draw::Unit kUpdatesMenuScreen{
    .paint = PaintUpdatesMenu,
    .penDown = UpdatesMenuPenDown,
    .targets = AddUpdatesMenuTargets,
    // Translators: the screen's name, read out by the browser's mirror.
    .name = [] { return std::u16string(Tr(u"More: updates")); },
};

}  // namespace games
