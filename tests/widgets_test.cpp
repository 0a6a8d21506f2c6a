// The composite widgets: button borders, the frames' sides and the game frame's buttons.
#include <gtest/gtest.h>

#include "draw/widgets.h"
#include "draw/bitmaps.h"
#include "core/stores.h"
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
      draw::FillLogicalRect(dc, RGB(200, 200, 200), {0, 0, 240, 320});
      draw::DrawRoundButton(dc, u"Back", {100, 100, 168, 124}, draw::kSquareCorners, RGB(255, 255, 255), RGB(0, 0, 0));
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

// The frame's sides are drawn as one row of their side pieces stretched down:
// every row of each side, from under the top picture to the bottom one,
// must show its piece's columns, at both sizes and at heights whose last
// piece overlaps the one before by different amounts.
TEST(WidgetsTest, FrameSidesShowTheSidePiecesColumnsAllTheWayDown) {
  constexpr std::uint32_t kUnused = 0x010203;
  for (const int width : {240, 480}) {
    const int s = width / 240;
    const int pieceWidth = 4 * s, pieceHeight = 30 * s;
    // The pieces themselves, drawn at the top left of a cleared screen.
    std::vector<std::uint32_t> left, right;
    PaintInMode(width, width * 4 / 3, [&](HDC dc) {
      draw::FillLogicalRect(dc, kUnused, {0, 0, 240, 320});
      draw::DrawBitmapOpaque(dc, s == 1 ? draw::bitmaps::kFrameLeft.smallId : draw::bitmaps::kFrameLeft.largeId,
                             {pieceWidth, pieceHeight}, {0, 0}, draw::Placement::Screen);
      draw::DrawBitmapOpaque(dc, s == 1 ? draw::bitmaps::kFrameRight.smallId : draw::bitmaps::kFrameRight.largeId,
                             {pieceWidth, pieceHeight}, {20, 0}, draw::Placement::Screen);
    });
    for (int y = 0; y < pieceHeight; ++y)
      for (int x = 0; x < pieceWidth; ++x) {
        left.push_back(Pixel(x, y));
        right.push_back(Pixel(20 * s + x, y));
      }
    for (const int H : {96, 150, 210, 227, 251}) {
      core::frames.PanelFrameHeight = H;
      PaintInMode(width, width * 4 / 3, [&](HDC dc) {
        draw::FillLogicalRect(dc, kUnused, {0, 0, 240, 320});
        draw::DrawPanelFrame(dc, u"Frame");
      });
      int checked = 0;
      for (int y = 26 * s; y < (H - 10) * s; ++y)
        for (int x = 0; x < pieceWidth; ++x) {
          const std::size_t piece = static_cast<std::size_t>((y - 26 * s) % pieceHeight) * pieceWidth + x;
          ASSERT_EQ(Pixel(x, y), left[piece]) << width << " H " << H << " at " << x << "," << y;
          ASSERT_EQ(Pixel(236 * s + x, y), right[piece]) << width << " H " << H << " at " << x << "," << y;
          ++checked;
        }
      EXPECT_GT(checked, 0);
    }
  }
}
