// DrawTextW against the definitions it must keep however it draws: every
// glyph pixel blended as (ink * a + under * (255 - a) + 127) / 255 per
// channel, in drawing order, inside the clip and the text's rectangle; and
// lines broken as if each candidate line were measured whole.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/backend.h"
#include "platform/pixels.h"
#include "platform/resources.h"
#include "tests/platform_fixture.h"

using namespace platform;
using testing_support::TestWindow;

namespace {

constexpr int kWidth = 480, kHeight = 800;

// Bands of two plain colours on the left two thirds, noise on the right;
// each seed gives other colours and other noise. A marked background
// differs from its seed's in one row of every period rows (a row every
// line reaches, below its first): what a kept line was drawn on then
// shows again in its first rows only.
struct Ground {
  std::uint32_t seed;
  int period = 0;  // 0: unmarked
  int markedRow = 0;
};

std::uint32_t Background(int x, int y, const Ground& ground) {
  const std::uint32_t mark = ground.period && (y - 2) % ground.period == ground.markedRow ? 0x000100u : 0;
  if (x < 320) return (((y % 40 < 30 ? 0xFFFFFFu : 0x3366AAu) ^ ground.seed) ^ mark) | pixels::kOpaqueBits;
  return ((((static_cast<std::uint32_t>(x) * 37 + static_cast<std::uint32_t>(y) * 91 + ground.seed) * 2654435761u >> 8) &
           0xFFFFFFu) ^ mark) | pixels::kOpaqueBits;
}

void PaintBackground(const Ground& ground) {
  Framebuffer& screen = DeviceScreen();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) screen.pixels[static_cast<std::size_t>(y) * kWidth + x] = Background(x, y, ground);
}

std::uint32_t Blended(std::uint32_t under, std::uint32_t ink, int a) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t f = (ink >> shift) & 0xFF, b = (under >> shift) & 0xFF;
    out |= ((f * a + b * (255 - a) + 127) / 255) << shift;
  }
  return out | pixels::kOpaqueBits;
}

HFONT FontOf(const resources::Face& face) {
  LOGFONTW font;
  font.lfHeight = face.height;
  font.lfWeight = face.bold ? FW_BOLD : FW_NORMAL;
  return CreateFontIndirectW(&font);
}

// A line of glyphs of the face at (x, y), in its rectangle.
struct GlyphLine {
  std::vector<const resources::Glyph*> glyphs;
  int x, y;
  RECT rect;
  UINT format;
};

std::vector<GlyphLine> LinesOf(const resources::Face& face) {
  constexpr std::size_t kPerLine = 8;
  std::vector<GlyphLine> lines;
  const int lineHeight = face.ascent + face.descent;
  for (std::size_t first = 1; first < face.glyphs.size(); first += kPerLine) {  // entry 0 is the fallback
    const int n = static_cast<int>(lines.size());
    GlyphLine line{{}, 2 + (n % 3) * 160, 2 + (n / 3) * (lineHeight + 1), {}, 0};
    for (std::size_t i = first; i < std::min(first + kPerLine, face.glyphs.size()); ++i) line.glyphs.push_back(&face.glyphs[i]);
    // Rectangles that cut through glyphs on the right and at the bottom;
    // every third line is not clipped to its rectangle.
    line.rect = RECT{line.x, line.y, line.x + 150, line.y + lineHeight - 2};
    line.format = n % 3 == 2 ? DT_NOCLIP : 0;
    lines.push_back(line);
  }
  return lines;
}

bool InClip(int x, int y) {
  // The update region painted: two rectangles with a band between them.
  return x >= 0 && x < kWidth && y >= 0 && y < kHeight && (y < 150 || (y >= 156 && x < 400));
}

// The screen the definition gives, and how many pixels were blended over a
// plain and over a noisy background.
struct Expected {
  std::vector<std::uint32_t> pixels;
  int overPlain = 0, overNoise = 0;
};

Expected ExpectedScreen(const resources::Face& face, const std::vector<GlyphLine>& lines, std::uint32_t ink,
                        const Ground& ground) {
  Expected e;
  e.pixels.resize(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) e.pixels[static_cast<std::size_t>(y) * kWidth + x] = Background(x, y, ground);
  const unsigned char* coverage = resources::GlyphCoverage();
  for (const GlyphLine& line : lines) {
    int pen = line.x;
    for (const resources::Glyph* g : line.glyphs) {
      for (int gy = 0; gy < g->height; ++gy)
        for (int gx = 0; gx < g->width; ++gx) {
          const int x = pen + g->left + gx, y = line.y + face.ascent - g->top + gy;
          const int a = coverage[g->offset + static_cast<std::size_t>(gy) * g->width + gx];
          if (a == 0 || !InClip(x, y)) continue;
          if (!(line.format & DT_NOCLIP) && !PtInRect(line.rect, POINT{x, y})) continue;
          std::uint32_t& p = e.pixels[static_cast<std::size_t>(y) * kWidth + x];
          (x < 320 ? e.overPlain : e.overNoise) += 1;
          p = a == 255 ? ink : Blended(p, ink, a);
        }
      pen += g->advance;
    }
  }
  return e;
}

