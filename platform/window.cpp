// The window manager and message loop: one program window covering the
// device screen, a message queue, update regions and synchronous painting.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <thread>
#include <utility>

#include "platform/internal.h"
#include "platform/pixels.h"

namespace platform {

namespace {

detail::WindowManager& Manager() { return detail::State().windows; }

bool IsLive(HWND window) { return window && window == Manager().window.get(); }

RECT ClientRect(const WindowObject& w) {
  return RECT{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
}

// The simulated shell's metrics: the caption and the task bar grow with the
// pixel density of the screen, as on the handhelds (1x, 320-square, 2x).
enum class Density { Single, Square320, Double };

Density ScreenDensity() {
  const Framebuffer& s = detail::GetCore().screen;
  const int shorter = std::min(s.width, s.height);
  if (shorter >= 480) return Density::Double;
  if (shorter == 320) return Density::Square320;
  return Density::Single;
}

int CaptionHeight() {
  switch (ScreenDensity()) {
    case Density::Double: return 46;
    case Density::Square320: return 26;
    case Density::Single: return 23;
  }
  return 23;
}

int TaskBarHeight() {
  switch (ScreenDensity()) {
    case Density::Double: return CaptionHeight() + 6;
    case Density::Square320: return CaptionHeight() + 4;
    case Density::Single: return CaptionHeight() + 3;
  }
  return CaptionHeight() + 3;
}

void Present() {
  detail::Core& core = detail::GetCore();
  if ((core.changed.Empty() && core.moves.empty()) || !core.backend) return;
  // A few rectangles are shown one by one; many are shown as their bounds.
  constexpr std::size_t kMostRects = 8;
  const std::vector<RECT>& rects = core.changed.Rects();
  const RECT bounds = rects.size() > kMostRects ? core.changed.Bounds() : RECT{};
  const std::span<const RECT> changed = rects.size() > kMostRects ? std::span<const RECT>(&bounds, 1) : rects;
  core.backend->Present(core.screen, core.moves, changed);
  core.moves.clear();
  core.changed.Clear();
}

void ResizeScreen(int width, int height) {
  Framebuffer& s = detail::GetCore().screen;
  s.width = width;
  s.height = height;
  s.pixels.assign(static_cast<std::size_t>(width) * height, pixels::kBlack);
  detail::LogScreenChange({.kind = ScreenChange::Kind::Cleared, .rect = RECT{0, 0, width, height}});
  detail::GetCore().moves.clear();
  detail::GetCore().changed.Clear();
  detail::GetCore().changed.Add(RECT{0, 0, width, height});
}

void InvalidateWholeWindow(WindowObject& w) { w.update.Add(ClientRect(w)); }

// Moves and sizes the window; like the handheld's window manager it tells
// the window with WM_WINDOWPOSCHANGED and, with the redraw class styles, a
// size change invalidates the whole window.
void PlaceWindow(WindowObject& w, const RECT& rect) {
  const bool sized = (rect.right - rect.left) != (w.rect.right - w.rect.left) ||
                     (rect.bottom - rect.top) != (w.rect.bottom - w.rect.top);
  const bool moved = rect.left != w.rect.left || rect.top != w.rect.top;
  w.rect = rect;
  if (!sized && !moved) return;
  if (sized && (w.classStyle & (CS_HREDRAW | CS_VREDRAW))) InvalidateWholeWindow(w);
  if (moved) InvalidateWholeWindow(w);
  SendMessageW(&w, WM_WINDOWPOSCHANGED, 0, 0);
}

void RotateScreen(int width, int height) {
  ResizeScreen(width, height);
  WindowObject* w = Manager().window.get();
  if (!w) return;
  SendMessageW(w, WM_WININICHANGE, 0, 0);
  PlaceWindow(*w, RECT{0, 0, width, height});
  InvalidateWholeWindow(*w);
}

void ServeLaterLaunch() {
  static const detail::InstanceRequests requests{
      [] {
        if (detail::GetCore().backend) detail::GetCore().backend->RaiseWindow();
      },
      [] {
        const WindowObject* w = Manager().window.get();
        return w ? w->rect : RECT{};
      },
      [](int x, int y, int width, int height) {
        if (WindowObject* w = Manager().window.get()) MoveWindow(w, x, y, width, height, TRUE);
      }};
  detail::ServeInstanceRequest(requests);
}

// Turns one back-end event into messages; false when input has ended.
bool TranslateEvent(const InputEvent& e) {
  detail::WindowManager& m = Manager();
  WindowObject* w = m.window.get();
  auto post = [&](UINT message, WPARAM wParam, LPARAM lParam) {
    if (w) m.queue.push_back(MSG{w, message, wParam, lParam});
  };
  auto clientPoint = [&](int x, int y) {
    const int cx = w ? x - w->rect.left : x;
    const int cy = w ? y - w->rect.top : y;
    return MAKELPARAM(cx, cy);
  };
  switch (e.kind) {
    case EventKind::PenDown: post(WM_LBUTTONDOWN, 0, clientPoint(e.x, e.y)); break;
    case EventKind::PenUp: post(WM_LBUTTONUP, 0, clientPoint(e.x, e.y)); break;
    case EventKind::KeyDown: post(WM_KEYDOWN, e.key, 0); break;
    case EventKind::KeyUp: post(WM_KEYUP, e.key, 0); break;
    case EventKind::Character: post(WM_CHAR, e.key, 0); break;
    case EventKind::Resize: RotateScreen(e.x, e.y); break;
    case EventKind::Activate:
      if (w) {
        SendMessageW(w, WM_ACTIVATE, WA_ACTIVE, 0);
        InvalidateWholeWindow(*w);  // the window was covered
      }
      break;
    case EventKind::Deactivate:
      if (w) SendMessageW(w, WM_ACTIVATE, WA_INACTIVE, 0);
      break;
    case EventKind::Close: post(WM_CLOSE, 0, 0); break;
    case EventKind::Wakeup: ServeLaterLaunch(); break;
    case EventKind::End:
      m.ended = true;
      m.quitCode = e.exitCode;
      return false;
  }
  return true;
}

}  // namespace

namespace detail {

void MarkChanged(const RECT& screenRect) {
  Core& core = GetCore();
  const RECT r = IntersectRect(screenRect, RECT{0, 0, core.screen.width, core.screen.height});
  if (IsRectEmpty(r)) return;
  core.changed.Add(r);
}

namespace {

// Moves the pixels of the move's area (within the screen) on the screen.
void MovePixels(Framebuffer& s, const ScreenMove& move) {
  const RECT to = MovedTo(move);
  const std::size_t width = static_cast<std::size_t>(to.right - to.left);
  auto moveRow = [&](LONG y) {
    std::uint32_t* row = s.pixels.data() + static_cast<std::size_t>(y) * s.width + to.left;
    const std::uint32_t* from = s.pixels.data() + static_cast<std::size_t>(y - move.dy) * s.width + to.left - move.dx;
    std::memmove(row, from, width * sizeof(std::uint32_t));
  };
  // Rows are moved in the order that reads each before it is overwritten.
  if (move.dy <= 0)
    for (LONG y = to.top; y < to.bottom; ++y) moveRow(y);
  else
    for (LONG y = to.bottom - 1; y >= to.top; --y) moveRow(y);
}

}  // namespace

void MoveOnScreen(const ScreenMove& move) {
  Core& core = GetCore();
  MovePixels(core.screen, move);
  LogScreenChange({.kind = ScreenChange::Kind::Moved, .rect = move.area, .by = POINT{move.dx, move.dy}});
  // Where something painted is still to be shown, the back-end's picture
  // does not hold what the move moved: the destination is shown anew.
  if (core.changed.Meets(move.area)) MarkChanged(MovedTo(move));
  else core.moves.push_back(move);
}

}  // namespace detail

void InstallBackend(Backend* backend, int screenWidth, int screenHeight) {
  detail::GetCore().backend = backend;
  ResizeScreen(screenWidth, screenHeight);
}

Framebuffer& DeviceScreen() { return detail::GetCore().screen; }

bool FoundRunningInstance() { return Manager().remoteFound; }

std::string RunningInstanceProblem() { return detail::RunningInstanceProblem(); }

bool ClaimSavedState() { return detail::ClaimInstanceLock(); }

HINSTANCE GetModuleHandleW(const char16_t*) {
  static int module;
  return reinterpret_cast<HINSTANCE>(&module);
}

int GetSystemMetrics(int index) {
  const Framebuffer& s = detail::GetCore().screen;
  switch (index) {
    case SM_CXSCREEN: return s.width;
    case SM_CYSCREEN: return s.height;
    case SM_CYCAPTION: return CaptionHeight();
    default: return 0;
  }
}

// The text also goes to standard error, where a box may never be seen. A
// box without a window of the program has nothing behind it; once the
// program has been told to end, no box holds it up. The screen as drawn so
// far is shown behind the box; a paint under way draws on after it, so what
// it marked changed is shown again at the next present.
int MessageBoxW(HWND, const char16_t* text, const char16_t* caption, UINT type) {
  std::fprintf(stderr, "mindmirror: %s\n", ToUtf8(text ? text : u"").c_str());
  if (Manager().window) {
    detail::Core& core = detail::GetCore();
    const Region drawing = core.changed;
    Present();
    core.changed = drawing;
  }
  Backend* backend = detail::GetCore().backend;
  if (!backend || TerminationSignal()) return IDOK;
  return backend->ShowMessageBox(text ? text : u"", caption ? caption : u"", type);
}

HWND FindWindowW(const char16_t* className, const char16_t* windowName) {
  detail::WindowManager& m = Manager();
  if (m.window && (!className || m.window->className == className) &&
      (!windowName || m.window->title == windowName))
    return m.window.get();
  // Another process of this user owns the program's window when it holds
  // the instance lock. Finding none claims the lock for this process, so
  // that two launches at once cannot both go on to create a window.
  if (detail::ClaimInstanceLock()) return nullptr;
  m.remoteFound = true;
  return &m.remoteWindow;
}

BOOL SetForegroundWindow(HWND window) {
  if (window && window->remote) return !detail::AskRunningInstance("front").empty();
  if (!IsLive(window)) return FALSE;
  if (Backend* b = detail::GetCore().backend) b->RaiseWindow();
  return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  if (!rect) return FALSE;
  if (window && window->remote) {
    const std::string reply = detail::AskRunningInstance("rect");
    RECT r;
    if (std::sscanf(reply.c_str(), "%d %d %d %d", &r.left, &r.top, &r.right, &r.bottom) != 4)
      return FALSE;
    *rect = r;
    return TRUE;
  }
  if (!IsLive(window)) return FALSE;
  *rect = window->rect;
  return TRUE;
}

BOOL SHFullScreen(HWND window, DWORD) {
  // The simulated shell has no task bar, input-panel button or start icon
  // to hide; the program's window placement does the rest.
  return window ? TRUE : FALSE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  if (window && window->remote) {
    const std::string request = "move " + std::to_string(x) + " " + std::to_string(y) + " " +
                                std::to_string(width) + " " + std::to_string(height);
    return !detail::AskRunningInstance(request).empty();
  }
  if (!IsLive(window) || width < 0 || height < 0) return FALSE;
  PlaceWindow(*window, RECT{x, y, x + width, y + height});
  if (repaint) InvalidateWholeWindow(*window);
  return TRUE;
}

// The program has one icon, shown by the back-end as the window's icon;
// the handle only tells that it exists.
HICON LoadIconW(HINSTANCE, int) {
  static int icon;
  return reinterpret_cast<HICON>(&icon);
}

BOOL RegisterClassW(const WNDCLASSW* windowClass) {
  if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) return FALSE;
  Manager().classes.push_back(detail::WindowClass{*windowClass, windowClass->lpszClassName});
  return TRUE;
}

HWND CreateWindowExW(DWORD, const char16_t* className, const char16_t* windowName, DWORD style,
                     int x, int y, int width, int height, HWND, HMENU, HINSTANCE, void*) {
  detail::WindowManager& m = Manager();
  if (m.window || !className) return nullptr;
  auto found = std::find_if(m.classes.begin(), m.classes.end(),
                            [&](const detail::WindowClass& c) { return c.name == className; });
  if (found == m.classes.end()) return nullptr;
  auto w = std::make_unique<WindowObject>();
  w->proc = found->info.lpfnWndProc;
  w->classStyle = found->info.style;
  w->className = className;
  w->title = windowName ? windowName : u"";
  if (Backend* backend = detail::GetCore().backend) backend->SetWindowTitle(w->title);
  // Default placement: the work area below the task bar.
  const Framebuffer& s = detail::GetCore().screen;
  const int top = TaskBarHeight();
  w->rect = RECT{x == CW_USEDEFAULT ? 0 : x, y == CW_USEDEFAULT ? top : y,
                 width == CW_USEDEFAULT ? s.width : (x == CW_USEDEFAULT ? 0 : x) + width,
                 height == CW_USEDEFAULT ? s.height : (y == CW_USEDEFAULT ? top : y) + height};
  w->visible = (style & WS_VISIBLE) != 0;
  m.window = std::move(w);
  InvalidateWholeWindow(*m.window);
  detail::StartInstanceServer();
  SendMessageW(m.window.get(), WM_CREATE, 0, 0);
  return m.window.get();
}

BOOL DestroyWindow(HWND window) {
  if (!IsLive(window)) return FALSE;
  SendMessageW(window, WM_DESTROY, 0, 0);
  return TRUE;
}

void Backend::Pause(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

void Sleep(DWORD milliseconds) {
  if (Backend* backend = detail::GetCore().backend) backend->Pause(milliseconds);
  else std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

BOOL ShowWindow(HWND window, int) {
  if (!IsLive(window)) return FALSE;
  window->visible = true;
  InvalidateWholeWindow(*window);
  return TRUE;
}

namespace {

// The next message that needs no waiting: posted ones first, then the quit,
// then a paint of a visible window with something to update.
bool TakePendingMessage(MSG& msg) {
  detail::WindowManager& m = Manager();
  if (!m.queue.empty()) {
    msg = m.queue.take();
    return true;
  }
  if (m.quitPosted) {
    m.quitPosted = false;
    msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(m.quitCode), 0};
    return true;
  }
  if (m.window && m.window->visible && !m.window->update.Empty()) {
    msg = MSG{m.window.get(), WM_PAINT, 0, 0};
    return true;
  }
  if (m.ended) {
    msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(m.quitCode), 0};
    return true;
  }
  return false;
}

// A termination signal closes the window, which saves, and ends the loop
// without handling what else is waiting.
bool EndOnSignal(MSG& msg) {
  static bool ended = false;
  if (!TerminationSignal() || ended) return false;
  ended = true;
  detail::WindowManager& m = Manager();
  m.queue.clear();
  if (m.window) SendMessageW(m.window.get(), WM_CLOSE, 0, 0);
  m.queue.clear();
  m.quitPosted = false;
  msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(128 + TerminationSignal()), 0};
  return true;
}

// The oldest idle message, once the screen has been shown.
bool TakeIdleMessage(MSG& msg) {
  detail::WindowManager& m = Manager();
  if (m.idle.empty()) return false;
  msg = m.idle.front();
  m.idle.erase(m.idle.begin());
  return true;
}

}  // namespace

