// The screen as ordinary page elements read it: the texts and worded
// pictures it shows now, in reading order and where they show, its title,
// and its targets; for the browser's mirror over the canvas, which screen
// readers, touch exploration and the keyboard use.
#pragma once

#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/backend.h"

namespace shell::mirror {

// From now on the mirror follows what painting does to the screen (the
// text and screen logs are on), or, off, it holds nothing (and they are
// off).
void Enable(bool on = true);
// After each paint: takes in what it did, so that the logs stay short.
void AfterPaint();
// Whether TakeDrawnTexts collects; off, it holds nothing.
void LogDrawnTexts(bool enabled);
// Every text drawn since the last call while logged, in the order drawn.
std::vector<platform::DrawnText> TakeDrawnTexts();
// The screen's title: its name, the open page's or the panel's text.
std::u16string Title();
// A text or a worded picture where the screen shows it (device pixels).
struct ShownText {
  std::u16string text;
  platform::RECT rect;
};
// Every text and worded picture the screen shows now but the captions of
// its targets, in reading order, whatever the painting that led there: a
// blank line is none, one painted half over or moved over is gone, a
// scrolled one moved along, and the pieces of one line of words (a label
// with its numbers drawn into it) one text.
std::vector<ShownText> ShownTexts();
// The words a bitmap of the program shows, by its id; empty for a picture
// without words of its own (or whose words are its targets' captions).
std::u16string_view PictureWords(int bitmapId);
// One JSON object: "title" and "titleRect" (where the title shows, if it
// is one of the texts), "announce" (the title of a screen new since the
// last report, or a question new since then; else empty), "new" (1 when
// the screen, page or panel is new since then), "texts" in reading order
// (but the buttons' own captions) with their device rectangles, "targets"
// (label and device rectangle) and "focus".
std::string Report();

}  // namespace shell::mirror
