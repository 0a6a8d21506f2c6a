// Whole numbers and screen sizes read from the text of a command line or a
// script: all of the text must be the number, nothing before or after.
#pragma once

#include <string_view>

namespace platform {

bool ParseWholeNumber(std::string_view text, int& value);
// "WIDTHxHEIGHT", each from 1 to 4096.
bool ParseScreenSize(std::string_view text, int& width, int& height);

}  // namespace platform
