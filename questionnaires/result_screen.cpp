// The result screen: the stored score of a test against its norm, on a
// scale with markers, with the verdict and the pole labels.
#include "draw/palette.h"
#include "draw/bitmaps.h"
#include "draw/layer.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "core/catalogue.h"
#include "questionnaires/questionnaires.h"
#include "core/machine.h"
#include "core/display.h"
#include "content/language.h"

namespace questionnaires {

using namespace platform;
using namespace core;
using content::Tr;
using draw::buttons;
using core::machine;
using core::Placement;

// Paints the score of the current test beside its norm and turns pen taps into changes of screen.
// Layout() picks the positions from the display mode and from StatsView, which is 1 when a stored
// result is under review. PaintResult puts the button corners into the shared buttons state and
// the pen handlers read them back, so a paint has to come before the first tap. A press on a
// button marks it in result and repaints it, and the release chooses the action; the close box
// acts on the press itself.
ResultScreenState result;

namespace {
constexpr COLORREF kWine = RGB(156, 0, 49);
constexpr COLORREF kViolet = RGB(51, 0, 102);
constexpr COLORREF kScaleYellow = RGB(255, 255, 204);
constexpr COLORREF kScoreHeadGrey = RGB(187, 187, 187);
constexpr COLORREF kScoreGrey = RGB(221, 221, 221);
constexpr COLORREF kResultNameWine = RGB(153, 0, 51);
constexpr SIZE kButtonSize{68, 24};

constexpr draw::Font kTextFont{15, draw::kBold};
constexpr draw::Font kHeavyFont{15, draw::kHeavy};
constexpr draw::Font kScoreFont{22, draw::kBold};

// The result screen's named rectangles. The short layouts are the tall
// one raised by b units, bar the intro lines they leave out and the
// buttons, raised by 80.
struct ResultLayout {
  bool tall;
  int b;  // how far the short layouts are raised: the markers' rows
  int frameHeight;
  RECT blackSide;  // right of the layout on 320-unit-wide screens; empty where none
  RECT scale;      // the yellow under the scale's picture, which sits at its top left
  int markerX;
  // The short layouts' bottom: a block of the scale copied up over the
  // frame's last rows, and the frame's bottom edge.
  POINT scaleBlockFrom;
  SIZE scaleBlock;
  POINT scaleBlockTo;
  POINT frameBottom;
  RECT intro, resultName, verdict;  // tall layouts only
  RECT scoreHead, scoreBox;         // the greys
  RECT scoredLabel, outOfLabel, maximum, score;
  RECT topPole, bottomPole;
  int buttonX;
  int details, reviewDetails, stats, back;  // the buttons' tops; details lower when reviewing
};

constexpr RECT kNoSide{};
constexpr ResultLayout ResultRows(bool tall, RECT blackSide) {
  const int b = tall ? 0 : 66;
  return {tall,
          b,
          tall ? 320 : 240,
          blackSide,
          {8, 96 - b, 160, 310 - b},
          8,
          {8, 229},
          {31, 17},
          {8, 225},
          {0, 230},
          {10, 34, 232, 50},
          {10, 52, 232, 70},
          {10, 70, 232, 90},
          {164, 96 - b, 232, 130 - b},
          {164, 130 - b, 232, 200 - b},
          {164, 98 - b, 232, 130 - b},
          {168, 168 - b, 232, 200 - b},
          {164, 182 - b, 232, 200 - b},
          {164, 140 - b, 232, 170 - b},
          {42, 98 - b, 232, 120 - b},
          tall ? RECT{42, 292, 232, 310} : RECT{42, 282 - b, 232, 302 - b},
          164,
          tall ? 218 : 138,
          tall ? 252 : 172,
          tall ? 252 : 172,
          tall ? 286 : 206};
}
constexpr ResultLayout kResultTall = ResultRows(true, kNoSide);
constexpr ResultLayout kResultShort = ResultRows(false, kNoSide);
constexpr ResultLayout kResultLandscape = ResultRows(false, {240, 0, 320, 240});
constexpr core::ByMode<ResultLayout> kResultLayouts =
    core::SameWhenDoubled<ResultLayout>(
        kResultTall, kResultLandscape, kResultShort, ResultRows(true, {240, 0, 320, 320}));

const ResultLayout& Layout() { return kResultLayouts[core::Mode()]; }
// Shown from the statistics, as the details of a test taken before.
bool Reviewing() { return stores.StatsView == 1; }
int DetailsTop(const ResultLayout& g) { return Reviewing() ? g.reviewDetails : g.details; }

void Text(HDC dc, std::u16string_view text, draw::Font font, COLORREF colour, RECT r, int alignment,
          bool opaque = false) {
  draw::DrawFontText(dc, text, font, colour, draw::kWhite, r, !opaque, alignment);
}

// "16.5", "0.5", "30.0": the whole part, then the half point or ".0", with
// the language's decimal separator ("16,5").
std::u16string ScoreText(float score) {
  char16_t whole[16];
  wsprintfW(whole, u"%d", static_cast<int>(score));
  return std::u16string(whole) + std::u16string(content::DecimalSeparator()) +
         (score - static_cast<int>(score) >= 0.5f ? u"5" : u"0");
}

void DrawMarkers(HDC dc, int slot, float score, const ResultLayout& g) {
  const MarkerRows rows = MarkerRowsFor(slot, score, g.b, core::Doubled());
  if (!core::Doubled()) {
    draw::DrawPairTransparent(dc, draw::bitmaps::kNormMarker, {g.markerX, rows.norm}, draw::kPinkKey, Placement::Screen);
    draw::DrawPairTransparent(dc, draw::bitmaps::kScoreMarker, {g.markerX, rows.score}, draw::kPinkKey, Placement::Screen);
    return;
  }
  // The doubled rows are device pixels: placed in pixels, with the offset.
  const POINT at = core::ToDevice(POINT{g.markerX, 0}, Placement::Screen);
  draw::DrawBitmapTransparentAtDevice(dc, draw::bitmaps::kNormMarker.largeId, {draw::bitmaps::kNormMarker.largeWidth, draw::bitmaps::kNormMarker.largeHeight},
                                      POINT{at.x, rows.norm + at.y}, draw::kPinkKey);
  draw::DrawBitmapTransparentAtDevice(dc, draw::bitmaps::kScoreMarker.largeId, {draw::bitmaps::kScoreMarker.largeWidth, draw::bitmaps::kScoreMarker.largeHeight},
                                      POINT{at.x, rows.score + at.y}, draw::kPinkKey);
}

constexpr int kDetailsButton = 1, kStatsButton = 2, kBackButton = 3;

// Button n (1 details, 2 "Stats", 3 "Back"): pressed only while the pen
// holds that one down, so that a repaint of more than the pressed button
// never shows another one pressed.
void DrawButton(HDC dc, std::u16string_view caption, POINT at, int n) {
  const bool held = buttons.ButtonHeld && result.PressedResultButton == n;
  draw::DrawRoundButton(dc, caption, core::RectAt(at, kButtonSize), draw::kSquareCorners,
                        held ? draw::kPressedBlue : draw::kWhite, held ? draw::kWhite : draw::kBlack);
}

constexpr RECT kCloseBox{218, 5, 236, 22};

RECT ButtonArea(POINT p) { return core::RectAt(p, kButtonSize); }

// The button (1-3) under the pen, tested in order; 0 for none.
int ButtonAt(int x, int y) {
  // In review the first two areas coincide, and testing in order makes a tap there Details, never
  // Stats.
  const POINT positions[] = {buttons.ButtonPos1, buttons.ButtonPos2, buttons.ButtonPos3};
  for (int i = 0; i < 3; ++i)
    if (draw::Inside(x, y, ButtonArea(positions[i]))) return i + 1;
  return 0;
}

void InvalidateButton(int n) {
  if (n < 1 || n > 3) return;
  const POINT p = n == 1 ? buttons.ButtonPos1 : n == 2 ? buttons.ButtonPos2 : buttons.ButtonPos3;
  core::InvalidateLogicalRect(ButtonArea(p));
}

}  // namespace

MarkerRows MarkerRowsFor(int slot, float score, int b, bool doubled) {
  const float norm = normTable[slot];
  if (!doubled)
    return {280 - b - 4 * static_cast<int>(norm), score > 41.0f ? 112 - b : 280 - b - 4 * static_cast<int>(score)};
  // Twice the resolution: half points move the markers here.
  return {2 * (280 - b) - static_cast<int>(8 * norm),
          score > 41.0f ? 2 * (112 - b) : 2 * (280 - b) - static_cast<int>(8 * score)};
}

void PaintResult(HDC dc) {
  const ResultLayout& g = Layout();
  const int slot = stores.CurrentTest;
  core::frames.PanelFrameHeight = g.frameHeight;
  buttons.ButtonPos1 = POINT{g.buttonX, DetailsTop(g)};
  buttons.ButtonPos2 = POINT{g.buttonX, g.stats};
  buttons.ButtonPos3 = POINT{g.buttonX, g.back};
  buttons.ButtonSize = kButtonSize;
  // The scale's yellow and the score's greys are filled below: the frame
  // leaves its white out there.
  const RECT boxes[] = {core::ToDevice(g.scale, Placement::Screen),
                        core::ToDevice(UnionRect(g.scoreHead, g.scoreBox), Placement::Screen)};
  // The frame and the scale stay as they are while the panel is shown.
  enum Layer { kConclusion, kReview };
  draw::DrawStaticLayer(dc, Reviewing() ? kReview : kConclusion, [&](HDC layer) {
    // Translators: the result panel's title, after a test and when a test
    // taken before is looked at again.
    draw::DrawPanelFrame(layer, Reviewing() ? Tr(u"Details..") : Tr(u"Conclusion:"), boxes);
    if (!IsRectEmpty(g.blackSide)) draw::FillLogicalRect(layer, draw::kBlack, g.blackSide);
    draw::FillLogicalRect(layer, kScaleYellow, g.scale);
    draw::DrawPairOpaque(layer, draw::bitmaps::kResultScale, {g.scale.left, g.scale.top}, Placement::Screen);
    if (!g.tall) {
      draw::CopyScreenBlock(layer, g.scaleBlockFrom, g.scaleBlock, g.scaleBlockTo);
      draw::DrawPairOpaque(layer, draw::bitmaps::kFrameBottom, g.frameBottom, Placement::Screen);
    }
  });

  const float score = CurrentScore(slot);
  if (g.tall) {
    // Translators: the line above the verdict, about 220 pixels wide.
    Text(dc, Reviewing() ? Tr(u"These are details of the test:") : Tr(u"You just completed the test:"), kTextFont,
         draw::kBlack, g.intro, draw::kAlignLeft, true);
    Text(dc, Verdict(slot, score), kHeavyFont, draw::kBlack, g.verdict, draw::kAlignLeft, true);
    Text(dc, TestInfo(slot).resultName, kHeavyFont, kResultNameWine, g.resultName, draw::kAlignLeft, true);
  }

  draw::FillLogicalRect(dc, kScoreHeadGrey, g.scoreHead);
  draw::FillLogicalRect(dc, kScoreGrey, g.scoreBox);
  // Translators: the score box's two labels: above the score, and between
  // the score and the number of questions ("16.5 ..out of 30"). Narrow.
  Text(dc, Tr(u"You scored:"), kTextFont, draw::kBlack, g.scoredLabel, draw::kAlignCentre);
  Text(dc, Tr(u"..out of"), kTextFont, kWine, g.outOfLabel, draw::kAlignCentre);
  char16_t maximum[16];
  wsprintfW(maximum, u"%d", slot >= 1 && slot <= kTestCount ? QuestionCount[slot] : 0);
  Text(dc, maximum, kTextFont, kWine, g.maximum, draw::kAlignCentre);
  Text(dc, ScoreText(score), kScoreFont, kWine, g.score, draw::kAlignCentre);

  if (slot >= 1 && slot <= kTestCount) DrawMarkers(dc, slot, score, g);
  const Test& test = TestInfo(slot);
  Text(dc, test.topPole, kHeavyFont, kViolet, g.topPole, draw::kAlignLeft);
  Text(dc, test.bottomPole, kHeavyFont, kViolet, g.bottomPole, draw::kAlignLeft);

  // Translators: the result panel's three buttons, small.
  DrawButton(dc, Tr(u"Details"), buttons.ButtonPos1, kDetailsButton);
  if (stores.StatsView == 0) DrawButton(dc, Tr(u"Stats"), buttons.ButtonPos2, kStatsButton);
  DrawButton(dc, Tr(u"Back"), buttons.ButtonPos3, kBackButton);
  draw::FillExtraMargins(dc, draw::kBlack);
}

void ResultPenDown(int x, int y) {
  if (draw::Inside(x, y, kCloseBox)) {
    stores.CurrentQuestion = 0;
    if (stores.StatsView == 1) {
      question.QuestionFrameDrawn = 0;
      SwitchScreen(core::ScreenId::kStatistics);
    } else {
      stores.CurrentTest = 0;
      SwitchScreen(core::ScreenId::kTestChooser);
    }
    return;
  }
  if (const int button = ButtonAt(x, y); button != 0) {
    // A button still shown pressed from a press whose release never came
    // is drawn released again.
    const int earlier = buttons.ButtonHeld ? result.PressedResultButton : 0;
    buttons.ButtonHeld = true;
    result.PressedResultButton = button;
    if (earlier != button) InvalidateButton(earlier);
    InvalidateButton(button);
  }
}

void ResultPenUp(int x, int y) {
  if (!buttons.ButtonHeld) return;
  buttons.ButtonHeld = false;
  const int over = ButtonAt(x, y);
  if (over == 2 && stores.StatsView == 0) {
    stores.StatsView = 1;
    ClearAnswerSheet();
    SwitchScreen(core::ScreenId::kStatistics);
    return;
  }
  if (over == 3) {
    question.QuestionFrameDrawn = 0;
    if (stores.StatsView == 1) {
      stores.CurrentQuestion = 0;
      SwitchScreen(core::ScreenId::kStatistics);
    } else {
      SwitchScreen(core::ScreenId::kQuestion);
    }
    return;
  }
  // The screen stays: the button pressed is drawn released, whichever one
  // the pen was lifted over, before the details page may open over it.
  InvalidateButton(result.PressedResultButton);
  if (over == 1) core::OpenPage(core::PageId::kTestDetails);
}


void AddResultTargets(draw::Targets& into) {
  const ResultLayout& g = Layout();
  draw::AddTarget(into, Tr(u"Close"), draw::kFrameCloseBox, true);
  draw::AddTarget(into, Tr(u"Details"), ButtonArea(POINT{g.buttonX, DetailsTop(g)}));
  if (stores.StatsView == 0) draw::AddTarget(into, Tr(u"Stats"), ButtonArea(POINT{g.buttonX, g.stats}));
  draw::AddTarget(into, Tr(u"Back"), ButtonArea(POINT{g.buttonX, g.back}));
}
const draw::Unit kResultScreen{
    .paint = PaintResult,
    .penDown = ResultPenDown,
    .penUp = ResultPenUp,
    .targets = AddResultTargets,
    .name =
        [] {
          // Translators: the result screen's name for the browser mirror:
          // %s is the test's result name.
          const std::u16string_view pattern = stores.StatsView == 1 ? Tr(u"Details: %s") : Tr(u"Conclusion: %s");
          return content::Format(pattern, {TestInfo(stores.CurrentTest).resultName});
        },
    .reset = [] { result = ResultScreenState{}; },
};

}  // namespace questionnaires
