#include "platform/web/web_backend.h"

#include <emscripten/emscripten.h>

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

// Moves what the canvas shows as the screen's pixels moved, then converts
// and puts on the canvas only the changed rectangles. Only those parts of
// the RGBA copy are kept up to date: it is never shown whole but after a
// change of size, which changes all of it.
void WebBackend::Present(const Framebuffer& screen, std::span<const ScreenMove> moves, std::span<const RECT> changed) {
  for (const ScreenMove& m : moves) {
    const RECT from = MovedFrom(m), to = MovedTo(m);
    MoveOnCanvas(from.left, from.top, to.right - to.left, to.bottom - to.top, to.left, to.top);
  }
  rgba_.resize(screen.pixels.size() * 4);
  for (const RECT& r : changed) {
    CopyRectAsRgba(screen, r, rgba_.data());
    ShowOnCanvas(rgba_.data(), screen.width, screen.height, r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
}

int WebBackend::ShowMessageBox(std::u16string_view text, std::u16string_view caption, UINT) {
  // The page's own modal dialog, like the handheld's message box.
  ShowAlert(ToUtf8(std::u16string(caption) + u"\n\n" + std::u16string(text)).c_str());
  return IDOK;
}

}  // namespace platform::web
