// Screens at the edges of the sizes the program serves: which sizes it
// accepts, that a full repaint paints every pixel of the device screen on
// every kind of screen, page and panel, and that the panels and the
// keyboard sit on the physical bottom edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "draw/keyboard.h"
#include "draw/panels.h"
#include "core/records.h"
#include "shell/app.h"
#include "core/display.h"
#include "shell/screens.h"
#include "tests/layout_taps.h"
#include "tests/platform_fixture.h"

using namespace platform;
using namespace testing_support;
using core::machine;

namespace {

// The edges of the taller and wider ranges, single and doubled, with the
// sizes that the layouts were drawn for among them.
const ScreenSize kServed[] = {{240, 360}, {240, 400}, {240, 561}, {240, 800}, {360, 240}, {400, 240},
                              {480, 240}, {640, 240}, {800, 240}, {480, 720}, {480, 800}, {480, 721},
                              {720, 480}, {800, 480}, {723, 480}, {240, 320}, {480, 480}, {320, 320}};

// The program's window procedure on the test window, started on the home
// screen at the size with the first-start profiles.
struct Program {
  ScreenSize size;
  HWND window;

  explicit Program(ScreenSize s) : size(s), window(TestWindow(s.w, s.h)) {
    core::app = core::AppShell{};
    core::app.MainWindow = window;
    core::display = core::Display{};
    core::ClassifyAtStartup(s.w, s.h);
    std::memset(&core::prefs, 0, sizeof core::prefs);
    std::memset(&core::gameStatus, 0, sizeof core::gameStatus);
    core::gameStatus.CurrentProfile = 1;
    for (core::ProfileSlot& p : core::prefs.Profiles) core::SetField(p.Name, u"Nobody");
    draw::entry = draw::TextEntry{};
    machine = core::ScreenStateMachine{};
    machine.SubState = 1;  // the home screen was entered: no save
    EnableTextLog(true);
    SetHandler(
        [](HWND w, UINT message, WPARAM wParam, LPARAM lParam) { shell::WindowProc(w, message, wParam, lParam); });
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    texts = TakeTextLog();
  }
  ~Program() {
    SetHandler(nullptr);
    EnableTextLog(false);
    machine = core::ScreenStateMachine{};
  }

  std::vector<DrawnText> texts;  // drawn by the last step

  void Tap(POINT p) {
    SendMessageW(window, WM_LBUTTONDOWN, 0, MAKELPARAM(p.x, p.y));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    texts = TakeTextLog();
  }
  // Taps the middle of the last text drawn that starts so; false if none.
  bool TapText(std::u16string_view start) {
    for (auto t = texts.rbegin(); t != texts.rend(); ++t) {
      if (t->text.rfind(start, 0) != 0) continue;
      Tap(POINT{(t->rect.left + t->rect.right) / 2, (t->rect.top + t->rect.bottom) / 2});
      return true;
    }
    return false;
  }
  void Type(std::u16string_view text) {
    for (char16_t c : text) SendMessageW(window, WM_CHAR, c, 0);
    texts = TakeTextLog();
  }
  void Key(WPARAM key) {
    SendMessageW(window, WM_KEYDOWN, key, 0);
    SendMessageW(window, WM_KEYUP, key, 0);
    texts = TakeTextLog();
  }

  // The repaint after the window was uncovered, over a screen filled with
  // the colour first.
  std::vector<std::uint32_t> RepaintOver(std::uint32_t colour) {
    Framebuffer& screen = DeviceScreen();
    std::fill(screen.pixels.begin(), screen.pixels.end(), colour);
    SendMessageW(window, WM_ACTIVATE, WA_ACTIVE, 0);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    TakeTextLog();
    return screen.pixels;
  }
  // Pixels that a full repaint leaves as they were: their colour depends on
  // what the screen showed before.
  int UnpaintedPixels() {
    const std::vector<std::uint32_t> over = RepaintOver(0xFF00FF);
    const std::vector<std::uint32_t> again = RepaintOver(0x00FF00);
    int count = 0;
    for (std::size_t i = 0; i < over.size(); ++i) count += over[i] != again[i];
    return count;
  }
};

struct Step {
  enum Kind { kHomeRow, kHelp, kTable, kText, kType, kKey } kind;
  int a = 0, b = 0;
  std::u16string_view text = {};
};

// Runs the steps; false when one of them found nothing to tap.
bool Reach(Program& p, const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    switch (s.kind) {
      case Step::kHomeRow: p.Tap(HomeRow(p.size, s.a)); break;
      case Step::kHelp: p.Tap(HomeHelp(p.size)); break;
      case Step::kTable: p.Tap(ProfileTablePoint(p.size, s.a, s.b)); break;
      case Step::kText:
        if (!p.TapText(s.text)) return false;
        break;
      case Step::kType: p.Type(s.text); break;
      case Step::kKey: p.Key(static_cast<WPARAM>(s.a)); break;
    }
  }
  return true;
}

