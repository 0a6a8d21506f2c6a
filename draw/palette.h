// The colours that several screens share.
#pragma once

#include "platform/api.h"

namespace draw {

using platform::COLORREF;
using platform::RGB;

inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kPressedBlue = RGB(41, 134, 222);
inline constexpr COLORREF kHeaderGrey = RGB(119, 119, 119);
inline constexpr COLORREF kMaroon = RGB(153, 0, 51);
// The key colours of the program's transparent bitmaps: the default pink,
// black, and the creams of the menu titles and headings.
inline constexpr COLORREF kPinkKey = RGB(255, 204, 255);
inline constexpr COLORREF kBlackKey = RGB(0, 0, 0);
inline constexpr COLORREF kTitleKey = RGB(252, 252, 203);
inline constexpr COLORREF kHeadingKey = RGB(255, 255, 206);

}  // namespace draw
