#include "shell/access.h"

#include <algorithm>
#include <functional>

#include "core/display.h"
#include "core/machine.h"
#include "draw/widgets.h"
#include "platform/json.h"
#include "shell/screens.h"
#include "shell/units.h"

namespace shell {

using namespace platform;
using namespace core;

// The pen taps of the window procedure, without hiding the focus.
void PenDownAt(HWND window, int deviceX, int deviceY);
void PenUpAt(HWND window, int deviceX, int deviceY);

namespace {

void AddTargetsOf(const draw::Unit* unit, draw::Targets& into) {
  if (unit && unit->targets) unit->targets(into);
}

// What the focus belongs to: a change of it sends the focus to the first
// target of what is shown now.
struct View {
  ScreenId screen;
  PageId page;
  PanelId panel;
  int subState;
  int step;  // the screen's own, such as a game's page
  bool operator==(const View&) const = default;
};

View CurrentView() {
  const draw::Unit* screen = ScreenUnit(machine.ScreenId);
  const int step = screen && screen->step ? screen->step() : 0;
  return View{machine.ScreenId, machine.PageId, machine.PanelId, machine.SubState, step};
}

struct Focus {
  bool shown = false;
  int index = 0;
  View view{};
  RECT ring{};  // where the ring was drawn, device pixels
  bool ringDrawn = false;
};

Focus focus;

constexpr int kRingWidth = 2;

// Repaints where the ring is as a reactivated window repaints: every
// layer in full, the screen's once-drawn frame too, so that exactly what
// the pen sees shows there again.
void RepaintRingArea(HWND window, const RECT& ring) {
  ApplyActivationResets();
  machine.PanelOnlyRepaint = 0;
  InvalidateRect(window, &ring, FALSE);
}

void EraseRing(HWND window) {
  if (!focus.ringDrawn) return;
  focus.ringDrawn = false;
  RepaintRingArea(window, focus.ring);
}

// The focused index, moved to the first target when the view changed and
// kept within the targets there are.
int ResolvedIndex(int count) {
  const View now = CurrentView();
  if (!(now == focus.view)) {
    focus.view = now;
    focus.index = 0;
  }
  if (count == 0) return -1;
  focus.index = std::clamp(focus.index, 0, count - 1);
  return focus.index;
}

// Shows the ring at the focused target: the old place is repainted, the
// new one painted with it.
void ShowRing(HWND window) {
  focus.shown = true;
  const std::vector<DeviceTarget> targets = CurrentDeviceTargets();
  const int i = ResolvedIndex(static_cast<int>(targets.size()));
  EraseRing(window);
  if (i >= 0) InvalidateRect(window, &targets[i].rect, FALSE);
  UpdateWindow(window);
}

// A frame of the given width just inside r.
void DrawFrame(HDC dc, COLORREF colour, const RECT& r, int width) {
  const RECT sides[] = {{r.left, r.top, r.right, r.top + width},
                        {r.left, r.bottom - width, r.right, r.bottom},
                        {r.left, r.top, r.left + width, r.bottom},
                        {r.right - width, r.top, r.right, r.bottom}};
  draw::FillDeviceRects(dc, colour, sides);
}

}  // namespace

draw::Targets CurrentTargets() {
  draw::Targets targets;
  if (machine.PanelOpen()) AddTargetsOf(PanelUnit(machine.PanelId), targets);
  else if (machine.PageOpen()) AddTargetsOf(PageUnit(machine.PageId), targets);
  else AddTargetsOf(ScreenUnit(machine.ScreenId), targets);
  return targets;
}

std::vector<DeviceTarget> CurrentDeviceTargets() {
  std::vector<DeviceTarget> out;
  const RECT screen{0, 0, display.ScreenWidth, display.ScreenHeight};
  const int s = Scale();
  for (const draw::Target& t : CurrentTargets()) {
    // The logical rectangle counts its right and bottom edges in; each
    // logical unit is s device pixels.
    RECT r = ToDevice(t.rect, t.placement);
    r.right += s;
    r.bottom += s;
    r.left = std::max(r.left, screen.left);
    r.top = std::max(r.top, screen.top);
    r.right = std::min(r.right, screen.right);
    r.bottom = std::min(r.bottom, screen.bottom);
    if (r.left >= r.right || r.top >= r.bottom) continue;  // off the screen: no tap reaches it
    out.push_back(DeviceTarget{t.label, r, POINT{(r.left + r.right - 1) / 2, (r.top + r.bottom - 1) / 2}, t.dismisses});
  }
  return out;
}

std::string TargetsReport() {
  std::string lines;
  for (const DeviceTarget& t : CurrentDeviceTargets()) {
    if (!lines.empty()) lines += '\n';
    lines += JsonObject().Add("target", std::u16string_view(t.label)).Add("rect", t.rect).Text();
  }
  return lines;
}

int FocusedTarget() {
  if (!focus.shown) return -1;
  return ResolvedIndex(static_cast<int>(CurrentDeviceTargets().size()));
}

void WithoutFocusRing(HWND window, const std::function<void()>& action) {
  const bool shown = focus.shown;
  focus.shown = false;
  EraseRing(window);
  UpdateWindow(window);
  action();
  UpdateWindow(window);
  focus.shown = shown;
  // On a new screen the ring shows on its first target.
  if (shown) ShowRing(window);
}

bool ActivateTarget(HWND window, int index) {
  const std::vector<DeviceTarget> targets = CurrentDeviceTargets();
  if (index < 0 || index >= static_cast<int>(targets.size())) return false;
  ResolvedIndex(static_cast<int>(targets.size()));
  focus.index = index;
  const POINT at = targets[index].centre;
  WithoutFocusRing(window, [&] {
    PenDownAt(window, at.x, at.y);
    PenUpAt(window, at.x, at.y);
  });
  return true;
}

void ShowFocusOn(HWND window, int index) {
  const int count = static_cast<int>(CurrentDeviceTargets().size());
  if (index < 0 || index >= count) return;
  ResolvedIndex(count);
  focus.index = index;
  ShowRing(window);
}

bool FocusKey(HWND window, WPARAM key, bool shift) {
  // While a panel that takes typing (the program's keyboard) is open,
  // Return and Space type into it.
  const draw::Unit* panel = PanelUnit(machine.PanelId);
  const bool typing = panel && panel->character;
  switch (key) {
    case VK_TAB: {
      const int count = static_cast<int>(CurrentDeviceTargets().size());
      if (count == 0) return true;
      const int at = ResolvedIndex(count);
      // The first Tab shows the focus where it is.
      if (focus.shown) focus.index = (at + (shift ? count - 1 : 1)) % count;
      ShowRing(window);
      return true;
    }
    case VK_RETURN:
    case VK_SPACE: {
      if (typing || !focus.shown) return false;
      const int i = ResolvedIndex(static_cast<int>(CurrentDeviceTargets().size()));
      if (i >= 0) ActivateTarget(window, i);
      return true;
    }
    case VK_ESCAPE: {
      const std::vector<DeviceTarget> targets = CurrentDeviceTargets();
      for (int i = 0; i < static_cast<int>(targets.size()); ++i) {
        if (!targets[i].dismisses) continue;
        ActivateTarget(window, i);
        return true;
      }
      return true;
    }
    default: return false;
  }
}

void ForgetFocus() { focus = Focus{}; }

void HideFocus(HWND window) {
  if (!focus.shown) return;
  focus.shown = false;
  EraseRing(window);
  UpdateWindow(window);
}

void PaintFocusRing(HDC dc) {
  if (!focus.shown) return;
  const std::vector<DeviceTarget> targets = CurrentDeviceTargets();
  const int i = ResolvedIndex(static_cast<int>(targets.size()));
  if (i < 0) return;
  const RECT r = targets[i].rect;
  // A paint in the middle of a tap may find the focus moved to a new
  // screen's first target: the ring's old place is repainted next.
  const RECT& old = focus.ring;
  if (focus.ringDrawn && (old.left != r.left || old.top != r.top || old.right != r.right || old.bottom != r.bottom))
    RepaintRingArea(app.MainWindow, old);
  DrawFrame(dc, RGB(0, 0, 0), r, kRingWidth + 2);
  DrawFrame(dc, RGB(255, 204, 0), RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kRingWidth);
  focus.ring = r;
  focus.ringDrawn = true;
}

}  // namespace shell
