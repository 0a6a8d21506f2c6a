// The birthday screen: three date fields and the analysis buttons, and the
// page that shows an analysis of the typed date.
#include "birthday/birthday_screen.h"

#include <array>
#include <span>
#include <vector>

#include "birthday/signs.h"
#include "draw/palette.h"
#include "draw/bitmaps.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "draw/keyboard.h"
#include "core/stores.h"
#include "core/machine.h"
#include "core/display.h"

namespace birthday {

using namespace platform;
using draw::entry;
using core::machine;
using core::Placement;

namespace {
constexpr COLORREF kBannerKey = RGB(204, 255, 204);
constexpr COLORREF kButtonFill = RGB(252, 252, 203);
constexpr COLORREF kCaptionBlue = RGB(0, 0, 130);

// The layout's two shifts: CentreShift centres it on 320-wide screens, V
// raises it on 240-high ones.
struct Shifts {
  int cs;
  int v;
};

Shifts CurrentShifts() {
  const core::DisplayMode mode = core::Mode();
  const bool wide = core::IsWide(mode);
  const bool low = core::IsLow(mode);
  return {wide ? 40 : 0, low ? 20 : 0};
}

struct Field {
  int slot;
  int left, right;  // before CentreShift
  const char16_t* prompt;
};

// By EditField 1-3: day, month, year in AnswerSlots 1-3.
constexpr std::array<Field, 3> kFields = {{{1, 38, 78, u"Day"}, {2, 88, 128, u"Month"}, {3, 138, 200, u"Year"}}};

struct AnalysisButton {
  int left, right;  // before CentreShift
  int kind;
  draw::BitmapPair icon;
  POINT iconAt;       // x before CentreShift, y before 2V
  RECT caption;       // x before CentreShift, y before 2V
  const char16_t* text;
};

constexpr std::array<AnalysisButton, 3> kSignButtons = {{
    {20, 84, kTree, draw::bitmaps::kTreeIcon, {42, 198}, {22, 220, 82, 270}, u"What tree did you fall from?"},
    {88, 152, kColour, draw::bitmaps::kColourIcon, {110, 198}, {90, 220, 150, 270}, u"Your birthday color codes."},
    {156, 220, kChineseSign, draw::bitmaps::kChineseIcon, {178, 198}, {158, 220, 218, 270}, u" Find your Chinese Sign."},
}};
constexpr std::array<AnalysisButton, 1> kPastLifeButtons = {{
    {60, 180, kPastLife, draw::bitmaps::kYinYangIcon, {64, 208}, {98, 214, 178, 270}, u"Who were you in your past life?"},
}};

bool PastLifeLayout() { return core::stores.PastLifeLayout; }

std::span<const AnalysisButton> Buttons() {
  if (PastLifeLayout()) return kPastLifeButtons;
  return kSignButtons;
}

POINT BackButton() {
  switch (core::display.DisplayMode) {
    case core::DisplayMode::kSquare:
    case core::DisplayMode::kSquareDoubled: return {206, 0};
    case core::DisplayMode::kLandscape:
    case core::DisplayMode::kLandscapeDoubled: return {246, 0};
    default: return {15, 288};
  }
}


// The corners of the boxes round off this many units.
constexpr int kBoxCorner = 5;

// What a round box covers opaque whatever its corners, in device pixels:
// the rows below and above its rounded corners.
RECT RoundBoxCover(RECT r) {
  const int corner = (kBoxCorner + 1) / 2;
  return core::ToDevice(RECT{r.left, r.top + corner, r.right, r.bottom - corner}, Placement::Screen);
}

RECT DateBox(Shifts s) { return {s.cs + 20, 110 - s.v, s.cs + 220, 160 - s.v}; }

void DrawRoundBox(HDC dc, RECT r, COLORREF fill) {
  const RECT device = core::ToDevice(r, Placement::Screen);
  HPEN pen = CreatePen(PS_SOLID, core::Scale(), draw::kHeaderGrey);
  HBRUSH brush = CreateSolidBrush(fill);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  RoundRect(dc, device.left, device.top, device.right, device.bottom, kBoxCorner * core::Scale(),
            kBoxCorner * core::Scale());
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

RECT FieldRect(const Field& f, Shifts s) { return {s.cs + f.left, 126 - s.v, s.cs + f.right, 146 - s.v}; }

void InvalidateFields(Shifts s) {
  // The day's rectangle reaches to the month field.
  core::InvalidateLogicalRect(s.cs + 38, 126 - s.v, s.cs + 126, 146 - s.v);
  core::InvalidateLogicalRect(s.cs + 88, 126 - s.v, s.cs + 128, 146 - s.v);
  core::InvalidateLogicalRect(s.cs + 138, 126 - s.v, s.cs + 200, 146 - s.v);
}

RECT ButtonRect(const AnalysisButton& b, Shifts s) { return RECT{s.cs + b.left, 190 - 2 * s.v, s.cs + b.right, 260 - 2 * s.v}; }

void DrawButtons(HDC dc, Shifts s) {
  for (const AnalysisButton& b : Buttons()) {
    DrawRoundBox(dc, ButtonRect(b, s), kButtonFill);
    draw::DrawPairOpaque(dc, b.icon, s.cs + b.iconAt.x, b.iconAt.y - 2 * s.v, Placement::Screen);
  }
  HGDIOBJ old = SelectObject(dc, draw::MakeFont(12, 400));
  for (const AnalysisButton& b : Buttons())
    draw::DrawTextBox(dc, b.text, kCaptionBlue, kButtonFill, s.cs + b.caption.left, b.caption.top - 2 * s.v,
                      s.cs + b.caption.right, b.caption.bottom - 2 * s.v, true, draw::kAlignCentre, Placement::Screen);
  SelectObject(dc, old);
}

void DrawFields(HDC dc, Shifts s) {
  if (core::SlotText(1).empty()) {
    core::SetSlot(1, u"24");
    core::SetSlot(2, u"1");
    core::SetSlot(3, u"2009");
    entry.EditField = 1;
  }
  HGDIOBJ old = SelectObject(dc, draw::MakeFont(15, 700));
  for (int field = 1; field <= 3; ++field) {
    if (field == entry.EditField) continue;  // drawn in its own colours below
    const Field& f = kFields[field - 1];
    const RECT r = FieldRect(f, s);
    draw::DrawTextBox(dc, core::SlotText(f.slot), RGB(0, 0, 0), RGB(255, 255, 0), r.left, r.top, r.right, r.bottom,
                      false, draw::kAlignLeft, Placement::Screen);
  }
  if (entry.EditField >= 1 && entry.EditField <= 3) {
    const Field& f = kFields[entry.EditField - 1];
    const RECT r = FieldRect(f, s);
    draw::DrawTextBox(dc, core::SlotText(f.slot), RGB(255, 255, 255), RGB(0, 0, 255), r.left, r.top, r.right,
                      r.bottom, false, draw::kAlignLeft, Placement::Screen);
  }
  SelectObject(dc, old);
}

void ReadDate() {
  analysisDate.dayIndex = draw::ParseDateText(core::SlotText(1)) - 1;
  analysisDate.monthIndex = draw::ParseDateText(core::SlotText(2)) - 1;
  analysisDate.year = draw::ParseDateText(core::SlotText(3)) - 1;
}

}  // namespace

void PaintBirthday(HDC dc) {
  const Shifts s = CurrentShifts();
  core::display.CentreShift = s.cs;
  // The date box and the buttons are drawn opaque over the background.
  std::vector<RECT> boxes{RoundBoxCover(DateBox(s))};
  for (const AnalysisButton& b : Buttons()) boxes.push_back(RoundBoxCover(ButtonRect(b, s)));
  draw::DrawTiledBackground(dc, draw::bitmaps::kUpdatesBackground, boxes);
  draw::DrawPairTransparent(dc, PastLifeLayout() ? draw::bitmaps::kPastLifeTitle : draw::bitmaps::kBirthdayTitle, s.cs + 10, 30, draw::kTitleKey,
                            Placement::Screen);
  const POINT back = BackButton();
  draw::DrawPairTransparent(dc, draw::bitmaps::kHome, back.x, back.y, draw::kPinkKey, Placement::Screen);
  draw::DrawPairTransparent(dc, draw::bitmaps::kBirthdayBanner, s.cs + 17, 78 - s.v, kBannerKey, Placement::Screen);
  DrawRoundBox(dc, DateBox(s), RGB(255, 255, 255));
  DrawButtons(dc, s);
  DrawFields(dc, s);
}

void BirthdayPenDown(int x, int y) {
  const Shifts s = CurrentShifts();
  for (const AnalysisButton& b : Buttons()) {
    if (!draw::Inside(x, y, ButtonRect(b, s))) continue;
    ReadDate();
    entry.EditField = b.kind;
    core::OpenPage(core::PageId::kBirthdayDetails);
    return;
  }
  for (int field = 1; field <= 3; ++field) {
    const Field& f = kFields[field - 1];
    if (!draw::Inside(x, y, FieldRect(f, s))) continue;
    if (entry.EditField != field) {
      entry.EditField = field;
      InvalidateFields(s);
    } else {
      draw::OpenKeyboard(f.prompt, core::SlotText(f.slot));
    }
    return;
  }
  const POINT back = BackButton();
  if (draw::OnNavButton(x, y, back)) {
    machine.SubState = 0;
    core::SwitchScreen(core::ScreenId::kUpdatesMenu);
  }
}

std::u16string_view BirthdayEntry(std::u16string_view text) {
  long number = 0;
  switch (entry.EditField) {
    case 1:
      if (!draw::NumberInRange(text, 1, 2, 1, 31, number)) return u"Write from 1 to 31.";
      break;
    case 2:
      if (!draw::NumberInRange(text, 1, 2, 1, 12, number)) return u"Write from 1 to 12.";
      break;
    case 3:
      if (!draw::NumberInRange(text, 4, 4, 1910, 2017, number)) return u"Write from 1910 to 2017";
      break;
    default: return {};
  }
  char16_t digits[16];
  wsprintfW(digits, u"%d", static_cast<int>(number));
  core::SetSlot(kFields[entry.EditField - 1].slot, digits);
  return {};
}

void PaintBirthdayPage(HDC dc) {
  draw::DrawPageFrame(dc, u"Conclusion Details:");
  core::textBox.TextBoxSource.clear();
  const int kind = entry.EditField;
  if (kind >= kTree && kind <= kChineseSign) draw::SetTextBoxText(ComposeSign(kind, analysisDate));
  else if (kind == kPastLife) draw::SetTextBoxText(ComposePastLife(analysisDate));
  draw::TextPage(dc, 8, 10, 34, 220);
}

void CloseDetailsPage() {
  entry.EditField = 0;
  core::ClosePage();
  InvalidateFields(CurrentShifts());
}


void AddBirthdayTargets(draw::Targets& into) {
  const Shifts s = CurrentShifts();
  for (const AnalysisButton& b : Buttons()) {
    std::u16string_view text = b.text;
    while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
    draw::AddTarget(into, text, ButtonRect(b, s));
  }
  for (const Field& f : kFields) {
    std::u16string label = f.prompt;
    label += u": ";
    label += core::SlotText(f.slot);
    draw::AddTarget(into, label, FieldRect(f, s));
  }
  draw::AddTarget(into, u"Home", draw::NavButtonRect(BackButton()), true);
}
const draw::Unit kBirthdayScreen{
    .paint = PaintBirthday,
    .penDown = BirthdayPenDown,
    .entryDone = BirthdayEntry,
    .targets = AddBirthdayTargets,
    .name = [] { return std::u16string(u"Birthday"); },
};

const draw::Unit kBirthdayPage{
    .paint = PaintBirthdayPage,
    .penDown = [](int x, int y) { draw::TextPagePenDown(x, y, CloseDetailsPage); },
    .key = draw::PageKey,
    .targets = draw::AddTextPageTargets,
    .name = [] { return std::u16string(u"Conclusion Details"); },
};

}  // namespace birthday
