#include "tests/program_state.h"

#include <cstring>

#include "birthday/signs.h"
#include "conclusions/conclusions.h"
#include "core/catalogue.h"
#include "core/display.h"
#include "core/machine.h"
#include "core/records.h"
#include "core/stores.h"
#include "draw/keyboard.h"
#include "draw/panels.h"
#include "draw/widgets.h"
#include "games/runner.h"
#include "questionnaires/questionnaires.h"
#include "shell/access.h"

namespace testing_support {

void ResetProgramState() {
  core::app = core::AppShell{};
  core::display = core::Display{};
  core::machine = core::ScreenStateMachine{};
  core::stores = core::SharedStores{};
  core::PageTextBuffer.Clear();
  core::textBox = core::TextBoxState{};
  core::frames = core::FrameHeights{};
  core::NormTable.fill(0.0f);
  std::memset(&core::prefs, 0, sizeof core::prefs);
  std::memset(&core::gameStatus, 0, sizeof core::gameStatus);
  draw::entry = draw::TextEntry{};
  draw::panel = draw::PanelState{};
  draw::buttons = draw::ButtonLayout{};
  games::runner = games::RunnerState{};
  questionnaires::result = questionnaires::ResultScreenState{};
  birthday::analysisDate = birthday::AnalysisDate{};
  conclusions::WorkingScores.fill(0.0f);
  shell::ForgetFocus();
}

}  // namespace testing_support
