// Writes images as PNG files with stb_image_write, compiled into the
// program, so it needs no image library at run time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// pixels: width x height values 0x00RRGGBB, row by row. Only a regular file
// (or a new one) is written. False with the problem on I/O errors and for
// anything else at path (a FIFO, a device, a folder).
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels,
              std::string& problem);
inline bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels) {
  std::string problem;
  return WritePng(path, width, height, pixels, problem);
}

}  // namespace platform
