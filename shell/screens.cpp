#include "shell/screens.h"

#include "birthday/birthday_screen.h"
#include "conclusions/conclusions.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "games/menus.h"
#include "games/runner.h"
#include "pages/pages.h"
#include "profiles/keyboard.h"
#include "profiles/panels.h"
#include "profiles/profile_screens.h"
#include "questionnaires/screens.h"
#include "questionnaires/state.h"
#include "shell/app.h"
#include "shell/display.h"
#include "shell/home.h"

namespace shell {

using namespace platform;

ScreenStateMachine machine;

namespace {

// The resets of a settings or position change; a changed screen also drops
// a pending panel-only repaint and asks for the whole window, with every
// layer, laid out for the new size.
void ApplyScreenChangeResets(bool screenChanged) {
  if (machine.PanelId == panel_id::kKeyboard) {
    profiles::PlaceKeyboard();
    draw::buttons.ButtonHeld = false;
    machine.SubState = 0;
  }
  ApplyActivationResets();
  if (!screenChanged) return;
  machine.PanelOnlyRepaint = 0;
  InvalidateRect(app.MainWindow, nullptr, FALSE);
}

void PaintScreen(HDC dc) {
  switch (machine.ScreenId) {
    case screen_id::kHome: PaintHome(dc); break;
    case screen_id::kProfiles: profiles::PaintProfiles(dc); break;
    case screen_id::kProfileSetup: profiles::PaintProfileSetup(dc); break;
    case screen_id::kTestChooser:
    case screen_id::kStatistics: questionnaires::PaintTestList(dc); break;
    case screen_id::kQuestion: questionnaires::PaintQuestion(dc); break;
    case screen_id::kTestResult: questionnaires::PaintResult(dc); break;
    case screen_id::kGamesMenu: games::PaintGamesMenu(dc); break;
    case screen_id::kGameRunner: games::PaintRunner(dc); break;
    case screen_id::kUpdatesMenu: games::PaintUpdatesMenu(dc); break;
    case screen_id::kBirthday: birthday::PaintBirthday(dc); break;
    default: break;
  }
}

void PaintPage(HDC dc) {
  switch (machine.PageId) {
    case page_id::kAbout: pages::PaintAbout(dc); break;
    case page_id::kSummary: conclusions::PaintSummaryPage(dc); break;
    case page_id::kTestDetails: conclusions::PaintDetailsPage(dc); break;
    case page_id::kBirthdayDetails: birthday::PaintBirthdayPage(dc); break;
    case page_id::kHelp: pages::PaintHelp(dc); break;
    default: break;
  }
}

void PaintPanel(HDC dc) {
  switch (machine.PanelId) {
    case panel_id::kKeyboard: profiles::PaintKeyboard(dc); break;
    case panel_id::kMessage: profiles::PaintMessagePanel(dc); break;
    case panel_id::kConfirm: profiles::PaintConfirmPanel(dc); break;
    default: break;
  }
}

void ScreenDown(int x, int y) {
  switch (machine.ScreenId) {
    case screen_id::kHome: HomePenDown(x, y); break;
    case screen_id::kProfiles: profiles::ProfilesPenDown(x, y); break;
    case screen_id::kProfileSetup: profiles::ProfileSetupPenDown(x, y); break;
    case screen_id::kTestChooser:
    case screen_id::kStatistics: questionnaires::TestListPenDown(x, y); break;
    case screen_id::kQuestion: questionnaires::QuestionPenDown(x, y); break;
    case screen_id::kTestResult: questionnaires::ResultPenDown(x, y); break;
    case screen_id::kGamesMenu: games::GamesMenuPenDown(x, y); break;
    case screen_id::kGameRunner: games::RunnerPenDown(x, y); break;
    case screen_id::kUpdatesMenu: games::UpdatesMenuPenDown(x, y); break;
    case screen_id::kBirthday: birthday::BirthdayPenDown(x, y); break;
    default: break;
  }
}

void PanelDown(int x, int y) {
  switch (machine.PanelId) {
    case panel_id::kKeyboard: profiles::KeyboardPenDown(x, y); break;
    case panel_id::kMessage:
    case panel_id::kConfirm: profiles::PanelPenDown(x, y); break;
    default: break;
  }
}

void ScreenUp(int x, int y) {
  switch (machine.ScreenId) {
    case screen_id::kProfiles: profiles::ProfilesPenUp(x, y); break;
    case screen_id::kProfileSetup: profiles::ProfileSetupPenUp(x, y); break;
    case screen_id::kQuestion: questionnaires::QuestionPenUp(x, y); break;
    case screen_id::kTestResult: questionnaires::ResultPenUp(x, y); break;
    default: break;
  }
}

void PanelUp(int x, int y) {
  switch (machine.PanelId) {
    case panel_id::kMessage: profiles::MessagePanelPenUp(x, y); break;
    case panel_id::kConfirm: profiles::ConfirmPanelPenUp(x, y); break;
    default: break;  // the keyboard acts on pen-down only
  }
}

}  // namespace

void PaintDispatcher(HWND window) {
  // A screen that changed without a settings message is handled as one,
  // before the update region is taken, so that this paint is a full one.
  if (Reclassify()) ApplyScreenChangeResets(true);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (!machine.PanelOnlyRepaint) {
    if ((machine.PanelId == 0 && machine.PageId == 0) || machine.RepaintUnderneath == 1) {
      PaintScreen(dc);
      machine.RepaintUnderneath = 0;
    }
    PaintPage(dc);
  }
  if (machine.PanelId > 0) {
    PaintPanel(dc);
    machine.PanelOnlyRepaint = 0;
  }
  EndPaint(window, &paint);
}

void ScreenPenDown(HWND, int deviceX, int deviceY) {
  const POINT p = MapTap(deviceX, deviceY, Placement::Screen);
  if (machine.PanelId > 0) PanelDown(p.x, p.y);
  else ScreenDown(p.x, p.y);
}

// Only push buttons act on release: those of the Profiles and Profile
// Setup screens, the question and result screens, and of the message and
// confirmation panels.
void ScreenPenUp(HWND, int deviceX, int deviceY) {
  const POINT p = MapTap(deviceX, deviceY, Placement::Screen);
  if (machine.PanelId > 0) PanelUp(p.x, p.y);
  else ScreenUp(p.x, p.y);
}

void SwitchScreen(unsigned screenId) {
  machine.ScreenId = screenId;
  InvalidateRect(app.MainWindow, nullptr, FALSE);
  UpdateWindow(app.MainWindow);
}

void OpenPage(int pageId) {
  draw::frames.PageHeight = 210;
  draw::textBox.ScrollReady = false;
  machine.PageId = pageId;
  InvalidatePageArea(210);
}

void ClosePage() {
  machine.PageId = page_id::kNone;
  draw::textBox.ScrollReady = false;
  InvalidatePageArea(draw::frames.PageHeight);
}

void ApplyActivationResets() {
  if (machine.PageId > 0 || machine.PanelId > 0) machine.RepaintUnderneath = 1;
  if (machine.ScreenId == screen_id::kProfileSetup) machine.SubState = 0;
  if (machine.ScreenId == screen_id::kQuestion) questionnaires::state.QuestionFrameDrawn = 0;
}

void ApplySettingsChangeResets() { ApplyScreenChangeResets(Reclassify()); }

void ApplyPositionChangeResets() {
  ApplySettingsChangeResets();
  if (machine.ScreenId == screen_id::kGameRunner) draw::textBox.ScrollLine = 0;
}

}  // namespace shell
