// The question screen: one question at a time, answered YES, MAYBE or NO.
#include <array>

#include "draw/palette.h"
#include "draw/bitmaps.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "draw/panels.h"
#include "core/catalogue.h"
#include "questionnaires/questionnaires.h"
#include "core/machine.h"
#include "core/display.h"

namespace questionnaires {

using namespace platform;
using namespace core;
using draw::buttons;
using core::machine;
using core::Placement;

namespace {
constexpr int kButtonWidth = draw::bitmaps::kAnswerButton.smallWidth;
constexpr int kButtonHeight = draw::bitmaps::kAnswerButton.smallHeight;
constexpr std::array<int, 3> kAnswerOffsets = {0, 78, 156};  // YES, MAYBE, NO
constexpr std::array<const char16_t*, 3> kCaptions = {u"YES", u"MAYBE", u"NO"};

// The right edge of the number box, the frame's title tab.
constexpr int kNumberBoxRight = 138;

struct QuestionLayout {
  POINT origin;  // the YES button
  int centreShift;
  bool tall;
  // The group letter and heading on the first line, the position label and
  // the title on the second: the strip of white they share.
  RECT header;
  int secondLine;  // the top of the second line
};

constexpr QuestionLayout QuestionGeometry(core::DisplayMode mode) {
  constexpr RECT kTallHeader{8, 54, 240, 100}, kShortHeader{8, 38, 240, 80};
  switch (mode) {
    case core::DisplayMode::kLargeSquare: return {{48, 220}, 40, true, kTallHeader, 80};
    case core::DisplayMode::kLandscape:
    case core::DisplayMode::kLandscapeDoubled: return {{48, 190}, 40, false, kShortHeader, 57};
    case core::DisplayMode::kSquare:
    case core::DisplayMode::kSquareDoubled: return {{8, 190}, 0, false, kShortHeader, 57};
    default: return {{8, 220}, 0, true, kTallHeader, 80};
  }
}

QuestionLayout Layout() { return QuestionGeometry(core::display.DisplayMode); }

void Text(HDC dc, std::u16string_view text, int height, int weight, COLORREF colour, RECT r, int alignment,
          bool opaque = false) {
  draw::DrawFontText(dc, text, height, weight, colour, draw::kWhite, r, !opaque, alignment);
}

void DrawNumberBox(HDC dc) {
  // The three texts lie within the band of the first.
  if (!draw::Reaches(dc, {12, 9, 240, 23})) return;
  const bool doubled = core::Doubled();
  Text(dc, u"Question:       of", 15, 700, draw::kHeaderGrey, {12, 9, 240, 23}, draw::kAlignLeft);
  char16_t number[16];
  wsprintfW(number, u"%d", QuestionCount[stores.CurrentTest >= 0 && stores.CurrentTest <= kTestCount ? stores.CurrentTest : 0]);
  Text(dc, number, 15, 700, draw::kHeaderGrey, doubled ? RECT{106, 9, 139, 23} : RECT{112, 9, 139, 23}, draw::kAlignCentre);
  wsprintfW(number, u"%d", stores.CurrentQuestion);
  Text(dc, number, 15, 900, draw::kHeaderGrey, doubled ? RECT{68, 9, 94, 23} : RECT{70, 9, 99, 23}, draw::kAlignCentre, true);
}

void DrawQuestionAndHeader(HDC dc, const QuestionLayout& g) {
  const int cs = g.centreShift;
  if (core::IsPortrait(core::Mode())) draw::FillLogicalRect(dc, RGB(255, 255, 100), 4, 110, 236, 198);
  else if (core::Mode() == core::DisplayMode::kLargeSquare) draw::FillLogicalRect(dc, RGB(255, 255, 100), 4, 110, 316, 198);
  else draw::FillLogicalRect(dc, RGB(255, 255, 100), 4, 80, 2 * (cs + 118), 178);

  const int slot = stores.CurrentTest;
  if (GroupOf(slot) == 0 || GroupOf(slot) != machine.SubState) return;
  const RECT questionBox = core::IsPortrait(core::Mode()) ? RECT{8, 114, 232, 198}
                           : core::Mode() == core::DisplayMode::kLargeSquare  ? RECT{8, 114, 312, 198}
                                          : RECT{8, 84, 2 * (cs + 116), 168};
  if (draw::Reaches(dc, questionBox))
    Text(dc, QuestionText(slot, stores.CurrentQuestion), 16, 700, draw::kBlack, questionBox, draw::kAlignLeft);

  const Group& group = GroupInfo(GroupOf(slot));
  const int headingHeight = core::Doubled() ? 15 : 16;
  const int top1 = g.header.top, bottom1 = g.tall ? 78 : 58;
  const int top2 = g.secondLine, bottom2 = g.header.bottom;
  // The four texts lie within the header's strip (an answer's repaint
  // reaches none of them).
  if (!draw::Reaches(dc, g.header)) return;
  Text(dc, group.letter, 16, 900, draw::kMaroon, {8, top1, 40, bottom1}, draw::kAlignLeft);
  Text(dc, group.heading, headingHeight, 700, draw::kMaroon, {26, top1, 240, bottom1}, draw::kAlignLeft);
  Text(dc, PositionLabel(slot), 16, 900, draw::kHeaderGrey, {8, top2, 100, bottom2}, draw::kAlignLeft);
  Text(dc, TestInfo(slot).title, 16, 700, draw::kHeaderGrey, {70, top2, 240, bottom2}, draw::kAlignLeft);
}

int CurrentAnswer() {
  const int q = stores.CurrentQuestion;
  return q >= 1 && q < kAnswerSheetSize ? stores.AnswerSheet[q] : 0;
}

// The chosen button is an opaque bitmap of the same size: it covers the
// plain button and its caption wholly, so those are not drawn under it.
static_assert(draw::bitmaps::kAnswerChosen.smallWidth == kButtonWidth &&
              draw::bitmaps::kAnswerChosen.smallHeight == kButtonHeight &&
              draw::bitmaps::kAnswerChosen.largeWidth == draw::bitmaps::kAnswerButton.largeWidth &&
              draw::bitmaps::kAnswerChosen.largeHeight == draw::bitmaps::kAnswerButton.largeHeight);

void DrawAnswerButtons(HDC dc, POINT o) {
  const int answer = CurrentAnswer();
  for (int i = 0; i < 3; ++i) {
    if (i == answer - 1) continue;
    const int x = o.x + kAnswerOffsets[i];
    draw::DrawPairOpaque(dc, draw::bitmaps::kAnswerButton, x, o.y, Placement::Screen);
    Text(dc, kCaptions[i], 16, 700, draw::kBlack, {x, o.y + 12, x + kButtonWidth, o.y + 30}, draw::kAlignCentre);
  }
  if (answer < 1 || answer > 3) return;
  const int x = o.x + kAnswerOffsets[answer - 1];
  draw::DrawPairOpaque(dc, draw::bitmaps::kAnswerChosen, x, o.y, Placement::Screen);
  Text(dc, kCaptions[answer - 1], 16, 700, draw::kWhite, {x, o.y + 12, x + kButtonWidth, o.y + 30}, draw::kAlignCentre);
}

// Where answer button i (0 YES, 1 MAYBE, 2 NO) is drawn.
RECT AnswerButton(POINT o, int i) {
  return RECT{o.x + kAnswerOffsets[i], o.y, o.x + kAnswerOffsets[i] + kButtonWidth, o.y + kButtonHeight};
}

// The three buttons' row.
RECT AnswerRow(POINT o) { return UnionRect(AnswerButton(o, 0), AnswerButton(o, 2)); }

// Where answer button i answers: its last row is outside.
RECT AnswerArea(POINT o, int i) {
  RECT r = AnswerButton(o, i);
  --r.bottom;
  return r;
}

// Paints the buttons of the answer before and of the new one (1 YES,
// 2 MAYBE, 3 NO; 0 for none before) again, in one repaint.
void InvalidateAnswerButtons(int previous, int answer, POINT o) {
  std::array<RECT, 2> changed{AnswerButton(o, answer - 1), AnswerButton(o, answer - 1)};
  if (previous >= 1 && previous <= 3) changed[1] = AnswerButton(o, previous - 1);
  core::InvalidateLogicalRects(changed);
}

// The answer button (1 YES, 2 MAYBE, 3 NO) under the tap, or 0.
int AnswerAt(int x, int y, POINT o) {
  for (int i = 0; i < 3; ++i)
    if (draw::Inside(x, y, AnswerArea(o, i))) return i + 1;
  return 0;
}

// After an answered last question: score it and show the result.
void Finish() {
  ScoreTest();
  buttons.ButtonHeld = false;
  result.PressedResultButton = 0;
  stores.StatsView = 0;
  core::SwitchScreen(core::ScreenId::kTestResult);
}

void Advance() {
  if (stores.CurrentQuestion < QuestionCount[stores.CurrentTest]) {
    ++stores.CurrentQuestion;
    core::RepaintAll();
  } else {
    Finish();
  }
}

bool ValidTest() { return stores.CurrentTest >= 1 && stores.CurrentTest <= kTestCount; }

}  // namespace

void StartTest(int slot) {
  ClearAnswerSheet();
  stores.CurrentTest = slot;
  stores.CurrentQuestion = 1;
  stores.QuestionFrameDrawn = 0;
  stores.StatsView = 0;
  core::SwitchScreen(core::ScreenId::kQuestion);
}

void PaintQuestion(HDC dc) {
  const QuestionLayout g = Layout();
  core::display.CentreShift = g.centreShift;
  core::display.LayoutOrigin = g.origin;
  const draw::NavigationRow nav = draw::NavigationRowFor(core::display.DisplayMode);
  draw::PlaceNavigationRow(nav);
  // An answer chosen repaints buttons of the answer row only: the frame,
  // the header, the question and the navigation row lie outside it.
  if (stores.QuestionFrameDrawn != 0 && draw::PaintLiesWithin(dc, AnswerRow(g.origin))) {
    DrawAnswerButtons(dc, g.origin);
    return;
  }
  if (stores.QuestionFrameDrawn == 0) {
    draw::DrawFramedHeader(dc, kNumberBoxRight, draw::NavigationBarCover(nav));
    stores.QuestionFrameDrawn = 1;
  } else {
    // The number box, the header texts and, on the short layouts, the
    // arrows are drawn again on every paint: what lies under them is put
    // back first, or their anti-aliased edges would darken paint by paint.
    draw::DrawFramedHeaderBand(dc, kNumberBoxRight);
    draw::FillLogicalRect(dc, draw::kWhite, g.header.left, g.header.top, g.header.right, g.header.bottom);
  }
  DrawNumberBox(dc);
  DrawQuestionAndHeader(dc, g);
  DrawAnswerButtons(dc, g.origin);
  draw::DrawNavigationRow(dc, nav, true, stores.CurrentQuestion >= 2);
}

void QuestionPenDown(int x, int y) {
  if (!ValidTest()) return;
  const QuestionLayout g = Layout();
  const POINT o = g.origin;
  if (const int answer = AnswerAt(x, y, o); answer != 0) {
    const int previous = CurrentAnswer();
    if (stores.CurrentQuestion >= 1 && stores.CurrentQuestion < kAnswerSheetSize)
      stores.AnswerSheet[stores.CurrentQuestion] = answer;
    // Only the buttons that were and are chosen change.
    InvalidateAnswerButtons(previous, answer, o);
    return;
  }
  if (draw::OnNavButton(x, y, buttons.ButtonPos2)) {
    if (CurrentAnswer() == 0) draw::OpenPanel(core::PanelId::kMessage, u"Please answer this question!");
    else Advance();
    return;
  }
  if (draw::OnNavButton(x, y, buttons.ButtonPos3)) {
    if (stores.CurrentQuestion >= 2) {
      --stores.CurrentQuestion;
      core::RepaintAll();
    }
    return;
  }
  if (draw::OnNavButton(x, y, buttons.ButtonPos1)) draw::OpenPanel(core::PanelId::kConfirm, draw::kAbandonQuestion);
}

void QuestionPenUp(int x, int y) {
  if (!ValidTest()) return;
  if (AnswerAt(x, y, Layout().origin) != 0 && CurrentAnswer() >= 1) Advance();
}

void AbandonConfirmed() {
  // The test is abandoned unscored: back to the chooser's group page.
  core::stores.CurrentTest = 0;
  core::stores.CurrentQuestion = 0;
  core::SwitchScreen(core::ScreenId::kTestChooser);
}


void AddQuestionTargets(draw::Targets& into) {
  if (!ValidTest()) return;
  const POINT o = Layout().origin;
  for (int i = 0; i < 3; ++i) draw::AddTarget(into, kCaptions[i], AnswerArea(o, i));
  const draw::NavigationRow nav = draw::NavigationRowFor(core::display.DisplayMode);
  draw::AddTarget(into, u"Next", draw::NavButtonRect(nav.next));
  if (stores.CurrentQuestion >= 2) draw::AddTarget(into, u"Previous", draw::NavButtonRect(nav.previous));
  draw::AddTarget(into, u"Home", draw::NavButtonRect(nav.home), true);
}
namespace {

// The frame is drawn once per question and then only the answers: a window
// shown again or a panel gone needs it drawn in full.
void FrameDrawnAnew() { stores.QuestionFrameDrawn = 0; }

void QuestionAnswer(draw::PanelAnswer answer) {
  if (answer == draw::PanelAnswer::Yes) {
    AbandonConfirmed();
    return;
  }
  // The question shows again under the panel band.
  FrameDrawnAnew();
  core::InvalidatePanelArea();
}

}  // namespace

const draw::Unit kQuestionScreen{
    .paint = PaintQuestion,
    .penDown = QuestionPenDown,
    .penUp = QuestionPenUp,
    .panelAnswer = QuestionAnswer,
    .targets = AddQuestionTargets,
    .name = [] { return std::u16string(TestInfo(stores.CurrentTest).title); },
    .announce = [] { return QuestionText(stores.CurrentTest, stores.CurrentQuestion); },
    .activate = FrameDrawnAnew,
};

}  // namespace questionnaires
