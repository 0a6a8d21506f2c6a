// The graphics device interface: GDI objects, device contexts and the
// software rasterizer that draws into the device screen. Every primitive
// maps its rectangle to the screen, intersects it with each clip rectangle
// and returns early when nothing is left.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gdi_internal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

// Objects freed by DeleteObject, kept for the next ones created: a paint
// that loads a bitmap for each draw then allocates nothing.
std::vector<std::unique_ptr<GdiObject>>& FreeObjects() {
  static std::vector<std::unique_ptr<GdiObject>> free;
  return free;
}

GdiObject* NewObject(GdiKind kind) {
  std::vector<std::unique_ptr<GdiObject>>& free = FreeObjects();
  GdiObject* object = nullptr;
  if (free.empty()) {
    object = new GdiObject;
  } else {
    object = free.back().release();
    free.pop_back();
    *object = GdiObject{};
  }
  object->kind = kind;
  return object;
}

// A freed object stays marked deleted while it waits for reuse, so that a
// second DeleteObject of its handle is refused.
void FreeObject(GdiObject* object) {
  object->deletePending = true;
  object->buried = true;
  FreeObjects().emplace_back(object);
}

constexpr GdiObject MakeStock(GdiKind kind, COLORREF colour, int penStyle = PS_SOLID) {
  GdiObject object;
  object.kind = kind;
  object.stock = true;
  object.colour = colour;
  object.penStyle = penStyle;
  object.hollow = kind == GdiKind::Brush && penStyle == PS_NULL;
  object.fontHeight = 16;
  return object;
}

// The stock objects, built before any code runs: looking one up is an
// index, with no check of a first use.
enum StockSlot { kWhiteBrush, kBlackBrush, kHollowBrush, kNullPen, kBlackPen, kSystemFont, kNoBitmap };
constinit GdiObject stockObjects[] = {
    MakeStock(GdiKind::Brush, RGB(255, 255, 255)), MakeStock(GdiKind::Brush, RGB(0, 0, 0)),
    MakeStock(GdiKind::Brush, 0, PS_NULL),         MakeStock(GdiKind::Pen, 0, PS_NULL),
    MakeStock(GdiKind::Pen, RGB(0, 0, 0)),         MakeStock(GdiKind::Font, 0),
    MakeStock(GdiKind::Bitmap, 0),
};

GdiObject& Stock(int index) {
  switch (index) {
    case WHITE_BRUSH: return stockObjects[kWhiteBrush];
    case BLACK_BRUSH: return stockObjects[kBlackBrush];
    case NULL_BRUSH: return stockObjects[kHollowBrush];
    case NULL_PEN: return stockObjects[kNullPen];
    case detail::kDefaultPen: return stockObjects[kBlackPen];
    case detail::kDefaultFont: return stockObjects[kSystemFont];
    default: return stockObjects[kNoBitmap];
  }
}

using detail::ToPixel;

bool IsHollowPen(const GdiObject* pen) { return !pen || pen->penStyle == PS_NULL; }

// Maps a client rectangle of the device context to the screen.
RECT ToScreen(const DeviceContext& dc, const RECT& r) { return OffsetRect(r, dc.origin.x, dc.origin.y); }

void FillScreenRect(DeviceContext& dc, const RECT& target, COLORREF colour) {
  if (dc.memory || IsRectEmpty(target)) return;
  Framebuffer& s = detail::GetCore().screen;
  const std::uint32_t pixel = ToPixel(colour);
  for (const RECT& clip : dc.clip.Rects()) {
    const RECT r = IntersectRect(target, clip);
    if (IsRectEmpty(r)) continue;
    detail::LogScreenChange({.kind = ScreenChange::Kind::Painted, .rect = r});
    std::uint32_t* first = s.pixels.data() + static_cast<std::size_t>(r.top) * s.width + r.left;
    const std::size_t width = static_cast<std::size_t>(r.right - r.left);
    std::fill(first, first + width, pixel);
    // The other rows are copies of the first: the library's copy stores
    // wider words than a fill loop does, which pays from about 32 pixels a
    // row on (the birthday screen's buttons, the profiles' boxes).
    const bool copyRows = width >= 32;
    for (LONG y = r.top + 1; y < r.bottom; ++y) {
      std::uint32_t* row = first + static_cast<std::size_t>(y - r.top) * s.width;
      if (copyRows) std::memcpy(row, first, width * sizeof(std::uint32_t));
      else std::fill(row, row + width, pixel);
    }
  }
}

// Fills the frame between outer and inner (inner lies within outer).
void FillFrame(DeviceContext& dc, const RECT& outer, const RECT& inner, COLORREF colour) {
  if (IsRectEmpty(inner)) {
    FillScreenRect(dc, outer, colour);
    return;
  }
  FillScreenRect(dc, {outer.left, outer.top, outer.right, inner.top}, colour);
  FillScreenRect(dc, {outer.left, inner.bottom, outer.right, outer.bottom}, colour);
  FillScreenRect(dc, {outer.left, inner.top, inner.left, inner.bottom}, colour);
  FillScreenRect(dc, {inner.right, inner.top, outer.right, inner.bottom}, colour);
}

// The pen runs along the outline (left, top)-(right - 1, bottom - 1) and is
// centred on it; a width-1 pen therefore stays inside the rectangle.
void PenEdges(const RECT& r, int width, RECT& outer, RECT& inner) {
  const int before = width / 2;
  const int after = width - before;
  outer = {r.left - before, r.top - before, r.right - 1 + after, r.bottom - 1 + after};
  inner = {r.left + after, r.top + after, r.right - 1 - before, r.bottom - 1 - before};
}

