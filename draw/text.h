// Text drawing: the one typeface at the program's sizes, text boxes,
// numbers, and the word-wrapping, scrolling text box of the pages and games.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/api.h"
#include "shell/display.h"

namespace draw {

using platform::COLORREF;
using platform::HDC;
using platform::HFONT;
using shell::Placement;

// Creates Tahoma at a cell height in logical units (2 x height - 1 pixels
// in doubled modes) and a weight (400, 700, 900); it replaces the previous
// font, so select it at once and select the old one back when done.
HFONT MakeFont(int height, int weight);

enum Alignment { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

void DrawTextBox(HDC dc, std::u16string_view text, COLORREF textColour, COLORREF background, int left,
                 int top, int right, int bottom, bool transparent, int alignment, Placement placement);
// DrawTextBox in a font of its own: made, selected, and the previous font
// selected back afterwards.
void DrawFontText(HDC dc, std::u16string_view text, int height, int weight, COLORREF textColour, COLORREF background,
                  const platform::RECT& box, bool transparent, int alignment, Placement placement = Placement::Screen);
void DrawNumber(HDC dc, int number, COLORREF textColour, COLORREF background, int left, int top,
                int right, int bottom, bool transparent, int alignment);

// A fixed-size UTF-16 buffer in which texts are composed. Appending beyond
// its capacity keeps what fits and marks the buffer as overflowed.
template <std::size_t Capacity>
class TextBuffer {
 public:
  void Clear() {
    length_ = 0;
    overflowed_ = false;
  }
  void Append(std::u16string_view text) {
    const std::size_t room = Capacity - 1 - length_;
    const std::size_t n = text.size() < room ? text.size() : room;
    text.copy(units_.data() + length_, n);
    length_ += n;
    units_[length_] = 0;
    if (n < text.size()) overflowed_ = true;
  }
  std::u16string_view View() const { return {units_.data(), length_}; }
  bool Overflowed() const { return overflowed_; }
  static constexpr std::size_t capacity() { return Capacity; }

 private:
  std::array<char16_t, Capacity> units_{};
  std::size_t length_ = 0;
  bool overflowed_ = false;
};

// Where the pages and some games compose their long texts.
extern TextBuffer<2048> PageTextBuffer;

// The state of the text box shared by the pages' TextPage and the games'
// GameTextBox (only one is on screen at a time).
struct TextBoxState {
  int ScrollLine = 0;     // first visible line, 0-based
  int ScrollMax = 0;
  bool Scrollable = false;
  bool ScrollReady = false;
  std::u16string TextBoxSource;  // handed over anew before every paint
  // Geometry of the last paint, for the arrow hit tests (logical units).
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  platform::POINT upArrow;
  platform::POINT downArrow;
  int lineCount = 0;  // lines of the last paint
};

extern TextBoxState textBox;

// Appends the text to TextBoxSource, word by word, each followed by one
// space.
void SetTextBoxText(std::u16string_view text);
void TextPage(HDC dc, int visibleLines, int left, int top, int width);
void GameTextBox(HDC dc, int visibleLines, int left, int top, int width);

// Scroll input of the text box: a tap (logical units) on its arrows, or
// the up and down keys.
void ScrollTap(int x, int y);
void ScrollKey(platform::WPARAM virtualKey);

}  // namespace draw
