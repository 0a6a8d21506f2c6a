// The result screen: the stored score of a test against its norm, on a
// scale with markers, with the verdict and the pole labels.
#include "draw/palette.h"
#include "draw/bitmaps.h"
#include "draw/text.h"
#include "draw/widgets.h"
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

ResultScreenState result;

namespace {
constexpr COLORREF kWine = RGB(156, 0, 49);
constexpr int kButtonX = 164;
constexpr SIZE kButtonSize{68, 24};

struct ResultLayout {
  bool tall;
  int b;  // vertical shift of the short layouts
  int frameHeight;
  int details, stats, back;  // button y positions
};

ResultLayout Layout() {
  const core::DisplayMode mode = core::Mode();
  const bool tall = core::IsTall(mode);
  const bool review = stores.StatsView == 1;
  if (tall) return {true, 0, 320, review ? 252 : 218, 252, 286};
  return {false, 66, 240, review ? 172 : 138, 172, 206};
}

void Text(HDC dc, std::u16string_view text, int height, int weight, COLORREF colour, RECT r, int alignment,
          bool opaque = false) {
  draw::DrawFontText(dc, text, {height, weight}, colour, draw::kWhite, r, !opaque, alignment);
}

// "16.5", "0.5", "30.0": the whole part, then the half point or ".0".
std::u16string ScoreText(float score) {
  char16_t whole[16];
  wsprintfW(whole, u"%d", static_cast<int>(score));
  return std::u16string(whole) + (score - static_cast<int>(score) >= 0.5f ? u".5" : u".0");
}

void DrawMarkers(HDC dc, int slot, float score, int b) {
  const MarkerRows rows = MarkerRowsFor(slot, score, b, core::Doubled());
  if (!core::Doubled()) {
    draw::DrawPairTransparent(dc, draw::bitmaps::kNormMarker, {8, rows.norm}, draw::kPinkKey, Placement::Screen);
    draw::DrawPairTransparent(dc, draw::bitmaps::kScoreMarker, {8, rows.score}, draw::kPinkKey, Placement::Screen);
    return;
  }
  const POINT e = core::display.ExtraOffset;
  const int x = 2 * (8 + e.x);
  draw::DrawBitmapTransparentAtDevice(dc, draw::bitmaps::kNormMarker.largeId, {draw::bitmaps::kNormMarker.largeWidth, draw::bitmaps::kNormMarker.largeHeight},
                                      POINT{x, rows.norm + 2 * e.y}, draw::kPinkKey);
  draw::DrawBitmapTransparentAtDevice(dc, draw::bitmaps::kScoreMarker.largeId, {draw::bitmaps::kScoreMarker.largeWidth, draw::bitmaps::kScoreMarker.largeHeight},
                                      POINT{x, rows.score + 2 * e.y}, draw::kPinkKey);
}

// Button n (1 details, 2 "Stats", 3 "Back"): pressed only while the pen
// holds that one down, so that a repaint of more than the pressed button
// never shows another one pressed.
void DrawButton(HDC dc, std::u16string_view caption, int y, int n) {
  const bool held = buttons.ButtonHeld && result.PressedResultButton == n;
  draw::DrawRoundButton(dc, caption, core::RectAt({kButtonX, y}, kButtonSize), draw::kSquareCorners,
                        held ? draw::kPressedBlue : draw::kWhite, held ? draw::kWhite : draw::kBlack);
}

constexpr RECT kCloseBox{218, 5, 236, 22};

RECT ButtonArea(POINT p) { return RECT{p.x, p.y, p.x + kButtonSize.cx, p.y + kButtonSize.cy}; }

// The button (1-3) under the pen, tested in order; 0 for none.
int ButtonAt(int x, int y) {
  const POINT positions[] = {buttons.ButtonPos1, buttons.ButtonPos2, buttons.ButtonPos3};
  for (int i = 0; i < 3; ++i)
    if (draw::Inside(x, y, ButtonArea(positions[i]))) return i + 1;
  return 0;
}

void InvalidateButton(int n) {
  if (n < 1 || n > 3) return;
  const POINT p = n == 1 ? buttons.ButtonPos1 : n == 2 ? buttons.ButtonPos2 : buttons.ButtonPos3;
  core::InvalidateLogicalRect({p.x, p.y, p.x + kButtonSize.cx, p.y + kButtonSize.cy});
}

}  // namespace

MarkerRows MarkerRowsFor(int slot, float score, int b, bool doubled) {
  const float norm = NormTable[slot];
  if (!doubled)
    return {280 - b - 4 * static_cast<int>(norm), score > 41.0f ? 112 - b : 280 - b - 4 * static_cast<int>(score)};
  // Twice the resolution: half points move the markers here.
  return {2 * (280 - b) - static_cast<int>(8 * norm),
          score > 41.0f ? 2 * (112 - b) : 2 * (280 - b) - static_cast<int>(8 * score)};
}

