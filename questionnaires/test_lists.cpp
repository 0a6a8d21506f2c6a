// The test chooser (every row starts its test) and the profile statistics
// (verdicts and deviation bars), one group of tests per page.
#include <array>
#include <string>

#include "draw/palette.h"
#include "draw/bitmaps.h"
#include "draw/layer.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "core/records.h"
#include "core/catalogue.h"
#include "questionnaires/questionnaires.h"
#include "core/machine.h"
#include "core/display.h"
#include "content/language.h"

namespace questionnaires {

using content::Tr;
using namespace platform;
using namespace core;
using draw::buttons;
using core::machine;
using core::Placement;

namespace {

// Draws one group of tests as a page of rows and answers taps on it, for both the chooser and the
// statistics; machine.ScreenId tells the two apart and machine.SubState holds the group number.
// PaintTestList, TestListPenDown and AddTestListTargets each take their positions afresh from
// Layout(), so what is drawn, tapped and focused follows the same display mode. A tap acts on the
// press: it starts a test, opens a stored result for review, turns the page or leaves the screen.
// DeviationOf turns a score into the length and colour of its bar.
constexpr COLORREF kRuleGrey = RGB(156, 156, 156);
constexpr COLORREF kDarkGrey = RGB(68, 68, 68);
constexpr COLORREF kKeyPaper = RGB(255, 255, 204);
// Rules, texts, bars and tap areas all step by this height, so they must change together.
constexpr int kRowHeight = 24;

// The bitmaps of each screen: the chooser's yellow paper, the statistics'
// lavender one.
struct ListArt {
  draw::BitmapPair top, paper, bottom, title;
  // Used for the test names and for "not yet"; verdicts use kDarkGrey instead.
  COLORREF nameColour;
};

constexpr ListArt kChooserArt{draw::bitmaps::kChooserTop, draw::bitmaps::kChooserPaper,
                              draw::bitmaps::kChooserBottom, draw::bitmaps::kChooserTitle, kDarkGrey};
constexpr ListArt kStatisticsArt{draw::bitmaps::kStatsTop, draw::bitmaps::kStatsPaper, draw::bitmaps::kStatsBottom,
                                 draw::bitmaps::kStatsTitle, RGB(156, 154, 156)};

// The lists' named rectangles. The rows of the tests lie kRowHeight apart
// from their first; the rules between them likewise, from firstRule to
// lastRule (the short layouts leave the outer ones out).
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
  POINT paperTop, paperBottom;
  std::array<RECT, 2> blackSides;  // empty where the layout fills the screen's width
  RECT rule;  // the rule above row 0 of the list
  int firstRule, lastRule;
  RECT column;  // the rule between the names and the markers
  RECT letter, heading;
  RECT firstRow;       // test 1's name or verdict
  RECT firstRowArea;   // where test 1's row answers
  POINT firstMarker;   // the chooser's tick or Start marker of test 1
  RECT firstBar;       // the statistics' deviation bar of test 1, at its longest
  RECT firstNotYet;    // its "not yet"
  RECT profileLabel, profileName;  // the statistics' "Profile:" and the name
};

// The paper's tiles down the screen, under its top; its bottom per mode.
constexpr std::array<int, 11> kPaperRows = {10, 40, 70, 100, 130, 160, 190, 210, 240, 270, 300};
// The bar's cap, from the bar's top left at its longest.
constexpr POINT kBarCap{40, -1};

constexpr ListLayout List(POINT o, int cs, POINT home, POINT back, POINT next, int barLeft, bool tall, POINT title,
                          POINT summary, RECT summaryHit, POINT paperBottom, std::array<RECT, 2> blackSides) {
  const int headTop = tall ? o.y : o.y + 28, headBottom = tall ? o.y + 24 : o.y + 50;
  const int barTop = tall ? 96 : 48;
  return {o,
          cs,
          home,
          back,
          next,
          barLeft,
          tall,
          title,
          summary,
          summaryHit,
          {cs, 0},
          paperBottom,
          blackSides,
          {cs + 18, o.y - 5, cs + 232, o.y - 3},
          tall ? 0 : 2,
          tall ? 10 : 9,
          tall ? RECT{cs + 180, o.y + 19, cs + 182, o.y + 237} : RECT{cs + 180, o.y + 43, cs + 182, o.y + 213},
          {o.x, headTop, o.x + 20, headBottom},
          {o.x + 16, headTop, o.x + 222, headBottom},
          {o.x + 4, o.y + 48, o.x + 158, o.y + 72},
          {o.x, o.y + 46, o.x + 214, o.y + 69},
          {o.x + 167, o.y + 48},
          {barLeft, barTop, barLeft + 40, barTop + 16},
          {cs + 182, barTop, cs + 232, barTop + 20},
          {cs + 47, next.y + 8, cs + 100, next.y + 28},
          {cs + 93, next.y + 8, cs + 163, next.y + 28}};
}
constexpr std::array<RECT, 2> kNoSides{};
constexpr std::array<RECT, 2> kLowSides{{{0, 0, 40, 240}, {280, 0, 320, 240}}};
constexpr std::array<RECT, 2> kTallSides{{{0, 0, 40, 320}, {280, 0, 320, 320}}};
constexpr ListLayout kListPortrait = List({18, 48}, 0, {15, 288}, {166, 288}, {200, 288}, 184, true, {15, 16}, {199, 13},
                                          {199, 13, 231, 38}, {0, 310}, kNoSides);
constexpr core::ByMode<ListLayout> kListLayouts{
    .portrait = kListPortrait,
    .landscape = List({58, 0}, 40, {55, 212}, {206, 212}, {240, 212}, 224, false, {55, 9}, {239, 6}, {239, 13, 271, 38},
                      {40, 230}, kLowSides),
    .portraitDoubled = kListPortrait,
    .landscapeDoubled = List({58, 0}, 40, {55, 212}, {206, 212}, {240, 212}, 224, false, {55, 9}, {239, 5},
                             {239, 13, 271, 38}, {40, 230}, kLowSides),
    .square = List({18, 0}, 0, {15, 212}, {166, 212}, {200, 212}, 184, false, {15, 9}, {199, 6}, {199, 13, 231, 38},
                   {0, 230}, kNoSides),
    .squareDoubled = List({18, 0}, 0, {15, 212}, {166, 212}, {200, 212}, 184, false, {15, 9}, {199, 5},
                          {199, 13, 231, 38}, {0, 230}, kNoSides),
    .largeSquare = List({58, 48}, 40, {55, 288}, {206, 288}, {240, 288}, 224, true, {55, 16}, {239, 13},
                        {239, 13, 271, 38}, {40, 310}, kTallSides),
};

const ListLayout& Layout() { return kListLayouts[core::display.DisplayMode]; }
bool IsStatistics() { return machine.ScreenId == core::ScreenId::kStatistics; }

constexpr draw::Font kListFont{15, draw::kBold};
constexpr draw::Font kLetterFont{15, draw::kHeavy};

void Text(HDC dc, std::u16string_view text, draw::Font font, COLORREF colour, RECT r, int alignment) {
  draw::DrawFontText(dc, text, font, colour, draw::kWhite, r, true, alignment);
}

// Row k (1-7) of a column whose first row is given.
RECT Row(const RECT& first, int k) { return core::RowOf(first, kRowHeight, k - 1); }
POINT Row(POINT first, int k) { return {first.x, first.y + kRowHeight * (k - 1)}; }

void DrawBackground(HDC dc, const ListLayout& g, const ListArt& art) {
  const int cs = g.centreShift;
  draw::DrawPairOpaque(dc, art.top, g.paperTop, Placement::Screen);
  for (int y : kPaperRows) draw::DrawPairOpaque(dc, art.paper, {cs, y}, Placement::Screen);
  draw::DrawPairOpaque(dc, art.bottom, g.paperBottom, Placement::Screen);
  for (const RECT& side : g.blackSides)
    if (!IsRectEmpty(side)) draw::FillLogicalRect(dc, draw::kBlack, side);
}

void DrawRules(HDC dc, const ListLayout& g) {
  for (int k = g.firstRule; k <= g.lastRule; ++k) draw::FillLogicalRect(dc, kRuleGrey, core::RowOf(g.rule, kRowHeight, k));
  draw::FillLogicalRect(dc, kRuleGrey, g.column);
}

void DrawTitle(HDC dc, const ListLayout& g, const ListArt& art) {
  draw::DrawPairTransparent(dc, art.title, g.title, draw::kHeadingKey, Placement::Screen);
  if (IsStatistics()) draw::DrawPairOpaque(dc, draw::bitmaps::kSummaryButton, g.summary, Placement::Screen);
}

void DrawBar(HDC dc, int slot, float score, const RECT& longest) {
  draw::FillLogicalRect(dc, draw::kBlack, longest);
  draw::DrawPairOpaque(dc, draw::bitmaps::kBarCap, core::Moved(kBarCap, {longest.left, longest.top}), Placement::Screen);
  const DeviationBar bar = DeviationOf(slot, score);
  draw::FillLogicalRect(dc, bar.colour, {longest.left, longest.top, longest.left + bar.length, longest.bottom});
}

// The list in two parts: what stays while the group is shown (its letter
// and heading and, on the chooser, its tests' names), then what the scores
// decide (the statistics' rows, the markers).
void DrawList(HDC dc, const ListLayout& g, const ListArt& art, bool scores) {
  const int group = machine.SubState;
  const Group& info = GroupInfo(group);
  const bool statistics = IsStatistics();
  if (!scores) {
    Text(dc, info.letter, kLetterFont, draw::kMaroon, g.letter, draw::kAlignLeft);
    Text(dc, ListHeading(group, core::display.DisplayMode), kListFont, draw::kMaroon, g.heading, draw::kAlignLeft);
  }
  for (int k = 1; k <= info.testCount && statistics == scores; ++k) {
    const int slot = info.firstTest + k - 1;
    const float score = CurrentScore(slot);
    if (!Taken(score) || !statistics) {
      Text(dc, TestInfo(slot).listName, kListFont, art.nameColour, Row(g.firstRow, k), draw::kAlignLeft);
    } else {
      Text(dc, ListVerdict(slot, score), kListFont, kDarkGrey, Row(g.firstRow, k), draw::kAlignLeft);
      DrawBar(dc, slot, score, Row(g.firstBar, k));
    }
  }
  for (int k = 1; k <= info.testCount && scores; ++k) {
    const float score = CurrentScore(info.firstTest + k - 1);
    if (!statistics) {
      draw::DrawPairTransparent(dc, Taken(score) ? draw::bitmaps::kTakenTick : draw::bitmaps::kStartMarker,
                                Row(g.firstMarker, k), kKeyPaper, Placement::Screen);
    } else if (!Taken(score)) {
      // Translators: in the statistics, beside a test not taken yet.
      Text(dc, Tr(u"not yet"), kListFont, art.nameColour, Row(g.firstNotYet, k), draw::kAlignCentre);
    }
  }
}

}  // namespace

