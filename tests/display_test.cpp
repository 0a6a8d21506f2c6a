// Display modes: classification, tap mapping and the invalidation
// rectangles that keep painting and hit-testing in step.
#include <gtest/gtest.h>

#include <vector>

#include "core/machine.h"
#include "shell/app.h"
#include "core/display.h"
#include "shell/screens.h"
#include "tests/platform_fixture.h"

using namespace platform;
using core::ClassifyScreen;
using core::display;

TEST(DisplayModeTest, ClassifiesEverySize) {
  struct Case {
    int w, h, mode;
    POINT extra;
  };
  // The extra offset is a flat 40 logical units along the longer side, whatever the excess: 240 x
  // 400 is 80 rows taller than 240 x 320 and gets half of that, but 640 x 240 gets 40 as well.
  // Mode 8 stands for an unsupported size.
  const Case cases[] = {
      {240, 320, 1, {0, 0}},  {320, 240, 2, {0, 0}},  {480, 640, 3, {0, 0}},   {640, 480, 4, {0, 0}},
      {240, 240, 5, {0, 0}},  {480, 480, 6, {0, 0}},  {320, 320, 7, {0, 0}},   {240, 400, 1, {0, 40}},
      {480, 800, 3, {0, 40}}, {400, 240, 2, {40, 0}}, {480, 240, 2, {40, 0}},  {640, 240, 2, {40, 0}},
      {800, 480, 4, {40, 0}}, {640, 640, 8, {0, 0}},  {320, 400, 8, {0, 0}},   {480, 600, 8, {0, 0}},
      {300, 240, 8, {0, 0}},  {600, 480, 8, {0, 0}},  {240, 300, 8, {0, 0}},   {1024, 768, 8, {0, 0}},
  };
  for (const Case& c : cases) {
    const core::ScreenClass k = ClassifyScreen(c.w, c.h);
    EXPECT_EQ(static_cast<int>(k.mode), c.mode) << c.w << " x " << c.h;
    EXPECT_EQ(k.extra, c.extra) << c.w << " x " << c.h;
  }
  EXPECT_TRUE(core::ClassifyAtStartup(800, 480));
  EXPECT_EQ(core::Scale(), 2.0);
  EXPECT_TRUE(core::ClassifyAtStartup(400, 240));
  EXPECT_EQ(core::Scale(), 1.0);
  EXPECT_FALSE(core::ClassifyAtStartup(640, 640));
  // Start-up records mode 8 even as it returns false; Reclassify instead keeps the earlier mode.
  EXPECT_EQ(static_cast<int>(display.DisplayMode), 8);
}

TEST(DisplayModeTest, ReclassifyingKeepsTheModeOfAnUnsupportedSize) {
  testing_support::TestWindow(240, 400);
  // display is shared by the tests, so it is reset to keep the mode and offset of an earlier one
  // out.
  display = core::Display{};
  ASSERT_TRUE(core::ClassifyAtStartup(240, 400));
  EXPECT_EQ(display.ExtraOffset, (POINT{0, 0})) << "start-up leaves the offset to the first paint";
  core::Reclassify();
  EXPECT_EQ(static_cast<int>(display.DisplayMode), 1);
  EXPECT_EQ(display.ExtraOffset, (POINT{0, 40}));
  // Reclassify takes no size, so a new test window is how a change of screen reaches it.
  testing_support::TestWindow(640, 640);
  core::Reclassify();
  EXPECT_EQ(static_cast<int>(display.DisplayMode), 1);
  testing_support::TestWindow(320, 240);
  core::Reclassify();
  EXPECT_EQ(static_cast<int>(display.DisplayMode), 2);
}

