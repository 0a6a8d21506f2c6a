// Reading a whole file, for the build's own tools.
#pragma once

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace tools {

// The file's bytes as they are, or nothing when it cannot be read.
inline std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

}  // namespace tools
