// The composite pieces screens are drawn from: filled rectangles, lines,
// buttons, the screen header, the page and panel frames and the game frame.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/api.h"
#include "core/display.h"
#include "draw/palette.h"

namespace draw {

using platform::COLORREF;
using platform::HDC;
using core::Placement;
using core::Point;
using core::Rect;
using core::Size;

// Positions of the current screen's push buttons, written by its painter
// and read by its pen handlers.
struct ButtonLayout {
  platform::POINT ButtonPos1;
  platform::POINT ButtonPos2;
  platform::POINT ButtonPos3;
  platform::SIZE ButtonSize;
  bool ButtonHeld = false;  // the pen holds one of the screen's push buttons down
  // Which of the navigation row's arrows were drawn last (Home always is).
  bool NextDrawn = false;
  bool PreviousDrawn = false;
  bool NavigationDrawn = false;
};
extern ButtonLayout buttons;

// What draw keeps for the screens between paints (the push buttons' places)
// back to what it is when the program is loaded; the keyboard and the
// panels reset their own state through their records.
void ResetDrawState();

inline constexpr int kNavButtonWidth = 32;
inline constexpr int kNavButtonHeight = 28;

// Whether (x, y) lies in r, edges included, as every tap test of the
// program counts them.
constexpr bool Inside(int x, int y, const platform::RECT& r) {
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// Where a navigation button (Home, Next, Previous, Back: the 32 x 28
// arrows) whose top left is at answers, and whether a tap hits it.
constexpr platform::RECT NavButtonRect(platform::POINT at) {
  return platform::RECT{at.x, at.y, at.x + kNavButtonWidth, at.y + kNavButtonHeight};
}
constexpr bool OnNavButton(int x, int y, platform::POINT at) { return Inside(x, y, NavButtonRect(at)); }

// Whether the paint can reach some of a logical rectangle, and whether
// everything it can reach lies within one (what lies wholly under an opaque
// rectangle drawn later need not be drawn then).
bool Reaches(HDC dc, const platform::RECT& logical, Placement placement = Placement::Screen);
bool PaintLiesWithin(HDC dc, const platform::RECT& logical, Placement placement = Placement::Screen);

void FillLogicalRect(HDC dc, COLORREF colour, const Rect& logical, Placement placement = Placement::Screen);
// Fills rectangles given in device pixels, with one brush.
void FillDeviceRects(HDC dc, COLORREF colour, std::span<const platform::RECT> rects);
// The parts of area that none of the covered rectangles reach (all in
// device pixels): where a background still has to be painted under boxes
// that the same paint draws opaque over it.
std::vector<platform::RECT> Uncovered(const platform::RECT& area, std::span<const platform::RECT> covered);
// Fills a logical rectangle except where covered (device pixels) lies.
void FillLogicalRectAround(HDC dc, COLORREF colour, const platform::RECT& area,
                           std::span<const platform::RECT> covered, Placement placement = Placement::Screen);
void DrawLine(HDC dc, COLORREF colour, Point from, Point to, Placement placement = Placement::Screen);
// The push buttons' corners: not rounded.
inline constexpr Size kSquareCorners{0, 0};
// A push button in box (screen-placed) with corners rounded by corner and
// its caption centred in the button's font.
void DrawRoundButton(HDC dc, std::u16string_view caption, const Rect& box, Size corner, COLORREF fill,
                     COLORREF captionColour);
void DrawScreenHeader(HDC dc, int tabWidth, std::u16string_view title);
// The white screen under a header of word strips with a title tab from
// x 4 to tabRight, filling the margins of wider and taller screens; the
// white is left out where covered lies (device pixels the caller paints
// opaque afterwards).
void DrawFramedHeader(HDC dc, int tabRight, std::span<const platform::RECT> covered = {});
// Its top band alone (the strips, the rule and the title tab), which covers
// everything drawn there since: a screen that draws its frame once repaints
// the band before it draws over it again.
void DrawFramedHeaderBand(HDC dc, int tabRight);
// Header strips in the bands above and below the layout of taller screens.
void FillTallerBands(HDC dc);
// Fills the margins that taller and wider screens leave around the layout.
void FillExtraMargins(HDC dc, COLORREF colour);
void DrawPageFrame(HDC dc, std::u16string_view title);
// covered: as for DrawFramedHeader.
void DrawPanelFrame(HDC dc, std::u16string_view title, std::span<const platform::RECT> covered = {});
// Where the panel frame lies (frames.PanelFrameHeight high), in device
// pixels: it is opaque all over.
platform::RECT PanelFrameRect();
// The close box as the frame's top bar draws it (logical units of the
// frame, edges included), for the target that names it: the ring and a
// finger find it there, and its centre lies in the frames' tap areas.
inline constexpr platform::RECT kFrameCloseBox{213, 2, 231, 20};
// The Home, Next and Previous buttons of the question screen and the game
// frame: on a grey bar at the bottom of screens 320 units high, at the top
// right of the others.
struct NavigationRow {
  platform::POINT home, next, previous;
  bool bottomBar;
};
NavigationRow NavigationRowFor(core::DisplayMode mode);
// What the row's grey bar covers opaque (nothing where it has none), in
// device pixels: for DrawFramedHeader's covered when the row is drawn.
std::vector<platform::RECT> NavigationBarCover(const NavigationRow& row);
// Hands the row to the pen handlers as ButtonPos1-3 (Home, Next, Previous).
void PlaceNavigationRow(const NavigationRow& row);
void DrawNavigationRow(HDC dc, const NavigationRow& row, bool next, bool previous);
// covered: as for DrawFramedHeader.
void DrawGameFrame(HDC dc, std::u16string_view title, int tabWidth, bool showCounter, int page, int pages,
                   bool showButtons, bool forceNext, std::span<const platform::RECT> covered = {});


}  // namespace draw
