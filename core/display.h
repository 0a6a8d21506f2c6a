// Display modes: the classification of the device screen, the mapping of
// logical layout units to device pixels, and the invalidation helpers that
// keep painting and hit-testing in step.
#pragma once

#include <span>

#include "platform/api.h"

namespace core {

using platform::POINT;
using platform::RECT;

// The value types layouts are written in: logical rectangles (right and
// bottom exclusive), points and sizes.
using Rect = platform::RECT;
using Point = platform::POINT;
using Size = platform::SIZE;

// The kinds of device screen: the logical screen the layouts are drawn on,
// and whether every logical unit is two device pixels (the doubled modes).
enum class DisplayMode : int {
  kNone = 0,              // not classified yet
  kPortrait = 1,          // 240 x 320
  kLandscape = 2,         // 320 x 240
  kPortraitDoubled = 3,   // 480 x 640
  kLandscapeDoubled = 4,  // 640 x 480
  kSquare = 5,            // 240 x 240
  kSquareDoubled = 6,     // 480 x 480
  kLargeSquare = 7,       // 320 x 320
  kUnsupported = 8,       // a start-up size the program does not serve
};

// A layout table: one entry for each display mode, as a screen's painter,
// pen handlers, repaints and targets all read it.
template <typename T>
struct ByMode {
  T portrait, landscape, portraitDoubled, landscapeDoubled, square, squareDoubled, largeSquare;
  // The entry of a mode; before the screen is classified, the portrait one.
  constexpr const T& operator[](DisplayMode mode) const {
    switch (mode) {
      case DisplayMode::kLandscape: return landscape;
      case DisplayMode::kPortraitDoubled: return portraitDoubled;
      case DisplayMode::kLandscapeDoubled: return landscapeDoubled;
      case DisplayMode::kSquare: return square;
      case DisplayMode::kSquareDoubled: return squareDoubled;
      case DisplayMode::kLargeSquare: return largeSquare;
      default: return portrait;
    }
  }
};

// A table whose doubled modes are laid out as their single ones: the
// layouts are in logical units, which the doubled modes only scale.
template <typename T>
constexpr ByMode<T> SameWhenDoubled(const T& portrait, const T& landscape, const T& square, const T& largeSquare) {
  return {portrait, landscape, portrait, landscape, square, square, largeSquare};
}

// A rectangle from its top left and size; its top left.
constexpr Rect RectAt(Point topLeft, Size size) {
  return {topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy};
}
constexpr Point TopLeft(const Rect& r) { return {r.left, r.top}; }
// A rectangle or a point moved by an offset.
constexpr Rect Moved(const Rect& r, Point by) { return platform::OffsetRect(r, by.x, by.y); }
constexpr Point Moved(Point p, Point by) { return {p.x + by.x, p.y + by.y}; }
// The rectangle without its last row: where a button answers a release.
constexpr Rect WithoutLastRow(Rect r) {
  --r.bottom;
  return r;
}
// Row k of a column whose rows lie pitch units apart, from its first row.
constexpr Rect RowOf(const Rect& first, int pitch, int k) { return Moved(first, {0, pitch * k}); }

struct ModeTraits {
  int width;   // the logical screen, in units
  int height;
  bool doubled;
};

constexpr ModeTraits TraitsOf(DisplayMode mode) {
  switch (mode) {
    case DisplayMode::kPortrait: return {240, 320, false};
    case DisplayMode::kLandscape: return {320, 240, false};
    case DisplayMode::kPortraitDoubled: return {240, 320, true};
    case DisplayMode::kLandscapeDoubled: return {320, 240, true};
    case DisplayMode::kSquare: return {240, 240, false};
    case DisplayMode::kSquareDoubled: return {240, 240, true};
    case DisplayMode::kLargeSquare: return {320, 320, false};
    case DisplayMode::kNone:
    case DisplayMode::kUnsupported: break;
  }
  return {0, 0, false};
}

// The sets of modes the layouts tell apart, named once.
constexpr bool IsDoubled(DisplayMode m) { return TraitsOf(m).doubled; }            // 3, 4, 6
constexpr bool IsWide(DisplayMode m) { return TraitsOf(m).width == 320; }          // 2, 4, 7
constexpr bool IsTall(DisplayMode m) { return TraitsOf(m).height == 320; }         // 1, 3, 7
constexpr bool IsLow(DisplayMode m) { return TraitsOf(m).height == 240; }          // 2, 4, 5, 6
constexpr bool IsLandscape(DisplayMode m) { return IsWide(m) && IsLow(m); }        // 2, 4
constexpr bool IsPortrait(DisplayMode m) { return TraitsOf(m).width == 240 && IsTall(m); }  // 1, 3
constexpr bool IsSmallSquare(DisplayMode m) { return TraitsOf(m).width == 240 && IsLow(m); }  // 5, 6
// The shift that centres a 240-unit-wide layout on a 320-unit-wide screen.
constexpr int CentreShiftOf(DisplayMode m) { return IsWide(m) ? 40 : 0; }

struct Display {
  core::DisplayMode DisplayMode = core::DisplayMode::kNone;
  POINT ExtraOffset;          // logical units, each 0 or 40
  int CentreShift = 0;        // logical units, 0 or 40
  POINT LayoutOrigin;         // the current screen's block of controls
  int ScreenWidth = 0;        // device pixels of the size last classified
  int ScreenHeight = 0;
};

extern Display display;

// How a device size is classified: its DisplayMode (kUnsupported when the
// program does not serve it) and, for the taller and wider sizes folded
// into the portrait and landscape modes, their offset. Taller and wider
// sizes are served when their longer side has room for the 320-unit layout
// and its 40-unit offset, up to the 800 pixels that the background art
// covers; shorter or longer ones are unsupported.
struct ScreenClass {
  DisplayMode mode = DisplayMode::kUnsupported;
  POINT extra;
};
ScreenClass ClassifyScreen(int width, int height);

inline DisplayMode Mode() { return display.DisplayMode; }
inline bool Doubled() { return IsDoubled(display.DisplayMode); }
// Device pixels per logical unit (the ScaleFactor, both ways): 2 in the
// doubled modes, 1 otherwise.
inline int Scale() { return Doubled() ? 2 : 1; }

// The caption bar's height plus what the mode's shell adds to it.
int CaptionAdjustFor(int captionHeight, DisplayMode mode);

// Start-up: sets DisplayMode; false when unsupported.
bool ClassifyAtStartup(int width, int height);
// Every paint and every settings or position change: a supported size sets
// everything start-up derives from it (DisplayMode and with it the scale,
// CaptionAdjust) and its ExtraOffset (zero for a regular size); an
// unsupported one keeps all of them. True when the screen changed, so
// that everything must be laid out and painted again.
bool Reclassify();

// The whole device screen in screen-placed logical units (rounded out):
// the area that backgrounds and the bottom panels must reach.
RECT ScreenExtent();
// How far the device screen reaches beyond the layout of its mode (with
// its offset) to the right and below, in logical units: zero for the
// regular, taller and wider sizes the layouts were drawn for.
POINT ScreenSlack();

enum class Placement { Screen, Page };

// A logical point or rectangle in device pixels. Screen-placed elements get
// ExtraOffset; page-placed ones only scale.
POINT ToDevice(POINT logical, Placement placement);
RECT ToDevice(const RECT& logical, Placement placement);

// A tap in device pixels as logical units of a screen or panel (halved in
// doubled modes, minus ExtraOffset) or of a page (halved only).
POINT MapTap(int deviceX, int deviceY, Placement placement);

void InvalidateLogicalRect(const Rect& logical);
// Several rectangles invalidated together and repainted in one paint.
void InvalidateLogicalRects(std::span<const platform::RECT> rects);
void InvalidatePageArea(int height);
void InvalidatePanelArea();
RECT PanelArea();

}  // namespace core
