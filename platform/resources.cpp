#include "platform/resources.h"

#include "platform/pixels.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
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
// Its Paeth predictor runs once a byte of the rows so filtered (the large
// backgrounds' among them); a build for size may leave it a call.
static int stbi__paeth(int a, int b, int c) __attribute__((always_inline));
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

// The band's pixels, or null (and why) when they do not decode to the
// bitmap's width and the rows. channels tells the file's own: one or three
// have no alpha (a palette's or a colour's transparency counts as a
// fourth), so every pixel is opaque.
BandPixels TryDecodeBand(const Bitmap& b, const Band& band, int rows, const char*& why, int& channels) {
  int width = 0, height = 0;
  BandPixels pixels(stbi_load_from_memory(band.png, static_cast<int>(band.size), &width, &height, &channels, kRgba));
  why = !pixels ? stbi_failure_reason() : "wrong size";
  if (pixels && (width != b.width || height != rows)) pixels.reset();
  return pixels;
}

BandPixels DecodeBand(const Bitmap& b, const Band& band, int rows, int& channels) {
  const char* why = nullptr;
  BandPixels pixels = TryDecodeBand(b, band, rows, why, channels);
  if (!pixels) AbortOnCorruptTable("bitmap " + std::to_string(b.id), why);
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

// Decodes the bitmap's bands, handing each band's RGBA pixels, their number,
// the index of its first pixel and whether any of them may be less than
// opaque to use(rgba, count, first, alpha), and freeing them after. Bands
// are taken in turn by this thread and, for a bitmap of several bands, by
// helpers on the other usable processors, so use must be safe to call for
// different bands at once.
template <typename Use>
void ForEachDecodedBand(const Bitmap& b, Use use) {
  const std::vector<int> tops = BandTops(b);
  const std::size_t width = static_cast<std::size_t>(b.width);
  std::atomic<std::size_t> next{0};
  auto decodeBands = [&] {
    for (std::size_t n; (n = next.fetch_add(1)) < b.bands.size();) {
      int channels = 0;
      const BandPixels pixels = DecodeBand(b, b.bands[n], tops[n + 1] - tops[n], channels);
      use(pixels.get(), width * (tops[n + 1] - tops[n]), width * tops[n], channels != 1 && channels != 3);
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
  ForEachDecodedBand(b, [&](const unsigned char* rgba, std::size_t count, std::size_t first, bool) {
    std::memcpy(pixels.get() + first * kRgba, rgba, count * kRgba);
  });
  return pixels;
}

namespace {

// The number of bytes decoded into out (room for inflatedSize of them), or -1.
int InflateBytes(unsigned char* out, const DeflatedBytes& deflated) {
  if (deflated.inflatedSize > INT_MAX || deflated.size > INT_MAX) return -1;
  return stbi_zlib_decode_buffer(reinterpret_cast<char*>(out), static_cast<int>(deflated.inflatedSize),
                                 reinterpret_cast<const char*>(deflated.bytes), static_cast<int>(deflated.size));
}

}  // namespace

void InflateInto(const DeflatedBytes& embedded, unsigned char* out, const char* what) {
  const int decoded = InflateBytes(out, embedded);
  if (decoded < 0) AbortOnCorruptTable(what, stbi_failure_reason());
  if (static_cast<std::size_t>(decoded) != embedded.inflatedSize) AbortOnCorruptTable(what, "too short");
}

std::vector<unsigned char> Inflate(const DeflatedBytes& embedded, const char* what) {
  std::vector<unsigned char> bytes(embedded.inflatedSize);
  InflateInto(embedded, bytes.data(), what);
  return bytes;
}

std::optional<std::vector<unsigned char>> TryInflate(const DeflatedBytes& deflated) {
  std::vector<unsigned char> bytes(deflated.inflatedSize);
  if (InflateBytes(bytes.data(), deflated) != static_cast<long long>(bytes.size())) return std::nullopt;
  return bytes;
}

namespace {

constexpr char kCoverageTable[] = "glyph coverage table";

// The faces' coverage bytes lie face after face.
std::size_t CoverageSize() {
  const Face& last = AllFaces().back();
  return last.coverageStart + last.coverage.inflatedSize;
}

// The coverage bytes kept for the run, each face's decoded once.
struct KeptCoverage {
  std::unique_ptr<unsigned char[]> bytes{new unsigned char[CoverageSize()]};  // not zeroed: the faces fill it
  std::unique_ptr<std::once_flag[]> decoded{new std::once_flag[AllFaces().size()]};
};

KeptCoverage& Kept() {
  static KeptCoverage coverage;
  return coverage;
}

}  // namespace

const unsigned char* FaceCoverage(const Face& face) {
  KeptCoverage& kept = Kept();
  const auto index = static_cast<std::size_t>(&face - AllFaces().data());
  std::call_once(kept.decoded[index],
                 [&] { InflateInto(face.coverage, kept.bytes.get() + face.coverageStart, kCoverageTable); });
  return kept.bytes.get();
}

const unsigned char* GlyphCoverage() {
  for (const Face& face : AllFaces()) FaceCoverage(face);
  return Kept().bytes.get();
}

std::vector<unsigned char> DecodeGlyphCoverage() {
  std::vector<unsigned char> all(CoverageSize());
  for (const Face& face : AllFaces()) InflateInto(face.coverage, all.data() + face.coverageStart, kCoverageTable);
  return all;
}

namespace {

struct Words {
  std::unique_ptr<std::uint32_t[]> words;
  bool opaque = true;
};

// Converts RGBA pixels to words; whether all of them are opaque (they are
// when the file had no alpha).
bool ConvertToWords(const unsigned char* rgba, std::size_t count, std::uint32_t* words, bool alpha) {
  if constexpr (pixels::kCanvasOrder) {
    // In the canvas's order on a little-endian machine the RGBA bytes are
    // the words already: one copy, and a look at each word's alpha if any.
    static_assert(std::endian::native == std::endian::little);
    std::memcpy(words, rgba, count * kRgba);
    return !alpha || std::all_of(words, words + count, [](std::uint32_t word) { return pixels::IsOpaque(word); });
  }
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
  ForEachDecodedBand(b, [&](const unsigned char* rgba, std::size_t count, std::size_t first, bool alpha) {
    if (!ConvertToWords(rgba, count, words.words.get() + first, alpha)) opaque = false;
  });
  words.opaque = opaque;
  return decoded.emplace(&b, std::move(words)).first->second;
}

}  // namespace

const std::uint32_t* BitmapWords(const Bitmap& b) {
  return DecodedWords(b).words.get();
}

bool BitmapOpaque(const Bitmap& b) { return DecodedWords(b).opaque; }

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

// Reads a pack's 32-bit little-endian numbers and blocks of bytes in turn,
// never past its end.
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
  const unsigned char* Block(std::size_t size) {
    if (bytes_.size() - at_ < size) return nullptr;
    at_ += size;
    return bytes_.data() + at_ - size;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::span<const unsigned char> bytes_;
  std::size_t at_ = 0;
};

// The bands of a bitmap hold its rows, each band decoding to its size.
bool BandsDecode(const Bitmap& b) {
  if (b.bandRows <= 0 || b.bands.size() != static_cast<std::size_t>((b.height + b.bandRows - 1) / b.bandRows))
    return false;
  for (std::size_t n = 0; n < b.bands.size(); ++n) {
    const char* why = nullptr;
    int channels = 0;
    if (!TryDecodeBand(b, b.bands[n], std::min(b.bandRows, b.height - static_cast<int>(n) * b.bandRows), why,
                       channels))
      return false;
  }
  return true;
}

// The pictures of a pack (see tools/bitmapgen.cpp, Pack), or nothing when
// the bytes are not a whole pack of bitmaps that decode.
std::unique_ptr<PictureSet> ReadPicturePack(std::vector<unsigned char> bytes) {
  constexpr std::uint32_t kMostBitmaps = 4096, kMostSide = 4096;
  auto set = std::make_unique<PictureSet>();
  set->bytes = std::move(bytes);
  PackReader read(set->bytes);
  const unsigned char* mark = read.Block(4);
  std::uint32_t count = 0;
  if (!mark || std::memcmp(mark, "MMPP", 4) != 0 || !read.Number(count) || count > kMostBitmaps) return nullptr;
  std::vector<std::size_t> firstBands;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t id, width, height, keyed, key, bandRows, bandCount;
    for (std::uint32_t* n : {&id, &width, &height, &keyed, &key, &bandRows, &bandCount})
      if (!read.Number(*n)) return nullptr;
    if (width == 0 || height == 0 || width > kMostSide || height > kMostSide || bandCount > height ||
        id > 0x7FFFFFFF || (!set->bitmaps.empty() && static_cast<int>(id) <= set->bitmaps.back().id))
      return nullptr;
    firstBands.push_back(set->bands.size());
    for (std::uint32_t n = 0; n < bandCount; ++n) {
      std::uint32_t size = 0;
      const unsigned char* png = read.Number(size) ? read.Block(size) : nullptr;
      if (!png) return nullptr;
      set->bands.push_back(Band{png, size});
    }
    set->bitmaps.push_back(Bitmap{static_cast<int>(id), static_cast<int>(width), static_cast<int>(height), keyed != 0,
                                  static_cast<COLORREF>(key), static_cast<int>(bandRows), {}});
  }
  if (!read.AtEnd()) return nullptr;
  firstBands.push_back(set->bands.size());
  for (std::size_t i = 0; i < set->bitmaps.size(); ++i) {
    Bitmap& b = set->bitmaps[i];
    b.bands = std::span<const Band>(set->bands).subspan(firstBands[i], firstBands[i + 1] - firstBands[i]);
    if (!BandsDecode(b)) return nullptr;
  }
  return set;
}

// The pictures of each language asked for, null for one that has none
// (remembered too, as every bitmap drawn asks); a few languages at most.
struct LanguagePictures {
  std::string language;
  std::unique_ptr<PictureSet> set;
};
std::vector<LanguagePictures>& PictureSets() {
  static std::vector<LanguagePictures> sets;
  return sets;
}

// The language's entry: its pictures taken from elsewhere, else its
// embedded pack, read on first use.
LanguagePictures& PicturesEntry(std::string_view language) {
  auto& sets = PictureSets();
  for (LanguagePictures& entry : sets)
    if (entry.language == language) return entry;
  std::unique_ptr<PictureSet> set;
  for (const PicturePack& pack : EmbeddedPicturePacks()) {
    if (pack.language != language) continue;
    set = ReadPicturePack({pack.bytes.begin(), pack.bytes.end()});
    if (!set) AbortOnCorruptTable("picture pack of " + std::string(language), "not a pack of bitmaps that decode");
    break;
  }
  sets.push_back({std::string(language), std::move(set)});
  return sets.back();
}

const PictureSet* PicturesOf(std::string_view language) { return PicturesEntry(language).set.get(); }

}  // namespace

bool AddPicturePack(std::string_view language, std::vector<unsigned char> bytes) {
  if (language.empty() || PicturesOf(language)) return false;
  std::unique_ptr<PictureSet> set = ReadPicturePack(std::move(bytes));
  if (!set) return false;
  PicturesEntry(language).set = std::move(set);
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
