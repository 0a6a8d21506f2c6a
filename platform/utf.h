// Conversions between the program's UTF-16 text and UTF-8 at its edges
// (files, standard output, the desktop). Invalid input becomes U+FFFD: in
// UTF-8 each maximal subpart of an ill-formed sequence (the longest start
// of a well-formed one, or else one byte), in UTF-16 each lone surrogate.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

}  // namespace platform
