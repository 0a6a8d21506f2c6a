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
bool SmallSquareScreen() { return core::IsSmallSquare(Mode()); }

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

// The width of the title tab of the three short tests' question pages.
constexpr int kShortTestTab = 20;

// The choose pages: the question's three red lines, the column of seven
// choices (a radio button, where it answers, and its caption, one row every
// kChoicePitch units) and the animal game's two "for whom" choices below
// each other on the right.
struct ChoiceLayout {
  std::array<RECT, 3> question;
  RECT firstChoice;  // the radio button's top left; its area answers and is repainted
  RECT firstCaption;
  RECT firstForWhom;
  std::array<RECT, 2> forWhomCaptions;
};
constexpr int kChoicePitch = 20;

// The column lies columnDrop units lower on screens 320 units high.
constexpr ChoiceLayout ChoiceRows(std::array<int, 3> questionTops, int columnDrop) {
  const int y = columnDrop;
  return {{{{10, questionTops[0], 230, 100}, {10, questionTops[1], 230, 100}, {10, questionTops[2], 230, 104}}},
          {10, y + 100, 29, y + 116},
          {30, y + 100, 230, y + 120},
          {100, y + 120, 119, y + 136},
          {{{120, y + 120, 230, y + 140}, {120, y + 140, 230, y + 300}}}};
}
constexpr ChoiceLayout kChoiceTall = ChoiceRows({44, 64, 84}, 25);
constexpr ChoiceLayout kChoiceSquare = ChoiceRows({44, 64, 84}, 0);
constexpr ChoiceLayout kChoiceLandscape = ChoiceRows({38, 56, 74}, 0);
constexpr core::ByMode<ChoiceLayout> kChoiceLayouts{.portrait = kChoiceTall,
                                                    .landscape = kChoiceLandscape,
                                                    .portraitDoubled = kChoiceTall,
                                                    .landscapeDoubled = kChoiceLandscape,
                                                    .square = kChoiceSquare,
                                                    .squareDoubled = kChoiceSquare,
                                                    .largeSquare = kChoiceTall};

const ChoiceLayout& ChoiceGeometry() { return kChoiceLayouts[Mode()]; }

// Where choice k (0-6) and the animal game's "for whom" choice k (0, 1)
// answer, and what is repainted when they change.
RECT ChoiceArea(int k) { return core::RowOf(ChoiceGeometry().firstChoice, kChoicePitch, k); }
RECT ForWhomArea(int k) { return core::RowOf(ChoiceGeometry().firstForWhom, kChoicePitch, k); }
// Whether choice k (0-6) is the one chosen (EditField 1-7).
bool Chosen(int k) { return entry.EditField == k + 1; }

// The "for whom" choice slot 1 holds: "1" for oneself, "2" for another.
constexpr std::array<const char16_t*, 2> kForWhomValues = {u"1", u"2"};
constexpr std::array<const char16_t*, 2> kForWhom = {u"It is for myself.",
                                                     u"It is for another person close to me. (Think of one)"};
constexpr int kForWhomSlot = 1;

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
  const ChoiceLayout& g = ChoiceGeometry();
  DrawUncountedFrame(dc, animal ? u"Choose Animal:" : u"Choose Colour:", kShortTestTab, true);
  static constexpr std::array<const char16_t*, 3> kAnimalQuestion = {
      u"Select one of the following", u"animals for yourself or for", u"another person."};
  static constexpr std::array<const char16_t*, 3> kColourQuestion = {
      u"Select your car colour and", u"find out what kind of person", u"you are."};
  const auto& question = animal ? kAnimalQuestion : kColourQuestion;
  for (std::size_t i = 0; i < question.size(); ++i) DrawGameText(dc, question[i], kRed, g.question[i]);
  if (machine.SubState == 0) {
    machine.SubState = 1;
    entry.EditField = 1;
    if (animal) SetSlot(kForWhomSlot, kForWhomValues[0]);
  }
  const auto& captions = animal ? kAnimals : kColours;
  for (int k = 0; k < static_cast<int>(captions.size()); ++k)
    DrawRadioButton(dc, core::TopLeft(ChoiceArea(k)), Chosen(k));
  if (animal)
    for (int k = 0; k < static_cast<int>(kForWhom.size()); ++k)
      DrawRadioButton(dc, core::TopLeft(ForWhomArea(k)), SlotText(kForWhomSlot) == kForWhomValues[k]);
  for (int k = 0; k < static_cast<int>(captions.size()); ++k)
    DrawGameText(dc, captions[k], kBlack, core::RowOf(g.firstCaption, kChoicePitch, k), kGameHeavyFont);
  if (animal)
    for (std::size_t k = 0; k < kForWhom.size(); ++k) DrawGameText(dc, kForWhom[k], kBlack, g.forWhomCaptions[k]);
}

