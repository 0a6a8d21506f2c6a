// The About and Help pages, and the input that every page shares: the
// close box and the up and down keys.
#pragma once

#include "platform/api.h"

namespace pages {

void PaintAbout(platform::HDC dc);
void PaintHelp(platform::HDC dc);

// Every page's close box (page-placed logical units); what closing does is
// up to the page.
inline constexpr platform::RECT kPageCloseBox{212, 0, 232, 19};
bool InCloseBox(platform::POINT p);
// The up and down keys scroll the page's text.
void PageKey(platform::WPARAM virtualKey);

// The Help page's text, composed in PageTextBuffer.
void ComposeHelpText();

// Settings of the product shown on the About page.
inline constexpr char16_t kMakerWebAddress[] = u"www.example.com";
inline constexpr char16_t kSupportEmail[] = u"support@example.com";

}  // namespace pages
