#include "platform/web/web_backend.h"

#include <emscripten/emscripten.h>

#include "platform/utf.h"

// The page-side halves, in JavaScript.
// clang-format off
EM_JS(void, ShowOnCanvas, (const std::uint8_t* rgba, int width, int height), {
  Module.presentScreen(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});

EM_JS(void, ShowAlert, (const char* text), {
  alert(UTF8ToString(text));
});
// clang-format on

namespace platform::web {

void WebBackend::Present(const Framebuffer& screen) {
  const std::size_t count = screen.pixels.size();
  rgba_.resize(count * 4);
  std::uint8_t* out = rgba_.data();
  for (std::uint32_t pixel : screen.pixels) {
    *out++ = static_cast<std::uint8_t>(pixel >> 16);
    *out++ = static_cast<std::uint8_t>(pixel >> 8);
    *out++ = static_cast<std::uint8_t>(pixel);
    *out++ = 0xFF;
  }
  ShowOnCanvas(rgba_.data(), screen.width, screen.height);
}

int WebBackend::ShowMessageBox(std::u16string_view text, std::u16string_view caption, UINT) {
  // The page's own modal dialog, like the handheld's message box.
  ShowAlert(ToUtf8(std::u16string(caption) + u"\n\n" + std::u16string(text)).c_str());
  return IDOK;
}

}  // namespace platform::web
