// The program's keyboard on Profile Setup: the key grid, shift, selection,
// the 12-character limit and the rules that store or refuse a field.
#include <gtest/gtest.h>

#include <cstring>

#include "content/language.h"
#include "draw/keyboard.h"
#include "draw/panels.h"
#include "core/records.h"
#include "core/machine.h"
#include "shell/app.h"
#include "core/display.h"
#include "shell/screens.h"
#include "tests/program_state.h"
#include "tests/platform_fixture.h"

using namespace platform;
using namespace core;
using namespace draw;
using core::machine;

namespace {

// Key centres in DisplayMode 1, where the key area starts at (0, 158).
constexpr POINT kQ{12, 182}, kA{24, 222}, kShift{16, 262}, kBackspace{224, 262}, kLayout{30, 300}, kSpace{120, 300},
    kReturn{210, 300}, kEntryField{100, 135}, kOne{12, 182};

// Profile Setup with the keyboard open on one field of profile 1.
struct KeyboardOpen {
  // Member initialisers run before the constructor's body, so the window exists by the time the
  // body resets the state and hands it to the program.
  HWND window = testing_support::TestWindow(240, 320);

  // Sets the Profile Setup state directly instead of tapping through the screens that lead there.
  // The order matters: the reset comes first so that nothing set below it is wiped, and the
  // keyboard opens last, once the display mode, profile, screen and field are in place.
  KeyboardOpen(int field, std::u16string_view text) {
    testing_support::ResetProgramState();
    core::app.MainWindow = window;
    core::ClassifyAtStartup(240, 320);
    // Profiles count from 1 here while the array counts from 0, so profile 1 is prefs.Profiles[0],
    // the slot the tests read back.
    gameStatus.CurrentProfile = 1;
    SetField(prefs.Profiles[0].Name, u"Nobody");
    SetField(prefs.Profiles[0].BirthDay, u"30");
    SetField(prefs.Profiles[0].BirthYear, u"2009");
    machine.ScreenId = core::ScreenId::kProfileSetup;
    entry.EditField = field;
    // From here on, whatever Tap and Type send goes through the program's own window procedure, so
    // hit testing and key handling are tested along with the keyboard.
    testing_support::SetHandler(
        [](HWND w, UINT message, WPARAM wParam, LPARAM lParam) { shell::WindowProc(w, message, wParam, lParam); });
    OpenKeyboard(u"Prompt", text);
  }
  // The state is global and outlives the test, so it is reset here too. The handler is detached
  // first, so that no message reaches the program while its state is being cleared.
  ~KeyboardOpen() {
    testing_support::SetHandler(nullptr);
    testing_support::ResetProgramState();
  }
  // SendMessageW returns only once the message has been handled, so a test can check the state
  // straight after a tap.
  void Tap(POINT p) {
    SendMessageW(window, WM_LBUTTONDOWN, 0, MAKELPARAM(p.x, p.y));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
  }
  // Sends WM_CHAR alone, with no key-down before it. Keys that act on WM_KEYDOWN, such as
  // Backspace and Return, have to be sent separately.
  void Type(std::u16string_view text) {
    for (char16_t c : text) SendMessageW(window, WM_CHAR, c, 0);
  }
  std::u16string Text() const { return std::u16string(EntryView()); }
};

}  // namespace

TEST(KeyboardTest, KeysTypeWithShiftAndStopAtTwelve) {
  KeyboardOpen k(1, u"Nobodyabcd");
  k.Tap(kQ);
  k.Tap(kShift);
  k.Tap(kA);
  EXPECT_EQ(k.Text(), u"NobodyabcdqA");
  EXPECT_FALSE(entry.ShiftOn) << "a shifted letter clears shift";
  k.Tap(kQ);
  EXPECT_EQ(k.Text(), u"NobodyabcdqA") << "a thirteenth character is ignored";
  // The keyboard's limit of twelve is looser than the name's own, which refuses even eleven
  // characters, so a text that could be typed in full is still turned down on Return.
  k.Tap(kReturn);
  EXPECT_EQ(machine.PanelId, core::PanelId::kMessage);
  EXPECT_EQ(panel.PanelMessage, u"The name is too big!");
  EXPECT_EQ(FieldText(prefs.Profiles[0].Name), u"Nobody") << "the field keeps its value";
}

