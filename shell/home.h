// The home screen: the main menu, where the program saves its state on
// every entry and ends through its close box.
#pragma once

#include "draw/targets.h"
#include "draw/unit.h"
#include "platform/api.h"

namespace shell {

void PaintHome(platform::HDC dc);
void HomePenDown(int x, int y);
// The menu rows by the words on the menu picture, and the close box.
void AddHomeTargets(draw::Targets& into);

extern const draw::Unit kHomeScreen;  // ScreenId 0

}  // namespace shell
