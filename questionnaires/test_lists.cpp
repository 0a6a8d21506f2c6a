// The test chooser (every row starts its test) and the profile statistics
// (verdicts and deviation bars), one group of tests per page.
#include "draw/palette.h"
#include "draw/bitmaps.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "core/records.h"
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

constexpr COLORREF kRuleGrey = RGB(156, 156, 156);
constexpr COLORREF kDarkGrey = RGB(68, 68, 68);
constexpr COLORREF kKeyPaper = RGB(255, 255, 204);
constexpr int kRowHeight = 24;

// The bitmaps of each screen: the chooser's yellow paper, the statistics'
// lavender one.
struct ListArt {
  draw::BitmapPair top, paper, bottom, title;
  COLORREF nameColour;
};

constexpr ListArt kChooserArt{draw::bitmaps::kChooserTop, draw::bitmaps::kChooserPaper,
                              draw::bitmaps::kChooserBottom, draw::bitmaps::kChooserTitle, kDarkGrey};
constexpr ListArt kStatisticsArt{draw::bitmaps::kStatsTop, draw::bitmaps::kStatsPaper, draw::bitmaps::kStatsBottom,
                                 draw::bitmaps::kStatsTitle, RGB(156, 154, 156)};

struct ListLayout {
  POINT origin;
  int centreShift;
  POINT home, back, next;
  int barLeft;  // bx
  bool tall;
  POINT title;      // the list's title picture
  POINT summary;    // the statistics' summary button, as drawn
  // Where that button answers: 32 x 25 from y 13 in every mode, so on the
  // screens 240 units high it answers a little below where it is drawn (the
  // product's own behaviour, kept).
  RECT summaryHit;
};

constexpr ListLayout ListGeometry(core::DisplayMode mode) {
  switch (mode) {
    case core::DisplayMode::kLargeSquare: return {{58, 48}, 40, {55, 288}, {206, 288}, {240, 288}, 224, true, {55, 16}, {239, 13}, {239, 13, 271, 38}};
    case core::DisplayMode::kLandscape: return {{58, 0}, 40, {55, 212}, {206, 212}, {240, 212}, 224, false, {55, 9}, {239, 6}, {239, 13, 271, 38}};
    case core::DisplayMode::kLandscapeDoubled: return {{58, 0}, 40, {55, 212}, {206, 212}, {240, 212}, 224, false, {55, 9}, {239, 5}, {239, 13, 271, 38}};
    case core::DisplayMode::kSquare: return {{18, 0}, 0, {15, 212}, {166, 212}, {200, 212}, 184, false, {15, 9}, {199, 6}, {199, 13, 231, 38}};
    case core::DisplayMode::kSquareDoubled: return {{18, 0}, 0, {15, 212}, {166, 212}, {200, 212}, 184, false, {15, 9}, {199, 5}, {199, 13, 231, 38}};
    default: return {{18, 48}, 0, {15, 288}, {166, 288}, {200, 288}, 184, true, {15, 16}, {199, 13}, {199, 13, 231, 38}};
  }
}

ListLayout Layout() { return ListGeometry(core::display.DisplayMode); }
bool IsStatistics() { return machine.ScreenId == core::ScreenId::kStatistics; }

void Text(HDC dc, std::u16string_view text, int height, int weight, COLORREF colour, RECT r, int alignment) {
  draw::DrawFontText(dc, text, {height, weight}, colour, draw::kWhite, r, true, alignment);
}

void DrawBackground(HDC dc, const ListLayout& g, const ListArt& art) {
  const int cs = g.centreShift;
  const core::DisplayMode mode = core::Mode();
  draw::DrawPairOpaque(dc, art.top, {cs, 0}, Placement::Screen);
  for (int i = 0; i <= 6; ++i) draw::DrawPairOpaque(dc, art.paper, {cs, 10 + 30 * i}, Placement::Screen);
  for (int y : {210, 240, 270, 300}) draw::DrawPairOpaque(dc, art.paper, {cs, y}, Placement::Screen);
  const POINT bottom = core::IsPortrait(mode) ? POINT{0, 310} : mode == core::DisplayMode::kLargeSquare ? POINT{cs, 310} : POINT{cs, 230};
  draw::DrawPairOpaque(dc, art.bottom, bottom, Placement::Screen);
  if (core::IsLandscape(mode)) {
    draw::FillLogicalRect(dc, draw::kBlack, {0, 0, 40, 240});
    draw::FillLogicalRect(dc, draw::kBlack, {280, 0, 320, 240});
  } else if (mode == core::DisplayMode::kLargeSquare) {
    draw::FillLogicalRect(dc, draw::kBlack, {0, 0, 40, 320});
    draw::FillLogicalRect(dc, draw::kBlack, {280, 0, 320, 320});
  }
}

