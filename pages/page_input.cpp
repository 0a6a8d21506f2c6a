/*
 * Hit-tests the shared close box and passes scroll keys on.
 */
#include "core/display.h"
#include "draw/text.h"
#include "pages/pages.h"

namespace pages {

using namespace platform;

bool InCloseBox(POINT p) {
  // All four edges count as inside: x 232 and y 19 still hit.
  return p.x >= kPageCloseBox.left && p.x <= kPageCloseBox.right && p.y >= kPageCloseBox.top && p.y <= kPageCloseBox.bottom;
}

void PageKey(WPARAM virtualKey) {
  if (virtualKey == VK_UP || virtualKey == VK_DOWN) draw::ScrollKey(virtualKey);
}

}  // namespace pages
