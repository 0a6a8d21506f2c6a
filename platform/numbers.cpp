/*
 * Parses decimal integers and sizes with std::from_chars, so a leading space or plus sign fails.
 */
#include "platform/numbers.h"

#include <charconv>

namespace platform {

bool ParseWholeNumber(std::string_view text, int& value) {
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && stop == end;
}

bool ParseScreenSize(std::string_view text, int& width, int& height) {
  // Splitting at the first x makes "8x6x4" fail, as "6x4" is no whole number.
  const std::size_t x = text.find('x');
  return x != std::string_view::npos && ParseWholeNumber(text.substr(0, x), width) &&
         ParseWholeNumber(text.substr(x + 1), height) && width > 0 && height > 0 && width <= 4096 && height <= 4096;
}

}  // namespace platform
