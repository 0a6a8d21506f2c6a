#include "draw/panels.h"

#include <array>
#include <utility>

#include "draw/bitmaps.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "core/machine.h"
#include "core/display.h"

namespace draw {

using namespace platform;
using core::machine;
using core::Placement;

PanelState panel;

namespace {

constexpr int kButtonWidth = 210;
constexpr int kButtonHeight = 31;
constexpr int kSecondButtonDown = 34;

struct BandLayout {
  int x0, x1;
  int top;           // T
  int bottom;        // the bottom of the logical screen
  POINT message;     // PanelButtonOrigin of the message panel
  POINT confirm;     // and of the confirmation panel
  int textWidth;
};

// The rows of the layouts' own sizes, then moved onto the physical bottom
// edge and stretched over the whole width of a larger screen.
BandLayout Band() {
  const POINT e = core::display.ExtraOffset;
  BandLayout b;
  switch (core::display.DisplayMode) {
    case core::DisplayMode::kPortrait:
    case core::DisplayMode::kPortraitDoubled:
      if (e == POINT{0, 40}) b = {0, 240, 261, 360, {15, 310}, {15, 293}, 240};
      else b = {0, 240, 221, 320, {15, 270}, {15, 253}, 240};
      break;
    case core::DisplayMode::kLandscape:
    case core::DisplayMode::kLandscapeDoubled:
      if (e == POINT{40, 0}) b = {-40, 360, 141, 240, {55, 190}, {55, 173}, 320};
      else b = {0, 320, 141, 240, {55, 190}, {55, 173}, 320};
      break;
    case core::DisplayMode::kSquare:
    case core::DisplayMode::kSquareDoubled: b = {0, 240, 141, 240, {15, 190}, {15, 173}, 240}; break;
    default: b = {0, 320, 221, 320, {55, 270}, {55, 253}, 320}; break;
  }
  const RECT extent = core::ScreenExtent();
  const int down = core::ScreenSlack().y;
  b.x0 = extent.left;
  b.x1 = extent.right;
  b.top += down;
  b.bottom = extent.bottom;
  b.message.y += down;
  b.confirm.y += down;
  return b;
}

void DrawBand(HDC dc, const BandLayout& b) {
  draw::FillLogicalRect(dc, RGB(0, 0, 0), {b.x0, b.top - 1, b.x1, b.top});
  draw::FillLogicalRect(dc, RGB(201, 203, 208), {b.x0, b.top, b.x1, b.top + 1});
  draw::FillLogicalRect(dc, RGB(90, 100, 110), {b.x0, b.top + 1, b.x1, b.top + 26});
  draw::FillLogicalRect(dc, RGB(80, 87, 98), {b.x0, b.top + 26, b.x1, b.bottom});
}

void DrawButton(HDC dc, POINT at, bool pressed) {
  draw::DrawPairOpaque(dc, pressed ? draw::bitmaps::kPanelButtonPressed : draw::bitmaps::kPanelButton, at,
                       Placement::Screen);
}

void DrawCentred(HDC dc, std::u16string_view text, int height, int top, int bottom, int width) {
  HGDIOBJ old = SelectObject(dc, draw::MakeFont({height, 700}));
  draw::DrawTextBox(dc, text, RGB(255, 255, 255), RGB(0, 0, 0), {0, top, width, bottom}, true, draw::kAlignCentre,
                    Placement::Screen);
  SelectObject(dc, old);
}

RECT ButtonRect(POINT origin, int dy) {
  return RECT{origin.x, origin.y + dy, origin.x + kButtonWidth, origin.y + dy + kButtonHeight};
}

bool InButton(POINT origin, int dy, int x, int y) { return draw::Inside(x, y, ButtonRect(origin, dy)); }

void RedrawButton(POINT origin, int dy) {
  machine.PanelOnlyRepaint = 1;
  core::InvalidateLogicalRect({origin.x, origin.y + dy, origin.x + kButtonWidth, origin.y + dy + kButtonHeight});
}

}  // namespace

void OpenPanel(core::PanelId panelId, std::u16string_view message) {
  panel.PanelMessage = message;
  panel.PressedPanelButton = 0;
  machine.PanelId = panelId;
  machine.PanelOnlyRepaint = 1;
  core::app.SuppressNextPenUp = true;
  core::InvalidatePanelArea();
}

void PaintMessagePanel(HDC dc) {
  const BandLayout b = Band();
  panel.PanelButtonOrigin = b.message;
  const POINT o = b.message;
  DrawBand(dc, b);
  DrawButton(dc, o, panel.PressedPanelButton == 1);
  DrawCentred(dc, panel.PanelMessage, 15, o.y - 43, o.y - 20, b.textWidth);
  DrawCentred(dc, u"ok", 18, o.y + 5, o.y + 25, b.textWidth);
}

void PaintConfirmPanel(HDC dc) {
  const BandLayout b = Band();
  panel.PanelButtonOrigin = b.confirm;
  const POINT o = b.confirm;
  DrawBand(dc, b);
  DrawButton(dc, o, panel.PressedPanelButton == 1);
  DrawButton(dc, POINT{o.x, o.y + kSecondButtonDown}, panel.PressedPanelButton == 2);
  DrawCentred(dc, panel.PanelMessage, 15, o.y - 26, o.y, b.textWidth);
  DrawCentred(dc, u"yes", 18, o.y + 5, o.y + 25, b.textWidth);
  DrawCentred(dc, u"no", 18, o.y + 39, o.y + 59, b.textWidth);
}

void PanelPenDown(int x, int y) {
  const POINT o = panel.PanelButtonOrigin;
  if (InButton(o, 0, x, y)) {
    panel.PressedPanelButton = 1;
    RedrawButton(o, 0);
  } else if (machine.PanelId == core::PanelId::kConfirm && InButton(o, kSecondButtonDown, x, y)) {
    panel.PressedPanelButton = 2;
    RedrawButton(o, kSecondButtonDown);
  }
}

PanelAnswer MessagePanelPenUp(int x, int y) {
  const POINT o = panel.PanelButtonOrigin;
  if (InButton(o, 0, x, y)) {
    panel.PressedPanelButton = 0;
    machine.PanelId = core::PanelId::kNone;
    return PanelAnswer::Ok;
  }
  if (panel.PressedPanelButton != 0) {
    panel.PressedPanelButton = 0;
    RedrawButton(o, 0);
  }
  return PanelAnswer::None;
}

void AddPanelTargets(Targets& into) {
  const POINT o = panel.PanelButtonOrigin;
  if (machine.PanelId == core::PanelId::kMessage) {
    AddTarget(into, u"ok", ButtonRect(o, 0), true);
  } else if (machine.PanelId == core::PanelId::kConfirm) {
    AddTarget(into, u"yes", ButtonRect(o, 0));
    AddTarget(into, u"no", ButtonRect(o, kSecondButtonDown), true);
  }
}

PanelAnswer ConfirmPanelPenUp(int x, int y) {
  const POINT o = panel.PanelButtonOrigin;
  const bool yes = InButton(o, 0, x, y);
  if (yes || InButton(o, kSecondButtonDown, x, y)) {
    panel.PressedPanelButton = 0;
    machine.PanelId = core::PanelId::kNone;
    return yes ? PanelAnswer::Yes : PanelAnswer::No;
  }
  if (panel.PressedPanelButton != 0) {
    panel.PressedPanelButton = 0;
    machine.PanelOnlyRepaint = 1;
    core::InvalidateLogicalRect({o.x, o.y, o.x + kButtonWidth, o.y + kSecondButtonDown + kButtonHeight});
  }
  return PanelAnswer::None;
}

void RepaintAfterAnswer(PanelAnswer answer) {
  switch (answer) {
    case PanelAnswer::Ok:
      machine.SubState = 0;
      core::RepaintAll();
      break;
    case PanelAnswer::Yes: core::RepaintAll(); break;
    case PanelAnswer::No: core::InvalidatePanelArea(); break;
    case PanelAnswer::None:
    case PanelAnswer::Entry: break;
  }
}

namespace {

PanelAnswer TakeAnswer() { return std::exchange(panel.Answer, PanelAnswer::None); }
std::u16string Message() { return std::u16string(panel.PanelMessage); }

}  // namespace

const Unit kMessagePanel{
    .paint = PaintMessagePanel,
    .penDown = PanelPenDown,
    .penUp = [](int x, int y) { panel.Answer = MessagePanelPenUp(x, y); },
    .takeAnswer = TakeAnswer,
    .targets = AddPanelTargets,
    .name = Message,
    .reset = [] { panel = PanelState{}; },
};

const Unit kConfirmPanel{
    .paint = PaintConfirmPanel,
    .penDown = PanelPenDown,
    .penUp = [](int x, int y) { panel.Answer = ConfirmPanelPenUp(x, y); },
    .takeAnswer = TakeAnswer,
    .targets = AddPanelTargets,
    .name = Message,
    .reset = [] { panel = PanelState{}; },
};

}  // namespace draw
