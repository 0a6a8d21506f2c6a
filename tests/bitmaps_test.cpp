// The embedded bitmaps and their transfers: sizes as catalogued, the key
// colour left out, soft edges blended, missing ids drawing nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "draw/bitmaps.h"
#include "platform/resources.h"
#include "core/machine.h"
#include "shell/app.h"
#include "tests/platform_fixture.h"

using namespace platform;
using testing_support::Pixel;
using testing_support::SetHandler;
using testing_support::TestWindow;

namespace {

struct CatalogueSize {
  int width = 0, height = 0;
  bool given = false;
};

std::map<int, CatalogueSize> Catalogue() {
  std::map<int, CatalogueSize> sizes;
  std::ifstream in(MINDMIRROR_SOURCE_DIR "/tests/bitmap_sizes.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int id;
    std::string width;
    fields >> id >> width;
    CatalogueSize s;
    if (width != "-") {
      s.given = true;
      s.width = std::stoi(width);
      fields >> s.height;
    }
    sizes[id] = s;
  }
  return sizes;
}


std::uint32_t BitmapPixel(const resources::Bitmap& b, int x, int y, int& alpha) {
  const std::uint32_t word = resources::BitmapWords(b)[static_cast<std::size_t>(y) * b.width + x];
  alpha = 255 - static_cast<int>(word >> 24);
  return word & 0xFFFFFF;
}

}  // namespace

TEST(BitmapCatalogueTest, EveryBitmapHasTheCataloguedSize) {
  const auto catalogue = Catalogue();
  ASSERT_GT(catalogue.size(), 100u);
  for (const resources::Bitmap& b : resources::AllBitmaps()) {
    const auto entry = catalogue.find(b.id);
    ASSERT_NE(entry, catalogue.end()) << "bitmap " << b.id << " is not a bitmap the program names";
    if (!entry->second.given) continue;
    EXPECT_EQ(b.width, entry->second.width) << "bitmap " << b.id;
    EXPECT_EQ(b.height, entry->second.height) << "bitmap " << b.id;
  }
  ASSERT_NE(resources::ProgramIcon(), nullptr);
  EXPECT_EQ(resources::ProgramIcon()->width, resources::ProgramIcon()->height);
}

TEST(BitmapCatalogueTest, EveryEmbeddedTableDecodesOnceAndIsKept) {
  std::vector<const resources::Bitmap*> bitmaps;
  for (const resources::Bitmap& b : resources::AllBitmaps()) bitmaps.push_back(&b);
  bitmaps.push_back(resources::ProgramIcon());
  for (const resources::Bitmap* b : bitmaps) {
    const std::uint32_t* pixels = resources::BitmapWords(*b);
    ASSERT_NE(pixels, nullptr) << "bitmap " << b->id;
    EXPECT_EQ(resources::BitmapWords(*b), pixels) << "bitmap " << b->id;
    const resources::DecodedPixels rgba = resources::DecodeBitmapPixels(*b);
    const std::size_t last = static_cast<std::size_t>(b->width) * b->height - 1;
    const unsigned char* p = rgba.get() + last * 4;
    EXPECT_EQ(pixels[last], (std::uint32_t{255u - p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2])
        << "bitmap " << b->id << ": the kept words hold the decoded RGBA";
  }
  const unsigned char* coverage = resources::GlyphCoverage();
  ASSERT_NE(coverage, nullptr);
  EXPECT_EQ(resources::GlyphCoverage(), coverage);
}

TEST(BitmapCatalogueTest, SharedHomeAndAboutBitmapsExist) {
  for (int id : {319, 320, 321, 322, 323, 324, 325, 326, 327, 328, 329, 330, 345, 346, 347, 348, 414, 415, 416, 417,
                 424, 425, 426, 427, 428, 429, 436, 466, 467, 468, 469, 470, 471, 472, 473, 474})
    EXPECT_NE(resources::FindBitmap(id), nullptr) << "bitmap " << id;
}

TEST(BitmapDrawingTest, TransparentDrawingLeavesTheBackgroundAndBlendsEdges) {
  const resources::Bitmap* close = resources::FindBitmap(347);
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(close->keyed);
  HWND window = TestWindow(240, 320);
  core::app.MainWindow = window;
  core::display.DisplayMode = core::DisplayMode::kPortrait;
  core::display.ExtraOffset = POINT{0, 0};
  testing_support::PaintWith(window, [](HDC dc) { draw::DrawBitmapTransparent(dc, 347, 17, 17, 10, 10, draw::kPinkKey, core::Placement::Screen); });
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
        EXPECT_LE(red, static_cast<int>((colour >> 16) & 0xFF) + 1);
        ++soft;
      }
    }
  EXPECT_GT(opaque, 0);
  EXPECT_GT(clear + soft, 0);
}

TEST(BitmapDrawingTest, OpaqueDrawingCopiesAndAMissingBitmapDrawsNothing) {
  HWND window = TestWindow(800, 800);
  core::app.MainWindow = window;
  core::display.DisplayMode = core::DisplayMode::kPortraitDoubled;
  core::display.ExtraOffset = POINT{0, 0};
  testing_support::PaintWith(window, [](HDC dc) {
    draw::DrawBackground(dc);
    draw::DrawBitmapOpaque(dc, 318, 32, 28, 0, 0, core::Placement::Screen);  // no such bitmap
  });
  const resources::Bitmap* background = resources::FindBitmap(474);
  ASSERT_NE(background, nullptr);
  int alpha;
  EXPECT_EQ(Pixel(799, 799), BitmapPixel(*background, 799, 799, alpha));
  EXPECT_EQ(Pixel(0, 0), BitmapPixel(*background, 0, 0, alpha));

  testing_support::PaintWith(window, [](HDC dc) { draw::DrawPairTransparent(dc, draw::bitmaps::kHome, 15, 288, draw::kPinkKey, core::Placement::Screen); });
  // The large member at doubled coordinates: 64 x 56 pixels from (30, 576).
  bool inside = false;
  for (int y = 576; y < 632; ++y)
    for (int x = 30; x < 94; ++x) inside = inside || Pixel(x, y) != BitmapPixel(*background, x, y, alpha);
  EXPECT_TRUE(inside);
}
