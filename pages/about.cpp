#include "draw/palette.h"
#include "draw/bitmaps.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "pages/pages.h"

#include "core/machine.h"
#include "content/language.h"

namespace pages {

using namespace platform;
using draw::kAlignCentre;
using draw::kAlignLeft;
using core::Placement;
using content::Tr;
using content::TrNoop;

namespace {
constexpr COLORREF kSupportBlue = RGB(50, 0, 150);

struct AboutLine {
  std::u16string_view text;  // translated with Tr where drawn
  int fontHeight;
  int fontWeight;
  COLORREF colour;
  RECT box;
  int alignment;
};

constexpr POINT kLogoAt{66, 80};
constexpr AboutLine kLines[] = {
    {u"Mindmirror Redezedero 1.97", 18, 700, draw::kBlack, {0, 42, 240, 62}, kAlignCentre},
    // Translators: the word between the program's name and the maker's logo.
    {TrNoop(u"by"), 15, 400, draw::kBlack, {0, 66, 240, 86}, kAlignCentre},
    // Translators: before the maker's web address and e-mail address, at
    // most 58 pixels wide.
    {TrNoop(u"Support:"), 15, 700, kSupportBlue, {32, 127, 240, 147}, kAlignLeft},
    {kMakerWebAddress, 15, 700, draw::kBlack, {92, 127, 240, 147}, kAlignLeft},
    {TrNoop(u"Support:"), 15, 700, kSupportBlue, {32, 142, 240, 162}, kAlignLeft},
    {kSupportEmail, 15, 700, draw::kBlack, {92, 142, 240, 162}, kAlignLeft},
};

}  // namespace

void PaintAbout(HDC dc) {
  // Translators: the About page's title.
  draw::DrawPageFrame(dc, Tr(u"About..."));
  draw::DrawPairOpaque(dc, draw::bitmaps::kMakerLogo, kLogoAt, Placement::Page);
  for (const AboutLine& line : kLines) {
    HGDIOBJ old = SelectObject(dc, draw::MakeFont({line.fontHeight, line.fontWeight}));
    // The program's name and the addresses are in no catalogue: they stay
    // as they are.
    draw::DrawTextBox(dc, Tr(line.text), line.colour, draw::kWhite, line.box, true, line.alignment, Placement::Page);
    SelectObject(dc, old);
  }
}

namespace {

// Its close box leads back to the main menu; its text does not scroll.
void AboutPenDown(int x, int y) {
  if (!draw::InPageCloseBox(POINT{x, y})) return;
  core::machine.ScreenId = core::ScreenId::kHome;
  core::ClosePage();
}

void AddAboutTargets(draw::Targets& into) {
  draw::AddTarget(into, Tr(u"Close"), draw::kPageCloseBox, true, Placement::Page);
}

}  // namespace

const draw::Unit kAboutPage{
    .paint = PaintAbout,
    .penDown = AboutPenDown,
    .key = draw::PageKey,
    .targets = AddAboutTargets,
    // Translators: the About page's name, read out by the browser mirror.
    .name = [] { return std::u16string(Tr(u"About")); },
};

}  // namespace pages
