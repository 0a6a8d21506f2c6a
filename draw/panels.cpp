#include "draw/panels.h"

#include <array>
#include <utility>

#include "draw/bitmaps.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "core/machine.h"
#include "core/display.h"
#include "content/language.h"

namespace draw {

using namespace platform;
using core::machine;
using core::Placement;
using content::Tr;

PanelState panel;

namespace {

constexpr int kButtonWidth = 210;
constexpr int kButtonHeight = 31;
// Buttons are 31 units high, so a step of 34 leaves 3 units between "yes" and "no".
constexpr int kSecondButtonDown = 34;

// The panels' band: its top rows T by mode, the buttons' origins of the
// message and the confirmation panel, and the width the texts are centred
// in. The band reaches across the whole screen and down to its bottom.
struct BandLayout {
  int top;           // T
  // The confirmation origin lies 17 units higher than the message one, to make room for the second
  // button: in portrait 253 + 34 + 31 = 318, just inside the bottom at 320.
  POINT message;     // PanelButtonOrigin of the message panel
  POINT confirm;     // and of the confirmation panel
  int textWidth;
};
constexpr BandLayout kPortraitBand{221, {15, 270}, {15, 253}, 240};
constexpr BandLayout kLandscapeBand{141, {55, 190}, {55, 173}, 320};
constexpr BandLayout kSquareBand{141, {15, 190}, {15, 173}, 240};
constexpr core::ByMode<BandLayout> kBandLayouts =
    core::SameWhenDoubled<BandLayout>(kPortraitBand, kLandscapeBand, kSquareBand, {221, {55, 270}, {55, 253}, 320});

// The band's stripes, their tops and bottoms from T (the last one reaches
// the screen's bottom), in their colours.
struct Stripe {
  int top, bottom;
  COLORREF colour;
};
constexpr std::array<Stripe, 3> kStripes = {{{-1, 0, RGB(0, 0, 0)}, {0, 1, RGB(201, 203, 208)}, {1, 26, RGB(90, 100, 110)}}};
constexpr int kLastStripeTop = 26;
constexpr COLORREF kLastStripe = RGB(80, 87, 98);

// The texts' rows, from the origin of the buttons: the message above
// them, the captions on them.
struct TextRows {
  int top, bottom;
};
constexpr TextRows kMessageText{-43, -20}, kConfirmText{-26, 0};
constexpr TextRows kFirstCaption{5, 25}, kSecondCaption{39, 59};
constexpr int kTextLeft = 0;
constexpr draw::Font kMessageFont{15, draw::kBold};
constexpr draw::Font kCaptionFont{18, draw::kBold};
constexpr COLORREF kTextWhite = RGB(255, 255, 255);
constexpr COLORREF kTextShade = RGB(0, 0, 0);

// The band of the mode moved onto the physical bottom edge and stretched
// over the whole width of a larger screen.
struct Band {
  BandLayout rows;
  int x0, x1, bottom;
};
Band CurrentBand() {
  BandLayout b = kBandLayouts[core::display.DisplayMode];
  const int down = core::display.ExtraOffset.y + core::ScreenSlack().y;
  b.top += down;
  b.message.y += down;
  b.confirm.y += down;
  const RECT extent = core::ScreenExtent();
  return {b, extent.left, extent.right, extent.bottom};
}

void DrawBand(HDC dc, const Band& b) {
  const int t = b.rows.top;
  for (const Stripe& stripe : kStripes)
    draw::FillLogicalRect(dc, stripe.colour, {b.x0, t + stripe.top, b.x1, t + stripe.bottom});
  draw::FillLogicalRect(dc, kLastStripe, {b.x0, t + kLastStripeTop, b.x1, b.bottom});
}

void DrawButton(HDC dc, POINT at, bool pressed) {
  draw::DrawPairOpaque(dc, pressed ? draw::bitmaps::kPanelButtonPressed : draw::bitmaps::kPanelButton, at,
                       Placement::Screen);
}

void DrawCentred(HDC dc, std::u16string_view text, draw::Font font, POINT origin, TextRows rows, int width) {
  HGDIOBJ old = SelectObject(dc, draw::MakeFont(font));
  draw::DrawTextBox(dc, text, kTextWhite, kTextShade, {kTextLeft, origin.y + rows.top, width, origin.y + rows.bottom}, true,
                    draw::kAlignCentre, Placement::Screen);
  SelectObject(dc, old);
}

RECT ButtonRect(POINT origin, int dy) {
  return core::RectAt({origin.x, origin.y + dy}, {kButtonWidth, kButtonHeight});
}

bool InButton(POINT origin, int dy, int x, int y) { return draw::Inside(x, y, ButtonRect(origin, dy)); }

constexpr int kFirstButton = 0;

void RedrawButton(POINT origin, int dy) {
  machine.PanelOnlyRepaint = 1;
  core::InvalidateLogicalRect(ButtonRect(origin, dy));
}

}  // namespace

// The message is held as a view, so its characters must outlive the panel: later repaints read
// them again.
void OpenPanel(core::PanelId panelId, std::u16string_view message) {
  panel.PanelMessage = message;
  panel.PressedPanelButton = 0;
  machine.PanelId = panelId;
  machine.PanelOnlyRepaint = 1;
  core::app.SuppressNextPenUp = true;
  core::InvalidatePanelArea();
}

namespace {

// Whether the pen holds the panel's first or second button down.
bool FirstPressed() { return panel.PressedPanelButton == 1; }
bool SecondPressed() { return panel.PressedPanelButton == 2; }

void PaintMessagePanel(HDC dc) {
  const Band b = CurrentBand();
  panel.PanelButtonOrigin = b.rows.message;
  const POINT o = b.rows.message;
  const int width = b.rows.textWidth;
  DrawBand(dc, b);
  DrawButton(dc, o, FirstPressed());
  DrawCentred(dc, panel.PanelMessage, kMessageFont, o, kMessageText, width);
  // Translators: the message panel's button, in a small round button.
  DrawCentred(dc, Tr("panel button", u"ok"), kCaptionFont, o, kFirstCaption, width);
}

void PaintConfirmPanel(HDC dc) {
  const Band b = CurrentBand();
  panel.PanelButtonOrigin = b.rows.confirm;
  const POINT o = b.rows.confirm;
  const int width = b.rows.textWidth;
  DrawBand(dc, b);
  DrawButton(dc, o, FirstPressed());
  DrawButton(dc, POINT{o.x, o.y + kSecondButtonDown}, SecondPressed());
  DrawCentred(dc, panel.PanelMessage, kMessageFont, o, kConfirmText, width);
  // Translators: the confirmation panel's two buttons, small round ones.
  DrawCentred(dc, Tr("panel button", u"yes"), kCaptionFont, o, kFirstCaption, width);
  DrawCentred(dc, Tr("panel button", u"no"), kCaptionFont, o, kSecondCaption, width);
}

// A tap on a button shows it pressed; the confirmation's second button is
// tested too.
void PanelPenDown(int x, int y, bool twoButtons) {
  const POINT o = panel.PanelButtonOrigin;
  if (InButton(o, kFirstButton, x, y)) {
    panel.PressedPanelButton = 1;
    RedrawButton(o, kFirstButton);
  } else if (twoButtons && InButton(o, kSecondButtonDown, x, y)) {
    panel.PressedPanelButton = 2;
    RedrawButton(o, kSecondButtonDown);
  }
}

PanelAnswer MessagePanelPenUp(int x, int y) {
  const POINT o = panel.PanelButtonOrigin;
  if (InButton(o, kFirstButton, x, y)) {
    panel.PressedPanelButton = 0;
    machine.PanelId = core::PanelId::kNone;
    return PanelAnswer::Ok;
  }
  if (panel.PressedPanelButton != 0) {
    panel.PressedPanelButton = 0;
    RedrawButton(o, kFirstButton);
  }
  return PanelAnswer::None;
}

void AddMessageTargets(Targets& into) { AddTarget(into, Tr("panel button", u"ok"), ButtonRect(panel.PanelButtonOrigin, kFirstButton), true); }

void AddConfirmTargets(Targets& into) {
  const POINT o = panel.PanelButtonOrigin;
  AddTarget(into, Tr("panel button", u"yes"), ButtonRect(o, kFirstButton));
  AddTarget(into, Tr("panel button", u"no"), ButtonRect(o, kSecondButtonDown), true);
}

PanelAnswer ConfirmPanelPenUp(int x, int y) {
  const POINT o = panel.PanelButtonOrigin;
  const bool yes = InButton(o, kFirstButton, x, y);
  if (yes || InButton(o, kSecondButtonDown, x, y)) {
    panel.PressedPanelButton = 0;
    machine.PanelId = core::PanelId::kNone;
    return yes ? PanelAnswer::Yes : PanelAnswer::No;
  }
  if (panel.PressedPanelButton != 0) {
    panel.PressedPanelButton = 0;
    machine.PanelOnlyRepaint = 1;
    core::InvalidateLogicalRect(UnionRect(ButtonRect(o, kFirstButton), ButtonRect(o, kSecondButtonDown)));
  }
  return PanelAnswer::None;
}

}  // namespace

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
    .penDown = [](int x, int y) { PanelPenDown(x, y, false); },
    .penUp = [](int x, int y) { panel.Answer = MessagePanelPenUp(x, y); },
    .takeAnswer = TakeAnswer,
    .targets = AddMessageTargets,
    .name = Message,
    .reset = [] { panel = PanelState{}; },
};

const Unit kConfirmPanel{
    .paint = PaintConfirmPanel,
    .penDown = [](int x, int y) { PanelPenDown(x, y, true); },
    .penUp = [](int x, int y) { panel.Answer = ConfirmPanelPenUp(x, y); },
    .takeAnswer = TakeAnswer,
    .targets = AddConfirmTargets,
    .name = Message,
    .reset = [] { panel = PanelState{}; },
};

}  // namespace draw
