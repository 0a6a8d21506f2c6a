// Text entry on the program's own keyboard: which field, option or
// analysis of the current screen is selected for editing.
#pragma once

namespace profiles {

struct TextEntry {
  int EditField = 0;  // 0 when nothing is selected
};

extern TextEntry entry;

}  // namespace profiles
