#include "draw/keyboard.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "content/language.h"
#include "draw/bitmaps.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "draw/panels.h"
#include "core/machine.h"
#include "core/display.h"
#include "platform/resources.h"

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
constexpr core::ByMode<POINT> kKeyboardOrigins =
    core::SameWhenDoubled<POINT>(kPortraitKeyboard, kLandscapeKeyboard, kSquareKeyboard, kPortraitKeyboard);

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
  std::array<Key, 12> keys;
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

// The layouts of a language's own letters, drawn as keys over the letter
// sheet: their Shift, Backspace and bottom row are the letter layout's, and
// the layout key of the letters shows the legend and leads to them.
struct LanguageKeys {
  std::string_view language;
  std::u16string_view legend;  // on the letters' layout key
  std::array<KeyRow, 4> rows;
};

constexpr KeyRow kLanguageShiftRow(std::array<Key, 12> keys, int count) { return {88, 121, keys, count}; }
constexpr KeyRow kLanguageBottomRow = kLetterRows[3];

constexpr std::array<LanguageKeys, 3> kLanguageKeys = {{
    {"de",
     u"äöü",
     {{{7, 41, {Char(0, 59, u'ä'), Char(60, 119, u'ö'), Char(120, 179, u'ü'), Char(180, 240, u'ß')}, 4},
       {47, 81, {}, 0},
       kLanguageShiftRow({Do(0, 32, Action::Shift), Do(208, 240, Action::Backspace)}, 2),
       kLanguageBottomRow}}},
    {"es",
     u"ñáé",
     {{{7, 41,
        {Char(0, 47, u'á'), Char(48, 95, u'é'), Char(96, 143, u'í'), Char(144, 191, u'ó'), Char(192, 240, u'ú')},
        5},
       {47, 81, {Char(72, 119, u'ñ'), Char(120, 167, u'ü')}, 2},
       kLanguageShiftRow({Do(0, 32, Action::Shift), Do(208, 240, Action::Backspace)}, 2),
       kLanguageBottomRow}}},
    {"ru",
     u"абв",
     {{{7, 41,
        {Char(0, 19, u'й'), Char(20, 39, u'ц'), Char(40, 59, u'у'), Char(60, 79, u'к'), Char(80, 99, u'е'),
         Char(100, 119, u'н'), Char(120, 139, u'г'), Char(140, 159, u'ш'), Char(160, 179, u'щ'),
         Char(180, 199, u'з'), Char(200, 219, u'х'), Char(220, 240, u'ъ')},
        12},
       {47, 81,
        {Char(0, 19, u'ф'), Char(20, 39, u'ы'), Char(40, 59, u'в'), Char(60, 79, u'а'), Char(80, 99, u'п'),
         Char(100, 119, u'р'), Char(120, 139, u'о'), Char(140, 159, u'л'), Char(160, 179, u'д'),
         Char(180, 199, u'ж'), Char(200, 219, u'э'), Char(220, 240, u'ё')},
        12},
       kLanguageShiftRow({Do(0, 32, Action::Shift), Char(36, 54, u'я'), Char(55, 73, u'ч'), Char(74, 92, u'с'),
                          Char(93, 111, u'м'), Char(112, 130, u'и'), Char(131, 149, u'т'), Char(150, 168, u'ь'),
                          Char(169, 187, u'б'), Char(188, 206, u'ю'), Do(208, 240, Action::Backspace)},
                         11),
       kLanguageBottomRow}}},
}};

// The layout shown: 0 the letters, 1 digits and symbols, 2 the language's
// own letters.
enum Layout { kLetters = 0, kSymbols = 1, kOwnLetters = 2 };

// The current language's own letters, if it has them.
const LanguageKeys* OwnKeys() {
  for (const LanguageKeys& keys : kLanguageKeys)
    if (keys.language == content::CurrentLanguage()) return &keys;
  return nullptr;
}