void PaintResult(HDC dc) {
  const ResultLayout g = Layout();
  const int b = g.b;
  const int slot = stores.CurrentTest;
  core::frames.PanelFrameHeight = g.frameHeight;
  buttons.ButtonPos1 = POINT{kButtonX, g.details};
  buttons.ButtonPos2 = POINT{kButtonX, g.stats};
  buttons.ButtonPos3 = POINT{kButtonX, g.back};
  buttons.ButtonSize = kButtonSize;
  // The scale's yellow and the score's greys are filled below: the frame
  // leaves its white out there.
  const RECT boxes[] = {core::ToDevice(RECT{8, 96 - b, 160, 310 - b}, Placement::Screen),
                        core::ToDevice(RECT{164, 96 - b, 232, 200 - b}, Placement::Screen)};
  draw::DrawPanelFrame(dc, stores.StatsView == 1 ? u"Details.." : u"Conclusion:", boxes);

  const core::DisplayMode mode = core::Mode();
  if (core::IsLandscape(mode)) draw::FillLogicalRect(dc, draw::kBlack, {240, 0, 320, 240});
  else if (mode == core::DisplayMode::kLargeSquare) draw::FillLogicalRect(dc, draw::kBlack, {240, 0, 320, 320});

  draw::FillLogicalRect(dc, RGB(255, 255, 204), {8, 96 - b, 160, 310 - b});
  draw::DrawPairOpaque(dc, draw::bitmaps::kResultScale, {8, 96 - b}, Placement::Screen);
  if (!g.tall) {
    draw::CopyScreenBlock(dc, {8, 229}, {31, 17}, {8, 225});
    draw::DrawPairOpaque(dc, draw::bitmaps::kFrameBottom, {0, 230}, Placement::Screen);
  }

  const float score = CurrentScore(slot);
  if (g.tall) {
    Text(dc, stores.StatsView == 0 ? u"You just completed the test:" : u"These are details of the test:", 15, 700,
         draw::kBlack, {10, 34, 232, 50}, draw::kAlignLeft, true);
    Text(dc, Verdict(slot, score), 15, 900, draw::kBlack, {10, 70, 232, 90}, draw::kAlignLeft, true);
    Text(dc, TestInfo(slot).resultName, 15, 900, RGB(153, 0, 51), {10, 52, 232, 70}, draw::kAlignLeft, true);
  }

  draw::FillLogicalRect(dc, RGB(187, 187, 187), {164, 96 - b, 232, 130 - b});
  draw::FillLogicalRect(dc, RGB(221, 221, 221), {164, 130 - b, 232, 200 - b});
  Text(dc, u"You scored:", 15, 700, draw::kBlack, {164, 98 - b, 232, 130 - b}, draw::kAlignCentre);
  Text(dc, u"..out of", 15, 700, kWine, {168, 168 - b, 232, 200 - b}, draw::kAlignCentre);
  char16_t maximum[16];
  wsprintfW(maximum, u"%d", slot >= 1 && slot <= kTestCount ? QuestionCount[slot] : 0);
  Text(dc, maximum, 15, 700, kWine, {164, 182 - b, 232, 200 - b}, draw::kAlignCentre);
  Text(dc, ScoreText(score), 22, 700, kWine, {164, 140 - b, 232, 170 - b}, draw::kAlignCentre);

  if (slot >= 1 && slot <= kTestCount) DrawMarkers(dc, slot, score, b);
  const Test& test = TestInfo(slot);
  const COLORREF violet = RGB(51, 0, 102);
  Text(dc, test.topPole, 15, 900, violet, {42, 98 - b, 232, 120 - b}, draw::kAlignLeft);
  Text(dc, test.bottomPole, 15, 900, violet, g.tall ? RECT{42, 292 - b, 232, 310 - b} : RECT{42, 282 - b, 232, 302 - b},
       draw::kAlignLeft);

  DrawButton(dc, u"Details", g.details, 1);
  if (stores.StatsView == 0) DrawButton(dc, u"Stats", g.stats, 2);
  DrawButton(dc, u"Back", g.back, 3);
  draw::FillExtraMargins(dc, draw::kBlack);
}

void ResultPenDown(int x, int y) {
  if (draw::Inside(x, y, kCloseBox)) {
    stores.CurrentQuestion = 0;
    if (stores.StatsView == 1) {
      stores.QuestionFrameDrawn = 0;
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
    stores.QuestionFrameDrawn = 0;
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
  const ResultLayout g = Layout();
  draw::AddTarget(into, u"Close", kCloseBox, true);
  draw::AddTarget(into, u"Details", ButtonArea(POINT{kButtonX, g.details}));
  if (stores.StatsView == 0) draw::AddTarget(into, u"Stats", ButtonArea(POINT{kButtonX, g.stats}));
  draw::AddTarget(into, u"Back", ButtonArea(POINT{kButtonX, g.back}));
}
const draw::Unit kResultScreen{
    .paint = PaintResult,
    .penDown = ResultPenDown,
    .penUp = ResultPenUp,
    .targets = AddResultTargets,
    .name =
        [] {
          return std::u16string(stores.StatsView == 1 ? u"Details: " : u"Conclusion: ") +
                 std::u16string(TestInfo(stores.CurrentTest).resultName);
        },
};

}  // namespace questionnaires
