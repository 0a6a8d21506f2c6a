// Text drawing: the one typeface at the program's sizes, text boxes,
// numbers, and the word-wrapping, scrolling text box of the pages and games.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/api.h"
#include "core/display.h"
#include "core/stores.h"
#include "draw/targets.h"

namespace draw {

using platform::COLORREF;
using platform::HDC;
using platform::HFONT;
using core::Placement;
using core::Point;
using core::Rect;

// The weights the program draws text in.
inline constexpr int kNormal = 400;
inline constexpr int kBold = 700;
inline constexpr int kHeavy = 900;

// A font of the one typeface: its cell height in logical units and weight.
struct Font {
  int height;
  int weight;
};

// Tahoma at a cell height in logical units (2 x height - 1 pixels in
// doubled modes) and a weight (400, 700, 900); the font is kept by the
// program: select it, select the old one back when done, never delete it.
HFONT MakeFont(Font font);

enum Alignment { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

void DrawTextBox(HDC dc, std::u16string_view text, COLORREF textColour, COLORREF background, const Rect& box,
                 bool transparent, int alignment, Placement placement);
// How wide the text is on one line in the font, in logical units (rounded up).
int TextWidth(HDC dc, std::u16string_view text, Font font);
// DrawTextBox in a font of its own: made, selected, and the previous font
// selected back afterwards.
void DrawFontText(HDC dc, std::u16string_view text, Font font, COLORREF textColour, COLORREF background,
                  const platform::RECT& box, bool transparent, int alignment, Placement placement = Placement::Screen);

// Appends the text to TextBoxSource, word by word, each followed by one
// space (the text itself and a space after it).
void SetTextBoxText(std::u16string_view text);
void TextPage(HDC dc, int visibleLines, Point topLeft, int width);
// onWhite: the caller has just painted white all under the box's lines
// (left of its scroll bar), and nothing else there.
void GameTextBox(HDC dc, int visibleLines, Point topLeft, int width, bool onWhite = false);
// The logical rectangle a text box of these arguments draws in: its lines,
// its scroll bar and the arrows' pictures.
platform::RECT TextBoxExtent(int visibleLines, Point topLeft, int width);
// Where the pages show a long text: a text box of 8 lines (page-placed).
struct PageTextBox {
  Point at;
  int width;
  int lines;
};
inline constexpr PageTextBox kPageText{{10, 34}, 220, 8};
// The page of a long text: its frame with the title, and the page's text
// box showing the text set by SetTextBoxText.
void DrawTextPage(HDC dc, std::u16string_view title);

// Scroll input of the text box: a tap (logical units) on its arrows, or
// the up and down keys.
void ScrollTap(int x, int y);
void ScrollKey(platform::WPARAM virtualKey);
// Forgets the text box the last paint showed (its lines and place), as
// when the program is loaded.
void ForgetShownTextBox();

// The input every page shares. Its close box (page-placed logical units):
// what closing does is up to the page.
inline constexpr platform::RECT kPageCloseBox{212, 0, 232, 19};
bool InPageCloseBox(platform::POINT p);
// A tap on a page of text: the close box closes it with close, the scroll
// arrows of its text scroll.
void TextPagePenDown(int x, int y, void (*close)());
// The up and down keys scroll the page's text.
void PageKey(platform::WPARAM virtualKey);
// The close box, and the scroll arrows while the text is longer than the box.
void AddTextPageTargets(Targets& into);

}  // namespace draw
