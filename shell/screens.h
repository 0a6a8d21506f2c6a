// The screen state machine: which screen, page and panel are shown, the
// paint dispatcher that layers them, and the pen routers.
#pragma once

#include "platform/api.h"

namespace shell {

namespace screen_id {
constexpr unsigned kHome = 0;
constexpr unsigned kProfiles = 1;
constexpr unsigned kProfileSetup = 2;
constexpr unsigned kTestChooser = 3;
constexpr unsigned kQuestion = 4;
constexpr unsigned kTestResult = 5;
constexpr unsigned kStatistics = 6;
constexpr unsigned kGamesMenu = 7;
constexpr unsigned kGameRunner = 8;
constexpr unsigned kUpdatesMenu = 9;
constexpr unsigned kBirthday = 10;
}  // namespace screen_id

namespace page_id {
constexpr int kNone = 0;
constexpr int kAbout = 1;
constexpr int kSummary = 2;
constexpr int kTestDetails = 3;
constexpr int kBirthdayDetails = 4;
constexpr int kHelp = 5;
}  // namespace page_id

namespace panel_id {
constexpr int kNone = 0;
constexpr int kKeyboard = 1;
constexpr int kMessage = 10;
constexpr int kConfirm = 11;
}  // namespace panel_id

struct ScreenStateMachine {
  unsigned ScreenId = 0;
  int PageId = 0;
  int PanelId = 0;
  int RepaintUnderneath = 0;  // the next paint also repaints the screen
  int PanelOnlyRepaint = 0;   // the next paint repaints only the panel
  int SubState = 0;           // owned by the current screen
};

extern ScreenStateMachine machine;

void PaintDispatcher(platform::HWND window);
void ScreenPenDown(platform::HWND window, int deviceX, int deviceY);
void ScreenPenUp(platform::HWND window, int deviceX, int deviceY);

// Sets the screen and paints it in full before returning.
void SwitchScreen(unsigned screenId);
void OpenPage(int pageId);
void ClosePage();

// The resets that activation and screen changes apply.
void ApplyActivationResets();
void ApplySettingsChangeResets();
void ApplyPositionChangeResets();

}  // namespace shell
