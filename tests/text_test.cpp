// Text drawing with the real glyph tables: DrawTextW's breaks, alignment and
// clipping, and the wrapping and scrolling of the text box.
#include <gtest/gtest.h>

#include <string>

#include "draw/text.h"
#include "platform/api.h"
#include "core/machine.h"
#include "shell/app.h"
#include "core/display.h"
#include "shell/screens.h"
#include "tests/platform_fixture.h"

using namespace platform;
using testing_support::Pixel;
using testing_support::SetHandler;
using testing_support::TestWindow;

namespace {

// Draws text into a test window and reads the pixels back, so the expectations are about what
// reached the screen. The DrawTextW tests paint white on black and measure the ink's bounding box.
// The text page tests go through TextPageRun, whose Show wraps and paints a text, and then compare
// the pixels with core::textBox. That state is global: scrolling changes it and the next Show
// paints from it, so LineCount, ScrollMax and the arrow positions are read only after a Show.
constexpr std::uint32_t kWhite = 0xFFFFFF;

struct Ink {
  // The first drawn pixel replaces all four starting values. An area without ink keeps left above
  // right, so it can't pass for a real box.
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

// Where anything but the black background was drawn.
Ink InkIn(const RECT& area) {
  Ink ink;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (Pixel(x, y) != 0) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
  return ink;
}

HFONT Tahoma(int height, bool bold) {
  LOGFONTW font;
  font.lfHeight = height;
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  return CreateFontIndirectW(&font);
}

// Runs the drawing with Tahoma 15 bold selected, in white, transparent.
void WithTahoma(HWND window, const std::function<void(HDC)>& draw) {
  testing_support::PaintWith(window, [&](HDC dc) {
    HFONT font = Tahoma(15, true);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    draw(dc);
    // The old font goes back first, because a font must not be deleted while a device context has
    // it selected.
    SelectObject(dc, old);
    DeleteObject(font);
  });
}

int DrawText(HWND window, const std::u16string& text, RECT rect, UINT format) {
  int height = 0;
  WithTahoma(window, [&](HDC dc) { height = DrawTextW(dc, text.c_str(), -1, &rect, format); });
  return height;
}

// Measures with the same bold font that DrawText uses, so the two can be compared. With no width
// limit and no fit count asked for, size covers the whole string.
int TextWidth(HWND window, const std::u16string& text) {
  SIZE size{};
  WithTahoma(window, [&](HDC dc) {
    GetTextExtentExPointW(dc, text.c_str(), static_cast<int>(text.size()), -1, nullptr, nullptr, &size);
  });
  return size.cx;
}

}  // namespace

TEST(DrawTextTest, BreaksAtSpacesAndLineFeeds) {
  HWND window = TestWindow(240, 320);
  const int lineHeight = DrawText(window, u"Mind", {0, 0, 240, 320}, DT_WORDBREAK);
  EXPECT_EQ(lineHeight, 15);  // the cell height
  TestWindow(240, 320);
  // Six words in 60 pixels have to break at spaces into four lines, 60 pixels high.
  EXPECT_EQ(DrawText(window, u"one two three four five six", {0, 0, 60, 320}, DT_WORDBREAK), 4 * 15);
  TestWindow(240, 320);
  // Three line feeds make four lines; the empty third one counts at full height.
  EXPECT_EQ(DrawText(window, u"one\ntwo\n\nfour", {0, 0, 240, 320}, DT_WORDBREAK), 4 * 15);
  TestWindow(240, 320);
  EXPECT_EQ(DrawText(window, u"one two three", {0, 0, 240, 320}, 0), 15);
}

TEST(DrawTextTest, AlignsEachLineAndClipsToItsRectangle) {
  HWND window = TestWindow(240, 320);
  const int width = TextWidth(window, u"Mirror");
  DrawText(window, u"Mirror", {0, 0, 240, 20}, DT_RIGHT);
  Ink ink = InkIn({0, 0, 240, 20});
  EXPECT_GE(ink.right, 240 - 2);
  // The text's cells start at 240 - width; one more pixel is allowed for blank space before the
  // first letter.
  EXPECT_LE(ink.left, 240 - width + 1);

  // Needs a black screen again: ink left from the right-aligned word would shift the midpoint
  // measured next.
  TestWindow(240, 320);
  DrawText(window, u"Mirror", {0, 0, 240, 20}, DT_CENTER);
  ink = InkIn({0, 0, 240, 20});
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 120, 2);

