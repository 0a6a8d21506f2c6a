// The question banks: one item per question of every test, each short
// enough for the question box and none repeated.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/content.h"
#include "platform/api.h"
#include "core/stores.h"
#include "tests/platform_fixture.h"

using namespace platform;

namespace {

// Test 7 reads "questions/07.txt", one item to a line. A newline at the end of the file adds no
// item, but a blank line between others gives an empty one, which the first test reports.
std::vector<std::u16string> Items(int test) {
  char name[32];
  std::snprintf(name, sizeof name, "questions/%02d.txt", test);
  std::u16string_view text = content::Text(name);
  std::vector<std::u16string> items;
  while (!text.empty()) {
    const std::size_t end = text.find(u'\n');
    items.emplace_back(text.substr(0, end));
    // The last line may lack a newline; substr has then already taken the rest of the text.
    if (end == std::u16string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return items;
}

// The height DrawTextW needs for the item in the question box of a mode:
// Tahoma 16 bold, 224 units wide, doubled in the doubled modes.
int BoxHeight(HWND window, const std::u16string& item, bool doubled) {
  int height = 0;
  testing_support::PaintWith(window, [&](HDC dc) {
    LOGFONTW font;
    font.lfHeight = doubled ? 31 : 16;
    font.lfWeight = FW_BOLD;
    HFONT f = CreateFontIndirectW(&font);
    HGDIOBJ old = SelectObject(dc, f);
    // Both boxes have the same proportions: 224 by 84, and 448 by 168 when doubled.
    RECT box = doubled ? RECT{16, 168, 464, 336} : RECT{8, 84, 232, 168};
    height = DrawTextW(dc, item.c_str(), -1, &box, DT_WORDBREAK);
    // The font must be out of the device context before it is deleted, so the old one is selected
    // again first.
    SelectObject(dc, old);
    DeleteObject(f);
  });
  return height;
}

}  // namespace

// Tests are numbered from 1, and so is the index into QuestionCount. The fixed total also catches
// a question dropped from both a bank and its count, which the comparison for each test would
// miss.
TEST(QuestionBankTest, EveryTestHasOneItemPerQuestion) {
  int total = 0;
  for (int test = 1; test <= core::kTestCount; ++test) {
    const auto items = Items(test);
    EXPECT_EQ(static_cast<int>(items.size()), core::QuestionCount[test]) << "test " << test;
    for (std::size_t q = 0; q < items.size(); ++q) {
      EXPECT_FALSE(items[q].empty()) << "test " << test << " question " << q + 1;
      EXPECT_LE(items[q].size(), 137u) << "test " << test << " question " << q + 1;
      EXPECT_EQ(items[q].find(u'\t'), std::u16string::npos) << "test " << test << " question " << q + 1;
    }
    total += static_cast<int>(items.size());
  }
  EXPECT_EQ(total, 996);
}

TEST(QuestionBankTest, NoItemIsRepeated) {
  std::map<std::u16string, int> seen;
  for (int test = 1; test <= core::kTestCount; ++test)
    for (const std::u16string& item : Items(test)) {
      // emplace keeps the entry already there, so on a repeat the message can name the test that
      // had the item first. Only identical texts count as repeats.
      const auto [where, fresh] = seen.emplace(item, test);
      EXPECT_TRUE(fresh) << "test " << test << " repeats an item of test " << where->second;
    }
}

TEST(QuestionBankTest, EveryItemFitsTheQuestionBox) {
  // The screen has to be this large for the doubled box, which reaches to (464, 336).
  HWND window = testing_support::TestWindow(480, 640);
  for (int test = 1; test <= core::kTestCount; ++test) {
    const auto items = Items(test);
    for (std::size_t q = 0; q < items.size(); ++q) {
      // Five lines: 84 of 16 pixels, or 168 of 31 pixels when doubled.
      EXPECT_LE(BoxHeight(window, items[q], false), 5 * 16) << "test " << test << " question " << q + 1;
      EXPECT_LE(BoxHeight(window, items[q], true), 5 * 31) << "test " << test << " question " << q + 1;
    }
  }
}
