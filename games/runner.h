// The working state the games share: the typed-answer slots. The running
// game's number and page are the questionnaires' CurrentTest and
// CurrentQuestion, under the names GameIndex and GamePage.
#pragma once

#include <string_view>

namespace games {

constexpr int kAnswerSlotCount = 15;
constexpr int kAnswerSlotUnits = 40;  // at most 39 characters and the terminator

struct RunnerState {
  char16_t AnswerSlot[kAnswerSlotCount + 1][kAnswerSlotUnits] = {};  // slots 1-15
};

extern RunnerState runner;

std::u16string_view SlotText(int slot);
// Stores text in a slot, cut to 39 characters.
void SetSlot(int slot, std::u16string_view text);
// Empties all fifteen slots.
void ClearAnswerSlots();

}  // namespace games
