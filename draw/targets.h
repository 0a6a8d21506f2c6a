// Tap targets: what a screen, page or panel answers to, as rectangles and
// labels, built from the same layout data its pen handlers test. Keyboard
// focus and the screen-reader mirror act through them by tapping a
// target's centre.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/display.h"
#include "platform/api.h"

namespace draw {

struct Target {
  std::u16string label;        // the visible words, or a name for a picture
  platform::RECT rect;         // logical units, edges included as the tap tests count them
  core::Placement placement = core::Placement::Screen;
  bool dismisses = false;      // the close, Home or "no" of what is shown: Escape's target
};

using Targets = std::vector<Target>;

inline void AddTarget(Targets& into, std::u16string_view label, const platform::RECT& rect, bool dismisses = false,
                      core::Placement placement = core::Placement::Screen) {
  into.push_back(Target{std::u16string(label), rect, placement, dismisses});
}

// The scroll arrows of the text box last drawn, where ScrollTap answers,
// while its text is longer than the box.
void AddScrollTargets(Targets& into, core::Placement placement);

}  // namespace draw