void DrawRules(HDC dc, const ListLayout& g) {
  const int cs = g.centreShift;
  const int oy = g.origin.y;
  for (int k = 0; k <= 10; ++k) {
    if (!g.tall && (k < 2 || k > 9)) continue;
    draw::FillLogicalRect(dc, kRuleGrey, {cs + 18, oy + kRowHeight * k - 5, cs + 232, oy + kRowHeight * k - 3});
  }
  if (g.tall) draw::FillLogicalRect(dc, kRuleGrey, {cs + 180, oy + 19, cs + 182, oy + 237});
  else draw::FillLogicalRect(dc, kRuleGrey, {cs + 180, oy + 43, cs + 182, oy + 213});
}

void DrawTitle(HDC dc, const ListLayout& g, const ListArt& art) {
  draw::DrawPairTransparent(dc, art.title, g.title, draw::kHeadingKey, Placement::Screen);
  if (IsStatistics()) draw::DrawPairOpaque(dc, draw::bitmaps::kSummaryButton, g.summary, Placement::Screen);
}

void DrawBar(HDC dc, int slot, float score, int bx, int e) {
  draw::FillLogicalRect(dc, draw::kBlack, {bx, e, bx + 40, e + 16});
  draw::DrawPairOpaque(dc, draw::bitmaps::kBarCap, {bx + 40, e - 1}, Placement::Screen);
  const DeviationBar bar = DeviationOf(slot, score);
  draw::FillLogicalRect(dc, bar.colour, {bx, e, bx + bar.length, e + 16});
}

void DrawList(HDC dc, const ListLayout& g, const ListArt& art) {
  const int group = machine.SubState;
  const Group& info = GroupInfo(group);
  const int ox = g.origin.x, oy = g.origin.y;
  const int headTop = g.tall ? oy : oy + 28, headBottom = g.tall ? oy + 24 : oy + 50;
  Text(dc, info.letter, 15, 900, draw::kMaroon, {ox, headTop, ox + 20, headBottom}, draw::kAlignLeft);
  Text(dc, ListHeading(group, core::display.DisplayMode), 15, 700, draw::kMaroon, {ox + 16, headTop, ox + 222, headBottom},
       draw::kAlignLeft);
  const bool statistics = IsStatistics();
  const int d = g.tall ? 0 : 48;
  for (int k = 1; k <= info.testCount; ++k) {
    const int slot = info.firstTest + k - 1;
    const float score = CurrentScore(slot);
    const RECT row{ox + 4, oy + kRowHeight * (k + 1), ox + 158, oy + kRowHeight * (k + 2)};
    const int e = 96 + kRowHeight * (k - 1) - d;
    if (!Taken(score) || !statistics) {
      Text(dc, TestInfo(slot).listName, 15, 700, art.nameColour, row, draw::kAlignLeft);
    } else {
      Text(dc, ListVerdict(slot, score), 15, 700, kDarkGrey, row, draw::kAlignLeft);
      DrawBar(dc, slot, score, g.barLeft, e);
    }
  }
  for (int k = 1; k <= info.testCount; ++k) {
    const float score = CurrentScore(info.firstTest + k - 1);
    if (!statistics) {
      draw::DrawPairTransparent(dc, Taken(score) ? draw::bitmaps::kTakenTick : draw::bitmaps::kStartMarker, {ox + 167, oy + kRowHeight * (k + 1)}, kKeyPaper,
                                Placement::Screen);
    } else if (!Taken(score)) {
      const int cs = g.centreShift;
      const int e = 96 + kRowHeight * (k - 1) - d;
      Text(dc, u"not yet", 15, 700, art.nameColour, {cs + 182, e, cs + 232, e + 20}, draw::kAlignCentre);
    }
  }
}



}  // namespace

DeviationBar DeviationOf(int slot, float score) {
  const float norm = NormTable[slot];
  const float maximum = static_cast<float>(QuestionCount[slot]);
  float level = 0.0f;
  if (score > norm) level = (score - norm) * 20.0f / (maximum - norm);
  else if (score < norm) level = (norm - score) * 20.0f / norm;
  if (level >= 20.0f) return {40, RGB(255, 0, 0)};
  const int length = level == 0.0f ? 1 : static_cast<int>(2.0f * level);
  const COLORREF colour = level < 5.0f    ? RGB(51, 153, 51)
                          : level < 10.0f ? RGB(255, 153, 51)
                          : level < 15.0f ? RGB(255, 102, 51)
                                          : RGB(255, 0, 0);
  return {length, colour};
}

