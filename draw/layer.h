// A screen's static layer: the background, pictures and texts that stay the
// same while the screen is shown, drawn once when it is entered and copied by
// later paints (one copy where there were tiles, stretches and blends).
#pragma once

#include <cstdint>

#include "platform/api.h"

namespace draw {

// The name of the current screen's layer: which screen, variant (what tells
// apart the layers one screen can show, such as a menu's pages), the
// display mode, the offsets and the language. The screen's size and the
// window's place are added by the platform.
std::uint64_t StaticLayerKey(int variant);
// The variant of a screen that shows one layer only.
inline constexpr int kOnlyLayer = 0;

// Draws the current screen's static layer with draw(dc), or copies it from
// the layer kept when that is this one. What draw draws must depend on
// nothing the key does not name and must lie under all else the paint
// draws.
void DrawStaticLayer(platform::HDC dc, int variant, void (*draw)(platform::HDC dc, void* context), void* context);

template <typename Draw>
void DrawStaticLayer(platform::HDC dc, int variant, Draw draw) {
  DrawStaticLayer(dc, variant, [](platform::HDC layer, void* context) { (*static_cast<Draw*>(context))(layer); }, &draw);
}

}  // namespace draw