void DrawPenSquare(DeviceContext& dc, LONG x, LONG y, int width, COLORREF colour) {
  const int before = width / 2;
  FillScreenRect(dc, {x - before, y - before, x - before + width, y - before + width}, colour);
}

const resources::Bitmap* SelectedBitmap(HDC dc) {
  if (!dc || !dc->memory || !dc->bitmap || dc->bitmap->kind != GdiKind::Bitmap) return nullptr;
  return dc->bitmap->bitmap;
}

// (fg * alpha + bg * (255 - alpha) + 127) / 255 for each channel, the
// channels of bits 16-23 and 0-7 side by side in one word: neither lane
// can carry into the other, and (x + 1 + (x >> 8)) >> 8 is x / 255 exactly
// for every x that can occur.
std::uint32_t BlendLanes(std::uint32_t under, int high, int middle, int low, int alpha) {
  const std::uint32_t a = static_cast<std::uint32_t>(alpha), rest = 255 - a;
  std::uint32_t outer = ((static_cast<std::uint32_t>(high) << 16) | static_cast<std::uint32_t>(low)) * a +
                        (under & 0xFF00FFu) * rest + 0x7F007Fu;
  std::uint32_t green = static_cast<std::uint32_t>(middle) * a + ((under >> 8) & 0xFFu) * rest + 0x7Fu;
  outer = ((outer + 0x10001u + ((outer >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  green = (green + 1 + (green >> 8)) >> 8;
  return outer | (green << 8) | pixels::kOpaqueBits;
}

std::uint32_t Blend(std::uint32_t under, int r, int g, int b, int alpha) {
  return pixels::kCanvasOrder ? BlendLanes(under, b, g, r, alpha) : BlendLanes(under, r, g, b, alpha);
}

using pixels::AlphaOf;
using pixels::ColourOf;

std::uint32_t BlendWord(std::uint32_t under, std::uint32_t word) {
  return BlendLanes(under, static_cast<int>((word >> 16) & 0xFF), static_cast<int>((word >> 8) & 0xFF),
                    static_cast<int>(word & 0xFF), static_cast<int>(AlphaOf(word)));
}

// What an opaque transfer shows of a bitmap pixel: partial alpha resolved
// against what the bitmap was drawn on, its key colour (or white).
std::uint32_t OpaqueColour(std::uint32_t word, std::uint32_t under) {
  return pixels::IsOpaque(word) ? word : BlendWord(under, word);
}

std::uint32_t DrawnOn(const resources::Bitmap& b) { return ToPixel(b.keyed ? b.key : RGB(255, 255, 255)); }

// Copies a run of bitmap pixels as an opaque transfer shows them.
void CopyOpaque(const std::uint32_t* __restrict from, std::size_t count, std::uint32_t* __restrict to, bool opaque,
                std::uint32_t under) {
  if (opaque) {
    std::copy(from, from + count, to);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) to[i] = OpaqueColour(from[i], under);
}

// Pixels of one bitmap row stretched through a column map (every column
// inside the row), as an opaque transfer shows them.
void StretchRow(const std::uint32_t* __restrict source, const long* column, LONG count, std::uint32_t* __restrict to,
                bool opaque, std::uint32_t under) {
  if (opaque) {
    for (LONG i = 0; i < count; ++i) to[i] = source[column[i]];
    return;
  }
  for (LONG i = 0; i < count; ++i) to[i] = OpaqueColour(source[column[i]], under);
}

// A row of an opaque bitmap doubled in width (the pictures of the doubled
// screens): each pixel twice from source on, the first once where the
// row starts at its second copy.
void DoubleRow(const std::uint32_t* __restrict source, bool startsAtSecond, LONG count, std::uint32_t* __restrict to) {
  LONG i = 0;
  if (startsAtSecond && count > 0) to[i++] = *source++;
  for (; i + 1 < count; i += 2, ++source) to[i] = to[i + 1] = *source;
  if (i < count) to[i] = *source;
}

enum class Transfer { Copy, KeyedByAlpha, KeyedByColour };

// A transparent bitmap row as spans: runs of opaque pixels to copy and runs
// to blend; the gaps between them are left out. Blending is exact for every
// alpha (0 keeps the pixel beneath, 255 gives the bitmap's), so a blended
// span also takes in short opaque runs and short fully transparent gaps:
// one loop instead of a copy call per run of a few pixels. A pixel of the key
// colour itself is never drawn, so it always ends a span.
struct Span {
  int start;
  int length;
  bool blend;
};

struct KeyedRows {
  std::vector<Span> spans;
  std::vector<std::size_t> rowStart;  // first span of each row, plus one past the last
};

// Opaque runs at least this long are copied and transparent gaps at least
// this long skipped: below that, blending them costs less than a span.
constexpr int kCopiedRun = 8;
constexpr int kSkippedGap = 4;

enum class PixelKind { Transparent, Key, Opaque, Partial };

PixelKind KindOf(std::uint32_t word, std::uint32_t key) {
  const std::uint32_t alpha = AlphaOf(word);
  if (alpha == 0) return PixelKind::Transparent;
  if (alpha < 255) return PixelKind::Partial;
  return ColourOf(word) == key ? PixelKind::Key : PixelKind::Opaque;
}

// Blended spans are blended four pixels at a time (BlendRun); fewer take
// the slower way of one pixel at a time.
constexpr int kBlendedBlock = 4;

// Widens each blended span of a row (spans from first on) shorter than a
// block to a block, where its neighbours are pixels that may be drawn: the
// pixels it takes from a copied span or a skipped gap blend to what they
// would have shown. A blended span it reaches is merged into it.
void WidenShortBlends(const std::uint32_t* words, int width, std::uint32_t key, std::vector<Span>& spans,
                      std::size_t first) {
  auto drawable = [&](int x) { return x >= 0 && x < width && KindOf(words[x], key) != PixelKind::Key; };
  for (std::size_t i = first; i < spans.size(); ++i) {
    if (!spans[i].blend) continue;
    while (spans[i].length < kBlendedBlock) {
      Span& span = spans[i];
      const int end = span.start + span.length;
      const bool hasNext = i + 1 < spans.size() && spans[i + 1].start == end;
      const bool hasPrevious = i > first && spans[i - 1].start + spans[i - 1].length == span.start;
      if (drawable(end)) {
        // One pixel more on the right, taken from the span there, if any.
        ++span.length;
        if (!hasNext) continue;
        Span& next = spans[i + 1];
        if (next.blend) {
          span.length += next.length - 1;
          spans.erase(spans.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        } else if (--next.length == 0) {
          spans.erase(spans.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        } else {
          ++next.start;
        }
      } else if (drawable(span.start - 1) && !(hasPrevious && spans[i - 1].blend)) {
        // At the row's end or before a key pixel: one more on the left.
        --span.start;
        ++span.length;
        if (hasPrevious && --spans[i - 1].length == 0) {
          spans.erase(spans.begin() + static_cast<std::ptrdiff_t>(i) - 1);
          --i;
        }
      } else {
        break;
      }
    }
  }
}

// Appends the spans of one row of words.
void AddRowSpans(const std::uint32_t* words, int width, std::uint32_t key, std::vector<Span>& spans) {
  const std::size_t first = spans.size();
  int blendStart = -1, blendEnd = -1;  // the open blended span, if any
  auto closeBlend = [&] {
    if (blendStart >= 0) spans.push_back(Span{blendStart, blendEnd - blendStart, true});
    blendStart = -1;
  };
  int x = 0;
  while (x < width) {
    const PixelKind kind = KindOf(words[x], key);
    int end = x + 1;
    while (end < width && KindOf(words[end], key) == kind) ++end;
    const int length = end - x;
    if (kind == PixelKind::Key || (kind == PixelKind::Transparent && length >= kSkippedGap)) {
      closeBlend();
    } else if (kind == PixelKind::Opaque && length >= kCopiedRun) {
      closeBlend();
      spans.push_back(Span{x, length, false});
    } else if (kind != PixelKind::Transparent) {
      if (blendStart < 0) blendStart = x;
      blendEnd = end;  // a short transparent gap before this run is blended too
    }
    x = end;
  }
  closeBlend();
  WidenShortBlends(words, width, key, spans, first);
}

const KeyedRows& KeyedSpans(const resources::Bitmap& b) {
  static std::unordered_map<const resources::Bitmap*, KeyedRows> cache;
  auto found = cache.find(&b);
  if (found != cache.end()) return found->second;
  KeyedRows rows;
  const std::uint32_t key = ToPixel(b.key);
  const std::uint32_t* words = resources::BitmapWords(b);
  for (int y = 0; y < b.height; ++y) {
    rows.rowStart.push_back(rows.spans.size());
    AddRowSpans(words + static_cast<std::size_t>(y) * b.width, b.width, key, rows.spans);
  }
  rows.rowStart.push_back(rows.spans.size());
  return cache.emplace(&b, std::move(rows)).first->second;
}

// The source columns [from, to) of bitmap row sy drawn transparent by its
// own key at screen columns starting at destX.
void BlendKeyedRow(std::uint32_t* row, const resources::Bitmap& b, const KeyedRows& rows, const std::uint32_t* words,
                   long sy, long from, long to, LONG destX) {
  const std::uint32_t* source = words + static_cast<std::size_t>(sy) * b.width;
  for (std::size_t i = rows.rowStart[sy]; i < rows.rowStart[sy + 1]; ++i) {
    const Span& span = rows.spans[i];
    const long start = std::max<long>(span.start, from);
    const long end = std::min<long>(span.start + span.length, to);
    if (start >= end) continue;
    std::uint32_t* out = row + destX + (start - from);
    if (!span.blend) {
      std::copy(source + start, source + end, out);  // opaque pixels are screen pixels as they stand
      continue;
    }
    detail::BlendRun(out, source + start, static_cast<std::size_t>(end - start));
  }
}

// One destination row of a transfer: pixels [x0, x1) of the screen row
// from the bitmap row, with source columns given by column(x).
template <typename Column>
void TransferRow(std::uint32_t* row, LONG x0, LONG x1, const resources::Bitmap& b, const std::uint32_t* words,
                 long sy, Column column, Transfer mode, std::uint32_t keyPixel) {
  const std::uint32_t* source = words + static_cast<std::size_t>(sy) * b.width;
  const std::uint32_t under = DrawnOn(b);
  for (LONG x = x0; x < x1; ++x) {
    const long sx = column(x);
    if (sx < 0 || sx >= b.width) continue;
    const std::uint32_t word = source[sx];
    if (mode == Transfer::KeyedByAlpha) {
      const std::uint32_t alpha = AlphaOf(word);
      if (alpha == 0) continue;
      if (alpha == 255) {
        if (ColourOf(word) != keyPixel) row[x] = ColourOf(word);
      } else {
        row[x] = BlendWord(row[x], word);
      }
      continue;
    }
    const std::uint32_t colour = OpaqueColour(word, under);
    if (mode == Transfer::KeyedByColour && colour == keyPixel) continue;
    row[x] = colour;
  }
}

// The columns [left, left + width) of every row of an opaque bitmap wider
// than that, one row after the other: a background wider than the screen
// is then copied to whole screen rows in one copy. Row by row, short rows
// took about twice as long (the single-resolution screens, at most 400
// pixels wide, whose pixels stay in the processor's cache); rows of the
// doubled screens gained 3 to 13 %, less than making their cut (1.5 to
// 2 MB for the home screen's background) cost the start-up. One cut is
// kept per bitmap, the last asked for (the screen's size changes seldom),
// and made only when the same columns are asked for again. Null while
// there is none.
const std::uint32_t* ScreenWideRows(const resources::Bitmap& b, const std::uint32_t* words, long left, LONG width) {
  constexpr LONG kLongestShortRow = 400;
  if (width > kLongestShortRow) return nullptr;
  struct Cut {
    long left = -1;
    LONG width = 0;
    std::vector<std::uint32_t> rows;
  };
  static std::unordered_map<const resources::Bitmap*, Cut> cuts;
  Cut& cut = cuts[&b];
  if (cut.left != left || cut.width != width) {
    cut = Cut{left, width, {}};
    return nullptr;
  }
  if (cut.rows.empty()) {
    cut.rows.resize(static_cast<std::size_t>(width) * b.height);
    for (int y = 0; y < b.height; ++y) {
      const std::uint32_t* row = words + static_cast<std::size_t>(y) * b.width + left;
      std::copy(row, row + width, cut.rows.data() + static_cast<std::size_t>(y) * width);
    }
  }
  return cut.rows.data();
}

// Copies the source rectangle of a bitmap to a destination rectangle of the
// screen, scaling by nearest pixel when the sizes differ.
void TransferBitmap(DeviceContext& dc, const RECT& dest, const resources::Bitmap& b, int srcX, int srcY, int srcW,
                    int srcH, Transfer mode, COLORREF key) {
  if (dc.memory || IsRectEmpty(dest) || srcW <= 0 || srcH <= 0) return;
  Framebuffer& s = detail::GetCore().screen;
  const LONG destW = dest.right - dest.left;
  const LONG destH = dest.bottom - dest.top;
  const bool unscaled = destW == srcW && destH == srcH;
  const std::uint32_t keyPixel = ToPixel(key);
  if (!dc.clip.Meets(dest)) return;
  // Looked up once for the whole transfer.
  const std::uint32_t* words = resources::BitmapWords(b);
  const bool opaque = resources::BitmapOpaque(b);
  const std::uint32_t under = DrawnOn(b);
  const KeyedRows* keyed = unscaled && mode == Transfer::KeyedByAlpha ? &KeyedSpans(b) : nullptr;
  // A stretched transfer maps each destination column to its source column
  // once, not per pixel.
  std::vector<long> columns;
  LONG sourced = 0, sourcedEnd = 0;  // the destination columns that have a source column
  if (!unscaled) {
    columns.resize(static_cast<std::size_t>(destW));
    for (LONG x = 0; x < destW; ++x) columns[x] = srcX + static_cast<long>(x) * srcW / destW;
    // The map rises with x, so the columns inside the bitmap are one run.
    sourced = std::lower_bound(columns.begin(), columns.end(), 0L) - columns.begin();
    sourcedEnd = std::lower_bound(columns.begin(), columns.end(), static_cast<long>(b.width)) - columns.begin();
  }
  // The screen log's picture: the part of it that has source pixels, if
  // the clip lets any of it through; it covers what lay under it.
  const RECT shown = IntersectRect(dest, unscaled ? RECT{dest.left - srcX, dest.top - srcY, dest.left - srcX + b.width,
                                                         dest.top - srcY + b.height}
                                                  : dest);
  for (const RECT& clip : dc.clip.Rects()) {
    RECT r = IntersectRect(dest, clip);
    if (IsRectEmpty(r)) continue;
    if (unscaled) {
      // Only the part that has source pixels.
      r = IntersectRect(r, RECT{dest.left - srcX, dest.top - srcY, dest.left - srcX + b.width, dest.top - srcY + b.height});
      if (IsRectEmpty(r)) continue;
    }
    detail::LogScreenChange({.kind = ScreenChange::Kind::Painted, .rect = r});
    if (unscaled) {
      const bool wholeRows = mode == Transfer::Copy && opaque && r.left == 0 && r.right == s.width;
      if (const std::uint32_t* rows = !wholeRows       ? nullptr
                                      : b.width == s.width ? words
                                                           : ScreenWideRows(b, words, srcX - dest.left, s.width)) {
        // Whole screen rows: rows of the screen's width lie one after the
        // other in both, one copy for them all.
        const std::uint32_t* from = rows + static_cast<std::size_t>(srcY + (r.top - dest.top)) * s.width;
        std::copy(from, from + static_cast<std::size_t>(r.bottom - r.top) * s.width,
                  s.pixels.data() + static_cast<std::size_t>(r.top) * s.width);
        continue;
      }
    }
    long copiedRow = -1;  // the source row the previous screen row was copied from
    for (LONG y = r.top; y < r.bottom; ++y) {
      const long sy = unscaled ? srcY + (y - dest.top) : srcY + static_cast<long>(y - dest.top) * srcH / destH;
      if (sy < 0 || sy >= b.height) {
        copiedRow = -1;
        continue;
      }
      std::uint32_t* row = s.pixels.data() + static_cast<std::size_t>(y) * s.width;
      if (!unscaled && mode == Transfer::Copy) {
        // An opaque row stretched down repeats the row above it.
        if (sy == copiedRow) {
          std::copy(row - s.width + r.left, row - s.width + r.right, row + r.left);
          continue;
        }
        const LONG from = std::max(r.left, dest.left + sourced), to = std::min(r.right, dest.left + sourcedEnd);
        const std::uint32_t* source = words + static_cast<std::size_t>(sy) * b.width;
        const long* column = columns.data() + (from - dest.left);
        if (from < to && opaque && destW == 2 * srcW)
          DoubleRow(source + *column, (from - dest.left) % 2 == 1, to - from, row + from);
        else if (from < to)
          StretchRow(source, column, to - from, row + from, opaque, under);
        copiedRow = sy;
        continue;
      }
      if (unscaled && mode == Transfer::Copy) {
        const std::uint32_t* source = words + static_cast<std::size_t>(sy) * b.width + (srcX + (r.left - dest.left));
        CopyOpaque(source, static_cast<std::size_t>(r.right - r.left), row + r.left, opaque, under);
        continue;
      }
      if (keyed) {
        const long from = srcX + (r.left - dest.left);
        BlendKeyedRow(row, b, *keyed, words, sy, from, from + (r.right - r.left), r.left);
        continue;
      }
      if (unscaled)
        TransferRow(row, r.left, r.right, b, words, sy, [&](LONG x) { return long{srcX + (x - dest.left)}; }, mode,
                    keyPixel);
      else
        TransferRow(row, r.left, r.right, b, words, sy, [&](LONG x) { return columns[x - dest.left]; }, mode,
                    keyPixel);
    }
  }
  // Only the screen log asks what of the picture showed.
  if (detail::State().text.screenLog && dc.clip.Meets(shown))
    detail::LogScreenChange({.kind = ScreenChange::Kind::Picture, .rect = shown, .picture = b.id,
                             .drawn = IntersectRect(shown, dc.clip.Bounds())});
}

}  // namespace

namespace {

void Hold(GdiObject* object) {
  if (object) ++object->selections;
}

// Objects deleted while selected. GDI keeps such an object alive (its
// handle can still be selected back), so it is freed only when a paint
// ends and no device context holds it any more.
std::vector<GdiObject*>& Graveyard() {
  static std::vector<GdiObject*> graveyard;
  return graveyard;
}

void Release(GdiObject* object) {
  if (!object || --object->selections > 0) return;
  if (object->deletePending && !object->buried) {
    object->buried = true;
    Graveyard().push_back(object);
  }
}

void ReleaseAll(DeviceContext& dc) {
  Release(dc.brush);
  Release(dc.pen);
  Release(dc.font);
  Release(dc.bitmap);
}

// Device contexts released before, window and memory ones alike, kept for
// the next ones: a paint then allocates nothing for its context, its clip
// or the memory contexts its bitmaps are drawn from.
std::vector<std::unique_ptr<DeviceContext>>& SpareContexts() {
  static std::vector<std::unique_ptr<DeviceContext>> spare;
  return spare;
}

DeviceContext* TakeContext() {
  std::vector<std::unique_ptr<DeviceContext>>& spare = SpareContexts();
  if (spare.empty()) return new DeviceContext;
  DeviceContext* dc = spare.back().release();
  spare.pop_back();
  dc->spare = false;
  return dc;
}

// Releases what the context holds and keeps it, in a fresh context's state
// with its clip's storage, for the next one taken.
void ReturnContext(DeviceContext* dc) {
  ReleaseAll(*dc);
  Region clip = std::move(dc->clip);
  clip.Clear();
  *dc = DeviceContext{};
  dc->clip = std::move(clip);
  dc->spare = true;
  SpareContexts().emplace_back(dc);
}

}  // namespace

namespace detail {

HDC CreateWindowDC(const RECT& windowRect, const Region& clip) {
  DeviceContext* dc = TakeContext();
  dc->origin = POINT{windowRect.left, windowRect.top};
  dc->clip = clip;
  dc->clip.Offset(windowRect.left, windowRect.top);
  const Framebuffer& s = GetCore().screen;
  dc->clip.IntersectWith(IntersectRect(windowRect, RECT{0, 0, s.width, s.height}));
  return dc;
}

void ReleaseWindowDC(HDC dc) {
  ReturnContext(dc);
  std::vector<GdiObject*>& graveyard = Graveyard();
  std::erase_if(graveyard, [](GdiObject* object) {
    if (object->selections > 0) return false;
    FreeObject(object);
    return true;
  });
}

void AppendInkedRows(const unsigned char* coverage, int width, int height, std::vector<InkedRow>& rows) {
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = coverage + static_cast<std::size_t>(y) * width;
    int first = 0, last = width;
    while (first < last && row[first] == 0) ++first;
    while (last > first && row[last - 1] == 0) --last;
    if (first == last) first = last = 0;
    rows.push_back({static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(last)});
  }
}

void BlendGlyph(const PixelRows& into, const RECT& target, const RECT& part, const GlyphImage& glyph,
                COLORREF colour) {
  const std::uint32_t ink = ToPixel(colour);
  const int red = GetRValue(colour), green = GetGValue(colour), blue = GetBValue(colour);
  for (LONG py = part.top; py < part.bottom; ++py) {
    const InkedRow inked = glyph.rows[py - target.top];
    const LONG from = std::max<LONG>(part.left, target.left + inked.first);
    const LONG to = std::min<LONG>(part.right, target.left + inked.last);
    std::uint32_t* row = into.pixels + static_cast<std::size_t>(py) * into.stride;
    const unsigned char* cov = glyph.coverage + static_cast<std::size_t>(py - target.top) * glyph.width;
    for (LONG px = from; px < to; ++px) {
      const int a = cov[px - target.left];
      if (a == 0) continue;
      row[px] = a == 255 ? ink : Blend(row[px], red, green, blue, a);
    }
  }
}

void DrawGlyph(HDC dc, LONG x, LONG y, const GlyphImage& glyph, const RECT& bound, COLORREF colour) {
  if (dc->memory) return;
  Framebuffer& s = GetCore().screen;
  const RECT target = ToScreen(*dc, RECT{x, y, x + glyph.width, y + glyph.height});
  const RECT bounded = IntersectRect(target, bound);
  if (IsRectEmpty(bounded)) return;
  const PixelRows screen{s.pixels.data(), static_cast<std::size_t>(s.width)};
  for (const RECT& clip : dc->clip.Rects()) {
    const RECT r = IntersectRect(bounded, clip);
    if (!IsRectEmpty(r)) BlendGlyph(screen, target, r, glyph, colour);
  }
}

std::uint32_t ToPixel(COLORREF c) { return pixels::Make(GetRValue(c), GetGValue(c), GetBValue(c)); }

void FillClientRect(HDC dc, const RECT& r, COLORREF colour) { FillScreenRect(*dc, ToScreen(*dc, r), colour); }

void BlendRun(std::uint32_t* __restrict under, const std::uint32_t* __restrict words, std::size_t count) {
  std::size_t i = 0;
#if defined(__SSE2__)
  // Four pixels at a time, each channel in a 16-bit lane: every sum of the
  // exact blend stays below 65,536, and for such x, x / 255 is
  // (x * 0x8081) >> 23 exactly. On the desktop the top byte of a word is
  // already 255 - alpha, the weight of the pixel beneath; in the canvas's
  // order it is alpha.
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255);
  const __m128i half = _mm_set1_epi16(127);
  const __m128i by255 = _mm_set1_epi16(static_cast<short>(0x8081));
  const __m128i colour = _mm_set1_epi32(static_cast<int>(pixels::kColourBits));
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(pixels::kOpaqueBits));
  auto blendTwo = [&](__m128i word, __m128i below) {
    const __m128i top = _mm_shufflehi_epi16(_mm_shufflelo_epi16(word, 0xFF), 0xFF);
    const __m128i rest = pixels::kCanvasOrder ? _mm_sub_epi16(full, top) : top;
    const __m128i alpha = _mm_sub_epi16(full, rest);
    const __m128i x =
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(word, alpha), _mm_mullo_epi16(below, rest)), half);
    return _mm_srli_epi16(_mm_mulhi_epu16(x, by255), 7);
  };
  for (; i + 4 <= count; i += 4) {
    const __m128i word = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + i));
    const __m128i below = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + i));
    const __m128i low = blendTwo(_mm_unpacklo_epi8(word, zero), _mm_unpacklo_epi8(below, zero));
    const __m128i high = blendTwo(_mm_unpackhi_epi8(word, zero), _mm_unpackhi_epi8(below, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(under + i),
                     _mm_or_si128(_mm_and_si128(_mm_packus_epi16(low, high), colour), opaque));
  }
