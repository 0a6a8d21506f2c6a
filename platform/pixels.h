// The device screen's pixels as 32-bit words, and the bitmaps' words that
// are drawn onto it. On the desktop a pixel is 0x00RRGGBB (what SDL's
// textures take); in the browser it is in the canvas's byte order, R, G, B,
// A in memory (the word 0xAABBGGRR, A always 255), so that the page shows
// the screen's memory as it is, without converting it.
//
// A bitmap word has the pixel's colour in the same places and its alpha in
// the top byte: on the desktop as 255 - alpha (an opaque word is then a
// screen pixel), in the canvas order as alpha (the same holds).
#pragma once

#include <cstdint>

namespace platform::pixels {

#if defined(MINDMIRROR_CANVAS_PIXELS)
inline constexpr bool kCanvasOrder = true;
#else
inline constexpr bool kCanvasOrder = false;
#endif

inline constexpr int kRedShift = kCanvasOrder ? 0 : 16;
inline constexpr int kBlueShift = kCanvasOrder ? 16 : 0;
// The top byte of every screen pixel.
inline constexpr std::uint32_t kOpaqueBits = kCanvasOrder ? 0xFF000000u : 0u;
inline constexpr std::uint32_t kColourBits = 0xFFFFFFu;

constexpr std::uint32_t Make(int red, int green, int blue) {
  return (static_cast<std::uint32_t>(red & 0xFF) << kRedShift) | (static_cast<std::uint32_t>(green & 0xFF) << 8) |
         (static_cast<std::uint32_t>(blue & 0xFF) << kBlueShift) | kOpaqueBits;
}
constexpr int Red(std::uint32_t pixel) { return static_cast<int>((pixel >> kRedShift) & 0xFF); }
constexpr int Green(std::uint32_t pixel) { return static_cast<int>((pixel >> 8) & 0xFF); }
constexpr int Blue(std::uint32_t pixel) { return static_cast<int>((pixel >> kBlueShift) & 0xFF); }
// The pixel as 0xRRGGBB, whatever the order.
constexpr std::uint32_t Rgb(std::uint32_t pixel) {
  return (static_cast<std::uint32_t>(Red(pixel)) << 16) | (static_cast<std::uint32_t>(Green(pixel)) << 8) |
         static_cast<std::uint32_t>(Blue(pixel));
}

inline constexpr std::uint32_t kBlack = Make(0, 0, 0);

// A bitmap word of that colour and alpha (0 transparent, 255 opaque).
constexpr std::uint32_t Word(int red, int green, int blue, int alpha) {
  const std::uint32_t top = static_cast<std::uint32_t>(kCanvasOrder ? alpha : 255 - alpha) << 24;
  return (Make(red, green, blue) & kColourBits) | top;
}
constexpr std::uint32_t AlphaOf(std::uint32_t word) { return kCanvasOrder ? word >> 24 : 255 - (word >> 24); }
// The screen pixel of a word's colour.
constexpr std::uint32_t ColourOf(std::uint32_t word) { return (word & kColourBits) | kOpaqueBits; }
constexpr bool IsOpaque(std::uint32_t word) { return kCanvasOrder ? word >= 0xFF000000u : word <= kColourBits; }

}  // namespace platform::pixels