DeviationBar DeviationOf(int slot, float score) {
  const float norm = normTable[slot];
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
  const ListLayout& g = Layout();
  core::display.CentreShift = g.centreShift;
  core::display.LayoutOrigin = g.origin;
  buttons.ButtonPos1 = g.home;
  buttons.ButtonPos2 = g.next;
  buttons.ButtonPos3 = g.back;
  const ListArt& art = IsStatistics() ? kStatisticsArt : kChooserArt;
  const int group = machine.SubState;
  // Home, the arrows and the black margins, and on the statistics the
  // profile's name: they lie over the rows' texts (a long name in a last
  // row reaches under them), so on the statistics they follow the rows.
  const bool statistics = IsStatistics();
  auto drawButtonsAndMargins = [&](HDC target) {
    draw::DrawPairTransparent(target, draw::bitmaps::kHome, g.home, draw::kPinkKey, Placement::Screen);
    if (group < kGroupCount)
      draw::DrawPairTransparent(target, draw::bitmaps::kArrowRight, g.next, draw::kPinkKey, Placement::Screen);
    if (group > 1)
      draw::DrawPairTransparent(target, draw::bitmaps::kArrowLeft, g.back, draw::kPinkKey, Placement::Screen);
    if (statistics) {
      // Translators: before the profile's name, under the statistics list.
      Text(target, Tr(u"Profile:"), kListFont, draw::kBlack, g.profileLabel, draw::kAlignLeft);
      Text(target, core::FieldText(core::ShownProfile().Name), kListFont, draw::kMaroon, g.profileName,
           draw::kAlignLeft);
    }
    draw::FillExtraMargins(target, draw::kBlack);
  };
  draw::DrawStaticLayer(dc, group, [&](HDC layer) {
    DrawBackground(layer, g, art);
    DrawRules(layer, g);
    DrawTitle(layer, g, art);
    DrawList(layer, g, art, false);
    if (!statistics) drawButtonsAndMargins(layer);
  });
  DrawList(dc, g, art, true);
  if (statistics) drawButtonsAndMargins(dc);
}

