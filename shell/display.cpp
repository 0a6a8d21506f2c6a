/*
 * Sorts a screen size into a numbered layout mode and converts between logical layout coordinates
 * and device pixels. The classifying functions write the mode, and where it applies the scale or
 * extra offset, into the shared display, which the conversions and invalidations read, so
 * classification comes first. ToDevice adds the offset before it scales; MapTap undoes the two
 * steps in reverse order.
 */
#include "shell/display.h"

#include "shell/app.h"
#include "shell/screens.h"

namespace shell {

using namespace platform;

Display display;

// A regular size fits a layout exactly; a folded one centres a smaller layout by an offset in
// logical pixels. 480x800 gives mode 3 with {0, 40}: the 640-pixel layout plus 80 device pixels
// above and below.
ScreenClass ClassifyScreen(int w, int h) {
  const POINT taller{0, 40};
  const POINT wider{40, 0};
  auto regular = [](int mode) { return ScreenClass{mode, false, {}}; };
  auto folded = [](int mode, POINT extra) { return ScreenClass{mode, true, extra}; };
  switch (w) {
    case 240:
      if (h == 320) return regular(1);
      if (h == 240) return regular(5);
      if (h > 320) return folded(1, taller);
      return {};
    case 320:
      if (h == 240) return regular(2);
      if (h == 320) return regular(7);
      return {};
    case 480:
      if (h == 640) return regular(3);
      if (h == 480) return regular(6);
      // A width with its own case does not reach the default branch, so the wide 240-high form is
      // repeated here and under 640.
      if (h == 240) return folded(2, wider);
      if (h > 640) return folded(3, taller);
      return {};
    case 640:
      if (h == 480) return regular(4);
      if (h == 240) return folded(2, wider);
      return {};
    default:
      if (w > 320 && h == 240) return folded(2, wider);
      if (w > 640 && h == 480) return folded(4, wider);
      return {};
  }
}

bool IsDoubledMode(int mode) { return mode == 3 || mode == 4 || mode == 6; }

bool ClassifyAtStartup(int width, int height) {
  const ScreenClass c = ClassifyScreen(width, height);
  display.DisplayMode = c.mode;
  display.ScaleFactor = IsDoubledMode(c.mode) ? 2.0 : 1.0;
  return c.mode != kUnsupportedMode;
}

void Reclassify() {
  const ScreenClass c = ClassifyScreen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  // An unsupported size leaves the previous mode and offset in force.
  if (c.mode == kUnsupportedMode) return;
  display.DisplayMode = c.mode;
  if (c.folded) display.ExtraOffset = c.extra;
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

// With doubling and an offset of {0, 40}, a Screen tap at (20, 120) halves to (10, 60) and ends at
// (10, 20).
POINT MapTap(int deviceX, int deviceY, Placement placement) {
  POINT p{deviceX, deviceY};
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

// Pages are laid out without the extra offset, so it is added only while none is open.
// UpdateWindow then has the area painted before this returns.
void InvalidateLogicalRect(int left, int top, int right, int bottom) {
  if (machine.PageId == 0) {
    left += display.ExtraOffset.x;
    right += display.ExtraOffset.x;
    top += display.ExtraOffset.y;
    bottom += display.ExtraOffset.y;
  }
  RECT r{left, top, right, bottom};
  if (display.DisplayMode != 7) {
    const double s = display.ScaleFactor;
    r = RECT{static_cast<LONG>(left * s), static_cast<LONG>(top * s), static_cast<LONG>(right * s),
             static_cast<LONG>(bottom * s)};
  }
  InvalidateRect(app.MainWindow, &r, FALSE);
  UpdateWindow(app.MainWindow);
}

void InvalidatePageArea(int height) {
  const RECT r = Doubled() ? RECT{0, 0, 480, 2 * height} : RECT{0, 0, 240, height};
  InvalidateRect(app.MainWindow, &r, FALSE);
  UpdateWindow(app.MainWindow);
}

RECT PanelArea() {
  const POINT e = display.ExtraOffset;
  switch (display.DisplayMode) {
    case 1:
    case 3:
      return e == POINT{0, 40} ? RECT{0, 260, 240, 400} : RECT{0, 220, 240, 320};
    case 2:
    case 4:
      // The left edge of -40 becomes 0 once InvalidateLogicalRect adds the offset, so the strip
      // also covers the left margin.
      return e == POINT{40, 0} ? RECT{-40, 140, 400, 240} : RECT{0, 140, 320, 240};
    case 5:
    case 6:
      return RECT{0, 140, 240, 240};
    default:
      return RECT{0, 220, 320, 320};
  }
}

void InvalidatePanelArea() {
  const RECT r = PanelArea();
  InvalidateLogicalRect(r.left, r.top, r.right, r.bottom);
}

}  // namespace shell
