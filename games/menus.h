// The games menus: the UPDATES menu (ScreenId 9).
#pragma once

#include "platform/api.h"

namespace games {

void PaintUpdatesMenu(platform::HDC dc);
void UpdatesMenuPenDown(int x, int y);

}  // namespace games
