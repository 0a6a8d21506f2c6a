// The program's entry, its one window and the window procedure.
#pragma once

#include <string>

#include "platform/api.h"

namespace shell {

// Everything before the message loop: the screen check, the single
// instance, the window and the saved state. Returns kStarted when the
// window is up, otherwise the program's exit code.
inline constexpr int kStarted = -1;
int StartProgram(platform::HINSTANCE instance, int showCommand);
// Starts the program and runs its message loop; returns the exit code.
int WinMain(platform::HINSTANCE instance, int showCommand);
platform::LRESULT WindowProc(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                             platform::LPARAM lParam);

// Saves the records once the frame now being painted has been shown, so
// that the save (which rewrites the whole store) never holds a frame up.
void SaveAfterFrame();

// The current state as one JSON object, for scripted runs.
std::string StateReport();

}  // namespace shell
