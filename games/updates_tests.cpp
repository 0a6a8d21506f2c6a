// The further tests of the UPDATES menu: the Chinese wish game (GameIndex 33),
// the colour test (34), the symbol test (35) and the stress pictures (36).
#include <array>
#include <cstdio>
#include <span>
#include <vector>

#include "content/content.h"
#include "content/language.h"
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
using content::Tr;
using content::TrNoop;

namespace {

using core::Mode;

// The chosen option, counted from 1. The colour and symbol tests write it on a tap, just before
// moving to page 2, where DrawEvaluationPage reads it to pick the text. It is a reference, so
// callers assign through it.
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
  std::u16string_view symbolWords;  // in English, translated where shown
  int stressLeft;
  bool raised;  // the stress pictures sit higher (screens 240 units high)
  // The drop is added to both top and bottom of each introduction row: with 40, the first row's 44
  // to 110 becomes 84 to 150; with 30, it becomes 74 to 140.
  int stressTextLeft, stressTextRight, stressTextDrop;
};
// Translators: the symbol test's request on narrow, wide and tall screens.
constexpr std::u16string_view kSymbolShortWords = TrNoop(u"Choose the symbol you like best.");
constexpr std::u16string_view kSymbolWideWords = TrNoop(u"Choose the symbol you like best. Choose quickly.");
constexpr std::u16string_view kSymbolTallWords = TrNoop(u"Choose the symbol you like best.\nMake a quick and simple choice.");
constexpr UpdatesLayout kUpdatesPortrait{{15, 110}, {10, 54, 230, 110}, {45, 80}, {10, 44, 230, 110}, kSymbolTallWords,
                                         5, false, 10, 230, 40};
constexpr UpdatesLayout kUpdatesLandscape{{55, 90}, {50, 44, 270, 100}, {85, 44}, {0, 34, 320, 100}, kSymbolWideWords,
                                          45, true, 50, 270, 30};
constexpr UpdatesLayout kUpdatesSquare{{15, 90}, {10, 44, 230, 100}, {45, 44}, {0, 34, 240, 100}, kSymbolShortWords,
                                       5, true, 10, 230, 30};
// The last layout, written out here, takes the landscape's left and right edges for most places
// and the portrait's heights: its swatches start at {55, 110}, 55 from the landscape and 110 from
// the portrait.
constexpr core::ByMode<UpdatesLayout> kUpdatesLayouts = core::SameWhenDoubled<UpdatesLayout>(
    kUpdatesPortrait, kUpdatesLandscape, kUpdatesSquare,
    {{55, 110}, {50, 54, 270, 110}, {85, 80}, {50, 44, 270, 110}, kSymbolTallWords, 45, false, 50, 270, 40});
// Looked up afresh on each call, so painting, taps and targets all follow the mode in force at
// that moment.
const UpdatesLayout& Layout() { return kUpdatesLayouts[Mode()]; }

constexpr int kUpdatesTab = 24;
constexpr int kStressTab = 10;

// The evaluation page of the colour and symbol tests, composed in
// pageText from the text file of the chosen option.
void DrawEvaluationPage(HDC dc, const char* family) {
  DrawUncountedFrame(dc, Tr(u"User Profile:"), kResultTab, false);
  char name[48];
  // Family "symbol" with choice 3 gives "games/symbol-3.txt". A new option therefore needs a text
  // file under its number. A name too long for the buffer would be cut short, not written past its
  // end.
  std::snprintf(name, sizeof name, "games/%s-%d.txt", family, Choice());
  // The buffer is shared, so it is cleared before composing; otherwise this text would be added to
  // whatever was left in it.
  auto& b = core::pageText;
  b.Clear();
  b.Append(u"\n");
  b.Append(Tr(u"PERSONALITY EVALUATION:"));
  b.Append(u"\n\n");
  b.Append(content::Text(name));
  ShowInGameTextBox(dc, b.View(), ResultPageLines(), kResultTextTop);
  // Emptied once the text box has been shown; each paint composes the page again from the file.
  b.Clear();
}

