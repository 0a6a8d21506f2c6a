// What the games share: the runner's state (the running game, its page and
// layout), the game hooks and the pieces every game page is drawn from. The
// games' answers and typed answers live in the shared stores.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/stores.h"
#include "draw/palette.h"
#include "draw/targets.h"
#include "draw/text.h"
#include "draw/unit.h"
#include "draw/widgets.h"
#include "platform/api.h"

namespace games {

struct RunnerState {
  int GameIndex = 0;    // the running game, 1-36, 0 when none
  int GamePage = 0;     // its page, from 1
  int FieldOffset = 0;  // vertical offset of the current page's fields or options
  int OptionRowY[5] = {};  // a picture story's option rows 1-4 as last drawn
};

extern RunnerState runner;

inline int& GameIndex() { return runner.GameIndex; }
inline int& GamePage() { return runner.GamePage; }
using core::SlotText;
using core::SetSlot;

// What one game (or family of games) gives the runner.
struct Game {
  void (*paint)(platform::HDC dc);           // the page GamePage, whole screen
  void (*penDown)(int x, int y);             // its own zones, tested before the frame's buttons
  void (*next)();                            // NextPage
  void (*previous)();                        // PreviousPage
  std::u16string_view (*entry)(std::u16string_view text);  // a typed field: empty when stored, else the message
  bool (*homeActive)();                      // whether the Home button abandons on this page
  void (*targets)(draw::Targets& into) = nullptr;  // its own zones on the page shown
};

// The game of a GameIndex, or null.
const Game* GameFor(int gameIndex);

// ScreenId 8: the running game's page through its hooks; its targets are
// the game's own zones, then the frame's Next, Previous and Home where they
// are drawn; the "yes" to the abandon question leaves for the menu.
extern const draw::Unit kRunnerScreen;

void StartGame(int gameIndex);
void PaintRunner(platform::HDC dc);
std::u16string_view RunnerEntry(std::u16string_view text);

// Shared pieces of the game pages.
using draw::kBlack;
using draw::kWhite;
inline constexpr platform::COLORREF kRed = platform::RGB(255, 0, 0);
// Screens 320 units high (DisplayMode 1, 3, 7); the others are 240 high.
bool TallScreen();
// The fonts of the game pages' texts.
inline constexpr draw::Font kGameFont{15, draw::kBold};
inline constexpr draw::Font kGameHeavyFont{15, draw::kHeavy};
inline constexpr draw::Font kGameSmallFont{13, draw::kBold};
// Text in its own font, transparent, wrapped in the rectangle.
void DrawGameText(platform::HDC dc, std::u16string_view text, platform::COLORREF colour, const platform::RECT& r,
                  draw::Font font = kGameFont, int alignment = draw::kAlignLeft);
// The game frame of a page that shows no page counter; forceNext: its Next
// drawn although no counted page follows. covered: as for DrawGameFrame.
void DrawUncountedFrame(platform::HDC dc, std::u16string_view title, int tabWidth, bool forceNext,
                        std::span<const platform::RECT> covered = {});
// The game frame of page page of pages, with the counter.
void DrawCountedFrame(platform::HDC dc, std::u16string_view title, int tabWidth, int page, int pages, bool forceNext);
// A radio button with its top left at, in the size of the mode.
void DrawRadioButton(platform::HDC dc, platform::POINT at, bool on);
// Where the pictures of a radio button on and off differ, from its top left
// (logical units): all a button switched on or off needs repainted.
inline constexpr platform::RECT kRadioDot{5, 4, 12, 11};
void ShowMessage(std::u16string_view message);
// A whole number in digits, for a pattern's placeholder.
std::u16string Digits(int n);
// A typed field's name for the browser's mirror: what it asks for and what
// it holds.
std::u16string FieldLabel(std::u16string_view what, std::u16string_view value);
// An option's name for the browser's mirror, saying when it is the one chosen.
std::u16string OptionLabel(std::u16string_view name, bool chosen);
// The lines of a text drawn line by line into rows of its own: its parts
// between line breaks, count of them (empty ones after the text's). A text
// of more lines keeps the rest in the last, so that none of it is lost and
// its row shows that it does not fit.
std::vector<std::u16string_view> TextLines(std::u16string_view text, std::size_t count);
// A typed-answer field: the slot in black on yellow, white on blue when selected.
void DrawAnswerField(platform::HDC dc, int slot, const platform::RECT& box, bool selected);
// The result pages' title tab and the top of their text box.
inline constexpr int kResultTab = 8;
inline constexpr int kResultTextTop = 44;
// The result page: "User Profile:" and the text compose() appends to GameTextBuffer.
void DrawResultPage(platform::HDC dc, void (*compose)());
// Shows the text in the game text box at (10, top), as wide as the layout.
// onWhite: the game frame was drawn just before, white under the box.
void ShowInGameTextBox(platform::HDC dc, std::u16string_view text, int visibleLines, int top, bool onWhite = false);
// What that text box draws in (logical units).
platform::RECT InGameTextBoxExtent(int visibleLines, int top);
// The result pages' visible lines: 11 on screens 320 units high, else 9.
int ResultPageLines();
using draw::Inside;
int CentreShift();
// Pages 1 and 2, where the Home button of the typed-answer games abandons.
bool FirstTwoPages();

}  // namespace games
