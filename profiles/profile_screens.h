// The Profiles screen (choose, edit, clear a profile; statistics) and the
// Profile Setup screen (the current profile's six fields).
#pragma once

#include <string>

#include "draw/unit.h"

namespace profiles {

// ScreenId 1: the three profiles, their Edit and Clear, Home and "Stats";
// the "yes" to "Reset the ... Profile?" resets it and says so.
extern const draw::Unit kProfilesScreen;
// ScreenId 2: the close box, the six fields by their prompts and values,
// and "ok"; a typed field is stored (or its number) in the current profile,
// or what is wrong with it is named.
extern const draw::Unit kProfileSetupScreen;

// The note beside the gender field: the current language's word for a
// woman, the one the female norms accept.
std::u16string GenderHint();

}  // namespace profiles
