// Text of the graphics device interface: fonts from the embedded glyph
// tables, measuring, DrawTextW with word breaks and alignment, and the
// small formatting helpers of the wide-character library.
#include <algorithm>
#include <array>
#include <cstdarg>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/gdi_internal.h"

namespace platform {

namespace {

detail::TextRecord& Log() { return detail::State().text; }

std::vector<detail::FontCell>& Missed() { return Log().missed; }

// The rendered face of the font's height and weight; a height no face was
// rendered at takes the nearest one and is remembered, so that the tests
// can tell that the glyph tables lack a size the program draws.
const resources::Face& FindFace(const GdiObject* font) {
  const int height = font ? font->fontHeight : 16;
  const bool bold = font && font->fontBold;
  const resources::Face* best = nullptr;
  for (const resources::Face& face : resources::AllFaces()) {
    if (face.bold != bold) continue;
    if (!best || std::abs(face.height - height) < std::abs(best->height - height)) best = &face;
  }
  if (!best) return resources::AllFaces().front();
  if (best->height != height) {
    const detail::FontCell cell{height, bold};
    if (std::find(Missed().begin(), Missed().end(), cell) == Missed().end()) Missed().push_back(cell);
  }
  return *best;
}

// A face with what drawing it needs that the glyph tables do not hold: the
// glyph of each code below 256 by direct index, and the inked columns of
// every glyph row. Made on the face's first use and kept, as the faces are.
struct IndexedFace {
  const resources::Face* face;
  const unsigned char* coverage;            // with the face's bytes decoded
  std::array<std::uint16_t, 256> lowCodes;  // index into face->glyphs, 0 for the fallback
  std::vector<std::size_t> firstRow;        // of each glyph, into inkedRows
  std::vector<detail::InkedRow> inkedRows;
};

IndexedFace Index(const resources::Face& face) {
  IndexedFace indexed{&face, resources::FaceCoverage(face), {}, {}, {}};
  const unsigned char* coverage = indexed.coverage;
  for (std::size_t i = 0; i < face.glyphs.size(); ++i) {
    const resources::Glyph& g = face.glyphs[i];
    if (i > 0 && g.code < indexed.lowCodes.size()) indexed.lowCodes[g.code] = static_cast<std::uint16_t>(i);
    indexed.firstRow.push_back(indexed.inkedRows.size());
    detail::AppendInkedRows(coverage + g.offset, g.width, g.height, indexed.inkedRows);
  }
  return indexed;
}

const IndexedFace& Indexed(const resources::Face& face) {
  static std::vector<std::unique_ptr<IndexedFace>> made(resources::AllFaces().size());
  std::unique_ptr<IndexedFace>& slot = made[static_cast<std::size_t>(&face - resources::AllFaces().data())];
  if (!slot) slot = std::make_unique<IndexedFace>(Index(face));
  return *slot;
}

const IndexedFace& FaceFor(const GdiObject* font) {
  if (!font) return Indexed(FindFace(font));
  if (!font->face) font->face = &FindFace(font);
  return Indexed(*font->face);
}

// The index of the code's glyph in the face, 0 (the fallback) for a code
// it lacks.
std::size_t GlyphIndex(const IndexedFace& indexed, char16_t code) {
  if (code < indexed.lowCodes.size()) return indexed.lowCodes[code];
  const auto glyphs = indexed.face->glyphs;
  std::size_t lo = 1, hi = glyphs.size();  // entry 0 is the fallback glyph
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (glyphs[mid].code < code) lo = mid + 1;
    else hi = mid;
  }
  return lo < glyphs.size() && glyphs[lo].code == code ? lo : 0;
}

int Advance(const IndexedFace& indexed, char16_t code) {
  return indexed.face->glyphs[GlyphIndex(indexed, code)].advance;
}

int MeasureRun(const IndexedFace& indexed, std::u16string_view run) {
  int width = 0;
  for (char16_t c : run) width += Advance(indexed, c);
  return width;
}

std::u16string_view Resolve(const char16_t* text, int length) {
  if (!text) return {};
  if (length >= 0) return {text, static_cast<std::size_t>(length)};
  return std::u16string_view(text);
}

struct Line {
  std::size_t start;
  std::size_t length;
  int width;
};

bool IsBreak(char16_t c) { return c == u'\n' || c == u'\r'; }

// Splits a paragraph into lines no wider than maxWidth, breaking at spaces;
// a word wider than maxWidth keeps a line of its own. Spaces at a break are
// dropped. Each word (with the spaces before it) is measured once, and the
// line's width kept as it grows.
void WrapParagraph(const IndexedFace& face, std::u16string_view text, std::size_t begin, std::size_t end,
                   int maxWidth, std::vector<Line>& lines) {
  std::size_t lineStart = begin;
  while (true) {
    std::size_t lineEnd = lineStart;  // end of the last word that fits
    int lineWidth = 0;                // and the width up to it
    std::size_t pos = lineStart;
    while (pos < end) {
      std::size_t wordEnd = pos;
      while (wordEnd < end && text[wordEnd] == u' ') ++wordEnd;
      while (wordEnd < end && text[wordEnd] != u' ') ++wordEnd;
      const int width = lineWidth + MeasureRun(face, text.substr(pos, wordEnd - pos));
      if (width > maxWidth && lineEnd > lineStart) break;
      lineEnd = wordEnd;
      lineWidth = width;
      pos = wordEnd;
      if (width > maxWidth) break;  // a lone word wider than the line
    }
    lines.push_back({lineStart, lineEnd - lineStart, lineWidth});
    if (pos >= end) return;
    lineStart = lineEnd;
    while (lineStart < end && text[lineStart] == u' ') ++lineStart;
    if (lineStart >= end) return;
  }
}

void LayOut(const IndexedFace& face, std::u16string_view text, int maxWidth, bool wordBreak,
            std::vector<Line>& lines) {
  lines.clear();
  std::size_t begin = 0;
  while (true) {
    std::size_t end = begin;
    while (end < text.size() && !IsBreak(text[end])) ++end;
    if (wordBreak) WrapParagraph(face, text, begin, end, maxWidth, lines);
    else lines.push_back({begin, end - begin, MeasureRun(face, text.substr(begin, end - begin))});
    if (end >= text.size()) break;
    begin = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
  }
}

detail::GlyphImage ImageOf(const IndexedFace& indexed, std::size_t index) {
  const resources::Glyph& g = indexed.face->glyphs[index];
  return {g.width, g.height, indexed.coverage + g.offset,
          indexed.inkedRows.data() + indexed.firstRow[index]};
}

// Calls draw(image, box) for each inked glyph of the run, its box relative
// to the pen's start at the top of the line.
template <typename Draw>
void ForEachGlyph(const IndexedFace& indexed, std::u16string_view run, Draw draw) {
  const resources::Face& face = *indexed.face;
  LONG x = 0;
  for (char16_t c : run) {
    const std::size_t index = GlyphIndex(indexed, c);
    const resources::Glyph& g = face.glyphs[index];
    if (g.width && g.height) {
      const LONG left = x + g.left, top = face.ascent - g.top;
      draw(ImageOf(indexed, index), RECT{left, top, left + g.width, top + g.height});
    }
    x += g.advance;
  }
}

// Draws a run of glyphs one by one with its pen starting at client (x, top),
// clipped to bound (screen coordinates) as well as to the context's clip.
void DrawGlyphs(HDC dc, const IndexedFace& indexed, std::u16string_view run, LONG x, LONG top, const RECT& bound) {
  ForEachGlyph(indexed, run, [&](const detail::GlyphImage& image, const RECT& box) {
    detail::DrawGlyph(dc, x + box.left, top + box.top, image, bound, dc->textColour);
  });
}

// A line of text as it looks drawn on its background, kept as pixels: the
// screens draw the same lines on the same backgrounds on every paint, and
// copying them is far cheaper than blending their glyphs again. A line on
// a plain background is kept with that colour and can be copied wherever
// it lies on it; a line on a picture, with the pixels it was drawn on.
struct Strip {
  const IndexedFace* face = nullptr;
  COLORREF ink = 0;
  std::u16string text;
  RECT box{};  // the inked box, relative to the pen's start at the top of the line
  std::uint32_t under = 0;                 // the plain background
  std::vector<std::uint32_t> background;  // or the pixels under the box
  std::vector<std::uint32_t> pixels;

