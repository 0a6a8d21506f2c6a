// The embedded bitmaps and their transfers: sizes as catalogued, the key
// colour left out, soft edges blended, missing ids drawing nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "draw/bitmaps.h"
#include "draw/widgets.h"
#include "games/runner.h"
#include "platform/gdi_internal.h"
#include "platform/resources.h"
#include "core/machine.h"
#include "shell/app.h"
#include "tests/platform_fixture.h"
#include "tests/program_state.h"

using namespace platform;
using testing_support::PaintWith;
using testing_support::Pixel;
using testing_support::SetHandler;
using testing_support::TestWindow;

namespace {

// A size with given false belongs to a bitmap whose id is catalogued but whose measurements are
// not.
struct CatalogueSize {
  int width = 0, height = 0;
  bool given = false;
};

// Reads one bitmap per line: "12 30 20" gives id 12 a width of 30 and a height of 20, and "12 -"
// records the id without a size. A file that cannot be opened gives an empty map, which the caller
// must rule out.
std::map<int, CatalogueSize> Catalogue() {
  std::map<int, CatalogueSize> sizes;
  std::ifstream in(MINDMIRROR_SOURCE_DIR "/tests/bitmap_sizes.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int id;
    // Read as text first, because a dash may stand in place of the number.
    std::string width;
    fields >> id >> width;
    CatalogueSize s;
    if (width != "-") {
      s.given = true;
      s.width = std::stoi(width);
      fields >> s.height;
    }
    // A later line for the same id replaces the earlier one.
    sizes[id] = s;
  }
  return sizes;
}


// A bitmap pixel's colour as 0xRRGGBB, and its alpha.
std::uint32_t BitmapPixel(const resources::Bitmap& b, int x, int y, int& alpha) {
  // Rows follow one another without padding, so pixel (x, y) is word y * width + x; the caller
  // keeps both inside the bitmap.
  const std::uint32_t word = resources::BitmapWords(b)[static_cast<std::size_t>(y) * b.width + x];
  alpha = static_cast<int>(platform::pixels::AlphaOf(word));
  return platform::pixels::Rgb(word);
}

}  // namespace

// The check runs one way: each embedded bitmap must be catalogued, but a catalogued id with no
// bitmap embedded passes.
TEST(BitmapCatalogueTest, EveryBitmapHasTheCataloguedSize) {
  const auto catalogue = Catalogue();
  // Guards against a catalogue that was not found or was cut short.
  ASSERT_GT(catalogue.size(), 100u);
  for (const resources::Bitmap& b : resources::AllBitmaps()) {
    const auto entry = catalogue.find(b.id);
    ASSERT_NE(entry, catalogue.end()) << "bitmap " << b.id << " is not a bitmap the program names";
    if (!entry->second.given) continue;
    EXPECT_EQ(b.width, entry->second.width) << "bitmap " << b.id;
    EXPECT_EQ(b.height, entry->second.height) << "bitmap " << b.id;
  }
  // The program icon is looked up on its own, not in the catalogue; it only has to be square.
  ASSERT_NE(resources::ProgramIcon(), nullptr);
  EXPECT_EQ(resources::ProgramIcon()->width, resources::ProgramIcon()->height);
}