// --- The Chinese test -------------------------------------------------------------

struct ChinesePage {
  // Added to every entry of fieldTops: the first page's first box is at 140 - 2 = 138 and ends at
  // 158. Painting also hands it to the runner.
  int fieldOffset;
  std::u16string_view instruction;  // the texts in English, translated where shown
  RECT instructionBox;
  // The pages take slots 1-2, 3-7 and 8-11. The ranges must not overlap, since the result page
  // reads the answers of all three pages together.
  int firstSlot;
  int fields;
  // The arrays are sized for the page with the most fields. Shorter pages leave the tail empty, so
  // loops must stop at fields and not at the array's size.
  std::array<std::u16string_view, 5> placeholders;
  std::array<int, 5> fieldTops;     // boxes 20 high, plus FieldOffset
  std::array<RECT, 5> labels;       // label rows: top and bottom are used
  std::array<const char16_t*, 5> labelTexts;
  std::u16string_view prompt;
  // The greatest length accepted, in UTF-16 units: with 3, a text of three units is stored and one
  // of four is refused with tooLong.
  int longest;
  std::u16string_view tooLong;
};

constexpr int kChineseTab = 14;
constexpr int kChinesePageCount = 3;
constexpr int kFieldLeft = 40;
constexpr int kFieldRight = 220;
constexpr int kLabelLeft = 14;

// The labels' numbers equal the slots' numbers: "5)" on the second page is its third field, slot 3
// + 3 - 1 = 5. ComposeChineseResult names the slots by these numbers, so changing a page's
// firstSlot or its field count means changing the sentences too.
constexpr std::array<ChinesePage, 3> kChinesePages = {{
    {-2,
     TrNoop(u"Just go with your first instincts! Besides the numbers 1 and 2 write down any 2 numbers you want."),
     {10, 54, 230, 110},
     1,
     2,
     {TrNoop(u"number 1"), TrNoop(u"number 2")},
     {140, 162},
     {RECT{kLabelLeft, 140, kFieldLeft, 160}, RECT{kLabelLeft, 160, kFieldLeft, 180}},
     {u"1)", u"2)"},
     TrNoop(u"Number"),
     3,
     TrNoop(u"Number only!")},
    {-4,
     TrNoop(u"Besides the numbers 3 & 7 write down the names of two members of the opposite sex. Write anyone's name next to 4,5 and 6."),
     {10, 40, 230, 106},
     3,
     5,
     {TrNoop(u"name 1"), TrNoop(u"name 2"), TrNoop(u"name 3"), TrNoop(u"name 4"), TrNoop(u"name 5")},
     {108, 130, 152, 174, 196},
     {RECT{kLabelLeft, 108, kFieldLeft, 126}, RECT{kLabelLeft, 128, kFieldLeft, 146},
      RECT{kLabelLeft, 148, kFieldLeft, 166}, RECT{kLabelLeft, 168, kFieldLeft, 186},
      RECT{kLabelLeft, 188, kFieldLeft, 206}},
     {u"3)", u"4)", u"5)", u"6)", u"7)"},
     TrNoop(u"Name"),
     10,
     TrNoop(u"Please keep it shorter!")},
    {-2,
     TrNoop(u"Write down four song titles in 8,9,10 and 11.\nAnd finally, MAKE A WISH"),
     {10, 44, 230, 106},
     8,
     4,
     {TrNoop(u"song 1"), TrNoop(u"song 2"), TrNoop(u"song 3"), TrNoop(u"song 4")},
     {108, 130, 152, 174},
     {RECT{kLabelLeft, 110, kFieldLeft, 126}, RECT{kLabelLeft, 130, kFieldLeft, 146},
      RECT{kLabelLeft, 150, kFieldLeft, 166}, RECT{kLabelLeft, 170, kFieldLeft, 186}},
     {u"8)", u"9)", u"10)", u"11)"},
     TrNoop(u"Song"),
     20,
     TrNoop(u"Please keep it shorter!")},
}};