  std::size_t Held() const { return background.size() + pixels.size(); }
};

struct Strips {
  std::unordered_map<std::size_t, Strip> byKey;
  std::size_t pixels = 0;  // held by all of them
  std::size_t dropped = 0;  // how often all of them were dropped
};

// About 2 MB of pixels; when they are all taken the strips are dropped
// together and made again as they are drawn.
constexpr std::size_t kStripPixels = std::size_t{1} << 19;

// A line longer than this (far beyond the widest screen) is not kept.
constexpr std::size_t kLongestStrip = kStripPixels / 8;

std::size_t StripSize(const RECT& box) {
  return static_cast<std::size_t>(box.right - box.left) * static_cast<std::size_t>(box.bottom - box.top);
}

std::size_t StripKey(const IndexedFace& face, COLORREF ink, std::u16string_view text) {
  return std::hash<std::u16string_view>{}(text) * 31 + std::hash<const void*>{}(&face) * 7 + ink;
}

RECT InkedBox(const IndexedFace& face, std::u16string_view run) {
  RECT box{};
  ForEachGlyph(face, run, [&](const detail::GlyphImage&, const RECT& glyph) { box = UnionRect(box, glyph); });
  return box;
}

void Render(Strip& strip) {
  const LONG width = strip.box.right - strip.box.left;
  if (strip.background.empty()) strip.pixels.assign(StripSize(strip.box), strip.under);
  else strip.pixels = strip.background;
  const detail::PixelRows rows{strip.pixels.data(), static_cast<std::size_t>(width)};
  ForEachGlyph(*strip.face, strip.text, [&](const detail::GlyphImage& image, const RECT& glyph) {
    const RECT target = OffsetRect(glyph, -strip.box.left, -strip.box.top);
    detail::BlendGlyph(rows, target, target, image, strip.ink);
  });
}

// The strip of the line, when one is kept.
const Strip* KeptStrip(const Strips& strips, std::size_t key, const IndexedFace& face, COLORREF ink,
                       std::u16string_view text) {
  const auto found = strips.byKey.find(key);
  if (found == strips.byKey.end()) return nullptr;
  const Strip& strip = found->second;
  return strip.face == &face && strip.ink == ink && strip.text == text ? &strip : nullptr;
}

// The comparison runs in independent lanes, which the compiler turns into
// vector code without a chain of dependent steps per pixel.
constexpr std::size_t kLanes = 16;

// Whether count pixels are all of one colour.
bool AllOf(const std::uint32_t* pixels, std::size_t count, std::uint32_t colour) {
  std::array<std::uint32_t, kLanes> lanes{};
  std::size_t i = 0;
  for (; i + kLanes <= count; i += kLanes)
    for (std::size_t k = 0; k < kLanes; ++k) lanes[k] |= pixels[i + k] ^ colour;
  std::uint32_t differs = 0;
  for (; i < count; ++i) differs |= pixels[i] ^ colour;
  for (std::uint32_t lane : lanes) differs |= lane;
  return differs == 0;
}

// Whether the screen pixels of the area (screen coordinates) that the clip
// leaves are all of one colour, and which: false when none are left.
bool PlainUnder(HDC dc, const RECT& area, std::uint32_t& colour) {
  const Framebuffer& s = detail::GetCore().screen;
  bool found = false;
  for (const RECT& clip : dc->clip.Rects()) {
    const RECT r = IntersectRect(area, clip);
    if (IsRectEmpty(r)) continue;
    if (!found) colour = s.pixels[static_cast<std::size_t>(r.top) * s.width + r.left];
    found = true;
    for (LONG y = r.top; y < r.bottom; ++y) {
      const std::uint32_t* row = s.pixels.data() + static_cast<std::size_t>(y) * s.width + r.left;
      if (!AllOf(row, static_cast<std::size_t>(r.right - r.left), colour)) return false;
    }
  }
  return found;
}

// The screen's pixels of the area, row by row; false when the area does not
// lie wholly on the screen.
bool ReadScreen(const RECT& area, std::vector<std::uint32_t>& pixels) {
  const Framebuffer& s = detail::GetCore().screen;
  if (IsRectEmpty(area) || area.left < 0 || area.top < 0 || area.right > s.width || area.bottom > s.height)
    return false;
  pixels.clear();
  for (LONG y = area.top; y < area.bottom; ++y) {
    const std::uint32_t* row = s.pixels.data() + static_cast<std::size_t>(y) * s.width;
    pixels.insert(pixels.end(), row + area.left, row + area.right);
  }
  return true;
}

// Calls visit(shown, at, count) for each row of the part of area (screen
// coordinates) within bound and the clip: the screen's pixels, and where
// they start in a buffer laid out in rows of the area's width. Stops when
// visit returns false.
template <typename Visit>
bool EachVisibleRow(HDC dc, const RECT& area, const RECT& bound, Visit visit) {
  Framebuffer& s = detail::GetCore().screen;
  const LONG width = area.right - area.left;
  const RECT bounded = IntersectRect(area, bound);
  for (const RECT& clip : dc->clip.Rects()) {
    const RECT r = IntersectRect(bounded, clip);
    if (IsRectEmpty(r)) continue;
    for (LONG y = r.top; y < r.bottom; ++y) {
      const std::size_t at = static_cast<std::size_t>(y - area.top) * width + (r.left - area.left);
      std::uint32_t* shown = s.pixels.data() + static_cast<std::size_t>(y) * s.width + r.left;
      if (!visit(shown, at, static_cast<std::size_t>(r.right - r.left))) return false;
    }
  }
  return true;
}

// Whether count pixels of the screen show what the strip was drawn on,
// from pixel at of its box.
bool ShowsUnder(const Strip& strip, const std::uint32_t* shown, std::size_t at, std::size_t count) {
  // Rows of pixels are compared by the library's comparison of memory, the
  // fastest there is.
  return strip.background.empty() ? AllOf(shown, count, strip.under)
                                  : std::equal(shown, shown + count, strip.background.data() + at);
}

// Copies the strip to the part of area (screen coordinates) within bound
// and the clip while the screen shows what it was drawn on, each row
// checked just before it is copied, in one pass. At the first row that
// shows something else it puts back the rows already copied (they showed
// the strip's background) and answers false.
bool CopyWhereDrawnOn(HDC dc, const Strip& strip, const RECT& area, const RECT& bound) {
  std::size_t copied = 0;
  const bool whole = EachVisibleRow(dc, area, bound, [&](std::uint32_t* shown, std::size_t at, std::size_t count) {
    if (!ShowsUnder(strip, shown, at, count)) return false;
    std::copy_n(strip.pixels.data() + at, count, shown);
    ++copied;
    return true;
  });
  if (whole) return true;
  EachVisibleRow(dc, area, bound, [&](std::uint32_t* shown, std::size_t at, std::size_t count) {
    if (copied == 0) return false;
    if (strip.background.empty()) std::fill_n(shown, count, strip.under);
    else std::copy_n(strip.background.data() + at, count, shown);
    --copied;
    return true;
  });
  return false;
}

void CopyToScreen(HDC dc, const Strip& strip, const RECT& area, const RECT& bound) {
  EachVisibleRow(dc, area, bound, [&](std::uint32_t* shown, std::size_t at, std::size_t count) {
    std::copy_n(strip.pixels.data() + at, count, shown);
    return true;
  });
}

// Makes the strip of the line on a background (a plain one when background
// is empty), in place of the one kept for it.
const Strip& MakeStrip(Strips& strips, std::size_t key, const IndexedFace& face, COLORREF ink,
                       std::u16string_view text, const RECT& box, std::uint32_t under,
                       std::vector<std::uint32_t>&& background) {
  const std::size_t size = StripSize(box) + background.size();
  const auto found = strips.byKey.find(key);
  const std::size_t replaced = found == strips.byKey.end() ? 0 : found->second.Held();
  if (strips.pixels - replaced + size > kStripPixels) {
    strips.byKey.clear();
    strips.pixels = 0;
    ++strips.dropped;
  }
  Strip& strip = strips.byKey[key];
  strips.pixels = strips.pixels - strip.Held() + size;
  strip.face = &face;
  strip.ink = ink;
  strip.text.assign(text);
  strip.box = box;
  strip.under = under;
  strip.background = std::move(background);
  Render(strip);
  return strip;
}

Strips& KeptStrips() {
  static Strips strips;
  return strips;
}

// A line of a text where it is drawn: its pen's start (client coordinates),
// the strip's key and inked box there (screen coordinates), and the strip
// kept for it when it was placed.
struct PlacedRun {
  std::u16string_view run;
  LONG x, top;
  std::size_t key;
  RECT area;
  const Strip* strip;
  std::size_t dropped;  // the strips' count of drops then
};

PlacedRun Place(HDC dc, const IndexedFace& face, std::u16string_view run, LONG x, LONG top) {
  const std::size_t key = StripKey(face, dc->textColour, run);
  const Strip* strip = KeptStrip(KeptStrips(), key, face, dc->textColour, run);
  const RECT box = strip ? strip->box : InkedBox(face, run);
  return {run, x, top, key, OffsetRect(box, x + dc->origin.x, top + dc->origin.y), strip, KeptStrips().dropped};
}

// The strip kept for a placed line: the one found when it was placed
// unless all were dropped since (a strip made since for another line of
// the same text is found again only then, made again otherwise).
const Strip* KeptStripOf(const IndexedFace& face, COLORREF ink, const PlacedRun& placed) {
  const Strips& strips = KeptStrips();
  if (placed.dropped == strips.dropped) return placed.strip;
  return KeptStrip(strips, placed.key, face, ink, placed.run);
}

// Whether any of the line is to be drawn: a part of it within bound that
// the clip leaves.
bool Reached(HDC dc, const PlacedRun& placed, const RECT& bound) {
  if (placed.run.empty()) return false;
  const RECT visible = OffsetRect(IntersectRect(placed.area, bound), -dc->origin.x, -dc->origin.y);
  return !IsRectEmpty(visible) && RectVisible(dc, &visible);
}

bool Keepable(const PlacedRun& placed) { return StripSize(placed.area) <= kLongestStrip; }

// Draws a line of glyphs placed in client coordinates, clipped to bound
// (screen coordinates) as well as to the context's clip: copied from its
// strip when the screen shows what the strip was drawn on, made into a
// strip first when not, blended glyph by glyph when the line cannot be kept.
void DrawRun(HDC dc, const IndexedFace& face, const PlacedRun& placed, const RECT& bound) {
  if (!Reached(dc, placed, bound)) return;
  if (!Keepable(placed)) {
    DrawGlyphs(dc, face, placed.run, placed.x, placed.top, bound);
    return;
  }
  Strips& strips = KeptStrips();
  const COLORREF ink = dc->textColour;
  const Strip* strip = KeptStripOf(face, ink, placed);
  if (strip && CopyWhereDrawnOn(dc, *strip, placed.area, bound)) return;
  std::uint32_t under = 0;
  std::vector<std::uint32_t> background;
  const RECT& area = placed.area;
  if (!PlainUnder(dc, IntersectRect(area, bound), under) && !ReadScreen(area, background)) {
    DrawGlyphs(dc, face, placed.run, placed.x, placed.top, bound);
    return;
  }
  const RECT box = OffsetRect(area, -(placed.x + dc->origin.x), -(placed.top + dc->origin.y));
  CopyToScreen(dc, MakeStrip(strips, placed.key, face, ink, placed.run, box, under, std::move(background)), area,
               bound);
}

// Draws a line known to lie on the plain colour within bound (a keepable
// line the paint reaches): its strip on that colour copied without a look
// at the screen.
void DrawRunOnPlain(HDC dc, const IndexedFace& face, const PlacedRun& placed, const RECT& bound,
                    std::uint32_t under) {
  Strips& strips = KeptStrips();
  const COLORREF ink = dc->textColour;
  const Strip* strip = KeptStripOf(face, ink, placed);
  if (!strip || !strip->background.empty() || strip->under != under) {
    const RECT box = OffsetRect(placed.area, -(placed.x + dc->origin.x), -(placed.top + dc->origin.y));
    strip = &MakeStrip(strips, placed.key, face, ink, placed.run, box, under, {});
  }
  CopyToScreen(dc, *strip, placed.area, bound);
}

// The pen's start of a laid-out line in its rectangle.
LONG PenStart(const RECT& rect, const Line& line, UINT format) {
  if (format & DT_CENTER) return rect.left + (rect.right - rect.left - line.width) / 2;
  if (format & DT_RIGHT) return rect.right - line.width;
  return rect.left;
}

// Kept between calls, so that drawing a text allocates nothing once they
// have grown (drawing never nests).
std::vector<Line>& LaidOut() {
  static std::vector<Line> lines;
  return lines;
}
std::vector<PlacedRun>& Placed() {
  static std::vector<PlacedRun> placed;
  return placed;
}

void PlaceLines(HDC dc, const IndexedFace& face, std::u16string_view text, const RECT& rect, UINT format,
                int lineHeight) {
  std::vector<PlacedRun>& placed = Placed();
  placed.clear();
  LONG top = rect.top;
  for (const Line& line : LaidOut()) {
    placed.push_back(Place(dc, face, text.substr(line.start, line.length), PenStart(rect, line, format), top));
    top += lineHeight;
  }
}

// Draws the placed lines on the rectangle (client coordinates), which shows
// the background colour: a line whose strip meets no earlier line's is
// copied without a look at the screen; one that meets an earlier one is
// drawn over what that one left, as any line is.
void DrawOnBackground(HDC dc, const IndexedFace& face, const RECT& rect) {
  const RECT bound = OffsetRect(rect, dc->origin.x, dc->origin.y);
  // Each line's strip covers what lay under it with the background.
  for (const PlacedRun& p : Placed())
    if (Reached(dc, p, bound)) detail::LogScreenChange({.kind = ScreenChange::Kind::Painted, .rect = IntersectRect(p.area, bound)});
  const std::uint32_t under = detail::ToPixel(dc->bkColour);
  const std::vector<PlacedRun>& placed = Placed();
  for (std::size_t i = 0; i < placed.size(); ++i) {
    if (!Reached(dc, placed[i], bound)) continue;
    const RECT visible = IntersectRect(placed[i].area, bound);
    const bool alone = std::none_of(placed.begin(), placed.begin() + static_cast<std::ptrdiff_t>(i),
                                    [&](const PlacedRun& earlier) {
                                      return !IsRectEmpty(IntersectRect(earlier.area, visible));
                                    });
    if (alone && Keepable(placed[i])) DrawRunOnPlain(dc, face, placed[i], bound, under);
    else DrawRun(dc, face, placed[i], bound);
  }
}

// Records the laid-out text when it does not fit its rectangle: a line
// wider than it, or glyphs reaching below it. Spaces at a line's end show
// nothing and take no room; a line reaches down as far as its glyphs' ink
// (a line without descenders needs less than its cell); a text with nothing
// to draw fits any rectangle.
void RecordOverflow(const IndexedFace& face, std::u16string_view text, const RECT& deviceRect, int lineHeight) {
  const std::vector<Line>& lines = LaidOut();
  int widest = 0, lowest = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::u16string_view run = text.substr(lines[i].start, lines[i].length);
    while (!run.empty() && run.back() == u' ') run.remove_suffix(1);
    widest = std::max(widest, MeasureRun(face, run));
    const RECT ink = InkedBox(face, run);
    if (!IsRectEmpty(ink)) lowest = std::max(lowest, static_cast<int>(i) * lineHeight + static_cast<int>(ink.bottom));
  }
  if (widest == 0) return;
  if (widest > deviceRect.right - deviceRect.left || lowest > deviceRect.bottom - deviceRect.top)
    Log().overflows.push_back({std::u16string(text), deviceRect, SIZE{widest, lowest}});
}

}  // namespace

