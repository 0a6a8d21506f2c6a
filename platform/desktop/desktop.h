// The desktop back-end, loaded when a window is to be opened: a headless
// run never loads SDL or the libraries behind it.
#pragma once

#include <memory>

#include "platform/backend.h"

// What the module exports: a started back-end with a display to open its
// window on, or null (after saying why on standard error).
extern "C" platform::Backend* mindmirror_open_desktop(int scale);

namespace platform::desktop {

// The module's file name; it lies beside the program in a build and in
// ../lib/<architecture>/mindmirror/ from it once installed.
inline constexpr const char* kModuleName = "mindmirror-sdl2.so";

// Loads the module and starts its back-end (scale: the enlargement asked
// for, 0 for the largest that fits); null with a message on standard error
// when it cannot be loaded or finds no display.
std::unique_ptr<Backend> OpenDesktop(int scale);

}  // namespace platform::desktop
