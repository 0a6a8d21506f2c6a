#include "core/display.h"
#include "draw/text.h"
#include "pages/pages.h"

namespace pages {

using namespace platform;

bool InCloseBox(POINT p) { return p.x >= 212 && p.x <= 232 && p.y >= 0 && p.y <= 19; }

void PageKey(WPARAM virtualKey) {
  if (virtualKey == VK_UP || virtualKey == VK_DOWN) draw::ScrollKey(virtualKey);
}

}  // namespace pages
