#include "platform/web/web_backend.h"

#include <emscripten/emscripten.h>

#include "platform/pixels.h"
#include "platform/utf.h"

// The page-side halves, in JavaScript.
// clang-format off
EM_JS(void, ShowOnCanvas, (const std::uint8_t* rgba, int width, int height, int x, int y, int w, int h), {
  Module.presentScreen(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, x, y, w, h);
});

EM_JS(void, MoveOnCanvas, (int x, int y, int w, int h, int toX, int toY), {
  Module.moveScreen(x, y, w, h, toX, toY);
});

EM_JS(void, ShowAlert, (const char* text), {
  alert(UTF8ToString(text));
});
// clang-format on

namespace platform::web {

// The screen's pixels are in the canvas's byte order: the page is given a
// view of them, not a copy.
static_assert(pixels::kCanvasOrder);

// Moves what the canvas shows as the screen's pixels moved, then puts on the
// canvas the changed rectangles of the screen, straight from its memory.
void WebBackend::Present(const Framebuffer& screen, std::span<const ScreenMove> moves, std::span<const RECT> changed) {
  for (const ScreenMove& m : moves) {
    const RECT from = MovedFrom(m), to = MovedTo(m);
    MoveOnCanvas(from.left, from.top, to.right - to.left, to.bottom - to.top, to.left, to.top);
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(screen.pixels.data());
  for (const RECT& r : changed)
    ShowOnCanvas(bytes, screen.width, screen.height, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

int WebBackend::ShowMessageBox(std::u16string_view text, std::u16string_view caption, UINT) {
  // The page's own modal dialog, like the handheld's message box.
  ShowAlert(ToUtf8(std::u16string(caption) + u"\n\n" + std::u16string(text)).c_str());
  return IDOK;
}

}  // namespace platform::web
