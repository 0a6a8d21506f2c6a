// Text is measured as the platform's TrueType rasteriser measures it: a
// font of cell height h is rendered at the whole number of pixels per em
// nearest to h x unitsPerEm / (winAscent + winDescent), and hinted there, so
// each character advances by what FreeType's hinting gives at that size.
// A fractional size would make characters a pixel wider or narrower here and
// there, and lines wrap elsewhere than the platform wraps them.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <string>

#include "platform/api.h"
#include "platform/resources.h"
#include "tests/platform_fixture.h"

using namespace platform;

namespace {

// The typeface's regular or bold file, sized as the platform sizes a font of
// that cell height.
class Reference {
 public:
  Reference() {
    if (FT_Init_FreeType(&library_)) return;
    ok_ = FT_New_Face(library_, MINDMIRROR_TAHOMA_REGULAR, 0, &faces_[0]) == 0 &&
          FT_New_Face(library_, MINDMIRROR_TAHOMA_BOLD, 0, &faces_[1]) == 0;
  }
  ~Reference() { FT_Done_FreeType(library_); }
  bool ok() const { return ok_; }

  // The hinted advance of the character, in whole pixels; -1 if it has none.
  int Advance(int cellHeight, bool bold, char16_t code) {
    FT_Face face = faces_[bold ? 1 : 0];
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const double cell = os2->usWinAscent + os2->usWinDescent;
    const auto ppem = static_cast<FT_UInt>(std::lround(cellHeight * face->units_per_EM / cell));
    if (FT_Set_Pixel_Sizes(face, 0, ppem)) return -1;
    if (FT_Load_Char(face, code, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP)) return -1;
    return static_cast<int>((face->glyph->advance.x + 32) >> 6);
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face faces_[2] = {};
  bool ok_ = false;
};

// The width the program's text layer gives the text in that font.
int MeasuredWidth(HWND window, int cellHeight, bool bold, const std::u16string& text) {
  int width = -1;
  testing_support::PaintWith(window, [&](HDC dc) {
    LOGFONTW font{};
    font.lfHeight = cellHeight;
    font.lfWeight = bold ? 700 : 400;
    HFONT made = CreateFontIndirectW(&font);
    HGDIOBJ old = SelectObject(dc, made);
    SIZE size{};
    if (GetTextExtentExPointW(dc, text.data(), static_cast<int>(text.size()), -1, nullptr, nullptr, &size))
      width = size.cx;
    SelectObject(dc, old);
    DeleteObject(made);
  });
  return width;
}

}  // namespace

// Every character of every rendered face, one by one and as a whole line.
TEST(FontMetricsTest, EveryFaceAdvancesAsAtWholePixelsPerEm) {
  Reference reference;
  ASSERT_TRUE(reference.ok()) << "cannot open " << MINDMIRROR_TAHOMA_REGULAR << " or " << MINDMIRROR_TAHOMA_BOLD;
  HWND window = testing_support::TestWindow(240, 320);
  int compared = 0;
  for (const resources::Face& face : resources::AllFaces()) {
    SCOPED_TRACE(std::to_string(face.height) + (face.bold ? " bold" : " regular"));
    std::u16string line;
    int expectedLine = 0;
    for (const resources::Glyph& g : face.glyphs.subspan(1)) {  // the first one is the fallback
      const std::u16string one(1, g.code);
      const int expected = reference.Advance(face.height, face.bold, g.code);
      ASSERT_GE(expected, 0) << "U+" << std::hex << static_cast<int>(g.code);
      EXPECT_EQ(MeasuredWidth(window, face.height, face.bold, one), expected)
          << "U+" << std::hex << static_cast<int>(g.code);
      line += one;
      expectedLine += expected;
      ++compared;
    }
    EXPECT_EQ(MeasuredWidth(window, face.height, face.bold, line), expectedLine);
  }
  EXPECT_GT(compared, 5000);
}
