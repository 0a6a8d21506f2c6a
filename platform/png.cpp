#include "platform/png.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_bytes.h"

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

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& screen,
              std::string& problem) {
  if (width <= 0 || height <= 0 || screen.size() < static_cast<std::size_t>(width) * height) {
    problem = "there is no picture";
    return false;
  }
  const std::size_t count = static_cast<std::size_t>(width) * height;
  std::vector<unsigned char> rgb;
  rgb.reserve(count * kRgb);
  for (std::size_t i = 0; i < count; ++i) {
    rgb.push_back(static_cast<unsigned char>(pixels::Red(screen[i])));
    rgb.push_back(static_cast<unsigned char>(pixels::Green(screen[i])));
    rgb.push_back(static_cast<unsigned char>(pixels::Blue(screen[i])));
  }
  std::vector<unsigned char> file;
  if (!stbi_write_png_to_func(AppendToFile, &file, width, height, kRgb, rgb.data(), width * kRgb)) {
    problem = "the picture cannot be encoded";
    return false;
  }
  // Without blocking, and truncated only once it is known to be a regular
  // file: a FIFO without a reader would hold the program up for ever, and a
  // device is no place for a picture.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    problem = errno == ENXIO ? std::string("it is not a regular file") : std::strerror(errno);
    return false;
  }
  struct stat info;
  bool written = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (!written) problem = "it is not a regular file";
  written = written && ftruncate(fd, 0) == 0 &&
            WriteAllBytes(fd, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
  if (!written && problem.empty()) problem = std::strerror(errno);
  if (close(fd) != 0 && written) {
    problem = std::strerror(errno);
    written = false;
  }
  return written;
}

}  // namespace platform
