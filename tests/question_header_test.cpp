// The question screen's header at every size: the number box reads
// "Question: N of M" with every word apart and the colon shown, and each
// group heading stays on its line, whole, inside its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/catalogue.h"
#include "core/display.h"
#include "core/machine.h"
#include "core/stores.h"
#include "platform/backend.h"
#include "questionnaires/questionnaires.h"
#include "tests/layout_taps.h"
#include "tests/screen_cases.h"

using namespace platform;
using namespace testing_support;
using core::machine;

namespace {

constexpr std::uint32_t kPaper = 0xFFFFFF;

std::uint32_t Pixel(int x, int y) {
  const Framebuffer& s = DeviceScreen();
  return s.pixels[static_cast<std::size_t>(y) * s.width + x] & 0xFFFFFF;
}

void ShowQuestion(ScreenSize size, int slot, int question) {
  HWND window = PrepareProgram(size.w, size.h);
  machine.ScreenId = core::ScreenId::kQuestion;
  machine.SubState = core::GroupOf(slot);
  core::stores.CurrentTest = slot;
  core::stores.CurrentQuestion = question;
  questionnaires::question.QuestionFrameDrawn = 0;
  FullPaint(window);
}

// Device columns of a logical band (screen-placed) holding anything but
// paper in its rows: the ink of the texts drawn there.
std::vector<bool> InkColumns(ScreenSize size, int left, int top, int right, int bottom) {
  const POINT from = DevicePoint(size, left, top), to = DevicePoint(size, right, bottom);
  std::vector<bool> ink;
  for (int x = from.x; x < to.x; ++x) {
    bool any = false;
    for (int y = from.y; y < to.y && !any; ++y) any = Pixel(x, y) != kPaper;
    ink.push_back(any);
  }
  return ink;
}

struct Word {
  int left, right;  // device columns, right exclusive
};

// Runs of ink with at least gap blank columns between them.
std::vector<Word> Words(const std::vector<bool>& ink, int gap) {
  std::vector<Word> words;
  int blank = gap;
  for (int x = 0; x < static_cast<int>(ink.size()); ++x) {
    if (!ink[x]) {
      ++blank;
      continue;
    }
    if (blank >= gap || words.empty()) words.push_back({x, x + 1});
    else words.back().right = x + 1;
    blank = 0;
  }
  return words;
}

// How many separate runs of ink a device column holds between two rows.
int InkRuns(int x, int top, int bottom) {
  int runs = 0;
  bool inRun = false;
  for (int y = top; y < bottom; ++y) {
    const bool ink = Pixel(x, y) != kPaper;
    if (ink && !inRun) ++runs;
    inRun = ink;
  }
  return runs;
}

}  // namespace

TEST(QuestionHeaderTest, TheNumberBoxReadsEveryWordApart) {
  for (const ScreenSize size : kStandardSizes) {
    for (int question : {5, 50}) {
      SCOPED_TRACE(size.Name() + ", question " + std::to_string(question));
      ShowQuestion(size, 29, question);  // 50 questions: "Question: 5 of 50", "Question: 50 of 50"
      const int s = GeometryOf(size).scale;
      // A space of the label is 4 pixels wide on single screens and 7 on
      // doubled ones; the letters of a word lie closer.
      const std::vector<Word> words = Words(InkColumns(size, 12, 9, 138, 23), 3 * s);
      ASSERT_EQ(words.size(), 4u) << "\"Question:\", the number, \"of\" and the count";
      // The colon closes the first word: its last column shows two dots.
      const POINT band = DevicePoint(size, 12, 9), bandEnd = DevicePoint(size, 12, 23);
      EXPECT_EQ(InkRuns(band.x + words[0].right - 1, band.y, bandEnd.y), 2) << "the colon of \"Question:\"";
    }
  }
}

TEST(QuestionHeaderTest, EveryGroupHeadingStaysWholeOnItsLine) {
  for (const ScreenSize size : kStandardSizes) {
    const bool tall = core::IsTall(core::ClassifyScreen(size.w, size.h).mode);
    const int top = tall ? 54 : 38, bottom = tall ? 78 : 58;
    for (int group = 1; group <= 5; ++group) {
      SCOPED_TRACE(size.Name() + ", group " + std::to_string(group));
      ShowQuestion(size, core::GroupInfo(group).firstTest, 1);
      const std::vector<bool> line = InkColumns(size, 26, top, 240, top + 16);
      ASSERT_TRUE(std::find(line.begin(), line.end(), true) != line.end()) << "the heading was drawn";
      // Nothing reaches the box's right edge, where a letter would be cut.
      const int s = GeometryOf(size).scale;
      for (int x = static_cast<int>(line.size()) - 2 * s; x < static_cast<int>(line.size()); ++x)
        EXPECT_FALSE(line[x]) << "ink at the heading's right edge";
      // And nothing wrapped onto a second line under it.
      const std::vector<bool> below = InkColumns(size, 26, top + 16, 240, bottom);
      EXPECT_TRUE(std::find(below.begin(), below.end(), true) == below.end()) << "the heading wrapped";
    }
  }
}
