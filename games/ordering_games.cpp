// The Saffron personality test (GameIndex 3) and the priorities order test
// (GameIndex 4): typed ranks and words, read back as priorities in life.
#include <array>

#include "content/content.h"
#include "content/language.h"
#include "draw/palette.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "games/games.h"
#include "games/runner.h"
#include "draw/keyboard.h"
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

// Runs two tests in which the player types answers into five boxes a page, and turns them into a
// result text. Painting a page of ranks fills in default digits, a tap selects a box or opens the
// keyboard, the entry hook checks the typed text and stores it in a slot, and Next checks the
// slots before it turns the page. The result page reads the same slots back, with ranks in slots
// 1-5 and the words of Saffron in slots 6-15. Painting, taps and targets take their boxes from one
// function per test, so the three agree on positions.
bool IsRankDigit(std::u16string_view text) { return text.size() == 1 && text[0] >= u'1' && text[0] <= u'5'; }

// The default order fills an untouched page, with its first field selected.
void DefaultRanks() {
  // Painting calls this every time, so the test keeps typed ranks from being overwritten. Only
  // slot 1 is looked at: once it holds something, the other four are left as they are.
  if (!SlotText(1).empty()) return;
  for (int slot = 1; slot <= 5; ++slot) SetSlot(slot, std::u16string(1, static_cast<char16_t>(u'0' + slot)));
  entry.EditField = 1;
}

// Each slot is checked on its own, so repeated digits pass: 1, 1, 2, 3, 4 is accepted. The result
// texts then have no line for rank 5.
bool RanksValid() {
  for (int slot = 1; slot <= 5; ++slot)
    if (!IsRankDigit(SlotText(slot))) return false;
  return true;
}

// Both ends are included. An empty slot fails, while a single space counts as filled.
bool SlotsFilled(int first, int last) {
  for (int slot = first; slot <= last; ++slot)
    if (SlotText(slot).empty()) return false;
  return true;
}

// The first of slots 1-5 holding the rank r, or 0.
int SlotOfRank(int r) {
  // Slots are searched in ascending order, so when two hold the same digit the lower slot is found
  // and the other has no line in the result.
  for (int slot = 1; slot <= 5; ++slot)
    if (SlotText(slot) == std::u16string(1, static_cast<char16_t>(u'0' + r))) return slot;
  return 0;
}

constexpr draw::Font kIntroFont{15, draw::kBold};
constexpr draw::Font kItemFont{15, draw::kHeavy};
constexpr draw::Font kSituationFont{13, draw::kHeavy};
constexpr int kFieldPitch = 22;

void Label(HDC dc, std::u16string_view text, draw::Font font, const RECT& r) {
  draw::DrawFontText(dc, text, font, draw::kBlack, draw::kWhite, r, true, draw::kAlignLeft);
}

// Whether field i (0-4) of the page is the selected one.
bool Selected(int i) { return entry.EditField == i + 1; }

// Selects a field or, when it is selected already, opens the keyboard.
void TapField(int field, const std::array<RECT, 5>& boxes, int slot, std::u16string_view prompt) {
  if (entry.EditField != field) {
    entry.EditField = field;
    for (const RECT& b : boxes) core::InvalidateLogicalRect(b);
  } else {
    draw::OpenKeyboard(prompt, SlotText(slot));
  }
}

// --- Saffron -------------------------------------------------------------------

// Each item's name beside its field and what it stands for in the result
// (for slots 6-15, the heading of the word typed for it), in English; both
// are translated where they are shown.
struct SaffronItem {
  std::u16string_view label;
  std::u16string_view result;
};

