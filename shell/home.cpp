#include "shell/home.h"

#include "core/catalogue.h"
#include "core/machine.h"

#include <array>

#include "draw/bitmaps.h"
#include "draw/layer.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "core/records.h"
#include "core/stores.h"
#include "core/display.h"
#include "content/language.h"
#include "shell/app.h"
#include "shell/screens.h"

namespace shell {

using namespace platform;
using namespace core;
using content::Tr;
using content::TrNoop;

namespace {

// The close box is drawn at the right of the layout's width, but it answers
// at both places a close box can be (x 222-240 and 302-320) whatever the
// mode: the product's own behaviour, kept.
constexpr int kCloseBoxNarrowX = 222;
constexpr int kCloseBoxWideX = 302;
constexpr int kCloseBoxTop = 1;

struct HomeLayout {
  POINT logo;
  POINT menu;  // LayoutOrigin
  POINT closeBox;
};

constexpr HomeLayout kHomePortrait{{30, 38}, {50, 168}, {kCloseBoxNarrowX, kCloseBoxTop}};
constexpr HomeLayout kHomeLandscape{{70, 10}, {90, 112}, {kCloseBoxWideX, kCloseBoxTop}};
constexpr HomeLayout kHomeSquare{{30, 10}, {50, 112}, {kCloseBoxNarrowX, kCloseBoxTop}};
constexpr ByMode<HomeLayout> kHomeLayouts{.portrait = kHomePortrait,
                                          .landscape = kHomeLandscape,
                                          .portraitDoubled = kHomePortrait,
                                          .landscapeDoubled = kHomeLandscape,
                                          .square = kHomeSquare,
                                          .squareDoubled = kHomeSquare,
                                          .largeSquare = {{70, 38}, {90, 168}, {kCloseBoxWideX, kCloseBoxTop}}};

const HomeLayout& Layout() { return kHomeLayouts[Mode()]; }

// The profile's name on the menu's first row, from the menu's top left.
constexpr RECT kProfileName{57, 2, 120, 18};
// The menu's width: no row answers beyond it.
constexpr int kMenuWidth = 142;
// The first paint blacks out all a screen can show before the background.
constexpr RECT kBeyondEveryScreen{-40, -40, 400, 400};
constexpr draw::Font kNameFont{13, draw::kBold};
constexpr COLORREF kNameInk = RGB(255, 255, 255);

enum class MenuAction { Profiles, Tests, Games, Updates, Statistics, Help, About };

struct MenuRow {
  int left, right, top, bottom;  // relative to LayoutOrigin, inclusive
  MenuAction action;
  std::u16string_view words;  // as the menu picture shows them; translated with Tr
};

// A screen reader reads a row by the words the menu picture shows in the
// language: the rows' words are the picture's, translated in its context
// (the translators' template takes them from the picture).
constexpr std::string_view kPictureWords = "picture menu-home.svg";

constexpr std::array<MenuRow, 5> kRows = {{
    // Translators: the profile's entry of the main menu as the browser
    // mirror reads it: the menu picture's word for "PROFILE:", then the
    // profile's name (%s).
    {0, 142, 0, 16, MenuAction::Profiles, TrNoop(u"PROFILE: %s")},
    {0, 142, 24, 36, MenuAction::Tests, u"PERSONALITY TESTS"},
    {0, 142, 44, 57, MenuAction::Games, u"FUN - GAMES"},
    {0, 142, 64, 75, MenuAction::Updates, u"MORE: UPDATES"},
    {0, 142, 85, 95, MenuAction::Statistics, u"PROFILE STATISTICS"},
}};
constexpr MenuRow kHelpArea{0, 60, 105, 115, MenuAction::Help, u"HELP"};
// Help and About share one line of the picture. As the edges are inclusive, About starts at 61,
// one past Help's right edge, so no point belongs to both.
constexpr MenuRow kAboutArea{61, 142, 105, 115, MenuAction::About, u"ABOUT"};

// A row's words in the language: the profile's as its own pattern.
std::u16string RowWords(const MenuRow& row) {
  if (row.action != MenuAction::Profiles) return std::u16string(Tr(kPictureWords, row.words));
  return content::Format(Tr(row.words), {std::u16string(core::FieldText(core::ShownProfile().Name))});
}

// With the menu at {50, 168}, the Tests row becomes {50, 192, 192, 204}.
RECT RowRect(const MenuRow& row, POINT origin) {
  return RECT{origin.x + row.left, origin.y + row.top, origin.x + row.right, origin.y + row.bottom};
}

bool OnRow(const MenuRow& row, int x, int y, POINT origin) { return draw::Inside(x, y, RowRect(row, origin)); }

constexpr RECT CloseBoxArea(int left) { return RECT{left, 0, left + 18, 17}; }
bool InCloseBox(int x, int y) {
  return draw::Inside(x, y, CloseBoxArea(kCloseBoxNarrowX)) || draw::Inside(x, y, CloseBoxArea(kCloseBoxWideX));
}
int DrawnCloseBoxX() { return Layout().closeBox.x; }

// SubState is set before SwitchScreen, so the new screen starts from the value chosen here. Help
// and About open as pages and leave SubState as it is.
void Act(MenuAction action) {
  switch (action) {
    case MenuAction::Profiles:
      machine.SubState = 0;
      SwitchScreen(ScreenId::kProfiles);
      break;
    case MenuAction::Tests:
      core::stores.StatsView = 0;
      core::ClearAnswerSheet();
      machine.SubState = 1;
      SwitchScreen(ScreenId::kTestChooser);
      break;
    case MenuAction::Games:
      machine.SubState = 0;
      SwitchScreen(ScreenId::kGamesMenu);
      break;
    case MenuAction::Updates:
      machine.SubState = 0;
      SwitchScreen(ScreenId::kUpdatesMenu);
      break;
    case MenuAction::Statistics:
      // Statistics and the tests share these stores. StatsView tells them apart, and the answer
      // sheet is cleared so that neither starts with the other's answers.
      core::stores.StatsView = 1;
      core::ClearAnswerSheet();
      machine.SubState = 1;
      SwitchScreen(ScreenId::kStatistics);
      break;
    case MenuAction::Help: OpenPage(PageId::kHelp); break;
    case MenuAction::About: OpenPage(PageId::kAbout); break;
  }
}

}  // namespace

void PaintHome(HDC dc) {
  if (machine.SubState == 0) {
    draw::FillLogicalRect(dc, draw::kBlack, kBeyondEveryScreen);
    SaveAfterFrame();
    machine.SubState = 1;
  }
  const HomeLayout& layout = Layout();
  display.LayoutOrigin = layout.menu;
  draw::DrawStaticLayer(dc, draw::kOnlyLayer, [&](HDC layer) {
    draw::DrawBackground(layer);
    draw::DrawPairTransparent(layer, draw::bitmaps::kHomeLogo, layout.logo, draw::kBlackKey, Placement::Screen);
    draw::DrawPairTransparent(layer, draw::bitmaps::kHomeMenu, layout.menu, draw::kBlackKey, Placement::Screen);
    draw::DrawPairTransparent(layer, draw::bitmaps::kCloseBox, layout.closeBox, draw::kPinkKey, Placement::Screen);
  });

  HGDIOBJ oldFont = SelectObject(dc, draw::MakeFont(kNameFont));
  draw::DrawTextBox(dc, core::FieldText(core::ShownProfile().Name), kNameInk, draw::kBlack,
                    core::Moved(kProfileName, layout.menu), true, draw::kAlignLeft, Placement::Screen);
  SelectObject(dc, oldFont);
  core::RefreshNorms();
}

void HomePenDown(int x, int y) {
  const POINT origin = Layout().menu;
  if (x >= origin.x && x <= origin.x + kMenuWidth) {
    for (const MenuRow& row : kRows) {
      if (OnRow(row, x, y, origin)) {
        Act(row.action);
        return;
      }
    }
  }
  if (OnRow(kHelpArea, x, y, origin)) {
    Act(MenuAction::Help);
    return;
  }
  if (OnRow(kAboutArea, x, y, origin)) {
    Act(MenuAction::About);
    return;
  }
  if (InCloseBox(x, y)) {
    core::SaveState();
    PostQuitMessage(0);
  }
}

void AddHomeTargets(draw::Targets& into) {
  const POINT origin = Layout().menu;
  for (const MenuRow& row : kRows) draw::AddTarget(into, RowWords(row), RowRect(row, origin));
  draw::AddTarget(into, RowWords(kHelpArea), RowRect(kHelpArea, origin));
  draw::AddTarget(into, RowWords(kAboutArea), RowRect(kAboutArea, origin));
  draw::AddTarget(into, Tr(u"Close"), CloseBoxArea(DrawnCloseBoxX()), true);
}

const draw::Unit kHomeScreen{
    .paint = PaintHome,
    .penDown = HomePenDown,
    .targets = AddHomeTargets,
    // Translators: the main menu's name, read out by the browser mirror.
    .name = [] { return std::u16string(Tr(u"Main menu")); },
};

}  // namespace shell