#endif
  for (; i < count; ++i) under[i] = BlendWord(under[i], words[i]);
}


}  // namespace detail


HGDIOBJ GetStockObject(int index) { return &Stock(index); }

HBITMAP LoadBitmapW(HINSTANCE instance, int id) { return LoadLanguageBitmap(instance, id, {}); }

HBITMAP LoadLanguageBitmap(HINSTANCE, int id, std::string_view language) {
  const resources::Bitmap* b = resources::FindBitmap(id, language);
  if (!b) return nullptr;
  GdiObject* object = NewObject(GdiKind::Bitmap);
  object->bitmap = b;
  return object;
}

HDC CreateCompatibleDC(HDC) {
  DeviceContext* dc = TakeContext();
  dc->memory = true;
  dc->bitmap = &Stock(-1);
  return dc;
}

BOOL DeleteDC(HDC dc) {
  if (!dc || dc->spare) return FALSE;  // deleted already
  ReturnContext(dc);
  return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (!dc || !object) return nullptr;
  GdiObject** slot = nullptr;
  switch (object->kind) {
    case GdiKind::Brush: slot = &dc->brush; break;
    case GdiKind::Pen: slot = &dc->pen; break;
    case GdiKind::Font: slot = &dc->font; break;
    case GdiKind::Bitmap:
      if (!dc->memory) return nullptr;
      slot = &dc->bitmap;
      break;
  }
  GdiObject* previous = *slot;
  *slot = object;
  Hold(object);
  Release(previous);
  return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
  if (!object || object->stock || object->deletePending) return FALSE;
  if (object->selections > 0) {
    object->deletePending = true;
    return TRUE;
  }
  FreeObject(object);
  return TRUE;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  GdiObject* brush = NewObject(GdiKind::Brush);
  brush->colour = colour;
  return brush;
}