// Traced: "ab" becomes "a" with shift off, then "" with shift on. The first A is therefore a
// capital and clears shift, and the second is small.
TEST(KeyboardTest, BackspaceToEmptyTurnsShiftOn) {
  KeyboardOpen k(6, u"ab");
  k.Tap(kBackspace);
  EXPECT_FALSE(entry.ShiftOn);
  k.Tap(kBackspace);
  EXPECT_TRUE(entry.ShiftOn);
  k.Tap(kBackspace);  // nothing left
  EXPECT_EQ(k.Text(), u"");
  k.Tap(kA);
  k.Tap(kA);
  EXPECT_EQ(k.Text(), u"Aa");
}

TEST(KeyboardTest, TappingTheFieldSelectsTheTextForReplacement) {
  KeyboardOpen k(1, u"Nobody");
  k.Tap(kEntryField);
  EXPECT_TRUE(entry.EntrySelected);
  k.Tap(kEntryField);
  EXPECT_FALSE(entry.EntrySelected) << "a second tap on the field toggles it off";
  k.Tap(kEntryField);
  // The key replaces the whole selected text, not just its end. The letter comes out small:
  // replacing a selection does not turn shift on, as backspacing to empty does.
  k.Tap(kQ);
  EXPECT_EQ(k.Text(), u"q");
  EXPECT_FALSE(entry.EntrySelected);
}

TEST(KeyboardTest, TheBottomRowSplitsBetweenSpaceAndReturn) {
  {
    KeyboardOpen k(1, u"Ann");
    k.Tap(POINT{179, 300});
    EXPECT_EQ(k.Text(), u"Ann ");
    EXPECT_EQ(machine.PanelId, core::PanelId::kKeyboard);
  }
  // 179 above is the last column of Space and 180 the first of Return, so these values pin the
  // boundary to the pixel.
  for (int x : {180, 181}) {
    KeyboardOpen k(1, u"Ann");
    k.Tap(POINT{x, 300});
    EXPECT_EQ(machine.PanelId, core::PanelId::kNone) << "x " << x << " is Return";
    EXPECT_EQ(FieldText(prefs.Profiles[0].Name), u"Ann");
  }
}

// Field 3 is the birth day, yet the keyboard takes symbols for it: what a field may hold is
// checked when the entry is confirmed, not while it is typed.
TEST(KeyboardTest, TheSymbolLayoutTypesDigitsAndSymbols) {
  KeyboardOpen k(3, u"");
  k.Tap(kLayout);
  EXPECT_EQ(entry.SymbolLayout, 1);
  // The same point as kQ; only the layout shown decides whether it types "q" or "1".
  k.Tap(kOne);
  k.Tap(POINT{36, 222});  // ~ at 25-48
  k.Tap(POINT{187, 262});      // ' at 171-204
  k.Tap(kSpace);
  EXPECT_EQ(k.Text(), u"1~' ");
  k.Tap(kLayout);
  EXPECT_EQ(entry.SymbolLayout, 0);
  // EXPECT_EQ carries on after a failure, so the layout is put back to letters whatever the check
  // above found.
  entry.SymbolLayout = 0;
}

