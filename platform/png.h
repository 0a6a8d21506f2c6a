// Writes images as PNG files with stb_image_write, compiled into the
// program, so it needs no image library at run time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// pixels: width x height values 0x00RRGGBB, row by row. False on I/O errors.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels);

}  // namespace platform
