#include "draw/palette.h"
#include "draw/widgets.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/region.h"

#include "draw/bitmaps.h"
#include "draw/text.h"
#include "core/stores.h"
#include "content/language.h"

namespace draw {

using namespace platform;

ButtonLayout buttons;

void ResetDrawState() {
  buttons = ButtonLayout{};
  ForgetShownTextBox();
}
using core::frames;

namespace {

// The grey bar of the navigation row on screens 320 units high.
constexpr RECT kBottomBar{0, 280, 320, 320};

bool LargeSquare() { return core::Mode() == core::DisplayMode::kLargeSquare; }

bool WiderScreen() { return core::display.ExtraOffset == POINT{40, 0}; }
bool TallerScreen() { return core::display.ExtraOffset == POINT{0, 40}; }

void DrawHeaderStrip(HDC dc, int x, int y) { DrawSingleOpaque(dc, bitmaps::kHeaderStrip, {x, y}, Placement::Screen); }

// How far apart header strips are laid across the screen, in units. The
// strip's pattern repeats every 240 pixels, so strips stand on multiples of
// 240 units; on single-resolution screens a strip (480 pixels) spans two of
// them, and one strip draws what two did.
int HeaderStripStep() { return std::max(240, bitmaps::kHeaderStrip.width / core::Scale() / 240 * 240); }

// The header strips, the rule and the grey line under them cover the top
// band of a header screen whole.
constexpr int kHeaderBandBottom = 31;

// The white background of a screen with a header below its band, the
// margins of wider screens included, except what covered holds (device
// pixels that the paint fills opaque later).
void FillHeaderPage(HDC dc, std::span<const RECT> covered) {
  const int top = kHeaderBandBottom;
  RECT page{0, top, 240, 320};
  if (core::IsLandscape(core::Mode())) page = {0, top, 320, 240};
  else if (LargeSquare()) page = {0, top, 320, 320};
  // The margins of a wider screen lie beside the page, at its height.
  if (WiderScreen()) {
    const RECT extent = core::ScreenExtent();
    page.left = extent.left;
    page.right = extent.right;
  }
  FillLogicalRectAround(dc, kWhite, page, covered);
}

// The header strips across the whole width and the rule under them.
void DrawHeaderStrips(HDC dc, bool secondRowInMode7) {
  const bool secondRow = core::Doubled() || (secondRowInMode7 && LargeSquare());
  // The strips from the left edge of the screen to beyond its right one.
  int stripsLeft = 0;
  int stripsRight = 480;
  if (WiderScreen()) {
    stripsLeft = -240;
    stripsRight = std::max<int>(stripsRight, core::ScreenExtent().right);
  }
  for (int x = stripsLeft; x < stripsRight; x += HeaderStripStep()) {
    DrawHeaderStrip(dc, x, -1);
    if (secondRow) DrawHeaderStrip(dc, x, 15);
  }
  if (secondRow && LargeSquare()) FillLogicalRect(dc, kWhite, {0, 29, 320, 47});
  if (core::Doubled()) DrawLine(dc, kBlack, {0, 29}, {320, 29});
  else DrawLine(dc, kBlack, {0, 28}, {320, 28});
  // The grey line reaches into the margins of wider screens.
  const bool wider = WiderScreen();
  const RECT extent = core::ScreenExtent();
  FillLogicalRect(dc, kHeaderGrey, {wider ? extent.left : 0, 29, wider ? extent.right : 320, 31});
}

void DrawHeaderBackground(HDC dc, bool secondRowInMode7) {
  FillHeaderPage(dc, {});
  DrawHeaderStrips(dc, secondRowInMode7);
}

// The tab's right edge is drawn at its right end: white for 3 units, then
// its border.
constexpr int kTabEdgeWhite = 3;

void DrawTitleTab(HDC dc, int right) {
  DrawPairTransparent(dc, bitmaps::kTabLeft, {4, 1}, kPinkKey, Placement::Screen);
  DrawPairTransparent(dc, bitmaps::kTabRight, {right, 1}, kPinkKey, Placement::Screen);
  DrawLine(dc, kBlack, {8, 1}, {right, 1});
  FillLogicalRect(dc, kHeaderGrey, {8, 2, right, 4});
  FillLogicalRect(dc, kWhite, {8, 4, right, 32});
}

// The frames' titles and captions: one font each, transparent on the frame.
constexpr Font kFrameTitleFont{15, kHeavy};
constexpr Font kCaptionFont{15, kBold};
constexpr Font kScreenTitleFont{15, kNormal};
constexpr RECT kFrameTitle{0, 6, 240, 25};
constexpr RECT kScreenTitle{12, 9, 100, 23};
constexpr RECT kGameTitle{12, 9, 240, 23};

void DrawTitle(HDC dc, std::u16string_view title, Font font, COLORREF colour, const Rect& box, int alignment,
               Placement placement) {
  DrawFontText(dc, title, font, colour, kWhite, box, true, alignment, placement);
}

// A game's title is drawn on across the frame, but its tab grows by only 6
// units a letter: a title that runs into the tab's border is noted as not
// fitting it.
void NoteTitleBeyondTab(HDC dc, std::u16string_view title, int tabRight) {
  const Rect onTab{kGameTitle.left, kGameTitle.top, tabRight + kTabEdgeWhite, kGameTitle.bottom};
  NoteTextBeyond(dc, MakeFont(kCaptionFont), title, core::ToDevice(onTab, Placement::Screen));
}

// The pieces of a frame's side at x down a frame H units high: 30-unit
// pieces from 26 down and one more ending 10 units above the bottom. On
// doubled screens they are 60 pixels high every 15 units, each showing only
// its first 30 rows under the next (so only those are drawn), and the last
// piece is its left half, 30 pixels high.
std::vector<BitmapPiece> FrameSide(int x, int H) {
  std::vector<BitmapPiece> pieces;
  if (!core::Doubled()) {
    for (int k = 0; k <= (H - 36) / 30 - 1; ++k) pieces.push_back({{x, 26 + 30 * k}, 4, 30});
    pieces.push_back({{x, H - 40}, 4, 30});
    return pieces;
  }
  const int count = (H - 36) / 15;
  for (int k = 0; k < count; ++k) pieces.push_back({{x, 26 + 15 * k}, 8, k + 1 < count ? 30 : 60});
  pieces.push_back({{x, H - 20}, 4, 30});
  return pieces;
}

// The device rectangles a side's pieces cover, pieces of one width that
// meet or overlap down the side taken together.
std::vector<RECT> FrameSideSpans(int x, int H, Placement placement) {
  std::vector<RECT> spans;
  for (const BitmapPiece& piece : FrameSide(x, H)) {
    const POINT at = core::ToDevice(piece.at, placement);
    const RECT r{at.x, at.y, at.x + piece.width, at.y + piece.height};
    RECT* last = spans.empty() ? nullptr : &spans.back();
    if (last && last->left == r.left && last->right == r.right && r.top <= last->bottom && r.bottom >= last->top) {
      last->top = std::min(last->top, r.top);
      last->bottom = std::max(last->bottom, r.bottom);
    } else {
      spans.push_back(r);
    }
  }
  return spans;
}

// Both sides of a frame H units high. The side pieces are plain columns
// (an outline, maroon, an inner line), so each run of pieces is drawn as
// one piece's first row stretched down it, in one transfer.
void DrawFrameSides(HDC dc, int H, Placement placement) {
  // Both sides lie in 4-unit columns from row 26 down, under the bottom's
  // picture at most: a paint that reaches neither has no pieces to place.
  if (!Reaches(dc, RECT{0, 26, 4, H}, placement) && !Reaches(dc, RECT{236, 26, 240, H}, placement)) return;
  const bool doubled = core::Doubled();
  DrawPlainColumnsDown(dc, doubled ? bitmaps::kFrameLeft.largeId : bitmaps::kFrameLeft.smallId,
                       FrameSideSpans(0, H, placement));
  DrawPlainColumnsDown(dc, doubled ? bitmaps::kFrameRight.largeId : bitmaps::kFrameRight.smallId,
                       FrameSideSpans(236, H, placement));
}

void DrawFrame(HDC dc, std::u16string_view title, int H, Placement placement, std::span<const RECT> covered) {
  // White inside the frame's pictures only: they are opaque and cover the
  // rest (4 units at the sides, 26 at the top, 10 at the bottom).
  FillLogicalRectAround(dc, kWhite, {4, 26, 236, H - 10}, covered, placement);
  DrawPairOpaque(dc, bitmaps::kFrameTop, {0, 0}, placement);
  DrawFrameSides(dc, H, placement);
  DrawPairOpaque(dc, bitmaps::kFrameBottom, {0, H - 10}, placement);
  DrawTitle(dc, title, kFrameTitleFont, kWhite, kFrameTitle, kAlignCentre, placement);
}

}  // namespace

bool Reaches(HDC dc, const RECT& logical, Placement placement) {
  const RECT device = core::ToDevice(logical, placement);
  return RectVisible(dc, &device);
}

bool PaintLiesWithin(HDC dc, const RECT& logical, Placement placement) {
  // Nothing visible above, below, left or right of the rectangle.
  constexpr LONG kFar = 1 << 20;
  const RECT r = core::ToDevice(logical, placement);
  const RECT outside[] = {{-kFar, -kFar, kFar, r.top},
                          {-kFar, r.bottom, kFar, kFar},
                          {-kFar, r.top, r.left, r.bottom},
                          {r.right, r.top, kFar, r.bottom}};
  for (const RECT& part : outside)
    if (RectVisible(dc, &part)) return false;
  return true;
}

std::vector<RECT> Uncovered(const RECT& area, std::span<const RECT> covered) {
  std::vector<RECT> pieces{area}, rest;
  for (const RECT& c : covered) {
    rest.clear();
    for (const RECT& piece : pieces) SubtractRect(piece, c, rest);
    pieces.swap(rest);
  }
  std::erase_if(pieces, [](const RECT& r) { return IsRectEmpty(r); });
  return pieces;
}

void FillLogicalRect(HDC dc, COLORREF colour, const Rect& logical, Placement placement) {
  const RECT r = core::ToDevice(logical, placement);
  FillDeviceRects(dc, colour, {&r, 1});
}

void FillLogicalRectAround(HDC dc, COLORREF colour, const RECT& area, std::span<const RECT> covered,
                           Placement placement) {
  FillDeviceRects(dc, colour, Uncovered(core::ToDevice(area, placement), covered));
}

void FillDeviceRects(HDC dc, COLORREF colour, std::span<const RECT> rects) {
  // Filled directly, each clipped as it is filled: no brush is made or
  // selected, and no rectangle is tested against the clip beforehand.
  for (const RECT& r : rects) FillSolidRect(dc, &r, colour);
}

void DrawLine(HDC dc, COLORREF colour, Point from, Point to, Placement placement) {
  SolidLine(dc, core::ToDevice(from, placement), core::ToDevice(to, placement), core::Scale(), colour);
}

void DrawRoundButton(HDC dc, std::u16string_view caption, const Rect& logical, Size corner, COLORREF fill,
                     COLORREF captionColour) {
  // The caption box in logical units with the offset already added, drawn
  // page-placed so that the offset is not added twice.
  const int width = logical.right - logical.left, height = logical.bottom - logical.top;
  const int captionLeft = logical.left + core::display.ExtraOffset.x;
  const int captionTop = logical.top + core::display.ExtraOffset.y + 4;
  const int s = core::Scale();
  const RECT box{captionLeft * s, (captionTop - 4) * s, (captionLeft + width) * s, (captionTop - 4 + height) * s};
  const int penWidth = std::max(1, core::Scale() * 2);
  // The pen is centred on the outline: it reaches less than its width out.
  const RECT reach{box.left - penWidth, box.top - penWidth, box.right + penWidth, box.bottom + penWidth};
  if (!RectVisible(dc, &reach)) return;
  SolidRoundRect(dc, &box, SIZE{corner.cx * s, corner.cy * s}, penWidth, kBlack, fill);
  DrawTitle(dc, caption, kCaptionFont, captionColour, {captionLeft, captionTop, captionLeft + width, captionTop + height},
            kAlignCentre, Placement::Page);
}

void DrawFramedHeader(HDC dc, int tabRight, std::span<const RECT> covered) {
  FillHeaderPage(dc, covered);
  DrawFramedHeaderBand(dc, tabRight);
  FillTallerBands(dc);
}

void DrawFramedHeaderBand(HDC dc, int tabRight) {
  // The strips, the tab and the side bars all lie above logical row 32,
  // across the screen: a paint below them has nothing of the band to draw.
  const RECT extent = core::ScreenExtent();
  if (!Reaches(dc, RECT{extent.left, std::min<LONG>(extent.top, -1), extent.right, 32})) return;
  DrawHeaderStrips(dc, false);
  DrawTitleTab(dc, tabRight);
}

void FillTallerBands(HDC dc) {
  if (!TallerScreen()) return;
  // Header strips (32 pixels high) stacked up from the top of the layout and
  // down from its bottom until they reach the edges of the screen.
  const int strip = 32 / core::Scale();
  const RECT extent = core::ScreenExtent();
  for (int y = -1 - strip; y + strip > extent.top; y -= strip) DrawHeaderStrip(dc, 0, y);
  for (int y = 320; y < extent.bottom; y += strip) DrawHeaderStrip(dc, 0, y);
}

void FillExtraMargins(HDC dc, COLORREF colour) {
  const RECT extent = core::ScreenExtent();
  if (WiderScreen()) {
    FillLogicalRect(dc, colour, {extent.left, 0, 0, 240});
    FillLogicalRect(dc, colour, {320, 0, extent.right, 240});
  } else if (TallerScreen()) {
    FillLogicalRect(dc, colour, {0, extent.top, 240, 0});
    FillLogicalRect(dc, colour, {0, 320, 240, extent.bottom});
  }
}

void DrawScreenHeader(HDC dc, int tabWidth, std::u16string_view title) {
  DrawHeaderBackground(dc, true);
  DrawTitleTab(dc, tabWidth + 6);
  DrawTitle(dc, title, kScreenTitleFont, kBlack, kScreenTitle, kAlignLeft, Placement::Screen);
}

void DrawPageFrame(HDC dc, std::u16string_view title) { DrawFrame(dc, title, frames.PageHeight, Placement::Page, {}); }

void DrawPanelFrame(HDC dc, std::u16string_view title, std::span<const RECT> covered) {
  DrawFrame(dc, title, frames.PanelFrameHeight, Placement::Screen, covered);
}

RECT PanelFrameRect() { return core::ToDevice(RECT{0, 0, 240, frames.PanelFrameHeight}, Placement::Screen); }

void DrawGameFrame(HDC dc, std::u16string_view title, int tabWidth, bool showCounter, int page, int pages,
                   bool showButtons, bool forceNext, std::span<const RECT> covered) {
  std::u16string text(title);
  if (showCounter) {
    char16_t pageNumber[16], pageCount[16];
    wsprintfW(pageNumber, u"%d", page);
    wsprintfW(pageCount, u"%d", pages);
    // Translators: a game's title with its page counter ("Colours 2 of 5"):
    // %1$s is the title, %2$s the page, %3$s the number of pages. The tab
    // grows with the text, but there is little room: keep it short.
    text = content::Format(content::Tr(u"%1$s %2$s of %3$s"), {title, pageNumber, pageCount});
  }
  const NavigationRow row = NavigationRowFor(core::display.DisplayMode);
  // The bar of the navigation row covers the bottom of the page too.
  std::vector<RECT> underFrame = showButtons ? NavigationBarCover(row) : std::vector<RECT>{};
  underFrame.insert(underFrame.end(), covered.begin(), covered.end());
  const int tabRight = tabWidth + 6 * static_cast<int>(text.size()) + 6;
  DrawFramedHeader(dc, tabRight, underFrame);
  DrawTitle(dc, text, kCaptionFont, kHeaderGrey, kGameTitle, kAlignLeft, Placement::Screen);
  NoteTitleBeyondTab(dc, text, tabRight);

  PlaceNavigationRow(row);
  buttons.NavigationDrawn = false;
  if (showButtons) DrawNavigationRow(dc, row, page < pages || forceNext, page >= 2);
}

NavigationRow NavigationRowFor(core::DisplayMode mode) {
  switch (mode) {
    case core::DisplayMode::kLandscape:
    case core::DisplayMode::kLandscapeDoubled: return {{222, 2}, {288, 0}, {254, 0}, false};
    case core::DisplayMode::kSquare:
    case core::DisplayMode::kSquareDoubled: return {{142, 2}, {208, 0}, {174, 0}, false};
    case core::DisplayMode::kLargeSquare: return {{15, 288}, {280, 288}, {246, 288}, true};
    default: return {{15, 288}, {200, 288}, {166, 288}, true};
  }
}

std::vector<RECT> NavigationBarCover(const NavigationRow& row) {
  if (!row.bottomBar) return {};
  return {core::ToDevice(kBottomBar, Placement::Screen)};
}

void PlaceNavigationRow(const NavigationRow& row) {
  buttons.ButtonPos1 = row.home;
  buttons.ButtonPos2 = row.next;
  buttons.ButtonPos3 = row.previous;
}

void DrawNavigationRow(HDC dc, const NavigationRow& row, bool next, bool previous) {
  buttons.NavigationDrawn = true;
  buttons.NextDrawn = next;
  buttons.PreviousDrawn = previous;
  if (row.bottomBar) {
    FillLogicalRect(dc, RGB(220, 220, 220), kBottomBar);
    FillLogicalRect(dc, RGB(170, 170, 170), {0, 280, 320, 282});
  }
  DrawPairTransparent(dc, bitmaps::kHome, row.home, kPinkKey, Placement::Screen);
  if (next) DrawPairTransparent(dc, bitmaps::kArrowRight, row.next, kPinkKey, Placement::Screen);
  if (previous)
    DrawPairTransparent(dc, bitmaps::kArrowLeft, row.previous, kPinkKey, Placement::Screen);
}

}  // namespace draw
