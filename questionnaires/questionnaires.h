// The questionnaire screens: the question screen, the result screen, and the
// test chooser and profile statistics that share one list.
#pragma once

#include "draw/unit.h"
#include "platform/api.h"

namespace questionnaires {

// ScreenId 3 and 6: the group's tests, the page arrows, Home and (on the
// statistics) the summary button.
extern const draw::Unit kTestChooserScreen;
extern const draw::Unit kStatisticsScreen;
// ScreenId 4: YES, MAYBE, NO and the Home, Next and Previous buttons; the
// "yes" to "Abandon to the main menu?" leaves the test unscored.
extern const draw::Unit kQuestionScreen;
// ScreenId 5: the close box and the Details, Stats and Back buttons.
extern const draw::Unit kResultScreen;

// Clears the answers and shows question 1 of the test.
void StartTest(int slot);

struct QuestionScreenState {
  // 0 until the question screen's frame is drawn: until then a paint draws
  // it all, afterwards only what changes.
  int QuestionFrameDrawn = 0;
};
extern QuestionScreenState question;

struct ResultScreenState {
  int PressedResultButton = 0;  // 1 details, 2 "Stats", 3 "Back"
};
extern ResultScreenState result;

// Where the result screen's markers sit: the top rows of the norm and
// score markers, in logical units in single resolution and in device
// pixels (without ExtraOffset) in double resolution.
struct MarkerRows {
  int norm;
  int score;
};
MarkerRows MarkerRowsFor(int slot, float score, int b, bool doubled);

// The deviation bar of a taken test: its length in units and colour.
struct DeviationBar {
  int length;
  platform::COLORREF colour;
};
DeviationBar DeviationOf(int slot, float score);

}  // namespace questionnaires
