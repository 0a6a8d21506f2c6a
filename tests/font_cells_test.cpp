// Every text of every screen state, at every screen size, is drawn in a face
// rendered at exactly its size: a size missing from the glyph tables would
// otherwise be drawn, slightly wrong, in the nearest one.
#include <gtest/gtest.h>

#include "platform/internal.h"
#include "tests/layout_taps.h"
#include "tests/screen_cases.h"

TEST(FontCellsTest, EveryScreenDrawsInRenderedSizes) {
  int painted = 0;
  for (const testing_support::ScreenSize& size : testing_support::kStandardSizes) {
    for (const testing_support::ScreenCase& c : testing_support::ScreenCases()) {
      platform::HWND window = testing_support::PrepareProgram(size.w, size.h);
      c.show();
      testing_support::FullPaint(window);
      ++painted;
    }
  }
  ASSERT_GT(painted, 100);
  for (const platform::detail::FontCell& cell : platform::detail::FontCellsMissed())
    ADD_FAILURE() << "text drawn at " << cell.height << " pixels" << (cell.bold ? " bold" : "")
                  << ", a size no face was rendered at";
}