// Null on the result page, 4, and on any page outside 1 to 3. Callers must test for it before
// using the page; that test is also what stops Next at the result.
const ChinesePage* CurrentChinesePage() {
  return GamePage() >= 1 && GamePage() <= 3 ? &kChinesePages[GamePage() - 1] : nullptr;
}

// The slot field k (1-5) of the page stores its text in.
int SlotOfField(const ChinesePage& page, int k) { return page.firstSlot + k - 1; }

// Counts k from 1, as EditField does. The second page's fifth field starts at 196 - 4 = 192 and
// ends at 212.
RECT ChineseField(const ChinesePage& page, int k) {
  const int top = page.fieldTops[k - 1] + page.fieldOffset;
  return {kFieldLeft, top, kFieldRight, top + 20};
}

// Where field k answers a tap: its box, except the fifth name's, which
// reaches 30 units down.
RECT ChineseFieldZone(const ChinesePage& page, int k) {
  RECT zone = ChineseField(page, k);
  // Only the page of names has five fields, so the count identifies it. The zone then runs from
  // 192 to 222 although the box drawn ends at 212.
  if (page.fields == 5 && k == 5) zone.bottom = zone.top + 30;
  return zone;
}

// Handed to DrawResultPage, which gets the text through GameTextBuffer. It only appends, so it
// relies on the buffer being empty when it is called.
void ComposeChineseResult() {
  // Each sentence after its line breaks, with the typed answer of its slot.
  struct Sentence {
    // Two breaks leave a blank line between statements; a single one keeps each "Matches with"
    // directly under its song.
    std::u16string_view breaks;
    std::u16string_view pattern;
    // The sentences do not follow the slots' order, and slots 3 and 7 appear twice: the person in
    // 3 is the one loved and also the match of the song in 8, and 7 pairs with 9 in the same way.
    int slot;
  };
  // Translators: %s is a number, a name or a song title the user typed.
  static constexpr Sentence kSentences[] = {
      {u"\n", TrNoop(u"The number of people you must show this game for your wish to come true: %s"), 2},
      {u"\n\n", TrNoop(u"The person YOU LOVE is: %s"), 3},
      {u"\n\n", TrNoop(u"The person you LIKE but your relationship cannot work is: %s"), 7},
      {u"\n\n", TrNoop(u"The person you CARE MOST about is: %s"), 4},
      {u"\n\n", TrNoop(u"The person who KNOWS YOU very well is: %s"), 5},
      {u"\n\n", TrNoop(u"The person who is your LUCKY STAR is: %s"), 6},
      {u"\n\n", TrNoop(u"This song: %s"), 8},
      {u"\n", TrNoop(u"Matches with: %s"), 3},
      {u"\n\n", TrNoop(u"This song: %s"), 9},
      {u"\n", TrNoop(u"Matches with: %s"), 7},
      {u"\n\n", TrNoop(u"The song that tells you most about your MIND is: %s"), 10},
      {u"\n\n", TrNoop(u"The song that tells you about YOUR LIFE is: %s"), 11},
      {u"\n\n", TrNoop(u"You LUCKY NUMBER is: %s"), 1},
  };
  auto& b = core::stores.GameTextBuffer;
  b.Append(u"\n");
  b.Append(Tr(u"INTERPRETATION:"));
  b.Append(u"\n");
  for (const Sentence& sentence : kSentences) {
    b.Append(sentence.breaks);
    // The pattern is translated before the answer is put in, so a translation may place %s
    // anywhere in its sentence.
    b.Append(content::Format(Tr(sentence.pattern), {SlotText(sentence.slot)}));
  }
}

