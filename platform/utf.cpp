/*
 * Converts text in both directions one code point at a time, each function decoding to a 32-bit
 * value before writing the other form. Decoding UTF-8 leans on a lead-byte lookup that fixes the
 * length and the allowed second byte, so a value that gets through needs no range check
 * afterwards. No state is kept between calls, so a sequence split over two calls is not joined.
 */
#include "platform/utf.h"

namespace platform {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

// What a lead byte starts: how many continuation bytes follow, the bits
// it carries, and the range its first continuation byte must lie in, which
// rules out overlong forms, surrogates and code points above U+10FFFF.
struct Lead {
  int continuations;  // -1: not a lead byte
  char32_t bits;
  unsigned char firstLow, firstHigh;
};

// E0 and ED must be tested before the E1 to EF range, which would otherwise give ED the full range
// and let surrogates through.
Lead ReadLead(unsigned char b) {
  if (b >= 0xC2 && b <= 0xDF) return {1, b & 0x1Fu, 0x80, 0xBF};
  if (b == 0xE0) return {2, 0, 0xA0, 0xBF};
  if (b == 0xED) return {2, 0x0D, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {2, b & 0x0Fu, 0x80, 0xBF};
  if (b == 0xF0) return {3, 0, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {3, b & 0x07u, 0x80, 0xBF};
  if (b == 0xF4) return {3, 4, 0x80, 0x8F};
  return {-1, 0, 0, 0};
}

// Above U+FFFF the offset is split into two ten-bit halves: U+1F600 leaves 0xF600, giving D83D and
// DE00.
void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
    return;
  }
  c -= 0x10000;
  out += static_cast<char16_t>(0xD800 + (c >> 10));
  out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = kReplacement;  // a lone surrogate
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u16string FromUtf8(std::string_view text) {
  std::u16string out;
  // Enough for any input, as no byte yields more than one unit: four bytes give at most two.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i++]);
    if (b < 0x80) {
      out += static_cast<char16_t>(b);
      continue;
    }
    const Lead lead = ReadLead(b);
    char32_t c = lead.bits;
    int read = 0;
    while (read < lead.continuations && i < text.size()) {
      const unsigned char next = static_cast<unsigned char>(text[i]);
      const unsigned char low = read == 0 ? lead.firstLow : 0x80;
      const unsigned char high = read == 0 ? lead.firstHigh : 0xBF;
      if (next < low || next > high) break;  // it starts the next sequence
      c = (c << 6) | (next & 0x3Fu);
      ++read;
      ++i;
    }
    // A byte that is no lead has -1 here, which read never equals, so it is replaced alone. E2 82
    // 41 stops at 41 with one of two read, giving one U+FFFD and then "A".
    if (read == lead.continuations)
      AppendUtf16(out, c);
    else
      out += kReplacement;
  }
  return out;
}

}  // namespace platform
