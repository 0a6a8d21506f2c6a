#include "birthday/birthday_screen.h"
#include "draw/text.h"
#include "pages/pages.h"
#include "profiles/keyboard.h"
#include "shell/display.h"
#include "shell/screens.h"

namespace pages {

using namespace platform;
using shell::machine;
namespace page_id = shell::page_id;

namespace {

bool InCloseBox(POINT p) { return p.x >= 212 && p.x <= 232 && p.y >= 0 && p.y <= 19; }

}  // namespace

void PagePenDown(int deviceX, int deviceY) {
  const POINT p = shell::MapTap(deviceX, deviceY, shell::Placement::Page);
  const int page = machine.PageId;
  if (InCloseBox(p)) {
    switch (page) {
      case page_id::kAbout:
        machine.ScreenId = shell::screen_id::kHome;
        shell::ClosePage();
        return;
      case page_id::kBirthdayDetails:
        profiles::entry.EditField = 0;
        shell::ClosePage();
        birthday::RedrawDateFields();
        break;
      default: shell::ClosePage(); break;
    }
  }
  if (page != page_id::kAbout) draw::ScrollTap(p.x, p.y);
}

void PagePenUp(int, int) {}

void PageKey(WPARAM virtualKey) {
  if (virtualKey == VK_UP || virtualKey == VK_DOWN) draw::ScrollKey(virtualKey);
}

}  // namespace pages