void PaintChinese(HDC dc) {
  if (GamePage() == 4) return DrawResultPage(dc, ComposeChineseResult);
  const ChinesePage* page = CurrentChinesePage();
  if (!page) return;
  // Next on every typing page, the last one too: it leads to the result.
  DrawCountedFrame(dc, Tr(u"Chinese Test:"), kChineseTab, GamePage(), kChinesePageCount, true);
  runner.FieldOffset = page->fieldOffset;
  DrawGameText(dc, Tr(page->instruction), kRed, page->instructionBox);
  // An empty first slot marks a page not yet filled in. All its fields then get their placeholders
  // and the first becomes the selected one. On a return to the page the slot holds text, so the
  // answers stay.
  if (SlotText(page->firstSlot).empty()) {
    for (int k = 0; k < page->fields; ++k) SetSlot(page->firstSlot + k, Tr(page->placeholders[k]));
    entry.EditField = 1;
  }
  // Runs from 1 because EditField does; the placeholders and label texts around it are indexed
  // from 0.
  for (int k = 1; k <= page->fields; ++k)
    DrawAnswerField(dc, SlotOfField(*page, k), ChineseField(*page, k), entry.EditField == k);
  for (int k = 0; k < page->fields; ++k) DrawGameText(dc, page->labelTexts[k], kBlack, page->labels[k], kGameHeavyFont);
}

// A tap on a field that is not selected only selects it; a further tap on the same field opens the
// keyboard. On the result page taps go to scrolling instead.
void ChinesePenDown(int x, int y) {
  if (GamePage() == 4) return draw::ScrollTap(x, y);
  const ChinesePage* page = CurrentChinesePage();
  if (!page || x < kFieldLeft || x > kFieldRight) return;
  for (int k = 1; k <= page->fields; ++k) {
    if (!Inside(x, y, ChineseFieldZone(*page, k))) continue;
    if (entry.EditField != k) {
      entry.EditField = k;
      // The old and the new selection both need redrawing, so every box of the page is
      // invalidated, but not the rest of the screen.
      for (int j = 1; j <= page->fields; ++j) {
        const RECT box = ChineseField(*page, j);
        core::InvalidateLogicalRect(box);
      }
    } else {
      // The keyboard is given the slot's present text, a placeholder included; the text typed is
      // taken up by ChineseEntry for the selected field.
      draw::OpenKeyboard(Tr(page->prompt), SlotText(page->firstSlot + k - 1));
    }
    return;
  }
}

void ChineseTargets(draw::Targets& into) {
  if (GamePage() == 4) return draw::AddScrollTargets(into, Placement::Screen);
  const ChinesePage* page = CurrentChinesePage();
  if (!page) return;
  for (int k = 1; k <= page->fields; ++k) {
    // The spoken label joins the field's number and its present text, such as "4) name 2". The
    // target uses the tap zone, so it covers the same area as a tap does.
    std::u16string label = page->labelTexts[k - 1];
    label += u" ";
    label += SlotText(page->firstSlot + k - 1);
    draw::AddTarget(into, label, ChineseFieldZone(*page, k));
  }
}

void ChineseNext() {
  const ChinesePage* page = CurrentChinesePage();
  if (!page) return;
  // Only an empty slot holds the user back. An untouched placeholder counts as an answer and will
  // appear in the result.
  for (int k = 0; k < page->fields; ++k)
    if (SlotText(page->firstSlot + k).empty()) return ShowMessage(Tr(u"Write in all fields."));
  // The selection starts over because the pages differ in length: field 5 of the names page has no
  // counterpart among the four songs. From the third page the step leads to 4, the result.
  entry.EditField = 1;
  ++GamePage();
  core::RepaintAll();
}

void ChinesePrevious() {
  // Does nothing on the first page or on the result. Going back leaves the slots untouched, so the
  // earlier answers are shown again.
  if (GamePage() != 2 && GamePage() != 3) return;
  --GamePage();
  core::RepaintAll();
}

// Returns the message to show when the text is refused, and an empty view when it was stored or
// when there is no field to store it in.
std::u16string_view ChineseEntry(std::u16string_view text) {
  const ChinesePage* page = CurrentChinesePage();
  // The selection can lie beyond the page, because ChinesePrevious keeps it: field 5 on the second
  // page is still 5 on the first, which has two. Without the check the text would land in another
  // page's slot.
  if (!page || entry.EditField < 1 || entry.EditField > page->fields) return {};
  // Checked before storing, so a refused text leaves the former answer in place.
  if (static_cast<int>(text.size()) > page->longest) return Tr(page->tooLong);
  SetSlot(page->firstSlot + entry.EditField - 1, text);
  return {};
}

