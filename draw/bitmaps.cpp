#include "draw/bitmaps.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "content/language.h"
#include "core/machine.h"
#include "draw/widgets.h"

namespace draw {

using namespace platform;

namespace {

// Loads the bitmap (in the current language: a picture with words has a
// version of its own in each language that translates them), selects it
// into a memory context, runs the transfer and releases both again, so no
// bitmap object outlives a draw. A bitmap whose device rectangle the paint
// cannot reach is not loaded at all.
template <typename Transfer>
void WithBitmap(HDC dc, int id, const RECT& device, Transfer transfer) {
  if (!RectVisible(dc, &device)) return;
  HBITMAP bitmap = LoadLanguageBitmap(core::app.Instance, id, content::CurrentLanguage());
  if (!bitmap) return;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  transfer(memory);
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

// A box narrower than this (device pixels) is not worth leaving out of a
// copied picture unless it spans the screen: the rows beside it would be
// copied in two pieces instead of one, which costs more than copying the
// box's part of them.
constexpr int kWorthLeavingOut = 320;

bool WorthLeavingOut(const RECT& box) {
  const RECT screen = core::ToDevice(core::ScreenExtent(), Placement::Screen);
  return box.right - box.left >= kWorthLeavingOut || (box.left <= screen.left && box.right >= screen.right);
}

// An opaque bitmap at its own size at a device position, except where
// covered lies (boxes worth leaving out).
void DrawBitmapAround(HDC dc, const SingleBitmap& bitmap, POINT at, std::span<const RECT> covered) {
  const RECT whole{at.x, at.y, at.x + bitmap.width, at.y + bitmap.height};
  std::vector<RECT> wide;
  std::copy_if(covered.begin(), covered.end(), std::back_inserter(wide), WorthLeavingOut);
  WithBitmap(dc, bitmap.id, whole, [&](HDC memory) {
    for (const RECT& piece : Uncovered(whole, wide))
      BitBlt(dc, piece.left, piece.top, piece.right - piece.left, piece.bottom - piece.top, memory,
             piece.left - whole.left, piece.top - whole.top, SRCCOPY);
  });
}

}  // namespace

void DrawBitmapOpaque(HDC dc, int id, Size size, Point logical, Placement placement) {
  const POINT at = core::ToDevice(logical, placement);
  WithBitmap(dc, id, core::RectAt(at, size),
             [&](HDC memory) { BitBlt(dc, at.x, at.y, size.cx, size.cy, memory, 0, 0, SRCCOPY); });
}

void DrawPlainColumnsDown(HDC dc, int id, std::span<const RECT> device) {
  RECT reach{};
  for (const RECT& r : device) reach = UnionRect(reach, r);
  WithBitmap(dc, id, reach, [&](HDC memory) {
    for (const RECT& r : device)
      if (RectVisible(dc, &r))
        StretchBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, 0, 0, r.right - r.left, 1, SRCCOPY);
  });
}

void DrawBitmapTransparent(HDC dc, int id, Size size, Point logical, COLORREF key, Placement placement) {
  const POINT at = core::ToDevice(logical, placement);
  WithBitmap(dc, id, core::RectAt(at, size), [&](HDC memory) {
    TransparentImage(dc, at.x, at.y, size.cx, size.cy, memory, 0, 0, size.cx, size.cy, key);
  });
}

void DrawBitmapStretched(HDC dc, int id, Size sourceSize, Point sourceAt, Point logical, Size destSize) {
  const POINT at = core::ToDevice(logical, Placement::Screen);
  WithBitmap(dc, id, core::RectAt(at, destSize), [&](HDC memory) {
    StretchBlt(dc, at.x, at.y, destSize.cx, destSize.cy, memory, sourceAt.x, sourceAt.y, sourceSize.cx, sourceSize.cy,
               SRCCOPY);
  });
}

void DrawBitmapTransparentAtDevice(HDC dc, int id, Size size, Point device, COLORREF key) {
  WithBitmap(dc, id, core::RectAt(device, size), [&](HDC memory) {
    TransparentImage(dc, device.x, device.y, size.cx, size.cy, memory, 0, 0, size.cx, size.cy, key);
  });
}

void CopyScreenBlock(HDC dc, Point source, Size size, Point dest) {
  const POINT from = core::ToDevice(source, Placement::Screen);
  const POINT to = core::ToDevice(dest, Placement::Screen);
  const int s = core::Scale();
  BitBlt(dc, to.x, to.y, size.cx * s, size.cy * s, dc, from.x, from.y, SRCCOPY);
}

void DrawBackground(HDC dc, std::span<const RECT> covered) {
  DrawBitmapAround(dc, bitmaps::kBackground, POINT{0, 0}, covered);
}

void DrawTiledBackground(HDC dc, const SingleBitmap& background, std::span<const RECT> covered) {
  // Tiles from the top-left corner over the whole screen (four of them at
  // least in the doubled modes).
  const int scale = core::Scale();
  const RECT extent = core::ToDevice(core::ScreenExtent(), Placement::Screen);
  const int right = std::max<int>(extent.right, background.width * scale);
  const int bottom = std::max<int>(extent.bottom, background.height * scale);
  for (int y = 0; y * scale < bottom; y += background.height / scale)
    for (int x = 0; x * scale < right; x += background.width / scale)
      DrawBitmapAround(dc, background, core::ToDevice(POINT{x, y}, Placement::Page), covered);
}

RECT MenuRowBarCover(Point at) {
  return core::ToDevice(core::Moved(kMenuRowBarOpaque, at), Placement::Screen);
}

void DrawSingleScaled(HDC dc, const SingleBitmap& bitmap, Point at) {
  const int s = core::Scale();
  DrawBitmapStretched(dc, bitmap.id, {bitmap.width, bitmap.height}, {}, at, {bitmap.width * s, bitmap.height * s});
}

void DrawSingleOpaque(HDC dc, const SingleBitmap& bitmap, Point at, Placement placement) {
  DrawBitmapOpaque(dc, bitmap.id, {bitmap.width, bitmap.height}, at, placement);
}

void DrawPairOpaque(HDC dc, const BitmapPair& pair, Point at, Placement placement) {
  if (core::Doubled()) DrawBitmapOpaque(dc, pair.largeId, {pair.largeWidth, pair.largeHeight}, at, placement);
  else DrawBitmapOpaque(dc, pair.smallId, {pair.smallWidth, pair.smallHeight}, at, placement);
}

void DrawPairTransparent(HDC dc, const BitmapPair& pair, Point at, COLORREF key, Placement placement) {
  if (core::Doubled())
    DrawBitmapTransparent(dc, pair.largeId, {pair.largeWidth, pair.largeHeight}, at, key, placement);
  else
    DrawBitmapTransparent(dc, pair.smallId, {pair.smallWidth, pair.smallHeight}, at, key, placement);
}

}  // namespace draw
