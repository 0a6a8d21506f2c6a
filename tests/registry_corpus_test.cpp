// Replays the registry fuzzer's corpus: every stored file the fuzzer kept
// must still parse and load as the size rules say.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/fuzz/registry_target.h"
#include "tests/support.h"

TEST(RegistryCorpusTest, EveryKeptInputLoadsSafely) {
  fuzzing::PrepareStore();
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(MINDMIRROR_SOURCE_DIR "/tests/fuzz/corpus")) {
    const std::string bytes = testing_support::ReadFile(entry.path().string());
    EXPECT_EQ(fuzzing::CheckRegistryInput(bytes), "") << entry.path().filename();
    ++replayed;
  }
  EXPECT_GT(replayed, 0);
}
