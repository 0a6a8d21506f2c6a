// The program without a pen: the tap targets of what is shown, a keyboard
// focus that moves among them and acts as a tap on one, and its ring.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "draw/targets.h"
#include "platform/api.h"

namespace shell {

// A target where the device shows it: its rectangle in device pixels
// (right and bottom exclusive, within the screen) and the tap that hits it.
struct DeviceTarget {
  std::u16string label;
  platform::RECT rect;
  platform::POINT centre;
  bool dismisses;
};

// The targets of the open panel, else of the open page, else of the
// screen, in reading order.
draw::Targets CurrentTargets();
std::vector<DeviceTarget> CurrentDeviceTargets();
// One JSON line per target, for scripted runs.
std::string TargetsReport();

// Tab (Shift+Tab backwards), Enter, Space and Escape; true when the key
// was taken as a focus key.
bool FocusKey(platform::HWND window, platform::WPARAM key, bool shift);
// The index of the focused target, or -1 while the focus is hidden.
int FocusedTarget();
// The focus as at the program's start: hidden, on the first target.
void ForgetFocus();
// A tap by the pen hides the ring.
void HideFocus(platform::HWND window);
// Draws the ring over the layers while the keyboard is in use.
void PaintFocusRing(platform::HDC dc);
// Moves the focus to target i and shows its ring.
void ShowFocusOn(platform::HWND window, int index);
// Runs the action with the ring off the screen, so that nothing it paints
// or moves (a scrolled text) carries the ring along; the ring shows again
// after it, on the first target of a new screen.
void WithoutFocusRing(platform::HWND window, const std::function<void()>& action);
// Acts on target i as a tap at its centre, pen-down then pen-up, and
// shows the focus on it; false when there is no such target.
bool ActivateTarget(platform::HWND window, int index);

}  // namespace shell