void ChoicePenDown(int x, int y) {
  if (GamePage() == 2) {
    draw::ScrollTap(x, y);
    return;
  }
  if (GamePage() != 1) return;
  const int choices = static_cast<int>(kAnimals.size());
  for (int k = 0; k < choices; ++k) {
    if (!Inside(x, y, ChoiceArea(k))) continue;
    if (!Chosen(k)) {
      entry.EditField = k + 1;
      for (int j = 0; j < choices; ++j) core::InvalidateLogicalRect(ChoiceArea(j));
    }
    return;
  }
  if (!IsAnimalGame()) return;
  for (int k = 0; k < static_cast<int>(kForWhom.size()); ++k) {
    if (!Inside(x, y, ForWhomArea(k))) continue;
    SetSlot(kForWhomSlot, kForWhomValues[k]);
    for (int j = 0; j < static_cast<int>(kForWhom.size()); ++j) core::InvalidateLogicalRect(ForWhomArea(j));
    return;
  }
}

void ChoiceTargets(draw::Targets& into) {
  if (GamePage() == 2) return draw::AddScrollTargets(into, core::Placement::Screen);
  if (GamePage() != 1) return;
  const auto& captions = IsAnimalGame() ? kAnimals : kColours;
  for (int k = 0; k < static_cast<int>(captions.size()); ++k) {
    std::u16string label = captions[k];
    if (Chosen(k)) label += u", chosen";
    draw::AddTarget(into, label, ChoiceArea(k));
  }
  if (!IsAnimalGame()) return;
  static constexpr const char16_t* kForWhomLabels[] = {u"It is for myself.", u"It is for another person close to me."};
  for (int k = 0; k < static_cast<int>(kForWhom.size()); ++k) {
    std::u16string label = kForWhomLabels[k];
    if (SlotText(kForWhomSlot) == kForWhomValues[k]) label += u", chosen";
    draw::AddTarget(into, label, ForWhomArea(k));
  }
}

void ChoiceNext() {
  if (GamePage() != 1) return;
  GamePage() = 2;
  core::RepaintAll();
}

// --- The funeral question ---------------------------------------------------------

// The funeral question's page: the story between its red heading and the
// question, and the answer's field below them.
struct FuneralLayout {
  RECT heading;
  RECT story;
  RECT question;
  RECT answer;
};
constexpr FuneralLayout kFuneralTall{{10, 40, 230, 60}, {10, 58, 230, 190}, {10, 230, 230, 250}, {10, 250, 230, 270}};
constexpr FuneralLayout kFuneralLow{{10, 40, 230, 60}, {10, 58, 230, 190}, {10, 190, 230, 210}, {10, 210, 230, 230}};
// The answer's field reaches across the wider screens.
constexpr FuneralLayout kFuneralTallWide{kFuneralTall.heading, kFuneralTall.story, kFuneralTall.question, {10, 250, 310, 270}};
constexpr FuneralLayout kFuneralLowWide{kFuneralLow.heading, kFuneralLow.story, kFuneralLow.question, {10, 210, 310, 230}};
constexpr core::ByMode<FuneralLayout> kFuneralLayouts{.portrait = kFuneralTall,
                                                      .landscape = kFuneralLowWide,
                                                      .portraitDoubled = kFuneralTall,
                                                      .landscapeDoubled = kFuneralLowWide,
                                                      .square = kFuneralLow,
                                                      .squareDoubled = kFuneralLow,
                                                      .largeSquare = kFuneralTallWide};
constexpr int kMotiveSlot = 1;

const FuneralLayout& FuneralGeometry() { return kFuneralLayouts[Mode()]; }
RECT FuneralAnswerBox() { return FuneralGeometry().answer; }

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
  const FuneralLayout& g = FuneralGeometry();
  DrawUncountedFrame(dc, u"Funeral:", kShortTestTab, true);
  DrawGameText(dc, File(SmallSquareScreen() ? "funeral-story-compact" : "funeral-story"), kBlack, g.story);
  if (SlotText(kMotiveSlot).empty()) {
    SetSlot(kMotiveSlot, u"Answer here");
    entry.EditField = kMotiveSlot;
  }
  DrawAnswerField(dc, kMotiveSlot, g.answer, entry.EditField == kMotiveSlot);
  DrawGameText(dc, u"This is a story about a girl:", kRed, g.heading);
  DrawGameText(dc, u"What was her motive?", kRed, g.question, kGameSmallFont);
}

void FuneralPenDown(int x, int y) {
  if (GamePage() == 2) {
    draw::ScrollTap(x, y);
    return;
  }
  if (GamePage() == 1 && Inside(x, y, FuneralAnswerBox())) draw::OpenKeyboard(u"Motive", SlotText(kMotiveSlot));
}