void PaintTestList(HDC dc) {
  const ListLayout g = Layout();
  core::display.CentreShift = g.centreShift;
  core::display.LayoutOrigin = g.origin;
  buttons.ButtonPos1 = g.home;
  buttons.ButtonPos2 = g.next;
  buttons.ButtonPos3 = g.back;
  const ListArt& art = IsStatistics() ? kStatisticsArt : kChooserArt;
  DrawBackground(dc, g, art);
  DrawRules(dc, g);
  DrawTitle(dc, g, art);
  DrawList(dc, g, art);

  const int group = machine.SubState;
  draw::DrawPairTransparent(dc, draw::bitmaps::kHome, g.home, draw::kPinkKey, Placement::Screen);
  if (group < kGroupCount)
    draw::DrawPairTransparent(dc, draw::bitmaps::kArrowRight, g.next, draw::kPinkKey, Placement::Screen);
  if (group > 1)
    draw::DrawPairTransparent(dc, draw::bitmaps::kArrowLeft, g.back, draw::kPinkKey, Placement::Screen);
  if (IsStatistics()) {
    const int cs = g.centreShift, ny = g.next.y;
    Text(dc, u"Profile:", 15, 700, draw::kBlack, {cs + 47, ny + 8, cs + 100, ny + 28}, draw::kAlignLeft);
    Text(dc, core::FieldText(core::ShownProfile().Name), 15, 700, draw::kMaroon, {cs + 93, ny + 8, cs + 163, ny + 28},
         draw::kAlignLeft);
  }
  draw::FillExtraMargins(dc, draw::kBlack);
}

// Where row k (1-7) of the list answers.
RECT RowArea(POINT o, int k) {
  return RECT{o.x, o.y + kRowHeight * (k + 1) - 2, o.x + 214, o.y + kRowHeight * (k + 2) - 3};
}

void TestListPenDown(int x, int y) {
  const ListLayout g = Layout();
  const int group = machine.SubState;
  const Group& info = GroupInfo(group);
  for (int k = 1; k <= 7; ++k) {
    if (!draw::Inside(x, y, RowArea(g.origin, k))) continue;
    if (k > info.testCount) return;  // a row without a test
    const int slot = info.firstTest + k - 1;
    if (IsStatistics() && Taken(CurrentScore(slot))) {
      stores.StatsView = 1;
      question.QuestionFrameDrawn = 0;
      buttons.ButtonHeld = false;
      result.PressedResultButton = 0;
      stores.CurrentTest = slot;
      core::SwitchScreen(core::ScreenId::kTestResult);
    } else {
      StartTest(slot);
    }
    return;
  }
  if (draw::OnNavButton(x, y, g.next)) {
    if (group >= 1 && group < kGroupCount) {
      ++machine.SubState;
      core::RepaintAll();
    }
    return;
  }
  if (draw::OnNavButton(x, y, g.back)) {
    if (group > 1 && group <= kGroupCount) {
      --machine.SubState;
      core::RepaintAll();
    }
    return;
  }
  if (IsStatistics() && draw::Inside(x, y, g.summaryHit)) {
    core::OpenPage(core::PageId::kSummary);
    return;
  }
  if (draw::OnNavButton(x, y, g.home)) {
    machine.SubState = 0;
    core::SwitchScreen(core::ScreenId::kHome);
  }
}


void AddTestListTargets(draw::Targets& into) {
  const ListLayout g = Layout();
  const int group = machine.SubState;
  if (group < 1 || group > kGroupCount) return;
  const Group& info = GroupInfo(group);
  for (int k = 1; k <= info.testCount; ++k) {
    const int slot = info.firstTest + k - 1;
    const float score = CurrentScore(slot);
    const bool review = IsStatistics() && Taken(score);
    std::u16string label(review ? ListVerdict(slot, score) : TestInfo(slot).listName);
    // The chooser's marker: a tick for a test taken, else a "Start" button.
    if (!IsStatistics()) label += Taken(score) ? u", taken" : u", Start";
    else if (!review) label += u", not yet";
    draw::AddTarget(into, label, RowArea(g.origin, k));
  }
  if (IsStatistics()) draw::AddTarget(into, u"Summary", g.summaryHit);
  if (group > 1) draw::AddTarget(into, u"Previous", draw::NavButtonRect(g.back));
  if (group < kGroupCount) draw::AddTarget(into, u"Next", draw::NavButtonRect(g.next));
  draw::AddTarget(into, u"Home", draw::NavButtonRect(g.home), true);
}
const draw::Unit kTestChooserScreen{
    .paint = PaintTestList,
    .penDown = TestListPenDown,
    .targets = AddTestListTargets,
    .name = [] { return std::u16string(u"Personality tests"); },
};

const draw::Unit kStatisticsScreen{
    .paint = PaintTestList,
    .penDown = TestListPenDown,
    .targets = AddTestListTargets,
    .name = [] { return std::u16string(u"Profile statistics"); },
};

}  // namespace questionnaires
