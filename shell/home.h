// The home screen: the main menu, where the program saves its state on
// every entry and ends through its close box.
#pragma once

#include "draw/unit.h"

namespace shell {

// ScreenId 0: the menu rows by the words on the menu picture, and the close
// box.
extern const draw::Unit kHomeScreen;

}  // namespace shell
