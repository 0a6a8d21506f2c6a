// GDI objects and device contexts, shared by the rasterizer and the text
// drawing of the platform layer.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/internal.h"
#include "platform/pixels.h"
#include "platform/resources.h"

namespace platform {

enum class GdiKind { Brush, Pen, Font, Bitmap };

struct GdiObject {
  GdiKind kind = GdiKind::Brush;
  bool stock = false;
  COLORREF colour = 0;
  bool hollow = false;  // a brush that paints nothing
  int penStyle = PS_SOLID;
  int penWidth = 1;
  int fontHeight = 0;   // cell height in pixels
  bool fontBold = false;
  mutable const resources::Face* face = nullptr;  // the face a font draws with, found on first use
  const resources::Bitmap* bitmap = nullptr;
  int selections = 0;           // device contexts holding the object
  bool deletePending = false;   // deleted while selected: freed once released
  bool buried = false;          // waiting to be freed at the end of a paint
};

namespace detail {
constexpr int kDefaultPen = 1000;
constexpr int kDefaultFont = 1001;
}  // namespace detail

struct DeviceContext {
  bool memory = false;  // a memory context: only a source for transfers
  bool spare = false;   // given back, kept for the next context made
  POINT origin;         // client origin on the screen
  Region clip;          // screen coordinates
  GdiObject* brush = static_cast<GdiObject*>(GetStockObject(WHITE_BRUSH));
  GdiObject* pen = static_cast<GdiObject*>(GetStockObject(detail::kDefaultPen));
  GdiObject* font = static_cast<GdiObject*>(GetStockObject(detail::kDefaultFont));
  GdiObject* bitmap = nullptr;
  COLORREF textColour = RGB(0, 0, 0);
  COLORREF bkColour = RGB(255, 255, 255);
  int bkMode = OPAQUE;
};

namespace detail {
// The columns [first, last) of a glyph row that have any coverage; a row
// without any has first == last == 0.
struct InkedRow {
  std::uint8_t first;
  std::uint8_t last;
};
// Appends the inked columns of each row of a glyph's coverage (width x
// height bytes) to rows.
void AppendInkedRows(const unsigned char* coverage, int width, int height, std::vector<InkedRow>& rows);

// A glyph's coverage, width x height bytes, with the inked columns of each row.
struct GlyphImage {
  int width;
  int height;
  const unsigned char* coverage;
  const InkedRow* rows;
};
// Rows of pixels 0x00RRGGBB, stride apart: the screen or a buffer.
struct PixelRows {
  std::uint32_t* pixels;
  std::size_t stride;
};
// Blends the part of a glyph within target, the glyph's box, in colour.
void BlendGlyph(const PixelRows& into, const RECT& target, const RECT& part, const GlyphImage& glyph,
                COLORREF colour);
// A bound that clips nothing.
constexpr RECT kUnbounded{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
// Blends a glyph in colour at client (x, y), clipped to bound (screen
// coordinates) and to the context's clip.
void DrawGlyph(HDC dc, LONG x, LONG y, const GlyphImage& glyph, const RECT& bound, COLORREF colour);
// The screen pixel (0x00RRGGBB) of a colour.
std::uint32_t ToPixel(COLORREF c);
void FillClientRect(HDC dc, const RECT& r, COLORREF colour);
// Blends count bitmap words (0xTTRRGGBB, TT = 255 - alpha) over the pixels
// at under: each channel (word * alpha + under * (255 - alpha) + 127) / 255.
void BlendRun(std::uint32_t* under, const std::uint32_t* words, std::size_t count);
}  // namespace detail

}  // namespace platform