TEST(KeyboardTest, ProfileSetupStoresOrRefusesEachField) {
  struct Case {
    // 1 is the name, 2 the surname, 3 to 5 the birth day, month and year, and 6 the gender.
    int field;
    const char16_t* typed;
    const char16_t* stored;  // null: refused with the message
    const char16_t* message;
  };
  // Many rows sit on either side of a limit: day 31 is stored and 32 refused, month 12 and 13,
  // year 2017 and 2018, a gender of six letters and of seven. Numbers are stored as parsed, so
  // "05" becomes "5" and "7x" becomes "7". An empty name is allowed, an empty day is not.
  const Case cases[] = {
      {1, u"Ada", u"Ada", nullptr},
      {1, u"", u"", nullptr},
      {1, u"Abcdefghijk", nullptr, u"The name is too big!"},
      {2, u"Lovelace", u"Lovelace", nullptr},
      {2, u"Abcdefghijk", nullptr, u"The surname is too big!"},
      {3, u"05", u"5", nullptr},
      {3, u"7x", u"7", nullptr},
      {3, u"31", u"31", nullptr},
      {3, u"32", nullptr, u"Input birth day! Eg:24"},
      {3, u"123", nullptr, u"Input birth day! Eg:24"},
      {3, u"", nullptr, u"Input birth day! Eg:24"},
      {4, u"12", u"12", nullptr},
      {4, u"13", nullptr, u"Input birth month! Eg:3"},
      {4, u"0", nullptr, u"Input birth month! Eg:3"},
      {5, u"2017", u"2017", nullptr},
      {5, u"1910", u"1910", nullptr},
      {5, u"2018", nullptr, u"Input birth year! Eg:1978"},
      {5, u"987", nullptr, u"Input birth year! Eg:1978"},
      {6, u"Female", u"Female", nullptr},
      {6, u"Females", nullptr, u"The gender is too big!"},
  };
  for (const Case& c : cases) {
    KeyboardOpen k(c.field, c.typed);
    std::u16string before;
    // Reads the slot afresh at each call, so the same lambda gives the value before and after
    // confirming.
    auto value = [&] {
      ProfileSlot& p = prefs.Profiles[0];
      switch (c.field) {
        case 1: return std::u16string(FieldText(p.Name));
        case 2: return std::u16string(FieldText(p.Surname));
        case 3: return std::u16string(FieldText(p.BirthDay));
        case 4: return std::u16string(FieldText(p.BirthMonth));
        case 5: return std::u16string(FieldText(p.BirthYear));
        default: return std::u16string(FieldText(p.Gender));
      }
    };
    before = value();
    // Called directly, without tapping Return, so these cases test the field rules apart from the
    // key grid.
    shell::ConfirmEntry();
    if (c.stored) {
      EXPECT_EQ(machine.PanelId, core::PanelId::kNone) << "field " << c.field;
      EXPECT_EQ(value(), c.stored) << "field " << c.field;
      EXPECT_EQ(machine.SubState, 1) << "the screen was painted again from its frame";
    } else {
      EXPECT_EQ(machine.PanelId, core::PanelId::kMessage) << "field " << c.field;
      EXPECT_EQ(panel.PanelMessage, c.message) << "field " << c.field;
      EXPECT_EQ(value(), before) << "field " << c.field;
      EXPECT_EQ(machine.SubState, 0) << "the screen is painted again when the message is dismissed";
    }
  }
}

