// The monkey's random numbers: a seed gives the same numbers with every
// standard library, the rare engine outputs that would bias them are drawn
// again, and every number below the bound comes up, none outside it.
#include "tests/uniform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using testing_support::UniformBelow;

namespace {

TEST(UniformBelowTest, ASeedGivesTheSameNumbersEverywhere) {
  const struct {
    int n;
    std::vector<int> first;
    int engineOutputs;  // used to draw them
  } cases[] = {
      {1, {0, 0, 0, 0, 0, 0, 0, 0}, 8},
      {6, {0, 1, 4, 1, 2, 5, 4, 2}, 8},
      {1000, {76, 227, 779, 318, 438, 978, 723, 455}, 8},
      // A third of the engine's outputs are drawn again for this bound.
      {1431655766,
       {325471297, 1116575240, 456658428, 627651094, 1400478449, 652240759, 1400144329, 440968253},
       10},
  };
  for (const auto& c : cases) {
    std::mt19937 engine(7);
    std::vector<int> first;
    for (std::size_t i = 0; i < c.first.size(); ++i) first.push_back(UniformBelow(engine, c.n));
    EXPECT_EQ(first, c.first) << "below " << c.n;
    std::mt19937 used(7);
    used.discard(static_cast<unsigned long long>(c.engineOutputs));
    EXPECT_TRUE(engine == used) << "below " << c.n << ": not " << c.engineOutputs << " engine outputs";
  }
}

TEST(UniformBelowTest, EveryNumberBelowTheBoundComesUp) {
  std::mt19937 engine(1);
  for (int n : {2, 3, 7, 640}) {
    std::vector<int> seen(static_cast<std::size_t>(n));
    for (int i = 0; i < n * 100; ++i) {
      const int x = UniformBelow(engine, n);
      ASSERT_TRUE(x >= 0 && x < n) << x << " below " << n;
      ++seen[static_cast<std::size_t>(x)];
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 0), 0) << "below " << n;
  }
}

}  // namespace
