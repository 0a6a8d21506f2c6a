#include "platform/png.h"

#include <cstdio>

#include "platform/pixels.h"

// The PNG encoder of stb_image_write, private to this file; the file
// itself is written here, so that every I/O error is seen.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace platform {

namespace {

void AppendToFile(void* context, void* data, int size) {
  auto* file = static_cast<std::vector<unsigned char>*>(context);
  const auto* bytes = static_cast<const unsigned char*>(data);
  file->insert(file->end(), bytes, bytes + size);
}

constexpr int kRgb = 3;

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& screen) {
  if (width <= 0 || height <= 0 || screen.size() < static_cast<std::size_t>(width) * height) return false;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  std::vector<unsigned char> rgb;
  rgb.reserve(count * kRgb);
  for (std::size_t i = 0; i < count; ++i) {
    rgb.push_back(static_cast<unsigned char>(pixels::Red(screen[i])));
    rgb.push_back(static_cast<unsigned char>(pixels::Green(screen[i])));
    rgb.push_back(static_cast<unsigned char>(pixels::Blue(screen[i])));
  }
  std::vector<unsigned char> file;
  if (!stbi_write_png_to_func(AppendToFile, &file, width, height, kRgb, rgb.data(), width * kRgb)) return false;
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  return std::fclose(out) == 0 && written;
}

}  // namespace platform
