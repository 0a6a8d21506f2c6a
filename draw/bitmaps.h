// Drawing the program's bitmaps: opaque, transparent, stretched and the
// full-screen background. Positions are logical units; sizes are device
// pixels of the member drawn.
#pragma once

#include "platform/api.h"
#include "core/display.h"
#include "draw/palette.h"

namespace draw {

using platform::COLORREF;
using platform::HDC;
using core::Placement;


// A picture with a small member (modes 1, 2, 5, 7) and a large member
// (doubled modes 3, 4, 6), each with its own size in pixels.
struct BitmapPair {
  int smallId;
  int largeId;
  int smallWidth;
  int smallHeight;
  int largeWidth;
  int largeHeight;
};

// The usual pair: the large member is exactly twice the small one.
constexpr BitmapPair Pair(int smallId, int largeId, int width, int height) {
  return BitmapPair{smallId, largeId, width, height, 2 * width, 2 * height};
}

void DrawBitmapOpaque(HDC dc, int id, int width, int height, int x, int y, Placement placement);
void DrawBitmapTransparent(HDC dc, int id, int width, int height, int x, int y, COLORREF key,
                           Placement placement);
void DrawBitmapStretched(HDC dc, int id, int srcWidth, int srcHeight, int srcX, int srcY, int x, int y,
                         int destWidth, int destHeight);
void DrawBackground(HDC dc);
// A 448 x 448 background unscaled at the device origin, tiled two by two on
// doubled screens.
void DrawTiledBackground(HDC dc, int id);
// A transparent draw at a position given in device pixels, for the few
// places that place a bitmap more finely than a logical unit.
void DrawBitmapTransparentAtDevice(HDC dc, int id, int width, int height, platform::POINT device, COLORREF key);
// Copies a block of what is on screen (logical units, screen-placed).
void CopyScreenBlock(HDC dc, int srcX, int srcY, int width, int height, int x, int y);

// The member of a pair for the current DisplayMode, at its own size.
void DrawPairOpaque(HDC dc, const BitmapPair& pair, int x, int y, Placement placement);
void DrawPairTransparent(HDC dc, const BitmapPair& pair, int x, int y, COLORREF key, Placement placement);

// The shared bitmaps.
namespace bitmaps {
inline constexpr int kBackground = 474;
inline constexpr int kHeaderStrip = 326;
inline constexpr BitmapPair kFrameTop{436, 319, 240, 26, 480, 52};
inline constexpr BitmapPair kFrameBottom = Pair(424, 425, 240, 10);
inline constexpr BitmapPair kFrameLeft = Pair(426, 427, 4, 30);
inline constexpr BitmapPair kFrameRight = Pair(428, 429, 4, 30);
inline constexpr BitmapPair kTabLeft = Pair(414, 415, 4, 30);
inline constexpr BitmapPair kTabRight = Pair(416, 417, 4, 30);
inline constexpr BitmapPair kArrowLeft = Pair(320, 321, 32, 28);
inline constexpr BitmapPair kHome = Pair(322, 323, 32, 28);
inline constexpr BitmapPair kArrowRight = Pair(324, 325, 32, 28);
inline constexpr BitmapPair kCloseBox = Pair(347, 348, 17, 17);
inline constexpr BitmapPair kScrollUp{469, 466, 14, 7, 21, 11};
inline constexpr BitmapPair kScrollDown{467, 468, 14, 7, 21, 11};
inline constexpr BitmapPair kPanelButton = Pair(473, 470, 210, 31);
inline constexpr BitmapPair kPanelButtonPressed = Pair(471, 472, 210, 31);
}  // namespace bitmaps

}  // namespace draw
