// The Paint test (GameIndex 1: six objects coloured with one of five paints,
// read on two result pages) and the Image test (GameIndex 2: one of nine
// pictures).
#include <array>
#include <cstdio>

#include "content/content.h"
#include "content/language.h"
#include "draw/bitmaps.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "games/games.h"
#include "games/runner.h"
#include "core/stores.h"
#include "core/display.h"
#include "core/machine.h"

namespace games {

using namespace platform;
using core::Placement;
using content::Tr;
using content::TrNoop;

namespace {

// Runs two tests answered by tapping pictures, with the answers kept as small numbers in the
// shared AnswerSheet. In the Paint test, pages 1-6 each store a paint number under their own page
// number, and pages 7 and 8 use those numbers to pick text files and to show the objects as
// painted. The Image test stores one picture number under index 1 and goes straight to its result
// page. The areas that take taps are also the ones given as targets, so both follow the same
// layout.
constexpr int kPaintPages = 6;
// The key colour for drawing the pots: where their bitmap has it, the paint filled in beforehand
// shows through.
constexpr COLORREF kPotKey = RGB(252, 2, 252);

struct PaintObject {
  std::u16string_view label;  // in English, translated where shown
  const draw::SingleBitmap& sheet;  // six frames side by side: unpainted, then in each paint
  std::array<COLORREF, 5> paints;
  SIZE thumbnail;  // in the single-resolution modes
  std::array<std::u16string_view, 5> paintNames;  // the paints' colours in words
};

constexpr std::array<PaintObject, kPaintPages> kObjects = {{
    {TrNoop(u"HOUSE:"), draw::bitmaps::kHouse, {RGB(255, 0, 0), RGB(255, 204, 102), RGB(153, 51, 0), RGB(192, 192, 192), RGB(153, 255, 204)},
     {50, 53}, {TrNoop(u"Red"), TrNoop(u"Light orange"), TrNoop(u"Brown"), TrNoop(u"Silver"), TrNoop(u"Mint green")}},
    {TrNoop(u"SHIRT:"), draw::bitmaps::kShirt, {RGB(255, 51, 0), RGB(255, 204, 0), RGB(51, 102, 255), RGB(34, 34, 34), RGB(153, 204, 0)},
     {51, 53}, {TrNoop(u"Orange red"), TrNoop(u"Yellow"), TrNoop(u"Blue"), TrNoop(u"Black"), TrNoop(u"Lime green")}},
    {TrNoop(u"ROSE:"), draw::bitmaps::kRose, {RGB(153, 255, 153), RGB(255, 0, 0), RGB(255, 255, 153), RGB(255, 255, 255), RGB(255, 153, 204)},
     {50, 53}, {TrNoop(u"Light green"), TrNoop(u"Red"), TrNoop(u"Pale yellow"), TrNoop(u"White"), TrNoop(u"Pink")}},
    {TrNoop(u"CAR:"), draw::bitmaps::kCar, {RGB(204, 204, 204), RGB(255, 0, 0), RGB(255, 204, 0), RGB(51, 51, 51), RGB(153, 204, 255)},
     {53, 53}, {TrNoop(u"Light grey"), TrNoop(u"Red"), TrNoop(u"Yellow"), TrNoop(u"Dark grey"), TrNoop(u"Light blue")}},
    {TrNoop(u"PHONE:"), draw::bitmaps::kPhone, {RGB(204, 204, 204), RGB(51, 51, 51), RGB(255, 51, 0), RGB(51, 102, 255), RGB(255, 102, 0)},
     {50, 53}, {TrNoop(u"Light grey"), TrNoop(u"Dark grey"), TrNoop(u"Orange red"), TrNoop(u"Blue"), TrNoop(u"Orange")}},
    {TrNoop(u"TEDDY BEAR:"), draw::bitmaps::kTeddy, {RGB(153, 204, 0), RGB(153, 102, 51), RGB(255, 204, 153), RGB(204, 153, 255), RGB(255, 153, 204)},
     {50, 53}, {TrNoop(u"Lime green"), TrNoop(u"Light brown"), TrNoop(u"Peach"), TrNoop(u"Lavender"), TrNoop(u"Pink")}},
}};
constexpr int kFramesPerSheet = 6;  // side by side from the sheet's top
constexpr int kSheetTop = 0;

// Whole-number division, so a sheet's width must be a multiple of six or the later frames are cut
// in the wrong place.
constexpr int FrameWidth(const PaintObject& object) { return object.sheet.width / kFramesPerSheet; }

// The five paints of the palette, inclusive x ranges from the layout origin.
constexpr std::array<std::pair<int, int>, 5> kPaintRanges = {{{7, 41}, {55, 89}, {103, 137}, {152, 185}, {199, 234}}};

// The paint test's places by mode: the object's frame and the hint under it
// on the painting pages; the result pages' text box and the three objects'
// thumbnails beside it; the image test's three columns and rows.
struct PictureLayout {
  POINT object;
  RECT hint;
  POINT resultText;
  int resultTextWidth;
  int resultLines;
  std::array<int, 3> thumbnailTops;
  std::array<int, 3> imageColumns, imageRows;
};
constexpr PictureLayout Pictures(int cs, bool low) {
  const int d = low ? 16 : 0, s = low ? 10 : 0;
  return {{cs + 80, 56 - d},
          {cs, 230 - 2 * d, cs + 240, 300 - 2 * d},
          {70, 38},
          164 + 2 * cs,
          low ? 10 : 12,
          {50, 130 - d, 210 - 2 * d},
          {cs + 10, cs + 87, cs + 164},
          {44 - s, 121 - 2 * s, 198 - 3 * s}};
}
constexpr PictureLayout kPicturesPortrait = Pictures(0, false);
constexpr PictureLayout kPicturesLandscape = Pictures(40, true);
constexpr PictureLayout kPicturesSquare = Pictures(0, true);
constexpr core::ByMode<PictureLayout> kPictureLayouts =
    core::SameWhenDoubled<PictureLayout>(kPicturesPortrait, kPicturesLandscape, kPicturesSquare, Pictures(40, false));
const PictureLayout& Layout() { return kPictureLayouts[core::Mode()]; }
constexpr int kThumbnailLeft = 10;
constexpr int kPaintTab = 12;
constexpr int kProfilePages = 2;
constexpr int kImageTab = 24;
constexpr COLORREF kHintGrey = RGB(119, 119, 119);

int& Painted(int page) { return core::stores.AnswerSheet[page]; }
// The painting page of object i (0-5).
int PageOfObject(int i) { return i + 1; }

// Frame frame of the object's sheet at a logical point, stretched to device pixels.
void DrawFrame(HDC dc, const PaintObject& object, int frame, POINT at, SIZE device) {
  const int width = FrameWidth(object);
  draw::DrawBitmapStretched(dc, object.sheet.id, {width, object.sheet.height}, POINT{frame * width, kSheetTop}, at, device);
}

// Where the painting pages draw the object, each frame pixel a logical unit:
// all a paint chosen changes.
RECT ObjectRect(const PaintObject& object) {
  return core::RectAt(Layout().object, {FrameWidth(object), object.sheet.height});
}

// The paint of a page as a frame of the sheet: 0 unpainted, 1-5 a paint.
int FrameOf(int paint) { return paint >= 0 && paint <= 5 ? paint : 0; }

std::u16string_view Paragraph(const char* family, int paint) {
  char name[48];
  // Family "finance" with paint 2 gives games/paint-finance-2.txt. The longest family name in use
  // fits the buffer with room to spare.
  std::snprintf(name, sizeof name, "games/paint-%s-%d.txt", family, paint);
  return content::Text(name);
}

// Where paint pot k answers (its range, both edges included).
RECT PotArea(int k) {
  const POINT o = core::display.LayoutOrigin;
  return RECT{o.x + kPaintRanges[k].first, o.y, o.x + kPaintRanges[k].second, o.y + draw::bitmaps::kPaintPots.smallHeight};
}

// The paint in pot k, under the pots' picture: its range, filled.
RECT PotPaint(int k) {
  RECT r = PotArea(k);
  ++r.right;
  return r;
}

void PaintPaintingPage(HDC dc, int page) {
  const PictureLayout& g = Layout();
  const PaintObject& object = kObjects[page - 1];
  DrawCountedFrame(dc, Tr(u"Painting:"), kPaintTab, page, kPaintPages, true);
  const POINT o = core::display.LayoutOrigin;
  for (int k = 0; k < static_cast<int>(kPaintRanges.size()); ++k) draw::FillLogicalRect(dc, object.paints[k], PotPaint(k));
  draw::DrawPairTransparent(dc, draw::bitmaps::kPaintPots, o, kPotKey, Placement::Screen);
  const int s = core::Scale();
  DrawFrame(dc, object, FrameOf(Painted(page)), g.object, SIZE{FrameWidth(object) * s, object.sheet.height * s});
  draw::DrawTextBox(dc, Tr(u"Paint this object with your favorite colour by clicking on the paint."), kHintGrey,
                    draw::kWhite, g.hint, true, draw::kAlignCentre, Placement::Screen);
}

void PaintResultPage(HDC dc, int page) {
  const PictureLayout& g = Layout();
  // Translators: the title of the paint test's pages that tell what the
  // colours chosen say of the user, before their page counter.
  DrawCountedFrame(dc, Tr("paint test's result pages", u"Profile:"), kPaintTab, page - kPaintPages, kProfilePages,
                   false);
  const int first = page == 7 ? 0 : 3;
  static constexpr const char* kFirstFamilies[] = {"finance", "fashion", "friendship"};
  static constexpr const char* kSecondFamilies[] = {"possessions", "sociability", "business"};
  core::textBox.TextBoxSource.clear();
  for (int k = 0; k < 3; ++k) {
    const int paint = Painted(first + k + 1);
    if (k) draw::SetTextBoxText(u"\n\n");
    draw::SetTextBoxText(Tr(kObjects[first + k].label));
    draw::SetTextBoxText(u"\n");
    core::pageText.Clear();
    for (const char* family : page == 7 ? kFirstFamilies : kSecondFamilies) core::pageText.Append(Paragraph(family, paint));
    draw::SetTextBoxText(core::pageText.View());
  }
  core::pageText.Clear();
  draw::GameTextBox(dc, g.resultLines, g.resultText, g.resultTextWidth);
  for (int k = 0; k < static_cast<int>(g.thumbnailTops.size()); ++k) {
    const PaintObject& object = kObjects[first + k];
    const SIZE size = core::Doubled() ? SIZE{FrameWidth(object), object.sheet.height} : object.thumbnail;
    DrawFrame(dc, object, FrameOf(Painted(PageOfObject(first + k))), {kThumbnailLeft, g.thumbnailTops[k]}, size);
  }
}

// Any page outside 1-8 draws nothing.
void PaintPaintTest(HDC dc) {
  const int page = GamePage();
  if (page >= 1 && page <= kPaintPages) PaintPaintingPage(dc, page);
  else if (page == 7 || page == 8) PaintResultPage(dc, page);
}

void PaintTestPenDown(int x, int y) {
  const int page = GamePage();
  if (page >= 1 && page <= kPaintPages) {
    for (int k = 0; k < 5; ++k) {
      if (!Inside(x, y, PotArea(k))) continue;
      Painted(page) = k + 1;
      core::InvalidateLogicalRect(ObjectRect(kObjects[page - 1]));
      break;
    }
  }
  draw::ScrollTap(x, y);
}

void PaintTestTargets(draw::Targets& into) {
  const int page = GamePage();
  if (page >= 1 && page <= kPaintPages) {
    for (int k = 0; k < 5; ++k) {
      draw::AddTarget(into, OptionLabel(Tr(kObjects[page - 1].paintNames[k]), Painted(page) == k + 1), PotArea(k));
    }
  }
  draw::AddScrollTargets(into, Placement::Screen);
}

void PaintTestNext() {
  const int page = GamePage();
  if (page >= 1 && page <= kPaintPages) {
    if (Painted(page) < 1 || Painted(page) > 5) return ShowMessage(Tr(u"Please answer this question!"));
    ++GamePage();
  } else if (page == 7) {
    GamePage() = 8;
  } else {
    return;
  }
  core::RepaintAll();
}

void PaintTestPrevious() {
  const int page = GamePage();
  // Page 7 is left out: once the results are reached, the painted pages cannot be changed by going
  // back.
  if ((page >= 2 && page <= kPaintPages) || page == 8) {
    --GamePage();
    core::RepaintAll();
  }
}

// --- Image test ----------------------------------------------------------------

constexpr std::array<const draw::SingleBitmap*, 9> kPictures = {
    &draw::bitmaps::kImage1, &draw::bitmaps::kImage2, &draw::bitmaps::kImage3, &draw::bitmaps::kImage4, &draw::bitmaps::kImage5,
    &draw::bitmaps::kImage6, &draw::bitmaps::kImage7, &draw::bitmaps::kImage8, &draw::bitmaps::kImage9};

// What the pictures show.
// Translators: the pictures' names, read out by the browser's mirror.
constexpr std::array<std::u16string_view, 9> kPictureNames = {
    TrNoop(u"A sunny meadow with a winding path"), TrNoop(u"Birds flying in a wide sky"),
    TrNoop(u"A rocky mountain with a climber"),    TrNoop(u"A forest with a big old tree"),
    TrNoop(u"A lighthouse on a cliff"),            TrNoop(u"A cat asleep on a cushion"),
    TrNoop(u"A rose in the rain"),                 TrNoop(u"A full moon over calm water"),
    TrNoop(u"An open door with light beyond")};

POINT PictureAt(int k) {  // k = 1..9
  const PictureLayout& g = Layout();
  const int columns = static_cast<int>(g.imageColumns.size());
  return POINT{g.imageColumns[(k - 1) % columns], g.imageRows[(k - 1) / columns]};
}

RECT PictureArea(int k) {
  const POINT at = PictureAt(k);
  const draw::SingleBitmap& picture = *kPictures[k - 1];
  // Uses the bitmap's own size in logical units, while painting multiplies that size by the scale.
  return RECT{at.x, at.y, at.x + picture.width, at.y + picture.height};
}

void ImageTestTargets(draw::Targets& into) {
  if (GamePage() == 2) return draw::AddScrollTargets(into, Placement::Screen);
  if (GamePage() != 1) return;
  for (int k = 1; k <= 9; ++k) draw::AddTarget(into, Tr(kPictureNames[k - 1]), PictureArea(k));
}

void PaintImageTest(HDC dc) {
  if (GamePage() == 2) {
    DrawResultPage(dc, [] {
      char name[32];
      std::snprintf(name, sizeof name, "games/image-%d.txt", core::stores.AnswerSheet[1]);
      core::stores.GameTextBuffer.Append(content::Text(name));
    });
    return;
  }
  if (GamePage() != 1) return;
  DrawUncountedFrame(dc, Tr(u"Choose an Image:"), kImageTab, false);
  for (int k = 1; k <= 9; ++k) {
    draw::DrawSingleScaled(dc, *kPictures[k - 1], PictureAt(k));
  }
}

void ImageTestPenDown(int x, int y) {
  if (GamePage() == 2) {
    draw::ScrollTap(x, y);
    return;
  }
  if (GamePage() != 1) return;
  for (int k = 1; k <= 9; ++k) {
    if (!Inside(x, y, PictureArea(k))) continue;
    // Stored before the page changes, because painting page 2 picks its text by this number.
    core::stores.AnswerSheet[1] = k;
    GamePage() = 2;
    core::RepaintAll();
    return;
  }
}

}  // namespace

// Nothing is typed in this test, so it has no entry hook.
const Game kPaintTest{PaintPaintTest, PaintTestPenDown, PaintTestNext, PaintTestPrevious, nullptr, nullptr, PaintTestTargets};
// There is no next hook: tapping a picture both answers and turns the page.
const Game kImageTest{PaintImageTest, ImageTestPenDown, nullptr, nullptr, nullptr, nullptr, ImageTestTargets};

}  // namespace games
