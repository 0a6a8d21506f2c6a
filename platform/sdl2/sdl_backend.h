// The desktop back-end: an SDL2 window showing the device screen at a whole
// scale that fits the display, the mouse as the stylus.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/backend.h"
#include "platform/sdl2/window_fit.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl2 {

class SdlBackend : public Backend {
 public:
  // scale: the enlargement asked for; 0 for the largest that fits comfortably.
  explicit SdlBackend(int scale);
  ~SdlBackend() override;
  // False (with a message on standard error) when there is no display to
  // open a window on.
  bool Start();

  InputEvent WaitEvent(int watchFd) override;
  // The desktop needs no settling time before its window is shown.
  void Pause(DWORD) override {}
  void Present(const Framebuffer& screen, std::span<const ScreenMove> moves, std::span<const RECT> changed) override;
  int ShowMessageBox(std::u16string_view text, std::u16string_view caption, UINT type) override;
  void RaiseWindow() override;
  void SetWindowTitle(std::u16string_view title) override;

 private:
  bool EnsureWindow(int width, int height);
  // Sizes and places the window for a device screen of width x height.
  void FitWindow(int width, int height);
  Area UsableArea() const;
  // The texture the screen is shown from, and, where a graphics processor
  // can draw into textures, a scratch one of the same size for moves.
  bool MakeTextures(int width, int height);
  void DestroyTextures();
  void UpdateFromScreen(const Framebuffer& screen, const RECT& r);
  // Moves the texture's own pixels, through the scratch texture.
  void MoveOnTexture(const ScreenMove& move);
  void ShowTexture();
  // Asks the watcher to wake the wait for events once watchFd is readable.
  void WatchDescriptor(int watchFd);
  void Watch();

  int requestedScale_;
  int scale_ = 1;
  std::string note_;  // what was last said about the window's fit on standard error
  Frame frame_;
  std::string title_;  // UTF-8
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Texture* scratch_ = nullptr;  // null: moves are taken from the screen
  bool reload_ = false;  // the texture lost its pixels: the next present shows all anew
  int width_ = 0;
  int height_ = 0;
  bool penDown_ = false;
  std::u16string pendingText_;  // typed characters not yet handed over
  // The wait for events blocks without a timeout; a thread watches the
  // descriptor the program wakes on and posts an event when it is readable,
  // then waits to be asked again.
  std::uint32_t wakeEvent_ = 0;
  std::mutex watchLock_;
  std::condition_variable watchAsked_;
  int watchedFd_ = -1;
  bool watchWanted_ = false;
  bool watchEnds_ = false;
  int stopPipe_[2] = {-1, -1};
  std::thread watcher_;
};

}  // namespace platform::sdl2
