/*
 * Maps the ids kept by the state machine to the draw::Unit records that paint their layers and
 * take their input, and walks the same tables to reset the program. Each lookup searches a
 * constant table of id and record pairs, so a layer missing from its table is neither painted nor
 * sent any input. ResetProgramState clears core and draw first, then calls the reset hook of the
 * records listed, so a new row is enough to have its state reset as well.
 */
#include "shell/units.h"

#include <algorithm>
#include <iterator>

#include "birthday/birthday_screen.h"
#include "conclusions/conclusions.h"
#include "draw/keyboard.h"
#include "draw/panels.h"
#include "games/menus.h"
#include "games/runner.h"
#include "pages/pages.h"
#include "profiles/profile_screens.h"
#include "questionnaires/questionnaires.h"
#include "draw/widgets.h"
#include "shell/access.h"
#include "shell/home.h"
#include "shell/mirror.h"

namespace shell {

using core::PageId;
using core::PanelId;
using core::ScreenId;

namespace {

template <typename Id>
struct Entry {
  Id id;
  const draw::Unit* unit;
};

// The records are held by address in a constexpr table, so each must have static storage.
constexpr Entry<ScreenId> kScreens[] = {
    {ScreenId::kHome, &kHomeScreen},
    {ScreenId::kProfiles, &profiles::kProfilesScreen},
    {ScreenId::kProfileSetup, &profiles::kProfileSetupScreen},
    {ScreenId::kTestChooser, &questionnaires::kTestChooserScreen},
    {ScreenId::kQuestion, &questionnaires::kQuestionScreen},
    {ScreenId::kTestResult, &questionnaires::kResultScreen},
    {ScreenId::kStatistics, &questionnaires::kStatisticsScreen},
    {ScreenId::kGamesMenu, &games::kGamesMenuScreen},
    {ScreenId::kGameRunner, &games::kRunnerScreen},
    {ScreenId::kUpdatesMenu, &games::kUpdatesMenuScreen},
    {ScreenId::kBirthday, &birthday::kBirthdayScreen},
};

constexpr Entry<PageId> kPages[] = {
    {PageId::kAbout, &pages::kAboutPage},
    {PageId::kSummary, &conclusions::kSummaryPage},
    {PageId::kTestDetails, &conclusions::kDetailsPage},
    {PageId::kBirthdayDetails, &birthday::kBirthdayPage},
    {PageId::kHelp, &pages::kHelpPage},
};

constexpr Entry<PanelId> kPanels[] = {
    {PanelId::kKeyboard, &draw::kKeyboardPanel},
    {PanelId::kMessage, &draw::kMessagePanel},
    {PanelId::kConfirm, &draw::kConfirmPanel},
};

// Id is deduced from both the table and the argument, so looking up a page id among the screens
// does not compile.
template <typename Id, std::size_t N>
const draw::Unit* Find(const Entry<Id> (&table)[N], Id id) {
  const auto found = std::find_if(std::begin(table), std::end(table), [id](const Entry<Id>& e) { return e.id == id; });
  return found == std::end(table) ? nullptr : found->unit;
}

}  // namespace

const draw::Unit* ScreenUnit(ScreenId screen) { return Find(kScreens, screen); }

const draw::Unit* PageUnit(PageId page) { return Find(kPages, page); }

const draw::Unit* PanelUnit(PanelId panel) { return Find(kPanels, panel); }

void ResetProgramState() {
  core::ResetCoreState();
  draw::ResetDrawState();
  // Generic because the three tables differ in type and length; a record without a reset hook is
  // passed over.
  auto reset = [](const auto& table) {
    for (const auto& e : table)
      if (e.unit->reset) e.unit->reset();
  };
  reset(kScreens);
  reset(kPages);
  reset(kPanels);
  ForgetFocus();
  mirror::Enable(false);
}

}  // namespace shell
