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

// Every record, each once: for what is done to all of them.
void ForEachUnit(void (*action)(const draw::Unit& unit));

}  // namespace shell
