// The paint dispatcher that layers the screen, page and panel, the pen and
// key routers, and the hand-over of a panel's answer to the screen under it:
// each asks the record of what is shown (shell/units.h).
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
// A key or a character typed on the physical keyboard: for the open panel,
// else the open page.
void KeyPressed(platform::WPARAM virtualKey);
void CharacterTyped(char16_t c);

// The resets that activation and screen changes apply.
void ApplyActivationResets();
void ApplySettingsChangeResets();
void ApplyPositionChangeResets();
// The program speaks another language: every layer shown is painted anew,
// with all it holds, in it.
void RepaintInNewLanguage();

}  // namespace shell
