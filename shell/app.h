// The program's entry, its one window and the window procedure.
#pragma once

#include <string>

#include "platform/api.h"

namespace shell {

struct AppShell {
  platform::HINSTANCE Instance = nullptr;
  platform::HWND MainWindow = nullptr;
  int CaptionAdjust = 0;          // caption height plus 3, 4 or 6 pixels
  bool ReassertFullScreen = false;
  bool KeyHeld = false;           // key-repeat guard
  bool SuppressNextPenUp = false; // the next pen-up is ignored
};

extern AppShell app;

inline constexpr char16_t kClassName[] = u"Mindmirror";
inline constexpr char16_t kWindowTitle[] = u"Mindmirror Pro";

// Everything before the message loop: the screen check, the single
// instance, the window and the saved state. Returns kStarted when the
// window is up, otherwise the program's exit code.
inline constexpr int kStarted = -1;
int StartProgram(platform::HINSTANCE instance, int showCommand);
// Starts the program and runs its message loop; returns the exit code.
int WinMain(platform::HINSTANCE instance, int showCommand);
platform::LRESULT WindowProc(platform::HWND window, platform::UINT message, platform::WPARAM wParam,
                             platform::LPARAM lParam);

// The current state as one JSON object, for scripted runs.
std::string StateReport();

}  // namespace shell