std::vector<detail::FontCell> detail::FontCellsMissed() { return Missed(); }

void EnableOverflowLog(bool enabled) {
  Log().overflowsEnabled = enabled;
  Log().overflows.clear();
}

std::vector<TextOverflow> TakeOverflowLog() { return std::exchange(Log().overflows, {}); }

void EnableTextLog(bool enabled) {
  Log().enabled = enabled;
  Log().entries.clear();
}

std::vector<DrawnText> TakeTextLog() {
  std::vector<DrawnText>& entries = Log().entries;
  if (entries.size() > kTextLogLength)
    entries.erase(entries.begin(), entries.end() - static_cast<std::ptrdiff_t>(kTextLogLength));
  return std::exchange(entries, {});
}

namespace {

// Keeps the latest kTextLogLength texts, and at most twice as many, so
// that a run that never takes the log does not grow with it.
void AddToTextLog(DrawnText text) {
  std::vector<DrawnText>& entries = Log().entries;
  if (entries.size() >= 2 * kTextLogLength)
    entries.erase(entries.begin(), entries.end() - static_cast<std::ptrdiff_t>(kTextLogLength - 1));
  entries.push_back(std::move(text));
}

}  // namespace

void EnableScreenLog(bool enabled) {
  Log().screenLog = enabled;
  Log().changes.clear();
}

