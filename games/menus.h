// The games menus: FUN / GAMES (ScreenId 7) and UPDATES (ScreenId 9).
#pragma once

#include "draw/targets.h"
#include "draw/unit.h"
#include "platform/api.h"

namespace games {

void PaintGamesMenu(platform::HDC dc);
void GamesMenuPenDown(int x, int y);
// The rows of the page shown (the games that can be played) and Home.
void AddGamesMenuTargets(draw::Targets& into);
// The story row (0-12) of the "More..." page under a tap dy units below the
// page's layout origin, or -1.
int StoryRowAt(int dy);
void PaintUpdatesMenu(platform::HDC dc);
void UpdatesMenuPenDown(int x, int y);
void AddUpdatesMenuTargets(draw::Targets& into);

extern const draw::Unit kGamesMenuScreen;    // ScreenId 7
extern const draw::Unit kUpdatesMenuScreen;  // ScreenId 9

}  // namespace games
