#include "platform/resources.h"

#include "platform/pixels.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#if !defined(__EMSCRIPTEN__)
#include <sched.h>

#include <thread>
#endif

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

namespace {

// The RGBA pixels of one band, as the decoder allocates them.
struct FreeBand {
  void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
};
using BandPixels = std::unique_ptr<unsigned char[], FreeBand>;

BandPixels DecodeBand(const Bitmap& b, const Band& band, int rows) {
  int width = 0, height = 0, channels = 0;
  BandPixels pixels(stbi_load_from_memory(band.png, static_cast<int>(band.size), &width, &height, &channels, kRgba));
  if (!pixels) AbortOnCorruptTable("bitmap " + std::to_string(b.id), stbi_failure_reason());
  if (width != b.width || height != rows) AbortOnCorruptTable("bitmap " + std::to_string(b.id), "wrong size");
  return pixels;
}

// The first row of each band, and the bitmap's height after the last.
std::vector<int> BandTops(const Bitmap& b) {
  std::vector<int> tops{0};
  for (std::size_t n = 0; n < b.bands.size(); ++n) tops.push_back(std::min(tops.back() + b.bandRows, b.height));
  if (tops.back() != b.height || (b.bands.size() > 0 && tops[tops.size() - 2] >= b.height))
    AbortOnCorruptTable("bitmap " + std::to_string(b.id), "wrong number of bands");
  return tops;
}

// The processors this process may run on: decoding the bands of a large
// bitmap on several of them shortens the first paint. The web build has no
// threads, and runs on one.
unsigned UsableProcessors() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
#endif
  return 1;
}

// More threads than this gain little on the largest bitmap.
constexpr unsigned kMostDecodingThreads = 4;

// Decodes the bitmap's bands, handing each band's RGBA pixels, their number
// and the index of its first pixel to use(rgba, count, first), and freeing
// them after. Bands are taken in turn by this thread and, for a bitmap of
// several bands, by helpers on the other usable processors, so use must be
// safe to call for different bands at once.
template <typename Use>
void ForEachDecodedBand(const Bitmap& b, Use use) {
  const std::vector<int> tops = BandTops(b);
  const std::size_t width = static_cast<std::size_t>(b.width);
  std::atomic<std::size_t> next{0};
  auto decodeBands = [&] {
    for (std::size_t n; (n = next.fetch_add(1)) < b.bands.size();) {
      const BandPixels pixels = DecodeBand(b, b.bands[n], tops[n + 1] - tops[n]);
      use(pixels.get(), width * (tops[n + 1] - tops[n]), width * tops[n]);
    }
  };
  [[maybe_unused]] const unsigned helpers =
      std::min({UsableProcessors(), kMostDecodingThreads, static_cast<unsigned>(b.bands.size())}) - 1;
#if !defined(__EMSCRIPTEN__)
  std::vector<std::jthread> threads;  // joined on leaving
  for (unsigned i = 0; i < helpers; ++i) threads.emplace_back(decodeBands);
#endif
  decodeBands();
}

std::size_t PixelCount(const Bitmap& b) { return static_cast<std::size_t>(b.width) * b.height; }

}  // namespace

DecodedPixels DecodeBitmapPixels(const Bitmap& b) {
  DecodedPixels pixels(new unsigned char[PixelCount(b) * kRgba]);  // not zeroed: the bands fill it
  ForEachDecodedBand(b, [&](const unsigned char* rgba, std::size_t count, std::size_t first) {
    std::memcpy(pixels.get() + first * kRgba, rgba, count * kRgba);
  });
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
  std::unique_ptr<std::uint32_t[]> words;
  bool opaque = true;
};

// Converts RGBA pixels to words; whether all of them are opaque.
bool ConvertToWords(const unsigned char* rgba, std::size_t count, std::uint32_t* words) {
  bool opaque = true;
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char* p = rgba + i * kRgba;
    words[i] = pixels::Word(p[0], p[1], p[2], p[3]);
    opaque = opaque && p[3] == 255;
  }
  return opaque;
}

const Words& DecodedWords(const Bitmap& b) {
  static std::unordered_map<const Bitmap*, Words> decoded;
  auto found = decoded.find(&b);
  if (found != decoded.end()) return found->second;
  // Each band is converted while its pixels are still in the cache.
  Words words{std::unique_ptr<std::uint32_t[]>(new std::uint32_t[PixelCount(b)])};  // not zeroed
  std::atomic<bool> opaque{true};
  ForEachDecodedBand(b, [&](const unsigned char* rgba, std::size_t count, std::size_t first) {
    if (!ConvertToWords(rgba, count, words.words.get() + first)) opaque = false;
  });
  words.opaque = opaque;
  return decoded.emplace(&b, std::move(words)).first->second;
}

}  // namespace

