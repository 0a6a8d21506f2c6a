// The About and Help pages, and the input that every page shares: the
// close box, the scroll arrows of its text and the up and down keys.
#pragma once

#include "platform/api.h"

namespace pages {

void PaintAbout(platform::HDC dc);
void PaintHelp(platform::HDC dc);

// Device coordinates; called while a page is open and no panel is.
void PagePenDown(int deviceX, int deviceY);
void PagePenUp(int deviceX, int deviceY);
void PageKey(platform::WPARAM virtualKey);

// The Help page's text, composed in PageTextBuffer.
void ComposeHelpText();

// Settings of the product shown on the About page.
inline constexpr char16_t kMakerWebAddress[] = u"www.example.com";
inline constexpr char16_t kSupportEmail[] = u"support@example.com";

}  // namespace pages
