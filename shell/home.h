// The home screen: the main menu, where the program saves its state on
// every entry and ends through its close box.
#pragma once

#include "platform/api.h"

namespace shell {

void PaintHome(platform::HDC dc);
void HomePenDown(int x, int y);

}  // namespace shell
