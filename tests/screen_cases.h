// Named states of the program (a screen, a page, a panel or a game page)
// that the benchmarks paint and the screen gallery shoots, on the program's
// window over a headless screen of any size.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/api.h"

namespace testing_support {

// The program's window on a headless screen of the size, its records at
// their defaults with every test of profile 1 taken.
platform::HWND PrepareProgram(int width, int height);

struct ScreenCase {
  std::string name;
  std::function<void()> show;  // sets the state that is painted
  // What a user then does on the painted screen, if anything: the screen
  // gallery shoots what that leaves on screen, repainted by the program
  // alone.
  std::function<void(platform::HWND)> act = {};
};

const std::vector<ScreenCase>& ScreenCases();
// The case of that name; fails loudly when there is none.
const ScreenCase& ScreenCaseNamed(const std::string& name);

// A game page, with every answer slot at its longest.
void ShowGame(int game, int page);

// Invalidates the whole window and paints it at once.
void FullPaint(platform::HWND window);

}  // namespace testing_support
