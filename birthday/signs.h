// The birth-date analyses: tree sign, birthday colour, Chinese sign and
// past life, composed into the page text buffer.
#pragma once

#include <string_view>

namespace birthday {

// The date of the analysis: day index (day - 1), month index (month - 1)
// and year, as the birthday screen read them from its fields.
struct AnalysisDate {
  int dayIndex = 0;
  int monthIndex = 0;
  int year = 0;
};

extern AnalysisDate analysisDate;

enum Analysis { kTree = 1, kColour = 2, kChineseSign = 3, kPastLife = 4 };

// The content files of the tree and the colour of a day and month (1-based);
// empty when the date falls in no row of the table.
std::string_view TreeFile(int day, int month);
std::string_view ColourFile(int day, int month);
// 0 THE RAT to 11 THE PIG.
int ChineseSignNumber(int year);

// Composes an analysis (kTree, kColour or kChineseSign) of the date.
std::u16string_view ComposeSign(int kind, const AnalysisDate& date);
std::u16string_view ComposePastLife(const AnalysisDate& date);

}  // namespace birthday
