// Display modes: the classification of the device screen, the mapping of
// logical layout units to device pixels, and the invalidation helpers that
// keep painting and hit-testing in step.
#pragma once

#include "platform/api.h"

namespace core {

using platform::POINT;
using platform::RECT;

constexpr int kUnsupportedMode = 8;

struct Display {
  int DisplayMode = 0;        // 1-7; 8 when the start-up size is unsupported
  double ScaleFactor = 1.0;   // horizontal and vertical, always equal
  POINT ExtraOffset;          // logical units, each 0 or 40
  int CentreShift = 0;        // logical units, 0 or 40
  POINT LayoutOrigin;         // the current screen's block of controls
  int ScreenWidth = 0;        // device pixels of the size last classified
  int ScreenHeight = 0;
};

extern Display display;

// How a device size is classified: its DisplayMode (8 when unsupported)
// and, for the taller and wider sizes folded into modes 1-4, their offset.
// Taller and wider sizes are served when their longer side has room for the
// 320-unit layout and its 40-unit offset, up to the 800 pixels that the
// background art covers; shorter or longer ones are unsupported.
struct ScreenClass {
  int mode = kUnsupportedMode;
  POINT extra;
};
ScreenClass ClassifyScreen(int width, int height);

bool IsDoubledMode(int mode);
inline bool Doubled() { return IsDoubledMode(display.DisplayMode); }
// Device pixels per logical unit: 2 in the doubled modes, 1 otherwise.
inline int Scale() { return Doubled() ? 2 : 1; }

// The caption bar's height plus what the mode's shell adds to it.
int CaptionAdjustFor(int captionHeight, int mode);

// Start-up: sets DisplayMode and ScaleFactor; false when unsupported.
bool ClassifyAtStartup(int width, int height);
// Every paint and every settings or position change: a supported size sets
// everything start-up derives from it (DisplayMode, ScaleFactor,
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

void InvalidateLogicalRect(int left, int top, int right, int bottom);
void InvalidatePageArea(int height);
void InvalidatePanelArea();
RECT PanelArea();

}  // namespace core