TEST(BitmapCatalogueTest, EveryEmbeddedTableDecodesOnceAndIsKept) {
  std::vector<const resources::Bitmap*> bitmaps;
  for (const resources::Bitmap& b : resources::AllBitmaps()) bitmaps.push_back(&b);
  bitmaps.push_back(resources::ProgramIcon());
  // Indexed by the opaque flag, so false, the first place, stands for a bitmap with at least one
  // pixel below full alpha.
  bool seen[2] = {false, false};  // transparent, opaque
  for (const resources::Bitmap* b : bitmaps) {
    const std::uint32_t* pixels = resources::BitmapWords(*b);
    ASSERT_NE(pixels, nullptr) << "bitmap " << b->id;
    // The same address on a second call shows that the words were kept and not decoded again.
    EXPECT_EQ(resources::BitmapWords(*b), pixels) << "bitmap " << b->id;
    // A fresh decoding to compare the kept words with: four bytes a pixel, in the order red,
    // green, blue, alpha.
    const resources::DecodedPixels rgba = resources::DecodeBitmapPixels(*b);
    const std::size_t count = static_cast<std::size_t>(b->width) * b->height;
    std::size_t wrong = 0;
    bool opaque = true;
    for (std::size_t i = 0; i < count; ++i) {
      const unsigned char* p = rgba.get() + i * 4;
      // Mismatches are counted, so a bad bitmap gives one failure and not one for each pixel.
      wrong += pixels[i] != platform::pixels::Word(p[0], p[1], p[2], p[3]);
      opaque = opaque && p[3] == 255;
    }
    EXPECT_EQ(wrong, 0u) << "bitmap " << b->id << ": the kept words hold the decoded RGBA";
    EXPECT_EQ(resources::BitmapOpaque(*b), opaque) << "bitmap " << b->id;
    seen[opaque] = true;
  }
  EXPECT_TRUE(seen[false] && seen[true]) << "opaque and transparent bitmaps both checked";
  const unsigned char* coverage = resources::GlyphCoverage();
  ASSERT_NE(coverage, nullptr);
  EXPECT_EQ(resources::GlyphCoverage(), coverage);
}

// Each face's coverage is a stream of its own, decoded on the face's first
// use into the one table its glyphs point into: the faces lie one after the
// other, each glyph inside its own face, and a face decoded first and alone
// holds the bytes the whole table decodes to.
TEST(BitmapCatalogueTest, EachFaceDecodesAloneIntoItsPlaceInTheCoverage) {
  const std::span<const resources::Face> faces = resources::AllFaces();
  ASSERT_GT(faces.size(), 2u);
  // With more than two faces the middle one is neither the first nor the last, so its bytes have
  // to land at an offset within the table.
  const resources::Face& alone = faces[faces.size() / 2];
  // The pointer returned is the start of the whole table, not of this face, which is why
  // coverageStart is added to it below. It is asked for before the other faces are touched here.
  const unsigned char* kept = resources::FaceCoverage(alone);
  // A separate decoding of the whole table, used as the reference for the kept one.
  const std::vector<unsigned char> all = resources::DecodeGlyphCoverage();
  ASSERT_TRUE(std::equal(all.begin() + alone.coverageStart,
                         all.begin() + alone.coverageStart + alone.coverage.inflatedSize, kept + alone.coverageStart));
  // Where the next face has to start. If the first face inflates to 500 bytes, the second must
  // start at 500, so neither a gap nor an overlap passes.
  std::size_t next = 0;
  for (const resources::Face& face : faces) {
    SCOPED_TRACE(testing::Message() << "face " << face.height << (face.bold ? " bold" : ""));
    EXPECT_EQ(face.coverageStart, next);
    const std::vector<unsigned char> own = resources::Inflate(face.coverage, "a face's coverage");
    next = face.coverageStart + own.size();
    for (const resources::Glyph& g : face.glyphs) {
      EXPECT_GE(g.offset, face.coverageStart);
      // Offsets count from the start of the table, and a glyph takes one byte a pixel. An empty
      // glyph may lie right at the end of its face.
      EXPECT_LE(g.offset + std::size_t{g.width} * g.height, next);
    }
    EXPECT_TRUE(std::equal(own.begin(), own.end(), all.begin() + face.coverageStart));
  }
  EXPECT_EQ(next, all.size());
  // Decoding the remaining faces must not move the table, since pointers into it may already be
  // held.
  EXPECT_EQ(resources::GlyphCoverage(), kept);
  EXPECT_TRUE(std::equal(all.begin(), all.end(), kept));
}