BOOL GetMessageW(MSG* msg, HWND, UINT, UINT) {
  detail::WindowManager& m = Manager();
  for (;;) {
    if (EndOnSignal(*msg)) return FALSE;
    if (TakePendingMessage(*msg)) return msg->message == WM_QUIT ? FALSE : TRUE;
    Present();
    if (TakeIdleMessage(*msg)) return TRUE;
    Backend* backend = detail::GetCore().backend;
    if (!backend) {
      m.ended = true;
      continue;
    }
    TranslateEvent(backend->WaitEvent(detail::WakeFd()));
  }
}

bool DispatchPendingMessages(IdleMessages idle) {
  MSG msg;
  for (;;) {
    while (TakePendingMessage(msg)) {
      if (msg.message == WM_QUIT) {
        Present();
        return false;
      }
      DispatchMessageW(&msg);
    }
    Present();
    if (idle == IdleMessages::Leave || !TakeIdleMessage(msg)) return true;
    DispatchMessageW(&msg);
  }
}

bool DeliverEvent(const InputEvent& event, IdleMessages idle) {
  TranslateEvent(event);
  return DispatchPendingMessages(idle);
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg || !IsLive(msg->hwnd)) return 0;
  return SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsLive(window) || !window->proc) return 0;
  return window->proc(window, message, wParam, lParam);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsLive(window)) return FALSE;
  Manager().queue.push_back(MSG{window, message, wParam, lParam});
  return TRUE;
}