constexpr std::array<SaffronItem, 16> kSaffron = {{
    {u"", u""},
    {TrNoop(u"Cow"), TrNoop(u"Career")},
    {TrNoop(u"Sheep"), TrNoop(u"Love")},
    {TrNoop(u"Pig"), TrNoop(u"Money")},
    {TrNoop(u"Tiger"), TrNoop(u"Pride")},
    {TrNoop(u"Horse"), TrNoop(u"Family")},
    {TrNoop(u"Dog"), TrNoop(u"1) Your own personality:")},
    {TrNoop(u"Rat"), TrNoop(u"2) Personality of your partner:")},
    {TrNoop(u"Sea"), TrNoop(u"3) Personality of your enemies:")},
    {TrNoop(u"Cat"), TrNoop(u"4) How you interpret SEX:")},
    {TrNoop(u"Coffee"), TrNoop(u"5) Your own life:")},
    {TrNoop(u"Yellow"), TrNoop(u"1) Someone you will never forget:")},
    {TrNoop(u"Red"), TrNoop(u"2) Som. who is your true friend :")},
    {TrNoop(u"Green"), TrNoop(u"3) Someone that you really love:")},
    {TrNoop(u"Orange"), TrNoop(u"4) Your twin soul:")},
    {TrNoop(u"White"), TrNoop(u"5) Someone you will remember for the rest of your life:")},
}};

// The headings of slots first..last, each above the word typed for it,
// with a blank line between them.
void AppendDescriptions(int first, int last) {
  auto& b = core::stores.GameTextBuffer;
  for (int slot = first; slot <= last; ++slot) {
    if (slot != first) b.Append(u"\n");
    b.Append(Tr(kSaffron[slot].result));
    b.Append(u"\n      ");
    b.Append(SlotText(slot));
  }
}

// The Saffron pages: page 1 ranks five animals, pages 2 and 3 take a word
// for each of five things; their request above, the fields (kFieldPitch
// apart) lower by a drop that depends on the page and the mode, and the
// items' names beside them.
constexpr int kSaffronPages = 3;
constexpr int kSaffronTab = 14;
struct SaffronPage {
  RECT request;
  RECT firstField;  // before the drop
  std::array<RECT, 5> items;
};
constexpr std::array<SaffronPage, kSaffronPages> kSaffronPageLayouts = {{
    {{10, 44, 230, 84},
     {10, 90, 32, 110},
     {{{46, 92, 230, 114}, {46, 114, 230, 134}, {46, 136, 230, 156}, {46, 158, 230, 178}, {46, 180, 230, 200}}}},
    {{10, 44, 230, 84},
     {90, 90, 230, 110},
     {{{10, 92, 194, 114}, {10, 114, 194, 134}, {10, 136, 194, 156}, {10, 158, 194, 178}, {10, 180, 194, 200}}}},
    {{10, 40, 230, 124},
     {90, 90, 230, 110},
     {{{10, 110, 230, 140}, {10, 130, 230, 160}, {10, 150, 230, 180}, {10, 170, 230, 200}, {10, 190, 230, 220}}}},
}};
// How far each page's fields lie lower, by mode.
using SaffronDrops = std::array<int, kSaffronPages>;
constexpr SaffronDrops kSaffronDrop{3, 2, 13}, kSaffronLandscapeDrop{0, 2, 16};
constexpr core::ByMode<SaffronDrops> kSaffronDrops =
    core::SameWhenDoubled<SaffronDrops>(kSaffronDrop, kSaffronLandscapeDrop, kSaffronDrop, {0, 0, 15});

const SaffronPage& SaffronLayout(int page) { return kSaffronPageLayouts[page - 1]; }
int SaffronFieldOffset(int page) { return kSaffronDrops[Mode()][page - 1]; }

// The field boxes of a Saffron page (1-3).
std::array<RECT, 5> SaffronBoxes(int page) {
  const RECT first = core::Moved(SaffronLayout(page).firstField, {0, SaffronFieldOffset(page)});
  std::array<RECT, 5> boxes{};
  for (int i = 0; i < static_cast<int>(boxes.size()); ++i) boxes[i] = core::RowOf(first, kFieldPitch, i);
  return boxes;
}

// Field f of a page is stored in slot first + f - 1, so field 3 of page 2 is slot 8, Sea.
int SaffronFirstSlot(int page) { return page == 1 ? 1 : page == 2 ? 6 : 11; }

