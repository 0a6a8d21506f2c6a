#include "platform/sdl2/sdl_backend.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/pixels.h"
#include "platform/resources.h"
#include "platform/utf.h"

namespace platform::sdl2 {

namespace {

// Where no session bus runs, the D-Bus library SDL opens as it starts would
// launch one (dbus-launch), which waits on the display and at times never
// answers, holding the start up for good. The program needs nothing of a
// session bus, so while SDL starts, one that is not running is not launched:
// its address is set to one that fails at once, and unset again after.
class NoSessionBusLaunched {
 public:
  NoSessionBusLaunched() : set_(!std::getenv("DBUS_SESSION_BUS_ADDRESS") && !SessionBusRuns()) {
    if (set_) setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus", 1);
  }
  ~NoSessionBusLaunched() {
    if (set_) unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  NoSessionBusLaunched(const NoSessionBusLaunched&) = delete;
  NoSessionBusLaunched& operator=(const NoSessionBusLaunched&) = delete;

 private:
  // The bus a user session starts in the runtime folder, which the library
  // finds without the address.
  static bool SessionBusRuns() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat bus;
    return runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode);
  }
  bool set_;
};

bool Readable(int fd) {
  if (fd < 0) return false;
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

void SetIcon(SDL_Window* window) {
  const resources::Bitmap* icon = resources::ProgramIcon();
  if (!icon) return;
  const resources::DecodedPixels rgba = resources::DecodeBitmapPixels(*icon);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.get(), icon->width, icon->height, 32,
                                                            icon->width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

// Drivers that show nothing on any screen: only taken when asked for by name.
bool InvisibleDriver(const char* name) {
  return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0 ||
                  std::strcmp(name, "evdev") == 0);
}

bool DriverAskedFor(const char* name) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked && name && std::strstr(asked, name) != nullptr;
}

// libwayland finds a compositor's socket in the runtime folder, or by the
// full path WAYLAND_DISPLAY names, and says on standard error that it
// cannot when there is neither: then Wayland is not tried at all.
bool WaylandUnreachable() {
  const char* socket = std::getenv("WAYLAND_DISPLAY");
  if (socket && socket[0] == '/') return false;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return !runtime || runtime[0] != '/';
}

constexpr const char* kNoDisplay =
    "mindmirror: cannot open a window: no display found (DISPLAY and WAYLAND_DISPLAY name no running display); "
    "run with --headless where there is no display\n";

// The device screen's pixels, as SDL names their layout.
constexpr Uint32 kScreenFormat = pixels::kCanvasOrder ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_RGB888;

// What the window manager's frame takes until the window is up and the
// frame can be measured: a title bar and thin borders.
constexpr Frame kAssumedFrame{48, 8, 8, 8};

}  // namespace

SdlBackend::SdlBackend(int scale) : requestedScale_(scale), frame_(kAssumedFrame) {}

