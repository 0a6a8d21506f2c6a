// The program's own keyboard (a panel over the bottom of the screen): the
// text being typed, its layouts, and the validation of what is typed
// by the screen that opened it.
#pragma once

#include <string>
#include <string_view>

#include "draw/targets.h"
#include "draw/unit.h"
#include "platform/api.h"

namespace draw {

constexpr int kEntryMaxLength = 12;

struct TextEntry {
  int EditField = 0;                 // the field, option or analysis selected on the current screen
  platform::POINT KeyboardOrigin;    // top-left of the panel, logical units
  std::u16string EntryPrompt;
  char16_t EntryText[kEntryMaxLength + 1] = {};
  int EntryLength = 0;
  bool ShiftOn = false;              // the next letter is upper case
  int SymbolLayout = 0;              // 0 letters, 1 digits and symbols, 2 the language's letters
  bool EntrySelected = false;        // the whole text is selected
  bool EntryReturned = false;        // Return was pressed and the entry not yet judged
};

extern TextEntry entry;

std::u16string_view EntryView();

// Opens the keyboard on a field with its prompt and current text.
void OpenKeyboard(std::u16string_view prompt, std::u16string_view currentText);
// Places the panel for the current DisplayMode and ExtraOffset.
void PlaceKeyboard();

// After the opening screen's rules judged the entry: an empty rejection
// (stored) closes the keyboard, otherwise a message panel names what is
// wrong. Either way the window is repainted.
void FinishEntry(std::u16string_view rejection);

// PanelId 1: its keys act on pen-down; a character typed on the physical
// keyboard, Backspace or Return acts like a tap on the same key; its
// targets are the entry field and every key of the layout shown; Return
// hands the entry to the screen underneath to judge.
extern const Unit kKeyboardPanel;

// A date text as a number plus one: a four-character text gives its value
// plus 1, "0"-"9", "01"-"09" and "10"-"31" give that number, anything else
// 0 (callers subtract 1).
int ParseDateText(std::u16string_view text);

// Whether a text is 1 or 2 (or exactly `length`) characters whose leading
// number lies in [low, high]; the number read.
bool NumberInRange(std::u16string_view text, int minLength, int maxLength, long low, long high, long& number);

}  // namespace draw
