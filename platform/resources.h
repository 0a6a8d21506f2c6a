// The program's embedded resources: bitmaps by id and the glyph tables of
// its one typeface. The tables are generated at build time (tools/), their
// pixels stored as PNG files and their coverage bytes as a zlib stream a face,
// each decoded on first use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform::resources {

// A horizontal band of a bitmap's rows, embedded as a PNG file (in whichever
// pixel format holds it in the fewest bytes) that decodes to straight (not
// premultiplied) RGBA pixels.
struct Band {
  const unsigned char* png;
  std::size_t size;
};

// A bitmap, embedded as bands of bandRows rows each (the last may have
// fewer), so that a large one decodes in small pieces. A keyed bitmap is
// drawn transparent with its key colour: its transparent pixels have alpha
// 0, its anti-aliased edges partial alpha.
struct Bitmap {
  int id;
  int width;
  int height;
  bool keyed;
  COLORREF key;
  int bandRows;
  std::span<const Band> bands;
};

// The bitmap's pixels as words 0xTTRRGGBB, row by row: the colour (not
// premultiplied) and its transparency, 255 - alpha, so that an opaque pixel
// is already a pixel of the screen. Decoded on first use and kept for the
// life of the process, the only decoded form kept.
const std::uint32_t* BitmapWords(const Bitmap& b);
// Whether every pixel of the bitmap is fully opaque.
bool BitmapOpaque(const Bitmap& b);

// Straight RGBA pixels, row by row.
using DecodedPixels = std::unique_ptr<unsigned char[]>;
// The same bytes decoded anew on every call, without that cache.
DecodedPixels DecodeBitmapPixels(const Bitmap& b);

const Bitmap* FindBitmap(int id);
std::span<const Bitmap> AllBitmaps();

// A language's own versions of the bitmaps that draw words (its words in
// them), under the same ids, packed as one block of bytes by
// tools/bitmapgen --pack.
struct PicturePack {
  std::string_view language;  // its code, "de"
  std::span<const unsigned char> bytes;
};
// The packs built into the program, one per language that has one.
std::span<const PicturePack> EmbeddedPicturePacks();
// Takes a language's pack from elsewhere (a file the program fetched):
// false, and nothing taken, when the bytes are not a pack whose bitmaps all
// decode, or the language has its pictures already.
bool AddPicturePack(std::string_view language, std::vector<unsigned char> bytes);
// The bitmap of the id as the language draws it: its own version where it
// has one, else the program's (English) bitmap; null for an unknown id.
const Bitmap* FindBitmap(int id, std::string_view language);
// The bitmaps the language has its own versions of, by id.
std::span<const Bitmap> LanguageBitmaps(std::string_view language);
// The program icon as a square RGBA image, or null.
const Bitmap* ProgramIcon();

// Packed into 12 bytes, as the table holds thousands; a generated glyph
// whose values do not fit its fields fails to compile (a narrowing).
struct Glyph {
  char16_t code;
  std::int8_t left;  // from the pen position to the first column
  std::int8_t top;   // from the baseline up to the first row
  std::uint8_t width;
  std::uint8_t height;
  std::uint8_t advance;
  std::uint32_t offset;  // into the coverage bytes, width x height of them
};

// Embedded bytes as the generators store them: a zlib stream, with its size
// before and after decoding.
struct DeflatedBytes {
  const unsigned char* bytes;
  std::size_t size;
  std::size_t inflatedSize;
};

// One rendered size of the typeface: heights are cell heights in pixels
// (ascent + descent), glyphs sorted by code, the first one the fallback.
// Its glyphs' coverage bytes lie together, from coverageStart on, and are
// embedded as a stream of their own.
struct Face {
  int height;
  bool bold;
  int ascent;
  int descent;
  std::span<const Glyph> glyphs;
  std::size_t coverageStart;
  DeflatedBytes coverage;
};

std::span<const Face> AllFaces();
// The coverage bytes of every glyph (Glyph::offset points into them), of
// which those of the face are decoded on its first call: a screen draws
// with a few faces, and decoding the others would hold up its first paint.
// Safe to call from several threads.
const unsigned char* FaceCoverage(const Face& face);
// The same, every face decoded.
const unsigned char* GlyphCoverage();
// All of them decoded anew on every call.
std::vector<unsigned char> DecodeGlyphCoverage();

// Inflates embedded bytes, into out (room for inflatedSize bytes) or a new
// vector; what names the table for the message should they not decode (a
// broken build: the program stops).
void InflateInto(const DeflatedBytes& embedded, unsigned char* out, const char* what);
std::vector<unsigned char> Inflate(const DeflatedBytes& embedded, const char* what);
// Inflates bytes from outside the program: nothing when they do not decode
// to exactly inflatedSize bytes.
std::optional<std::vector<unsigned char>> TryInflate(const DeflatedBytes& deflated);

}  // namespace platform::resources