// The layout shown; the language's own letters only while the language has
// them (it may have changed since they were chosen).
Layout ShownLayout() {
  if (entry.SymbolLayout == kOwnLetters) return OwnKeys() ? kOwnLetters : kLetters;
  return entry.SymbolLayout == kSymbols ? kSymbols : kLetters;
}

const std::array<KeyRow, 4>& RowsOf(Layout layout) {
  switch (layout) {
    case kSymbols: return kSymbolRows;
    case kOwnLetters: return OwnKeys()->rows;
    case kLetters: break;
  }
  return kLetterRows;
}

const std::array<KeyRow, 4>& Rows() { return RowsOf(ShownLayout()); }

// The layout the layout key leads to: the letters to the language's own
// letters where it has them, those to the symbols, the symbols back to the
// letters.
Layout NextLayout() {
  switch (ShownLayout()) {
    case kLetters: return OwnKeys() ? kOwnLetters : kSymbols;
    case kOwnLetters: return kSymbols;
    case kSymbols: break;
  }
  return kLetters;
}

std::u16string_view OneCharacter(const char16_t& c) { return {&c, 1}; }

// Whether a character has a lower and an upper case (ß, which has no
// one-letter capital, counts as a letter too).
bool IsLetter(char16_t c) {
  return c == u'ß' || content::UpperCase(OneCharacter(c)) != content::LowerCase(OneCharacter(c));
}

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

char16_t Upper(char16_t c) { return content::UpperCase(OneCharacter(c)).front(); }
char16_t Lower(char16_t c) { return content::LowerCase(OneCharacter(c)).front(); }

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
    case Action::Character: TypeCharacter(key.character, IsLetter(key.character)); break;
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
      entry.SymbolLayout = NextLayout();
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

// Finds the key that types c in the layouts the language offers.
const Key* KeyFor(char16_t c) {
  const LanguageKeys* own = OwnKeys();
  for (const auto* rows : {&kLetterRows, &kSymbolRows, own ? &own->rows : &kLetterRows})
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
      return std::u16string(1, entry.ShiftOn && IsLetter(key.character) ? Upper(key.character) : key.character);
    }
    // Translators: the names of the on-screen keyboard's keys, read by the
    // browser's mirror of the screen.
    case Action::Shift: return std::u16string(content::Tr("keyboard key", u"Shift"));
    case Action::Backspace: return std::u16string(content::Tr("keyboard key", u"Backspace"));
    case Action::Layout:
      switch (NextLayout()) {
        case kLetters: return std::u16string(content::Tr("keyboard key", u"Letters"));
        case kSymbols: return std::u16string(content::Tr("keyboard key", u"Numbers and symbols"));
        // Translators: the key that shows the letters your language adds to
        // the Latin ones (or its own alphabet).
        case kOwnLetters: return std::u16string(content::Tr("keyboard key", u"More letters"));
      }
      return {};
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

// The keys drawn over the letter sheet: the sheet's background between
// them, a face with an ink outline and a shadow row below, the legend centred
// on the face.
constexpr COLORREF kKeyBackground = RGB(169, 181, 195);
constexpr COLORREF kKeyFace = RGB(255, 255, 255);
constexpr COLORREF kKeyShadow = RGB(125, 137, 153);
constexpr draw::Font kLegendFont{13, draw::kBold};
constexpr int kFaceHeight = 32;
constexpr int kKeyOutline = 1;
constexpr int kKeyShadowRows = 1;
// Where the letter sheet's own letter keys lie (its first three rows, but
// for Shift and Backspace), covered when a language's letters are shown.
constexpr int kLastSheetColumn = 239;
constexpr RECT kSheetLetters{0, 0, 240, 87};
constexpr RECT kSheetThirdRowLetters{33, 87, 208, 122};