void ComposeSaffron() {
  auto& b = core::stores.GameTextBuffer;
  b.Append(Tr(u"Your priorities in life are:"));
  b.Append(u"\n");
  for (int r = 1; r <= 5; ++r) {
    const int slot = SlotOfRank(r);
    if (!slot) continue;
    b.Append(std::u16string(1, static_cast<char16_t>(u'0' + r)) + u") ");
    b.Append(Tr(kSaffron[slot].result));
    b.Append(u"\n");
  }
  b.Append(u"\n");
  b.Append(Tr(u"YOUR DESCRIPTIONS:"));
  b.Append(u"\n");
  AppendDescriptions(6, 10);
  b.Append(u"\n\n");
  b.Append(Tr(u"COLOURS & PERSONS:"));
  b.Append(u"\n");
  AppendDescriptions(11, 15);
}

void PaintSaffron(HDC dc) {
  const int page = GamePage();
  if (page == 4) {
    DrawResultPage(dc, ComposeSaffron);
    return;
  }
  if (page < 1 || page > 3) return;
  const SaffronPage& g = SaffronLayout(page);
  DrawCountedFrame(dc, Tr(u"Saffron:"), kSaffronTab, page, kSaffronPages, true);
  runner.FieldOffset = SaffronFieldOffset(page);
  static constexpr std::array<std::u16string_view, 2> kRequests = {
      TrNoop(u"Put the following 5 animals in the order of your preference."),
      TrNoop(u"Write one word that describes each one of the following:")};
  if (page < kSaffronPages) Label(dc, Tr(kRequests[page - 1]), kIntroFont, g.request);
  else Label(dc, content::Text("games/saffron-page3.txt"), kIntroFont, g.request);
  if (page == 1) DefaultRanks();
  const std::array<RECT, 5> boxes = SaffronBoxes(page);
  const int first = SaffronFirstSlot(page);
  for (int i = 0; i < static_cast<int>(boxes.size()); ++i) DrawAnswerField(dc, first + i, boxes[i], Selected(i));
  for (int i = 0; i < static_cast<int>(g.items.size()); ++i) Label(dc, Tr(kSaffron[first + i].label), kItemFont, g.items[i]);
}

void SaffronPenDown(int x, int y) {
  const int page = GamePage();
  if (page == 4) {
    draw::ScrollTap(x, y);
    return;
  }
  if (page < 1 || page > 3) return;
  const std::array<RECT, 5> boxes = SaffronBoxes(page);
  // Translators: the keyboard's prompts for a rank, a word and a name.
  static constexpr std::u16string_view kPrompts[] = {TrNoop(u"Number"), TrNoop(u"Word"), TrNoop(u"Name")};
  for (int i = 0; i < 5; ++i)
    if (Inside(x, y, boxes[i])) {
      TapField(i + 1, boxes, SaffronFirstSlot(page) + i, Tr(kPrompts[page - 1]));
      return;
    }
}

// A typed field by what it asks for and what it holds.
void AddFieldTarget(draw::Targets& into, std::u16string_view label, int slot, const RECT& box) {
  draw::AddTarget(into, FieldLabel(label, SlotText(slot)), box);
}

void SaffronTargets(draw::Targets& into) {
  const int page = GamePage();
  if (page == 4) return draw::AddScrollTargets(into, core::Placement::Screen);
  if (page < 1 || page > 3) return;
  const std::array<RECT, 5> boxes = SaffronBoxes(page);
  const int first = SaffronFirstSlot(page);
  for (int i = 0; i < 5; ++i) AddFieldTarget(into, Tr(kSaffron[first + i].label), first + i, boxes[i]);
}

void SaffronNext() {
  switch (GamePage()) {
    case 1:
      if (!RanksValid()) return ShowMessage(Tr(u"Use only number 1 to 5!"));
      break;
    case 2:
      if (!SlotsFilled(6, 10)) return ShowMessage(Tr(u"Write in all fields."));
      break;
    case 3:
      if (!SlotsFilled(11, 15)) return ShowMessage(Tr(u"Write in all fields."));
      break;
    default: return;
  }
  entry.EditField = 1;
  ++GamePage();
  core::RepaintAll();
}

