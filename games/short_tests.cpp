// Four short tests, a question page and a result page each: choose an
// animal (GameIndex 5), choose a colour (6), the funeral question (7) and the
// animal order (8).
#include <array>
#include <cstdio>
#include <span>

#include "content/content.h"
#include "content/language.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "games/games.h"
#include "games/runner.h"
#include "draw/keyboard.h"
#include "core/display.h"
#include "core/machine.h"

namespace games {

using content::Tr;
using content::TrNoop;

using namespace platform;
using draw::entry;
using core::machine;

namespace {

using core::Mode;
bool SmallSquareScreen() { return core::IsSmallSquare(Mode()); }

// A number of 0 means a file without one: "colour" with 3 gives games/colour-3.txt, while
// "funeral-closing" alone gives games/funeral-closing.txt.
std::u16string_view File(const char* name, int n = 0) {
  char path[64];
  if (n) std::snprintf(path, sizeof path, "games/%s-%d.txt", name, n);
  else std::snprintf(path, sizeof path, "games/%s.txt", name);
  return content::Text(path);
}

// --- Choose an animal, choose a colour -------------------------------------------

// The choices, in English; each is translated where it is shown.
constexpr std::array<std::u16string_view, 7> kAnimals = {TrNoop(u"Ox"),   TrNoop(u"Cat"),   TrNoop(u"Dog"),
                                                         TrNoop(u"Bear"), TrNoop(u"Bird"),  TrNoop(u"Tiger"),
                                                         TrNoop(u"Horse")};
constexpr std::array<std::u16string_view, 7> kColours = {TrNoop(u"Red"),   TrNoop(u"White"),  TrNoop(u"Blue"),
                                                         TrNoop(u"Silver"), TrNoop(u"Green"), TrNoop(u"Yellow"),
                                                         TrNoop(u"Black")};

// False stands for the colour game, as the functions that ask are used by these two games alone.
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
constexpr core::ByMode<ChoiceLayout> kChoiceLayouts =
    core::SameWhenDoubled<ChoiceLayout>(kChoiceTall, kChoiceLandscape, kChoiceSquare, kChoiceTall);

const ChoiceLayout& ChoiceGeometry() { return kChoiceLayouts[Mode()]; }

// Where choice k (0-6) and the animal game's "for whom" choice k (0, 1)
// answer, and what is repainted when they change.
RECT ChoiceArea(int k) { return core::RowOf(ChoiceGeometry().firstChoice, kChoicePitch, k); }
RECT ForWhomArea(int k) { return core::RowOf(ChoiceGeometry().firstForWhom, kChoicePitch, k); }
// Whether choice k (0-6) is the one chosen (EditField 1-7).
bool Chosen(int k) { return entry.EditField == k + 1; }

// The "for whom" choice slot 1 holds: "1" for oneself, "2" for another.
constexpr std::array<const char16_t*, 2> kForWhomValues = {u"1", u"2"};
constexpr std::array<std::u16string_view, 2> kForWhom = {TrNoop(u"It is for myself."),
                                                         TrNoop(u"It is for another person close to me. (Think of one)")};
constexpr int kForWhomSlot = 1;

void PaintChoice(HDC dc) {
  const bool animal = IsAnimalGame();
  if (GamePage() == 2) {
    DrawResultPage(dc, [] {
      const int choice = entry.EditField >= 1 && entry.EditField <= 7 ? entry.EditField : 1;
      auto& b = core::stores.GameTextBuffer;
      if (IsAnimalGame()) {
        const bool self = SlotText(1) != u"2";
        b.Append(u"\n");
        b.Append(self ? Tr(u"HOW YOU FEEL ABOUT YOURSELF:") : Tr(u"WHAT YOU FEEL ABOUT THE PERSON YOU THOUGHT OF:"));
        b.Append(u"\n\n");
        b.Append(File(self ? "animal-self" : "animal-other", choice));
      } else {
        b.Append(u"\n");
        b.Append(Tr(u"WHAT KIND OF PERSON YOU ARE:"));
        b.Append(u"\n\n");
        b.Append(File("colour", choice));
      }
    });
    return;
  }
  if (GamePage() != 1) return;
  const ChoiceLayout& g = ChoiceGeometry();
  DrawUncountedFrame(dc, animal ? Tr(u"Choose Animal:") : Tr(u"Choose Colour:"), kShortTestTab, true);
  // Translators: each drawn on three lines; keep the two line breaks.
  const auto question = TextLines(animal ? Tr(u"Select one of the following\nanimals for yourself or for\nanother person.")
                                         : Tr(u"Select your car colour and\nfind out what kind of person\nyou are."),
                                  g.question.size());
  for (std::size_t i = 0; i < g.question.size(); ++i) DrawGameText(dc, question[i], kRed, g.question[i]);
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
    DrawGameText(dc, Tr(captions[k]), kBlack, core::RowOf(g.firstCaption, kChoicePitch, k), kGameHeavyFont);
  if (animal)
    for (std::size_t k = 0; k < kForWhom.size(); ++k) DrawGameText(dc, Tr(kForWhom[k]), kBlack, g.forWhomCaptions[k]);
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
  for (int k = 0; k < static_cast<int>(captions.size()); ++k)
    draw::AddTarget(into, OptionLabel(Tr(captions[k]), Chosen(k)), ChoiceArea(k));
  if (!IsAnimalGame()) return;
  static constexpr std::u16string_view kForWhomLabels[] = {TrNoop(u"It is for myself."),
                                                           TrNoop(u"It is for another person close to me.")};
  for (int k = 0; k < static_cast<int>(kForWhom.size()); ++k)
    draw::AddTarget(into, OptionLabel(Tr(kForWhomLabels[k]), SlotText(kForWhomSlot) == kForWhomValues[k]), ForWhomArea(k));
}

// No check is needed, because the first painting of page 1 has already made a choice.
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
constexpr core::ByMode<FuneralLayout> kFuneralLayouts =
    core::SameWhenDoubled<FuneralLayout>(kFuneralTall, kFuneralLowWide, kFuneralLow, kFuneralTallWide);
constexpr int kMotiveSlot = 1;

const FuneralLayout& FuneralGeometry() { return kFuneralLayouts[Mode()]; }
RECT FuneralAnswerBox() { return FuneralGeometry().answer; }

void PaintFuneral(HDC dc) {
  if (GamePage() == 2) {
    DrawResultPage(dc, [] {
      auto& b = core::stores.GameTextBuffer;
      b.Append(u"\n");
      b.Append(Tr(u"WRONG ANSWER:"));
      b.Append(u"\n");
      b.Append(File("funeral-expected"));
      b.Append(Tr(u"YOUR ANSWER:"));
      b.Append(u"\n");
      b.Append(SlotText(1));
      b.Append(File("funeral-closing"));
    });
    return;
  }
  if (GamePage() != 1) return;
  const FuneralLayout& g = FuneralGeometry();
  DrawUncountedFrame(dc, Tr(u"Funeral:"), kShortTestTab, true);
  DrawGameText(dc, File(SmallSquareScreen() ? "funeral-story-compact" : "funeral-story"), kBlack, g.story);
  if (SlotText(kMotiveSlot).empty()) {
    // Translators: the answer field's text until one is typed.
    SetSlot(kMotiveSlot, Tr(u"Answer here"));
    entry.EditField = kMotiveSlot;
  }
  DrawAnswerField(dc, kMotiveSlot, g.answer, entry.EditField == kMotiveSlot);
  DrawGameText(dc, Tr(u"This is a story about a girl:"), kRed, g.heading);
  DrawGameText(dc, Tr(u"What was her motive?"), kRed, g.question, kGameSmallFont);
}

void FuneralPenDown(int x, int y) {
  if (GamePage() == 2) {
    draw::ScrollTap(x, y);
    return;
  }
  if (GamePage() == 1 && Inside(x, y, FuneralAnswerBox())) draw::OpenKeyboard(Tr(u"Motive"), SlotText(kMotiveSlot));
}

// --- The animal order -------------------------------------------------------------

// The animal order's page: the red lines of the request (their wording
// fits the screen's width), an example, and the three animals' fields
// (kAnimalPitch units apart) with their ordinals.
struct AnimalOrderLayout {
  std::u16string_view request;  // in English, its lines between line breaks
  std::span<const RECT> requestLines;
  RECT example;
  RECT firstField;
  RECT firstOrdinal;
};
constexpr int kAnimalPitch = 22;
constexpr int kOrdinalPitch = 20;
constexpr RECT kRequestLines[] = {{10, 44, 320, 100}, {10, 62, 320, 100}, {10, 80, 320, 104}, {10, 98, 320, 124}};
constexpr RECT kTallRequestLines[] = {{10, 44, 230, 100}, {10, 62, 230, 100},  {10, 80, 230, 104},
                                      {10, 98, 230, 124}, {10, 116, 230, 144}, {10, 134, 230, 164}};
// Translators: the request as drawn on screens of each width; keep the line
// breaks (four lines on the square and wide screens, six on the tall ones).
constexpr std::u16string_view kSquareRequest = TrNoop(
    u"Please write 3 animals you like a lot,\n(beginning from what you like most)\nwriting at them characterizations\nthat come in your mind.");
constexpr std::u16string_view kWideRequest = TrNoop(
    u"Please write 3 animals you like a lot,\n(beginning from what you like most)\nattributing at them characterizations\nthat come spontaneously in your mind.");
constexpr std::u16string_view kTallRequest = TrNoop(
    u"Please write 3 animals you\nlike a lot, (beginning from\nwhat you like most)\nattributing at them\ncharacterizations that come\nspontaneously in your mind.");
constexpr AnimalOrderLayout kAnimalOrderTall{kTallRequest, kTallRequestLines, {10, 170, 230, 190}, {50, 196, 210, 216}, {10, 200, 100, 220}};
constexpr AnimalOrderLayout kAnimalOrderSquare{kSquareRequest, kRequestLines, {10, 130, 230, 150}, {50, 156, 210, 176}, {10, 160, 100, 180}};
constexpr AnimalOrderLayout kAnimalOrderWide{kWideRequest, kRequestLines, kAnimalOrderSquare.example, kAnimalOrderSquare.firstField,
                                             kAnimalOrderSquare.firstOrdinal};
constexpr core::ByMode<AnimalOrderLayout> kAnimalOrderLayouts =
    core::SameWhenDoubled<AnimalOrderLayout>(kAnimalOrderTall, kAnimalOrderWide, kAnimalOrderSquare, kAnimalOrderTall);

const AnimalOrderLayout& AnimalOrderGeometry() { return kAnimalOrderLayouts[Mode()]; }
// The field of animal k (1-3).
RECT AnimalOrderBox(int k) { return core::RowOf(AnimalOrderGeometry().firstField, kAnimalPitch, k - 1); }

void PaintAnimalOrder(HDC dc) {
  if (GamePage() == 2) {
    DrawResultPage(dc, [] {
      auto& b = core::stores.GameTextBuffer;
      // Translators: %s is the animal typed.
      static constexpr std::u16string_view kHeads[] = {TrNoop(u"1st ANIMAL: %s"), TrNoop(u"2nd ANIMAL: %s"),
                                                       TrNoop(u"3rd ANIMAL: %s")};
      for (int k = 1; k <= 3; ++k) {
        b.Append(k == 1 ? u"\n" : u"\n\n");
        b.Append(content::Format(Tr(kHeads[k - 1]), {SlotText(k)}));
        b.Append(File("animal-order", k));
      }
    });
    return;
  }
  if (GamePage() != 1) return;
  const AnimalOrderLayout& g = AnimalOrderGeometry();
  DrawUncountedFrame(dc, Tr(u"Animal Order:"), kShortTestTab, true);
  const auto request = TextLines(Tr(g.request), g.requestLines.size());
  for (std::size_t i = 0; i < g.requestLines.size(); ++i) DrawGameText(dc, request[i], kRed, g.requestLines[i]);
  if (SlotText(1).empty()) {
    // Translators: the fields' texts until an animal is typed.
    SetSlot(1, Tr(u"animal 1"));
    SetSlot(2, Tr(u"animal 2"));
    SetSlot(3, Tr(u"animal 3"));
    entry.EditField = 1;
  }
  for (int k = 1; k <= 3; ++k) DrawAnswerField(dc, k, AnimalOrderBox(k), entry.EditField == k);
  DrawGameText(dc, Tr(u"E.g: Cat - playful"), kBlack, g.example);
  static constexpr std::u16string_view kOrdinals[] = {TrNoop(u"1st:"), TrNoop(u"2nd:"), TrNoop(u"3rd:")};
  for (int k = 0; k < 3; ++k) DrawGameText(dc, Tr(kOrdinals[k]), kBlack, core::RowOf(g.firstOrdinal, kOrdinalPitch, k));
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
      draw::OpenKeyboard(Tr(u"Animal"), SlotText(k));
    }
    return;
  }
}

