// Text of the graphics device interface: fonts from the embedded glyph
// tables, measuring, DrawTextW with word breaks and alignment, and the
// small formatting helpers of the wide-character library.
#include <algorithm>
#include <cstdarg>
#include <climits>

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

const resources::Face& FaceFor(const GdiObject* font) {
  if (!font) return FindFace(font);
  if (!font->face) font->face = &FindFace(font);
  return *font->face;
}

const resources::Glyph& GlyphFor(const resources::Face& face, char16_t code) {
  const auto glyphs = face.glyphs;
  std::size_t lo = 1, hi = glyphs.size();  // entry 0 is the fallback glyph
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (glyphs[mid].code < code) lo = mid + 1;
    else hi = mid;
  }
  return lo < glyphs.size() && glyphs[lo].code == code ? glyphs[lo] : glyphs[0];
}

int MeasureRun(const resources::Face& face, std::u16string_view run) {
  int width = 0;
  for (char16_t c : run) width += GlyphFor(face, c).advance;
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
};

bool IsBreak(char16_t c) { return c == u'\n' || c == u'\r'; }

// Splits a paragraph into lines no wider than maxWidth, breaking at spaces;
// a word wider than maxWidth keeps a line of its own. Spaces at a break are
// dropped.
void WrapParagraph(const resources::Face& face, std::u16string_view text, std::size_t begin,
                   std::size_t end, int maxWidth, std::vector<Line>& lines) {
  std::size_t lineStart = begin;
  while (true) {
    std::size_t lineEnd = lineStart;  // end of the last word that fits
    std::size_t pos = lineStart;
    while (pos < end) {
      std::size_t wordEnd = pos;
      while (wordEnd < end && text[wordEnd] == u' ') ++wordEnd;
      while (wordEnd < end && text[wordEnd] != u' ') ++wordEnd;
      const int width = MeasureRun(face, text.substr(lineStart, wordEnd - lineStart));
      if (width > maxWidth && lineEnd > lineStart) break;
      lineEnd = wordEnd;
      pos = wordEnd;
      if (width > maxWidth) break;  // a lone word wider than the line
    }
    if (pos >= end) {
      lines.push_back({lineStart, end - lineStart});
      return;
    }
    lines.push_back({lineStart, lineEnd - lineStart});
    lineStart = lineEnd;
    while (lineStart < end && text[lineStart] == u' ') ++lineStart;
    if (lineStart >= end) return;
  }
}

void LayOut(const resources::Face& face, std::u16string_view text, int maxWidth, bool wordBreak,
            std::vector<Line>& lines) {
  lines.clear();
  std::size_t begin = 0;
  while (true) {
    std::size_t end = begin;
    while (end < text.size() && !IsBreak(text[end])) ++end;
    if (wordBreak) WrapParagraph(face, text, begin, end, maxWidth, lines);
    else lines.push_back({begin, end - begin});
    if (end >= text.size()) break;
    begin = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
  }
}

void DrawRun(HDC dc, const resources::Face& face, std::u16string_view run, LONG x, LONG top) {
  const unsigned char* coverage = resources::GlyphCoverage();
  const LONG baseline = top + face.ascent;
  for (char16_t c : run) {
    const resources::Glyph& g = GlyphFor(face, c);
    if (g.width && g.height)
      detail::DrawCoverage(dc, x + g.left, baseline - g.top, g.width, g.height, coverage + g.offset,
                           dc->textColour);
    x += g.advance;
  }
}

}  // namespace

std::vector<detail::FontCell> detail::FontCellsMissed() { return Missed(); }

void EnableTextLog(bool enabled) {
  Log().enabled = enabled;
  Log().entries.clear();
}

std::vector<DrawnText> TakeTextLog() { return std::exchange(Log().entries, {}); }

int DrawTextW(HDC dc, const char16_t* text, int length, RECT* rect, UINT format) {
  if (!dc || !rect) return 0;
  const std::u16string_view run = Resolve(text, length);
  if (Log().enabled && !dc->memory)
    Log().entries.push_back({std::u16string(run), OffsetRect(*rect, dc->origin.x, dc->origin.y)});
  const resources::Face& face = FaceFor(dc->font);
  const int lineHeight = face.ascent + face.descent;
  // Kept between calls, so that drawing a text allocates nothing once they
  // have grown (drawing never nests).
  static std::vector<Line> lines;
  static Region saved;
  LayOut(face, run, rect->right - rect->left, (format & DT_WORDBREAK) != 0, lines);

  saved = dc->clip;
  if (!(format & DT_NOCLIP)) dc->clip.IntersectWith(OffsetRect(*rect, dc->origin.x, dc->origin.y));
  LONG top = rect->top;
  for (const Line& line : lines) {
    const std::u16string_view part = run.substr(line.start, line.length);
    const int width = MeasureRun(face, part);
    LONG x = rect->left;
    if (format & DT_CENTER) x = rect->left + (rect->right - rect->left - width) / 2;
    else if (format & DT_RIGHT) x = rect->right - width;
    if (dc->bkMode == OPAQUE) detail::FillClientRect(dc, {x, top, x + width, top + lineHeight}, dc->bkColour);
    DrawRun(dc, face, part, x, top);
    top += lineHeight;
  }
  dc->clip = saved;
  return static_cast<int>(lines.size()) * lineHeight;
}

BOOL GetTextExtentExPointW(HDC dc, const char16_t* text, int length, int maxExtent, int* fit, int* dx,
                           SIZE* size) {
  if (!dc || length < 0) return FALSE;
  const resources::Face& face = FaceFor(dc->font);
  const std::u16string_view run = Resolve(text, length);
  int width = 0;
  int fitting = 0;
  for (std::size_t i = 0; i < run.size(); ++i) {
    width += GlyphFor(face, run[i]).advance;
    if (dx) dx[i] = width;
    if (maxExtent < 0 || width <= maxExtent) fitting = static_cast<int>(i) + 1;
  }
  if (fit) *fit = fitting;
  if (size) *size = SIZE{width, face.ascent + face.descent};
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
