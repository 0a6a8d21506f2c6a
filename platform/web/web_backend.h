// The browser back-end: the device screen is shown on the page's canvas;
// input arrives from the page's event handlers (platform/web/site/app.js)
// and is handed to the program with DeliverEvent, never by waiting.
#pragma once

#include "platform/backend.h"

namespace platform::web {

class WebBackend : public Backend {
 public:
  // The browser never blocks for input; a program that waits has ended.
  InputEvent WaitEvent(int) override { return InputEvent{.kind = EventKind::End}; }
  void Present(const Framebuffer& screen, std::span<const ScreenMove> moves, std::span<const RECT> changed) override;
  int ShowMessageBox(std::u16string_view text, std::u16string_view caption, UINT type) override;
  // The page is the program's window; there is nothing to bring forward.
  void RaiseWindow() override {}
  // Waiting would freeze the page; the browser paints when the handler ends.
  void Pause(DWORD) override {}
};

}  // namespace platform::web
