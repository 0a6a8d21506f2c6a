// The working stores that several screens share, kept for the whole run and
// never saved: the questionnaires' current test, question and answer sheet
// (the games keep their answers on the sheet too), the birthday screen's
// layout as the screen opening it chose, the typed answer slots, the
// buffers long texts are composed in, and the state of the one scrolling
// text box.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/api.h"

namespace core {

constexpr int kTestCount = 32;
constexpr int kAnswerSheetSize = 52;
constexpr int kAnswerSlotCount = 15;
constexpr int kAnswerSlotUnits = 40;  // at most 39 characters and the terminator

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

struct SharedStores {
  int CurrentTest = 0;      // the questionnaire's test, 1-32, 0 when none
  int CurrentQuestion = 0;  // 1 to QuestionCount(CurrentTest), 0 when none
  std::uint8_t StatsView = 0;
  std::array<std::int32_t, kAnswerSheetSize> AnswerSheet{};
  char16_t AnswerSlot[kAnswerSlotCount + 1][kAnswerSlotUnits] = {};  // slots 1-15
  TextBuffer<2220> GameTextBuffer;  // where the games compose their results
  bool PastLifeLayout = false;  // the birthday screen offers the past life, else the signs
};

extern SharedStores stores;

// Where the pages and some games compose their long texts.
extern TextBuffer<2048> pageText;

// The state of the text box shared by the pages' TextPage and the games'
// GameTextBox (only one is on screen at a time).
struct TextBoxState {
  int ScrollLine = 0;     // first visible line, 0-based
  int ScrollMax = 0;
  bool Scrollable = false;
  bool ScrollReady = false;
  std::u16string TextBoxSource;  // handed over anew before every paint
  // Geometry of the last paint, for the arrow hit tests (logical units).
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  platform::POINT UpArrow;
  platform::POINT DownArrow;
  int LineCount = 0;  // lines of the last paint
  bool OnPage = true;  // placed on the page layer (else on the screen)
};

extern TextBoxState textBox;

struct FrameHeights {
  int PageHeight = 210;        // every page
  int PanelFrameHeight = 210;  // set by each user of DrawPanelFrame
};
extern FrameHeights frames;

// Number of questions of each test (entry 0 carries no test); also the
// highest possible score.
inline constexpr std::array<int, kTestCount + 1> QuestionCount = {
    0,  30, 30, 31, 31, 31, 31, 31,  // group A
    31, 31, 31, 31, 31, 25, 31,      // group B
    31, 31, 31, 31, 31, 31, 31,      // group C
    42, 35, 34, 35,                  // group D
    29, 24, 24, 50, 27, 27, 26};     // group E

void ClearAnswerSheet();

std::u16string_view SlotText(int slot);
// Stores text in a slot, cut to 39 characters.
void SetSlot(int slot, std::u16string_view text);
// Empties all fifteen slots.
void ClearAnswerSlots();

}  // namespace core
