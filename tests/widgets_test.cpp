// The composite widgets: button borders and the game frame's buttons.
#include <gtest/gtest.h>

#include "draw/widgets.h"
#include "core/machine.h"
#include "shell/app.h"
#include "core/display.h"
#include "tests/platform_fixture.h"

using namespace platform;
using testing_support::Pixel;

namespace {

void PaintInMode(int width, int height, const std::function<void(HDC)>& draw) {
  HWND window = testing_support::TestWindow(width, height);
  core::app.MainWindow = window;
  core::ClassifyAtStartup(width, height);
  core::display.ExtraOffset = POINT{0, 0};
  testing_support::PaintWith(window, [&](HDC dc) {
    core::Reclassify();
    draw(dc);
  });
}

int BorderWidth(int x, int y) {
  int n = 0;
  while (Pixel(x + n, y) == 0x000000) ++n;
  return n;
}

}  // namespace

TEST(WidgetsTest, SquareButtonsHaveATwoUnitBlackBorder) {
  struct Case {
    int width, height, border;
  };
  for (const Case& c : {Case{240, 320, 2}, Case{480, 640, 4}}) {
    PaintInMode(c.width, c.height, [](HDC dc) {
      draw::FillLogicalRect(dc, RGB(200, 200, 200), 0, 0, 240, 320);
      draw::DrawRoundButton(dc, u"Back", 100, 100, 68, 24, 0, 0, RGB(255, 255, 255), RGB(0, 0, 0));
    });
    const int s = c.width / 240;
    // Measured across the left edge, halfway down, from just outside.
    const int y = (100 + 12) * s;
    int x = 100 * s - 3;
    while (Pixel(x, y) != 0x000000) ++x;
    EXPECT_EQ(BorderWidth(x, y), c.border) << c.width;
    EXPECT_EQ(Pixel(x, 100 * s - c.border / 2), 0x000000u) << "square corner";
  }
}

TEST(WidgetsTest, GameFrameShowsOnlyTheButtonsThatLeadSomewhere) {
  struct Case {
    int page, pages;
    bool forceNext, next, previous;
  };
  const Case cases[] = {{1, 1, false, false, false}, {1, 1, true, true, false}, {2, 3, false, true, true},
                        {3, 3, false, false, true}};
  for (const Case& c : cases) {
    PaintInMode(240, 320, [&](HDC dc) { draw::DrawGameFrame(dc, u"Test", 40, true, c.page, c.pages, true, c.forceNext); });
    auto drawn = [](POINT at) {
      // The bottom bar is a flat grey; a button shows other colours.
      for (int y = at.y; y < at.y + 28; ++y)
        for (int x = at.x; x < at.x + 32; ++x)
          if (Pixel(x, y) != 0xDCDCDC) return true;
      return false;
    };
    EXPECT_TRUE(drawn(draw::buttons.ButtonPos1)) << "home, page " << c.page;
    EXPECT_EQ(drawn(draw::buttons.ButtonPos2), c.next) << "next, page " << c.page << " of " << c.pages;
    EXPECT_EQ(drawn(draw::buttons.ButtonPos3), c.previous) << "previous, page " << c.page;
  }
}
