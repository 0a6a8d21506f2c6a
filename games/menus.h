// The games menus: FUN / GAMES (ScreenId 7) and UPDATES (ScreenId 9).
#pragma once

#include "draw/unit.h"

namespace games {

// ScreenId 7 and 9: the rows of the page shown (the games that can be
// played) and Home.
extern const draw::Unit kGamesMenuScreen;
extern const draw::Unit kUpdatesMenuScreen;

// The story row (0-12) of the "More..." page under a tap dy units below the
// page's layout origin, or -1.
int StoryRowAt(int dy);

}  // namespace games