// Paints the background, then draws through the clip of two rectangles
// (with a band between them) in the face, the ink and the paper.
void PaintInClip(HWND window, const resources::Face& face, COLORREF ink, COLORREF paper, const Ground& ground,
                 const std::function<void(HDC)>& draw) {
  PaintBackground(ground);
  testing_support::SetHandler([&](HWND w, UINT message, WPARAM, LPARAM) {
    if (message != WM_PAINT) return;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    HFONT font = FontOf(face);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ink);
    SetBkColor(dc, paper);
    draw(dc);
    SelectObject(dc, old);
    DeleteObject(font);
    EndPaint(w, &ps);
  });
  const RECT top{0, 0, kWidth, 150}, bottom{0, 156, 400, kHeight};
  InvalidateRect(window, &top, FALSE);
  InvalidateRect(window, &bottom, FALSE);
  UpdateWindow(window);
  testing_support::SetHandler(nullptr);
}

void PaintLines(HWND window, const resources::Face& face, const std::vector<GlyphLine>& lines, COLORREF ink,
                const Ground& ground) {
  PaintInClip(window, face, ink, RGB(255, 255, 255), ground, [&](HDC dc) {
    for (const GlyphLine& line : lines) {
      std::u16string text;
      for (const resources::Glyph* g : line.glyphs) text += g->code;
      RECT rect = line.rect;
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, line.format);
    }
  });
}

int Wrong(const std::vector<std::uint32_t>& expected) {
  const Framebuffer& screen = DeviceScreen();
  int wrong = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) wrong += screen.pixels[i] != expected[i];
  return wrong;
}

}  // namespace

// Every glyph of every face, over plain and noisy backgrounds, through a
// clip of two rectangles and rectangles that cut glyphs, some lines
// reaching beyond the screen; each face drawn twice on one background, as a
// later paint draws what an earlier one did, then on one that differs from
// it only below each line's first rows, then on another.
TEST(GlyphDrawingTest, EveryGlyphBlendsAsItsCoverageSays) {
  HWND window = TestWindow(kWidth, kHeight);
  constexpr COLORREF kInk = RGB(20, 140, 230);
  const std::uint32_t ink = pixels::Make(20, 140, 230);
  for (const resources::Face& face : resources::AllFaces()) {
    SCOPED_TRACE(std::to_string(face.height) + (face.bold ? " bold" : " regular"));
    const std::vector<GlyphLine> lines = LinesOf(face);
    const int lineHeight = face.ascent + face.descent;
    for (const Ground& ground : {Ground{0}, Ground{0}, Ground{0, lineHeight + 1, lineHeight - 4}, Ground{0x102030u}}) {
      const Expected expected = ExpectedScreen(face, lines, ink, ground);
      EXPECT_GT(expected.overPlain, 0);
      EXPECT_GT(expected.overNoise, 0);
      PaintLines(window, face, lines, kInk, ground);
      EXPECT_EQ(Wrong(expected.pixels), 0) << "background " << ground.seed << ", marked every " << ground.period;
    }
  }
}