TEST(BitmapCatalogueTest, SharedHomeAndAboutBitmapsExist) {
  for (int id : {319, 320, 321, 322, 323, 324, 325, 326, 327, 328, 329, 330, 345, 346, 347, 348, 414, 415, 416, 417,
                 424, 425, 426, 427, 428, 429, 436, 466, 467, 468, 469, 470, 471, 472, 473, 474})
    EXPECT_NE(resources::FindBitmap(id), nullptr) << "bitmap " << id;
}

// A radio button switched on or off repaints only its dot: the pictures on
// and off, at both sizes, differ there and nowhere else.
TEST(BitmapCatalogueTest, RadioButtonsOnAndOffDifferOnlyInTheirDot) {
  for (const bool large : {false, true}) {
    SCOPED_TRACE(large ? "large" : "small");
    const resources::Bitmap& on = *resources::FindBitmap(large ? draw::bitmaps::kRadioOn.largeId : draw::bitmaps::kRadioOn.smallId);
    const resources::Bitmap& off = *resources::FindBitmap(large ? draw::bitmaps::kRadioOff.largeId : draw::bitmaps::kRadioOff.smallId);
    // The sizes must agree before the pixels are compared, because one index is used for both
    // pictures.
    ASSERT_EQ(on.width, off.width);
    ASSERT_EQ(on.height, off.height);
    const int scale = large ? 2 : 1;
    // kRadioDot is given in pixels of the small picture, so it is doubled for the large one.
    const RECT dot{games::kRadioDot.left * scale, games::kRadioDot.top * scale, games::kRadioDot.right * scale,
                   games::kRadioDot.bottom * scale};
    int differInside = 0, differOutside = 0;
    for (int y = 0; y < on.height; ++y)
      for (int x = 0; x < on.width; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * on.width + x;
        // Whole words are compared, so a difference in alpha alone counts as well.
        const bool differ = resources::BitmapWords(on)[i] != resources::BitmapWords(off)[i];
        (PtInRect(dot, POINT{x, y}) ? differInside : differOutside) += differ;
      }
    // Without this, two identical pictures would pass.
    EXPECT_GT(differInside, 0);
    EXPECT_EQ(differOutside, 0);
  }
}

TEST(BitmapDrawingTest, TransparentDrawingLeavesTheBackgroundAndBlendsEdges) {
  const resources::Bitmap* close = resources::FindBitmap(347);
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(close->keyed);
  HWND window = TestWindow(240, 320);
  core::app.MainWindow = window;
  // In portrait mode without an offset a logical point is the same device point, so the bitmap's
  // corner lands on pixel (10, 10).
  core::display.DisplayMode = core::DisplayMode::kPortrait;
  core::display.ExtraOffset = POINT{0, 0};
  testing_support::PaintWith(window, [](HDC dc) { draw::DrawBitmapTransparent(dc, 347, {17, 17}, {10, 10}, draw::kPinkKey, core::Placement::Screen); });
  int opaque = 0, clear = 0, soft = 0;
  for (int y = 0; y < close->height; ++y)
    for (int x = 0; x < close->width; ++x) {
      int alpha;
      const std::uint32_t colour = BitmapPixel(*close, x, y, alpha);
      const std::uint32_t drawn = Pixel(10 + x, 10 + y);
      if (alpha == 255) {
        EXPECT_EQ(drawn, colour);
        ++opaque;
      } else if (alpha == 0) {
        EXPECT_EQ(drawn, 0u) << "the background shows where the bitmap is clear";
        ++clear;
      } else {
        // A soft edge lies between the black background and the colour,
        // never towards the pink key.
        const int red = static_cast<int>((drawn >> 16) & 0xFF);
        // Over black a blend can only darken: red 100 at alpha 128 gives about 50. The 1 added
        // leaves room for rounding.
        EXPECT_LE(red, static_cast<int>((colour >> 16) & 0xFF) + 1);
        ++soft;
      }
    }
  EXPECT_GT(opaque, 0);
  // The picture must have some pixels that are not opaque, or the branches for them would prove
  // nothing.
  EXPECT_GT(clear + soft, 0);
}