  TestWindow(240, 320);
  // The rectangle is 7 pixels high, less than a 15-pixel line, so the text is cut at the bottom as
  // well as at the right. The whole screen is searched, and as right and bottom are exclusive the
  // last allowed pixels are 59 and 26.
  DrawText(window, u"a long line that does not fit", {20, 20, 60, 27}, 0);
  ink = InkIn({0, 0, 240, 320});
  EXPECT_GE(ink.left, 20);
  EXPECT_LE(ink.right, 59);
  EXPECT_GE(ink.top, 20);
  EXPECT_LE(ink.bottom, 26);
}

TEST(DrawTextTest, MeasuresTheWidthItDraws) {
  HWND window = TestWindow(240, 320);
  const int width = TextWidth(window, u"Personality");
  DrawText(window, u"Personality", {10, 10, 240, 40}, 0);
  const Ink ink = InkIn({0, 0, 240, 320});
  // The text starts at x 10, so this is the distance from its start through its last inked column.
  EXPECT_LE(ink.right - 10 + 1, width);
  EXPECT_GE(ink.right - 10 + 1, width - 3);  // the last glyph's side bearing
}

namespace {

// Paints a text page with the given text in DisplayMode 1 and returns its
// device screen; the box sits at left 10, top 34, width 220.
struct TextPageRun {
  HWND window;
  int visibleLines = 8;

  // A new TextBoxState keeps one test's scroll position out of the next. The page and display
  // settings are globals too, and the destructor puts back only PageId.
  explicit TextPageRun(int visible = 8) : window(TestWindow(240, 320)), visibleLines(visible) {
    core::app.MainWindow = window;
    core::display.DisplayMode = core::DisplayMode::kPortrait;
    core::display.ExtraOffset = POINT{0, 0};
    core::machine.PageId = core::PageId::kHelp;
    core::textBox = core::TextBoxState{};
  }
  ~TextPageRun() { core::machine.PageId = core::PageId::kNone; }

  // Leaves ScrollLine alone, so a second Show tells how painting treats a position reached by
  // scrolling.
  void Show(const std::u16string& text) {
    testing_support::PaintWith(window, [&](HDC dc) {
      core::textBox.TextBoxSource.clear();
      draw::SetTextBoxText(text);
      draw::TextPage(dc, visibleLines, {10, 34}, 220);
    });
  }

  // Black pixels of the thumb in the scroll track.
  int ThumbLength() const {
    int n = 0;
    const int x = 10 + 220 - 14 + 9;
    // Scans column 225 from y 43 to 186 for eight lines of 20 pixels. This is a little more than
    // the 136-pixel track, so a thumb that overran it slightly would count as too long.
    for (int y = 34 + 9; y < 34 + 20 * visibleLines - 7; ++y) n += Pixel(x, y) == 0;
    return n;
  }
};

std::u16string Lines(int n) {
  std::u16string text;
  for (int i = 1; i <= n; ++i) {
    // Line feeds go only between lines, since one at the end would add an empty line and make the
    // count n + 1.
    if (i > 1) text += u'\n';
    text += u"line " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
  }
  return text;
}

}  // namespace

TEST(TextPageTest, WrapsWordsIntoLines) {
  struct Case {
    const char* name;
    std::u16string text;
    int lines;
  };
  const std::u16string longWord(60, u'm');
  const Case cases[] = {
      {"empty text", u"", 1},
      {"one short line", u"Just a few words.", 1},
      {"ends in a line feed", u"first\n", 2},
      {"two line feeds make one empty line", u"first\n\nsecond", 3},
      {"a word wider than the box gets its own line", u"short " + longWord + u" end", 3},
      {"wraps at the width", u"aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn", 3},
  };
  for (const Case& c : cases) {
    // Each case gets its own page, so no line count or scroll position carries over.
    TextPageRun page;
    page.Show(c.text);
    EXPECT_EQ(core::textBox.LineCount, c.lines) << c.name;
  }
}

