// The entry of the desktop back-end's loadable module: the program loads
// SDL and the libraries it needs only when it opens a window.
#include <memory>

#include "platform/desktop/desktop.h"
#include "platform/sdl2/sdl_backend.h"

extern "C" platform::Backend* mindmirror_open_desktop(int scale) {
  auto backend = std::make_unique<platform::sdl2::SdlBackend>(scale);
  if (!backend->Start()) return nullptr;
  return backend.release();
}
