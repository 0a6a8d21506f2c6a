// The conversions at the program's text edges: well-formed UTF-8 of every
// length decodes and encodes back, each maximal subpart of ill-formed UTF-8
// becomes one U+FFFD, and a lone surrogate becomes U+FFFD in UTF-8.
#include "platform/utf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using platform::FromUtf8;
using platform::ToUtf8;

namespace {

// Shows UTF-16 code units as hex, so that a failure says what came out.
std::string Units(const std::u16string& text) {
  std::string shown;
  // Four hex digits, a space and the terminating NUL take 6 of the 8 bytes. A char16_t is at most
  // FFFF, so no unit is cut short.
  char unit[8];
  for (char16_t c : text) {
    std::snprintf(unit, sizeof unit, "%04X ", static_cast<unsigned>(c));
    shown += unit;
  }
  return shown;
}

TEST(UtfTest, WellFormedUtf8DecodesAndEncodesBack) {
  const struct {
    const char* name;
    // The row with U+0000 passes its length, 3, because a string built from a bare literal would
    // end at the NUL and test only the A.
    std::string utf8;
    // Above U+FFFF the literal holds a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper
    // ten bits give D83D and lower ten DE00.
    std::u16string utf16;
  } cases[] = {
      {"ASCII and U+0000", std::string("A\0z", 3), std::u16string(u"A\0z", 3)},
      {"two bytes, lowest and highest", "\xC2\x80\xDF\xBF", u"\u0080\u07FF"},
      {"three bytes, lowest", "\xE0\xA0\x80", u"\u0800"},
      {"around the surrogates", "\xED\x9F\xBF\xEE\x80\x80", u"\uD7FF\uE000"},
      {"U+FFFD and U+FFFF", "\xEF\xBF\xBD\xEF\xBF\xBF", u"\uFFFD\uFFFF"},
      {"four bytes, lowest", "\xF0\x90\x80\x80", u"\U00010000"},
      {"an emoji", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"four bytes, highest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"text", "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC 5", u"Gr\u00FC\u00DF \u20AC 5"},
  };
  for (const auto& c : cases) {
    // Each row is checked in both directions. EXPECT lets the loop go on after a mismatch, so one
    // run reports every failing row.
    EXPECT_EQ(FromUtf8(c.utf8), c.utf16) << c.name << ": " << Units(FromUtf8(c.utf8));
    EXPECT_EQ(ToUtf8(c.utf16), c.utf8) << c.name;
  }
}

// A maximal subpart is the longest start of a valid sequence, or else a single byte. In the mixed
// row F1 80 80, E1 80 and C2 are such starts and give one U+FFFD each before the b. E0 80 AF gives
// three, because E0 must be followed by A0 to BF: the E0 stands alone, and so does each byte after
// it.
TEST(UtfTest, EachMaximalSubpartOfIllFormedUtf8BecomesOneReplacement) {
  const struct {
    const char* name;
    // Some literals are split, as in "\xE2\x82" "A", because a hex escape takes in every hex digit
    // that follows and would swallow the letter.
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"overlong two-byte NUL", "\xC0\x80", u"\uFFFD\uFFFD"},
      {"overlong two-byte A", "\xC1\x81", u"\uFFFD\uFFFD"},
      {"overlong three-byte slash", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"overlong four-byte", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"high surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"low surrogate", "\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD"},
      {"surrogate pair encoded as two", "\xED\xA0\xBD\xED\xB8\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"lead byte F7", "\xF7\xBF\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"five-byte form", "\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"FE and FF", "\xFE\xFF", u"\uFFFD\uFFFD"},
      {"lone continuation bytes", "a\x80\xBF" "b", u"a\uFFFD\uFFFDb"},
      {"two-byte cut at the end", "a\xC3", u"a\uFFFD"},
      {"three-byte cut at the end", "a\xE2\x82", u"a\uFFFD"},
      {"four-byte cut at the end", "a\xF0\x9F\x98", u"a\uFFFD"},
      {"three-byte cut before ASCII", "\xE2\x82" "A", u"\uFFFDA"},
      {"four-byte cut before a lead byte", "\xF0\x9F\xC3\xA9", u"\uFFFD\u00E9"},
      {"cut before another cut", "\xE2\xF0\x9F", u"\uFFFD\uFFFD"},
      // The example the Unicode Standard gives for maximal subparts.
      {"mixed", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
  };
  // Only decoding is checked: U+FFFD does not tell which bytes it replaced, so encoding cannot
  // give the input back.
  for (const auto& c : cases) EXPECT_EQ(FromUtf8(c.utf8), c.utf16) << c.name << ": " << Units(FromUtf8(c.utf8));
}

// A high surrogate with no low one after it must be replaced without consuming the next unit. In
// D83D D83D DE00 the first becomes EF BF BD, and the second still pairs with DE00 to give F0 9F 98
// 80.
TEST(UtfTest, LoneSurrogatesBecomeReplacementsInUtf8) {
  const struct {
    const char* name;
    std::u16string utf16;
    std::string utf8;
  } cases[] = {
      {"high at the end", u"a\xD800", "a\xEF\xBF\xBD"},
      {"low alone", u"\xDC00" "b", "\xEF\xBF\xBD" "b"},
      {"high before a letter", u"\xDBFF" "A", "\xEF\xBF\xBD" "A"},
      {"low before high", u"\xDC00\xD800", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"two highs, then a low", u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToUtf8(c.utf16), c.utf8) << c.name;
}

}  // namespace