// Pages 1 and 4 do not step back, so the result cannot be left this way. The selected field number
// is kept.
void SaffronPrevious() {
  if (GamePage() != 2 && GamePage() != 3) return;
  --GamePage();
  core::RepaintAll();
}

std::u16string_view SaffronEntry(std::u16string_view text) {
  const int page = GamePage();
  const int field = entry.EditField;
  if (page < 1 || page > 3 || field < 1 || field > 5) return {};
  if (page == 1 && !IsRankDigit(text)) return Tr(u"Input a number from 1-5.");
  if (page > 1 && text.size() > 10) return Tr(u"The word is too big!");
  SetSlot(SaffronFirstSlot(page) + field - 1, text);
  return {};
}

// Covers the three question pages and the result page.
bool SaffronHomeActive() { return GamePage() >= 1 && GamePage() <= 4; }

// --- Priorities ----------------------------------------------------------------

constexpr std::array<std::u16string_view, 6> kPriorities = {
    u"", TrNoop(u"Family"), TrNoop(u"Sex"), TrNoop(u"Wealth"), TrNoop(u"Friends & Relatives"), TrNoop(u"Career & Job")};
// A result line by rank: the rank and the priority in that place.
constexpr std::array<std::u16string_view, 6> kRankedPriorities = {
    u"", TrNoop(u"1st) %s"), TrNoop(u"2nd) %s"), TrNoop(u"3rd) %s"), TrNoop(u"4th) %s"), TrNoop(u"5th) %s")};

// The priorities page: three lines of the question, five rank fields
// beside six lines of situations (the second takes two lines), all lower
// by a drop that depends on the mode.
constexpr int kPrioritiesTab = 12;
constexpr int kFirstRankSlot = 1;  // the ranks are in slots 1-5
constexpr std::array<RECT, 3> kPrioritiesQuestion = {{{10, 44, 230, 100}, {10, 64, 230, 100}, {10, 84, 230, 104}}};
constexpr std::array<RECT, 5> kPriorityFields = {
    {{10, 90, 32, 110}, {10, 112, 32, 132}, {10, 156, 32, 176}, {10, 178, 32, 198}, {10, 200, 32, 220}}};
constexpr std::array<RECT, 6> kSituationLines = {{{46, 90, 230, 110},
                                                  {46, 112, 230, 132},
                                                  {46, 134, 230, 154},
                                                  {46, 156, 230, 176},
                                                  {46, 178, 230, 198},
                                                  {46, 200, 230, 220}}};
constexpr int kTallDrop = 40, kLowDrop = 20;
constexpr core::ByMode<int> kPrioritiesDrops = core::SameWhenDoubled<int>(kTallDrop, kLowDrop, kLowDrop, kTallDrop);

int PrioritiesFieldOffset() { return kPrioritiesDrops[Mode()]; }
RECT Dropped(const RECT& r) { return core::Moved(r, {0, PrioritiesFieldOffset()}); }

std::array<RECT, 5> PriorityBoxes() {
  std::array<RECT, 5> boxes{};
  for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i] = Dropped(kPriorityFields[i]);
  return boxes;
}

// The situations, in English, as the fields' names.
constexpr std::array<std::u16string_view, 5> kSituations = {
    TrNoop(u"The baby is crying."), TrNoop(u"Clothes have spread out, it has started raining."),
    TrNoop(u"Water flowing from tap"), TrNoop(u"Doorbell is ringing."), TrNoop(u"Phone bell is ringing.")};

