// Four short tests, a question page and a result page each: choose an
// animal (GameIndex 5), choose a colour (6), the funeral question (7) and the
// animal order (8).
#include <array>
#include <cstdio>
#include <span>

#include "content/content.h"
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
using core::machine;

namespace {

using core::Mode;
bool Square() { return core::IsSmallSquare(Mode()); }

std::u16string_view File(const char* name, int n = 0) {
  char path[64];
  if (n) std::snprintf(path, sizeof path, "games/%s-%d.txt", name, n);
  else std::snprintf(path, sizeof path, "games/%s.txt", name);
  return content::Text(path);
}

// --- Choose an animal, choose a colour -------------------------------------------

constexpr std::array<const char16_t*, 7> kAnimals = {u"Ox", u"Cat", u"Dog", u"Bear", u"Bird", u"Tiger", u"Horse"};
constexpr std::array<const char16_t*, 7> kColours = {u"Red",   u"White",  u"Blue", u"Silver",
                                                    u"Green", u"Yellow", u"Black"};

bool IsAnimalGame() { return GameIndex() == 5; }

void RedLines(HDC dc, std::array<const char16_t*, 3> lines) {
  const bool landscape = core::IsLandscape(Mode());
  const int tops[] = {landscape ? 38 : 44, landscape ? 56 : 64, landscape ? 74 : 84};
  const int bottoms[] = {100, 100, 104};
  for (int i = 0; i < 3; ++i) DrawGameText(dc, lines[i], kRed, {10, tops[i], 230, bottoms[i]});
}

void PaintChoice(HDC dc) {
  const bool animal = IsAnimalGame();
  if (GamePage() == 2) {
    DrawResultPage(dc, [] {
      const int choice = entry.EditField >= 1 && entry.EditField <= 7 ? entry.EditField : 1;
      auto& b = core::stores.GameTextBuffer;
      if (IsAnimalGame()) {
        const bool self = SlotText(1) != u"2";
        b.Append(self ? u"\nHOW YOU FEEL ABOUT YOURSELF:\n\n" : u"\nWHAT YOU FEEL ABOUT THE PERSON YOU THOUGHT OF:\n\n");
        b.Append(File(self ? "animal-self" : "animal-other", choice));
      } else {
        b.Append(u"\nWHAT KIND OF PERSON YOU ARE:\n\n");
        b.Append(File("colour", choice));
      }
    });
    return;
  }
  if (GamePage() != 1) return;
  draw::DrawGameFrame(dc, animal ? u"Choose Animal:" : u"Choose Colour:", 20, false, 1, 1, true, true);
  if (animal) RedLines(dc, {u"Select one of the following", u"animals for yourself or for", u"another person."});
  else RedLines(dc, {u"Select your car colour and", u"find out what kind of person", u"you are."});
  if (machine.SubState == 0) {
    machine.SubState = 1;
    entry.EditField = 1;
    if (animal) SetSlot(1, u"1");
  }
  const int offset = runner.FieldOffset = TallScreen() ? 25 : 0;
  for (int k = 0; k < 7; ++k) DrawRadioButton(dc, {10, offset + 100 + 20 * k}, entry.EditField == k + 1);
  if (animal) {
    DrawRadioButton(dc, {100, offset + 120}, SlotText(1) == u"1");
    DrawRadioButton(dc, {100, offset + 140}, SlotText(1) == u"2");
  }
  const auto& captions = animal ? kAnimals : kColours;
  for (int k = 0; k < 7; ++k)
    DrawGameText(dc, captions[k], kBlack, {30, offset + 100 + 20 * k, 230, offset + 120 + 20 * k}, kGameHeavyFont);
  if (animal) {
    DrawGameText(dc, u"It is for myself.", kBlack, {120, offset + 120, 230, offset + 140});
    DrawGameText(dc, u"It is for another person close to me. (Think of one)", kBlack, {120, offset + 140, 230, offset + 300});
  }
}

// Where choice k (0-6) and the animal game's "for whom" choice k (0, 1)
// answer.
RECT ChoiceArea(int offset, int k) { return RECT{10, offset + 100 + 20 * k, 29, offset + 116 + 20 * k}; }
RECT ForWhomArea(int offset, int k) { return RECT{100, offset + 120 + 20 * k, 119, offset + 136 + 20 * k}; }

void ChoicePenDown(int x, int y) {
  if (GamePage() == 2) {
    draw::ScrollTap(x, y);
    return;
  }
  if (GamePage() != 1) return;
  const int offset = runner.FieldOffset;
  if (x >= 10 && x <= 29) {
    for (int k = 0; k < 7; ++k) {
      if (!Inside(x, y, ChoiceArea(offset, k))) continue;
      if (entry.EditField != k + 1) {
        entry.EditField = k + 1;
        for (int j = 0; j < 7; ++j) core::InvalidateLogicalRect({10, offset + 100 + 20 * j, 29, offset + 116 + 20 * j});
      }
      return;
    }
  }
  if (IsAnimalGame() && x >= 100 && x <= 119) {
    const bool first = Inside(x, y, ForWhomArea(offset, 0));
    const bool second = Inside(x, y, ForWhomArea(offset, 1));
    if (!first && !second) return;
    SetSlot(1, first ? u"1" : u"2");
    core::InvalidateLogicalRect({100, offset + 120, 119, offset + 136});
    core::InvalidateLogicalRect({100, offset + 140, 119, offset + 156});
  }
}

void ChoiceTargets(draw::Targets& into) {
  if (GamePage() == 2) return draw::AddScrollTargets(into, core::Placement::Screen);
  if (GamePage() != 1) return;
  const int offset = runner.FieldOffset;
  const auto& captions = IsAnimalGame() ? kAnimals : kColours;
  for (int k = 0; k < 7; ++k) {
    std::u16string label = captions[k];
    if (entry.EditField == k + 1) label += u", chosen";
    draw::AddTarget(into, label, ChoiceArea(offset, k));
  }
  if (!IsAnimalGame()) return;
  static constexpr const char16_t* kForWhom[] = {u"It is for myself.", u"It is for another person close to me."};
  for (int k = 0; k < 2; ++k) {
    std::u16string label = kForWhom[k];
    if (SlotText(1) == (k == 0 ? u"1" : u"2")) label += u", chosen";
    draw::AddTarget(into, label, ForWhomArea(offset, k));
  }
}

void ChoiceNext() {
  if (GamePage() != 1) return;
  GamePage() = 2;
  core::RepaintAll();
}

// --- The funeral question ---------------------------------------------------------

RECT FuneralAnswerBox() {
  const int offset = TallScreen() ? 40 : 0;
  return {10, offset + 210, 230 + 2 * CentreShift(), offset + 230};
}

void PaintFuneral(HDC dc) {
  if (GamePage() == 2) {
    DrawResultPage(dc, [] {
      auto& b = core::stores.GameTextBuffer;
      b.Append(u"\nWRONG ANSWER:\n");
      b.Append(File("funeral-expected"));
      b.Append(u"YOUR ANSWER:\n");
      b.Append(SlotText(1));
      b.Append(File("funeral-closing"));
    });
    return;
  }
  if (GamePage() != 1) return;
  draw::DrawGameFrame(dc, u"Funeral:", 20, false, 1, 1, true, true);
  runner.FieldOffset = TallScreen() ? 40 : 0;
  DrawGameText(dc, File(Square() ? "funeral-story-compact" : "funeral-story"), kBlack, {10, 58, 230, 190});
  if (SlotText(1).empty()) {
    SetSlot(1, u"Answer here");
    entry.EditField = 1;
  }
  DrawAnswerField(dc, 1, FuneralAnswerBox(), entry.EditField == 1);
  DrawGameText(dc, u"This is a story about a girl:", kRed, {10, 40, 230, 60});
  DrawGameText(dc, u"What was her motive?", kRed, TallScreen() ? RECT{10, 230, 230, 250} : RECT{10, 190, 230, 210}, kGameSmallFont);
}

void FuneralPenDown(int x, int y) {
  if (GamePage() == 2) {
    draw::ScrollTap(x, y);
    return;
  }
  if (GamePage() == 1 && Inside(x, y, FuneralAnswerBox())) draw::OpenKeyboard(u"Motive", SlotText(1));
}

// --- The animal order -------------------------------------------------------------

RECT AnimalOrderBox(int k) {
  const int offset = TallScreen() ? 50 : 10;
  return {50, offset + 146 + 22 * (k - 1), 210, offset + 166 + 22 * (k - 1)};
}

void PaintAnimalOrder(HDC dc) {
  if (GamePage() == 2) {
    DrawResultPage(dc, [] {
      auto& b = core::stores.GameTextBuffer;
      static constexpr const char16_t* kHeads[] = {u"\n1st ANIMAL: ", u"\n\n2nd ANIMAL: ", u"\n\n3rd ANIMAL: "};
      for (int k = 1; k <= 3; ++k) {
        b.Append(kHeads[k - 1]);
        b.Append(SlotText(k));
        b.Append(File("animal-order", k));
      }
    });
    return;
  }
  if (GamePage() != 1) return;
  draw::DrawGameFrame(dc, u"Animal Order:", 20, false, 1, 1, true, true);
  const int offset = runner.FieldOffset = TallScreen() ? 50 : 10;
  struct Line {
    const char16_t* text;
    RECT box;
  };
  static constexpr Line kSquare[] = {{u"Please write 3 animals you like a lot,", {10, 44, 320, 100}},
                                     {u"(beginning from what you like most)", {10, 62, 320, 100}},
                                     {u"writing at them characterizations", {10, 80, 320, 104}},
                                     {u"that come in your mind.", {10, 98, 320, 124}}};
  static constexpr Line kWide[] = {{u"Please write 3 animals you like a lot,", {10, 44, 320, 100}},
                                   {u"(beginning from what you like most)", {10, 62, 320, 100}},
                                   {u"attributing at them characterizations", {10, 80, 320, 104}},
                                   {u"that come spontaneously in your mind.", {10, 98, 320, 124}}};
  static constexpr Line kTall[] = {{u"Please write 3 animals you", {10, 44, 230, 100}},
                                   {u"like a lot, (beginning from", {10, 62, 230, 100}},
                                   {u"what you like most)", {10, 80, 230, 104}},
                                   {u"attributing at them", {10, 98, 230, 124}},
                                   {u"characterizations that come", {10, 116, 230, 144}},
                                   {u"spontaneously in your mind.", {10, 134, 230, 164}}};
  const std::span<const Line> lines = Square() ? std::span<const Line>(kSquare)
                                      : TallScreen() ? std::span<const Line>(kTall)
                                               : std::span<const Line>(kWide);
  for (const Line& l : lines) DrawGameText(dc, l.text, kRed, l.box);
  if (SlotText(1).empty()) {
    SetSlot(1, u"animal 1");
    SetSlot(2, u"animal 2");
    SetSlot(3, u"animal 3");
    entry.EditField = 1;
  }
  for (int k = 1; k <= 3; ++k) DrawAnswerField(dc, k, AnimalOrderBox(k), entry.EditField == k);
  DrawGameText(dc, u"E.g: Cat - playful", kBlack, TallScreen() ? RECT{10, 170, 230, 190} : RECT{10, 130, 230, 150});
  static constexpr const char16_t* kOrdinals[] = {u"1st:", u"2nd:", u"3rd:"};
  for (int k = 0; k < 3; ++k) DrawGameText(dc, kOrdinals[k], kBlack, {10, offset + 150 + 20 * k, 100, offset + 170 + 20 * k});
}

void AnimalOrderPenDown(int x, int y) {
  if (GamePage() == 2) {
    draw::ScrollTap(x, y);
    return;
  }
  if (GamePage() != 1) return;
  for (int k = 1; k <= 3; ++k) {
    if (!Inside(x, y, AnimalOrderBox(k))) continue;
    if (entry.EditField != k) {
      entry.EditField = k;
      for (int j = 1; j <= 3; ++j) {
        const RECT b = AnimalOrderBox(j);
        core::InvalidateLogicalRect(b);
      }
    } else {
      draw::OpenKeyboard(u"Animal", SlotText(k));
    }
    return;
  }
}

void FuneralTargets(draw::Targets& into) {
  if (GamePage() == 2) return draw::AddScrollTargets(into, core::Placement::Screen);
  if (GamePage() == 1) draw::AddTarget(into, std::u16string(u"Motive: ") + std::u16string(SlotText(1)), FuneralAnswerBox());
}

void AnimalOrderTargets(draw::Targets& into) {
  if (GamePage() == 2) return draw::AddScrollTargets(into, core::Placement::Screen);
  if (GamePage() != 1) return;
  static constexpr const char16_t* kOrdinals[] = {u"1st: ", u"2nd: ", u"3rd: "};
  for (int k = 1; k <= 3; ++k)
    draw::AddTarget(into, std::u16string(kOrdinals[k - 1]) + std::u16string(SlotText(k)), AnimalOrderBox(k));
}

void TypedNext() {
  if (GamePage() != 1) return;
  const int needed = GameIndex() == 8 ? 3 : 1;
  for (int slot = 1; slot <= needed; ++slot)
    if (SlotText(slot).empty()) return ShowMessage(u"Write in all fields.");
  entry.EditField = 1;
  GamePage() = 2;
  core::RepaintAll();
}

std::u16string_view TypedEntry(std::u16string_view text) {
  const int slot = GameIndex() == 8 ? entry.EditField : 1;
  if (GamePage() != 1 || slot < 1 || slot > 3) return {};
  if (text.size() > 16) return u"Please keep it shorter!";
  SetSlot(slot, text);
  return {};
}


}  // namespace

const Game kChooseAnimal{PaintChoice, ChoicePenDown, ChoiceNext, nullptr, nullptr, nullptr, ChoiceTargets};
const Game kChooseColour{PaintChoice, ChoicePenDown, ChoiceNext, nullptr, nullptr, nullptr, ChoiceTargets};
const Game kFuneralQuestion{PaintFuneral, FuneralPenDown, TypedNext, nullptr, TypedEntry, FirstTwoPages, FuneralTargets};
const Game kAnimalOrder{PaintAnimalOrder, AnimalOrderPenDown, TypedNext, nullptr, TypedEntry, FirstTwoPages,
                        AnimalOrderTargets};

}  // namespace games
