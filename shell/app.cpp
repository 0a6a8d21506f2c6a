/*
 * Brings up the program's one window and turns its messages into taps, keys, paints and saves.
 * StartProgram checks the screen, then either hands over to an instance already running or creates
 * the window and loads the saved state; WinMain then pumps messages until a quit arrives. Pen
 * handlers choose their receiver by what machine says is open at that moment. Flags in app carry
 * what one message leaves for a later one, such as a held key or a pen-up to swallow.
 */
#include "shell/app.h"

#include "core/machine.h"
#include "platform/json.h"

#include "draw/text.h"
#include "draw/keyboard.h"
#include "core/records.h"
#include "core/stores.h"
#include "core/display.h"
#include "content/language.h"
#include "shell/screens.h"
#include "shell/access.h"
#include "games/runner.h"

namespace shell {

using namespace platform;
using namespace core;

namespace {

constexpr UINT kSaveStateMessage = WM_APP;

constexpr DWORD kFullScreenFlags = SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON;  // 0x2A

// Hides the shell's bars over the window and grows it by CaptionAdjust.
void ReapplyFullScreen(HWND window, int yShift) {
  RECT r;
  if (!GetWindowRect(window, &r)) return;
  SHFullScreen(window, kFullScreenFlags);
  MoveWindow(window, r.left, r.top - yShift, r.right, r.bottom + app.CaptionAdjust, TRUE);
}

// Losing activation only sets a flag; the next activation puts full screen back and clears it, so
// activations with no loss before them leave the window's place alone.
void OnActivate(HWND window, WPARAM how) {
  if (how == WA_INACTIVE) {
    app.ReassertFullScreen = true;
    app.ShiftHeld = false;  // its release goes to the window in front
    return;
  }
  if (how != WA_ACTIVE && how != WA_CLICKACTIVE) return;
  ApplyActivationResets();
  if (app.ReassertFullScreen) {
    ReapplyFullScreen(window, 0);
    app.ReassertFullScreen = false;
  }
}

void OnKeyDown(HWND window, WPARAM key) {
  if (key == VK_SHIFT) {
    app.ShiftHeld = true;
    return;
  }
  // One flag serves all keys but Shift: auto-repeat, or a second key pressed while the first is
  // down, is dropped until a key-up clears it. Shift is handled above this, so holding it doesn't
  // block Tab.
  if (app.KeyHeld) return;
  app.KeyHeld = true;
  if (FocusKey(window, key, app.ShiftHeld)) return;
  WithoutFocusRing(window, [key] { KeyPressed(key); });
}

void OnKeyUp(WPARAM key) {
  if (key == VK_SHIFT) app.ShiftHeld = false;
  else app.KeyHeld = false;
}

// Typing on a physical keyboard reaches only the program's own keyboard.
void OnCharacter(WPARAM character) {
  // The range check comes before the narrowing cast, which would otherwise turn 0x10041 into 0x41,
  // an "A".
  if (character <= 0xFFFF) CharacterTyped(static_cast<char16_t>(character));
}

}  // namespace

// An open panel wins over an open page: the page gets the tap only when no panel is open.
void PenDownAt(HWND window, int x, int y) {
  if (machine.PanelOpen() || !machine.PageOpen()) ScreenPenDown(window, x, y);
  else PagePenDown(x, y);
}

void PenUpAt(HWND window, int x, int y) {
  // What is open is tested again here, so a pen-down that opened or closed something changes where
  // its pen-up goes. A page without a panel gets no pen-up.
  if (!app.SuppressNextPenUp && (machine.PanelOpen() || !machine.PageOpen())) ScreenPenUp(window, x, y);
  app.SuppressNextPenUp = false;
}

namespace {

// The pen's first tap hides the keyboard's focus ring.
void OnPenDown(HWND window, LPARAM lParam) {
  // Hidden here and not in PenDownAt, because ActivateTarget calls that for keyboard taps, after
  // which the ring must show again.
  HideFocus(window);
  PenDownAt(window, LOWORD(lParam), HIWORD(lParam));
}

void OnPenUp(HWND window, LPARAM lParam) { PenUpAt(window, LOWORD(lParam), HIWORD(lParam)); }

}  // namespace

void SaveAfterFrame() {
  // If the message can't be posted, the save happens at once: a late frame is better than lost
  // records.
  if (!PostIdleMessage(app.MainWindow, kSaveStateMessage, 0, 0)) core::SaveState();
}

LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_CLOSE:
      // Closing from the desktop would lose everything since the home
      // screen was last entered, so it saves first.
      core::SaveState();
      PostQuitMessage(0);
      return 0;
    case kSaveStateMessage: core::SaveState(); return 0;
    case WM_ACTIVATE: OnActivate(window, wParam); return 0;
    case WM_PAINT: PaintDispatcher(window); return 0;
    case WM_WININICHANGE: ApplySettingsChangeResets(); return 0;
    case WM_WINDOWPOSCHANGED: ApplyPositionChangeResets(); return 0;
    case WM_KEYDOWN: OnKeyDown(window, wParam); return 0;
    case WM_KEYUP: OnKeyUp(wParam); return 0;
    case WM_CHAR: OnCharacter(wParam); return 0;
    case WM_MOUSEMOVE: return 0;
    case WM_LBUTTONDOWN: OnPenDown(window, lParam); return 0;
    case WM_LBUTTONUP: OnPenUp(window, lParam); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

int StartProgram(HINSTANCE instance, int showCommand) {
  const int caption = GetSystemMetrics(SM_CYCAPTION);
  display.ExtraOffset = POINT{0, 0};
  app.Instance = instance;

  if (!ClassifyAtStartup(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN))) {
    // Translators: a message box at start-up, its text and its title.
    const std::u16string text(content::Tr(u"This screen is not supported."));
    const std::u16string title(content::Tr(u"Warning!"));
    MessageBoxW(nullptr, text.c_str(), title.c_str(), MB_ICONWARNING);
    return 0;
  }
  // Needs display.DisplayMode, so it must follow the screen check.
  app.CaptionAdjust = CaptionAdjustFor(caption, display.DisplayMode);

