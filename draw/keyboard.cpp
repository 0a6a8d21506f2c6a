#include "draw/keyboard.h"

#include <array>
#include <utility>

#include "content/language.h"
#include "draw/bitmaps.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "draw/panels.h"
#include "core/machine.h"
#include "core/display.h"

namespace draw {

using namespace platform;
using core::machine;
using core::Placement;

TextEntry entry;

namespace {

// What a key press asks of the screen that opened the keyboard: Return
// hands the entry over to be judged (FinishEntry then closes the keyboard or
// names what is wrong).
enum class KeyResult { None, Return };

constexpr int kKeyAreaTop = 60;  // the keys start this far below the panel's top
constexpr int kShiftTop = 86;    // the pressed Shift key's picture, below the key area's top

// The keyboard's named rectangles, from its top left: the entry strip with
// the prompt, the entry's field (where a tap selects it) and the box its
// text is drawn in; the key area below the strip.
constexpr RECT kStrip{0, 0, 240, kKeyAreaTop};
constexpr RECT kPromptBox{10, 4, 240, 30};
constexpr RECT kEntryField{8, 21, 232, 55};
constexpr RECT kEntryTextBox{18, 27, 220, 55};
constexpr POINT kKeyAreaAt{0, kKeyAreaTop};
constexpr POINT kShiftAt{0, kKeyAreaTop + kShiftTop};
constexpr draw::Font kPromptFont{15, draw::kBold};
constexpr draw::Font kEntryFont{20, draw::kBold};
constexpr COLORREF kPromptInk = RGB(33, 56, 74);
constexpr COLORREF kEntryRed = RGB(255, 0, 0);

// Where the keyboard sits by mode, before the taller and wider screens'
// offset and a larger screen's slack move it onto the bottom edge.
constexpr POINT kPortraitKeyboard{0, 98}, kLandscapeKeyboard{80, 18}, kSquareKeyboard{0, 18};
constexpr core::ByMode<POINT> kKeyboardOrigins{.portrait = kPortraitKeyboard,
                                              .landscape = kLandscapeKeyboard,
                                              .portraitDoubled = kPortraitKeyboard,
                                              .landscapeDoubled = kLandscapeKeyboard,
                                              .square = kSquareKeyboard,
                                              .squareDoubled = kSquareKeyboard,
                                              .largeSquare = kPortraitKeyboard};

RECT AtKeyboard(const RECT& r) { return core::Moved(r, entry.KeyboardOrigin); }
POINT AtKeyboard(POINT p) { return core::Moved(p, entry.KeyboardOrigin); }

enum class Action { None, Character, Shift, Backspace, Layout, Space, Return };

struct Key {
  int left, right;  // inclusive, relative to the key area
  Action action;
  char16_t character;
};

struct KeyRow {
  int top, bottom;  // inclusive
  std::array<Key, 10> keys;
  int count;
};

constexpr Key Char(int left, int right, char16_t c) { return {left, right, Action::Character, c}; }
constexpr Key Do(int left, int right, Action action) { return {left, right, action, 0}; }

// Return (180-240) is tested before Space (61-181), so x 180-181 is Return.
constexpr std::array<KeyRow, 4> kLetterRows = {{
    {7, 41,
     {Char(0, 24, u'q'), Char(25, 48, u'w'), Char(49, 72, u'e'), Char(73, 96, u'r'), Char(97, 120, u't'),
      Char(121, 144, u'y'), Char(145, 168, u'u'), Char(169, 192, u'i'), Char(193, 216, u'o'), Char(217, 240, u'p')},
     10},
    {47, 81,
     {Char(12, 36, u'a'), Char(37, 60, u's'), Char(61, 84, u'd'), Char(85, 108, u'f'), Char(109, 132, u'g'),
      Char(133, 156, u'h'), Char(157, 180, u'j'), Char(181, 204, u'k'), Char(205, 229, u'l')},
     9},
    {88, 121,
     {Do(0, 32, Action::Shift), Char(36, 60, u'z'), Char(61, 84, u'x'), Char(85, 108, u'c'), Char(109, 132, u'v'),
      Char(133, 156, u'b'), Char(157, 180, u'n'), Char(181, 204, u'm'), Do(208, 240, Action::Backspace)},
     9},
    {128, 162, {Do(0, 60, Action::Layout), Do(180, 240, Action::Return), Do(61, 181, Action::Space)}, 3},
}};

constexpr std::array<KeyRow, 4> kSymbolRows = {{
    {7, 41,
     {Char(0, 24, u'1'), Char(25, 48, u'2'), Char(49, 72, u'3'), Char(73, 96, u'4'), Char(97, 120, u'5'),
      Char(121, 144, u'6'), Char(145, 168, u'7'), Char(169, 192, u'8'), Char(193, 216, u'9'), Char(217, 240, u'0')},
     10},
    {47, 81,
     {Char(0, 24, u'-'), Char(25, 48, u'~'), Char(49, 72, u':'), Char(73, 96, u';'), Char(97, 120, u'('),
      Char(121, 144, u')'), Char(145, 168, u'$'), Char(169, 192, u'#'), Char(193, 216, u'@'), Char(217, 240, u'*')},
     10},
    {88, 121,
     {Char(36, 69, u'.'), Char(70, 103, u','), Char(104, 136, u'?'), Char(137, 170, u'!'), Char(171, 204, u'\''),
      Do(208, 240, Action::Backspace)},
     6},
    {128, 162, {Do(0, 60, Action::Layout), Do(180, 240, Action::Return), Do(61, 181, Action::Space)}, 3},
}};

const std::array<KeyRow, 4>& Rows() { return entry.SymbolLayout ? kSymbolRows : kLetterRows; }

const Key* KeyAt(int x, int y) {
  for (const KeyRow& row : Rows()) {
    if (y < row.top || y > row.bottom) continue;
    for (int i = 0; i < row.count; ++i)
      if (x >= row.keys[i].left && x <= row.keys[i].right) return &row.keys[i];
  }
  return nullptr;
}

POINT KeyArea() { return AtKeyboard(kKeyAreaAt); }

RECT EntryField() { return AtKeyboard(kEntryField); }

// The box the entry's text is drawn in, within the field: typing changes
// nothing else of the strip.
RECT EntryTextBox() { return AtKeyboard(kEntryTextBox); }

// The font the entry's text is drawn and measured in.
HFONT EntryFont() { return draw::MakeFont(kEntryFont); }

// How far, in logical pixels, the ink of a glyph of the entry's font may
// reach beyond its cell, on either side.
constexpr int kGlyphReach = 3;

// The part of the entry's text box that adding or taking back the
// character at index of text (which holds it) changes: the character's
// cell, widened by what its ink may reach beyond it; the characters before
// it keep their places. The whole box when the text is selected or would
// not keep to one line (it then wraps anew).
RECT ChangedByCharacter(std::u16string_view text, std::size_t index) {
  const RECT box = EntryTextBox();
  if (entry.EntrySelected || index >= text.size() || text.size() > kEntryMaxLength) return box;
  std::array<int, kEntryMaxLength> ends{};  // device pixels from the text's left edge
  SIZE size{};
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, EntryFont());
  GetTextExtentExPointW(dc, text.data(), static_cast<int>(text.size()), -1, nullptr, ends.data(), &size);
  SelectObject(dc, old);
  DeleteDC(dc);
  const int s = core::Scale();
  if (size.cx > (box.right - box.left) * s) return box;
  const int start = index == 0 ? 0 : ends[index - 1];
  const int end = ends[index];
  // Logical units rounded outwards.
  const RECT cell{box.left + start / s - kGlyphReach, box.top, box.left + (end + s - 1) / s + kGlyphReach, box.bottom};
  return IntersectRect(cell, box);
}

void Redraw(const RECT& r) {
  machine.PanelOnlyRepaint = 1;
  core::InvalidateLogicalRect(r);
}

void RedrawStrip() {
  Redraw(AtKeyboard(kStrip));
}

void RedrawShiftKey() {
  const POINT k = KeyArea();
  Redraw(RECT{k.x, k.y + kShiftTop, k.x + draw::bitmaps::kShiftPressed.smallWidth, k.y + kShiftTop + draw::bitmaps::kShiftPressed.smallHeight});
}

void SetEntryText(std::u16string_view text) {
  const std::size_t length = std::min<std::size_t>(text.size(), kEntryMaxLength);
  text.copy(entry.EntryText, length);
  entry.EntryText[length] = 0;
  entry.EntryLength = static_cast<int>(length);
}

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

void TypeCharacter(char16_t c, bool letter) {
  if (entry.EntryLength >= kEntryMaxLength) return;  // a full entry takes no more: nothing changes
  const bool shifted = entry.ShiftOn && (letter || c == u' ');
  entry.EntryText[entry.EntryLength++] = letter && entry.ShiftOn ? Upper(c) : c;
  entry.EntryText[entry.EntryLength] = 0;
  if (shifted) {
    entry.ShiftOn = false;
    RedrawShiftKey();
  }
  Redraw(ChangedByCharacter(EntryView(), static_cast<std::size_t>(entry.EntryLength - 1)));
}

// Returns KeyResult::Return when the key asks the opening screen to judge
// the entry.
KeyResult Press(const Key& key) {
  switch (key.action) {
    case Action::Character: TypeCharacter(key.character, key.character >= u'a' && key.character <= u'z'); break;
    case Action::Space: TypeCharacter(u' ', false); break;
    case Action::Shift:
      entry.ShiftOn = !entry.ShiftOn;
      RedrawShiftKey();
      break;
    case Action::Backspace:
      if (entry.EntryLength == 0) break;
      {
        const RECT changed = ChangedByCharacter(EntryView(), static_cast<std::size_t>(entry.EntryLength - 1));
        entry.EntryText[--entry.EntryLength] = 0;
        if (entry.EntryLength == 0) {
          entry.ShiftOn = true;
          RedrawShiftKey();
        }
        Redraw(changed);
      }
      break;
    case Action::Layout: {
      entry.SymbolLayout = entry.SymbolLayout ? 0 : 1;
      const POINT k = KeyArea();
      Redraw(RECT{k.x, k.y, k.x + 240, k.y + 162});
      break;
    }
    case Action::Return: machine.RepaintUnderneath = 0; return KeyResult::Return;
    case Action::None: break;
  }
  return KeyResult::None;
}

// A press that is not on the entry field first replaces a selected text.
void ClearSelection() {
  if (!entry.EntrySelected) return;
  SetEntryText(u"");
  entry.EntrySelected = false;
  RedrawStrip();
}

// The key of the letter layout that does an action (Shift, Space, Backspace
// or Return).
const Key& KeyWith(Action action) {
  for (const KeyRow& row : kLetterRows)
    for (int i = 0; i < row.count; ++i)
      if (row.keys[i].action == action) return row.keys[i];
  return kLetterRows[3].keys[0];  // every action has a key: not reached
}

// Finds the key that types c in either layout.
const Key* KeyFor(char16_t c) {
  for (const auto* rows : {&kLetterRows, &kSymbolRows})
    for (const KeyRow& row : *rows)
      for (int i = 0; i < row.count; ++i)
        if (row.keys[i].action == Action::Character && row.keys[i].character == c) return &row.keys[i];
  return nullptr;
}

KeyResult PressFromKeyboard(const Key& key) {
  if (key.action != Action::Return) ClearSelection();
  return Press(key);
}

std::u16string KeyLabel(const Key& key) {
  switch (key.action) {
    case Action::Character: {
      const bool letter = key.character >= u'a' && key.character <= u'z';
      return std::u16string(1, letter && entry.ShiftOn ? Upper(key.character) : key.character);
    }
    // Translators: the names of the on-screen keyboard's keys, read by the
    // browser's mirror of the screen.
    case Action::Shift: return std::u16string(content::Tr("keyboard key", u"Shift"));
    case Action::Backspace: return std::u16string(content::Tr("keyboard key", u"Backspace"));
    case Action::Layout:
      return std::u16string(entry.SymbolLayout ? content::Tr("keyboard key", u"Letters")
                                               : content::Tr("keyboard key", u"Numbers and symbols"));
    case Action::Space: return std::u16string(content::Tr("keyboard key", u"Space"));
    case Action::Return: return std::u16string(content::Tr("keyboard key", u"Return"));
    case Action::None: break;
  }
  return {};
}


void AddKeyboardTargets(Targets& into) {
  // The field by its prompt and what it holds.
  // Translators: the keyboard's entry field when its screen gave no prompt.
  const std::u16string_view prompt = entry.EntryPrompt.empty() ? content::Tr(u"Text") : entry.EntryPrompt;
  // Translators: the keyboard's entry field: the first %s is its prompt,
  // the second what has been typed.
  AddTarget(into, content::Format(content::Tr(u"%s: %s"), {prompt, EntryView()}), EntryField());
  const POINT k = KeyArea();
  for (const KeyRow& row : Rows()) {
    for (int i = 0; i < row.count; ++i) {
      const Key& key = row.keys[i];
      RECT r{k.x + key.left, k.y + row.top, k.x + key.right, k.y + row.bottom};
      // Return is tested before Space, so Space answers only left of it.
      if (key.action == Action::Space) r.right = k.x + KeyWith(Action::Return).left - 1;
      AddTarget(into, KeyLabel(key), r);
    }
  }
}

}  // namespace

