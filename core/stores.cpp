/*
 * Holds the one instance of each shared store and reaches the typed answer slots by number,
 * ignoring a slot outside 1-15.
 */
#include "core/stores.h"

namespace core {

SharedStores stores;
TextBuffer<2048> pageText;
TextBoxState textBox;
FrameHeights frames;

void ClearAnswerSheet() { stores.AnswerSheet.fill(0); }

// The view points into the slot itself, so a later SetSlot or ClearAnswerSlots changes what it
// shows.
std::u16string_view SlotText(int slot) {
  if (slot < 1 || slot > kAnswerSlotCount) return {};
  const char16_t* units = stores.AnswerSlot[slot];
  std::size_t length = 0;
  while (length < kAnswerSlotUnits && units[length] != 0) ++length;
  return {units, length};
}

void SetSlot(int slot, std::u16string_view text) {
  if (slot < 1 || slot > kAnswerSlotCount) return;
  // One unit stays free for the terminator: 45 characters keep their first 39, with the zero at
  // index 39.
  const std::size_t length = text.size() < kAnswerSlotUnits - 1 ? text.size() : kAnswerSlotUnits - 1;
  text.copy(stores.AnswerSlot[slot], length);
  stores.AnswerSlot[slot][length] = 0;
}

void ClearAnswerSlots() {
  // A zero first unit is enough, since SlotText stops there; the older units behind it remain.
  for (int slot = 1; slot <= kAnswerSlotCount; ++slot) stores.AnswerSlot[slot][0] = 0;
}

}  // namespace core