SdlBackend::~SdlBackend() {
  if (watcher_.joinable()) {
    {
      const std::lock_guard lock(watchLock_);
      watchEnds_ = true;
    }
    watchAsked_.notify_one();
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(stopPipe_[1], &byte, 1);
    watcher_.join();
  }
  for (int fd : stopPipe_)
    if (fd >= 0) close(fd);
  DestroyTextures();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool SdlBackend::Start() {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The program handles the termination signals itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The class the desktop entry's StartupWMClass names, and the Wayland
  // application id, the desktop entry's name: launchers group the window.
  SDL_SetHint("SDL_VIDEO_X11_WMCLASS", "mindmirror");
  SDL_SetHint("SDL_VIDEO_WAYLAND_WMCLASS", "com.example.Mindmirror");
  // Where Wayland cannot be reached only X11 is tried, and its failure means
  // there is no display.
  const bool onlyX11 = !std::getenv("SDL_VIDEODRIVER") && WaylandUnreachable();
  if (onlyX11) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  const bool started = [] {
    const NoSessionBusLaunched noBus;
    return SDL_Init(SDL_INIT_VIDEO) == 0;
  }();
  if (!started) {
    if (onlyX11)
      std::cerr << kNoDisplay;
    else
      std::cerr << "mindmirror: cannot open a window: " << SDL_GetError()
                << " (run with --headless where there is no display)\n";
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (InvisibleDriver(driver) && !DriverAskedFor(driver)) {
    SDL_Quit();
    std::cerr << kNoDisplay;
    return false;
  }
  wakeEvent_ = SDL_RegisterEvents(1);
  return true;
}

void SdlBackend::Watch() {
  for (;;) {
    int fd;
    {
      std::unique_lock lock(watchLock_);
      watchAsked_.wait(lock, [&] { return watchWanted_ || watchEnds_; });
      if (watchEnds_) return;
      fd = watchedFd_;
    }
    pollfd fds[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    const int n = poll(fds, 2, -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (fds[1].revents & POLLIN)) return;
    if (!(fds[0].revents & (POLLIN | POLLERR | POLLHUP))) continue;
    {
      const std::lock_guard lock(watchLock_);
      watchWanted_ = false;
    }
    SDL_Event wake{};
    wake.type = wakeEvent_;
    SDL_PushEvent(&wake);
  }
}

void SdlBackend::WatchDescriptor(int watchFd) {
  if (watchFd < 0 || wakeEvent_ == static_cast<std::uint32_t>(-1)) return;
  if (!watcher_.joinable()) {
    if (pipe2(stopPipe_, O_CLOEXEC) != 0) return;
    watcher_ = std::thread([this] { Watch(); });
  }
  {
    const std::lock_guard lock(watchLock_);
    watchedFd_ = watchFd;
    watchWanted_ = true;
  }
  watchAsked_.notify_one();
}

Area SdlBackend::UsableArea() const {
  const int display = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
  SDL_Rect r;
  if (SDL_GetDisplayUsableBounds(display, &r) != 0 && SDL_GetDisplayBounds(display, &r) != 0) return Area{0, 0, 0, 0};
  return Area{r.x, r.y, r.w, r.h};
}

void SdlBackend::FitWindow(int width, int height) {
  const Area usable = UsableArea();
  if (usable.width <= 0 || usable.height <= 0) {
    scale_ = std::max(1, requestedScale_);
  } else {
    scale_ = WindowScale(requestedScale_, width, height, usable, frame_);
  }
  const int w = width * scale_;
  const int h = height * scale_;
  // Before the window is up its frame is a guess: what is said waits for
  // the fit by the measured frame.
  if (!window_) return;
  if (usable.width > 0) {
    const std::string note = FitNote(requestedScale_, scale_, width, height, usable, frame_);
    if (!note.empty() && note != note_) std::cerr << "mindmirror: " << note << '\n';
    note_ = note;
  }
  SDL_SetWindowSize(window_, w, h);
  if (usable.width <= 0) return;
  Position at;
  SDL_GetWindowPosition(window_, &at.x, &at.y);
  at = FittingPosition(at, w, h, usable, frame_);
  SDL_SetWindowPosition(window_, at.x, at.y);
}

bool SdlBackend::EnsureWindow(int width, int height) {
  if (!window_) {
    FitWindow(width, height);
    const Area usable = UsableArea();
    const Position at = CentredPosition(width * scale_, height * scale_, usable, frame_);
    const bool known = usable.width > 0;
    window_ = SDL_CreateWindow(title_.c_str(), known ? at.x : SDL_WINDOWPOS_CENTERED,
                               known ? at.y : SDL_WINDOWPOS_CENTERED, width * scale_, height * scale_,
                               SDL_WINDOW_SHOWN);
    if (!window_) return false;
    SetIcon(window_);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) return false;
    // Once the window is up, its frame can be measured: fit it again by that.
    Frame measured;
    if (SDL_GetWindowBordersSize(window_, &measured.top, &measured.left, &measured.bottom, &measured.right) == 0 &&
        (measured.top || measured.left || measured.bottom || measured.right))
      frame_ = measured;
    FitWindow(width, height);
  } else if (width != width_ || height != height_) {
    FitWindow(width, height);
  }
  if (width == width_ && height == height_ && texture_) return true;
  width_ = width;
  height_ = height;
  return MakeTextures(width, height);
}

void SdlBackend::DestroyTextures() {
  for (SDL_Texture** t : {&texture_, &scratch_}) {
    if (*t) SDL_DestroyTexture(*t);
    *t = nullptr;
  }
}

// A texture the renderer can draw into can also take pixels from memory
// (SDL_UpdateTexture works on every kind), so where drawing into textures
// is supported the screen's texture is one: on a graphics processor a
// scroll is then a copy it makes. A renderer in software would make that
// copy twice on the processor (through the scratch texture), so there a
// move is taken from the screen, once. Copies are exact: nothing is
// blended or filtered.
bool SdlBackend::MakeTextures(int width, int height) {
  DestroyTextures();
  const bool targets = SDL_RenderTargetSupported(renderer_);
  SDL_RendererInfo info;
  const bool accelerated = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED);
  auto make = [&](int access) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, kScreenFormat, access, width, height);
    if (t) {
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    }
    return t;
  };
  texture_ = make(targets ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STREAMING);
  if (texture_ && targets && accelerated) scratch_ = make(SDL_TEXTUREACCESS_TARGET);
  return texture_ != nullptr;
}