// --- The colour test --------------------------------------------------------------

constexpr int kColourCount = 9;
// Position gives the option number, counted from 1, which also selects the name and the evaluation
// file: blue is fifth and leads to "games/colour-test-5.txt". Reordering means changing
// kSwatchNames, kWhiteSwatch and the files as well.
constexpr std::array<COLORREF, kColourCount> kSwatches = {
    RGB(255, 0, 0),     RGB(255, 127, 0),  RGB(255, 255, 0), RGB(0, 150, 90),  RGB(0, 144, 211),
    RGB(104, 74, 144),  RGB(248, 180, 203), RGB(255, 255, 255), RGB(0, 0, 0)};
constexpr int kWhiteSwatch = 8;
constexpr std::array<std::u16string_view, kColourCount> kSwatchNames = {
    TrNoop(u"Red"),    TrNoop(u"Orange"), TrNoop(u"Yellow"), TrNoop(u"Green"), TrNoop(u"Blue"),
    TrNoop(u"Violet"), TrNoop(u"Pink"),   TrNoop(u"White"),  TrNoop(u"Black")};
constexpr COLORREF kOutlineGrey = RGB(220, 220, 220);

// The swatches in three rows of three, kSwatchPitch apart.
constexpr SIZE kSwatchSize{65, 40};
// From one corner to the next, not the gap: 75 - 65 and 50 - 40 leave 10 units between swatches
// both ways.
constexpr POINT kSwatchPitch{75, 50};
constexpr int kSwatchColumns = 3;
constexpr int kOutline = 1;

// Takes n from 1 to 9. For 8, row is 7 / 3 = 2 and column 7 % 3 = 1, so in portrait the corner is
// {15 + 75, 110 + 100} = {90, 210}.
RECT Swatch(int n) {
  const POINT o = Layout().swatches;
  const int row = (n - 1) / kSwatchColumns;
  const int column = (n - 1) % kSwatchColumns;
  return core::RectAt({o.x + kSwatchPitch.x * column, o.y + kSwatchPitch.y * row}, kSwatchSize);
}

void PaintColourTest(HDC dc) {
  if (GamePage() == 2) return DrawEvaluationPage(dc, "colour-test");
  if (GamePage() != 1) return;
  DrawUncountedFrame(dc, Tr(u"Choose a Color:"), kUpdatesTab, false);
  DrawGameText(dc, Tr(u"Quickly choose your favorite\ncolor by clicking on it."), kBlack, Layout().colourIntro, kGameFont,
               draw::kAlignCentre);
  for (int n = 1; n <= kColourCount; ++n) {
    if (n == kWhiteSwatch) continue;
    const RECT r = Swatch(n);
    draw::FillLogicalRect(dc, kSwatches[n - 1], r);
  }
  // The white swatch is the page itself, outlined in light grey.
  const RECT w = Swatch(kWhiteSwatch);
  // The four strips lie inside the swatch's own rectangle, so it looks as large as the filled ones
  // and matches the area that answers taps.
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
    // Set before the page changes, since painting page 2 reads it to find the text. A tap between
    // swatches matches none and changes nothing.
    Choice() = n;
    GamePage() = 2;
    return core::RepaintAll();
  }
}

void ColourTestTargets(draw::Targets& into) {
  if (GamePage() == 2) return draw::AddScrollTargets(into, Placement::Screen);
  if (GamePage() != 1) return;
  for (int n = 1; n <= kColourCount; ++n) draw::AddTarget(into, Tr(kSwatchNames[n - 1]), Swatch(n));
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
  DrawUncountedFrame(dc, Tr(u"Choose a Symbol:"), kUpdatesTab, false);
  draw::DrawSingleScaled(dc, kSymbolPicture, SymbolOrigin());
  const UpdatesLayout& g = Layout();
  DrawGameText(dc, Tr(g.symbolWords), kBlack, g.symbolIntro, kGameFont, draw::kAlignCentre);
}

