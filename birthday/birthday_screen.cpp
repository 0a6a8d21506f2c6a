// The birthday screen: three date fields and the analysis buttons, and the
// page that shows an analysis of the typed date.
#include "birthday/birthday_screen.h"

#include <array>
#include <span>
#include <vector>

#include "birthday/signs.h"
#include "content/language.h"
#include "draw/palette.h"
#include "draw/bitmaps.h"
#include "draw/layer.h"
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
using content::Tr;
using content::TrNoop;

namespace {
// Passed as the transparent colour when the banner is drawn, so the tiled background shows through
// those pixels.
constexpr COLORREF kBannerKey = RGB(204, 255, 204);
// Fills the button boxes and also backs their captions, so a caption's rectangle does not stand
// out from its button.
constexpr COLORREF kButtonFill = RGB(252, 252, 203);
constexpr COLORREF kCaptionBlue = RGB(0, 0, 130);

// The birthday screen's named rectangles. CentreShift (cs) centres the
// layout on 320-wide screens, V raises it on 240-high ones: the date box
// and its fields by V, the analysis buttons by 2 V.
struct AnalysisButtonPlace {
  RECT box;
  POINT icon;
  RECT caption;
};
struct BirthdayLayout {
  int centreShift;
  POINT title;
  POINT back;
  POINT banner;
  RECT dateBox;
  std::array<RECT, 3> fields;  // day, month, year
  std::array<AnalysisButtonPlace, 3> signButtons;
  AnalysisButtonPlace pastLifeButton;
};

constexpr AnalysisButtonPlace ButtonPlace(int cs, int v, int left, int right, POINT icon, RECT caption) {
  return {{cs + left, 190 - 2 * v, cs + right, 260 - 2 * v},
          {cs + icon.x, icon.y - 2 * v},
          {cs + caption.left, caption.top - 2 * v, cs + caption.right, caption.bottom - 2 * v}};
}

constexpr BirthdayLayout BirthdayRows(int cs, int v, POINT back) {
  return {cs,
          {cs + 10, 30},
          back,
          {cs + 17, 78 - v},
          {cs + 20, 110 - v, cs + 220, 160 - v},
          {{{cs + 38, 126 - v, cs + 78, 146 - v}, {cs + 88, 126 - v, cs + 128, 146 - v},
            {cs + 138, 126 - v, cs + 200, 146 - v}}},
          {{ButtonPlace(cs, v, 20, 84, {42, 198}, {22, 220, 82, 270}),
            ButtonPlace(cs, v, 88, 152, {110, 198}, {90, 220, 150, 270}),
            ButtonPlace(cs, v, 156, 220, {178, 198}, {158, 220, 218, 270})}},
          ButtonPlace(cs, v, 60, 180, {64, 208}, {98, 214, 178, 270})};
}
constexpr BirthdayLayout kBirthdayTall = BirthdayRows(0, 0, {15, 288});
constexpr BirthdayLayout kBirthdayLandscape = BirthdayRows(40, 20, {246, 0});
constexpr BirthdayLayout kBirthdaySquare = BirthdayRows(0, 20, {206, 0});
constexpr BirthdayLayout kBirthdayLargeSquare = BirthdayRows(40, 0, {15, 288});
constexpr core::ByMode<BirthdayLayout> kBirthdayLayouts =
    core::SameWhenDoubled<BirthdayLayout>(kBirthdayTall, kBirthdayLandscape, kBirthdaySquare, kBirthdayLargeSquare);

const BirthdayLayout& Geometry() { return kBirthdayLayouts[core::Mode()]; }

constexpr draw::Font kCaptionFont{12, draw::kNormal};
constexpr draw::Font kFieldFont{15, draw::kBold};

struct Field {
  int slot;
  std::u16string_view prompt;  // in English, translated where shown
};

// By EditField 1-3: day, month, year in AnswerSlots 1-3.
// Translators: the birth date's fields, named on the keyboard that edits
// them.
constexpr std::array<Field, 3> kFields = {{{1, TrNoop(u"Day")}, {2, TrNoop(u"Month")}, {3, TrNoop(u"Year")}}};

struct AnalysisButton {
  int kind;
  draw::BitmapPair icon;
  std::u16string_view text;  // in English, translated where shown
};

// Translators: the captions of the birthday analyses' buttons, centred in
// two lines of about 20 letters each.
constexpr std::array<AnalysisButton, 3> kSignButtons = {{
    {kTree, draw::bitmaps::kTreeIcon, TrNoop(u"What tree did you fall from?")},
    {kColour, draw::bitmaps::kColourIcon, TrNoop(u"Your birthday color codes.")},
    {kChineseSign, draw::bitmaps::kChineseIcon, TrNoop(u" Find your Chinese Sign.")},
}};
constexpr AnalysisButton kPastLifeButton{kPastLife, draw::bitmaps::kYinYangIcon,
                                         TrNoop(u"Who were you in your past life?")};

bool PastLifeLayout() { return core::stores.PastLifeLayout; }

// The analysis buttons of the layout shown, each with its place.
struct PlacedButton {
  const AnalysisButton& button;
  const AnalysisButtonPlace& place;
};
std::vector<PlacedButton> Buttons() {
  const BirthdayLayout& g = Geometry();
  if (PastLifeLayout()) return {{kPastLifeButton, g.pastLifeButton}};
  std::vector<PlacedButton> placed;
  for (std::size_t i = 0; i < kSignButtons.size(); ++i) placed.push_back({kSignButtons[i], g.signButtons[i]});
  return placed;
}

// The corners of the boxes round off this many units.
constexpr int kBoxCorner = 5;

// What a round box covers opaque whatever its corners, in device pixels:
// the rows below and above its rounded corners.
RECT RoundBoxCover(RECT r) {
  // RoundRect takes the full width and height of the corner ellipse, so each curve uses half of 5
  // units, rounded up here to 3. A box from 110 to 160 is therefore counted as covered from 113 to
  // 157.
  const int corner = (kBoxCorner + 1) / 2;
  return core::ToDevice(RECT{r.left, r.top + corner, r.right, r.bottom - corner}, Placement::Screen);
}

void DrawRoundBox(HDC dc, RECT r, COLORREF fill) {
  const RECT device = core::ToDevice(r, Placement::Screen);
  HPEN pen = CreatePen(PS_SOLID, core::Scale(), draw::kHeaderGrey);
  HBRUSH brush = CreateSolidBrush(fill);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  RoundRect(dc, device.left, device.top, device.right, device.bottom, kBoxCorner * core::Scale(),
            kBoxCorner * core::Scale());
  // The old objects go back first, because GDI objects must not be deleted while they are selected
  // into a device context.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

// The fields' repaint when the highlight moves or goes: each field's own
// rectangle, as drawn.
void InvalidateFields() { core::InvalidateLogicalRects(Geometry().fields); }

void DrawButtons(HDC dc) {
  const std::vector<PlacedButton> buttons = Buttons();
  for (const PlacedButton& b : buttons) {
    DrawRoundBox(dc, b.place.box, kButtonFill);
    draw::DrawPairOpaque(dc, b.button.icon, b.place.icon, Placement::Screen);
  }
  HGDIOBJ old = SelectObject(dc, draw::MakeFont(kCaptionFont));
  for (const PlacedButton& b : buttons)
    draw::DrawTextBox(dc, Tr(b.button.text), kCaptionBlue, kButtonFill, b.place.caption, true, draw::kAlignCentre,
                      Placement::Screen);
  SelectObject(dc, old);
}

void DrawFields(HDC dc) {
  if (core::SlotText(1).empty()) {
    core::SetSlot(1, u"24");
    core::SetSlot(2, u"1");
    core::SetSlot(3, u"2009");
    entry.EditField = 1;
  }
  const BirthdayLayout& g = Geometry();
  HGDIOBJ old = SelectObject(dc, draw::MakeFont(kFieldFont));
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    if (static_cast<int>(i) + 1 == entry.EditField) continue;  // drawn in its own colours below
    draw::DrawTextBox(dc, core::SlotText(kFields[i].slot), RGB(0, 0, 0), RGB(255, 255, 0), g.fields[i], false,
                      draw::kAlignLeft, Placement::Screen);
  }
  if (entry.EditField >= 1 && entry.EditField <= 3) {
    const std::size_t i = static_cast<std::size_t>(entry.EditField - 1);
    draw::DrawTextBox(dc, core::SlotText(kFields[i].slot), RGB(255, 255, 255), RGB(0, 0, 255), g.fields[i], false,
                      draw::kAlignLeft, Placement::Screen);
  }
  SelectObject(dc, old);
}

// Takes a snapshot of the slots for the conclusion page. Day and month become zero-based, so "24"
// and "1" are kept as 23 and 0; the composing functions add the 1 back.
void ReadDate() {
  analysisDate.dayIndex = draw::ParseDateText(core::SlotText(1)) - 1;
  analysisDate.monthIndex = draw::ParseDateText(core::SlotText(2)) - 1;
  analysisDate.year = draw::ParseDateText(core::SlotText(3)) - 1;
}

}  // namespace

