// Where the layouts put what the tests tap, for a screen of any supported
// size: device points from screen-placed logical ones.
#pragma once

#include <string>

#include "core/display.h"

namespace testing_support {

struct ScreenSize {
  int w, h;
  std::string Name() const { return std::to_string(w) + "x" + std::to_string(h); }
};

// The sizes the layouts were drawn for: the regular ones of every shape,
// single and doubled, and the taller and wider forms.
inline constexpr ScreenSize kStandardSizes[] = {{240, 320}, {320, 240}, {480, 640}, {640, 480},
                                                {240, 240}, {480, 480}, {320, 320}, {240, 400},
                                                {400, 240}, {480, 800}, {800, 480}};

struct Geometry {
  int mode;  // the DisplayMode's number
  platform::POINT extra;
  int scale;
  platform::POINT slack;  // how far the screen reaches beyond the layout, right and down
};

inline Geometry GeometryOf(ScreenSize size) {
  const core::ScreenClass c = core::ClassifyScreen(size.w, size.h);
  const int mode = static_cast<int>(c.mode);
  const int s = mode == 3 || mode == 4 || mode == 6 ? 2 : 1;
  const bool landscape = mode == 2 || mode == 4;
  const bool square = mode == 5 || mode == 6;
  const int layoutW = (landscape || mode == 7 ? 320 : 240) + 2 * c.extra.x;
  const int layoutH = (landscape || square ? 240 : 320) + 2 * c.extra.y;
  return {mode, c.extra, s, {size.w / s - layoutW, size.h / s - layoutH}};
}

inline platform::POINT DevicePoint(ScreenSize size, int x, int y) {
  const Geometry g = GeometryOf(size);
  return {(x + g.extra.x) * g.scale, (y + g.extra.y) * g.scale};
}

// The home screen's menu (its LayoutOrigin); rows 0-4 are 20 units apart,
// Help and About share the row at 110.
inline platform::POINT HomeMenu(int mode) {
  switch (mode) {
    case 2:
    case 4: return {90, 112};
    case 5:
    case 6: return {50, 112};
    case 7: return {90, 168};
    default: return {50, 168};
  }
}
inline platform::POINT HomeRow(ScreenSize size, int row) {
  const platform::POINT o = HomeMenu(GeometryOf(size).mode);
  return DevicePoint(size, o.x + 10, o.y + 8 + 20 * row);
}
inline platform::POINT HomeHelp(ScreenSize size) {
  const platform::POINT o = HomeMenu(GeometryOf(size).mode);
  return DevicePoint(size, o.x + 30, o.y + 110);
}

// The Profiles screen's table: rows 34 units apart, Edit and Clear at x 180.
inline platform::POINT ProfileTable(int mode) {
  switch (mode) {
    case 2:
    case 4: return {50, 100};
    case 5:
    case 6: return {10, 100};
    case 7: return {50, 140};
    default: return {10, 140};
  }
}
inline platform::POINT ProfileTablePoint(ScreenSize size, int x, int y) {
  const platform::POINT t = ProfileTable(GeometryOf(size).mode);
  return DevicePoint(size, t.x + x, t.y + y);
}

// The test chooser's list (its LayoutOrigin): the first test's row is at
// (81, 60) from it.
inline platform::POINT TestList(int mode) {
  switch (mode) {
    case 2:
    case 4: return {58, 0};
    case 5:
    case 6: return {18, 0};
    case 7: return {58, 48};
    default: return {18, 48};
  }
}
inline platform::POINT FirstTest(ScreenSize size) {
  const platform::POINT o = TestList(GeometryOf(size).mode);
  return DevicePoint(size, o.x + 81, o.y + 60);
}

// The question screen's YES button; MAYBE and NO are 78 and 156 units to
// its right, all 68 x 40.
inline platform::POINT AnswerButtons(int mode) {
  switch (mode) {
    case 2:
    case 4: return {48, 190};
    case 5:
    case 6: return {8, 190};
    case 7: return {48, 220};
    default: return {8, 220};
  }
}
inline platform::POINT Answer(ScreenSize size, int index) {
  const platform::POINT o = AnswerButtons(GeometryOf(size).mode);
  return DevicePoint(size, o.x + 78 * index + 34, o.y + 20);
}

// The first button of the confirmation panel, on the physical bottom band;
// the second is 34 units lower.
inline platform::POINT ConfirmButton(ScreenSize size) {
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

}  // namespace testing_support