// Translators: the parts of the symbols' picture, read out by the browser's mirror.
constexpr std::array<std::u16string_view, 5> kSymbolNames = {TrNoop(u"Squares"), TrNoop(u"Rectangles"),
                                                             TrNoop(u"Triangles"), TrNoop(u"Circles"),
                                                             TrNoop(u"Squiggles")};

// Moves an area from the picture's coordinates to the screen's. In portrait the fourth, the
// circles, becomes {45 + 78, 80 + 71, 45 + 150, 80 + 142} = {123, 151, 195, 222}.
RECT SymbolArea(int n) {
  const POINT o = SymbolOrigin();
  const RECT a = kSymbolAreas[n - 1];
  return RECT{o.x + a.left, o.y + a.top, o.x + a.right, o.y + a.bottom};
}

void SymbolTestTargets(draw::Targets& into) {
  if (GamePage() == 2) return draw::AddScrollTargets(into, Placement::Screen);
  if (GamePage() != 1) return;
  for (int n = 1; n <= static_cast<int>(kSymbolAreas.size()); ++n) draw::AddTarget(into, Tr(kSymbolNames[n - 1]), SymbolArea(n));
}

void SymbolTestPenDown(int x, int y) {
  if (GamePage() == 2) return draw::ScrollTap(x, y);
  if (GamePage() != 1) return;
  // The area's position becomes the choice, so kSymbolAreas, kSymbolNames and the numbered
  // "games/symbol" texts must keep one order.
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
  // A reference, not a copy: the bitmap must live as long as the table does.
  const draw::SingleBitmap& bitmap;
  int top;        // screens 320 units high
  int raisedTop;  // screens 240 units high
};

// Page 1 is the introduction, so page n shows entry n - 2: the last page, 5, shows entry 3.
constexpr std::array<StressPicture, 4> kStressPictures = {{
    {draw::bitmaps::kStress1, 70, 50},
    {draw::bitmaps::kStress2, 75, 56},
    {draw::bitmaps::kStress3, 90, 80},
    {draw::bitmaps::kStress4, 75, 56},
}};

// Where a picture lies on the screen, in device pixels: each picture pixel
// a logical unit.
POINT StressPictureAt(const StressPicture& p) {
  // The corner is in logical units; StressPictureRect does the conversion to pixels. The second
  // picture's top is 75, or 56 where the layout is raised.
  const UpdatesLayout& g = Layout();
  return {g.stressLeft, g.raised ? p.raisedTop : p.top};
}
// The corner goes through ToDevice and the size is multiplied by the scale: at scale 2, a bitmap
// 100 pixels wide covers 200 on the screen.
RECT StressPictureRect(const StressPicture& p) {
  const POINT at = core::ToDevice(StressPictureAt(p), Placement::Screen);
  const int scale = core::Scale();
  return RECT{at.x, at.y, at.x + p.bitmap.width * scale, at.y + p.bitmap.height * scale};
}

