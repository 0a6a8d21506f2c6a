// The birthday screen (ScreenId 10) and its conclusion page (PageId 4).
#pragma once

#include <string_view>

#include "draw/targets.h"
#include "draw/unit.h"
#include "platform/api.h"

namespace birthday {

void PaintBirthday(platform::HDC dc);
void BirthdayPenDown(int x, int y);
// The analysis buttons, the three date fields and Home.
void AddBirthdayTargets(draw::Targets& into);
// The birthday screen's rules for a typed date field: stores the number and
// returns an empty text, or returns what is wrong with it.
std::u16string_view BirthdayEntry(std::u16string_view text);

void PaintBirthdayPage(platform::HDC dc);
// Closes the conclusion page and shows the three fields again, none
// highlighted.
void CloseDetailsPage();

extern const draw::Unit kBirthdayScreen;  // ScreenId 10
extern const draw::Unit kBirthdayPage;    // PageId 4

}  // namespace birthday
