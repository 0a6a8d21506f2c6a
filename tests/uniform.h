// A uniform whole number below n drawn from a seeded std::mt19937, the same
// with every standard library: the engine's output is fixed by the C++
// standard, std::uniform_int_distribution's algorithm is left to each
// library. Lemire's multiply-and-shift: the high half of engine output x n,
// drawing again for the few low halves that would make some numbers
// likelier than others.
#pragma once

#include <cstdint>
#include <random>

namespace testing_support {

// n > 0.
inline int UniformBelow(std::mt19937& engine, int n) {
  const std::uint64_t range = static_cast<std::uint64_t>(n);
  std::uint64_t product = static_cast<std::uint64_t>(engine()) * range;
  if ((product & 0xFFFFFFFFu) < range) {
    const std::uint64_t rejected = (std::uint64_t{1} << 32) % range;  // 2^32 mod n low halves
    while ((product & 0xFFFFFFFFu) < rejected) product = static_cast<std::uint64_t>(engine()) * range;
  }
  return static_cast<int>(product >> 32);
}

}  // namespace testing_support