using core::PageId;
using core::PanelId;
using core::ScreenId;

struct Place {
  const char* name;
  std::vector<Step> steps;
  ScreenId screen;
  PageId page;
  PanelId panel;
};

const Place kPlaces[] = {
    {"home", {}, ScreenId::kHome, PageId::kNone, PanelId::kNone},
    {"profiles", {{Step::kHomeRow, 0}}, ScreenId::kProfiles, PageId::kNone, PanelId::kNone},
    {"confirmation panel", {{Step::kHomeRow, 0}, {Step::kTable, 180, 25}},
     ScreenId::kProfiles, PageId::kNone, PanelId::kConfirm},
    {"profile setup", {{Step::kHomeRow, 0}, {Step::kTable, 180, 10}},
     ScreenId::kProfileSetup, PageId::kNone, PanelId::kNone},
    {"keyboard",
     {{Step::kHomeRow, 0}, {Step::kTable, 180, 10}, {Step::kText, 0, 0, u"Nobody"}, {Step::kText, 0, 0, u"Nobody"}},
     ScreenId::kProfileSetup, PageId::kNone, PanelId::kKeyboard},
    {"message panel",
     {{Step::kHomeRow, 0}, {Step::kTable, 180, 10}, {Step::kText, 0, 0, u"Nobody"}, {Step::kText, 0, 0, u"Nobody"},
      {Step::kType, 0, 0, u"Abcdefghijkl"}, {Step::kKey, static_cast<int>(VK_RETURN)}},
     ScreenId::kProfileSetup, PageId::kNone, PanelId::kMessage},
    {"test chooser", {{Step::kHomeRow, 1}}, ScreenId::kTestChooser, PageId::kNone, PanelId::kNone},
    {"question", {{Step::kHomeRow, 1}, {Step::kText, 0, 0, u"1) Activity"}},
     ScreenId::kQuestion, PageId::kNone, PanelId::kNone},
    {"statistics", {{Step::kHomeRow, 4}}, ScreenId::kStatistics, PageId::kNone, PanelId::kNone},
    {"games menu", {{Step::kHomeRow, 2}}, ScreenId::kGamesMenu, PageId::kNone, PanelId::kNone},
    {"games menu, more", {{Step::kHomeRow, 2}, {Step::kText, 0, 0, u"More..."}},
     ScreenId::kGamesMenu, PageId::kNone, PanelId::kNone},
    {"paint test", {{Step::kHomeRow, 2}, {Step::kText, 0, 0, u"Paint Test"}},
     ScreenId::kGameRunner, PageId::kNone, PanelId::kNone},
    {"animal test", {{Step::kHomeRow, 2}, {Step::kText, 0, 0, u"Choose one animal"}},
     ScreenId::kGameRunner, PageId::kNone, PanelId::kNone},
    {"updates menu", {{Step::kHomeRow, 3}}, ScreenId::kUpdatesMenu, PageId::kNone, PanelId::kNone},
    {"birthday", {{Step::kHomeRow, 3}, {Step::kText, 0, 0, u"Birthday Analysis"}},
     ScreenId::kBirthday, PageId::kNone, PanelId::kNone},
    {"help page", {{Step::kHelp}}, ScreenId::kHome, PageId::kHelp, PanelId::kNone},
};

}  // namespace

