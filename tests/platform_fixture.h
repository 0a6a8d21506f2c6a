// One program window for the in-process tests, on a headless device screen
// whose size each test chooses; the window procedure runs the test's
// handler.
#pragma once

#include <functional>

#include "platform/api.h"
#include "platform/backend.h"

namespace testing_support {

using Handler = std::function<void(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM)>;

// The window, created on first use; resizes the device screen and the
// window to width x height, clears the screen to black and drops pending
// messages (a posted quit too) and invalidation.
platform::HWND TestWindow(int width, int height);
// Called for every message the window gets (WM_PAINT included: the handler
// must paint, or the default validation runs when it is empty).
void SetHandler(Handler handler);
// Invalidates the whole window (or only clip, device pixels) and paints it at
// once with the drawing.
void PaintWith(platform::HWND window, const std::function<void(platform::HDC)>& draw,
               const platform::RECT* clip = nullptr);
// The device screen's pixel as 0x00RRGGBB.
std::uint32_t Pixel(int x, int y);

}  // namespace testing_support
