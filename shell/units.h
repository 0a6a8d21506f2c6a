// The one table from the state machine's ids to the records of the
// screens, pages and panels they name.
#pragma once

#include "core/machine.h"
#include "draw/unit.h"

namespace shell {

// The record of an id; null for an id outside the table (and for kNone).
const draw::Unit* ScreenUnit(core::ScreenId screen);
const draw::Unit* PageUnit(core::PageId page);
const draw::Unit* PanelUnit(core::PanelId panel);

// Every piece of the program's process-wide state back to what it is when
// the program is loaded: core's and draw's, every record's own, and the
// shell's (the keyboard focus, the mirror).
void ResetProgramState();

}  // namespace shell
