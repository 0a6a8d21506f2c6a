/*
 * Creates a new file under a random name and writes whole byte strings to a descriptor. The
 * descriptor returned is write-only and fits the write loop; closing it is left to the caller.
 */
#include "platform/file_bytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>

namespace platform {

namespace {

// Letters that are safe in any file name.
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kRandomLetters = 12;

std::string RandomLetters() {
  unsigned char random[kRandomLetters];
  if (getentropy(random, sizeof random) != 0) {
    // No source of randomness: the clock and a counter still differ from
    // call to call.
    static std::uint64_t counter = 0;
    std::uint64_t mixed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                          (++counter * 0x9E3779B97F4A7C15ull) ^ (static_cast<std::uint64_t>(getpid()) << 32);
    for (unsigned char& byte : random) {
      // Each step feeds the next, and the top byte is taken because the low bits of such a
      // generator repeat soonest.
      mixed = mixed * 6364136223846793005ull + 1442695040888963407ull;
      byte = static_cast<unsigned char>(mixed >> 56);
    }
  }
  std::string letters;
  // The -1 leaves out the terminating zero, so indexes run 0 to 61: byte 200 gives 14, the letter
  // o.
  for (unsigned char byte : random) letters += kLetters[byte % (sizeof kLetters - 1)];
  return letters;
}

}  // namespace

bool WriteAllBytes(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // Zero counts as failure too, since retrying without progress could loop forever.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

int CreateTemporaryFile(int folderFd, const std::string& prefix, std::string& name) {
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    name = prefix + RandomLetters();
    const int fd = openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    // Only a taken name earns another try; other errors return at once with errno intact.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;  // errno: EEXIST
}

}  // namespace platform
