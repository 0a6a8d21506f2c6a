// How large the desktop window is: the device screen at a whole scale that
// fits the display's usable area together with the window's frame.
#pragma once

#include <algorithm>
#include <string>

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

// Whether a screen of width x height at scale, with its frame, fits into
// share tenths of the usable area.
constexpr bool FitsAt(int scale, int width, int height, Area usable, Frame frame, int share = 10) {
  const int roomX = (usable.width - frame.left - frame.right) * share / 10;
  const int roomY = (usable.height - frame.top - frame.bottom) * share / 10;
  return width * scale <= roomX && height * scale <= roomY;
}

// The largest scale, 1 at least and kMaxScale at most, at which a screen of
// width x height with its frame fits into share tenths of the usable area.
constexpr int LargestScale(int width, int height, Area usable, Frame frame, int share = 10) {
  int scale = kMaxScale;
  while (scale > 1 && !FitsAt(scale, width, height, usable, frame, share)) --scale;
  return scale;
}

// The scale to show: the one asked for (0: none) unless it does not fit,
// else the largest that fits comfortably, in about nine tenths of the room.
constexpr int WindowScale(int requested, int width, int height, Area usable, Frame frame) {
  if (requested > 0) return std::min(requested, LargestScale(width, height, usable, frame));
  return LargestScale(width, height, usable, frame, 9);
}

// What to say on standard error about the window's fit, for a device screen
// of width x height shown at scale (as WindowScale chose it for requested):
// nothing when it fits as asked; the scale taken instead of one asked for
// that does not fit; or, when even scale 1 does not fit, that the window
// runs past the display's edge, and which smaller screen would fit.
inline std::string FitNote(int requested, int scale, int width, int height, Area usable, Frame frame) {
  const auto size = [](int w, int h) { return std::to_string(w) + " x " + std::to_string(h); };
  if (FitsAt(scale, width, height, usable, frame)) {
    if (requested <= scale) return "";
    return "--scale " + std::to_string(requested) + " does not fit the display; using scale " + std::to_string(scale);
  }
  const bool wide = (width + frame.left + frame.right) > usable.width;
  const bool tall = (height + frame.top + frame.bottom) > usable.height;
  std::string note = requested > 1 ? "--scale " + std::to_string(requested) + " does not fit the display, nor does scale 1: "
                                   : "the window does not fit the display: ";
  note += "the " + size(width, height) + " screen with the window's frame is larger than the display's usable area of " +
          size(usable.width, usable.height) + "; it is shown at scale 1 with its title bar on the display and its " +
          (wide && tall ? "right and bottom parts" : wide ? "right part" : "bottom part") + " past the display's edge";
  const int smallW = width > height ? 320 : 240;
  const int smallH = width > height ? 240 : 320;
  if (FitsAt(1, smallW, smallH, usable, frame)) note += " (--screen " + std::to_string(smallW) + "x" + std::to_string(smallH) + " fits)";
  return note;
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
