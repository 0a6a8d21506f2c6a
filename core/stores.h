// The working state of the questionnaires, kept for the whole run and never
// saved; the games use the same stores under their own names.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace questionnaires {

constexpr int kTestCount = 32;
constexpr int kAnswerSheetSize = 52;

struct QuestionnaireState {
  int CurrentTest = 0;      // 1-32, 0 when none
  int CurrentQuestion = 0;  // 1 to QuestionCount(CurrentTest), 0 when none
  std::uint8_t StatsView = 0;
  std::array<std::int32_t, kAnswerSheetSize> AnswerSheet{};
  int QuestionFrameDrawn = 0;
};

extern QuestionnaireState state;

// Number of questions of each test (entry 0 carries no test); also the
// highest possible score.
inline constexpr std::array<int, kTestCount + 1> QuestionCount = {
    0,  30, 30, 31, 31, 31, 31, 31,  // group A
    31, 31, 31, 31, 31, 25, 31,      // group B
    31, 31, 31, 31, 31, 31, 31,      // group C
    42, 35, 34, 35,                  // group D
    29, 24, 24, 50, 27, 27, 26};     // group E

// The average score of each test, adjusted for the current profile's gender
// by RefreshNorms.
extern std::array<float, kTestCount + 1> NormTable;

void ClearAnswerSheet();
// Loads the norms, applies the gender rule of the current profile and
// resets the questionnaire state; run after every paint of the home screen.
void RefreshNorms();
bool IsFemaleGender(std::u16string_view gender);

}  // namespace questionnaires
