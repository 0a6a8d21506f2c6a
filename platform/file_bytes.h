// Writing a whole text to a file descriptor, as often as write() needs.
#pragma once

#include <string_view>

namespace platform {

// False when a write fails (errno tells why); interrupted writes go on.
bool WriteAllBytes(int fd, std::string_view bytes);

}  // namespace platform