void PaintBirthday(HDC dc) {
  const BirthdayLayout& g = Geometry();
  core::display.CentreShift = g.centreShift;
  // The date box and the buttons are drawn opaque over the background.
  std::vector<RECT> boxes{RoundBoxCover(g.dateBox)};
  for (const PlacedButton& b : Buttons()) boxes.push_back(RoundBoxCover(b.place.box));
  const bool pastLife = PastLifeLayout();
  enum Layer { kSigns, kPastLife };
  draw::DrawStaticLayer(dc, pastLife ? kPastLife : kSigns, [&](HDC layer) {
    draw::DrawTiledBackground(layer, draw::bitmaps::kUpdatesBackground, boxes);
    draw::DrawPairTransparent(layer, pastLife ? draw::bitmaps::kPastLifeTitle : draw::bitmaps::kBirthdayTitle, g.title,
                              draw::kTitleKey, Placement::Screen);
    draw::DrawPairTransparent(layer, draw::bitmaps::kHome, g.back, draw::kPinkKey, Placement::Screen);
    draw::DrawPairTransparent(layer, draw::bitmaps::kBirthdayBanner, g.banner, kBannerKey, Placement::Screen);
    DrawRoundBox(layer, g.dateBox, RGB(255, 255, 255));
    DrawButtons(layer);
  });
  DrawFields(dc);
}

