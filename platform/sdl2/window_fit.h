// How large the desktop window is: the device screen at a whole scale that
// fits the display's usable area together with the window's frame.
#pragma once

#include <algorithm>

namespace platform::sdl2 {

struct Area {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The window manager's frame around the window's content.
struct Frame {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};

inline constexpr int kMaxScale = 8;

// The largest scale, 1 at least and kMaxScale at most, at which a screen of
// width x height with its frame fits into share tenths of the usable area.
constexpr int LargestScale(int width, int height, Area usable, Frame frame, int share = 10) {
  const int roomX = (usable.width - frame.left - frame.right) * share / 10;
  const int roomY = (usable.height - frame.top - frame.bottom) * share / 10;
  int scale = kMaxScale;
  while (scale > 1 && (width * scale > roomX || height * scale > roomY)) --scale;
  return scale;
}

// The scale to show: the one asked for (0: none) unless it does not fit,
// else the largest that fits comfortably, in about nine tenths of the room.
constexpr int WindowScale(int requested, int width, int height, Area usable, Frame frame) {
  if (requested > 0) return std::min(requested, LargestScale(width, height, usable, frame));
  return LargestScale(width, height, usable, frame, 9);
}

// Where the window's content goes so that the window stays whole on the
// usable area: at wanted when it fits there, else moved just inside.
struct Position {
  int x = 0;
  int y = 0;
};

constexpr Position FittingPosition(Position wanted, int width, int height, Area usable, Frame frame) {
  const int minX = usable.x + frame.left;
  const int minY = usable.y + frame.top;
  const int maxX = std::max(minX, usable.x + usable.width - frame.right - width);
  const int maxY = std::max(minY, usable.y + usable.height - frame.bottom - height);
  return Position{std::clamp(wanted.x, minX, maxX), std::clamp(wanted.y, minY, maxY)};
}

// The content centred on the usable area, kept whole.
constexpr Position CentredPosition(int width, int height, Area usable, Frame frame) {
  const Position centre{usable.x + frame.left + (usable.width - frame.left - frame.right - width) / 2,
                        usable.y + frame.top + (usable.height - frame.top - frame.bottom - height) / 2};
  return FittingPosition(centre, width, height, usable, frame);
}

}  // namespace platform::sdl2
