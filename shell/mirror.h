// The screen as ordinary page elements read it: the texts the screen drew,
// in reading order, its title, and its targets; for the browser's mirror
// beside the canvas, which screen readers and the keyboard use.
#pragma once

#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/backend.h"

namespace shell::mirror {

// From now on every paint keeps the mirror's texts (the text log is on),
// or, off, none does (and the log is off).
void Enable(bool on = true);
// Around each paint: what it repaints is dropped, what it draws is kept.
void BeforePaint(const platform::RECT& area);
void AfterPaint();
// Whether TakeDrawnTexts collects; off, it holds nothing.
void LogDrawnTexts(bool enabled);
// Every text drawn since the last call while logged, in the order drawn.
std::vector<platform::DrawnText> TakeDrawnTexts();
// The screen's title: its name, the open page's or the panel's text.
std::u16string Title();
// One JSON object: "title", "announce" (the title of a screen new since
// the last report, or a question new since then; else empty), "new" (1
// when the screen, page or panel is new since then), "texts" in
// reading order (but the buttons' own captions), "targets" (label and
// device rectangle) and "focus".
std::string Report();

}  // namespace shell::mirror