TEST(ScreenEdgesTest, ServesTheTallerAndWiderRangesAndRefusesBeyond) {
  struct Case {
    int w, h, mode;
    POINT extra;
  };
  const Case cases[] = {
      {240, 360, 1, {0, 40}}, {240, 800, 1, {0, 40}}, {240, 359, 8, {}}, {240, 801, 8, {}},
      {480, 720, 3, {0, 40}}, {480, 800, 3, {0, 40}}, {480, 719, 8, {}}, {480, 801, 8, {}},
      {360, 240, 2, {40, 0}}, {800, 240, 2, {40, 0}}, {359, 240, 8, {}}, {801, 240, 8, {}},
      {480, 240, 2, {40, 0}}, {640, 240, 2, {40, 0}}, {1000, 240, 8, {}}, {240, 600, 1, {0, 40}},
      {720, 480, 4, {40, 0}}, {800, 480, 4, {40, 0}}, {719, 480, 8, {}}, {801, 480, 8, {}},
      {640, 640, 8, {}},      {320, 400, 8, {}},
  };
  for (const Case& c : cases) {
    const core::ScreenClass k = core::ClassifyScreen(c.w, c.h);
    EXPECT_EQ(static_cast<int>(k.mode), c.mode) << c.w << " x " << c.h;
    EXPECT_EQ(k.extra, c.extra) << c.w << " x " << c.h;
  }
}

TEST(ScreenEdgesTest, AFullRepaintPaintsEveryPixel) {
  for (const ScreenSize size : kServed) {
    for (const Place& place : kPlaces) {
      Program p(size);
      const std::string what = std::string(place.name) + " at " + size.Name();
      ASSERT_TRUE(Reach(p, place.steps)) << what;
      ASSERT_EQ(machine.ScreenId, place.screen) << what;
      ASSERT_EQ(machine.PageId, place.page) << what;
      ASSERT_EQ(machine.PanelId, place.panel) << what;
      EXPECT_EQ(p.UnpaintedPixels(), 0) << what;
    }
  }
}

TEST(ScreenEdgesTest, PanelsAndKeyboardSitOnTheBottomEdge) {
  constexpr std::uint32_t kBandBottom = 0x505762;  // RGB(80, 87, 98)
  for (const ScreenSize size : kServed) {
    Program p(size);
    const std::string at = " at " + size.Name();
    p.Tap(HomeRow(size, 0));
    p.Tap(ProfileTablePoint(size, 180, 25));
    ASSERT_EQ(machine.PanelId, core::PanelId::kConfirm) << at;
    for (int x : {0, size.w / 2, size.w - 1}) EXPECT_EQ(Pixel(x, size.h - 1), kBandBottom) << "band, x " << x << at;
    // "no", the second button, is pressed by a tap in it.
    const POINT no = ConfirmButton(size);
    const POINT down = DevicePoint(size, no.x + 100, no.y + 34 + 15);
    SendMessageW(p.window, WM_LBUTTONDOWN, 0, MAKELPARAM(down.x, down.y));
    EXPECT_EQ(draw::panel.PressedPanelButton, 2) << at;
    SendMessageW(p.window, WM_LBUTTONUP, 0, MAKELPARAM(down.x, down.y));
    ASSERT_EQ(machine.PanelId, core::PanelId::kNone) << at;

    // The keyboard ends at the bottom edge, and at the right one in landscape.
    p.Tap(ProfileTablePoint(size, 180, 10));
    ASSERT_TRUE(p.TapText(u"Nobody") && p.TapText(u"Nobody")) << at;
    ASSERT_EQ(machine.PanelId, core::PanelId::kKeyboard) << at;
    const POINT origin = draw::entry.KeyboardOrigin;
    const RECT keyboard =
        core::ToDevice(RECT{origin.x, origin.y, origin.x + 240, origin.y + 222}, core::Placement::Screen);
    const core::DisplayMode mode = core::Mode();
    const int scale = core::Scale();
    EXPECT_EQ(keyboard.bottom, size.h / scale * scale) << at;
    if (core::IsLandscape(mode)) EXPECT_EQ(keyboard.right, size.w / scale * scale) << at;
    else EXPECT_EQ(keyboard.left, 0) << at;
  }
}
