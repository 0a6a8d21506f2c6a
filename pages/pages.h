// The About and Help pages.
#pragma once

#include "draw/unit.h"
#include "platform/api.h"

namespace pages {

extern const draw::Unit kAboutPage;  // PageId 1: its close box leads home
extern const draw::Unit kHelpPage;   // PageId 5

// The Help page's text, composed in pageText.
void ComposeHelpText();

// Settings of the product shown on the About page.
inline constexpr char16_t kMakerWebAddress[] = u"www.example.com";
inline constexpr char16_t kSupportEmail[] = u"support@example.com";

}  // namespace pages