void FuneralTargets(draw::Targets& into) {
  if (GamePage() == 2) return draw::AddScrollTargets(into, core::Placement::Screen);
  if (GamePage() == 1)
    draw::AddTarget(into, FieldLabel(Tr(u"Motive"), SlotText(kMotiveSlot)), FuneralAnswerBox());
}

void AnimalOrderTargets(draw::Targets& into) {
  if (GamePage() == 2) return draw::AddScrollTargets(into, core::Placement::Screen);
  if (GamePage() != 1) return;
  // Translators: the animals' fields by rank, read out by the browser's mirror.
  static constexpr std::u16string_view kOrdinals[] = {TrNoop(u"1st"), TrNoop(u"2nd"), TrNoop(u"3rd")};
  for (int k = 1; k <= 3; ++k) draw::AddTarget(into, FieldLabel(Tr(kOrdinals[k - 1]), SlotText(k)), AnimalOrderBox(k));
}

void TypedNext() {
  if (GamePage() != 1) return;
  const int needed = GameIndex() == 8 ? 3 : 1;
  for (int slot = 1; slot <= needed; ++slot)
    if (SlotText(slot).empty()) return ShowMessage(Tr(u"Write in all fields."));
  entry.EditField = 1;
  GamePage() = 2;
  core::RepaintAll();
}

std::u16string_view TypedEntry(std::u16string_view text) {
  const int slot = GameIndex() == 8 ? entry.EditField : 1;
  if (GamePage() != 1 || slot < 1 || slot > 3) return {};
  if (text.size() > 16) return Tr(u"Please keep it shorter!");
  SetSlot(slot, text);
  return {};
}


}  // namespace

// The two choice games have the same hooks and differ only by the game number read at run time.
// Nothing is typed, so there is no entry hook.
const Game kChooseAnimal{PaintChoice, ChoicePenDown, ChoiceNext, nullptr, nullptr, nullptr, ChoiceTargets};
const Game kChooseColour{PaintChoice, ChoicePenDown, ChoiceNext, nullptr, nullptr, nullptr, ChoiceTargets};
// Unlike the choice games, the typed ones also give a Home hook, which covers both the question
// and the result page.
const Game kFuneralQuestion{PaintFuneral, FuneralPenDown, TypedNext, nullptr, TypedEntry, FirstTwoPages, FuneralTargets};
const Game kAnimalOrder{PaintAnimalOrder, AnimalOrderPenDown, TypedNext, nullptr, TypedEntry, FirstTwoPages,
                        AnimalOrderTargets};

}  // namespace games
