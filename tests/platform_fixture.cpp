/*
 * Keeps one window and one headless back-end for the whole test process and passes the window's
 * messages to the current handler. TestWindow has to run first, because it installs the screen
 * that PaintWith and Pixel work on. PaintWith replaces the handler and leaves none set, so a test
 * that needs its own must set it again.
 */
#include "tests/platform_fixture.h"

#include <algorithm>

#include "platform/headless/headless_backend.h"

namespace testing_support {

using namespace platform;

namespace {

Handler& CurrentHandler() {
  static Handler handler;
  return handler;
}

LRESULT TestProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (CurrentHandler()) {
    CurrentHandler()(window, message, wParam, lParam);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HWND TestWindow(int width, int height) {
  static headless::HeadlessBackend backend(-1, nullptr);
  static HWND window = nullptr;
  InstallBackend(&backend, width, height);
  if (!window) {
    WNDCLASSW windowClass;
    windowClass.lpfnWndProc = TestProc;
    windowClass.lpszClassName = u"MindmirrorTest";
    RegisterClassW(&windowClass);
    window = CreateWindowExW(0, u"MindmirrorTest", u"", WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  }
  // Cleared before the queue is drained, so an earlier test's handler does not receive leftover
  // messages.
  SetHandler(nullptr);
  // Nothing an earlier test posted and left (a quit among it) reaches this
  // one: it is taken from the queue unhandled.
  for (int i = 0; i < 2 && !DispatchPendingMessages(); ++i) {
  }
  MoveWindow(window, 0, 0, width, height, FALSE);
  // Drop whatever the move invalidated.
  SetHandler([](HWND w, UINT m, WPARAM, LPARAM) {
    if (m == WM_PAINT) {
      PAINTSTRUCT ps;
      BeginPaint(w, &ps);
      EndPaint(w, &ps);
    }
  });
  UpdateWindow(window);
  SetHandler(nullptr);
  Framebuffer& screen = DeviceScreen();
  std::fill(screen.pixels.begin(), screen.pixels.end(), 0u);
  return window;
}

void SetHandler(Handler handler) { CurrentHandler() = std::move(handler); }

void PaintWith(HWND window, const std::function<void(HDC)>& draw, const RECT* clip) {
  // Capturing draw by reference works because UpdateWindow paints before returning and the handler
  // is then removed.
  SetHandler([&draw](HWND w, UINT message, WPARAM, LPARAM) {
    if (message != WM_PAINT) return;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    draw(dc);
    EndPaint(w, &ps);
  });
  InvalidateRect(window, clip, FALSE);
  UpdateWindow(window);
  SetHandler(nullptr);
}

std::uint32_t Pixel(int x, int y) {
  const Framebuffer& s = DeviceScreen();
  // Rows lie one after another: on a 240-wide screen, (5, 2) is index 485. The point must be on
  // the screen.
  return s.pixels[static_cast<std::size_t>(y) * s.width + x];
}

}  // namespace testing_support
