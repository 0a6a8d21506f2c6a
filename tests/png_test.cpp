// The screenshot writer: what it writes reads back, through libpng, as the
// very pixels it was given, and a file it cannot write is reported.
#include "platform/pixels.h"
#include "platform/png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support.h"

namespace {

using Pixels = std::vector<std::uint32_t>;

// The file's pixels as 0x00RRGGBB values, or nothing when libpng cannot
// read it or it has another size.
std::optional<Pixels> ReadPng(const std::string& path, int width, int height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  if (static_cast<int>(image.width) != width || static_cast<int>(image.height) != height) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return std::nullopt;
  Pixels pixels;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    pixels.push_back(std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
  return pixels;
}

// Every channel value in some pixel, runs that compress and noise that does
// not; the byte above the colour is left out.
Pixels Pattern(int width, int height) {
  Pixels pixels;
  std::uint32_t noise = 12345;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      noise = noise * 1103515245u + 12345u;
      const std::uint32_t value = y % 3 == 0 ? 0x010101u * static_cast<std::uint32_t>((x + y) & 0xFF)
                                 : y % 3 == 1 ? 0x336699u
                                              : noise >> 8;
      pixels.push_back(0xFF000000u | value);
    }
  return pixels;
}

TEST(PngTest, WrittenFilesReadBackAsTheirPixels) {
  testing_support::TempFolder folder;
  const struct {
    int width, height;
  } sizes[] = {{1, 1}, {3, 2}, {256, 3}, {240, 320}, {801, 97}};
  for (const auto& size : sizes) {
    const std::string path = folder.path() + "/shot.png";
    const Pixels pixels = Pattern(size.width, size.height);
    ASSERT_TRUE(platform::WritePng(path, size.width, size.height, pixels)) << size.width << "x" << size.height;
    Pixels expected = pixels;
    for (std::uint32_t& p : expected) p = platform::pixels::Rgb(p);
    EXPECT_EQ(ReadPng(path, size.width, size.height), expected) << size.width << "x" << size.height;
  }
}

TEST(PngTest, UnwritableFilesAndBadSizesFail) {
  testing_support::TempFolder folder;
  const Pixels pixels = Pattern(4, 4);
  EXPECT_FALSE(platform::WritePng(folder.path() + "/missing/shot.png", 4, 4, pixels));
  EXPECT_FALSE(platform::WritePng("/dev/full", 4, 4, pixels));
  EXPECT_FALSE(platform::WritePng(folder.path() + "/shot.png", 5, 4, pixels)) << "fewer pixels than the size";
  EXPECT_FALSE(platform::WritePng(folder.path() + "/shot.png", 0, 4, pixels));
  EXPECT_FALSE(testing_support::FileExists(folder.path() + "/shot.png"));
}

}  // namespace