void PaintKeyCap(HDC dc, const KeyRow& row, const Key& key, std::u16string_view legend) {
  const POINT k = KeyArea();
  // The last key of a row runs to the sheet's edge; the others leave a gap
  // column on their right.
  const int right = std::min(key.right, kLastSheetColumn);
  const RECT face{k.x + key.left, k.y + row.top, k.x + right, k.y + row.top + kFaceHeight};
  const RECT inside{face.left + kKeyOutline, face.top + kKeyOutline, face.right - kKeyOutline, face.bottom - kKeyOutline};
  const RECT shadow{face.left, face.bottom, face.right, face.bottom + kKeyShadowRows};
  const RECT box{inside.left, face.top + (kFaceHeight - kLegendFont.height) / 2, inside.right, inside.bottom};
  draw::FillLogicalRect(dc, kPromptInk, face);
  draw::FillLogicalRect(dc, kKeyFace, inside);
  draw::FillLogicalRect(dc, kKeyShadow, shadow);
  HGDIOBJ old = SelectObject(dc, draw::MakeFont(kLegendFont));
  draw::DrawTextBox(dc, legend, kPromptInk, kKeyFace, box, false, draw::kAlignCentre, Placement::Screen);
  SelectObject(dc, old);
}

// A letter's legend is its capital, as on the letter sheet.
std::u16string Legend(char16_t c) { return std::u16string(1, Upper(c)); }

void PaintOwnLetters(HDC dc, const LanguageKeys& own) {
  draw::FillLogicalRect(dc, kKeyBackground, AtKeyboard(core::Moved(kSheetLetters, kKeyAreaAt)));
  draw::FillLogicalRect(dc, kKeyBackground, AtKeyboard(core::Moved(kSheetThirdRowLetters, kKeyAreaAt)));
  for (const KeyRow& row : own.rows)
    for (int i = 0; i < row.count; ++i)
      if (row.keys[i].action == Action::Character) PaintKeyCap(dc, row, row.keys[i], Legend(row.keys[i].character));
}

void PaintKeyboard(HDC dc) {
  draw::DrawPairOpaque(dc, entry.EntrySelected ? draw::bitmaps::kEntryStripSelected : draw::bitmaps::kEntryStrip,
                       entry.KeyboardOrigin, Placement::Screen);
  const Layout layout = ShownLayout();
  draw::DrawPairOpaque(dc, layout == kSymbols ? draw::bitmaps::kSymbolKeys : draw::bitmaps::kLetterKeys, KeyArea(),
                       Placement::Screen);
  if (const LanguageKeys* own = OwnKeys()) {
    if (layout == kOwnLetters) PaintOwnLetters(dc, *own);
    if (layout == kLetters) PaintKeyCap(dc, kLetterRows[3], KeyWith(Action::Layout), own->legend);
  }
  if (entry.ShiftOn && layout != kSymbols)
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

// Whether the entry's font has a glyph of its own for c (not the fallback).
bool EntryFontDraws(char16_t c) {
  for (const platform::resources::Face& face : platform::resources::AllFaces()) {
    if (face.height != kEntryFont.height || !face.bold || face.glyphs.empty()) continue;
    const auto glyphs = face.glyphs.subspan(1);
    const auto at = std::lower_bound(glyphs.begin(), glyphs.end(), c,
                                     [](const platform::resources::Glyph& g, char16_t code) { return g.code < code; });
    return at != glyphs.end() && at->code == c;
  }
  return false;
}

KeyResult KeyboardCharacter(char16_t c) {
  if (c == u' ') return PressFromKeyboard(KeyWith(Action::Space));
  const bool letter = IsLetter(c);
  const char16_t lower = letter ? Lower(c) : c;
  const bool upper = letter && c != lower;
  // A character no key of the language's layouts types is typed as a key
  // of its own would type it, when the entry's font can draw it.
  const Key* key = KeyFor(lower);
  const Key typed = key ? *key : Char(0, 0, lower);
  if (!key && (c < u' ' || !EntryFontDraws(c) || (upper && !EntryFontDraws(lower)))) return KeyResult::None;
  // A letter typed on the physical keyboard brings its own case: the shift
  // key is pressed first where the case differs.
  if (letter && upper != entry.ShiftOn) {
    ClearSelection();
    if (entry.EntryLength < kEntryMaxLength) Press(KeyWith(Action::Shift));
  }
  return PressFromKeyboard(typed);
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