TEST(BitmapDrawingTest, OpaqueDrawingCopiesAndAMissingBitmapDrawsNothing) {
  HWND window = TestWindow(800, 800);
  core::app.MainWindow = window;
  core::display.DisplayMode = core::DisplayMode::kPortraitDoubled;
  core::display.ExtraOffset = POINT{0, 0};
  testing_support::PaintWith(window, [](HDC dc) {
    draw::DrawBackground(dc);
    draw::DrawBitmapOpaque(dc, 318, {32, 28}, {0, 0}, core::Placement::Screen);  // no such bitmap
  });
  const resources::Bitmap* background = resources::FindBitmap(474);
  ASSERT_NE(background, nullptr);
  int alpha;
  // The far corner shows that the background reaches the whole window. Pixel (0, 0) lies where the
  // missing bitmap was to be drawn, so it must still show the background.
  EXPECT_EQ(Pixel(799, 799), BitmapPixel(*background, 799, 799, alpha));
  EXPECT_EQ(Pixel(0, 0), BitmapPixel(*background, 0, 0, alpha));

  testing_support::PaintWith(window, [](HDC dc) { draw::DrawPairTransparent(dc, draw::bitmaps::kHome, {15, 288}, draw::kPinkKey, core::Placement::Screen); });
  // The large member at doubled coordinates: 64 x 56 pixels from (30, 576).
  bool inside = false;
  // One changed pixel is enough: this shows that the large picture was drawn in this place, not
  // that each of its pixels is right.
  for (int y = 576; y < 632; ++y)
    for (int x = 30; x < 94; ++x) inside = inside || Pixel(x, y) != BitmapPixel(*background, x, y, alpha);
  EXPECT_TRUE(inside);
}

namespace {

// The colour FillScreen paints, as 0xRRGGBB; the two must be changed together. A pixel still
// showing it was not drawn over.
constexpr std::uint32_t kMarker = 0x123456;

// The rectangle is in device pixels and covers the largest window used here, so the display mode
// does not matter.
void FillScreen(HWND window) {
  PaintWith(window, [](HDC dc) {
    const RECT all{0, 0, 800, 800};
    draw::FillDeviceRects(dc, RGB(0x12, 0x34, 0x56), {&all, 1});
  });
}

// The program's state as at its start, on a screen of width x height
// device pixels drawn in the mode, without offset: whatever an earlier test
// left in the display (its screen size above all) is gone.
HWND PortraitWindow(int width, int height, core::DisplayMode mode) {
  HWND window = TestWindow(width, height);
  // Has to come before the assignments below, which it would otherwise undo.
  testing_support::ResetProgramState();
  core::app.MainWindow = window;
  core::display.DisplayMode = mode;
  core::display.CentreShift = core::CentreShiftOf(mode);
  core::display.ScreenWidth = width;
  core::display.ScreenHeight = height;
  return window;
}

}  // namespace

