// The one reset the in-process tests start from: whatever a run left
// behind, the program afterwards behaves as one just loaded.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/machine.h"
#include "platform/backend.h"
#include "shell/access.h"
#include "shell/app.h"
#include "shell/mirror.h"
#include "tests/platform_fixture.h"
#include "tests/screen_cases.h"

using namespace platform;
using namespace testing_support;

namespace {

void Key(HWND window, WPARAM key) {
  shell::WindowProc(window, WM_KEYDOWN, key, 0);
  shell::WindowProc(window, WM_KEYUP, key, 0);
}

// Taps, keys and typing on whatever is shown, chosen by a fixed seed,
// the home screen's close box left out.
void Wander(HWND window, int steps) {
  std::mt19937 random(11);
  for (int i = 0; i < steps; ++i) {
    const std::vector<shell::DeviceTarget> targets = shell::CurrentDeviceTargets();
    const int pick = static_cast<int>(random() % 8);
    if (pick == 0) {
      Key(window, VK_DOWN);
    } else if (pick == 1) {
      shell::WindowProc(window, WM_CHAR, u'a' + random() % 26, 0);
      Key(window, VK_RETURN);
    } else if (!targets.empty()) {
      const shell::DeviceTarget& t = targets[random() % targets.size()];
      if (core::machine.ScreenId == core::ScreenId::kHome && !core::machine.PageOpen() && t.label == u"Close") continue;
      shell::WindowProc(window, WM_LBUTTONDOWN, 0, MAKELPARAM(t.centre.x, t.centre.y));
      shell::WindowProc(window, WM_LBUTTONUP, 0, MAKELPARAM(t.centre.x, t.centre.y));
    }
    UpdateWindow(window);
  }
}

std::vector<std::uint32_t> Shot(const ScreenCase& c) {
  HWND window = PrepareProgram(240, 320);
  c.show();
  FullPaint(window);
  if (c.act) c.act(window);
  return DeviceScreen().pixels;
}

struct Leftover {
  const char* what;
  std::function<void(HWND)> leave;
  // On the home screen painted after the reset: true when nothing of it shows.
  std::function<bool(HWND)> gone;
};

TEST(ProgramStateTest, NothingARunLeftSurvivesTheReset) {
  const Leftover leftovers[] = {
      {"Shift held down when the run ended", [](HWND w) { shell::WindowProc(w, WM_KEYDOWN, VK_SHIFT, 0); },
       [](HWND w) {
         // The first Tab shows the focus, the second moves it on, not back.
         Key(w, VK_TAB);
         Key(w, VK_TAB);
         return shell::FocusedTarget() == 1;
       }},
      {"the mirror kept the texts drawn", [](HWND w) {
         shell::mirror::Enable(true);
         FullPaint(w);
       },
       [](HWND w) {
         FullPaint(w);
         return shell::mirror::Report().find("\"texts\":[]") != std::string::npos;
       }},
      {"the keyboard focus shown", [](HWND w) { Key(w, VK_TAB); }, [](HWND) { return shell::FocusedTarget() == -1; }},
  };
  for (const Leftover& l : leftovers) {
    HWND window = PrepareProgram(240, 320);
    FullPaint(window);
    l.leave(window);
    window = PrepareProgram(240, 320);
    FullPaint(window);
    EXPECT_TRUE(l.gone(window)) << l.what;
  }
  SetHandler(nullptr);
}

// Every named screen paints after a long wander through the program as it
// paints after a start.
TEST(ProgramStateTest, EveryScreenPaintsAfterAWanderAsAfterAStart) {
  std::vector<std::vector<std::uint32_t>> started;
  for (const ScreenCase& c : ScreenCases()) started.push_back(Shot(c));
  HWND window = PrepareProgram(240, 320);
  FullPaint(window);
  Wander(window, 400);
  ASSERT_NE(core::machine.ScreenId, core::ScreenId::kHome) << "the wander went somewhere";
  for (std::size_t i = 0; i < ScreenCases().size(); ++i)
    EXPECT_TRUE(Shot(ScreenCases()[i]) == started[i]) << ScreenCases()[i].name;
  SetHandler(nullptr);
}

}  // namespace