void PaintStressIntroduction(HDC dc) {
  // The rows of the two sentences' lines, the first in black, the second in red.
  struct Row {
    int top;
    int bottom;
  };
  // Tops are 18 apart within a sentence, and the second sentence begins 20 below the last black
  // row. The boxes overlap, so it is the tops that space the lines.
  static constexpr Row kBlackRows[] = {{44, 110}, {62, 110}, {80, 110}};
  static constexpr Row kRedRows[] = {{100, 120}, {118, 140}, {136, 180}};
  const UpdatesLayout& g = Layout();
  const int d = g.stressTextDrop;
  const auto drawLines = [&](std::u16string_view text, std::span<const Row> rows, COLORREF colour) {
    // The number of rows is passed along because the loop reads one line for each row.
    const auto lines = TextLines(text, rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
      DrawGameText(dc, lines[i], colour, {g.stressTextLeft, rows[i].top + d, g.stressTextRight, rows[i].bottom + d},
                   kGameFont, draw::kAlignCentre);
  };
  // Translators: each drawn on three lines; keep the two line breaks.
  drawLines(Tr(u"The pictures you will see\nare used to test the level of\nstress a person can handle."), kBlackRows, kBlack);
  drawLines(Tr(u"The slower the pictures move,\nthe better your ability of\nhandling stress."), kRedRows, kRed);
}

void PaintStressPictures(HDC dc) {
  const int page = GamePage();
  // This check also guards the table: page - 2 is a valid index only for pages 2 to 5.
  if (page < 1 || page > kStressPages) return;
  // Translators: %s is the picture's number, 1 to 4.
  const std::u16string title =
      page == 1 ? std::u16string(Tr(u"Stress Pictures:")) : content::Format(Tr(u"Stress Picture %s:"), {Digits(page - 1)});
  // The picture is opaque: the page is left white only around it.
  std::vector<RECT> picture;
  if (page > 1) picture.push_back(StressPictureRect(kStressPictures[page - 2]));
  // Must run before the button positions are read below, and needs the picture's rectangle
  // beforehand to leave that area out of the white.
  DrawUncountedFrame(dc, title, kStressTab, false, picture);
  // The frame drew Home alone; these pages add their own arrows where it
  // placed them.
  const POINT next = draw::buttons.ButtonPos2;
  const POINT previous = draw::buttons.ButtonPos3;
  // The first page has no left arrow and the last no right one, the same limits StressNext,
  // StressPrevious and StressTargets apply.
  if (page < kStressPages)
    draw::DrawPairTransparent(dc, draw::bitmaps::kArrowRight, next, draw::kPinkKey, Placement::Screen);
  if (page > 1)
    draw::DrawPairTransparent(dc, draw::bitmaps::kArrowLeft, previous, draw::kPinkKey, Placement::Screen);
  if (page == 1) return PaintStressIntroduction(dc);
  const StressPicture& p = kStressPictures[page - 2];
  // Page 3, for example, is titled as picture 2 and draws kStressPictures[1].
  draw::DrawSingleScaled(dc, p.bitmap, StressPictureAt(p));
}

// The arrows these pages draw themselves.
void StressTargets(draw::Targets& into) {
  const int page = GamePage();
  if (page < 1 || page > kStressPages) return;
  // Reads the places the frame set when the page was painted, under the same page conditions as
  // the arrows, so no target stands where no arrow is drawn.
  if (page < kStressPages) draw::AddTarget(into, Tr(u"Next"), draw::NavButtonRect(draw::buttons.ButtonPos2));
  if (page > 1) draw::AddTarget(into, Tr(u"Previous"), draw::NavButtonRect(draw::buttons.ButtonPos3));
}

void StressNext() {
  // Stops at the fifth page: there is no result page to go on to.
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

// The entries are matched by position: paint, pen down, next, previous, entry, one left null by
// all four tests, then targets. This is the only one of the four with an entry handler, as the
// others take no typed text.
const Game kChineseTest{PaintChinese, ChinesePenDown, ChineseNext, ChinesePrevious, ChineseEntry, nullptr, ChineseTargets};
// Next and previous are null here and in the symbol test, because the tap that makes the choice is
// what turns the page.
const Game kColourTest{PaintColourTest, ColourTestPenDown, nullptr, nullptr, nullptr, nullptr, ColourTestTargets};
const Game kSymbolTest{PaintSymbolTest, SymbolTestPenDown, nullptr, nullptr, nullptr, nullptr, SymbolTestTargets};
// No pen-down handler: the pictures themselves do not react to taps, and the pages are turned by
// next and previous alone.
const Game kStressPictures{PaintStressPictures, nullptr, StressNext, StressPrevious, nullptr, nullptr, StressTargets};

}  // namespace games