// Draws one opaque picture at several scales and checks each pixel in and around the target: the
// nearest source pixel inside both target and clip, the marker elsewhere.
TEST(BitmapDrawingTest, StretchedDrawingShowsTheNearestSourcePixelInsideTheClipOnly) {
  const resources::Bitmap* picture = resources::FindBitmap(444);
  ASSERT_NE(picture, nullptr);
  ASSERT_TRUE(resources::BitmapOpaque(*picture));
  struct Case {
    int srcX, srcY, srcW, srcH, destW, destH;
    RECT clip;  // device pixels, the picture drawn at (20, 30)
  };
  const Case cases[] = {
      {3, 5, 40, 30, 80, 60, {21, 31, 95, 85}},     // doubled, the clip starting on a second copy
      {3, 5, 40, 30, 80, 60, {20, 30, 100, 90}},    // doubled, whole
      {0, 0, 230, 169, 460, 338, {45, 100, 300, 200}},  // the stress picture doubled
      {7, 2, 40, 30, 120, 90, {25, 33, 77, 61}},    // three times
      {1, 1, 30, 40, 67, 50, {20, 30, 87, 80}},     // by a fraction
  };
  for (const Case& c : cases) {
    HWND window = PortraitWindow(480, 640, core::DisplayMode::kPortraitDoubled);
    FillScreen(window);
    PaintWith(window, [&](HDC dc) {
      HDC memory = CreateCompatibleDC(dc);
      HBITMAP bitmap = LoadBitmapW(nullptr, picture->id);
      // The bitmap first selected is kept and put back, since GDI does not delete a bitmap that is
      // still selected into a device context.
      HGDIOBJ old = SelectObject(memory, bitmap);
      StretchBlt(dc, 20, 30, c.destW, c.destH, memory, c.srcX, c.srcY, c.srcW, c.srcH, SRCCOPY);
      SelectObject(memory, old);
      DeleteObject(bitmap);
      DeleteDC(memory);
    }, &c.clip);
    int drawn = 0;
    // The area checked goes ten pixels beyond the target on each side, but not past the window, so
    // drawing outside the target shows up.
    for (int y = 20; y < std::min(640, 30 + c.destH + 10); ++y)
      for (int x = 10; x < std::min(480, 20 + c.destW + 10); ++x) {
        const bool inDest = x >= 20 && x < 20 + c.destW && y >= 30 && y < 30 + c.destH;
        const bool inClip = x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
        std::uint32_t wanted = kMarker;
        if (inDest && inClip) {
          int alpha;
          // The division rounds down. With 40 columns drawn over 80, x = 20 and 21 both show
          // column srcX and x = 22 the next; with 30 over 67, the second column starts at x = 23,
          // as 3 * 30 / 67 is 1.
          wanted = BitmapPixel(*picture, c.srcX + (x - 20) * c.srcW / c.destW, c.srcY + (y - 30) * c.srcH / c.destH, alpha);
          ++drawn;
        }
        ASSERT_EQ(Pixel(x, y), wanted) << "at " << x << ", " << y << " drawing " << c.destW << " x " << c.destH;
      }
    EXPECT_GT(drawn, 0);
  }
}

TEST(BitmapDrawingTest, TransparentDrawingBlendsEveryPixelByItsAlpha) {
  // Headings and titles: text-like art whose soft edges, clear gaps and
  // opaque runs alternate every few pixels, drawn over a picture.
  for (int id : {349, 357, 358, 327, 328}) {
    const resources::Bitmap* art = resources::FindBitmap(id);
    ASSERT_NE(art, nullptr);
    ASSERT_TRUE(art->keyed);
    HWND window = PortraitWindow(800, 800, core::DisplayMode::kPortraitDoubled);
    PaintWith(window, [](HDC dc) { draw::DrawBackground(dc); });
    // What lies beneath is saved before the art is drawn, because the expected blend needs it and
    // the drawing replaces it.
    std::vector<std::uint32_t> under;
    for (int y = 0; y < art->height; ++y)
      for (int x = 0; x < art->width; ++x) under.push_back(Pixel(13 + x, 17 + y));
    PaintWith(window, [&](HDC dc) {
      draw::DrawBitmapTransparentAtDevice(dc, id, {art->width, art->height}, POINT{13, 17}, art->key);
    });
    // A COLORREF has red in its lowest byte, so the key is turned round to 0xRRGGBB before it is
    // compared with bitmap colours.
    const std::uint32_t key = (GetRValue(art->key) << 16) | (GetGValue(art->key) << 8) | GetBValue(art->key);
    int blended = 0;
    for (int y = 0; y < art->height; ++y)
      for (int x = 0; x < art->width; ++x) {
        int alpha;
        const std::uint32_t colour = BitmapPixel(*art, x, y, alpha);
        const std::uint32_t below = under[static_cast<std::size_t>(y) * art->width + x];
        std::uint32_t wanted = below;
        // An opaque pixel in the key colour counts as clear, and the background stays as it was.
        if (alpha == 255 && colour != key) {
          wanted = colour;
        } else if (alpha > 0 && alpha < 255) {
          wanted = 0;
          for (int shift : {0, 8, 16}) {
            const std::uint32_t f = (colour >> shift) & 0xFF, b = (below >> shift) & 0xFF;
            // Adding 127 rounds to the nearest value. For 200 over 101 at alpha 128 the sum is
            // 38427: with 127 added the division gives 151, without it 150.
            wanted |= ((f * alpha + b * (255 - alpha) + 127) / 255) << shift;
          }
          ++blended;
        }
        ASSERT_EQ(Pixel(13 + x, 17 + y), wanted) << "bitmap " << id << " at " << x << ", " << y;
      }
    EXPECT_GT(blended, 0);
  }
}

