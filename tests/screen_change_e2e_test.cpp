// A screen that changes size while the program runs: whatever was on it,
// the result must be what a program started at the new size and brought
// into the same state shows, pixel for pixel, also after the next partial
// repaint.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/layout_taps.h"
#include "tests/support.h"

using namespace testing_support;

namespace {

using Size = ScreenSize;

std::string At(const char* verb, platform::POINT p) {
  return std::string(verb) + " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
}
std::string Tap(platform::POINT p) { return At("tap", p); }
std::string Tap(Size size, int x, int y) { return Tap(DevicePoint(size, x, y)); }

std::string ToProfiles(Size size) { return Tap(HomeRow(size, 0)); }
std::string ToProfileSetup(Size size) { return ToProfiles(size) + Tap(ProfileTablePoint(size, 180, 10)); }

// A state to reach, and a step after the change of size that repaints only
// a part of the screen (or, on the home screen, switches to the screen of
// its lowest row).
struct State {
  const char* name;
  std::string (*reach)(Size);
  std::string (*partial)(Size);
  long screen, page, panel;  // where the run ends
};

const State kStates[] = {
    {"home", [](Size) { return std::string(); }, [](Size s) { return Tap(HomeRow(s, 4)); }, 6, 0, 0},
    {"profiles, a row chosen", ToProfiles, [](Size s) { return Tap(ProfileTablePoint(s, 50, 34 + 15)); }, 1, 0, 0},
    {"help page, scrolled", [](Size s) { return Tap(HomeHelp(s)) + "key down\n"; },
     [](Size) { return std::string("key down\n"); }, 0, 5, 0},
    {"confirmation panel", [](Size s) { return ToProfiles(s) + Tap(ProfileTablePoint(s, 180, 25)); },
     [](Size s) {
       const platform::POINT b = ConfirmButton(s);
       return At("down", DevicePoint(s, b.x + 100, b.y + 34 + 15));  // "no" shows pressed
     },
     1, 0, 11},
    {"profile setup, a field selected", [](Size s) { return ToProfileSetup(s) + Tap(s, 100, 55); },
     [](Size s) { return Tap(s, 100, 82); }, 2, 0, 0},
    {"question, an answer marked",
     [](Size s) { return Tap(HomeRow(s, 1)) + Tap(FirstTest(s)) + At("down", Answer(s, 0)); },
     [](Size s) { return At("down", Answer(s, 2)); }, 4, 0, 0},
    {"keyboard with text typed",
     [](Size s) { return ToProfileSetup(s) + Tap(s, 100, 55) + Tap(s, 100, 55) + "type Zo\n"; },
     [](Size) { return std::string("type e\n"); }, 2, 0, 1},
};

struct Shots {
  std::string changed;  // right after the change of size (or the start)
  std::string partial;  // after the partial repaint
};

// Runs the program at `start`, brings it into the state, changes the size to
// `now` when it differs, and takes the two screenshots.
Shots RunInState(Size start, Size now, const State& state) {
  TempFolder home;
  const std::string first = home.path() + "/changed.png";
  const std::string second = home.path() + "/partial.png";
  std::string script = state.reach(start);
  if (start.w != now.w || start.h != now.h) script += "screen " + now.Name() + "\n";
  script += "shot " + first + "\n" + state.partial(now) + "shot " + second + "\nstate\n";
  const RunResult r = RunScript(start.Name(), script, home.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const auto states = States(r);
  EXPECT_EQ(states.size(), 1u) << state.name << ", " << start.Name() << ": the run reached its end";
  if (!states.empty()) {
    EXPECT_EQ(JsonNumber(states[0], "screen"), state.screen) << state.name << ", " << start.Name();
    EXPECT_EQ(JsonNumber(states[0], "page"), state.page) << state.name << ", " << start.Name();
    EXPECT_EQ(JsonNumber(states[0], "panel"), state.panel) << state.name << ", " << start.Name();
  }
  return {ReadFile(first), ReadFile(second)};
}

}  // namespace

TEST(ScreenChangeTest, EveryStateLooksAsIfStartedAtTheNewSize) {
  struct Change {
    Size from, to;
  };
  const Change changes[] = {
      {{800, 480}, {640, 480}},  // wider to regular
      {{480, 800}, {480, 480}},  // taller to square
      {{320, 240}, {640, 480}},  // single to doubled
      {{640, 480}, {240, 320}},  // doubled landscape to single portrait
      {{240, 320}, {240, 400}},  // regular to taller
      {{400, 240}, {320, 320}},  // wider to the 320 square
      {{480, 480}, {800, 480}},  // square to wider, doubled
      {{240, 240}, {480, 800}},  // single square to doubled taller
      {{320, 320}, {400, 240}},  // 320 square to wider
      {{480, 640}, {320, 240}},  // doubled portrait to single landscape
      {{240, 400}, {800, 480}},  // taller to wider
      {{240, 360}, {640, 240}},  // the edges of the taller and wider ranges
      {{800, 240}, {480, 720}},
  };
  std::map<std::string, Shots> fresh;
  for (const State& state : kStates) {
    for (const Change& c : changes) {
      const std::string key = std::string(state.name) + c.to.Name();
      if (!fresh.count(key)) fresh[key] = RunInState(c.to, c.to, state);
      const Shots& expected = fresh[key];
      const Shots changed = RunInState(c.from, c.to, state);
      const std::string what = std::string(state.name) + ", " + c.from.Name() + " to " + c.to.Name();
      ASSERT_EQ(expected.changed.substr(1, 3), "PNG") << what << ": a screenshot";
      EXPECT_TRUE(changed.changed == expected.changed) << what;
      EXPECT_TRUE(changed.partial == expected.partial) << what << ", after the partial repaint";
      EXPECT_FALSE(expected.partial == expected.changed) << what << ": the partial repaint changed something";
    }
  }
}
