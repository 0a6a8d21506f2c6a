#include "shell/screens.h"

#include "core/display.h"
#include "core/machine.h"
#include "draw/keyboard.h"
#include "draw/panels.h"
#include "shell/access.h"
#include "shell/app.h"
#include "shell/mirror.h"
#include "shell/units.h"

namespace shell {

using namespace platform;
using namespace core;

namespace {

const draw::Unit* Screen() { return ScreenUnit(machine.ScreenId); }
const draw::Unit* Page() { return PageUnit(machine.PageId); }
const draw::Unit* Panel() { return PanelUnit(machine.PanelId); }

void Paint(const draw::Unit* unit, HDC dc) {
  if (unit && unit->paint) unit->paint(dc);
}

// Calls a hook of every layer shown, the screen's first.
template <typename... Args>
void TellShown(void (*const draw::Unit::*hook)(Args...), Args... args) {
  for (const draw::Unit* unit : {Screen(), Page(), Panel()})
    if (unit && unit->*hook) (unit->*hook)(args...);
}

// The resets of a settings or position change; a changed screen also drops
// a pending panel-only repaint and asks for the whole window, with every
// layer, laid out for the new size.
void ApplyScreenChangeResets(bool screenChanged, bool moved) {
  TellShown(&draw::Unit::sizeChanged, moved);
  ApplyActivationResets();
  if (!screenChanged) return;
  machine.PanelOnlyRepaint = 0;
  InvalidateRect(app.MainWindow, nullptr, FALSE);
}

// What the screen underneath makes of a panel's answer: the keyboard's
// entry is judged by its rules, an "ok", "yes" or "no" does what the
// screen says it does.
void Deliver(draw::PanelAnswer answer) {
  if (answer == draw::PanelAnswer::None) return;
  if (answer == draw::PanelAnswer::Entry) {
    ConfirmEntry();
    return;
  }
  const draw::Unit* screen = Screen();
  if (screen && screen->panelAnswer) screen->panelAnswer(answer);
  else draw::RepaintAfterAnswer(answer);
}

// A key typed on the physical keyboard acts like a tap on the program's
// keyboard, but a message panel its Return opens was not opened by a tap:
// no pen-up is due to be ignored, so the next tap's must reach the panel.
void DeliverTyped(draw::PanelAnswer answer) {
  Deliver(answer);
  if (answer == draw::PanelAnswer::Entry) app.SuppressNextPenUp = false;
}

// A pen action on the open panel, then whatever answer it gave.
void OnPanel(void (*const draw::Unit::*hook)(int, int), int x, int y) {
  const draw::Unit* panel = Panel();
  if (!panel || !(panel->*hook)) return;
  (panel->*hook)(x, y);
  if (panel->takeAnswer) Deliver(panel->takeAnswer());
}

void OnScreen(void (*const draw::Unit::*hook)(int, int), int x, int y) {
  const draw::Unit* screen = Screen();
  if (screen && screen->*hook) (screen->*hook)(x, y);
}

}  // namespace

void PagePenDown(int deviceX, int deviceY) {
  const POINT p = MapTap(deviceX, deviceY, Placement::Page);
  if (const draw::Unit* page = Page(); page && page->penDown) page->penDown(p.x, p.y);
}

void ConfirmEntry() {
  const draw::Unit* screen = Screen();
  const std::u16string_view text = draw::EntryView();
  draw::FinishEntry(screen && screen->entryDone ? screen->entryDone(text) : std::u16string_view());
}

void KeyPressed(WPARAM key) {
  if (const draw::Unit* panel = Panel()) {
    if (!panel->key) return;
    panel->key(key);
    if (panel->takeAnswer) DeliverTyped(panel->takeAnswer());
  } else if (const draw::Unit* page = Page(); page && page->key) {
    page->key(key);
  }
}

void CharacterTyped(char16_t c) {
  const draw::Unit* panel = Panel();
  if (!panel || !panel->character) return;
  panel->character(c);
  if (panel->takeAnswer) DeliverTyped(panel->takeAnswer());
}

void PaintDispatcher(HWND window) {
  // A screen that changed without a settings message is handled as one,
  // before the update region is taken, so that this paint is a full one.
  if (Reclassify()) ApplyScreenChangeResets(true, false);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (!machine.PanelOnlyRepaint) {
    if ((!machine.PanelOpen() && !machine.PageOpen()) || machine.RepaintUnderneath == 1) {
      Paint(Screen(), dc);
      machine.RepaintUnderneath = 0;
    }
    Paint(Page(), dc);
  }
  if (machine.PanelOpen()) {
    Paint(Panel(), dc);
    machine.PanelOnlyRepaint = 0;
  }
  PaintFocusRing(dc);
  mirror::AfterPaint();
  EndPaint(window, &paint);
}

void ScreenPenDown(HWND, int deviceX, int deviceY) {
  const POINT p = MapTap(deviceX, deviceY, Placement::Screen);
  if (machine.PanelOpen()) OnPanel(&draw::Unit::penDown, p.x, p.y);
  else OnScreen(&draw::Unit::penDown, p.x, p.y);
}

// Only push buttons act on release: those of the Profiles and Profile
// Setup screens, the question and result screens, and of the message and
// confirmation panels.
void ScreenPenUp(HWND, int deviceX, int deviceY) {
  const POINT p = MapTap(deviceX, deviceY, Placement::Screen);
  if (machine.PanelOpen()) OnPanel(&draw::Unit::penUp, p.x, p.y);
  else OnScreen(&draw::Unit::penUp, p.x, p.y);
}

void ApplyActivationResets() {
  if (machine.PageOpen() || machine.PanelOpen()) machine.RepaintUnderneath = 1;
  TellShown(&draw::Unit::activate);
}

void ApplySettingsChangeResets() { ApplyScreenChangeResets(Reclassify(), false); }

void ApplyPositionChangeResets() { ApplyScreenChangeResets(Reclassify(), true); }

void RepaintInNewLanguage() {
  ApplyActivationResets();
  machine.PanelOnlyRepaint = 0;
  InvalidateRect(app.MainWindow, nullptr, FALSE);
}

}  // namespace shell
