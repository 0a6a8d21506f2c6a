// fontgen: renders the program's typeface at the cell heights it uses (each
// at the whole number of pixels per em nearest to the height's em size)
// into an embedded glyph table, with FreeType's hinting and anti-aliasing, so
// every back-end draws the same pixels without a font library at run time.
// The coverage bytes of each face's glyphs are stored deflated, a stream a
// face (tools/deflate.h; platform/resources.cpp decodes a face's on its
// first use).
//
//   fontgen OUT.cpp REGULAR.ttf BOLD.ttf HEIGHT...
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tools/deflate.h"
#include "tools/literal.h"

namespace {

struct GlyphOut {
  unsigned code;
  int left, top, width, height, advance;
  std::size_t offset;
};

struct FaceOut {
  int height;
  bool bold;
  int ascent, descent;
  std::size_t first, count;
  std::size_t coverageStart, coverageEnd;  // its glyphs' bytes in the coverage
};

// The characters in the table: printable ASCII, Latin-1, Cyrillic and the common
// typographic punctuation.
std::vector<unsigned> Repertoire() {
  std::vector<unsigned> codes;
  for (unsigned c = 0x20; c < 0x7F; ++c) codes.push_back(c);
  for (unsigned c = 0xA0; c <= 0xFF; ++c) codes.push_back(c);
  for (unsigned c = 0x400; c <= 0x45F; ++c) codes.push_back(c);
  // Dashes; single and double quotes, the low ones of German among them;
  // the bullet, the ellipsis and the euro sign.
  for (unsigned c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Au, 0x201Cu, 0x201Du, 0x201Eu, 0x2022u, 0x2026u,
                     0x20ACu})
    codes.push_back(c);
  return codes;
}

[[noreturn]] void Die(const std::string& message) {
  std::fprintf(stderr, "fontgen: %s\n", message.c_str());
  std::exit(1);
}

// The bold face of the font package has bold spacing but strokes barely
// heavier than the regular face, so its outlines are widened by this share
// of the em to give the weight a bold face shows on screen.
constexpr double kBoldStroke = 0.06;

// Hinted outlines always: the font's embedded one-bit strikes would give
// unsmoothed text at some sizes.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP;

// Appends the glyph in the face's slot after loading and rendering it.
GlyphOut Capture(FT_Face face, unsigned code, bool bold, double ppem, std::string& coverage) {
  if (bold && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
    FT_Outline_EmboldenXY(&face->glyph->outline, static_cast<FT_Pos>(std::lround(kBoldStroke * ppem * 64)), 0);
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL)) Die("cannot render a glyph");
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  GlyphOut g{code, face->glyph->bitmap_left, face->glyph->bitmap_top, static_cast<int>(bitmap.width),
             static_cast<int>(bitmap.rows), static_cast<int>((face->glyph->advance.x + 32) >> 6),
             coverage.size()};
  for (unsigned row = 0; row < bitmap.rows; ++row)
    coverage.append(reinterpret_cast<const char*>(bitmap.buffer + row * bitmap.pitch), bitmap.width);
  return g;
}

void RenderFace(FT_Face face, int height, bool bold, std::vector<GlyphOut>& glyphs,
                std::vector<FaceOut>& faces, std::string& coverage) {
  const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (!os2) Die("the font has no OS/2 table");
  const double cell = os2->usWinAscent + os2->usWinDescent;
  // The cell height is ascent plus descent; the em size follows from it,
  // rounded to whole pixels as the platform's rasteriser renders and
  // measures hinted text, so that advances and line breaks agree with it.
  const FT_UInt ppem = static_cast<FT_UInt>(std::lround(height * face->units_per_EM / cell));
  if (FT_Set_Pixel_Sizes(face, 0, ppem)) Die("cannot size the font");
  FaceOut out{height, bold, static_cast<int>(std::lround(height * os2->usWinAscent / cell)), 0,
              glyphs.size(), 0, coverage.size(), 0};
  out.descent = height - out.ascent;

  if (FT_Load_Glyph(face, 0, kLoadFlags)) Die("cannot load the fallback glyph");
  glyphs.push_back(Capture(face, 0, bold, ppem, coverage));
  for (unsigned code : Repertoire()) {
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (!index) continue;
    if (FT_Load_Glyph(face, index, kLoadFlags)) Die("cannot load a glyph");
    glyphs.push_back(Capture(face, code, bold, ppem, coverage));
  }
  out.count = glyphs.size() - out.first;
  out.coverageEnd = coverage.size();
  faces.push_back(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) Die("usage: fontgen OUT.cpp REGULAR.ttf BOLD.ttf HEIGHT...");
  FT_Library library;
  if (FT_Init_FreeType(&library)) Die("cannot start FreeType");
  FT_Face regular, bold;
  if (FT_New_Face(library, argv[2], 0, &regular)) Die(std::string("cannot open ") + argv[2]);
  if (FT_New_Face(library, argv[3], 0, &bold)) Die(std::string("cannot open ") + argv[3]);

  std::vector<GlyphOut> glyphs;
  std::vector<FaceOut> faces;
  std::string coverage;
  for (int i = 4; i < argc; ++i) {
    const int height = std::atoi(argv[i]);
    if (height < 4 || height > 100) Die(std::string("bad height ") + argv[i]);
    RenderFace(regular, height, false, glyphs, faces, coverage);
    RenderFace(bold, height, true, glyphs, faces, coverage);
  }

  std::vector<std::string> deflated;
  for (const FaceOut& f : faces) {
    const std::optional<std::string> bytes =
        tools::Deflate(std::string_view(coverage).substr(f.coverageStart, f.coverageEnd - f.coverageStart));
    if (!bytes) Die("cannot compress the coverage bytes");
    deflated.push_back(*bytes);
  }

  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) Die(std::string("cannot write ") + argv[1]);
  std::fprintf(out,
               "// Generated by tools/fontgen from tahoma.ttf and tahomabd.ttf (Debian fonts-wine); "
               "do not edit.\n#include \"platform/resources.h\"\n\nnamespace platform::resources {\n\n"
               "namespace {\n\nconstexpr Glyph kGlyphs[] = {\n");
  for (const GlyphOut& g : glyphs)
    std::fprintf(out, "    {0x%04x, %d, %d, %d, %d, %d, %zu},\n", g.code, g.left, g.top, g.width, g.height,
                 g.advance, g.offset);
  std::fprintf(out, "};\n");
  for (std::size_t n = 0; n < faces.size(); ++n) {
    std::fprintf(out, "\nconst unsigned char kDeflatedCoverage%zu[] =\n", n);
    tools::WriteByteLiteral(out, deflated[n]);
    std::fprintf(out, ";\n");
  }
  std::fprintf(out, "\nconstexpr Face kFaces[] = {\n");
  for (std::size_t n = 0; n < faces.size(); ++n) {
    const FaceOut& f = faces[n];
    std::fprintf(out, "    {%d, %s, %d, %d, std::span<const Glyph>(kGlyphs + %zu, %zu), %zu,\n", f.height,
                 f.bold ? "true" : "false", f.ascent, f.descent, f.first, f.count, f.coverageStart);
    std::fprintf(out, "     {kDeflatedCoverage%zu, %zu, %zu}},\n", n, deflated[n].size(),
                 f.coverageEnd - f.coverageStart);
  }
  std::fprintf(out,
               "};\n\n}  // namespace\n\nstd::span<const Face> AllFaces() { return kFaces; }\n\n"
               "}  // namespace platform::resources\n");
  if (std::fclose(out) != 0) Die("cannot finish the output");
  FT_Done_FreeType(library);
  return 0;
}
