// The games menus: FUN / GAMES (ScreenId 7) and UPDATES (ScreenId 9).
#pragma once

#include "platform/api.h"

namespace games {

void PaintGamesMenu(platform::HDC dc);
void GamesMenuPenDown(int x, int y);
void PaintUpdatesMenu(platform::HDC dc);
void UpdatesMenuPenDown(int x, int y);

}  // namespace games