HPEN CreatePen(int style, int width, COLORREF colour) {
  GdiObject* pen = NewObject(GdiKind::Pen);
  pen->colour = colour;
  pen->penStyle = style;
  pen->penWidth = std::max(1, width);
  return pen;
}

HFONT CreateFontIndirectW(const LOGFONTW* font) {
  if (!font) return nullptr;
  GdiObject* object = NewObject(GdiKind::Font);
  object->fontHeight = std::abs(font->lfHeight);
  object->fontBold = font->lfWeight >= 600;
  return object;
}

namespace {

// Copies a block of the screen to another place of it (both through window
// contexts); overlapping blocks copy as if through a buffer.
void CopyWithinScreen(DeviceContext& dest, const DeviceContext& src, int x, int y, int width, int height, int srcX,
                     int srcY) {
  Framebuffer& s = detail::GetCore().screen;
  const RECT from = IntersectRect(ToScreen(src, RECT{srcX, srcY, srcX + width, srcY + height}),
                                  RECT{0, 0, s.width, s.height});
  if (IsRectEmpty(from)) return;
  const LONG dx = x + dest.origin.x - (srcX + src.origin.x);
  const LONG dy = y + dest.origin.y - (srcY + src.origin.y);
  std::vector<std::uint32_t> block;
  for (LONG row = from.top; row < from.bottom; ++row) {
    const std::uint32_t* line = s.pixels.data() + static_cast<std::size_t>(row) * s.width;
    block.insert(block.end(), line + from.left, line + from.right);
  }
  const LONG blockWidth = from.right - from.left;
  const RECT target = OffsetRect(from, dx, dy);
  for (const RECT& clip : dest.clip.Rects()) {
    const RECT r = IntersectRect(target, clip);
    if (IsRectEmpty(r)) continue;
    detail::LogScreenChange({.kind = ScreenChange::Kind::Painted, .rect = r});
    for (LONG row = r.top; row < r.bottom; ++row) {
      const std::uint32_t* source = block.data() + static_cast<std::size_t>(row - target.top) * blockWidth;
      std::copy(source + (r.left - target.left), source + (r.right - target.left),
                s.pixels.data() + static_cast<std::size_t>(row) * s.width + r.left);
    }
  }
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD) {
  if (dest && src && !src->memory && !dest->memory) {
    CopyWithinScreen(*dest, *src, x, y, width, height, srcX, srcY);
    return TRUE;
  }
  const resources::Bitmap* b = SelectedBitmap(src);
  if (!dest || !b) return FALSE;
  TransferBitmap(*dest, ToScreen(*dest, RECT{x, y, x + width, y + height}), *b, srcX, srcY, width,
                 height, Transfer::Copy, 0);
  return TRUE;
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD) {
  const resources::Bitmap* b = SelectedBitmap(src);
  if (!dest || !b) return FALSE;
  TransferBitmap(*dest, ToScreen(*dest, RECT{x, y, x + width, y + height}), *b, srcX, srcY, srcWidth,
                 srcHeight, Transfer::Copy, 0);
  return TRUE;
}

// Leaves out every pixel of the key colour. A bitmap made for that key
// carries its transparency as alpha, so its soft edges blend with what lies
// beneath instead of leaving a fringe of the key colour.
BOOL TransparentImage(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                      int srcWidth, int srcHeight, COLORREF key) {
  const resources::Bitmap* b = SelectedBitmap(src);
  if (!dest || !b) return FALSE;
  const Transfer mode = b->keyed && b->key == key ? Transfer::KeyedByAlpha : Transfer::KeyedByColour;
  TransferBitmap(*dest, ToScreen(*dest, RECT{x, y, x + width, y + height}), *b, srcX, srcY, srcWidth,
                 srcHeight, mode, key);
  return TRUE;
}

namespace {

// How far one row of a rounded rectangle is inset at each end: its outline
// and, where the row has one, its brush span.
struct RoundRectRow {
  int outer;
  int inner;
  bool brushed;
  bool operator==(const RoundRectRow&) const = default;
};

// Rows [top, bottom) of a rounded rectangle, all inset alike: the outline's
// span in the pen colour with the brush span over it.
void FillRoundRectBand(DeviceContext& dc, const RECT& outer, const RECT& inner, const RoundRectRow& row, LONG top,
                       LONG bottom, COLORREF pen, COLORREF brush) {
  const RECT outline{outer.left + row.outer, top, outer.right - row.outer, bottom};
  if (!row.brushed) {
    FillScreenRect(dc, outline, pen);
    return;
  }
  const RECT fill{inner.left + row.inner, top, inner.right - row.inner, bottom};
  if (fill.left < fill.right && fill.left >= outline.left && fill.right <= outline.right) {
    // The outline only where the brush leaves it showing.
    FillScreenRect(dc, {outline.left, top, fill.left, bottom}, pen);
    FillScreenRect(dc, {fill.right, top, outline.right, bottom}, pen);
  } else {
    FillScreenRect(dc, outline, pen);
  }
  FillScreenRect(dc, fill, brush);
}

// The colours and widths a shape is drawn with: the selected pen and brush,
// or the same given directly.
struct ShapePaint {
  bool pen;        // an outline (false: a null pen)
  int penWidth;
  COLORREF penColour;
  bool brush;      // a fill (false: a hollow brush)
  COLORREF brushColour;
};

ShapePaint SelectedPaint(const DeviceContext& dc) {
  const bool pen = !IsHollowPen(dc.pen);
  return {pen, pen ? dc.pen->penWidth : 0, pen ? dc.pen->colour : 0, dc.brush && !dc.brush->hollow,
          dc.brush ? dc.brush->colour : 0};
}

void DrawRoundRect(DeviceContext& dc, const RECT& client, int cornerWidth, int cornerHeight, const ShapePaint& paint) {
  const RECT r = ToScreen(dc, client);
  const COLORREF brush = paint.brushColour;
  if (!paint.pen) {
    if (paint.brush) FillScreenRect(dc, r, brush);
    return;
  }
  RECT outer, inner;
  PenEdges(r, paint.penWidth, outer, inner);
  const int rx = std::min<int>(cornerWidth / 2, (outer.right - outer.left) / 2);
  const int ry = std::min<int>(cornerHeight / 2, (outer.bottom - outer.top) / 2);
  if (rx <= 0 || ry <= 0) {
    if (paint.brush) FillScreenRect(dc, inner, brush);
    FillFrame(dc, outer, inner, paint.penColour);
    return;
  }
  // Rounded corners: row by row, inset each span by the corner ellipse;
  // rows alike (all those between the corners) are filled as one band.
  const int width = paint.penWidth;
  auto inset = [](int row, int height, int radiusX, int radiusY) {
    const int fromEdge = std::min(row, height - 1 - row);
    if (radiusY <= 0 || fromEdge >= radiusY) return 0;
    const double dy = (radiusY - fromEdge - 0.5) / radiusY;
    return static_cast<int>(std::lround(radiusX * (1.0 - std::sqrt(std::max(0.0, 1.0 - dy * dy)))));
  };
  const int outerH = outer.bottom - outer.top;
  auto spansOf = [&](LONG y) {
    RoundRectRow row{inset(static_cast<int>(y - outer.top), outerH, rx, ry), 0, false};
    if (!paint.brush || y < inner.top || y >= inner.bottom) return row;
    row.brushed = true;
    row.inner = inset(static_cast<int>(y - inner.top), inner.bottom - inner.top, std::max(0, rx - width),
                      std::max(0, ry - width));
    return row;
  };
  LONG bandTop = outer.top;
  RoundRectRow band = spansOf(bandTop);
  for (LONG y = outer.top + 1; y <= outer.bottom; ++y) {
    const RoundRectRow next = y < outer.bottom ? spansOf(y) : RoundRectRow{};
    if (y < outer.bottom && next == band) continue;
    FillRoundRectBand(dc, outer, inner, band, bandTop, y, paint.penColour, brush);
    bandTop = y;
    band = next;
  }
}

// One segment of a solid pen from a to b (client coordinates), b left out.
void DrawSegment(DeviceContext& dc, POINT a, POINT b, int width, COLORREF colour) {
  LONG x = a.x + dc.origin.x;
  LONG y = a.y + dc.origin.y;
  const LONG x1 = b.x + dc.origin.x;
  const LONG y1 = b.y + dc.origin.y;
  if ((x == x1) != (y == y1)) {
    // A horizontal or vertical segment: its pen squares make one rectangle.
    const int before = width / 2;
    const LONG first = x == x1 ? std::min(y, y1 < y ? y1 + 1 : y) : std::min(x, x1 < x ? x1 + 1 : x);
    const LONG last = x == x1 ? std::max(y, y1 > y ? y1 - 1 : y) : std::max(x, x1 > x ? x1 - 1 : x);
    const RECT along = x == x1 ? RECT{x - before, first - before, x - before + width, last - before + width}
                               : RECT{first - before, y - before, last - before + width, y - before + width};
    FillScreenRect(dc, along, colour);
    return;
  }
  const LONG dx = std::abs(x1 - x);
  const LONG dy = -std::abs(y1 - y);
  const LONG sx = x < x1 ? 1 : -1;
  const LONG sy = y < y1 ? 1 : -1;
  LONG err = dx + dy;
  // Bresenham; each segment stops before its end point.
  while (x != x1 || y != y1) {
    DrawPenSquare(dc, x, y, width, colour);
    const LONG e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

}  // namespace

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  return RoundRect(dc, left, top, right, bottom, 0, 0);
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  if (!dc) return FALSE;
  DrawRoundRect(*dc, RECT{left, top, right, bottom}, cornerWidth, cornerHeight, SelectedPaint(*dc));
  return TRUE;
}

BOOL FillSolidRect(HDC dc, const RECT* rect, COLORREF colour) {
  if (!dc || !rect) return FALSE;
  detail::FillClientRect(dc, *rect, colour);
  return TRUE;
}

BOOL SolidRoundRect(HDC dc, const RECT* rect, SIZE corner, int penWidth, COLORREF penColour, COLORREF fill) {
  if (!dc || !rect) return FALSE;
  DrawRoundRect(*dc, *rect, corner.cx, corner.cy, {true, std::max(1, penWidth), penColour, true, fill});
  return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
  if (!dc || !points || count < 2) return FALSE;
  if (IsHollowPen(dc->pen)) return TRUE;
  for (int i = 0; i + 1 < count; ++i) DrawSegment(*dc, points[i], points[i + 1], dc->pen->penWidth, dc->pen->colour);
  return TRUE;
}

BOOL SolidLine(HDC dc, POINT from, POINT to, int width, COLORREF colour) {
  if (!dc) return FALSE;
  DrawSegment(*dc, from, to, std::max(1, width), colour);
  return TRUE;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  if (!dc) return 0;
  return std::exchange(dc->textColour, colour);
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
  if (!dc) return 0;
  return std::exchange(dc->bkColour, colour);
}

BOOL RectVisible(HDC dc, const RECT* rect) {
  if (!dc || !rect) return FALSE;
  return dc->clip.Meets(ToScreen(*dc, *rect));
}

int SetBkMode(HDC dc, int mode) {
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  return std::exchange(dc->bkMode, mode);
}

}  // namespace platform
