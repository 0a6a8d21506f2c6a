// The desktop window's scale and place on the display's usable area.
#include <gtest/gtest.h>

#include "platform/sdl2/window_fit.h"

using namespace platform::sdl2;

// Checks the arithmetic that sizes and places the desktop window, using tables of plain numbers.
// WindowScale picks a whole-number scale from the request, the screen size, the usable area and
// the window's frame. FittingPosition and CentredPosition place the window, and FitNote words the
// message for the scale that WindowScale returned, so the last test calls the two in that order.
TEST(WindowFitTest, TheScaleFitsTheUsableArea) {
  // 48 pixels on top and 8 on each other side: the frame takes 56 from the usable height and 16
  // from the width.
  constexpr Frame kFrame{48, 8, 8, 8};
  constexpr Frame kNone{};
  struct Case {
    // A request of 0 asks for the default scale.
    int requested, width, height;
    Area usable;
    Frame frame;
    int scale;
  };
  // A requested scale may fill the area: 4 drops to 3 for 240 x 320 on 1280 x 1024, as 3 * 320 =
  // 960 fits in 1024 - 56 = 968. The default keeps to nine tenths of that room: on 3840 x 2160 it
  // is 2104 * 0.9, about 1893, so 5 * 320 = 1600 fits and 6 * 320 = 1920 does not.
  const Case cases[] = {
      {2, 480, 640, {0, 0, 1280, 1024}, kFrame, 1},   // 1280 tall does not fit 1024
      {2, 480, 640, {0, 0, 1280, 1024}, kNone, 1},
      {1, 480, 640, {0, 0, 1280, 1024}, kFrame, 1},
      {2, 240, 320, {0, 0, 1280, 1024}, kFrame, 2},
      {4, 240, 320, {0, 0, 1280, 1024}, kFrame, 3},
      {3, 240, 320, {0, 0, 1280, 1000}, kFrame, 2},   // 960 and the frame are more than 1000
      {3, 240, 320, {0, 0, 1280, 1000}, kNone, 3},    // without a frame 960 fits
      {8, 640, 480, {0, 0, 3840, 2160}, kFrame, 4},
      {0, 480, 640, {0, 0, 1280, 1024}, kFrame, 1},   // default: nine tenths of 968 is 871
      {0, 240, 320, {0, 0, 1920, 1080}, kFrame, 2},
      {0, 480, 640, {0, 0, 3840, 2160}, kFrame, 2},   // a 4K display: not stamp-sized
      {0, 480, 800, {0, 0, 3840, 2160}, kFrame, 2},
      {0, 240, 320, {0, 0, 3840, 2160}, kFrame, 5},
      {0, 240, 240, {0, 0, 7680, 4320}, kFrame, 8},   // never above 8
      {0, 800, 480, {0, 0, 1024, 480}, kFrame, 1},    // too large even at 1: shown at 1
      {0, 640, 480, {0, 27, 1280, 997}, kFrame, 1},   // a panel takes the top of the display
  };
  for (const Case& c : cases)
    EXPECT_EQ(WindowScale(c.requested, c.width, c.height, c.usable, c.frame), c.scale)
        << c.requested << " " << c.width << "x" << c.height << " on " << c.usable.width << "x" << c.usable.height;
}

