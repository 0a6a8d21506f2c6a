// One input of the registry fuzzer and of its corpus replay: the bytes are
// the store file; parsing them and loading the saved state from them must
// neither crash nor hang, and the records must come out as the size rules
// say (a shorter value replaces only its bytes, a longer one is not read);
// a text that parses reads back the same once written.
#pragma once

#include <string>
#include <string_view>

namespace fuzzing {

// Points the store at a private folder; call once.
void PrepareStore();
// Returns an empty text when all is well, else what went wrong.
std::string CheckRegistryInput(std::string_view bytes);

}  // namespace fuzzing