void SdlBackend::UpdateFromScreen(const Framebuffer& screen, const RECT& c) {
  const SDL_Rect r{c.left, c.top, c.right - c.left, c.bottom - c.top};
  const std::uint32_t* first = screen.pixels.data() + static_cast<std::size_t>(r.y) * screen.width + r.x;
  SDL_UpdateTexture(texture_, &r, first, screen.width * 4);
}

// The pixels go to the scratch texture's corner and from there to their
// place, since a texture cannot be drawn into itself.
void SdlBackend::MoveOnTexture(const ScreenMove& move) {
  const RECT from = MovedFrom(move), to = MovedTo(move);
  const SDL_Rect source{from.left, from.top, from.right - from.left, from.bottom - from.top};
  const SDL_Rect place{to.left, to.top, source.w, source.h};
  const SDL_Rect corner{0, 0, source.w, source.h};
  SDL_SetRenderTarget(renderer_, scratch_);
  SDL_RenderCopy(renderer_, texture_, &source, &corner);
  SDL_SetRenderTarget(renderer_, texture_);
  SDL_RenderCopy(renderer_, scratch_, &corner, &place);
  SDL_SetRenderTarget(renderer_, nullptr);
}

void SdlBackend::ShowTexture() {
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

void SdlBackend::Present(const Framebuffer& screen, std::span<const ScreenMove> moves,
                         std::span<const RECT> changed) {
  const SDL_Texture* shown = texture_;
  if (!EnsureWindow(screen.width, screen.height)) return;
  if (texture_ != shown || reload_) {
    // A new texture, or one that lost its pixels, holds nothing yet.
    SDL_UpdateTexture(texture_, nullptr, screen.pixels.data(), screen.width * 4);
    reload_ = false;
  } else {
    for (const ScreenMove& m : moves) {
      if (scratch_) MoveOnTexture(m);
      else UpdateFromScreen(screen, MovedTo(m));
    }
    for (const RECT& c : changed) UpdateFromScreen(screen, c);
  }
  ShowTexture();
}

int SdlBackend::ShowMessageBox(std::u16string_view text, std::u16string_view caption, UINT type) {
  const Uint32 flags = (type & MB_ICONWARNING) ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
  // SDL shows the box from a child process and waits for it: a termination
  // signal ends that child, so the box never holds the program up.
  const HelpersEndOnSignal helpers;
  SDL_ShowSimpleMessageBox(flags, ToUtf8(caption).c_str(), ToUtf8(text).c_str(), window_);
  return IDOK;
}

void SdlBackend::SetWindowTitle(std::u16string_view title) {
  title_ = ToUtf8(title);
  if (window_) SDL_SetWindowTitle(window_, title_.c_str());
}

void SdlBackend::RaiseWindow() {
  if (!window_) return;
  SDL_RestoreWindow(window_);
  SDL_RaiseWindow(window_);
}

InputEvent SdlBackend::WaitEvent(int watchFd) {
  for (;;) {
    if (!pendingText_.empty()) {
      const char16_t c = pendingText_.front();
      pendingText_.erase(pendingText_.begin());
      return InputEvent{.kind = EventKind::Character, .key = c};
    }
    if (Readable(watchFd)) return InputEvent{.kind = EventKind::Wakeup};
    WatchDescriptor(watchFd);
    SDL_Event e;
    if (!SDL_WaitEvent(&e)) continue;
    // A wake-up the descriptor no longer calls for was served already.
    if (e.type == wakeEvent_) continue;
    switch (e.type) {
      case SDL_QUIT: return InputEvent{.kind = EventKind::Close};
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT) break;
        penDown_ = true;
        return InputEvent{.kind = EventKind::PenDown, .x = e.button.x / scale_, .y = e.button.y / scale_};
      case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || !penDown_) break;
        penDown_ = false;
        return InputEvent{.kind = EventKind::PenUp, .x = std::max(0, e.button.x) / scale_,
                          .y = std::max(0, e.button.y) / scale_};
      case SDL_MOUSEWHEEL: {
        if (e.wheel.y == 0) break;
        // A wheel notch is one press of the up or down key.
        SDL_Event release{};
        release.type = SDL_KEYUP;
        release.key.keysym.sym = e.wheel.y > 0 ? SDLK_UP : SDLK_DOWN;
        SDL_PushEvent(&release);
        return InputEvent{.kind = EventKind::KeyDown, .key = e.wheel.y > 0 ? VK_UP : VK_DOWN};
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const SDL_Keycode key = e.key.keysym.sym;
        const bool down = e.type == SDL_KEYDOWN;
        if (down && key == SDLK_r && (e.key.keysym.mod & KMOD_CTRL) && !e.key.repeat)
          return InputEvent{.kind = EventKind::Resize, .x = height_, .y = width_};
        const WPARAM vk = key == SDLK_UP ? VK_UP
                          : key == SDLK_DOWN ? VK_DOWN
                          : key == SDLK_BACKSPACE ? VK_BACK
                          : key == SDLK_RETURN || key == SDLK_KP_ENTER ? VK_RETURN
                          : key == SDLK_TAB ? VK_TAB
                          : key == SDLK_SPACE ? VK_SPACE
                          : key == SDLK_ESCAPE ? VK_ESCAPE
                          : key == SDLK_LSHIFT || key == SDLK_RSHIFT ? VK_SHIFT
                                                                      : 0;
        if (vk) return InputEvent{.kind = down ? EventKind::KeyDown : EventKind::KeyUp, .key = vk};
        break;
      }
      case SDL_TEXTINPUT:
        for (char16_t c : FromUtf8(e.text.text)) pendingText_.push_back(c);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return InputEvent{.kind = EventKind::Deactivate};
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) return InputEvent{.kind = EventKind::Activate};
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED && texture_) ShowTexture();
        break;
      case SDL_RENDER_TARGETS_RESET: {
        // The renderer dropped what its target textures held (Direct3D does
        // on some display changes): the screen as it stands is shown, and
        // the next present shows it whole again, since the moves it brings
        // were made on what was lost.
        const Framebuffer& screen = DeviceScreen();
        if (texture_ && screen.width == width_ && screen.height == height_) {
          SDL_UpdateTexture(texture_, nullptr, screen.pixels.data(), screen.width * 4);
          ShowTexture();
          reload_ = true;
        }
        break;
      }
      default: break;
    }
  }
}

}  // namespace platform::sdl2