void ComposePriorities() {
  auto& b = core::stores.GameTextBuffer;
  b.Append(Tr(u"Each action reflects your priorities that you have set in your life:"));
  b.Append(u"\n\n");
  b.Append(Tr(u"YOUR PRIORITIES IN LIFE:"));
  b.Append(u"\n");
  for (int r = 1; r <= 5; ++r) {
    const int slot = SlotOfRank(r);
    if (!slot) continue;
    // Translators: %s is one of the priorities (Family, Sex, Wealth, ...).
    b.Append(content::Format(Tr(kRankedPriorities[r]), {Tr(kPriorities[slot])}));
    b.Append(u"\n");
  }
  b.Append(content::Text("games/priorities-closing.txt"));
}

void PaintPriorities(HDC dc) {
  if (GamePage() == 2) {
    DrawResultPage(dc, ComposePriorities);
    return;
  }
  if (GamePage() != 1) return;
  DrawUncountedFrame(dc, Tr(u"Correct Order:"), kPrioritiesTab, true);
  runner.FieldOffset = PrioritiesFieldOffset();
  // Translators: drawn on three lines; keep the two line breaks.
  const auto question = TextLines(Tr(u"What would you do first\nif you are in a situation\nlike: (Change the order)"),
                                  kPrioritiesQuestion.size());
  for (std::size_t i = 0; i < kPrioritiesQuestion.size(); ++i) Label(dc, question[i], kIntroFont, kPrioritiesQuestion[i]);
  DefaultRanks();
  const std::array<RECT, 5> boxes = PriorityBoxes();
  for (int i = 0; i < static_cast<int>(boxes.size()); ++i) DrawAnswerField(dc, kFirstRankSlot + i, boxes[i], Selected(i));
  // The second situation takes two lines.
  // Translators: drawn on two lines; keep the line break.
  const auto rain = TextLines(Tr(u"Clothes have spread out\nit has started raining."), 2);
  const std::array<std::u16string_view, 6> lines = {Tr(kSituations[0]), rain[0], rain[1], Tr(kSituations[2]),
                                                    Tr(kSituations[3]), Tr(kSituations[4])};
  for (std::size_t i = 0; i < lines.size(); ++i) Label(dc, lines[i], kSituationFont, Dropped(kSituationLines[i]));
}

void PrioritiesTargets(draw::Targets& into) {
  if (GamePage() == 2) return draw::AddScrollTargets(into, core::Placement::Screen);
  if (GamePage() != 1) return;
  const std::array<RECT, 5> boxes = PriorityBoxes();
  for (int i = 0; i < 5; ++i) AddFieldTarget(into, Tr(kSituations[i]), i + 1, boxes[i]);
}

void PrioritiesPenDown(int x, int y) {
  if (GamePage() == 2) {
    draw::ScrollTap(x, y);
    return;
  }
  if (GamePage() != 1) return;
  const std::array<RECT, 5> boxes = PriorityBoxes();
  for (int i = 0; i < 5; ++i)
    if (Inside(x, y, boxes[i])) {
      TapField(i + 1, boxes, i + 1, Tr(u"Number"));
      return;
    }
}

void PrioritiesNext() {
  if (GamePage() != 1) return;
  // The message names 6 though only 1 to 5 are accepted.
  if (!RanksValid()) return ShowMessage(Tr(u"Use only number 1 to 6."));
  entry.EditField = 1;
  GamePage() = 2;
  core::RepaintAll();
}

std::u16string_view PrioritiesEntry(std::u16string_view text) {
  if (GamePage() != 1 || entry.EditField < 1 || entry.EditField > 5) return {};
  if (!IsRankDigit(text)) return Tr(u"Input a number from 1-5.");
  SetSlot(entry.EditField, text);
  return {};
}


}  // namespace

// The hooks are given by position, in the order in which Game declares them.
const Game kSaffronTest{PaintSaffron,    SaffronPenDown,    SaffronNext,      SaffronPrevious,
                        SaffronEntry,    SaffronHomeActive, SaffronTargets};
// There is no previous hook, as the single question page is followed only by the result.
const Game kPrioritiesTest{PaintPriorities, PrioritiesPenDown, PrioritiesNext,   nullptr,
                           PrioritiesEntry, FirstTwoPages,     PrioritiesTargets};

}  // namespace games
