/*
 * Puts the program into fixed, named states by writing its global state directly instead of
 * tapping through the screens. A caller runs PrepareProgram, then a case's show function, then
 * FullPaint, and last the case's act where it has one. Show functions set only the fields they
 * need and rely on PrepareProgram for the rest, so a page or panel left by one case would carry
 * into the next without a fresh call. Acts send pen messages to the real window procedure and need
 * the painted screen, since button positions come from the last paint.
 */
#include "tests/program_state.h"
#include "tests/screen_cases.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "content/language.h"
#include "core/catalogue.h"
#include "core/display.h"
#include "core/machine.h"
#include "core/records.h"
#include "core/stores.h"
#include "draw/keyboard.h"
#include "games/runner.h"
#include "draw/panels.h"
#include "draw/widgets.h"
#include "questionnaires/questionnaires.h"
#include "shell/app.h"
#include "tests/layout_taps.h"
#include "tests/platform_fixture.h"
#include "tests/program_state.h"

namespace testing_support {

using namespace platform;
using core::machine;

HWND PrepareProgram(int width, int height) {
  // The reset comes before the assignments below, which build on its defaults.
  HWND window = TestWindow(width, height);
  ResetProgramState();
  core::app.MainWindow = window;
  core::ClassifyAtStartup(width, height);
  core::gameStatus.CurrentProfile = 1;
  for (auto& p : core::prefs.Profiles) core::SetField(p.Name, u"Nobody");
  // Tests count from 1, while row 0 holds the scores of profile 1. Each score is 70% of the
  // question count: a test of 50 questions gets about 35.
  for (int k = 1; k <= core::kTestCount; ++k)
    core::gameStatus.ScoreTable[0][k] = static_cast<float>(core::QuestionCount[k]) * 0.7f;
  // Runs after the score loop so that it works from the filled table.
  core::RefreshNorms();
  SetHandler(
      [](HWND w, UINT message, WPARAM wParam, LPARAM lParam) { shell::WindowProc(w, message, wParam, lParam); });
  machine.SubState = 1;
  return window;
}

// Only sets state; nothing is painted until the caller asks for it. Slots run from 1 to
// kAnswerSlotCount inclusive, and all are filled whichever game is shown.
void ShowGame(int game, int page) {
  machine.ScreenId = core::ScreenId::kGameRunner;
  machine.SubState = 1;
  games::GameIndex() = game;
  games::GamePage() = page;
  for (int slot = 1; slot <= core::kAnswerSlotCount; ++slot) core::SetSlot(slot, std::u16string(39, u'W'));
}

namespace {

// SendMessageW returns only after the window procedure has handled the message, so consecutive
// presses act strictly in order. The point is in device pixels, with x in the low word and y in
// the high word.
void Press(HWND window, UINT message, POINT device) {
  SendMessageW(window, message, 0, MAKELPARAM(device.x, device.y));
}

void Tap(HWND window, POINT device) {
  Press(window, WM_LBUTTONDOWN, device);
  Press(window, WM_LBUTTONUP, device);
}

// Read at each call, so taps fit whatever size PrepareProgram was given.
ScreenSize DeviceSize() { return {DeviceScreen().width, DeviceScreen().height}; }

// The middle of a 68 x 24 button of the result screen, as last painted.
POINT ResultButton(POINT logical) { return core::ToDevice(POINT{logical.x + 34, logical.y + 12}, core::Placement::Screen); }

}  // namespace

// The table is built once, on the first call, and lives until the program ends, so references to
// its cases stay valid.
const std::vector<ScreenCase>& ScreenCases() {
  static const std::vector<ScreenCase> cases = {
      {"home", [] { machine.ScreenId = core::ScreenId::kHome; machine.SubState = 1; }},
      {"profiles", [] { machine.ScreenId = core::ScreenId::kProfiles; }},
      {"profile_setup",
       [] {
         machine.ScreenId = core::ScreenId::kProfileSetup;
         machine.SubState = 0;
         draw::entry.EditField = 1;  // the name field selected
       }},
      {"chooser", [] { machine.ScreenId = core::ScreenId::kTestChooser; machine.SubState = 1; }},
      {"question",
       [] {
         machine.ScreenId = core::ScreenId::kQuestion;
         machine.SubState = 1;
         core::stores.CurrentTest = 1;
         core::stores.CurrentQuestion = 5;
         questionnaires::question.QuestionFrameDrawn = 0;
       }},
      {"question_after_49_answers",
       [] {
         machine.ScreenId = core::ScreenId::kQuestion;
         // The sub-state is derived from the test's group, so it must change together with
         // CurrentTest.
         machine.SubState = core::GroupOf(29);
         core::stores.CurrentTest = 29;  // 50 questions
         core::stores.CurrentQuestion = 1;
         questionnaires::question.QuestionFrameDrawn = 0;
       },
       [](HWND window) {
         // Taps 49 times, cycling through answers 1, 2, 0, and stops short of the 50th question so
         // that the test stays unfinished.
         for (int q = 1; q < 50; ++q) Tap(window, Answer(DeviceSize(), q % 3));
       }},
      {"result",
       [] {
         machine.ScreenId = core::ScreenId::kTestResult;
         machine.SubState = 1;
         core::stores.CurrentTest = 1;
       }},
      {"result_back_slid_to_details",
       [] {
         machine.ScreenId = core::ScreenId::kTestResult;
         machine.SubState = 1;
         core::stores.CurrentTest = 1;
       },
       [](HWND window) {
         // Back pressed, the pen lifted on Details, the details page closed.
         Press(window, WM_LBUTTONDOWN, ResultButton(draw::buttons.ButtonPos3));
         Press(window, WM_LBUTTONUP, ResultButton(draw::buttons.ButtonPos1));
         // The close box is given in logical units: at scale 2 the tap lands on (452, 24).
         const int s = core::Scale();
         Tap(window, POINT{226 * s, 12 * s});
       }},
      {"statistics", [] { machine.ScreenId = core::ScreenId::kStatistics; machine.SubState = 1; }},
      {"page_about", [] { machine.ScreenId = core::ScreenId::kHome; machine.PageId = core::PageId::kAbout; machine.RepaintUnderneath = 0; }},
      {"page_help", [] { machine.ScreenId = core::ScreenId::kHome; machine.PageId = core::PageId::kHelp; machine.RepaintUnderneath = 0; }},
      {"page_summary", [] { machine.ScreenId = core::ScreenId::kStatistics; machine.PageId = core::PageId::kSummary; machine.RepaintUnderneath = 0; }},
      {"page_details",
       [] {
         machine.ScreenId = core::ScreenId::kTestResult;
         machine.PageId = core::PageId::kTestDetails;
         machine.SubState = 1;
         core::stores.CurrentTest = 1;
         // Zero keeps the screen underneath out of the next paint, leaving the page alone to be
         // drawn.
         machine.RepaintUnderneath = 0;
       }},
      {"games_menu", [] { machine.ScreenId = core::ScreenId::kGamesMenu; machine.SubState = 0; }},
      {"stories_menu", [] { machine.ScreenId = core::ScreenId::kGamesMenu; machine.SubState = 1; }},
      {"updates_menu", [] { machine.ScreenId = core::ScreenId::kUpdatesMenu; machine.SubState = 0; }},
      {"birthday", [] { machine.ScreenId = core::ScreenId::kBirthday; machine.SubState = 0; core::stores.PastLifeLayout = false; }},
      {"game_paint_test", [] { ShowGame(1, 1); }},
      {"game_picture_story",
       [] {
         ShowGame(22, 1);
         core::stores.AnswerSheet[1] = 1;  // the first option chosen
       }},
      {"game_camel_result", [] { ShowGame(24, 5); }},
      {"game_stress_picture", [] { ShowGame(36, 2); }},
      {"game_chinese_page3", [] { ShowGame(33, 3); }},
      {"panel_keyboard",
       [] {
         machine.ScreenId = core::ScreenId::kProfileSetup;
         machine.PanelId = core::PanelId::kKeyboard;
         machine.RepaintUnderneath = 0;
         // The panel id is assigned directly above, so the keyboard's position has to be worked
         // out by an explicit call.
         draw::PlaceKeyboard();
       }},
      {"panel_message",
       [] {
         machine.ScreenId = core::ScreenId::kProfiles;
         machine.PanelId = core::PanelId::kMessage;
         // Translated when the case is shown, not when the table is built.
         draw::panel.PanelMessage = content::Tr(draw::kProfileReset);
         machine.RepaintUnderneath = 0;
       }},
      {"panel_confirm",
       [] {
         machine.ScreenId = core::ScreenId::kProfiles;
         machine.PanelId = core::PanelId::kConfirm;
         draw::panel.PanelMessage = content::Tr(u"Reset the 2nd Profile?");
         machine.RepaintUnderneath = 0;
       }},
  };
  return cases;
}

// Matches the whole name exactly, so "question" never picks "question_after_49_answers". An
// unknown name ends the process, so callers need no check.
const ScreenCase& ScreenCaseNamed(const std::string& name) {
  for (const ScreenCase& c : ScreenCases())
    if (c.name == name) return c;
  std::fprintf(stderr, "no screen case named '%s'\n", name.c_str());
  std::abort();
}

void FullPaint(HWND window) {
  // FALSE skips erasing the background, so pixels that the paint misses keep their old colour.
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

}  // namespace testing_support