std::vector<ScreenChange> TakeScreenLog() { return std::exchange(Log().changes, {}); }

void detail::LogScreenChange(ScreenChange change) {
  if (Log().screenLog) Log().changes.push_back(std::move(change));
}

namespace {

// The text just drawn, as the screen log keeps it: its placed lines within
// the bound, if the clip let any of it reach the screen.
void LogDrawnText(HDC dc, std::u16string_view run, const RECT& bound) {
  if (!Log().screenLog || dc->memory) return;
  RECT inked{};
  for (const PlacedRun& p : Placed()) {
    const RECT r = IntersectRect(p.area, bound);
    if (IsRectEmpty(r)) continue;
    inked = IsRectEmpty(inked) ? r : UnionRect(inked, r);
  }
  if (IsRectEmpty(inked) || !dc->clip.Meets(inked)) return;
  detail::LogScreenChange({.kind = ScreenChange::Kind::Text, .rect = inked, .text = std::u16string(run),
                           .drawn = IntersectRect(inked, dc->clip.Bounds())});
}

}  // namespace

int DrawTextW(HDC dc, const char16_t* text, int length, RECT* rect, UINT format) {
  if (!dc || !rect) return 0;
  const std::u16string_view run = Resolve(text, length);
  if (Log().enabled && !dc->memory)
    AddToTextLog({std::u16string(run), OffsetRect(*rect, dc->origin.x, dc->origin.y)});
  const IndexedFace& face = FaceFor(dc->font);
  const int lineHeight = face.face->ascent + face.face->descent;
  LayOut(face, run, rect->right - rect->left, (format & DT_WORDBREAK) != 0, LaidOut());
  const int height = static_cast<int>(LaidOut().size()) * lineHeight;
  if (dc->memory) return height;
  if (Log().overflowsEnabled)
    RecordOverflow(face, run, OffsetRect(*rect, dc->origin.x, dc->origin.y), lineHeight);
  PlaceLines(dc, face, run, *rect, format, lineHeight);

  // The rectangle clips each glyph and background as it is drawn, instead
  // of being added to the context's clip for the call.
  const bool clipped = !(format & DT_NOCLIP);
  if (clipped && (format & DT_ONBKCOLOR)) {
    DrawOnBackground(dc, face, *rect);
    LogDrawnText(dc, run, OffsetRect(*rect, dc->origin.x, dc->origin.y));
    return height;
  }
  const RECT bound = clipped ? OffsetRect(*rect, dc->origin.x, dc->origin.y) : detail::kUnbounded;
  for (std::size_t i = 0; i < Placed().size(); ++i) {
    const PlacedRun& placed = Placed()[i];
    if (dc->bkMode == OPAQUE) {
      const RECT background{placed.x, placed.top, placed.x + LaidOut()[i].width, placed.top + lineHeight};
      detail::FillClientRect(dc, clipped ? IntersectRect(background, *rect) : background, dc->bkColour);
    }
    DrawRun(dc, face, placed, bound);
  }
  LogDrawnText(dc, run, bound);
  return height;
}

