// The 32 trait tests: groups, titles in the forms the screens show, answer
// keys, verdicts, pole labels and the question banks.
#pragma once

#include <array>
#include <string_view>

#include "core/display.h"
#include "core/stores.h"

namespace core {

constexpr int kGroupCount = 5;
constexpr int kYes = 1;
constexpr int kMaybe = 2;
constexpr int kNo = 3;

struct Group {
  const char16_t* letter;           // "A:" to "E:"
  const char16_t* heading;          // on the question screen
  const char16_t* listHeading;      // on the test lists
  const char16_t* wideListHeading;  // on the test lists of screens 240 units high
  int firstTest;
  int testCount;
};

struct Test {
  const char16_t* title;         // after "Test k:" on the question screen
  const char16_t* listName;      // "1) Activity" on the test lists
  const char16_t* resultName;    // on the result screen
  const char* key;               // 'Y' or 'N' per question
  const char16_t* highVerdict;
  const char16_t* lowVerdict;
  const char16_t* highListVerdict;  // numbered, on the statistics
  const char16_t* lowListVerdict;
  const char16_t* topPole;
  const char16_t* bottomPole;
};

// Groups by number 1-5 (entry 0 unused) and tests by slot 1-32.
const Group& GroupInfo(int group);
const Test& TestInfo(int slot);

int GroupOf(int slot);           // 1-5, or 0 outside 1-32
int PositionInGroup(int slot);   // 1-7
std::u16string_view PositionLabel(int slot);  // "Test 1:" to "Test 7:"
std::u16string_view ListHeading(int group, DisplayMode mode);

// The text of question q of a test; empty when there is none.
std::u16string_view QuestionText(int slot, int question);

// The keyed answer of question q (kYes or kNo), 0 outside the test.
int KeyedAnswer(int slot, int question);

// Scores CurrentTest from the answer sheet into the current profile's slot.
void ScoreTest();
// The average score of each test (entry 0 carries no test).
using Norms = std::array<float, kTestCount + 1>;

// Verdicts against normTable, and against the norms of a given profile.
bool IsHighVerdict(int slot, float score);
bool IsHighVerdict(int slot, float score, const Norms& norms);
std::u16string_view Verdict(int slot, float score);
std::u16string_view ListVerdict(int slot, float score);
std::u16string_view ListVerdict(int slot, float score, const Norms& norms);
inline bool Taken(float score) { return score > 0.0f; }

// The norms for the current profile's gender, set by RefreshNorms.
extern Norms normTable;
// The norms for a profile of this gender.
Norms NormsFor(std::u16string_view gender);
// Loads the norms, applies the gender rule of the current profile and
// resets the questionnaire state; run after every paint of the home screen.
void RefreshNorms();
bool IsFemaleGender(std::u16string_view gender);
// The current profile's score of a test, 0 when no profile is current.
float CurrentScore(int slot);

}  // namespace core
