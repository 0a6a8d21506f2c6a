// The Profiles screen (choose, edit, clear a profile; statistics) and the
// Profile Setup screen (the current profile's six fields).
#pragma once

#include <string_view>

#include "draw/targets.h"
#include "draw/unit.h"
#include "platform/api.h"

namespace profiles {

void PaintProfiles(platform::HDC dc);
void ProfilesPenDown(int x, int y);
void ProfilesPenUp(int x, int y);
// The three profiles, their Edit and Clear, Home and "Stats".
void AddProfilesTargets(draw::Targets& into);

void PaintProfileSetup(platform::HDC dc);
void ProfileSetupPenDown(int x, int y);
void ProfileSetupPenUp(int x, int y);
// The close box, the six fields by their prompts and values, and "ok".
void AddProfileSetupTargets(draw::Targets& into);

// Profile Setup's rules for a typed field: stores the text (or its number)
// in the current profile and returns an empty text, or returns what is
// wrong with it.
std::u16string_view ProfileSetupEntry(std::u16string_view text);

// The "yes" to "Reset the ... Profile?": resets it and says so.
void ResetConfirmed();

extern const draw::Unit kProfilesScreen;      // ScreenId 1
extern const draw::Unit kProfileSetupScreen;  // ScreenId 2

}  // namespace profiles