namespace {

// Lines of glyphs of the face drawn three to a call on their rectangle
// filled with the background colour (DT_ONBKCOLOR): the screen the
// definition gives, and
// how many inked pixels of a line lie in the inked box of the next line of
// its call (where the next line must not be copied over it).
Expected ExpectedFilled(const resources::Face& face, const std::vector<GlyphLine>& calls, std::uint32_t ink,
                        std::uint32_t paper, const Ground& ground, int& underNextLine) {
  Expected e;
  e.pixels.resize(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) e.pixels[static_cast<std::size_t>(y) * kWidth + x] = Background(x, y, ground);
  const unsigned char* coverage = resources::GlyphCoverage();
  const int lineHeight = face.ascent + face.descent;
  constexpr std::size_t kPerLine = 8;
  underNextLine = 0;
  for (const GlyphLine& call : calls) {
    for (int y = call.rect.top; y < call.rect.bottom; ++y)
      for (int x = call.rect.left; x < call.rect.right; ++x)
        if (InClip(x, y)) e.pixels[static_cast<std::size_t>(y) * kWidth + x] = paper;
    for (std::size_t first = 0; first < call.glyphs.size(); first += kPerLine) {
      const int top = call.y + static_cast<int>(first / kPerLine) * lineHeight;
      // The next line's inked box.
      RECT next{};
      int pen = call.x;
      for (std::size_t i = first + kPerLine; i < std::min(first + 2 * kPerLine, call.glyphs.size()); ++i) {
        const resources::Glyph* g = call.glyphs[i];
        if (g->width && g->height) {
          const int left = pen + g->left, gTop = top + lineHeight + face.ascent - g->top;
          next = UnionRect(next, RECT{left, gTop, left + g->width, gTop + g->height});
        }
        pen += g->advance;
      }
      pen = call.x;
      for (std::size_t i = first; i < std::min(first + kPerLine, call.glyphs.size()); ++i) {
        const resources::Glyph* g = call.glyphs[i];
        for (int gy = 0; gy < g->height; ++gy)
          for (int gx = 0; gx < g->width; ++gx) {
            const int x = pen + g->left + gx, y = top + face.ascent - g->top + gy;
            const int a = coverage[g->offset + static_cast<std::size_t>(gy) * g->width + gx];
            if (a == 0 || !InClip(x, y) || !PtInRect(call.rect, POINT{x, y})) continue;
            underNextLine += PtInRect(next, POINT{x, y});
            std::uint32_t& p = e.pixels[static_cast<std::size_t>(y) * kWidth + x];
            p = a == 255 ? ink : Blended(p, ink, a);
          }
        pen += g->advance;
      }
    }
  }
  return e;
}

// Calls of three lines of eight glyphs each, one below the other.
std::vector<GlyphLine> CallsOf(const resources::Face& face) {
  constexpr std::size_t kPerCall = 24;
  std::vector<GlyphLine> calls;
  const int lineHeight = face.ascent + face.descent;
  for (std::size_t first = 1; first < face.glyphs.size(); first += kPerCall) {
    const int n = static_cast<int>(calls.size());
    GlyphLine call{{}, 2 + (n % 3) * 160, 4 + (n / 3) * (3 * lineHeight + 4), {}, DT_ONBKCOLOR};
    for (std::size_t i = first; i < std::min(first + kPerCall, face.glyphs.size()); ++i) call.glyphs.push_back(&face.glyphs[i]);
    // The rectangle cuts the last line at the bottom and glyphs on the right.
    call.rect = RECT{call.x, call.y, call.x + 150, call.y + 3 * lineHeight - 2};
    calls.push_back(call);
  }
  return calls;
}

std::u16string TextOf(const GlyphLine& call) {
  std::u16string text;
  for (std::size_t i = 0; i < call.glyphs.size(); ++i) {
    if (i > 0 && i % 8 == 0) text += u'\n';
    text += call.glyphs[i]->code;
  }
  return text;
}

// Each call on its rectangle filled with the paper first when the format
// says the text lies on it.
void PaintCalls(HWND window, const resources::Face& face, const std::vector<GlyphLine>& calls, COLORREF ink,
                COLORREF paper, UINT format, const Ground& ground) {
  PaintInClip(window, face, ink, paper, ground, [&](HDC dc) {
    HBRUSH brush = CreateSolidBrush(paper);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    for (const GlyphLine& call : calls) {
      const std::u16string text = TextOf(call);
      RECT rect = call.rect;
      if (format & DT_ONBKCOLOR) Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
  });
}

}  // namespace

// A text drawn on its rectangle filled with the background colour, told so,
// looks as its glyphs blended on it line by line: for every glyph of every
// face, through the clip of two rectangles, on any background around;
// after the same lines were kept on a picture and on the paper, and where
// a line's glyphs reach into the next line's box.
TEST(GlyphDrawingTest, TextOnItsFilledRectangleBlendsAsOnAnyOther) {
  HWND window = TestWindow(kWidth, kHeight);
  constexpr COLORREF kInk = RGB(20, 140, 230), kPaper = RGB(250, 240, 200);
  const std::uint32_t ink = pixels::Make(20, 140, 230), paper = pixels::Make(250, 240, 200);
  int underNextLine = 0;
  for (const resources::Face& face : resources::AllFaces()) {
    SCOPED_TRACE(std::to_string(face.height) + (face.bold ? " bold" : " regular"));
    const std::vector<GlyphLine> calls = CallsOf(face);
    // The lines kept as drawn on the background first.
    PaintCalls(window, face, calls, kInk, kPaper, 0, Ground{0x405060u});
    for (const Ground& ground : {Ground{0}, Ground{0}, Ground{0x102030u}}) {
      int reaching = 0;
      const Expected expected = ExpectedFilled(face, calls, ink, paper, ground, reaching);
      underNextLine += reaching;
      PaintCalls(window, face, calls, kInk, kPaper, DT_ONBKCOLOR, ground);
      EXPECT_EQ(Wrong(expected.pixels), 0) << "background " << ground.seed;
    }
  }
  EXPECT_GT(underNextLine, 0) << "no line reached into the next one's box";
}

namespace {

HFONT Tahoma15Bold() {
  LOGFONTW font;
  font.lfHeight = 15;
  font.lfWeight = FW_BOLD;
  return CreateFontIndirectW(&font);
}

int Width(HDC dc, std::u16string_view text) {
  SIZE size{};
  GetTextExtentExPointW(dc, text.data(), static_cast<int>(text.size()), -1, nullptr, nullptr, &size);
  return size.cx;
}

// The lines of a paragraph as a break at spaces defines them, every
// candidate line measured whole: a word (with the spaces before it) joins
// the line while the line still fits, a word wider than the line keeps a
// line of its own, the spaces at a break are dropped.
void WrapWhole(HDC dc, std::u16string_view text, int maxWidth, std::vector<std::u16string>& lines) {
  std::size_t lineStart = 0;
  const std::size_t end = text.size();
  while (true) {
    std::size_t lineEnd = lineStart, pos = lineStart;
    while (pos < end) {
      std::size_t wordEnd = pos;
      while (wordEnd < end && text[wordEnd] == u' ') ++wordEnd;
      while (wordEnd < end && text[wordEnd] != u' ') ++wordEnd;
      const int width = Width(dc, text.substr(lineStart, wordEnd - lineStart));
      if (width > maxWidth && lineEnd > lineStart) break;
      lineEnd = pos = wordEnd;
      if (width > maxWidth) break;
    }
    if (pos >= end) {
      lines.emplace_back(text.substr(lineStart));
      return;
    }
    lines.emplace_back(text.substr(lineStart, lineEnd - lineStart));
    lineStart = lineEnd;
    while (lineStart < end && text[lineStart] == u' ') ++lineStart;
    if (lineStart >= end) return;
  }
}

std::vector<std::u16string> ExpectedLines(HDC dc, std::u16string_view text, int maxWidth) {
  std::vector<std::u16string> lines;
  std::size_t begin = 0;
  while (true) {
    std::size_t end = begin;
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r') ++end;
    WrapWhole(dc, text.substr(begin, end - begin), maxWidth, lines);
    if (end >= text.size()) return lines;
    begin = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
  }
}

std::vector<std::uint32_t> Painted(HWND window, const std::function<void(HDC)>& draw) {
  TestWindow(240, 320);
  testing_support::PaintWith(window, [&](HDC dc) {
    HFONT font = Tahoma15Bold();
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(200, 30, 30));
    SetTextColor(dc, RGB(255, 255, 255));
    draw(dc);
    SelectObject(dc, old);
    DeleteObject(font);
  });
  return DeviceScreen().pixels;
}

}  // namespace