TEST(DisplayModeTest, ReclassifyingSetsWhatStartUpDerivesFromTheSize) {
  struct Case {
    int fromW, fromH, toW, toH;
    int mode;
    double scale;
    POINT extra;
    int captionAdjust;  // the simulated caption bar: 23, 26 or 46 pixels by density
  };
  const Case cases[] = {
      {800, 480, 640, 480, 4, 2.0, {0, 0}, 52},  {480, 800, 480, 480, 6, 2.0, {0, 0}, 52},
      {320, 240, 640, 480, 4, 2.0, {0, 0}, 52},  {480, 640, 240, 320, 1, 1.0, {0, 0}, 26},
      {240, 320, 240, 400, 1, 1.0, {0, 40}, 26}, {400, 240, 320, 320, 7, 1.0, {0, 0}, 30},
      {240, 240, 480, 800, 3, 2.0, {0, 40}, 52}, {640, 480, 800, 240, 2, 1.0, {40, 0}, 26},
  };
  for (const Case& c : cases) {
    testing_support::TestWindow(c.fromW, c.fromH);
    display = core::Display{};
    ASSERT_TRUE(core::ClassifyAtStartup(c.fromW, c.fromH));
    // Start-up leaves the offset at zero, so this call settles it for the first size. The next
    // result then tells only of the change of size.
    core::Reclassify();
    testing_support::TestWindow(c.toW, c.toH);
    const std::string what = std::to_string(c.fromW) + "x" + std::to_string(c.fromH) + " to " +
                             std::to_string(c.toW) + "x" + std::to_string(c.toH);
    EXPECT_TRUE(core::Reclassify()) << what << ": a change that needs a new layout";
    EXPECT_EQ(static_cast<int>(display.DisplayMode), c.mode) << what;
    EXPECT_EQ(core::Scale(), c.scale) << what;
    EXPECT_EQ(display.ExtraOffset, c.extra) << what;
    EXPECT_EQ(core::app.CaptionAdjust, c.captionAdjust) << what;
    EXPECT_FALSE(core::Reclassify()) << what << ": nothing changed since";
  }
  // An unsupported size keeps all of it.
  testing_support::TestWindow(640, 640);
  // The last case left mode 2 with offset 40 and caption adjustment 26, and these are the values
  // that must survive.
  EXPECT_FALSE(core::Reclassify());
  EXPECT_EQ(static_cast<int>(display.DisplayMode), 2);
  EXPECT_EQ(display.ExtraOffset, (POINT{40, 0}));
  EXPECT_EQ(core::app.CaptionAdjust, 26);
}

TEST(DisplayModeTest, MapsTapsToLogicalUnits) {
  struct Case {
    int mode;
    POINT extra;
    POINT device;
    core::Placement placement;
    POINT logical;
  };
  using core::Placement;
  // A tap is divided by the scale, then the offset is taken off for Screen placement: 161 / 2 = 80
  // and 80 - 40 = 40, where Page keeps 80. A tap in the added margin thus comes out negative: 10 -
  // 40 = -30.
  const Case cases[] = {
      {1, {0, 40}, {120, 60}, Placement::Screen, {120, 20}},
      {3, {0, 40}, {100, 161}, Placement::Screen, {50, 40}},
      {2, {40, 0}, {10, 10}, Placement::Screen, {-30, 10}},  // may be negative
      {3, {0, 40}, {100, 161}, Placement::Page, {50, 80}},  // pages ignore the offset
      {3, {0, 0}, {440, 20}, Placement::Page, {220, 10}},
      {7, {0, 0}, {319, 319}, Placement::Screen, {319, 319}},
  };
  for (const Case& c : cases) {
    // Only the mode and the offset are set, so the doubling must come from the mode.
    display.DisplayMode = core::DisplayMode{c.mode};
    display.ExtraOffset = c.extra;
    EXPECT_EQ(core::MapTap(c.device.x, c.device.y, c.placement), c.logical) << "mode " << c.mode;
  }
}

TEST(DisplayModeTest, DoubledModesDrawTheLargeMemberAtDoubledCoordinates) {
  display.DisplayMode = core::DisplayMode::kPortraitDoubled;
  display.ExtraOffset = POINT{0, 0};
  const POINT at = core::ToDevice(POINT{15, 288}, core::Placement::Screen);
  EXPECT_EQ(at, (POINT{30, 576}));  // a 64 x 56 button then covers 30-93 x 576-631
  display.ExtraOffset = POINT{40, 0};
  // The way back adds the offset before doubling: (0 + 40) x 2 = 80 and (10 + 40) x 2 = 100.
  // Adding it afterwards would give 40 and 60.
  EXPECT_EQ(core::ToDevice(RECT{0, 0, 10, 10}, core::Placement::Screen), (RECT{80, 0, 100, 20}));
  EXPECT_EQ(core::ToDevice(RECT{0, 0, 10, 10}, core::Placement::Page), (RECT{0, 0, 20, 20}));
}

