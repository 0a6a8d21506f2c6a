// The Saffron personality test (GameIndex 3) and the priorities order test
// (GameIndex 4): typed ranks and words, read back as priorities in life.
#include <array>

#include "content/content.h"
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

namespace {

using core::Mode;

bool IsRankDigit(std::u16string_view text) { return text.size() == 1 && text[0] >= u'1' && text[0] <= u'5'; }

// The default order fills an untouched page, with its first field selected.
void DefaultRanks() {
  if (!SlotText(1).empty()) return;
  for (int slot = 1; slot <= 5; ++slot) SetSlot(slot, std::u16string(1, static_cast<char16_t>(u'0' + slot)));
  entry.EditField = 1;
}

bool RanksValid() {
  for (int slot = 1; slot <= 5; ++slot)
    if (!IsRankDigit(SlotText(slot))) return false;
  return true;
}

bool SlotsFilled(int first, int last) {
  for (int slot = first; slot <= last; ++slot)
    if (SlotText(slot).empty()) return false;
  return true;
}

// The first of slots 1-5 holding the rank r, or 0.
int SlotOfRank(int r) {
  for (int slot = 1; slot <= 5; ++slot)
    if (SlotText(slot) == std::u16string(1, static_cast<char16_t>(u'0' + r))) return slot;
  return 0;
}

void Label(HDC dc, std::u16string_view text, int height, int weight, const RECT& r) {
  draw::DrawFontText(dc, text, {height, weight}, draw::kBlack, draw::kWhite, r, true, draw::kAlignLeft);
}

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

struct SaffronItem {
  const char16_t* label;
  const char16_t* result;
};

constexpr std::array<SaffronItem, 16> kSaffron = {{
    {u"", u""},
    {u"Cow", u"Career"},
    {u"Sheep", u"Love"},
    {u"Pig", u"Money"},
    {u"Tiger", u"Pride"},
    {u"Horse", u"Family"},
    {u"Dog", u"1) Your own personality:\n      "},
    {u"Rat", u"\n2) Personality of your partner:\n      "},
    {u"Sea", u"\n3) Personality of your enemies:\n      "},
    {u"Cat", u"\n4) How you interpret SEX:\n      "},
    {u"Coffee", u"\n5) Your own life:\n      "},
    {u"Yellow", u"1) Someone you will never forget:\n      "},
    {u"Red", u"\n2) Som. who is your true friend :\n      "},
    {u"Green", u"\n3) Someone that you really love:\n      "},
    {u"Orange", u"\n4) Your twin soul:\n      "},
    {u"White", u"\n5) Someone you will remember for the rest of your life:\n      "},
}};

int SaffronFieldOffset(int page) {
  const core::DisplayMode mode = core::Mode();
  const bool landscape = core::IsLandscape(mode);
  switch (page) {
    case 1: return mode == core::DisplayMode::kLargeSquare || landscape ? 0 : 3;
    case 2: return mode == core::DisplayMode::kLargeSquare ? 0 : 2;
    default: return mode == core::DisplayMode::kLargeSquare ? 15 : landscape ? 16 : 13;
  }
}

// The field boxes of a Saffron page; page 1 holds ranks, pages 2 and 3 words.
std::array<RECT, 5> SaffronBoxes(int page) {
  const int offset = SaffronFieldOffset(page);
  const int left = page == 1 ? 10 : 90, right = page == 1 ? 32 : 230;
  std::array<RECT, 5> boxes{};
  for (int i = 0; i < 5; ++i) boxes[i] = RECT{left, offset + 90 + 22 * i, right, offset + 110 + 22 * i};
  return boxes;
}

int SaffronFirstSlot(int page) { return page == 1 ? 1 : page == 2 ? 6 : 11; }

void ComposeSaffron() {
  auto& b = core::stores.GameTextBuffer;
  b.Append(u"Your priorities in life are:\n");
  for (int r = 1; r <= 5; ++r) {
    const int slot = SlotOfRank(r);
    if (!slot) continue;
    b.Append(std::u16string(1, static_cast<char16_t>(u'0' + r)) + u") ");
    b.Append(kSaffron[slot].result);
    b.Append(u"\n");
  }
  b.Append(u"\nYOUR DESCRIPTIONS:\n");
  for (int slot = 6; slot <= 10; ++slot) {
    b.Append(kSaffron[slot].result);
    b.Append(SlotText(slot));
  }
  b.Append(u"\n\nCOLOURS & PERSONS:\n");
  for (int slot = 11; slot <= 15; ++slot) {
    b.Append(kSaffron[slot].result);
    b.Append(SlotText(slot));
  }
}

void PaintSaffron(HDC dc) {
  const int page = GamePage();
  if (page == 4) {
    DrawResultPage(dc, ComposeSaffron);
    return;
  }
  if (page < 1 || page > 3) return;
  draw::DrawGameFrame(dc, u"Saffron:", 14, true, page, 3, true, true);
  runner.FieldOffset = SaffronFieldOffset(page);
  if (page == 1) {
    Label(dc, u"Put the following 5 animals in the order of your preference.", 15, 700, {10, 44, 230, 84});
    DefaultRanks();
  } else if (page == 2) {
    Label(dc, u"Write one word that describes each one of the following:", 15, 700, {10, 44, 230, 84});
  } else {
    Label(dc, content::Text("games/saffron-page3.txt"), 15, 700, {10, 40, 230, 124});
  }
  const std::array<RECT, 5> boxes = SaffronBoxes(page);
  const int first = SaffronFirstSlot(page);
  for (int i = 0; i < 5; ++i) DrawAnswerField(dc, first + i, boxes[i], entry.EditField == i + 1);
  static constexpr RECT kPage1Labels[] = {
      {46, 92, 230, 114}, {46, 114, 230, 134}, {46, 136, 230, 156}, {46, 158, 230, 178}, {46, 180, 230, 200}};
  static constexpr RECT kPage3Labels[] = {
      {10, 110, 230, 140}, {10, 130, 230, 160}, {10, 150, 230, 180}, {10, 170, 230, 200}, {10, 190, 230, 220}};
  for (int i = 0; i < 5; ++i) {
    const RECT r = page == 1 ? kPage1Labels[i] : page == 2 ? OffsetRect(kPage1Labels[i], -36, 0) : kPage3Labels[i];
    Label(dc, kSaffron[first + i].label, 15, 900, r);
  }
}

void SaffronPenDown(int x, int y) {
  const int page = GamePage();
  if (page == 4) {
    draw::ScrollTap(x, y);
    return;
  }
  if (page < 1 || page > 3) return;
  const std::array<RECT, 5> boxes = SaffronBoxes(page);
  static constexpr const char16_t* kPrompts[] = {u"Number", u"Word", u"Name"};
  for (int i = 0; i < 5; ++i)
    if (Inside(x, y, boxes[i])) {
      TapField(i + 1, boxes, SaffronFirstSlot(page) + i, kPrompts[page - 1]);
      return;
    }
}

// A typed field by what it asks for and what it holds.
void AddFieldTarget(draw::Targets& into, std::u16string_view label, int slot, const RECT& box) {
  std::u16string text(label);
  text += u": ";
  text += SlotText(slot);
  draw::AddTarget(into, text, box);
}

void SaffronTargets(draw::Targets& into) {
  const int page = GamePage();
  if (page == 4) return draw::AddScrollTargets(into, core::Placement::Screen);
  if (page < 1 || page > 3) return;
  const std::array<RECT, 5> boxes = SaffronBoxes(page);
  const int first = SaffronFirstSlot(page);
  for (int i = 0; i < 5; ++i) AddFieldTarget(into, kSaffron[first + i].label, first + i, boxes[i]);
}

void SaffronNext() {
  switch (GamePage()) {
    case 1:
      if (!RanksValid()) return ShowMessage(u"Use only number 1 to 5!");
      break;
    case 2:
      if (!SlotsFilled(6, 10)) return ShowMessage(u"Write in all fields.");
      break;
    case 3:
      if (!SlotsFilled(11, 15)) return ShowMessage(u"Write in all fields.");
      break;
    default: return;
  }
  entry.EditField = 1;
  ++GamePage();
  core::RepaintAll();
}

void SaffronPrevious() {
  if (GamePage() != 2 && GamePage() != 3) return;
  --GamePage();
  core::RepaintAll();
}

std::u16string_view SaffronEntry(std::u16string_view text) {
  const int page = GamePage();
  const int field = entry.EditField;
  if (page < 1 || page > 3 || field < 1 || field > 5) return {};
  if (page == 1 && !IsRankDigit(text)) return u"Input a number from 1-5.";
  if (page > 1 && text.size() > 10) return u"The word is too big!";
  SetSlot(SaffronFirstSlot(page) + field - 1, text);
  return {};
}

bool SaffronHomeActive() { return GamePage() >= 1 && GamePage() <= 4; }

// --- Priorities ----------------------------------------------------------------

constexpr std::array<const char16_t*, 6> kPriorities = {u"",       u"Family", u"Sex", u"Wealth", u"Friends & Relatives",
                                                       u"Career & Job"};
constexpr std::array<const char16_t*, 6> kOrdinals = {u"", u"1st", u"2nd", u"3rd", u"4th", u"5th"};

int PrioritiesFieldOffset() {
  const core::DisplayMode mode = core::Mode();
  if (core::IsSmallSquare(mode)) return 20;
  if (core::IsLandscape(mode)) return 20;
  return 40;
}

std::array<RECT, 5> PriorityBoxes() {
  const int offset = PrioritiesFieldOffset();
  std::array<RECT, 5> boxes{};
  static constexpr int kTops[] = {90, 112, 156, 178, 200};
  for (int i = 0; i < 5; ++i) boxes[i] = RECT{10, offset + kTops[i], 32, offset + kTops[i] + 20};
  return boxes;
}

void ComposePriorities() {
  auto& b = core::stores.GameTextBuffer;
  b.Append(u"Each action reflects your priorities that you have set in your life:\n\nYOUR PRIORITIES IN LIFE:\n");
  for (int r = 1; r <= 5; ++r) {
    const int slot = SlotOfRank(r);
    if (!slot) continue;
    b.Append(kOrdinals[r]);
    b.Append(u") ");
    b.Append(kPriorities[slot]);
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
  draw::DrawGameFrame(dc, u"Correct Order:", 12, false, 1, 1, true, true);
  runner.FieldOffset = PrioritiesFieldOffset();
  Label(dc, u"What would you do first", 15, 700, {10, 44, 230, 100});
  Label(dc, u"if you are in a situation", 15, 700, {10, 64, 230, 100});
  Label(dc, u"like: (Change the order)", 15, 700, {10, 84, 230, 104});
  DefaultRanks();
  const std::array<RECT, 5> boxes = PriorityBoxes();
  for (int i = 0; i < 5; ++i) DrawAnswerField(dc, i + 1, boxes[i], entry.EditField == i + 1);
  const int offset = runner.FieldOffset;
  static constexpr std::pair<int, const char16_t*> kLabels[] = {
      {90, u"The baby is crying."},     {112, u"Clothes have spread out"}, {134, u"it has started raining."},
      {156, u"Water flowing from tap"}, {178, u"Doorbell is ringing."},    {200, u"Phone bell is ringing."}};
  for (auto [top, text] : kLabels) Label(dc, text, 13, 900, {46, offset + top, 230, offset + top + 20});
}

constexpr std::array<const char16_t*, 5> kSituations = {u"The baby is crying.", u"Clothes have spread out, it has started raining.",
                                                       u"Water flowing from tap", u"Doorbell is ringing.",
                                                       u"Phone bell is ringing."};

void PrioritiesTargets(draw::Targets& into) {
  if (GamePage() == 2) return draw::AddScrollTargets(into, core::Placement::Screen);
  if (GamePage() != 1) return;
  const std::array<RECT, 5> boxes = PriorityBoxes();
  for (int i = 0; i < 5; ++i) AddFieldTarget(into, kSituations[i], i + 1, boxes[i]);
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
      TapField(i + 1, boxes, i + 1, u"Number");
      return;
    }
}

void PrioritiesNext() {
  if (GamePage() != 1) return;
  // The message names 6 though only 1 to 5 are accepted.
  if (!RanksValid()) return ShowMessage(u"Use only number 1 to 6.");
  entry.EditField = 1;
  GamePage() = 2;
  core::RepaintAll();
}

std::u16string_view PrioritiesEntry(std::u16string_view text) {
  if (GamePage() != 1 || entry.EditField < 1 || entry.EditField > 5) return {};
  if (!IsRankDigit(text)) return u"Input a number from 1-5.";
  SetSlot(entry.EditField, text);
  return {};
}


}  // namespace

const Game kSaffronTest{PaintSaffron,    SaffronPenDown,    SaffronNext,      SaffronPrevious,
                        SaffronEntry,    SaffronHomeActive, SaffronTargets};
const Game kPrioritiesTest{PaintPriorities, PrioritiesPenDown, PrioritiesNext,   nullptr,
                           PrioritiesEntry, FirstTwoPages,     PrioritiesTargets};

}  // namespace games
