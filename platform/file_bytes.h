// Writing whole texts to files: as often as write() needs, and into new
// temporary files whose names nobody can guess or take in advance.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// False when a write fails (errno tells why); interrupted writes go on.
bool WriteAllBytes(int fd, std::string_view bytes);

// Creates a new file, mode 0600, in the folder open as folderFd, named
// prefix followed by random letters: only as a new file (never through a
// link, never over anything already there), trying other names while a
// name is taken. The open descriptor (close-on-exec) and its name, or -1
// with errno set.
int CreateTemporaryFile(int folderFd, const std::string& prefix, std::string& name);

}  // namespace platform