// Where row k (1-7) of the list answers.
RECT RowArea(const ListLayout& g, int k) { return Row(g.firstRowArea, k); }

void TestListPenDown(int x, int y) {
  const ListLayout& g = Layout();
  const int group = machine.SubState;
  const Group& info = GroupInfo(group);
  for (int k = 1; k <= 7; ++k) {
    if (!draw::Inside(x, y, RowArea(g, k))) continue;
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


namespace {

// A reviewed row as its target reads it: the verdict and the deviation
// bar's length in its steps of 20 (a bar at the norm is a stub of one unit).
std::u16string ReviewedRow(std::u16string_view verdict, const DeviationBar& bar) {
  const std::string steps = std::to_string(bar.length / 2);
  // Translators: a statistics row as the browser mirror reads it: %1$s is
  // the verdict, %2$s the length of its deviation bar, in steps of 20.
  return content::Format(Tr(u"%1$s, deviation %2$s of 20"), {verdict, std::u16string(steps.begin(), steps.end())});
}

}  // namespace

void AddTestListTargets(draw::Targets& into) {
  const ListLayout& g = Layout();
  const int group = machine.SubState;
  if (group < 1 || group > kGroupCount) return;
  const Group& info = GroupInfo(group);
  for (int k = 1; k <= info.testCount; ++k) {
    const int slot = info.firstTest + k - 1;
    const float score = CurrentScore(slot);
    const bool review = IsStatistics() && Taken(score);
    const std::u16string_view name = review ? ListVerdict(slot, score) : TestInfo(slot).listName;
    // The chooser's marker: a tick for a test taken, else a "Start" button.
    // Translators: a list row as the browser mirror reads it: %s is the
    // test's name, then the mark beside it.
    const std::u16string label =
        !IsStatistics() ? content::Format(Taken(score) ? Tr(u"%s, taken") : Tr(u"%s, Start"), {name})
        : review        ? ReviewedRow(name, DeviationOf(slot, score))
                        : content::Format(Tr(u"%s, not yet"), {name});
    draw::AddTarget(into, label, RowArea(g, k));
  }
  // Translators: the picture opening the profile's summary, read out by the
  // browser mirror.
  if (IsStatistics()) draw::AddTarget(into, Tr(u"Summary"), g.summaryHit);
  if (group > 1) draw::AddTarget(into, Tr(u"Previous"), draw::NavButtonRect(g.back));
  if (group < kGroupCount) draw::AddTarget(into, Tr(u"Next"), draw::NavButtonRect(g.next));
  draw::AddTarget(into, Tr(u"Home"), draw::NavButtonRect(g.home), true);
}
const draw::Unit kTestChooserScreen{
    .paint = PaintTestList,
    .penDown = TestListPenDown,
    .targets = AddTestListTargets,
    .name = [] { return std::u16string(Tr(u"Personality tests")); },
};

const draw::Unit kStatisticsScreen{
    .paint = PaintTestList,
    .penDown = TestListPenDown,
    .targets = AddTestListTargets,
    .name = [] { return std::u16string(Tr(u"Profile statistics")); },
};

}  // namespace questionnaires