TEST(KeyboardTest, PhysicalTypingActsLikeTheKeys) {
  KeyboardOpen k(1, u"");
  k.Type(u"Ab c1!");
  EXPECT_EQ(k.Text(), u"Ab c1!");
  k.Type(u"é");  // no key of the English layouts types it, but the font draws it
  EXPECT_EQ(k.Text(), u"Ab c1!é");
  k.Type(u"\u4E2D\x01");  // neither the font draws nor a key types these
  EXPECT_EQ(k.Text(), u"Ab c1!é");
  // Two presses take off "é" and then "!", leaving five characters. Seven more fit below, so
  // "abcdefg" goes in and "h" is dropped.
  for (int i = 0; i < 2; ++i) {
    SendMessageW(k.window, WM_KEYDOWN, VK_BACK, 0);
    SendMessageW(k.window, WM_KEYUP, VK_BACK, 0);
  }
  EXPECT_EQ(k.Text(), u"Ab c1");
  k.Type(u"abcdefgh");
  EXPECT_EQ(k.Text(), u"Ab c1abcdefg");
  SendMessageW(k.window, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(panel.PanelMessage, u"The name is too big!");
}

// The layout key leads from the letters to the language's own letters where
// it has them, then to the symbols and back; each of its keys types its
// letter, shifted its capital.
TEST(KeyboardTest, EachLanguageTypesItsOwnLetters) {
  struct Case {
    const char* language;
    // English has no layout of its own letters, so one press shows the symbols and two the letters
    // again; German and Spanish need two and three.
    int layoutPresses;
    bool shift;
    POINT at;
    std::u16string_view typed;
  };
  // Two rows show less obvious results: shift leaves "ß" as it is, and the Spanish point (24,
  // 222), left of "ñ", types nothing.
  constexpr Case kCases[] = {
      {"en", 0, false, {12, 182}, u"q"},   {"en", 1, false, {12, 182}, u"1"},   {"en", 2, false, {12, 182}, u"q"},
      {"en", 0, true, {12, 182}, u"Q"},    {"de", 1, false, {30, 182}, u"ä"},   {"de", 1, false, {90, 182}, u"ö"},
      {"de", 1, false, {150, 182}, u"ü"},  {"de", 1, false, {210, 182}, u"ß"},  {"de", 1, true, {30, 182}, u"Ä"},
      {"de", 1, true, {210, 182}, u"ß"},   {"de", 2, false, {12, 182}, u"1"},   {"de", 3, false, {12, 182}, u"q"},
      {"es", 1, false, {24, 182}, u"á"},   {"es", 1, false, {72, 182}, u"é"},   {"es", 1, false, {120, 182}, u"í"},
      {"es", 1, false, {168, 182}, u"ó"},  {"es", 1, false, {216, 182}, u"ú"},  {"es", 1, false, {96, 222}, u"ñ"},
      {"es", 1, false, {144, 222}, u"ü"},  {"es", 1, true, {96, 222}, u"Ñ"},    {"es", 1, true, {72, 182}, u"É"},
      {"es", 1, false, {24, 222}, u""},    {"es", 2, false, {12, 182}, u"1"},   {"es", 3, false, {12, 182}, u"q"},
      {"ru", 1, false, {10, 182}, u"й"},   {"ru", 1, false, {230, 182}, u"ъ"},  {"ru", 1, false, {70, 222}, u"а"},
      {"ru", 1, false, {230, 222}, u"ё"},  {"ru", 1, false, {45, 262}, u"я"},   {"ru", 1, false, {197, 262}, u"ю"},
      {"ru", 1, true, {45, 262}, u"Я"},    {"ru", 1, true, {230, 222}, u"Ё"},   {"ru", 2, false, {12, 182}, u"1"},
  };
  for (const Case& c : kCases) {
    // The language is chosen before the keyboard opens. It survives the state reset in
    // KeyboardOpen's constructor, or the letters expected below would not appear.
    ASSERT_TRUE(content::UseLanguage(c.language));
    KeyboardOpen k(1, u"");
    for (int i = 0; i < c.layoutPresses; ++i) k.Tap(kLayout);
    if (c.shift) k.Tap(kShift);
    k.Tap(c.at);
    EXPECT_EQ(k.Text(), c.typed) << c.language << " at " << c.at.x << "," << c.at.y;
    // Typed on the physical keyboard, the same letter comes out whatever
    // the layout shown.
    KeyboardOpen typed(1, u"");
    typed.Type(c.typed);
    EXPECT_EQ(typed.Text(), c.typed) << c.language;
  }
  // Since that reset does not restore the language, it is put back by hand for the tests that
  // follow.
  content::UseLanguage("en");
}

// The length decides the reading. One or two characters give a number up to 31, and 0 beyond it;
// three give 0, even "007"; four are read as a year and give one more, so "2009" gives 2010 and
// "abcd", read as 0, gives 1. The function is not told the field, so a month's limit of 12 cannot
// come from here.
TEST(KeyboardTest, ParseDateTextReadsDaysMonthsAndYears) {
  struct Case {
    const char16_t* text;
    int value;
  };
  const Case cases[] = {{u"7", 7},   {u"07", 7},     {u"31", 31},  {u"0", 0},     {u"32", 0},  {u"007", 0},
                        {u"x", 0},   {u"2009", 2010}, {u"1910", 1911}, {u"abcd", 1}, {u"", 0}, {u"10", 10}};
  // The message shows the text's length because a char16_t string has no stream output to narrow
  // text.
  for (const Case& c : cases) EXPECT_EQ(ParseDateText(c.text), c.value) << std::u16string_view(c.text).size();
}

TEST(KeyboardTest, RotationMovesTheOpenKeyboard) {
  KeyboardOpen k(1, u"Ann");
  EXPECT_EQ(entry.KeyboardOrigin, (POINT{0, 98}));
  testing_support::TestWindow(400, 240);
  testing_support::SetHandler(
      [](HWND w, UINT message, WPARAM wParam, LPARAM lParam) { shell::WindowProc(w, message, wParam, lParam); });
  // This message makes the program take up the new window size; the mode and the keyboard's origin
  // are checked only after it has been handled.
  SendMessageW(k.window, WM_WININICHANGE, 0, 0);
  EXPECT_EQ(static_cast<int>(core::display.DisplayMode), 2);
  EXPECT_EQ(entry.KeyboardOrigin, (POINT{120, 18})) << "drawn at device x 160-400";
}
