/*
 * Layers the display and routes the pen by the state in core::machine: a screen at the bottom, a
 * page over it and a panel on top. PaintDispatcher draws the layers from the bottom up, while a
 * pen event goes to an open panel first and otherwise to the screen; taps on a page come in
 * through PagePenDown. Panel answers and resets do not paint: they set flags such as
 * RepaintUnderneath and QuestionFrameDrawn and invalidate areas, and the next paint acts on them.
 */
#include "shell/screens.h"

#include "core/machine.h"

#include "birthday/birthday_screen.h"
#include "conclusions/conclusions.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "games/menus.h"
#include "games/runner.h"
#include "pages/pages.h"
#include "draw/keyboard.h"
#include "draw/panels.h"
#include "profiles/profile_screens.h"
#include "questionnaires/screens.h"
#include "core/stores.h"
#include "shell/app.h"
#include "core/display.h"
#include "shell/home.h"
#include "shell/access.h"
#include "shell/mirror.h"

namespace shell {

using namespace platform;
using namespace core;

namespace {

// The resets of a settings or position change; a changed screen also drops
// a pending panel-only repaint and asks for the whole window, with every
// layer, laid out for the new size.
void ApplyScreenChangeResets(bool screenChanged) {
  // Done even when the screen has not changed, so an open keyboard is placed again on each
  // settings or position change.
  if (machine.PanelId == PanelId::kKeyboard) {
    draw::PlaceKeyboard();
    draw::buttons.ButtonHeld = false;
    machine.SubState = 0;
  }
  // Comes before the full repaint is asked for, because it sets RepaintUnderneath, without which
  // the screen below an open page or panel would not be drawn.
  ApplyActivationResets();
  if (!screenChanged) return;
  // Left set, it would make PaintDispatcher skip the screen and the page and draw only the panel
  // in a window of a new size.
  machine.PanelOnlyRepaint = 0;
  InvalidateRect(app.MainWindow, nullptr, FALSE);
}

// Without a default label, a compiler that checks enum switches can point out a ScreenId that has
// no case. ScreenUp ends in a default, so a new screen with push buttons has to be added there by
// hand.
void PaintScreen(HDC dc) {
  switch (machine.ScreenId) {
    case ScreenId::kHome: PaintHome(dc); break;
    case ScreenId::kProfiles: profiles::PaintProfiles(dc); break;
    case ScreenId::kProfileSetup: profiles::PaintProfileSetup(dc); break;
    case ScreenId::kTestChooser:
    case ScreenId::kStatistics: questionnaires::PaintTestList(dc); break;
    case ScreenId::kQuestion: questionnaires::PaintQuestion(dc); break;
    case ScreenId::kTestResult: questionnaires::PaintResult(dc); break;
    case ScreenId::kGamesMenu: games::PaintGamesMenu(dc); break;
    case ScreenId::kGameRunner: games::PaintRunner(dc); break;
    case ScreenId::kUpdatesMenu: games::PaintUpdatesMenu(dc); break;
    case ScreenId::kBirthday: birthday::PaintBirthday(dc); break;
  }
}

// Draws nothing for kNone, so PaintDispatcher can call it without asking whether a page is open.
void PaintPage(HDC dc) {
  switch (machine.PageId) {
    case PageId::kAbout: pages::PaintAbout(dc); break;
    case PageId::kSummary: conclusions::PaintSummaryPage(dc); break;
    case PageId::kTestDetails: conclusions::PaintDetailsPage(dc); break;
    case PageId::kBirthdayDetails: birthday::PaintBirthdayPage(dc); break;
    case PageId::kHelp: pages::PaintHelp(dc); break;
    case PageId::kNone: break;
  }
}

void PaintPanel(HDC dc) {
  switch (machine.PanelId) {
    case PanelId::kKeyboard: draw::PaintKeyboard(dc); break;
    case PanelId::kMessage: draw::PaintMessagePanel(dc); break;
    case PanelId::kConfirm: draw::PaintConfirmPanel(dc); break;
    case PanelId::kNone: break;
  }
}

void ScreenDown(int x, int y) {
  switch (machine.ScreenId) {
    case ScreenId::kHome: HomePenDown(x, y); break;
    case ScreenId::kProfiles: profiles::ProfilesPenDown(x, y); break;
    case ScreenId::kProfileSetup: profiles::ProfileSetupPenDown(x, y); break;
    case ScreenId::kTestChooser:
    case ScreenId::kStatistics: questionnaires::TestListPenDown(x, y); break;
    case ScreenId::kQuestion: questionnaires::QuestionPenDown(x, y); break;
    case ScreenId::kTestResult: questionnaires::ResultPenDown(x, y); break;
    case ScreenId::kGamesMenu: games::GamesMenuPenDown(x, y); break;
    case ScreenId::kGameRunner: games::RunnerPenDown(x, y); break;
    case ScreenId::kUpdatesMenu: games::UpdatesMenuPenDown(x, y); break;
    case ScreenId::kBirthday: birthday::BirthdayPenDown(x, y); break;
  }
}

// The keyboard acts here, on pen-down, and its Return leads straight to ConfirmEntry. The other
// two panels only take note of the press; their answer is read in PanelUp.
void PanelDown(int x, int y) {
  switch (machine.PanelId) {
    case PanelId::kKeyboard:
      if (draw::KeyboardPenDown(x, y) == draw::KeyResult::Return) ConfirmEntry();
      break;
    case PanelId::kMessage:
    case PanelId::kConfirm: draw::PanelPenDown(x, y); break;
    case PanelId::kNone: break;
  }
}

void ScreenUp(int x, int y) {
  switch (machine.ScreenId) {
    case ScreenId::kProfiles: profiles::ProfilesPenUp(x, y); break;
    case ScreenId::kProfileSetup: profiles::ProfileSetupPenUp(x, y); break;
    case ScreenId::kQuestion: questionnaires::QuestionPenUp(x, y); break;
    case ScreenId::kTestResult: questionnaires::ResultPenUp(x, y); break;
    default: break;
  }
}

// The message panel's "ok": the question screen shows again under the
// panel band; every other screen repaints as if entered anew.
void MessageAcknowledged() {
  if (machine.ScreenId == ScreenId::kQuestion) {
    // QuestionFrameDrawn is cleared wherever the question screen has to be drawn again after
    // something covered it, as in Declined and ApplyActivationResets.
    core::stores.QuestionFrameDrawn = 0;
    InvalidatePanelArea();
  } else {
    machine.SubState = 0;
    RepaintAll();
  }
}

// What a "yes" does, by the screen the question was asked on.
void Confirmed() {
  switch (machine.ScreenId) {
    case ScreenId::kProfiles: profiles::ResetConfirmed(); break;
    case ScreenId::kQuestion: questionnaires::AbandonConfirmed(); break;
    case ScreenId::kGameRunner: games::AbandonConfirmed(); break;
    // On the other screens a "yes" has no action of its own, and everything is simply painted
    // again.
    default: RepaintAll(); break;
  }
}

// What a "no" does: the screen underneath is shown again unchanged.
void Declined() {
  if (machine.ScreenId == ScreenId::kQuestion) core::stores.QuestionFrameDrawn = 0;
  InvalidatePanelArea();
}

void PanelUp(int x, int y) {
  switch (machine.PanelId) {
    case PanelId::kMessage:
      if (draw::MessagePanelPenUp(x, y) == draw::PanelAnswer::Ok) MessageAcknowledged();
      break;
    case PanelId::kConfirm:
      switch (draw::ConfirmPanelPenUp(x, y)) {
        case draw::PanelAnswer::Yes: Confirmed(); break;
        case draw::PanelAnswer::No: Declined(); break;
        // A release that is neither a yes nor a no changes nothing here.
        default: break;
      }
      break;
    default: break;  // the keyboard acts on pen-down only
  }
}

}  // namespace

void PagePenDown(int deviceX, int deviceY) {
  const POINT p = MapTap(deviceX, deviceY, Placement::Page);
  // Noted before anything closes the page, so that the test at the end goes by the page that was
  // tapped.
  const PageId page = machine.PageId;
  if (pages::InCloseBox(p)) {
    switch (page) {
      case PageId::kAbout:
        // Closing the About page leads to the home screen whichever screen was set before; the
        // other pages leave ScreenId alone here.
        machine.ScreenId = ScreenId::kHome;
        ClosePage();
        return;
      case PageId::kBirthdayDetails: birthday::CloseDetailsPage(); break;
      default: ClosePage(); break;
    }
  }
  if (page != PageId::kAbout) draw::ScrollTap(p.x, p.y);
}

// Each screen's own rule judges the text, and FinishEntry acts on its verdict. On the birthday
// screen, "32" for the day brings up "Write from 1 to 31.", while "07" is accepted and shown as 7.
// A screen without a rule passes an empty result.
void ConfirmEntry() {
  const std::u16string_view text = draw::EntryView();
  switch (machine.ScreenId) {
    case ScreenId::kProfileSetup: draw::FinishEntry(profiles::ProfileSetupEntry(text)); break;
    case ScreenId::kBirthday: draw::FinishEntry(birthday::BirthdayEntry(text)); break;
    case ScreenId::kGameRunner: draw::FinishEntry(games::RunnerEntry(text)); break;
    default: draw::FinishEntry({}); break;
  }
}

void PaintDispatcher(HWND window) {
  // A screen that changed without a settings message is handled as one,
  // before the update region is taken, so that this paint is a full one.
  if (Reclassify()) ApplyScreenChangeResets(true);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  // Needs the rectangle that BeginPaint has just filled in, and must run before the first text is
  // drawn, so that old texts are dropped and new ones kept.
  mirror::BeforePaint(paint.rcPaint);
  if (!machine.PanelOnlyRepaint) {
    // A covered screen is drawn only on request: with a page open and RepaintUnderneath 0 just the
    // page is painted, with 1 the screen and then the page over it. The flag serves one paint and
    // is then cleared.
    if ((!machine.PanelOpen() && !machine.PageOpen()) || machine.RepaintUnderneath == 1) {
      PaintScreen(dc);
      machine.RepaintUnderneath = 0;
    }
    PaintPage(dc);
  }
  if (machine.PanelOpen()) {
    PaintPanel(dc);
    // Cleared once the panel has been drawn, so the next paint covers the lower layers again
    // unless the flag is set anew.
    machine.PanelOnlyRepaint = 0;
  }
  // Drawn last, so that no layer covers the ring.
  PaintFocusRing(dc);
  mirror::AfterPaint();
  EndPaint(window, &paint);
}

void ScreenPenDown(HWND, int deviceX, int deviceY) {
  const POINT p = MapTap(deviceX, deviceY, Placement::Screen);
  // An open panel takes every tap, even one beside it, so nothing underneath can be pressed until
  // it is answered.
  if (machine.PanelOpen()) PanelDown(p.x, p.y);
  else ScreenDown(p.x, p.y);
}

// Only push buttons act on release: those of the Profiles and Profile
// Setup screens, the question and result screens, and of the message and
// confirmation panels.
void ScreenPenUp(HWND, int deviceX, int deviceY) {
  const POINT p = MapTap(deviceX, deviceY, Placement::Screen);
  if (machine.PanelOpen()) PanelUp(p.x, p.y);
  else ScreenUp(p.x, p.y);
}

void ApplyActivationResets() {
  // PaintDispatcher leaves out a covered screen unless this is set, and after an activation what
  // was shown of it may be gone.
  if (machine.PageOpen() || machine.PanelOpen()) machine.RepaintUnderneath = 1;
  if (machine.ScreenId == ScreenId::kProfileSetup) machine.SubState = 0;
  if (machine.ScreenId == ScreenId::kQuestion) core::stores.QuestionFrameDrawn = 0;
}

// The smaller resets run in any case; Reclassify's answer decides only whether the whole window is
// painted again.
void ApplySettingsChangeResets() { ApplyScreenChangeResets(Reclassify()); }

void ApplyPositionChangeResets() {
  ApplySettingsChangeResets();
  // A position change also takes the game runner's text back to its first line.
  if (machine.ScreenId == ScreenId::kGameRunner) core::textBox.ScrollLine = 0;
}

}  // namespace shell
