/*
 * Loops over write() until every byte is out.
 */
#include "platform/file_bytes.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

bool WriteAllBytes(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A zero return counts as failure, else the loop could spin; earlier bytes stay written.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace platform
