// The questionnaire screens: the question screen, the result screen, and the
// test chooser and profile statistics that share one list.
#pragma once

#include "draw/targets.h"
#include "draw/unit.h"
#include "platform/api.h"

namespace questionnaires {

extern const draw::Unit kTestChooserScreen;  // ScreenId 3
extern const draw::Unit kQuestionScreen;     // ScreenId 4
extern const draw::Unit kResultScreen;       // ScreenId 5
extern const draw::Unit kStatisticsScreen;   // ScreenId 6

void PaintQuestion(platform::HDC dc);
void QuestionPenDown(int x, int y);
void QuestionPenUp(int x, int y);
// YES, MAYBE, NO and the Home, Next and Previous buttons.
void AddQuestionTargets(draw::Targets& into);
// Clears the answers and shows question 1 of the test.
void StartTest(int slot);
// The "yes" to "Abandon to the main menu?".
void AbandonConfirmed();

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

void PaintResult(platform::HDC dc);
void ResultPenDown(int x, int y);
void ResultPenUp(int x, int y);
// The close box and the Details, Stats and Back buttons.
void AddResultTargets(draw::Targets& into);

void PaintTestList(platform::HDC dc);
void TestListPenDown(int x, int y);
// The group's tests, the page arrows, Home and the summary button.
void AddTestListTargets(draw::Targets& into);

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
