// A screen that changes size while the program runs: whatever was on it,
// the result must be what a program started at the new size and brought
// into the same state shows, pixel for pixel, also after the next partial
// repaint.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "shell/display.h"
#include "tests/support.h"

using namespace testing_support;

namespace {

struct Size {
  int w, h;
  std::string Name() const { return std::to_string(w) + "x" + std::to_string(h); }
};

// Where the layouts put things on a screen of this size.
struct Geometry {
  int mode;
  platform::POINT extra;
  int scale;
  platform::POINT slack;  // how far the screen reaches beyond the layout, right and down
};

Geometry GeometryOf(Size size) {
  const shell::ScreenClass c = shell::ClassifyScreen(size.w, size.h);
  const int s = shell::IsDoubledMode(c.mode) ? 2 : 1;
  const bool landscape = c.mode == 2 || c.mode == 4;
  const bool square = c.mode == 5 || c.mode == 6;
  const int layoutW = (landscape || c.mode == 7 ? 320 : 240) + 2 * c.extra.x;
  const int layoutH = (landscape || square ? 240 : 320) + 2 * c.extra.y;
  return {c.mode, c.extra, s, {size.w / s - layoutW, size.h / s - layoutH}};
}

// A pen event at a screen-placed logical point.
std::string At(const char* verb, Size size, int x, int y) {
  const Geometry g = GeometryOf(size);
  return std::string(verb) + " " + std::to_string((x + g.extra.x) * g.scale) + " " +
         std::to_string((y + g.extra.y) * g.scale) + "\n";
}
std::string Tap(Size size, int x, int y) { return At("tap", size, x, y); }

platform::POINT HomeMenu(int mode) {
  switch (mode) {
    case 2:
    case 4: return {90, 112};
    case 5:
    case 6: return {50, 112};
    case 7: return {90, 168};
    default: return {50, 168};
  }
}

platform::POINT ProfileTable(int mode) {
  switch (mode) {
    case 2:
    case 4: return {50, 100};
    case 5:
    case 6: return {10, 100};
    case 7: return {50, 140};
    default: return {10, 140};
  }
}

// The first button of the confirmation panel, on the physical bottom band.
platform::POINT ConfirmButton(Size size) {
  const Geometry g = GeometryOf(size);
  platform::POINT p;
  switch (g.mode) {
    case 2:
    case 4: p = {55, 173}; break;
    case 5:
    case 6: p = {15, 173}; break;
    case 7: p = {55, 253}; break;
    default: p = g.extra.y ? platform::POINT{15, 293} : platform::POINT{15, 253}; break;
  }
  return {p.x, p.y + g.slack.y};
}

std::string ToProfiles(Size size) {
  const platform::POINT o = HomeMenu(GeometryOf(size).mode);
  return Tap(size, o.x + 10, o.y + 8);
}

std::string ToProfileSetup(Size size) {
  const platform::POINT t = ProfileTable(GeometryOf(size).mode);
  return ToProfiles(size) + Tap(size, t.x + 180, t.y + 10);
}

// A state to reach, and a step after the change of size that repaints only
// a part of the screen (or, on the home screen, switches to another).
struct State {
  const char* name;
  std::string (*reach)(Size);
  std::string (*partial)(Size);
};

const State kStates[] = {
    {"home", [](Size) { return std::string(); }, ToProfiles},
    {"profiles, a row chosen", ToProfiles,
     [](Size s) {
       const platform::POINT t = ProfileTable(GeometryOf(s).mode);
       return Tap(s, t.x + 50, t.y + 34 + 15);
     }},
    {"help page, scrolled", [](Size s) {
       const platform::POINT o = HomeMenu(GeometryOf(s).mode);
       return Tap(s, o.x + 30, o.y + 110) + "key down\n";
     },
     [](Size) { return std::string("key down\n"); }},
    {"confirmation panel",
     [](Size s) {
       const platform::POINT t = ProfileTable(GeometryOf(s).mode);
       return ToProfiles(s) + Tap(s, t.x + 180, t.y + 25);
     },
     [](Size s) {
       const platform::POINT b = ConfirmButton(s);
       return At("down", s, b.x + 100, b.y + 34 + 15);  // "no" shows pressed
     }},
    {"profile setup, a field selected", [](Size s) { return ToProfileSetup(s) + Tap(s, 100, 55); },
     [](Size s) { return Tap(s, 100, 82); }},
    {"keyboard with text typed", [](Size s) { return ToProfileSetup(s) + Tap(s, 100, 55) + Tap(s, 100, 55) + "type Zo\n"; },
     [](Size) { return std::string("type e\n"); }},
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
  EXPECT_EQ(States(r).size(), 1u) << state.name << ", " << start.Name() << ": the run reached its end";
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
      ASSERT_GT(expected.changed.size(), static_cast<std::size_t>(c.to.w * c.to.h)) << what << ": a screenshot";
      EXPECT_TRUE(changed.changed == expected.changed) << what;
      EXPECT_TRUE(changed.partial == expected.partial) << what << ", after the partial repaint";
      EXPECT_FALSE(expected.partial == expected.changed) << what << ": the partial repaint changed something";
    }
  }
}