const std::uint32_t* BitmapWords(const Bitmap& b) {
  return DecodedWords(b).words.get();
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

namespace {

// A language's pictures, read from its pack: the bands point into the
// pack's bytes, the bitmaps into the bands. Kept for the life of the
// process, as the decoded pixels are kept by the bitmap's address.
struct PictureSet {
  std::vector<unsigned char> bytes;
  std::vector<Band> bands;
  std::vector<Bitmap> bitmaps;  // sorted by id
};

// Reads the 32-bit little-endian numbers of a pack in turn, never past its end.
class PackReader {
 public:
  explicit PackReader(std::span<const unsigned char> bytes) : bytes_(bytes) {}
  bool Number(std::uint32_t& value) {
    if (bytes_.size() - at_ < 4) return false;
    value = static_cast<std::uint32_t>(bytes_[at_]) | static_cast<std::uint32_t>(bytes_[at_ + 1]) << 8 |
            static_cast<std::uint32_t>(bytes_[at_ + 2]) << 16 | static_cast<std::uint32_t>(bytes_[at_ + 3]) << 24;
    at_ += 4;
    return true;
  }
  std::size_t At() const { return at_; }

 private:
  std::span<const unsigned char> bytes_;
  std::size_t at_ = 0;
};

// The bands of a bitmap hold its rows, each band decoding to its size.
bool BandsDecode(const Bitmap& b) {
  if (b.bandRows <= 0 || b.bands.size() != static_cast<std::size_t>((b.height + b.bandRows - 1) / b.bandRows))
    return false;
  for (std::size_t n = 0; n < b.bands.size(); ++n) {
    const int rows = std::min(b.bandRows, b.height - static_cast<int>(n) * b.bandRows);
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(b.bands[n].png, static_cast<int>(b.bands[n].size), &width, &height, &channels) ||
        width != b.width || height != rows)
      return false;
    stbi_uc* pixels = stbi_load_from_memory(b.bands[n].png, static_cast<int>(b.bands[n].size), &width, &height,
                                            &channels, kRgba);
    stbi_image_free(pixels);
    if (!pixels) return false;
  }
  return true;
}

// The pictures of a pack (see tools/bitmapgen.cpp, Pack), or nothing when
// the bytes are not a whole pack of bitmaps that decode.
std::unique_ptr<PictureSet> ReadPicturePack(std::vector<unsigned char> bytes) {
  constexpr std::uint32_t kMostBitmaps = 4096, kMostSide = 4096;
  auto set = std::make_unique<PictureSet>();
  set->bytes = std::move(bytes);
  const std::span<const unsigned char> all(set->bytes);
  if (all.size() < 4 || std::memcmp(all.data(), "MMPP", 4) != 0) return nullptr;
  PackReader read(all.subspan(4));
  std::uint32_t count = 0;
  if (!read.Number(count) || count > kMostBitmaps) return nullptr;
  struct Head {
    std::uint32_t id, width, height, keyed, key, bandRows, bandCount;
    std::size_t firstBand;
  };
  std::vector<Head> heads;
  std::vector<std::uint32_t> sizes;
  for (std::uint32_t i = 0; i < count; ++i) {
    Head h{};
    if (!read.Number(h.id) || !read.Number(h.width) || !read.Number(h.height) || !read.Number(h.keyed) ||
        !read.Number(h.key) || !read.Number(h.bandRows) || !read.Number(h.bandCount))
      return nullptr;
    if (h.width == 0 || h.height == 0 || h.width > kMostSide || h.height > kMostSide || h.bandCount > h.height ||
        h.id > 0x7FFFFFFF || (!heads.empty() && h.id <= heads.back().id))
      return nullptr;
    h.firstBand = sizes.size();
    for (std::uint32_t n = 0; n < h.bandCount; ++n) {
      std::uint32_t size = 0;
      if (!read.Number(size)) return nullptr;
      sizes.push_back(size);
    }
    heads.push_back(h);
  }
  std::size_t at = 4 + read.At();
  for (std::uint32_t size : sizes) {
    if (all.size() - at < size) return nullptr;
    set->bands.push_back(Band{all.data() + at, size});
    at += size;
  }
  if (at != all.size()) return nullptr;
  for (const Head& h : heads) {
    const Bitmap b{static_cast<int>(h.id),      static_cast<int>(h.width),
                   static_cast<int>(h.height),  h.keyed != 0,
                   static_cast<COLORREF>(h.key), static_cast<int>(h.bandRows),
                   std::span<const Band>(set->bands).subspan(h.firstBand, h.bandCount)};
    if (!BandsDecode(b)) return nullptr;
    set->bitmaps.push_back(b);
  }
  return set;
}

std::map<std::string, std::unique_ptr<PictureSet>, std::less<>>& PictureSets() {
  static std::map<std::string, std::unique_ptr<PictureSet>, std::less<>> sets;
  return sets;
}

// The language's pictures: those taken from elsewhere, else its embedded
// pack, read on first use; null when it has none.
const PictureSet* PicturesOf(std::string_view language) {
  auto& sets = PictureSets();
  const auto found = sets.find(language);
  if (found != sets.end()) return found->second.get();
  for (const PicturePack& pack : EmbeddedPicturePacks()) {
    if (pack.language != language) continue;
    std::unique_ptr<PictureSet> set = ReadPicturePack({pack.bytes.begin(), pack.bytes.end()});
    if (!set) AbortOnCorruptTable("picture pack of " + std::string(language), "not a pack of bitmaps that decode");
    return sets.emplace(std::string(language), std::move(set)).first->second.get();
  }
  return nullptr;
}

}  // namespace

bool AddPicturePack(std::string_view language, std::vector<unsigned char> bytes) {
  if (language.empty() || PicturesOf(language)) return false;
  std::unique_ptr<PictureSet> set = ReadPicturePack(std::move(bytes));
  if (!set) return false;
  PictureSets().emplace(std::string(language), std::move(set));
  return true;
}

std::span<const Bitmap> LanguageBitmaps(std::string_view language) {
  const PictureSet* set = PicturesOf(language);
  return set ? std::span<const Bitmap>(set->bitmaps) : std::span<const Bitmap>();
}

const Bitmap* FindBitmap(int id, std::string_view language) {
  const std::span<const Bitmap> own = LanguageBitmaps(language);
  const auto found =
      std::lower_bound(own.begin(), own.end(), id, [](const Bitmap& b, int wanted) { return b.id < wanted; });
  return found != own.end() && found->id == id ? &*found : FindBitmap(id);
}

}  // namespace platform::resources
