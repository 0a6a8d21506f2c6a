#include "profiles/entry.h"

namespace profiles {

TextEntry entry;

}  // namespace profiles
