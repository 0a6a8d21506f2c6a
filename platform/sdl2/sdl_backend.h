// The desktop back-end: an SDL2 window showing the device screen at an
// integer scale, the mouse as the stylus.
#pragma once

#include <string>

#include "platform/backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl2 {

class SdlBackend : public Backend {
 public:
  explicit SdlBackend(int scale);
  ~SdlBackend() override;
  // False (with a message on standard error) when SDL cannot start.
  bool Start();

  InputEvent WaitEvent(int watchFd) override;
  void Present(const Framebuffer& screen) override;
  int ShowMessageBox(std::u16string_view text, std::u16string_view caption, UINT type) override;
  void RaiseWindow() override;

 private:
  bool EnsureWindow(int width, int height);

  int scale_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool penDown_ = false;
  std::u16string pendingText_;  // typed characters not yet handed over
};

}  // namespace platform::sdl2