std::u16string_view EntryView() { return {entry.EntryText, static_cast<std::size_t>(entry.EntryLength)}; }

void PlaceKeyboard() {
  POINT origin = core::Moved(kKeyboardOrigins[core::display.DisplayMode], core::display.ExtraOffset);
  // On a screen larger than its layout the panel still ends at the bottom
  // edge (and, in landscape, the right edge).
  const POINT slack = core::ScreenSlack();
  if (core::IsLandscape(core::display.DisplayMode)) origin.x += slack.x;
  origin.y += slack.y;
  entry.KeyboardOrigin = origin;
}

void OpenKeyboard(std::u16string_view prompt, std::u16string_view currentText) {
  machine.PanelId = core::PanelId::kKeyboard;
  entry.EntryPrompt.assign(prompt);
  entry.ShiftOn = false;
  PlaceKeyboard();
  SetEntryText(currentText);
  core::app.SuppressNextPenUp = true;
  core::RepaintAll();
}

namespace {

void PaintKeyboard(HDC dc) {
  draw::DrawPairOpaque(dc, entry.EntrySelected ? draw::bitmaps::kEntryStripSelected : draw::bitmaps::kEntryStrip,
                       entry.KeyboardOrigin, Placement::Screen);
  draw::DrawPairOpaque(dc, entry.SymbolLayout ? draw::bitmaps::kSymbolKeys : draw::bitmaps::kLetterKeys, KeyArea(),
                       Placement::Screen);
  if (entry.ShiftOn && !entry.SymbolLayout)
    draw::DrawPairOpaque(dc, draw::bitmaps::kShiftPressed, AtKeyboard(kShiftAt), Placement::Screen);

  HGDIOBJ old = SelectObject(dc, draw::MakeFont(kPromptFont));
  draw::DrawTextBox(dc, entry.EntryPrompt, kPromptInk, draw::kWhite, AtKeyboard(kPromptBox), true, draw::kAlignLeft,
                    Placement::Screen);
  SelectObject(dc, EntryFont());
  const RECT t = EntryTextBox();
  if (entry.EntrySelected)
    draw::DrawTextBox(dc, EntryView(), draw::kWhite, draw::kBlack, t, false, draw::kAlignLeft, Placement::Screen);
  else
    draw::DrawTextBox(dc, EntryView(), kEntryRed, draw::kWhite, t, true, draw::kAlignLeft, Placement::Screen);
  SelectObject(dc, old);
}

KeyResult KeyboardPenDown(int x, int y) {
  const POINT k = KeyArea();
  const Key* key = KeyAt(x - k.x, y - k.y);
  if (key && key->action == Action::Return) return Press(*key);
  const RECT e = EntryField();
  if (x >= e.left && x <= e.right && y >= e.top && y <= e.bottom) {
    entry.EntrySelected = !entry.EntrySelected;
    RedrawStrip();
    return KeyResult::None;
  }
  ClearSelection();
  return key ? Press(*key) : KeyResult::None;
}

KeyResult KeyboardCharacter(char16_t c) {
  const bool upper = c >= u'A' && c <= u'Z';
  const char16_t lower = upper ? static_cast<char16_t>(c + 32) : c;
  const bool letter = lower >= u'a' && lower <= u'z';
  if (c == u' ') return PressFromKeyboard(KeyWith(Action::Space));
  const Key* key = KeyFor(lower);
  if (!key) return KeyResult::None;
  // A letter typed on the physical keyboard brings its own case: the shift
  // key is pressed first where the case differs.
  if (letter && upper != entry.ShiftOn) {
    ClearSelection();
    if (entry.EntryLength < kEntryMaxLength) Press(KeyWith(Action::Shift));
  }
  return PressFromKeyboard(*key);
}

KeyResult KeyboardKey(WPARAM virtualKey) {
  if (virtualKey == VK_BACK) return PressFromKeyboard(KeyWith(Action::Backspace));
  if (virtualKey == VK_RETURN) return PressFromKeyboard(KeyWith(Action::Return));
  return KeyResult::None;
}

}  // namespace

