// A screen, page or panel as the shell sees it: one record of hooks. The
// shell keeps one table of them by ScreenId, PageId and PanelId and only
// ever calls them; what a unit draws, answers to and keeps is its own.
// Every hook but paint may be left empty: an empty hook does nothing, but
// for panelAnswer, where the usual repaint follows (RepaintAfterAnswer).
#pragma once

#include <string>
#include <string_view>

#include "draw/targets.h"
#include "platform/api.h"

namespace draw {

// What a panel's buttons hand back: nothing yet, its "ok", "yes" or "no",
// or the keyboard's Return (the typed entry is to be judged).
enum class PanelAnswer { None, Ok, Yes, No, Entry };

struct Unit {
  // The whole unit, into the paint's update region.
  void (*paint)(platform::HDC dc) = nullptr;
  // A tap and its release at (x, y), logical units of the unit's placement.
  void (*penDown)(int x, int y) = nullptr;
  void (*penUp)(int x, int y) = nullptr;
  // A key on the physical keyboard that no focus key took, and a character
  // typed there.
  void (*key)(platform::WPARAM virtualKey) = nullptr;
  void (*character)(char16_t c) = nullptr;
  // A panel only: the answer its last pen-down or pen-up gave, taken once.
  PanelAnswer (*takeAnswer)() = nullptr;
  // The keyboard's Return on this screen: an empty text when the entry is
  // stored, else what is wrong with it.
  std::u16string_view (*entryDone)(std::u16string_view text) = nullptr;
  // What a panel's "ok", "yes" or "no" does on this screen (the panel has
  // closed already).
  void (*panelAnswer)(PanelAnswer answer) = nullptr;
  // What it answers to, built from the data its pen handlers test.
  void (*targets)(Targets& into) = nullptr;
  // Its title for the screen-reader mirror (empty: the topmost text drawn).
  std::u16string (*name)() = nullptr;
  // What the mirror announces again whenever it changes: the question shown.
  std::u16string_view (*announce)() = nullptr;
  // Which step of the unit is shown (a game's page): on a new step the
  // keyboard focus goes to its first target.
  int (*step)() = nullptr;
  // The window shown again (or the focus ring taken off it): whatever the
  // unit draws once and then only updates is to be drawn anew.
  void (*activate)() = nullptr;
  // The system's settings changed (moved false) or the window was moved or
  // resized (moved true): the screen may have another size, mode or offset.
  void (*sizeChanged)(bool moved) = nullptr;
  // Its own state back to what it is when the program starts.
  void (*reset)() = nullptr;
};

}  // namespace draw
