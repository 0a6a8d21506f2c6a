// The paint dispatcher that layers the screen, page and panel, the pen
// routers, and what a panel's answer does on each screen.
#pragma once

#include "platform/api.h"

namespace shell {

void PaintDispatcher(platform::HWND window);
void ScreenPenDown(platform::HWND window, int deviceX, int deviceY);
void ScreenPenUp(platform::HWND window, int deviceX, int deviceY);
// A pen-down while a page is open and no panel is: the close box and the
// scroll arrows of the page's text. Pages do nothing on pen-up.
void PagePenDown(int deviceX, int deviceY);

// The keyboard's Return: the opening screen's rules store the entry or name
// what is wrong with it.
void ConfirmEntry();

// The resets that activation and screen changes apply.
void ApplyActivationResets();
void ApplySettingsChangeResets();
void ApplyPositionChangeResets();

}  // namespace shell