void NoteTextBeyond(HDC dc, HFONT font, std::u16string_view text, const RECT& box) {
  if (!dc || dc->memory || !Log().overflowsEnabled) return;
  const int width = MeasureRun(FaceFor(font), text);
  if (width <= box.right - box.left) return;
  const RECT device = OffsetRect(box, dc->origin.x, dc->origin.y);
  Log().overflows.push_back({std::u16string(text), device, SIZE{width, device.bottom - device.top}});
}

BOOL GetTextExtentExPointW(HDC dc, const char16_t* text, int length, int maxExtent, int* fit, int* dx,
                           SIZE* size) {
  if (!dc || length < 0) return FALSE;
  const IndexedFace& face = FaceFor(dc->font);
  const std::u16string_view run = Resolve(text, length);
  int width = 0;
  int fitting = 0;
  for (std::size_t i = 0; i < run.size(); ++i) {
    width += Advance(face, run[i]);
    if (dx) dx[i] = width;
    if (maxExtent < 0 || width <= maxExtent) fitting = static_cast<int>(i) + 1;
  }
  if (fit) *fit = fitting;
  if (size) *size = SIZE{width, face.face->ascent + face.face->descent};
  return TRUE;
}

int wsprintfW(char16_t* out, const char16_t* format, ...) {
  constexpr std::size_t kLimit = 1024;
  if (!out || !format) return 0;
  std::u16string result;
  va_list args;
  va_start(args, format);
  for (const char16_t* p = format; *p; ++p) {
    if (*p != u'%' || !p[1]) {
      result += *p;
      continue;
    }
    ++p;
    if (*p == u'd') {
      const std::string digits = std::to_string(va_arg(args, int));
      result.append(digits.begin(), digits.end());
    } else if (*p == u's') {
      const char16_t* s = va_arg(args, const char16_t*);
      if (s) result += s;
    } else {
      result += *p;
    }
  }
  va_end(args);
  if (result.size() >= kLimit) result.resize(kLimit - 1);
  result.copy(out, result.size());
  out[result.size()] = 0;
  return static_cast<int>(result.size());
}

long _wtol(const char16_t* text) {
  if (!text) return 0;
  while (*text == u' ' || *text == u'\t' || *text == u'\n' || *text == u'\r') ++text;
  bool negative = false;
  if (*text == u'+' || *text == u'-') negative = *text++ == u'-';
  long value = 0;
  for (; *text >= u'0' && *text <= u'9'; ++text) {
    const int digit = *text - u'0';
    if (value > (LONG_MAX - digit) / 10) return negative ? LONG_MIN : LONG_MAX;
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

}  // namespace platform
