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
#include "content/language.h"

namespace questionnaires {

using namespace platform;
using namespace core;
using draw::buttons;
using core::machine;
using core::Placement;
using content::Tr;
using content::TrNoop;

QuestionScreenState question;

namespace {
constexpr int kButtonWidth = draw::bitmaps::kAnswerButton.smallWidth;
constexpr int kButtonHeight = draw::bitmaps::kAnswerButton.smallHeight;
constexpr std::array<int, 3> kAnswerOffsets = {0, 78, 156};  // YES, MAYBE, NO
constexpr std::array<std::u16string_view, 3> kCaptions = {
    // Translators: the three answer buttons' captions, in capitals, at most
    // 72 pixels wide.
    TrNoop(u"YES"), TrNoop(u"MAYBE"), TrNoop(u"NO")};
// An answer button's caption, from the button's top left.
constexpr RECT kAnswerCaption{0, 12, kButtonWidth, 30};

// The right edge of the number box, the frame's title tab.
constexpr int kNumberBoxRight = 138;

constexpr draw::Font kLabelFont{15, draw::kBold};
constexpr draw::Font kNumberFont{15, draw::kHeavy};
constexpr draw::Font kQuestionFont{16, draw::kBold};
constexpr draw::Font kHeaderFont{16, draw::kBold};
constexpr draw::Font kHeaderHeavyFont{16, draw::kHeavy};
// The heading's font where 16/700 would not fit its line (and on the
// doubled screens, whose fonts are a pixel short of twice as high).
constexpr draw::Font kNarrowHeadingFont{15, draw::kBold};
constexpr COLORREF kQuestionYellow = RGB(255, 255, 100);

// The question screen's named rectangles.
struct QuestionLayout {
  POINT origin;  // the YES button
  int centreShift;
  // In the number box: the label "Question:       of", the question count
  // and the current question's number over the label's gaps.
  RECT label, count, number;
  RECT questionFill;  // the yellow box
  RECT questionBox;   // its text
  // The group letter and heading on the first line, the position label and
  // the title on the second: the strip of white they share.
  RECT header;
  RECT letter, heading, position, title;
  draw::Font headingFont;
};

constexpr RECT kLabel{12, 9, 240, 23};
// On the screens of one pixel per unit the label's "Question:" reaches to
// 75 and its "of" to 116: the number's opaque box starts after the colon
// and the count a space after "of", so that neither covers or touches the
// label's words.
constexpr RECT kCount{120, 9, 139, 23}, kDoubledCount{106, 9, 139, 23};
constexpr RECT kNumber{76, 9, 99, 23}, kDoubledNumber{68, 9, 94, 23};

// The header on screens 320 units high and on the others.
struct HeaderLines {
  RECT header, letter, heading, position, title;
};
constexpr HeaderLines kTallHeader{{8, 54, 240, 100}, {8, 54, 40, 78}, {26, 54, 240, 78}, {8, 80, 100, 100}, {70, 80, 240, 100}};
constexpr HeaderLines kShortHeader{{8, 38, 240, 80}, {8, 38, 40, 58}, {26, 38, 240, 58}, {8, 57, 100, 80}, {70, 57, 240, 80}};

constexpr QuestionLayout Question(POINT origin, int centreShift, bool doubled, const HeaderLines& h, RECT fill,
                                  RECT box) {
  return {origin,   centreShift, kLabel,   doubled ? kDoubledCount : kCount, doubled ? kDoubledNumber : kNumber,
          fill,     box,         h.header, h.letter, h.heading,           h.position,
          h.title,  doubled ? kNarrowHeadingFont : kHeaderFont};
}
constexpr RECT kPortraitFill{4, 110, 236, 198}, kPortraitBox{8, 114, 232, 198};
constexpr RECT kSquareFill{4, 80, 236, 178}, kSquareBox{8, 84, 232, 168};
constexpr RECT kLandscapeFill{4, 80, 316, 178}, kLandscapeBox{8, 84, 312, 168};
constexpr core::ByMode<QuestionLayout> kQuestionLayouts{
    .portrait = Question({8, 220}, 0, false, kTallHeader, kPortraitFill, kPortraitBox),
    .landscape = Question({48, 190}, 40, false, kShortHeader, kLandscapeFill, kLandscapeBox),
    .portraitDoubled = Question({8, 220}, 0, true, kTallHeader, kPortraitFill, kPortraitBox),
    .landscapeDoubled = Question({48, 190}, 40, true, kShortHeader, kLandscapeFill, kLandscapeBox),
    .square = Question({8, 190}, 0, false, kShortHeader, kSquareFill, kSquareBox),
    .squareDoubled = Question({8, 190}, 0, true, kShortHeader, kSquareFill, kSquareBox),
    .largeSquare = Question({48, 220}, 40, false, kTallHeader, {4, 110, 316, 198}, {8, 114, 312, 198}),
};

const QuestionLayout& Layout() { return kQuestionLayouts[core::display.DisplayMode]; }

void Text(HDC dc, std::u16string_view text, draw::Font font, COLORREF colour, RECT r, int alignment,
          bool opaque = false) {
  draw::DrawFontText(dc, text, font, colour, draw::kWhite, r, !opaque, alignment);
}

// The header's words without its numbers: the pattern with a gap where the
// question's number is drawn, in its own box, and nothing where the count
// is, drawn after the last word.
std::u16string NumberBoxLabel() {
  // Translators: the question screen's header ("Question: 1 of 30"): %1$s
  // is the question's number, %2$s the number of questions. The numbers are
  // drawn in boxes of their own, the first after the first word, the count
  // after the last: keep %1$s after the first word and %2$s at the end.
  std::u16string label = content::Format(Tr(u"Question: %1$s of %2$s"), {u"     ", u""});
  while (!label.empty() && label.back() == u' ') label.pop_back();
  return label;
}

void DrawNumberBox(HDC dc, const QuestionLayout& g) {
  // The three texts lie within the band of the first.
  if (!draw::Reaches(dc, g.label)) return;
  Text(dc, NumberBoxLabel(), kLabelFont, draw::kHeaderGrey, g.label, draw::kAlignLeft);
  char16_t number[16];
  wsprintfW(number, u"%d", QuestionCount[stores.CurrentTest >= 0 && stores.CurrentTest <= kTestCount ? stores.CurrentTest : 0]);
  Text(dc, number, kLabelFont, draw::kHeaderGrey, g.count, draw::kAlignCentre);
  wsprintfW(number, u"%d", stores.CurrentQuestion);
  Text(dc, number, kNumberFont, draw::kHeaderGrey, g.number, draw::kAlignCentre, true);
}

void DrawQuestionAndHeader(HDC dc, const QuestionLayout& g) {
  draw::FillLogicalRect(dc, kQuestionYellow, g.questionFill);

  const int slot = stores.CurrentTest;
  if (GroupOf(slot) == 0 || GroupOf(slot) != machine.SubState) return;
  if (draw::Reaches(dc, g.questionBox))
    Text(dc, QuestionText(slot, stores.CurrentQuestion), kQuestionFont, draw::kBlack, g.questionBox, draw::kAlignLeft);

  const Group& group = GroupInfo(GroupOf(slot));
  // The four texts lie within the header's strip (an answer's repaint
  // reaches none of them).
  if (!draw::Reaches(dc, g.header)) return;
  Text(dc, group.letter, kHeaderHeavyFont, draw::kMaroon, g.letter, draw::kAlignLeft);
  // A heading too long for its line in its font takes the narrower one
  // rather than losing its last letters at the edge.
  const bool fits = draw::TextWidth(dc, group.heading, g.headingFont) <= g.heading.right - g.heading.left;
  Text(dc, group.heading, fits ? g.headingFont : kNarrowHeadingFont, draw::kMaroon, g.heading, draw::kAlignLeft);
  Text(dc, PositionLabel(slot), kHeaderHeavyFont, draw::kHeaderGrey, g.position, draw::kAlignLeft);
  Text(dc, TestInfo(slot).title, kHeaderFont, draw::kHeaderGrey, g.title, draw::kAlignLeft);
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

// Where answer button i (0 YES, 1 MAYBE, 2 NO) is drawn.
RECT AnswerButton(POINT o, int i) {
  return core::RectAt({o.x + kAnswerOffsets[i], o.y}, {kButtonWidth, kButtonHeight});
}

void DrawAnswerButtons(HDC dc, POINT o) {
  const int answer = CurrentAnswer();
  for (int i = 0; i < 3; ++i) {
    if (i == answer - 1) continue;
    const RECT button = AnswerButton(o, i);
    draw::DrawPairOpaque(dc, draw::bitmaps::kAnswerButton, TopLeft(button), Placement::Screen);
    Text(dc, Tr(kCaptions[i]), kQuestionFont, draw::kBlack, core::Moved(kAnswerCaption, TopLeft(button)), draw::kAlignCentre);
  }
  if (answer < 1 || answer > 3) return;
  const RECT button = AnswerButton(o, answer - 1);
  draw::DrawPairOpaque(dc, draw::bitmaps::kAnswerChosen, TopLeft(button), Placement::Screen);
  Text(dc, Tr(kCaptions[answer - 1]), kQuestionFont, draw::kWhite, core::Moved(kAnswerCaption, TopLeft(button)),
       draw::kAlignCentre);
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

bool HasPreviousQuestion() { return stores.CurrentQuestion >= 2; }

bool ValidTest() { return stores.CurrentTest >= 1 && stores.CurrentTest <= kTestCount; }

}  // namespace

void StartTest(int slot) {
  ClearAnswerSheet();
  stores.CurrentTest = slot;
  stores.CurrentQuestion = 1;
  question.QuestionFrameDrawn = 0;
  stores.StatsView = 0;
  core::SwitchScreen(core::ScreenId::kQuestion);
}

void PaintQuestion(HDC dc) {
  const QuestionLayout& g = Layout();
  core::display.CentreShift = g.centreShift;
  core::display.LayoutOrigin = g.origin;
  const draw::NavigationRow nav = draw::NavigationRowFor(core::display.DisplayMode);
  draw::PlaceNavigationRow(nav);
  // An answer chosen repaints buttons of the answer row only: the frame,
  // the header, the question and the navigation row lie outside it.
  if (question.QuestionFrameDrawn != 0 && draw::PaintLiesWithin(dc, AnswerRow(g.origin))) {
    DrawAnswerButtons(dc, g.origin);
    return;
  }
  if (question.QuestionFrameDrawn == 0) {
    draw::DrawFramedHeader(dc, kNumberBoxRight, draw::NavigationBarCover(nav));
    question.QuestionFrameDrawn = 1;
  } else {
    // The number box, the header texts and, on the short layouts, the
    // arrows are drawn again on every paint: what lies under them is put
    // back first, or their anti-aliased edges would darken paint by paint.
    draw::DrawFramedHeaderBand(dc, kNumberBoxRight);
    draw::FillLogicalRect(dc, draw::kWhite, g.header);
  }
  DrawNumberBox(dc, g);
  DrawQuestionAndHeader(dc, g);
  DrawAnswerButtons(dc, g.origin);
  draw::DrawNavigationRow(dc, nav, true, HasPreviousQuestion());
}

void QuestionPenDown(int x, int y) {
  if (!ValidTest()) return;
  const POINT o = Layout().origin;
  if (const int answer = AnswerAt(x, y, o); answer != 0) {
    const int previous = CurrentAnswer();
    if (stores.CurrentQuestion >= 1 && stores.CurrentQuestion < kAnswerSheetSize)
      stores.AnswerSheet[stores.CurrentQuestion] = answer;
    // Only the buttons that were and are chosen change.
    InvalidateAnswerButtons(previous, answer, o);
    return;
  }
  if (draw::OnNavButton(x, y, buttons.ButtonPos2)) {
    if (CurrentAnswer() == 0) draw::OpenPanel(core::PanelId::kMessage, Tr(u"Please answer this question!"));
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
  if (draw::OnNavButton(x, y, buttons.ButtonPos1)) draw::OpenPanel(core::PanelId::kConfirm, Tr(draw::kAbandonQuestion));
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
  for (int i = 0; i < 3; ++i) draw::AddTarget(into, Tr(kCaptions[i]), AnswerArea(o, i));
  const draw::NavigationRow nav = draw::NavigationRowFor(core::display.DisplayMode);
  // Translators: the navigation arrows' names, read out by the browser
  // mirror.
  draw::AddTarget(into, Tr(u"Next"), draw::NavButtonRect(nav.next));
  if (HasPreviousQuestion()) draw::AddTarget(into, Tr(u"Previous"), draw::NavButtonRect(nav.previous));
  draw::AddTarget(into, Tr(u"Home"), draw::NavButtonRect(nav.home), true);
}
namespace {

// The frame is drawn once per question and then only the answers: a window
// shown again or a panel gone needs it drawn in full.
void FrameDrawnAnew() { question.QuestionFrameDrawn = 0; }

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
    .reset = [] { question = QuestionScreenState{}; },
};

}  // namespace questionnaires
