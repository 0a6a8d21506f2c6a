// The screen state machine: which screen, page and panel are shown, the
// program window they are painted into, and the ways a handler changes
// them (each followed by a synchronous repaint).
#pragma once

#include "platform/api.h"

namespace core {

enum class ScreenId : unsigned {
  kHome = 0,
  kProfiles = 1,
  kProfileSetup = 2,
  kTestChooser = 3,
  kQuestion = 4,
  kTestResult = 5,
  kStatistics = 6,
  kGamesMenu = 7,
  kGameRunner = 8,
  kUpdatesMenu = 9,
  kBirthday = 10,
};

enum class PageId : int {
  kNone = 0,
  kAbout = 1,
  kSummary = 2,
  kTestDetails = 3,
  kBirthdayDetails = 4,
  kHelp = 5,
};

enum class PanelId : int {
  kNone = 0,
  kKeyboard = 1,
  kMessage = 10,
  kConfirm = 11,
};

struct ScreenStateMachine {
  core::ScreenId ScreenId = core::ScreenId::kHome;
  core::PageId PageId = core::PageId::kNone;
  core::PanelId PanelId = core::PanelId::kNone;
  int RepaintUnderneath = 0;  // the next paint also repaints the screen
  int PanelOnlyRepaint = 0;   // the next paint repaints only the panel
  int SubState = 0;           // owned by the current screen

  bool PageOpen() const { return PageId != core::PageId::kNone; }
  bool PanelOpen() const { return PanelId != core::PanelId::kNone; }
};

extern ScreenStateMachine machine;

// The program's process-wide window state.
struct AppShell {
  platform::HINSTANCE Instance = nullptr;
  platform::HWND MainWindow = nullptr;
  int CaptionAdjust = 0;          // caption height plus 3, 4 or 6 pixels
  bool ReassertFullScreen = false;
  bool KeyHeld = false;           // key-repeat guard
  bool ShiftHeld = false;         // Shift is down, for Shift+Tab (no key of its own)
  bool SuppressNextPenUp = false; // the next pen-up is ignored
};

extern AppShell app;

inline constexpr char16_t kClassName[] = u"Mindmirror";
inline constexpr char16_t kWindowTitle[] = u"Mindmirror Pro";

// Everything core keeps for the run (the window state, the display, the
// state machine, the shared stores, the norms and the two records) back to
// what it is when the program is loaded.
void ResetCoreState();

// Invalidates the whole window and paints it before returning.
void RepaintAll();
// Sets the screen and paints it in full before returning.
void SwitchScreen(ScreenId screen);
// Opens a page over the top of the screen, or closes the open one so that
// the screen paints itself into that strip again.
void OpenPage(PageId page);
void ClosePage();

}  // namespace core
