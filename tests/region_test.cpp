/*
 * Checks that rectangles exclude their right and bottom edges, and that a region built from
 * overlapping ones counts each shared pixel once.
 */
#include "platform/region.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(RectTest, EdgesAreExclusive) {
  const RECT r{0, 0, 2, 2};
  EXPECT_TRUE(PtInRect(r, {1, 1}));
  EXPECT_FALSE(PtInRect(r, {2, 1}));
  EXPECT_FALSE(PtInRect(r, {1, 2}));
  EXPECT_TRUE(IsRectEmpty(RECT{3, 0, 3, 5}));
  EXPECT_TRUE(IsRectEmpty(RECT{0, 4, 5, 2}));
  EXPECT_EQ(IntersectRect({0, 0, 2, 2}, {2, 0, 4, 2}), RECT{});  // touching rectangles share no pixel
  EXPECT_EQ(IntersectRect({0, 0, 4, 4}, {2, -1, 9, 3}), (RECT{2, 0, 4, 3}));
  EXPECT_EQ(UnionRect({}, {1, 1, 2, 2}), (RECT{1, 1, 2, 2}));
}

TEST(RegionTest, HoldsEveryPixelOnce) {
  Region region;
  region.Add({0, 0, 10, 10});
  region.Add({5, 5, 15, 15});
  region.Add({2, 2, 4, 4});  // already held
  long area = 0;
  for (const RECT& r : region.Rects()) area += (r.right - r.left) * (r.bottom - r.top);
  // The squares overlap from 5 to 10 both ways, 25 pixels, leaving 175.
  EXPECT_EQ(area, 100 + 100 - 25);
  EXPECT_EQ(region.Bounds(), (RECT{0, 0, 15, 15}));
  EXPECT_TRUE(region.Contains({14, 14}));
  // Inside the bounds, yet in neither square.
  EXPECT_FALSE(region.Contains({14, 2}));
  region.IntersectWith({0, 0, 6, 6});
  area = 0;
  for (const RECT& r : region.Rects()) area += (r.right - r.left) * (r.bottom - r.top);
  // The first square alone covers this 6 by 6 clip.
  EXPECT_EQ(area, 36);
}