TEST(TextPageTest, AFullBoxDoesNotScroll) {
  TextPageRun page;
  page.Show(Lines(8));
  EXPECT_EQ(core::textBox.LineCount, 8);
  EXPECT_FALSE(core::textBox.Scrollable);
  EXPECT_EQ(page.ThumbLength(), 160 - 24);  // the thumb fills the track
  draw::ScrollTap(core::textBox.DownArrow.x, core::textBox.DownArrow.y);
  EXPECT_EQ(core::textBox.ScrollLine, 0);
}

TEST(TextPageTest, ScrollGeometryFollowsTheLineCount) {
  TextPageRun page;
  page.Show(Lines(20));
  EXPECT_TRUE(core::textBox.Scrollable);
  // 20 lines less the 8 visible ones.
  EXPECT_EQ(core::textBox.ScrollMax, 12);
  // The thumb gives up 10 pixels of the 136-pixel track for each line of scrolling: 136 - 12 * 10
  // = 16.
  EXPECT_EQ(page.ThumbLength(), 16);

  // Up at the first line does nothing and does not fall through.
  draw::ScrollTap(core::textBox.UpArrow.x, core::textBox.UpArrow.y);
  EXPECT_EQ(core::textBox.ScrollLine, 0);

  const int thumbTop = 34 + 11 + 2;
  // Two taps more than ScrollMax, to show that the position stops at 12.
  for (int i = 1; i <= 14; ++i) {
    draw::ScrollTap(core::textBox.DownArrow.x, core::textBox.DownArrow.y);
    EXPECT_EQ(core::textBox.ScrollLine, std::min(i, 12));
  }
  // Repainted, the thumb has moved down by 10 pixels a line and kept its
  // length.
  page.Show(Lines(20));
  EXPECT_EQ(core::textBox.ScrollLine, 12);
  // The thumb now starts at 47 + 120 = 167, and its 16 pixels end exactly where the track does, at
  // 183. The row above it must be white again.
  EXPECT_EQ(Pixel(10 + 220 - 14 + 9, thumbTop + 120), 0u);
  EXPECT_EQ(Pixel(10 + 220 - 14 + 9, thumbTop + 119), kWhite);
  EXPECT_EQ(page.ThumbLength(), 16);
  draw::ScrollKey(VK_UP);
  EXPECT_EQ(core::textBox.ScrollLine, 11);
}

TEST(TextPageTest, AShortTextShowsFromItsFirstLineAfterALongOneWasScrolled) {
  TextPageRun page;
  page.Show(Lines(20));
  for (int i = 0; i < 5; ++i) draw::ScrollKey(VK_DOWN);
  ASSERT_EQ(core::textBox.ScrollLine, 5);
  // The same box state is used on purpose: a ScrollLine still at 5 would lie past the only line
  // and leave the box blank.
  page.Show(u"A short text");
  EXPECT_EQ(core::textBox.ScrollLine, 0);
  bool inked = false;
  // Row 40 is 6 pixels below the top of the box, so it crosses the letters of the first line only.
  for (int x = 10; x < 100; ++x) inked = inked || Pixel(x, 40) == 0;
  EXPECT_TRUE(inked) << "the first line is drawn";
}

TEST(TextPageTest, TextsBeyondTheWorkingLimitsStayWholeAndScroll) {
  TextPageRun page;
  // 600 words on 150 lines, a 300-character word and a 300-character line.
  std::u16string text;
  for (int line = 0; line < 150; ++line) {
    if (line) text += u'\n';
    text += u"one two three four";
  }
  text += u"\n" + std::u16string(300, u'w') + u"\n";
  for (int i = 0; i < 100; ++i) text += u"ab ";
  page.Show(text);
  // 150 short lines, one for the long word and at least two for the 300-character line. It is a
  // lower bound because the exact wrapping depends on glyph widths.
  EXPECT_GE(core::textBox.LineCount, 150 + 1 + 2);
  EXPECT_EQ(core::textBox.ScrollMax, core::textBox.LineCount - 8);
  // Five key presses too many, so the position must stop at ScrollMax here too.
  for (int i = 0; i < core::textBox.ScrollMax + 5; ++i) draw::ScrollKey(VK_DOWN);
  EXPECT_EQ(core::textBox.ScrollLine, core::textBox.ScrollMax);
  page.Show(text);  // painting the last lines reads nothing beyond them
  EXPECT_EQ(core::textBox.ScrollLine, core::textBox.ScrollMax);
}
