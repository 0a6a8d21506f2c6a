#include "platform/resources.h"

#include <algorithm>

namespace platform::resources {

const Bitmap* FindBitmap(int id) {
  const std::span<const Bitmap> all = AllBitmaps();
  const auto found = std::lower_bound(all.begin(), all.end(), id,
                                      [](const Bitmap& b, int wanted) { return b.id < wanted; });
  return found != all.end() && found->id == id ? &*found : nullptr;
}

}  // namespace platform::resources
