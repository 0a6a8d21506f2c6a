// The games menus: FUN / GAMES (ScreenId 7) and UPDATES (ScreenId 9).
#pragma once

#include <string_view>

#include "draw/text.h"
#include "draw/unit.h"

namespace games {

// ScreenId 7 and 9: the rows of the page shown (the games that can be
// played) and Home.
extern const draw::Unit kGamesMenuScreen;
extern const draw::Unit kUpdatesMenuScreen;

// The menus' rows: a caption in the menus' font (which the caller selects),
// its box from the layout's centre shift and the top of its row's bar.
inline constexpr draw::Font kMenuCaptionFont{13, draw::kBold};
inline constexpr platform::RECT kMenuCaption{28, 1, 220, 17};
void DrawMenuCaption(platform::HDC dc, int centreShift, int y, std::u16string_view caption);

// The story row (0-12) of the "More..." page under a tap dy units below the
// page's layout origin, or -1.
int StoryRowAt(int dy);

}  // namespace games