void BirthdayPenDown(int x, int y) {
  for (const PlacedButton& b : Buttons()) {
    if (!draw::Inside(x, y, b.place.box)) continue;
    ReadDate();
    entry.EditField = b.button.kind;
    // The kind now names a field: where the page leaves the fields in
    // sight (on wider screens), they show it.
    InvalidateFields();
    core::OpenPage(core::PageId::kBirthdayDetails);
    return;
  }
  const BirthdayLayout& g = Geometry();
  for (int field = 1; field <= 3; ++field) {
    const Field& f = kFields[field - 1];
    if (!draw::Inside(x, y, g.fields[field - 1])) continue;
    if (entry.EditField != field) {
      entry.EditField = field;
      InvalidateFields();
    } else {
      draw::OpenKeyboard(Tr(f.prompt), core::SlotText(f.slot));
    }
    return;
  }
  if (draw::OnNavButton(x, y, g.back)) {
    machine.SubState = 0;
    core::SwitchScreen(core::ScreenId::kUpdatesMenu);
  }
}

std::u16string_view BirthdayEntry(std::u16string_view text) {
  long number = 0;
  switch (entry.EditField) {
    case 1:
      // Translators: the keyboard's messages when a birth date's day, month
      // or year is out of its range.
      if (!draw::NumberInRange(text, 1, 2, 1, 31, number)) return Tr(u"Write from 1 to 31.");
      break;
    case 2:
      if (!draw::NumberInRange(text, 1, 2, 1, 12, number)) return Tr(u"Write from 1 to 12.");
      break;
    case 3:
      if (!draw::NumberInRange(text, 4, 4, 1910, 2017, number)) return Tr(u"Write from 1910 to 2017");
      break;
    default: return {};
  }
  char16_t digits[16];
  wsprintfW(digits, u"%d", static_cast<int>(number));
  core::SetSlot(kFields[entry.EditField - 1].slot, digits);
  return {};
}

void PaintBirthdayPage(HDC dc) {
  // Translators: the title of the page showing a birthday analysis.
  draw::DrawPageFrame(dc, Tr("birthday analysis page", u"Conclusion Details:"));
  core::textBox.TextBoxSource.clear();
  const int kind = entry.EditField;
  if (kind >= kTree && kind <= kChineseSign) draw::SetTextBoxText(ComposeSign(kind, analysisDate));
  else if (kind == kPastLife) draw::SetTextBoxText(ComposePastLife(analysisDate));
  draw::TextPage(dc, draw::kPageText.lines, draw::kPageText.at, draw::kPageText.width);
}

void CloseDetailsPage() {
  entry.EditField = 0;
  core::ClosePage();
  InvalidateFields();
}


void AddBirthdayTargets(draw::Targets& into) {
  for (const PlacedButton& b : Buttons()) {
    std::u16string_view text = Tr(b.button.text);
    while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
    draw::AddTarget(into, text, b.place.box);
  }
  const BirthdayLayout& g = Geometry();
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    const std::u16string label =
        content::Format(Tr(u"%1$s: %2$s"), {Tr(kFields[i].prompt), core::SlotText(kFields[i].slot)});
    draw::AddTarget(into, label, g.fields[i]);
  }
  draw::AddTarget(into, Tr(u"Home"), draw::NavButtonRect(g.back), true);
}
const draw::Unit kBirthdayScreen{
    .paint = PaintBirthday,
    .penDown = BirthdayPenDown,
    .entryDone = BirthdayEntry,
    .targets = AddBirthdayTargets,
    // Translators: the birthday screen's name, read out by the browser's
    // mirror.
    .name = [] { return std::u16string(Tr(u"Birthday")); },
    .reset = [] { analysisDate = AnalysisDate{}; },
};

const draw::Unit kBirthdayPage{
    .paint = PaintBirthdayPage,
    .penDown = [](int x, int y) { draw::TextPagePenDown(x, y, CloseDetailsPage); },
    .key = draw::PageKey,
    .targets = draw::AddTextPageTargets,
    // Translators: the name of the page showing a birthday analysis, read
    // out by the browser's mirror.
    .name = [] { return std::u16string(Tr("birthday analysis page", u"Conclusion Details")); },
};

}  // namespace birthday
