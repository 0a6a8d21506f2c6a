// The birthday screen (ScreenId 10) and its conclusion page (PageId 4).
#pragma once

#include "draw/unit.h"
#include "platform/api.h"

namespace birthday {

// ScreenId 10: the analysis buttons, the three date fields and Home; a
// typed date field is stored as its number, or what is wrong is named.
extern const draw::Unit kBirthdayScreen;
// PageId 4: the analysis chosen; closing it shows the three fields again,
// none highlighted.
extern const draw::Unit kBirthdayPage;

void PaintBirthdayPage(platform::HDC dc);

}  // namespace birthday