TEST(DisplayModeTest, InvalidatesTheDeviceRectangleOfALogicalOne) {
  struct Case {
    const char* name;
    int mode;
    double scale;
    POINT extra;
    core::PageId page;
    RECT logical;
    RECT device;
  };
  const Case cases[] = {
      {"single", 1, 1.0, {0, 0}, core::PageId::kNone, {10, 20, 30, 40}, {10, 20, 30, 40}},
      {"doubled", 3, 2.0, {0, 0}, core::PageId::kNone, {10, 20, 30, 40}, {20, 40, 60, 80}},
      {"taller, screen", 1, 1.0, {0, 40}, core::PageId::kNone, {10, 20, 30, 40}, {10, 60, 30, 80}},
      {"taller, page open", 1, 1.0, {0, 40}, core::PageId::kHelp, {10, 20, 30, 40}, {10, 20, 30, 40}},
      {"wider doubled", 4, 2.0, {40, 0}, core::PageId::kNone, {0, 0, 10, 10}, {80, 0, 100, 20}},
      {"mode 7 edges unchanged", 7, 1.0, {0, 0}, core::PageId::kNone, {5, 6, 7, 8}, {5, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    // The window is larger than all the expected rectangles, so clipping cannot alter them.
    HWND window = testing_support::TestWindow(800, 800);
    core::app.MainWindow = window;
    display.DisplayMode = core::DisplayMode{c.mode};
    display.ExtraOffset = c.extra;
    // An open page selects Page placement, which drops the offset: the same rectangle starts at
    // row 60 with no page and at row 20 with one.
    core::machine.PageId = c.page;
    std::vector<RECT> painted;
    testing_support::SetHandler([&](HWND w, UINT message, WPARAM, LPARAM) {
      if (message != WM_PAINT) return;
      PAINTSTRUCT ps;
      // As in Win32, BeginPaint fills rcPaint with the area to redraw and marks it valid; without
      // it WM_PAINT would come again.
      BeginPaint(w, &ps);
      painted.push_back(ps.rcPaint);
      EndPaint(w, &ps);
    });
    core::InvalidateLogicalRect(c.logical);
    // The handler refers to locals of this loop, so it must be gone before they are.
    testing_support::SetHandler(nullptr);
    ASSERT_EQ(painted.size(), 1u) << c.name << ": painted before the call returns";
    EXPECT_EQ(painted[0], c.device) << c.name;
  }
  // An open page left set would change the mapping in later tests.
  core::machine.PageId = core::PageId::kNone;
}

TEST(DisplayModeTest, PanelBandSitsAtTheBottomOfThePhysicalScreen) {
  struct Case {
    int w, h;
    RECT band;
  };
  // The band is in logical units and starts 100 above the bottom edge: 240 x 400 gives 400 - 40 -
  // 100 = 260, and 480 x 721 is first halved to 360, giving 220. The left edge is -40 where the
  // layout is shifted sideways, so the band covers the margin too.
  const Case cases[] = {
      {240, 400, {0, 260, 240, 400}},  {480, 640, {0, 220, 240, 320}}, {400, 240, {-40, 140, 400, 240}},
      {640, 480, {0, 140, 320, 240}},  {480, 480, {0, 140, 240, 240}}, {320, 320, {0, 220, 320, 320}},
      // Beyond the sizes the layouts were drawn for: still the bottom edge and the whole width.
      {240, 360, {0, 220, 240, 360}},  {240, 800, {0, 660, 240, 800}}, {480, 721, {0, 220, 240, 360}},
      {800, 240, {-40, 140, 760, 240}}, {723, 480, {-40, 140, 400, 240}},
  };
  for (const Case& c : cases) {
    testing_support::TestWindow(c.w, c.h);
    display = core::Display{};
    ASSERT_TRUE(core::ClassifyAtStartup(c.w, c.h));
    // PanelArea needs the offset, which start-up does not set.
    core::Reclassify();
    EXPECT_EQ(core::PanelArea(), c.band) << c.w << " x " << c.h;
  }
}
