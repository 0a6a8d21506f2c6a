// The program's embedded resources: bitmaps by id and the glyph tables of
// its one typeface. The tables are generated at build time (tools/).
#pragma once

#include <cstdint>
#include <span>

#include "platform/types.h"

namespace platform::resources {

// A bitmap as straight (not premultiplied) RGBA bytes, row by row. A keyed
// bitmap is drawn transparent with its key colour: its transparent pixels
// have alpha 0, its anti-aliased edges partial alpha.
struct Bitmap {
  int id;
  int width;
  int height;
  bool keyed;
  COLORREF key;
  const unsigned char* rgba;
};

const Bitmap* FindBitmap(int id);
std::span<const Bitmap> AllBitmaps();
// The program icon as a square RGBA image, or null.
const Bitmap* ProgramIcon();

struct Glyph {
  char16_t code;
  std::int16_t left;    // from the pen position to the first column
  std::int16_t top;     // from the baseline up to the first row
  std::uint8_t width;
  std::uint8_t height;
  std::uint8_t advance;
  std::uint32_t offset;  // into the coverage bytes, width x height of them
};

// One rendered size of the typeface: heights are cell heights in pixels
// (ascent + descent), glyphs sorted by code, the first one the fallback.
struct Face {
  int height;
  bool bold;
  int ascent;
  int descent;
  std::span<const Glyph> glyphs;
};

std::span<const Face> AllFaces();
const unsigned char* GlyphCoverage();

}  // namespace platform::resources
