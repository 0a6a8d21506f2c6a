// libFuzzer entry: the store file's bytes, parsed and loaded.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/registry_target.h"

// The checks need the folder and backend made here, so libFuzzer runs this once before the first
// input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::PrepareStore();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  const std::string problem =
      fuzzing::CheckRegistryInput(std::string_view(reinterpret_cast<const char*>(data), size));
  // Aborting makes libFuzzer report the input as a crash.
  if (!problem.empty()) {
    std::fprintf(stderr, "registry fuzzer: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