// The marker is painted first, so a covered box that is left alone still shows it, while each
// pixel outside must show the background.
TEST(BitmapDrawingTest, BackgroundsArePaintedAroundCoveredBoxesOnly) {
  struct Case {
    core::DisplayMode mode;
    int width, height;
    RECT box;  // device pixels
  };
  const Case cases[] = {
      {core::DisplayMode::kPortraitDoubled, 480, 640, {30, 40, 430, 90}},  // wide enough to leave out
      {core::DisplayMode::kPortrait, 240, 320, {0, 50, 240, 120}},         // spanning the screen
  };
  for (const Case& c : cases) {
    HWND window = PortraitWindow(c.width, c.height, c.mode);
    FillScreen(window);
    PaintWith(window, [&](HDC dc) { draw::DrawTiledBackground(dc, draw::bitmaps::kFunBackground, {&c.box, 1}); });
    const resources::Bitmap* tile = resources::FindBitmap(draw::bitmaps::kFunBackground.id);
    ASSERT_NE(tile, nullptr);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        int alpha;
        const bool covered = x >= c.box.left && x < c.box.right && y >= c.box.top && y < c.box.bottom;
        // The tile repeats from the window's corner in device pixels, in the doubled mode too: it
        // is not stretched.
        const std::uint32_t wanted = covered ? kMarker : BitmapPixel(*tile, x % tile->width, y % tile->height, alpha);
        ASSERT_EQ(Pixel(x, y), wanted) << "at " << x << ", " << y;
      }
    // A fill around the same box leaves it alone too.
    FillScreen(window);
    PaintWith(window, [&](HDC dc) {
      // The rectangle is logical: 240 x 320 covers the whole window in both cases, as the doubled
      // mode turns it into 480 x 640.
      draw::FillLogicalRectAround(dc, RGB(255, 255, 255), {0, 0, 240, 320}, {&c.box, 1});
    });
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const bool covered = x >= c.box.left && x < c.box.right && y >= c.box.top && y < c.box.bottom;
        ASSERT_EQ(Pixel(x, y), covered ? kMarker : 0xFFFFFFu) << "at " << x << ", " << y;
      }
  }
}

