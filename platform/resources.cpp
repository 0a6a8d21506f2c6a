#include "platform/resources.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

// The PNG and zlib decoders of stb_image, private to this file.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>

namespace platform::resources {

namespace {

// The embedded tables are built with the program: one that does not decode
// is a fault of the build, not something to run on.
[[noreturn]] void AbortOnCorruptTable(const std::string& table, const char* why) {
  std::fprintf(stderr, "mindmirror: the embedded %s does not decode (%s); the build is broken\n", table.c_str(), why);
  std::abort();
}

constexpr int kRgba = 4;

}  // namespace

void FreeDecodedPixels::operator()(unsigned char* pixels) const { stbi_image_free(pixels); }

DecodedPixels DecodeBitmapPixels(const Bitmap& b) {
  int width = 0, height = 0, channels = 0;
  DecodedPixels pixels(
      stbi_load_from_memory(b.png, static_cast<int>(b.pngSize), &width, &height, &channels, kRgba));
  if (!pixels) AbortOnCorruptTable("bitmap " + std::to_string(b.id), stbi_failure_reason());
  if (width != b.width || height != b.height) AbortOnCorruptTable("bitmap " + std::to_string(b.id), "wrong size");
  return pixels;
}

std::vector<unsigned char> Inflate(const DeflatedBytes& embedded, const char* what) {
  std::vector<unsigned char> bytes(embedded.inflatedSize);
  const int decoded =
      stbi_zlib_decode_buffer(reinterpret_cast<char*>(bytes.data()), static_cast<int>(bytes.size()),
                              reinterpret_cast<const char*>(embedded.bytes), static_cast<int>(embedded.size));
  if (decoded < 0) AbortOnCorruptTable(what, stbi_failure_reason());
  if (static_cast<std::size_t>(decoded) != bytes.size()) AbortOnCorruptTable(what, "too short");
  return bytes;
}

std::vector<unsigned char> DecodeGlyphCoverage() { return Inflate(DeflatedCoverage(), "glyph coverage table"); }

namespace {

struct Words {
  DecodedPixels storage;  // the decoder's RGBA bytes, rewritten in place as words
  bool opaque = true;
};

const Words& DecodedWords(const Bitmap& b) {
  static std::unordered_map<const Bitmap*, Words> decoded;
  auto found = decoded.find(&b);
  if (found != decoded.end()) return found->second;
  Words words{DecodeBitmapPixels(b)};
  unsigned char* bytes = words.storage.get();
  const std::size_t count = static_cast<std::size_t>(b.width) * b.height;
  for (std::size_t i = 0; i < count; ++i) {
    unsigned char* p = bytes + i * kRgba;
    const std::uint32_t word = (static_cast<std::uint32_t>(255 - p[3]) << 24) |
                               (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
    words.opaque = words.opaque && p[3] == 255;
    std::memcpy(p, &word, sizeof word);
  }
  return decoded.emplace(&b, std::move(words)).first->second;
}

}  // namespace

const std::uint32_t* BitmapWords(const Bitmap& b) {
  // The decoder's buffer is suitably aligned for any type, and now holds words.
  return reinterpret_cast<const std::uint32_t*>(DecodedWords(b).storage.get());
}

bool BitmapOpaque(const Bitmap& b) { return DecodedWords(b).opaque; }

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