BOOL PostIdleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsLive(window)) return FALSE;
  const MSG msg{window, message, wParam, lParam};
  std::vector<MSG>& idle = Manager().idle;
  const bool waiting = std::any_of(idle.begin(), idle.end(), [&](const MSG& m) {
    return m.hwnd == msg.hwnd && m.message == msg.message && m.wParam == msg.wParam && m.lParam == msg.lParam;
  });
  if (!waiting) idle.push_back(msg);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  Manager().quitPosted = true;
  Manager().quitCode = exitCode;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_PAINT:
      if (IsLive(window)) window->update.Clear();
      return 0;
    default: return 0;
  }
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL) {
  if (!IsLive(window)) return FALSE;
  const RECT client = ClientRect(*window);
  window->update.Add(rect ? IntersectRect(*rect, client) : client);
  return TRUE;
}

BOOL UpdateWindow(HWND window) {
  if (!IsLive(window)) return FALSE;
  if (window->visible && !window->update.Empty()) SendMessageW(window, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL ScrollWindowEx(HWND window, int dx, int dy, const RECT* scroll, UINT flags) {
  if (!IsLive(window) || !scroll) return FALSE;
  const RECT area = IntersectRect(*scroll, ClientRect(*window));
  if (IsRectEmpty(area)) return FALSE;
  const bool waiting = window->update.Meets(area);
  // Only what the screen shows can move: what would come in from beyond
  // its edges is uncovered like the rest.
  const LONG ox = window->rect.left, oy = window->rect.top;
  const Framebuffer& screen = detail::GetCore().screen;
  const RECT onScreen = IntersectRect(OffsetRect(area, ox, oy), RECT{0, 0, screen.width, screen.height});
  const ScreenMove move{onScreen, dx, dy};
  const RECT to = OffsetRect(MovedTo(move), -ox, -oy);
  if (waiting || !window->visible || IsRectEmpty(to)) {
    if (flags & SW_INVALIDATE) window->update.Add(area);
    return FALSE;
  }
  if (dx != 0 || dy != 0) detail::MoveOnScreen(move);
  if (flags & SW_INVALIDATE) {
    std::vector<RECT> uncovered;
    SubtractRect(area, to, uncovered);
    for (const RECT& r : uncovered) window->update.Add(r);
  }
  return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  if (!IsLive(window) || !paint) return nullptr;
  paint->rcPaint = window->update.Bounds();
  // What changes is the update region, not its bounds: a present then
  // copies only the rectangles the paint can reach.
  for (const RECT& r : window->update.Rects())
    detail::MarkChanged(OffsetRect(r, window->rect.left, window->rect.top));
  paint->fErase = FALSE;
  paint->hdc = detail::CreateWindowDC(window->rect, window->update);
  window->update.Clear();
  return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
  if (!paint || !paint->hdc) return FALSE;
  detail::ReleaseWindowDC(paint->hdc);
  return TRUE;
}

}  // namespace platform
