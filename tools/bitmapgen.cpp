// bitmapgen: embeds the program's bitmaps, rendered from their SVG sources
// to PNG files, as RGBA tables under their resource ids. Each table is
// stored as PNG-filtered rows, deflated (platform/inflate.h decodes it).
//
//   bitmapgen OUT.cpp MANIFEST PNG_FOLDER
// The manifest has one line per bitmap: id width height key source.svg,
// key being RRGGBB for bitmaps drawn transparent or "-" for opaque ones.
// Id 431 is the program icon. The PNG of id N is PNG_FOLDER/N.png.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/deflate.h"
#include "tools/literal.h"

namespace {

constexpr int kIconId = 431;

struct Entry {
  int id, width, height;
  bool keyed;
  unsigned key;  // 0xRRGGBB
  std::string deflated;  // the filtered rows
};

[[noreturn]] void Die(const std::string& message) {
  std::fprintf(stderr, "bitmapgen: %s\n", message.c_str());
  std::exit(1);
}

std::string ReadRgba(const std::string& path, int width, int height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) Die("cannot read " + path);
  if (static_cast<int>(image.width) != width || static_cast<int>(image.height) != height)
    Die(path + " is " + std::to_string(image.width) + " x " + std::to_string(image.height) + ", expected " +
        std::to_string(width) + " x " + std::to_string(height));
  image.format = PNG_FORMAT_RGBA;
  std::string pixels(PNG_IMAGE_SIZE(image), '\0');
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) Die("cannot decode " + path);
  return pixels;
}

constexpr std::size_t kRgbaBytes = 4;

// The PNG predictor: of left, above and upper left, the one closest to
// left + above - upper left, ties going in that order.
int Paeth(int left, int above, int upperLeft) {
  const int estimate = left + above - upperLeft;
  const int toLeft = std::abs(estimate - left);
  const int toAbove = std::abs(estimate - above);
  const int toUpperLeft = std::abs(estimate - upperLeft);
  if (toLeft <= toAbove && toLeft <= toUpperLeft) return left;
  return toAbove <= toUpperLeft ? above : upperLeft;
}

// A row under PNG filter type 0 None, 1 Sub, 2 Up, 3 Average or 4 Paeth;
// `above` is the previous row, zeros for the first.
std::string FilterRow(int type, const unsigned char* row, const unsigned char* above, std::size_t size) {
  std::string out(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    const int left = i >= kRgbaBytes ? row[i - kRgbaBytes] : 0;
    const int upperLeft = i >= kRgbaBytes ? above[i - kRgbaBytes] : 0;
    const int predicted = type == 1   ? left
                          : type == 2 ? above[i]
                          : type == 3 ? (left + above[i]) / 2
                          : type == 4 ? Paeth(left, above[i], upperLeft)
                                      : 0;
    out[i] = static_cast<char>(static_cast<unsigned char>(row[i] - predicted));
  }
  return out;
}

// PNG's choice heuristic: the smaller the filtered bytes, read as signed
// numbers, the better the row deflates.
long Cost(const std::string& filtered) {
  long sum = 0;
  for (char c : filtered) sum += std::abs(static_cast<int>(static_cast<std::int8_t>(c)));
  return sum;
}

// Each row as its filter type byte and its bytes under the cheapest filter.
std::string FilterRows(const std::string& pixels, int width, int height) {
  const std::size_t stride = static_cast<std::size_t>(width) * kRgbaBytes;
  const std::string zeros(stride, '\0');
  const auto* bytes = reinterpret_cast<const unsigned char*>(pixels.data());
  std::string out;
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = bytes + static_cast<std::size_t>(y) * stride;
    const unsigned char* above = y ? row - stride : reinterpret_cast<const unsigned char*>(zeros.data());
    int best = 0;
    std::string bestRow = FilterRow(0, row, above, stride);
    long bestCost = Cost(bestRow);
    for (int type = 1; type <= 4; ++type) {
      std::string filtered = FilterRow(type, row, above, stride);
      const long cost = Cost(filtered);
      if (cost < bestCost) {
        best = type;
        bestRow = std::move(filtered);
        bestCost = cost;
      }
    }
    out += static_cast<char>(best);
    out += bestRow;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) Die("usage: bitmapgen OUT.cpp MANIFEST PNG_FOLDER");
  std::ifstream manifest(argv[2]);
  if (!manifest) Die(std::string("cannot read ") + argv[2]);
  std::map<int, Entry> entries;
  std::string line;
  for (int number = 1; std::getline(manifest, line); ++number) {
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    Entry e{};
    std::string key, source;
    if (!(fields >> e.id)) continue;
    if (!(fields >> e.width >> e.height >> key >> source) || e.width <= 0 || e.height <= 0)
      Die("manifest line " + std::to_string(number) + " is malformed");
    e.keyed = key != "-";
    if (e.keyed) {
      char* end = nullptr;
      e.key = static_cast<unsigned>(std::strtoul(key.c_str(), &end, 16));
      if (key.size() != 6 || *end) Die("manifest line " + std::to_string(number) + ": bad key colour");
    }
    if (entries.count(e.id)) Die("bitmap " + std::to_string(e.id) + " is listed twice");
    const std::string pixels =
        ReadRgba(std::string(argv[3]) + "/" + std::to_string(e.id) + ".png", e.width, e.height);
    std::optional<std::string> deflated = tools::Deflate(FilterRows(pixels, e.width, e.height));
    if (!deflated) Die("cannot compress bitmap " + std::to_string(e.id));
    e.deflated = std::move(*deflated);
    entries[e.id] = std::move(e);
  }

  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) Die(std::string("cannot write ") + argv[1]);
  std::fprintf(out,
               "// Generated by tools/bitmapgen from resources/bitmaps.txt and the SVG sources in "
               "resources/bitmaps/; do not edit.\n#include \"platform/resources.h\"\n\n"
               "namespace platform::resources {\n\nnamespace {\n\n");
  for (const auto& [id, e] : entries) {
    std::fprintf(out, "const unsigned char kDeflated%d[] =\n", id);
    tools::WriteByteLiteral(out, e.deflated);
    std::fprintf(out, ";\n\n");
  }
  auto row = [&](const Entry& e) {
    const unsigned key = e.keyed ? e.key : 0;
    // COLORREF keeps red in the low byte.
    const unsigned colorref = ((key >> 16) & 0xFF) | (key & 0xFF00) | ((key & 0xFF) << 16);
    std::fprintf(out, "    {%d, %d, %d, %s, 0x%06x, kDeflated%d, %zu},\n", e.id, e.width, e.height,
                 e.keyed ? "true" : "false", colorref, e.id, e.deflated.size());
  };
  std::fprintf(out, "constexpr Bitmap kBitmaps[] = {\n");
  for (const auto& [id, e] : entries)
    if (id != kIconId) row(e);
  std::fprintf(out, "};\n\n");
  const auto icon = entries.find(kIconId);
  if (icon != entries.end()) {
    std::fprintf(out, "constexpr Bitmap kIcon[] = {\n");
    row(icon->second);
    std::fprintf(out, "};\n\n");
  }
  std::fprintf(out, "}  // namespace\n\nstd::span<const Bitmap> AllBitmaps() { return kBitmaps; }\n");
  std::fprintf(out, "const Bitmap* ProgramIcon() { return %s; }\n\n", icon != entries.end() ? "kIcon" : "nullptr");
  std::fprintf(out, "}  // namespace platform::resources\n");
  if (std::fclose(out) != 0) Die("cannot finish the output");
  return 0;
}