void FinishEntry(std::u16string_view rejection) {
  if (rejection.empty()) {
    machine.PanelId = core::PanelId::kNone;
  } else {
    machine.PanelOnlyRepaint = 1;
    core::app.SuppressNextPenUp = true;
    OpenPanel(core::PanelId::kMessage, rejection);
  }
  machine.SubState = 0;
  core::RepaintAll();
}

bool NumberInRange(std::u16string_view text, int minLength, int maxLength, long low, long high, long& number) {
  if (static_cast<int>(text.size()) < minLength || static_cast<int>(text.size()) > maxLength) return false;
  char16_t copy[kEntryMaxLength + 1] = {};
  text.substr(0, kEntryMaxLength).copy(copy, kEntryMaxLength);
  number = _wtol(copy);
  return number >= low && number <= high;
}

int ParseDateText(std::u16string_view text) {
  if (text.size() == 4) {
    char16_t copy[5] = {};
    text.copy(copy, 4);
    return static_cast<int>(_wtol(copy)) + 1;
  }
  for (int n = 0; n <= 31; ++n) {
    char16_t plain[4], padded[4];
    wsprintfW(plain, u"%d", n);
    if (text == plain) return n;
    if (n >= 1 && n <= 9) {
      padded[0] = u'0';
      padded[1] = static_cast<char16_t>(u'0' + n);
      padded[2] = 0;
      if (text == padded) return n;
    }
  }
  return 0;
}

namespace {

// Return hands the entry over: it is judged when the shell takes the answer.
void Returned(KeyResult result) {
  if (result == KeyResult::Return) entry.EntryReturned = true;
}

PanelAnswer TakeEntry() {
  return std::exchange(entry.EntryReturned, false) ? PanelAnswer::Entry : PanelAnswer::None;
}

// The screen's size may have changed under the keyboard: it is placed for
// it again, and nothing stays held.
void KeyboardSizeChanged(bool) {
  PlaceKeyboard();
  buttons.ButtonHeld = false;
  machine.SubState = 0;
}

}  // namespace

const Unit kKeyboardPanel{
    .paint = PaintKeyboard,
    .penDown = [](int x, int y) { Returned(KeyboardPenDown(x, y)); },
    .key = [](WPARAM key) { Returned(KeyboardKey(key)); },
    .character = [](char16_t c) { Returned(KeyboardCharacter(c)); },
    .takeAnswer = TakeEntry,
    .targets = AddKeyboardTargets,
    .name = [] { return entry.EntryPrompt; },
    .sizeChanged = KeyboardSizeChanged,
    .reset = [] { entry = TextEntry{}; },
};

}  // namespace draw
