// Drawing the program's bitmaps: opaque, transparent, stretched and the
// full-screen background. Positions are logical units; sizes are device
// pixels of the member drawn.
#pragma once

#include <span>

#include "platform/api.h"
#include "core/display.h"
#include "draw/bitmap_ids.h"
#include "draw/bitmap_pair.h"
#include "draw/palette.h"

namespace draw {

using platform::COLORREF;
using platform::HDC;
using core::Placement;
using core::Point;
using core::Rect;
using core::Size;

void DrawBitmapOpaque(HDC dc, int id, Size size, Point at, Placement placement);
void DrawBitmapTransparent(HDC dc, int id, Size size, Point at, COLORREF key, Placement placement);
// The part of the bitmap of sourceSize at sourceAt (device pixels of the
// bitmap) stretched to destSize device pixels at the logical point at.
void DrawBitmapStretched(HDC dc, int id, Size sourceSize, Point sourceAt, Point at, Size destSize);
// The screen's background picture, except where covered lies (device
// pixels that the paint covers opaque afterwards).
void DrawBackground(HDC dc, std::span<const platform::RECT> covered = {});
// A 448 x 448 background unscaled at the device origin, tiled two by two on
// doubled screens, except where covered lies (device pixels that the paint
// covers opaque afterwards).
void DrawTiledBackground(HDC dc, const SingleBitmap& background, std::span<const platform::RECT> covered = {});
// The part of a menu row bar (bitmaps::kMenuRowBar) that its picture fills
// opaque, in logical units from its top left, the same in both sizes.
inline constexpr platform::RECT kMenuRowBarOpaque{8, 0, 211, 15};
// That part of a bar drawn at logical (x, y), screen-placed, in device pixels.
platform::RECT MenuRowBarCover(Point at);
// A transparent draw at a position given in device pixels, for the few
// places that place a bitmap more finely than a logical unit.
void DrawBitmapTransparentAtDevice(HDC dc, int id, Size size, Point device, COLORREF key);
// Copies a block of what is on screen (logical units, screen-placed).
void CopyScreenBlock(HDC dc, Point from, Size size, Point to);

// A piece of a bitmap: its top left width x height device pixels, at a
// logical position.
struct BitmapPiece {
  platform::POINT at;
  int width;
  int height;
};

// A bitmap whose rows are all alike (plain columns), its first row stretched
// down each of the device rectangles from its left edge: one transfer
// however tall the rectangle, instead of one per piece of the bitmap's height.
void DrawPlainColumnsDown(HDC dc, int id, std::span<const platform::RECT> device);

// A whole single bitmap with each of its pixels a logical unit (stretched
// on the doubled screens), its top left at a screen-placed point.
void DrawSingleScaled(HDC dc, const SingleBitmap& bitmap, Point at);
// A single bitmap at its own size.
void DrawSingleOpaque(HDC dc, const SingleBitmap& bitmap, Point at, Placement placement);
// The member of a pair for the current DisplayMode, at its own size.
void DrawPairOpaque(HDC dc, const BitmapPair& pair, Point at, Placement placement);
void DrawPairTransparent(HDC dc, const BitmapPair& pair, Point at, COLORREF key, Placement placement);


}  // namespace draw
