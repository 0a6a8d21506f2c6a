/*
 * Sorts a device size into a display mode plus an optional 40-unit offset, keeps the result in one
 * shared record, and converts between device pixels and logical units from it. Start-up records
 * the mode and size; Reclassify also sets the offset and the caption adjustment, so positions on a
 * folded size are right only after it has run. The exported invalidation helpers turn logical
 * areas into window areas and force the paint before returning, so callers must change their state
 * first.
 */
#include "core/display.h"

#include <algorithm>

#include "core/machine.h"

namespace core {

using namespace platform;

Display display;

namespace {

// The largest device width or height the background art covers.
constexpr int kLargestSide = 800;

// The longer side of a taller or wider screen: room for the 320-unit
// layout and its 40-unit offset, and no more than the background art.
bool ServesLongerSide(int side, int scale) { return side >= (320 + 40) * scale && side <= kLargestSide; }

}  // namespace

// The regular sizes are matched exactly before the folded ranges are tried. A folded size needs an
// exact short side and a longer side of at least 360 units and at most 800 pixels: 240 x 400
// becomes portrait with offset (0, 40), while 480 x 700 is refused because 700 is below 720.
ScreenClass ClassifyScreen(int w, int h) {
  using enum DisplayMode;
  const POINT taller{0, 40};
  const POINT wider{40, 0};
  auto regular = [](DisplayMode mode) { return ScreenClass{mode, {}}; };
  auto folded = [](DisplayMode mode, POINT extra) { return ScreenClass{mode, extra}; };
  if (w == 240 && h == 320) return regular(kPortrait);
  if (w == 320 && h == 240) return regular(kLandscape);
  if (w == 480 && h == 640) return regular(kPortraitDoubled);
  if (w == 640 && h == 480) return regular(kLandscapeDoubled);
  if (w == 240 && h == 240) return regular(kSquare);
  if (w == 480 && h == 480) return regular(kSquareDoubled);
  if (w == 320 && h == 320) return regular(kLargeSquare);
  if (w == 240 && ServesLongerSide(h, 1)) return folded(kPortrait, taller);
  if (w == 480 && ServesLongerSide(h, 2)) return folded(kPortraitDoubled, taller);
  if (h == 240 && ServesLongerSide(w, 1)) return folded(kLandscape, wider);
  if (h == 480 && ServesLongerSide(w, 2)) return folded(kLandscapeDoubled, wider);
  return {};
}

int CaptionAdjustFor(int captionHeight, DisplayMode mode) {
  if (mode == DisplayMode::kLargeSquare) return captionHeight + 4;
  return captionHeight + (IsDoubled(mode) ? 6 : 3);
}

bool ClassifyAtStartup(int width, int height) {
  const ScreenClass c = ClassifyScreen(width, height);
  display.DisplayMode = c.mode;
  display.ScreenWidth = width;
  display.ScreenHeight = height;
  return c.mode != DisplayMode::kUnsupported;
}

bool Reclassify() {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  const ScreenClass c = ClassifyScreen(width, height);
  if (c.mode == DisplayMode::kUnsupported) return false;
  // The old values are copied before the writes so that the return can compare against them.
  // CaptionAdjust is not compared, so a caption change alone returns false.
  const Display before = display;
  display.DisplayMode = c.mode;
  display.ExtraOffset = c.extra;
  display.ScreenWidth = width;
  display.ScreenHeight = height;
  app.CaptionAdjust = CaptionAdjustFor(GetSystemMetrics(SM_CYCAPTION), c.mode);
  return display.DisplayMode != before.DisplayMode || display.ExtraOffset != before.ExtraOffset ||
         display.ScreenWidth != before.ScreenWidth || display.ScreenHeight != before.ScreenHeight;
}

RECT ScreenExtent() {
  const int s = Scale();
  const POINT e = display.ExtraOffset;
  // Adding s - 1 rounds a half unit up at the far edges. At 480 x 800, with scale 2 and offset (0,
  // 40), the result is {0, -40, 240, 360}.
  return RECT{-e.x, -e.y, (display.ScreenWidth + s - 1) / s - e.x, (display.ScreenHeight + s - 1) / s - e.y};
}

POINT ScreenSlack() {
  const POINT e = display.ExtraOffset;
  const ModeTraits layout = TraitsOf(display.DisplayMode);
  const int width = layout.width + 2 * e.x;
  // The offset counts twice, as a margin above and below: 240 x 432 leaves 432 - 400 = 32. Folded
  // heights of 360 to 399 units give a negative slack, which moves the bottom panel up.
  const int height = layout.height + 2 * e.y;
  // Rounded down, so that what is placed at the far edges stays whole.
  const int s = Scale();
  return POINT{display.ScreenWidth / s - width, display.ScreenHeight / s - height};
}

POINT ToDevice(POINT p, Placement placement) {
  const int s = Scale();
  if (placement == Placement::Screen) {
    p.x += display.ExtraOffset.x;
    p.y += display.ExtraOffset.y;
  }
  return POINT{p.x * s, p.y * s};
}

RECT ToDevice(const RECT& r, Placement placement) {
  const POINT topLeft = ToDevice(POINT{r.left, r.top}, placement);
  const POINT bottomRight = ToDevice(POINT{r.right, r.bottom}, placement);
  return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

POINT MapTap(int deviceX, int deviceY, Placement placement) {
  POINT p{deviceX, deviceY};
  // Halving must come before the subtraction because the offset is in logical units: at 480 x 800
  // a tap at y 100 becomes 50, then 10.
  if (Doubled()) {
    p.x /= 2;
    p.y /= 2;
  }
  if (placement == Placement::Screen) {
    p.x -= display.ExtraOffset.x;
    p.y -= display.ExtraOffset.y;
  }
  return p;
}

namespace {

void InvalidateLogicalOnly(Rect logical) {
  // With a page open the rectangle counts as page-placed and is only scaled. The paint is left to
  // the caller, so several rectangles can share one.
  if (!machine.PageOpen()) logical = Moved(logical, display.ExtraOffset);
  const int s = Scale();
  const RECT r{logical.left * s, logical.top * s, logical.right * s, logical.bottom * s};
  InvalidateRect(app.MainWindow, &r, FALSE);
}

}  // namespace

void InvalidateLogicalRect(const Rect& logical) {
  InvalidateLogicalOnly(logical);
  UpdateWindow(app.MainWindow);
}

void InvalidateLogicalRects(std::span<const RECT> rects) {
  for (const RECT& r : rects) InvalidateLogicalOnly(r);
  UpdateWindow(app.MainWindow);
}

void InvalidatePageArea(int height) {
  const RECT r = Doubled() ? RECT{0, 0, 480, 2 * height} : RECT{0, 0, 240, height};
  InvalidateRect(app.MainWindow, &r, FALSE);
  UpdateWindow(app.MainWindow);
}

RECT PanelArea() {
  const POINT e = display.ExtraOffset;
  RECT r;
  switch (display.DisplayMode) {
    case DisplayMode::kPortrait:
    case DisplayMode::kPortraitDoubled:
      // The folded rectangles are larger so that they reach the bottom edge with or without the
      // offset added later. At 240 x 400 that is rows 260 to 400 while a page is open, and 300 to
      // 440, cut off by the window, otherwise.
      r = e == POINT{0, 40} ? RECT{0, 260, 240, 400} : RECT{0, 220, 240, 320};
      break;
    case DisplayMode::kLandscape:
    case DisplayMode::kLandscapeDoubled:
      r = e == POINT{40, 0} ? RECT{-40, 140, 400, 240} : RECT{0, 140, 320, 240};
      break;
    case DisplayMode::kSquare:
    case DisplayMode::kSquareDoubled: r = RECT{0, 140, 240, 240}; break;
    default: r = RECT{0, 220, 320, 320}; break;
  }
  // The band sits on the physical bottom edge and spans the whole width.
  const RECT extent = ScreenExtent();
  const int down = ScreenSlack().y;
  return RECT{std::min(r.left, extent.left), r.top + down, std::max(r.right, extent.right),
              std::max<LONG>(r.bottom + down, extent.bottom)};
}

void InvalidatePanelArea() {
  InvalidateLogicalRect(PanelArea());
}

}  // namespace core