TEST(BitmapDrawingTest, RunBlendIsExactForEveryAlphaColourAndPixelBeneath) {
  // Every alpha with every pair of red values (the other channels vary
  // too), in runs of every length from 1 to 19, so that both the pixels
  // blended four at a time and those left over are checked.
  long checked = 0;
  std::vector<std::uint32_t> words, under;
  for (std::uint32_t alpha = 0; alpha < 256; ++alpha) {
    for (std::uint32_t fg = 0; fg < 256; ++fg) {
      words.clear();
      under.clear();
      for (std::uint32_t bg = 0; bg < 256; ++bg) {
        // Red meets each pair of values once per alpha, and green meets the same pairs with the
        // two sides exchanged.
        words.push_back(platform::pixels::Word(fg, bg, 255 - fg, alpha));
        under.push_back(platform::pixels::Make(bg, fg, bg ^ 0x5A));
      }
      // BlendRun writes its result over the pixels beneath, so the expected values need this copy.
      const std::vector<std::uint32_t> before = under;
      // The first length shifts with alpha and colour, then grows by one and returns to 1 after
      // 19. For alpha 0 and colour 0 the runs are 1 to 19 and then 1 to 11, which makes 256;
      // elsewhere the last run is cut to fit.
      for (std::size_t start = 0, length = 1 + (alpha + fg) % 19; start < under.size();
           start += length, length = length % 19 + 1)
        detail::BlendRun(under.data() + start, words.data() + start, std::min(length, under.size() - start));
      for (std::size_t i = 0; i < under.size(); ++i) {
        std::uint32_t blended = 0;
        for (int shift : {0, 8, 16}) {
          const std::uint32_t f = (platform::pixels::Rgb(words[i]) >> shift) & 0xFF;
          const std::uint32_t b = (platform::pixels::Rgb(before[i]) >> shift) & 0xFF;
          // The formula needs no special case at the ends: alpha 255 gives exactly f, and alpha 0
          // exactly b.
          blended |= ((f * alpha + b * (255 - alpha) + 127) / 255) << shift;
        }
        const std::uint32_t wanted = platform::pixels::Make(blended >> 16, (blended >> 8) & 0xFF, blended & 0xFF);
        ASSERT_EQ(under[i], wanted) << "alpha " << alpha << ", word " << std::hex << words[i] << " over " << before[i];
        ++checked;
      }
    }
  }
  // Confirms that none of the 16777216 combinations was skipped.
  EXPECT_EQ(checked, 256L * 256 * 256);
}

TEST(BitmapDrawingTest, APictureWiderThanTheScreenFillsWholeRowsFromTheColumnsAsked) {
  // Whole screen rows of the 800 x 800 background from various columns, on
  // screens whose width changes in between, each drawn twice (the second
  // time from what was kept of the columns, which must follow both; a
  // screen wider than 400 pixels keeps no columns).
  struct Case {
    int width, height, srcX, srcY;
  };
  // Some cases come back to an earlier width or column after another was used, so columns kept
  // under the wrong key would show. The fifth takes columns 400 to 799, up to the picture's right
  // edge.
  const Case cases[] = {{240, 320, 0, 0}, {320, 240, 0, 7}, {240, 320, 37, 5}, {240, 320, 0, 0}, {400, 240, 400, 0},
                         {480, 640, 80, 3}, {240, 320, 37, 5}};
  const resources::Bitmap* background = resources::FindBitmap(474);
  ASSERT_NE(background, nullptr);
  for (const Case& c : cases) {
    HWND window = PortraitWindow(c.width, c.height, core::DisplayMode::kPortrait);
    for (int round = 0; round < 2; ++round) {
      // Filled again in each round, so the second cannot pass on pixels left by the first.
      FillScreen(window);
      PaintWith(window, [&](HDC dc) {
        HBITMAP bitmap = LoadBitmapW(nullptr, background->id);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(memory, bitmap);
        // Ten rows at the top and bottom are left out, to show that the copy keeps to the rows
        // asked for.
        BitBlt(dc, 0, 10, c.width, c.height - 20, memory, c.srcX, c.srcY, SRCCOPY);
        SelectObject(memory, previous);
        DeleteObject(bitmap);
        DeleteDC(memory);
      });
      int alpha;
      for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
          const bool drawn = y >= 10 && y < c.height - 10;
          // The copy starts at row 10, so that row shows source row srcY.
          const std::uint32_t wanted = drawn ? BitmapPixel(*background, c.srcX + x, c.srcY + y - 10, alpha) : kMarker;
          ASSERT_EQ(Pixel(x, y), wanted) << c.width << " x " << c.height << " from column " << c.srcX << ", round "
                                         << round << ", at " << x << ", " << y;
        }
    }
  }
}