TEST(WindowFitTest, TheWindowStaysWholeOnTheUsableArea) {
  constexpr Frame kFrame{48, 8, 8, 8};
  constexpr Area kUsable{0, 27, 1280, 997};  // a 1280 x 1024 display under a 27-pixel panel
  struct Case {
    // Positions are those of the window's content, inside the frame, so the smallest allowed one
    // is x 8 and y 27 + 48 = 75.
    Position wanted;
    int width, height;
    Position placed;
  };
  // For 480 x 640 the largest position is x 1280 - 8 - 480 = 792 and y 27 + 997 - 8 - 640 = 376.
  // When the window is larger than the area the two limits cross, and the top left one wins.
  const Case cases[] = {
      {{100, 200}, 480, 640, {100, 200}},    // fits where it is
      {{400, -108}, 480, 640, {400, 75}},    // the title bar would be off the top
      {{1000, 500}, 480, 640, {792, 376}},   // off the right and the bottom
      {{-50, 30}, 640, 480, {8, 75}},
      {{300, 300}, 1280, 1280, {8, 75}},     // larger than the area: its title bar stays on it
  };
  for (const Case& c : cases) {
    const Position p = FittingPosition(c.wanted, c.width, c.height, kUsable, kFrame);
    EXPECT_EQ(p.x, c.placed.x) << c.wanted.x << "," << c.wanted.y << " " << c.width << "x" << c.height;
    EXPECT_EQ(p.y, c.placed.y) << c.wanted.x << "," << c.wanted.y << " " << c.width << "x" << c.height;
  }
  const Position centred = CentredPosition(480, 640, kUsable, kFrame);
  // 8 + (1280 - 16 - 480) / 2 = 400.
  EXPECT_EQ(centred.x, 400);
  // 75 + 301 / 2 = 225, the odd half pixel being dropped.
  EXPECT_EQ(centred.y, 27 + 48 + (997 - 56 - 640) / 2);
}

TEST(WindowFitTest, SaysWhenTheWindowDoesNotFit) {
  constexpr Frame kFrame{48, 8, 8, 8};
  constexpr Area kSmall{0, 0, 800, 600};
  // Shared by three cases that differ only in how the message begins. The height is 640 + 56 =
  // 696, over 600, while the width of 496 fits, so only the bottom part is named.
  const std::string tooTall =
      "the 480 x 640 screen with the window's frame is larger than the display's usable area of 800 x 600; it is "
      "shown at scale 1 with its title bar on the display and its bottom part past the display's edge "
      "(--screen 240x320 fits)";
  struct Case {
    int requested, width, height;
    Area usable;
    // Empty when the window fits at the requested or default scale.
    std::string note;
  };
  // The frame alone can decide: 800 + 16 is wider than 800, though 480 + 56 fits in 600, so only
  // the right part is cut off. On 300 x 300 no smaller screen is suggested, as even 240 x 320
  // needs 376 pixels of height.
  const Case cases[] = {
      {0, 480, 640, {0, 0, 1920, 1080}, ""},
      {1, 480, 640, {0, 0, 1920, 1080}, ""},
      {0, 240, 320, kSmall, ""},
      {2, 240, 320, kSmall, "--scale 2 does not fit the display; using scale 1"},
      {0, 480, 640, kSmall, "the window does not fit the display: " + tooTall},
      {1, 480, 640, kSmall, "the window does not fit the display: " + tooTall},
      {2, 480, 640, kSmall, "--scale 2 does not fit the display, nor does scale 1: " + tooTall},
      {0, 800, 480, {0, 0, 800, 600},
       "the window does not fit the display: the 800 x 480 screen with the window's frame is larger than the "
       "display's usable area of 800 x 600; it is shown at scale 1 with its title bar on the display and its right "
       "part past the display's edge (--screen 320x240 fits)"},
      {0, 800, 480, {0, 0, 640, 480},
       "the window does not fit the display: the 800 x 480 screen with the window's frame is larger than the "
       "display's usable area of 640 x 480; it is shown at scale 1 with its title bar on the display and its right "
       "and bottom parts past the display's edge (--screen 320x240 fits)"},
      {0, 480, 640, {0, 0, 300, 300},
       "the window does not fit the display: the 480 x 640 screen with the window's frame is larger than the "
       "display's usable area of 300 x 300; it is shown at scale 1 with its title bar on the display and its right "
       "and bottom parts past the display's edge"},
  };
  for (const Case& c : cases) {
    const int scale = WindowScale(c.requested, c.width, c.height, c.usable, kFrame);
    EXPECT_EQ(FitNote(c.requested, scale, c.width, c.height, c.usable, kFrame), c.note)
        << c.requested << " " << c.width << "x" << c.height << " on " << c.usable.width << "x" << c.usable.height;
  }
}