// Each text wrapped and aligned in one call looks as its lines drawn one
// by one: the widths kept from the layout are those of the lines.
TEST(GlyphDrawingTest, WrapsAsIfEachLineWereMeasuredWhole) {
  struct Case {
    const char* name;
    std::u16string text;
    int width;
  };
  const Case cases[] = {
      {"words wrapped", u"one two three four five six seven", 60},
      {"a word wider than the line", u"an extraordinarily long word", 40},
      {"only a word wider than the line", u"Mindmirror", 10},
      {"line feeds and CR LF", u"first line\r\nsecond\rthird\n\nfifth", 200},
      {"leading spaces", u"   leading spaces stay on the first line", 70},
      {"trailing spaces", u"trailing spaces   ", 200},
      {"spaces at the breaks", u"one    two    three    four", 50},
      {"only spaces", u"      ", 10},
      {"empty", u"", 100},
      {"a zero width", u"a b c", 0},
  };
  HWND window = TestWindow(240, 320);
  int linesCompared = 0;
  for (const Case& c : cases) {
    for (const UINT align : {UINT{DT_LEFT}, UINT{DT_CENTER}, UINT{DT_RIGHT}}) {
      SCOPED_TRACE(std::string(c.name) + " align " + std::to_string(align));
      int height = 0, expectedHeight = 0;
      const std::vector<std::uint32_t> whole = Painted(window, [&](HDC dc) {
        RECT r{20, 10, 20 + c.width, 300};
        height = DrawTextW(dc, c.text.c_str(), static_cast<int>(c.text.size()), &r, align | DT_WORDBREAK);
      });
      const std::vector<std::uint32_t> oneByOne = Painted(window, [&](HDC dc) {
        int top = 10;
        for (const std::u16string& line : ExpectedLines(dc, c.text, c.width)) {
          RECT r{20, top, 20 + c.width, 300};
          top += DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &r, align);
          ++linesCompared;
        }
        expectedHeight = top - 10;
      });
      EXPECT_EQ(height, expectedHeight);
      EXPECT_TRUE(whole == oneByOne);
    }
  }
  EXPECT_GT(linesCompared, 3 * 20);
}