// --- The animal order -------------------------------------------------------------

// The animal order's page: the red lines of the request (their wording
// fits the screen's width), an example, and the three animals' fields
// (kAnimalPitch units apart) with their ordinals.
struct AnimalOrderLine {
  const char16_t* text;
  RECT box;
};
struct AnimalOrderLayout {
  std::span<const AnimalOrderLine> request;
  RECT example;
  RECT firstField;
  RECT firstOrdinal;
};
constexpr int kAnimalPitch = 22;
constexpr int kOrdinalPitch = 20;
constexpr AnimalOrderLine kSquareRequest[] = {{u"Please write 3 animals you like a lot,", {10, 44, 320, 100}},
                                              {u"(beginning from what you like most)", {10, 62, 320, 100}},
                                              {u"writing at them characterizations", {10, 80, 320, 104}},
                                              {u"that come in your mind.", {10, 98, 320, 124}}};
constexpr AnimalOrderLine kWideRequest[] = {{u"Please write 3 animals you like a lot,", {10, 44, 320, 100}},
                                            {u"(beginning from what you like most)", {10, 62, 320, 100}},
                                            {u"attributing at them characterizations", {10, 80, 320, 104}},
                                            {u"that come spontaneously in your mind.", {10, 98, 320, 124}}};
constexpr AnimalOrderLine kTallRequest[] = {{u"Please write 3 animals you", {10, 44, 230, 100}},
                                            {u"like a lot, (beginning from", {10, 62, 230, 100}},
                                            {u"what you like most)", {10, 80, 230, 104}},
                                            {u"attributing at them", {10, 98, 230, 124}},
                                            {u"characterizations that come", {10, 116, 230, 144}},
                                            {u"spontaneously in your mind.", {10, 134, 230, 164}}};
constexpr AnimalOrderLayout kAnimalOrderTall{kTallRequest, {10, 170, 230, 190}, {50, 196, 210, 216}, {10, 200, 100, 220}};
constexpr AnimalOrderLayout kAnimalOrderSquare{kSquareRequest, {10, 130, 230, 150}, {50, 156, 210, 176}, {10, 160, 100, 180}};
constexpr AnimalOrderLayout kAnimalOrderWide{kWideRequest, kAnimalOrderSquare.example, kAnimalOrderSquare.firstField,
                                             kAnimalOrderSquare.firstOrdinal};
constexpr core::ByMode<AnimalOrderLayout> kAnimalOrderLayouts{.portrait = kAnimalOrderTall,
                                                              .landscape = kAnimalOrderWide,
                                                              .portraitDoubled = kAnimalOrderTall,
                                                              .landscapeDoubled = kAnimalOrderWide,
                                                              .square = kAnimalOrderSquare,
                                                              .squareDoubled = kAnimalOrderSquare,
                                                              .largeSquare = kAnimalOrderTall};

const AnimalOrderLayout& AnimalOrderGeometry() { return kAnimalOrderLayouts[Mode()]; }
// The field of animal k (1-3).
RECT AnimalOrderBox(int k) { return core::RowOf(AnimalOrderGeometry().firstField, kAnimalPitch, k - 1); }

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
  const AnimalOrderLayout& g = AnimalOrderGeometry();
  DrawUncountedFrame(dc, u"Animal Order:", kShortTestTab, true);
  for (const AnimalOrderLine& l : g.request) DrawGameText(dc, l.text, kRed, l.box);
  if (SlotText(1).empty()) {
    SetSlot(1, u"animal 1");
    SetSlot(2, u"animal 2");
    SetSlot(3, u"animal 3");
    entry.EditField = 1;
  }
  for (int k = 1; k <= 3; ++k) DrawAnswerField(dc, k, AnimalOrderBox(k), entry.EditField == k);
  DrawGameText(dc, u"E.g: Cat - playful", kBlack, g.example);
  static constexpr const char16_t* kOrdinals[] = {u"1st:", u"2nd:", u"3rd:"};
  for (int k = 0; k < 3; ++k) DrawGameText(dc, kOrdinals[k], kBlack, core::RowOf(g.firstOrdinal, kOrdinalPitch, k));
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
      for (int j = 1; j <= 3; ++j) core::InvalidateLogicalRect(AnimalOrderBox(j));
    } else {
      draw::OpenKeyboard(u"Animal", SlotText(k));
    }
    return;
  }
}

void FuneralTargets(draw::Targets& into) {
  if (GamePage() == 2) return draw::AddScrollTargets(into, core::Placement::Screen);
  if (GamePage() == 1)
    draw::AddTarget(into, std::u16string(u"Motive: ") + std::u16string(SlotText(kMotiveSlot)), FuneralAnswerBox());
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
