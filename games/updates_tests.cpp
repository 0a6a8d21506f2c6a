// The further tests of the UPDATES menu: the Chinese wish game (GameIndex 33),
// the colour test (34), the symbol test (35) and the stress pictures (36).
#include <array>
#include <cstdio>
#include <vector>

#include "content/content.h"
#include "draw/bitmaps.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "games/games.h"
#include "games/runner.h"
#include "draw/keyboard.h"
#include "core/stores.h"
#include "core/display.h"
#include "core/machine.h"

namespace games {

using namespace platform;
using draw::entry;
using core::Placement;

namespace {

using core::Mode;

int& Choice() { return core::stores.AnswerSheet[1]; }

// The colour, symbol and stress pages' places by mode: the colour swatches'
// and the symbol picture's top left, the introductions' boxes (the symbol
// test's wording fits its box), the stress pictures' left and the rows of
// the stress introduction's lines.
struct UpdatesLayout {
  POINT swatches;
  RECT colourIntro;
  POINT symbols;
  RECT symbolIntro;
  const char16_t* symbolWords;
  int stressLeft;
  bool raised;  // the stress pictures sit higher (screens 240 units high)
  int stressTextLeft, stressTextRight, stressTextDrop;
};
constexpr const char16_t* kSymbolShortWords = u"Choose the symbol you like best.";
constexpr const char16_t* kSymbolWideWords = u"Choose the symbol you like best. Choose quickly.";
constexpr const char16_t* kSymbolTallWords = u"Choose the symbol you like best.\nMake a quick and simple choice.";
constexpr UpdatesLayout kUpdatesPortrait{{15, 110}, {10, 54, 230, 110}, {45, 80}, {10, 44, 230, 110}, kSymbolTallWords,
                                         5, false, 10, 230, 40};
constexpr UpdatesLayout kUpdatesLandscape{{55, 90}, {50, 44, 270, 100}, {85, 44}, {0, 34, 320, 100}, kSymbolWideWords,
                                          45, true, 50, 270, 30};
constexpr UpdatesLayout kUpdatesSquare{{15, 90}, {10, 44, 230, 100}, {45, 44}, {0, 34, 240, 100}, kSymbolShortWords,
                                       5, true, 10, 230, 30};
constexpr core::ByMode<UpdatesLayout> kUpdatesLayouts{
    .portrait = kUpdatesPortrait,
    .landscape = kUpdatesLandscape,
    .portraitDoubled = kUpdatesPortrait,
    .landscapeDoubled = kUpdatesLandscape,
    .square = kUpdatesSquare,
    .squareDoubled = kUpdatesSquare,
    .largeSquare = {{55, 110}, {50, 54, 270, 110}, {85, 80}, {50, 44, 270, 110}, kSymbolTallWords, 45, false, 50, 270, 40},
};
const UpdatesLayout& Layout() { return kUpdatesLayouts[Mode()]; }

constexpr int kUpdatesTab = 24;
constexpr int kStressTab = 10;

// The evaluation page of the colour and symbol tests, composed in
// pageText from the text file of the chosen option.
void DrawEvaluationPage(HDC dc, const char* family) {
  DrawUncountedFrame(dc, u"User Profile:", kResultTab, false);
  char name[48];
  std::snprintf(name, sizeof name, "games/%s-%d.txt", family, Choice());
  auto& b = core::pageText;
  b.Clear();
  b.Append(u"\nPERSONALITY EVALUATION:\n\n");
  b.Append(content::Text(name));
  ShowInGameTextBox(dc, b.View(), ResultPageLines(), kResultTextTop);
  b.Clear();
}

// --- The Chinese test -------------------------------------------------------------

struct ChinesePage {
  int fieldOffset;
  const char16_t* instruction;
  RECT instructionBox;
  int firstSlot;
  int fields;
  std::array<const char16_t*, 5> placeholders;
  std::array<int, 5> fieldTops;     // boxes 20 high, plus FieldOffset
  std::array<RECT, 5> labels;       // label rows: top and bottom are used
  std::array<const char16_t*, 5> labelTexts;
  const char16_t* prompt;
  int longest;
  const char16_t* tooLong;
};

constexpr int kChineseTab = 14;
constexpr int kChinesePageCount = 3;
constexpr int kFieldLeft = 40;
constexpr int kFieldRight = 220;
constexpr int kLabelLeft = 14;

constexpr std::array<ChinesePage, 3> kChinesePages = {{
    {-2,
     u"Just go with your first instincts! Besides the numbers 1 and 2 write down any 2 numbers you want.",
     {10, 54, 230, 110},
     1,
     2,
     {u"number 1", u"number 2"},
     {140, 162},
     {RECT{kLabelLeft, 140, kFieldLeft, 160}, RECT{kLabelLeft, 160, kFieldLeft, 180}},
     {u"1)", u"2)"},
     u"Number",
     3,
     u"Number only!"},
    {-4,
     u"Besides the numbers 3 & 7 write down the names of two members of the opposite sex. Write anyone's name next "
     u"to 4,5 and 6.",
     {10, 40, 230, 106},
     3,
     5,
     {u"name 1", u"name 2", u"name 3", u"name 4", u"name 5"},
     {108, 130, 152, 174, 196},
     {RECT{kLabelLeft, 108, kFieldLeft, 126}, RECT{kLabelLeft, 128, kFieldLeft, 146},
      RECT{kLabelLeft, 148, kFieldLeft, 166}, RECT{kLabelLeft, 168, kFieldLeft, 186},
      RECT{kLabelLeft, 188, kFieldLeft, 206}},
     {u"3)", u"4)", u"5)", u"6)", u"7)"},
     u"Name",
     10,
     u"Please keep it shorter!"},
    {-2,
     u"Write down four song titles in 8,9,10 and 11.\nAnd finally, MAKE A WISH",
     {10, 44, 230, 106},
     8,
     4,
     {u"song 1", u"song 2", u"song 3", u"song 4"},
     {108, 130, 152, 174},
     {RECT{kLabelLeft, 110, kFieldLeft, 126}, RECT{kLabelLeft, 130, kFieldLeft, 146},
      RECT{kLabelLeft, 150, kFieldLeft, 166}, RECT{kLabelLeft, 170, kFieldLeft, 186}},
     {u"8)", u"9)", u"10)", u"11)"},
     u"Song",
     20,
     u"Please keep it shorter!"},
}};

const ChinesePage* CurrentChinesePage() {
  return GamePage() >= 1 && GamePage() <= 3 ? &kChinesePages[GamePage() - 1] : nullptr;
}

// The slot field k (1-5) of the page stores its text in.
int SlotOfField(const ChinesePage& page, int k) { return page.firstSlot + k - 1; }

RECT ChineseField(const ChinesePage& page, int k) {
  const int top = page.fieldTops[k - 1] + page.fieldOffset;
  return {kFieldLeft, top, kFieldRight, top + 20};
}

// Where field k answers a tap: its box, except the fifth name's, which
// reaches 30 units down.
RECT ChineseFieldZone(const ChinesePage& page, int k) {
  RECT zone = ChineseField(page, k);
  if (page.fields == 5 && k == 5) zone.bottom = zone.top + 30;
  return zone;
}

void ComposeChineseResult() {
  struct Piece {
    const char16_t* text;
    int slot;
  };
  static constexpr Piece kPieces[] = {
      {u"\nThe number of people you must show this game for your wish to come true: ", 2},
      {u"\n\nThe person YOU LOVE is: ", 3},
      {u"\n\nThe person you LIKE but your relationship cannot work is: ", 7},
      {u"\n\nThe person you CARE MOST about is: ", 4},
      {u"\n\nThe person who KNOWS YOU very well is: ", 5},
      {u"\n\nThe person who is your LUCKY STAR is: ", 6},
      {u"\n\nThis song: ", 8},
      {u"\nMatches with: ", 3},
      {u"\n\nThis song: ", 9},
      {u"\nMatches with: ", 7},
      {u"\n\nThe song that tells you most about your MIND is: ", 10},
      {u"\n\nThe song that tells you about YOUR LIFE is: ", 11},
      {u"\n\nYou LUCKY NUMBER is: ", 1},
  };
  auto& b = core::stores.GameTextBuffer;
  b.Append(u"\nINTERPRETATION:\n");
  for (const Piece& piece : kPieces) {
    b.Append(piece.text);
    b.Append(SlotText(piece.slot));
  }
}

void PaintChinese(HDC dc) {
  if (GamePage() == 4) return DrawResultPage(dc, ComposeChineseResult);
  const ChinesePage* page = CurrentChinesePage();
  if (!page) return;
  // Next on every typing page, the last one too: it leads to the result.
  DrawCountedFrame(dc, u"Chinese Test:", kChineseTab, GamePage(), kChinesePageCount, true);
  runner.FieldOffset = page->fieldOffset;
  DrawGameText(dc, page->instruction, kRed, page->instructionBox);
  if (SlotText(page->firstSlot).empty()) {
    for (int k = 0; k < page->fields; ++k) SetSlot(page->firstSlot + k, page->placeholders[k]);
    entry.EditField = 1;
  }
  for (int k = 1; k <= page->fields; ++k)
    DrawAnswerField(dc, SlotOfField(*page, k), ChineseField(*page, k), entry.EditField == k);
  for (int k = 0; k < page->fields; ++k) DrawGameText(dc, page->labelTexts[k], kBlack, page->labels[k], kGameHeavyFont);
}

void ChinesePenDown(int x, int y) {
  if (GamePage() == 4) return draw::ScrollTap(x, y);
  const ChinesePage* page = CurrentChinesePage();
  if (!page || x < kFieldLeft || x > kFieldRight) return;
  for (int k = 1; k <= page->fields; ++k) {
    if (!Inside(x, y, ChineseFieldZone(*page, k))) continue;
    if (entry.EditField != k) {
      entry.EditField = k;
      for (int j = 1; j <= page->fields; ++j) {
        const RECT box = ChineseField(*page, j);
        core::InvalidateLogicalRect(box);
      }
    } else {
      draw::OpenKeyboard(page->prompt, SlotText(page->firstSlot + k - 1));
    }
    return;
  }
}

void ChineseTargets(draw::Targets& into) {
  if (GamePage() == 4) return draw::AddScrollTargets(into, Placement::Screen);
  const ChinesePage* page = CurrentChinesePage();
  if (!page) return;
  for (int k = 1; k <= page->fields; ++k) {
    std::u16string label = page->labelTexts[k - 1];
    label += u" ";
    label += SlotText(page->firstSlot + k - 1);
    draw::AddTarget(into, label, ChineseFieldZone(*page, k));
  }
}

void ChineseNext() {
  const ChinesePage* page = CurrentChinesePage();
  if (!page) return;
  for (int k = 0; k < page->fields; ++k)
    if (SlotText(page->firstSlot + k).empty()) return ShowMessage(u"Write in all fields.");
  entry.EditField = 1;
  ++GamePage();
  core::RepaintAll();
}

void ChinesePrevious() {
  if (GamePage() != 2 && GamePage() != 3) return;
  --GamePage();
  core::RepaintAll();
}

std::u16string_view ChineseEntry(std::u16string_view text) {
  const ChinesePage* page = CurrentChinesePage();
  if (!page || entry.EditField < 1 || entry.EditField > page->fields) return {};
  if (static_cast<int>(text.size()) > page->longest) return page->tooLong;
  SetSlot(page->firstSlot + entry.EditField - 1, text);
  return {};
}

// --- The colour test --------------------------------------------------------------

constexpr int kColourCount = 9;
constexpr std::array<COLORREF, kColourCount> kSwatches = {
    RGB(255, 0, 0),     RGB(255, 127, 0),  RGB(255, 255, 0), RGB(0, 150, 90),  RGB(0, 144, 211),
    RGB(104, 74, 144),  RGB(248, 180, 203), RGB(255, 255, 255), RGB(0, 0, 0)};
constexpr int kWhiteSwatch = 8;
constexpr std::array<const char16_t*, kColourCount> kSwatchNames = {u"Red",    u"Orange", u"Yellow", u"Green", u"Blue",
                                                                  u"Violet", u"Pink",   u"White",  u"Black"};
constexpr COLORREF kOutlineGrey = RGB(220, 220, 220);

// The swatches in three rows of three, kSwatchPitch apart.
constexpr SIZE kSwatchSize{65, 40};
constexpr POINT kSwatchPitch{75, 50};
constexpr int kSwatchColumns = 3;
constexpr int kOutline = 1;

RECT Swatch(int n) {
  const POINT o = Layout().swatches;
  const int row = (n - 1) / kSwatchColumns;
  const int column = (n - 1) % kSwatchColumns;
  return core::RectAt({o.x + kSwatchPitch.x * column, o.y + kSwatchPitch.y * row}, kSwatchSize);
}

void PaintColourTest(HDC dc) {
  if (GamePage() == 2) return DrawEvaluationPage(dc, "colour-test");
  if (GamePage() != 1) return;
  DrawUncountedFrame(dc, u"Choose a Color:", kUpdatesTab, false);
  DrawGameText(dc, u"Quickly choose your favorite\ncolor by clicking on it.", kBlack, Layout().colourIntro, kGameFont,
               draw::kAlignCentre);
  for (int n = 1; n <= kColourCount; ++n) {
    if (n == kWhiteSwatch) continue;
    const RECT r = Swatch(n);
    draw::FillLogicalRect(dc, kSwatches[n - 1], r);
  }
  // The white swatch is the page itself, outlined in light grey.
  const RECT w = Swatch(kWhiteSwatch);
  draw::FillLogicalRect(dc, kOutlineGrey, {w.left, w.top, w.right, w.top + kOutline});
  draw::FillLogicalRect(dc, kOutlineGrey, {w.left, w.bottom - kOutline, w.right, w.bottom});
  draw::FillLogicalRect(dc, kOutlineGrey, {w.left, w.top, w.left + kOutline, w.bottom});
  draw::FillLogicalRect(dc, kOutlineGrey, {w.right - kOutline, w.top, w.right, w.bottom});
}

void ColourTestPenDown(int x, int y) {
  if (GamePage() == 2) return draw::ScrollTap(x, y);
  if (GamePage() != 1) return;
  for (int n = 1; n <= kColourCount; ++n) {
    if (!Inside(x, y, Swatch(n))) continue;
    Choice() = n;
    GamePage() = 2;
    return core::RepaintAll();
  }
}

void ColourTestTargets(draw::Targets& into) {
  if (GamePage() == 2) return draw::AddScrollTargets(into, Placement::Screen);
  if (GamePage() != 1) return;
  for (int n = 1; n <= kColourCount; ++n) draw::AddTarget(into, kSwatchNames[n - 1], Swatch(n));
}

// --- The symbol test --------------------------------------------------------------

constexpr const draw::SingleBitmap& kSymbolPicture = draw::bitmaps::kSymbols;

POINT SymbolOrigin() { return Layout().symbols; }

// The hit areas within the picture, tested in order.
constexpr std::array<RECT, 5> kSymbolAreas = {{
    {0, 0, 67, 70},      // squares
    {68, 0, 150, 70},    // rectangles
    {0, 71, 77, 142},    // triangles
    {78, 71, 150, 142},  // circles
    {0, 143, 150, 200},  // squiggles
}};

void PaintSymbolTest(HDC dc) {
  if (GamePage() == 2) return DrawEvaluationPage(dc, "symbol");
  if (GamePage() != 1) return;
  DrawUncountedFrame(dc, u"Choose a Symbol:", kUpdatesTab, false);
  draw::DrawSingleScaled(dc, kSymbolPicture, SymbolOrigin());
  const UpdatesLayout& g = Layout();
  DrawGameText(dc, g.symbolWords, kBlack, g.symbolIntro, kGameFont, draw::kAlignCentre);
}

constexpr std::array<const char16_t*, 5> kSymbolNames = {u"Squares", u"Rectangles", u"Triangles", u"Circles",
                                                        u"Squiggles"};

RECT SymbolArea(int n) {
  const POINT o = SymbolOrigin();
  const RECT a = kSymbolAreas[n - 1];
  return RECT{o.x + a.left, o.y + a.top, o.x + a.right, o.y + a.bottom};
}

void SymbolTestTargets(draw::Targets& into) {
  if (GamePage() == 2) return draw::AddScrollTargets(into, Placement::Screen);
  if (GamePage() != 1) return;
  for (int n = 1; n <= static_cast<int>(kSymbolAreas.size()); ++n) draw::AddTarget(into, kSymbolNames[n - 1], SymbolArea(n));
}

void SymbolTestPenDown(int x, int y) {
  if (GamePage() == 2) return draw::ScrollTap(x, y);
  if (GamePage() != 1) return;
  for (int n = 1; n <= static_cast<int>(kSymbolAreas.size()); ++n) {
    if (!Inside(x, y, SymbolArea(n))) continue;
    Choice() = n;
    GamePage() = 2;
    return core::RepaintAll();
  }
}

// --- The stress pictures ----------------------------------------------------------

constexpr int kStressPages = 5;

struct StressPicture {
  const draw::SingleBitmap& bitmap;
  int top;        // screens 320 units high
  int raisedTop;  // screens 240 units high
};

constexpr std::array<StressPicture, 4> kStressPictures = {{
    {draw::bitmaps::kStress1, 70, 50},
    {draw::bitmaps::kStress2, 75, 56},
    {draw::bitmaps::kStress3, 90, 80},
    {draw::bitmaps::kStress4, 75, 56},
}};

// Where a picture lies on the screen, in device pixels: each picture pixel
// a logical unit.
POINT StressPictureAt(const StressPicture& p) {
  const UpdatesLayout& g = Layout();
  return {g.stressLeft, g.raised ? p.raisedTop : p.top};
}
RECT StressPictureRect(const StressPicture& p) {
  const POINT at = core::ToDevice(StressPictureAt(p), Placement::Screen);
  const int scale = core::Scale();
  return RECT{at.x, at.y, at.x + p.bitmap.width * scale, at.y + p.bitmap.height * scale};
}

void PaintStressIntroduction(HDC dc) {
  struct Line {
    const char16_t* text;
    bool red;
    int top;
    int bottom;
  };
  static constexpr Line kLines[] = {
      {u"The pictures you will see", false, 44, 110},    {u"are used to test the level of", false, 62, 110},
      {u"stress a person can handle.", false, 80, 110},  {u"The slower the pictures move,", true, 100, 120},
      {u"the better your ability of", true, 118, 140},   {u"handling stress.", true, 136, 180},
  };
  const UpdatesLayout& g = Layout();
  const int d = g.stressTextDrop;
  for (const Line& l : kLines)
    DrawGameText(dc, l.text, l.red ? kRed : kBlack, {g.stressTextLeft, l.top + d, g.stressTextRight, l.bottom + d},
                 kGameFont, draw::kAlignCentre);
}

void PaintStressPictures(HDC dc) {
  const int page = GamePage();
  if (page < 1 || page > kStressPages) return;
  char16_t title[24];
  if (page == 1) wsprintfW(title, u"Stress Pictures:");
  else wsprintfW(title, u"Stress Picture %d:", page - 1);
  // The picture is opaque: the page is left white only around it.
  std::vector<RECT> picture;
  if (page > 1) picture.push_back(StressPictureRect(kStressPictures[page - 2]));
  DrawUncountedFrame(dc, title, kStressTab, false, picture);
  // The frame drew Home alone; these pages add their own arrows where it
  // placed them.
  const POINT next = draw::buttons.ButtonPos2;
  const POINT previous = draw::buttons.ButtonPos3;
  if (page < kStressPages)
    draw::DrawPairTransparent(dc, draw::bitmaps::kArrowRight, next, draw::kPinkKey, Placement::Screen);
  if (page > 1)
    draw::DrawPairTransparent(dc, draw::bitmaps::kArrowLeft, previous, draw::kPinkKey, Placement::Screen);
  if (page == 1) return PaintStressIntroduction(dc);
  const StressPicture& p = kStressPictures[page - 2];
  draw::DrawSingleScaled(dc, p.bitmap, StressPictureAt(p));
}

// The arrows these pages draw themselves.
void StressTargets(draw::Targets& into) {
  const int page = GamePage();
  if (page < 1 || page > kStressPages) return;
  if (page < kStressPages) draw::AddTarget(into, u"Next", draw::NavButtonRect(draw::buttons.ButtonPos2));
  if (page > 1) draw::AddTarget(into, u"Previous", draw::NavButtonRect(draw::buttons.ButtonPos3));
}

void StressNext() {
  if (GamePage() < 1 || GamePage() >= kStressPages) return;
  ++GamePage();
  core::RepaintAll();
}

void StressPrevious() {
  if (GamePage() < 2) return;
  --GamePage();
  core::RepaintAll();
}

}  // namespace

const Game kChineseTest{PaintChinese, ChinesePenDown, ChineseNext, ChinesePrevious, ChineseEntry, nullptr, ChineseTargets};
const Game kColourTest{PaintColourTest, ColourTestPenDown, nullptr, nullptr, nullptr, nullptr, ColourTestTargets};
const Game kSymbolTest{PaintSymbolTest, SymbolTestPenDown, nullptr, nullptr, nullptr, nullptr, SymbolTestTargets};
const Game kStressPictures{PaintStressPictures, nullptr, StressNext, StressPrevious, nullptr, nullptr, StressTargets};

}  // namespace games
