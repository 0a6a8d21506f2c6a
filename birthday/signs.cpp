/*
 * Turns a birth date into page text by choosing content files and appending their text to
 * core::pageText, a buffer shared with other pages. Tree and colour come from one table of day
 * ranges, which RangeOf scans, while the Chinese sign is arithmetic on the year. ComposeSign
 * clears the buffer, writes a heading and then the chosen texts, and returns a view of that
 * buffer, so the result is good only until the next composition.
 */
#include "birthday/signs.h"

#include <array>

#include "content/content.h"
#include "draw/text.h"

namespace birthday {

AnalysisDate analysisDate;

namespace {

// A row stays within one month, so a sign that runs over a month's end needs two rows: the cypress
// has 25 to 31 January and 1 to 3 February.
struct DayRange {
  int month;
  int firstDay, lastDay;  // inclusive
  const char* tree;       // content file
  const char* colour;
};

// The ranges do not overlap, so the order of rows does not affect the result. The colour has its
// own column because the tree does not settle it: the fir is red on 1 January and orange from 2
// January.
constexpr DayRange kRanges[] = {
    {1, 1, 1, "birthday/tree-fir.txt", "birthday/colour-red.txt"},
    {1, 2, 11, "birthday/tree-fir.txt", "birthday/colour-orange.txt"},
    {1, 12, 24, "birthday/tree-elm.txt", "birthday/colour-yellow.txt"},
    {1, 25, 31, "birthday/tree-cypress.txt", "birthday/colour-pink.txt"},
    {2, 1, 3, "birthday/tree-cypress.txt", "birthday/colour-pink.txt"},
    {2, 4, 8, "birthday/tree-poplar.txt", "birthday/colour-blue.txt"},
    {2, 9, 18, "birthday/tree-cedar.txt", "birthday/colour-green.txt"},
    {2, 19, 28, "birthday/tree-pine.txt", "birthday/colour-brown.txt"},
    {3, 1, 10, "birthday/tree-willow.txt", "birthday/colour-aqua.txt"},
    {3, 11, 20, "birthday/tree-lime.txt", "birthday/colour-lime.txt"},
    {3, 21, 21, "birthday/tree-oak.txt", "birthday/colour-black.txt"},
    {3, 22, 31, "birthday/tree-hazelnut.txt", "birthday/colour-purple.txt"},
    {4, 1, 10, "birthday/tree-rowan.txt", "birthday/colour-navy.txt"},
    {4, 11, 20, "birthday/tree-maple.txt", "birthday/colour-silver.txt"},
    {4, 21, 30, "birthday/tree-walnut.txt", "birthday/colour-white.txt"},
    {5, 1, 14, "birthday/tree-poplar.txt", "birthday/colour-blue.txt"},
    {5, 15, 24, "birthday/tree-chestnut.txt", "birthday/colour-gold.txt"},
    {5, 25, 31, "birthday/tree-ash.txt", "birthday/colour-cream.txt"},
    {6, 1, 3, "birthday/tree-ash.txt", "birthday/colour-cream.txt"},
    {6, 4, 13, "birthday/tree-hornbeam.txt", "birthday/colour-grey.txt"},
    {6, 14, 23, "birthday/tree-fig.txt", "birthday/colour-maroon.txt"},
    {6, 24, 24, "birthday/tree-birch.txt", "birthday/colour-grey.txt"},
    {6, 25, 31, "birthday/tree-apple.txt", "birthday/colour-red.txt"},
    {7, 1, 4, "birthday/tree-apple.txt", "birthday/colour-red.txt"},
    {7, 5, 14, "birthday/tree-fir.txt", "birthday/colour-orange.txt"},
    {7, 15, 25, "birthday/tree-elm.txt", "birthday/colour-yellow.txt"},
    {7, 26, 31, "birthday/tree-cypress.txt", "birthday/colour-pink.txt"},
    {8, 1, 4, "birthday/tree-cypress.txt", "birthday/colour-pink.txt"},
    {8, 5, 13, "birthday/tree-poplar.txt", "birthday/colour-blue.txt"},
    {8, 14, 23, "birthday/tree-cedar.txt", "birthday/colour-green.txt"},
    {8, 24, 31, "birthday/tree-pine.txt", "birthday/colour-brown.txt"},
    {9, 1, 2, "birthday/tree-pine.txt", "birthday/colour-brown.txt"},
    {9, 3, 12, "birthday/tree-willow.txt", "birthday/colour-aqua.txt"},
    {9, 13, 22, "birthday/tree-lime.txt", "birthday/colour-lime.txt"},
    {9, 23, 23, "birthday/tree-olive.txt", "birthday/colour-olive.txt"},
    {9, 24, 31, "birthday/tree-hazelnut.txt", "birthday/colour-purple.txt"},
    {10, 1, 3, "birthday/tree-hazelnut.txt", "birthday/colour-purple.txt"},
    {10, 4, 13, "birthday/tree-rowan.txt", "birthday/colour-navy.txt"},
    {10, 14, 23, "birthday/tree-maple.txt", "birthday/colour-silver.txt"},
    {10, 24, 31, "birthday/tree-walnut.txt", "birthday/colour-white.txt"},
    {11, 1, 11, "birthday/tree-walnut.txt", "birthday/colour-white.txt"},
    {11, 12, 21, "birthday/tree-chestnut.txt", "birthday/colour-gold.txt"},
    {11, 22, 31, "birthday/tree-ash.txt", "birthday/colour-cream.txt"},
    {12, 1, 1, "birthday/tree-ash.txt", "birthday/colour-cream.txt"},
    {12, 2, 11, "birthday/tree-hornbeam.txt", "birthday/colour-grey.txt"},
    {12, 12, 21, "birthday/tree-fig.txt", "birthday/colour-maroon.txt"},
    {12, 22, 22, "birthday/tree-beech.txt", "birthday/colour-teal.txt"},
    {12, 23, 31, "birthday/tree-apple.txt", "birthday/colour-red.txt"},
};

// Indexed by ChineseSignNumber, so the order must stay. The words also become part of content file
// names, so changing one means renaming its files.
constexpr std::array<const char*, 12> kChineseSigns = {"rat",  "ox",    "tiger",  "rabbit",  "dragon", "snake",
                                                      "horse", "goat", "monkey", "rooster", "dog",    "pig"};

// Takes a 1-based day and month and returns the matching row, or null. For 15 July the rows 1-4
// and 5-14 fail and 15-25 gives the elm. The pointer is into the constant table, so it stays good
// after the call.
const DayRange* RangeOf(int day, int month) {
  for (const DayRange& r : kRanges)
    if (r.month == month && day >= r.firstDay && day <= r.lastDay) return &r;
  return nullptr;
}

}  // namespace

// The view is of a string literal, so callers may keep it.
std::string_view TreeFile(int day, int month) {
  const DayRange* r = RangeOf(day, month);
  return r ? r->tree : "";
}

std::string_view ColourFile(int day, int month) {
  const DayRange* r = RangeOf(day, month);
  return r ? r->colour : "";
}

// The remainder of a negative number is negative in C++, so 12 is added and the remainder taken
// again to stay within 0 to 11. 1990 gives 78 % 12 = 6, the horse; 1911 gives -1, then 11, the
// pig.
int ChineseSignNumber(int year) { return ((year - 1912) % 12 + 12) % 12; }

// A kind without a case here, such as kPastLife, yields an empty text because the buffer has
// already been cleared.
std::u16string_view ComposeSign(int kind, const AnalysisDate& date) {
  core::pageText.Clear();
  // The date holds 0-based indexes and the table is 1-based: dayIndex 14 with monthIndex 6 is 15
  // July.
  const int day = date.dayIndex + 1, month = date.monthIndex + 1;
  switch (kind) {
    case kTree:
      core::pageText.Append(u"\nWhat Tree Did You Fall From?\n");
      // A date without a row leaves the heading standing alone.
      if (const std::string_view file = TreeFile(day, month); !file.empty())
        core::pageText.Append(content::Text(file));
      break;
    case kColour:
      core::pageText.Append(u"\nYour birthday colour:\n");
      if (const std::string_view file = ColourFile(day, month); !file.empty())
        core::pageText.Append(content::Text(file));
      break;
    case kChineseSign: {
      core::pageText.Append(u"\nYour Chinese Sign is:\n");
      // For 1988 the number is 4, so the files are birthday/chinese-dragon-1.txt and
      // birthday/chinese-dragon-2.txt, appended in that order.
      const std::string sign = std::string("birthday/chinese-") + kChineseSigns[ChineseSignNumber(date.year)];
      core::pageText.Append(content::Text(sign + "-1.txt"));
      core::pageText.Append(content::Text(sign + "-2.txt"));
      break;
    }
    default: break;
  }
  return core::pageText.View();
}

}  // namespace birthday