  // A second start brings the first window forward and returns 0, which is not kStarted, so
  // WinMain ends without a loop.
  if (HWND running = FindWindowW(kClassName, kWindowTitle)) {
    SetForegroundWindow(running);
    ReapplyFullScreen(running, 0);
    app.MainWindow = running;
    return 0;
  }

  WNDCLASSW windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, 431);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = kClassName;
  RegisterClassW(&windowClass);
  app.MainWindow = CreateWindowExW(0, kClassName, kWindowTitle, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  if (!app.MainWindow) return 0;
  // Only this call shifts the window up, by CaptionAdjust: with 20, a top of 20 becomes 0. Later
  // calls pass 0, or the window would climb further each time.
  ReapplyFullScreen(app.MainWindow, app.CaptionAdjust);

  core::LoadState();
  Sleep(50);
  ShowWindow(app.MainWindow, showCommand);
  return kStarted;
}

int WinMain(HINSTANCE instance, int showCommand) {
  const int early = StartProgram(instance, showCommand);
  if (early != kStarted) return early;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // For WM_QUIT, wParam is the code given to PostQuitMessage.
  return static_cast<int>(msg.wParam);
}

std::string StateReport() {
  return platform::JsonObject()
      .Add("screen", static_cast<long>(machine.ScreenId))
      .Add("page", static_cast<long>(machine.PageId))
      .Add("panel", static_cast<long>(machine.PanelId))
      .Add("substate", machine.SubState)
      .Add("mode", static_cast<long>(display.DisplayMode))
      .Add("extra", display.ExtraOffset)
      .Add("profile", core::gameStatus.CurrentProfile)
      .Add("test", core::stores.CurrentTest)
      .Add("question", core::stores.CurrentQuestion)
      .Add("game", games::GameIndex())
      .Add("gamepage", games::GamePage())
      .Add("edit", draw::entry.EditField)
      .Add("scroll", core::textBox.ScrollLine)
      .Add("scrollmax", core::textBox.ScrollMax)
      .Text();
}

}  // namespace shell
