#include "platform/resources.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/inflate.h"

namespace platform::resources {

namespace {

// The embedded tables are built with the program: one that does not decode
// is a fault of the build, not something to run on.
[[noreturn]] void AbortOnCorruptTable(const std::string& table) {
  std::fprintf(stderr, "mindmirror: the embedded %s does not decode; the build is broken\n", table.c_str());
  std::abort();
}

}  // namespace

std::vector<unsigned char> DecodeBitmapPixels(const Bitmap& b) {
  const std::size_t stride = static_cast<std::size_t>(b.width) * 4;
  const std::size_t height = static_cast<std::size_t>(b.height);
  std::vector<unsigned char> rows((stride + 1) * height);
  std::vector<unsigned char> pixels(stride * height);
  if (!Inflate({b.deflated, b.deflatedSize}, rows) || !UnfilterRgbaRows(rows, b.width, b.height, pixels))
    AbortOnCorruptTable("bitmap " + std::to_string(b.id));
  return pixels;
}

std::vector<unsigned char> DecodeGlyphCoverage() {
  const DeflatedBytes embedded = DeflatedCoverage();
  std::vector<unsigned char> bytes(embedded.inflatedSize);
  if (!Inflate({embedded.bytes, embedded.size}, bytes)) AbortOnCorruptTable("glyph coverage table");
  return bytes;
}

const unsigned char* BitmapPixels(const Bitmap& b) {
  static std::unordered_map<const Bitmap*, std::vector<unsigned char>> decoded;
  auto found = decoded.find(&b);
  if (found == decoded.end()) found = decoded.emplace(&b, DecodeBitmapPixels(b)).first;
  return found->second.data();
}

const unsigned char* GlyphCoverage() {
  static const std::vector<unsigned char> coverage = DecodeGlyphCoverage();
  return coverage.data();
}

const Bitmap* FindBitmap(int id) {
  const std::span<const Bitmap> all = AllBitmaps();
  const auto found = std::lower_bound(all.begin(), all.end(), id,
                                      [](const Bitmap& b, int wanted) { return b.id < wanted; });
  return found != all.end() && found->id == id ? &*found : nullptr;
}

}  // namespace platform::resources
