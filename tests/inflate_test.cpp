// The decoder of the embedded tables: known DEFLATE streams of every block
// type decode to their bytes, damaged ones fail without reading or writing
// out of bounds, and each PNG row filter is undone.
#include "platform/inflate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

using platform::Inflate;
using platform::UnfilterRgbaRows;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::optional<Bytes> InflateInto(const Bytes& in, std::size_t size) {
  Bytes out(size);
  if (!Inflate(in, out)) return std::nullopt;
  return out;
}

// 'a' once, 'b' twice, then each letter as often as the two before it
// together: the rarest letters get 12-bit codes.
std::string SkewedLetters() {
  std::string letters;
  int count = 1, next = 2;
  for (char letter = 'a'; letter < 'a' + 12; ++letter) {
    letters.append(count, letter);
    count = std::exchange(next, count + next);
  }
  return letters;
}

struct KnownStream {
  const char* name;
  Bytes deflated;
  std::string decoded;
};

// Made with python3's zlib as raw streams (window bits -15), checked by
// decoding them back with it; the last two written bit by bit, since zlib
// never writes those code shapes.
std::vector<KnownStream> KnownStreams() {
  const std::string line = "The quick brown fox jumps over the lazy dog; pack my box with five dozen liquor jugs. ";
  const std::string twoLines = line + line;
  return {
      // compressobj(0): one stored block.
      {"stored",
       {0x01, 0x24, 0x00, 0xdb, 0xff, 0x53, 0x74, 0x6f, 0x72, 0x65, 0x64, 0x20, 0x62, 0x79, 0x74, 0x65,
        0x73, 0x20, 0x61, 0x72, 0x65, 0x20, 0x63, 0x6f, 0x70, 0x69, 0x65, 0x64, 0x20, 0x61, 0x73, 0x20,
        0x74, 0x68, 0x65, 0x79, 0x20, 0x61, 0x72, 0x65, 0x2e},
       "Stored bytes are copied as they are."},
      // strategy Z_FIXED: fixed codes, matches overlapping what they copy.
      {"fixed",
       {0x4b, 0x4c, 0x4a, 0x4e, 0x84, 0x21, 0x1d, 0x85, 0x92, 0x8c, 0xd4, 0x3c, 0x85, 0x44, 0x85, 0xa2,
        0xd2, 0x3c, 0x2b, 0x85, 0x8a, 0x4a, 0xe2, 0xa0, 0x22, 0x00},
       "abcabcabcabc, then a run: xyxyxyxyxyxyxyxyxyxyxyxyxyxyxyxyxyxyxyxy!"},
      // Z_HUFFMAN_ONLY on the skewed letters, then Z_SYNC_FLUSH; then a
      // second compressor on the two lines, Z_SYNC_FLUSH, the two lines again
      // and Z_FINISH. Dynamic blocks with codes of up to 12 bits and every
      // repeat code in their code lengths, empty stored blocks between
      // blocks, and a match into the block before.
      {"dynamic",
       {0x04, 0xc1, 0x41, 0x82, 0x24, 0x49, 0x72, 0x04, 0xb1, 0xb7, 0x72, 0xa7, 0x2b, 0xc3, 0x4d, 0x05, 0xff, 0x3f,
        0x13, 0xf8, 0xbf, 0xff, 0xfd, 0xef, 0xbf, 0xff, 0xfe, 0xfb, 0xf7, 0xef, 0xdf, 0xbf, 0x7f, 0x7f, 0x7f, 0x7f,
        0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0xbf, 0xdf, 0xef, 0xf7, 0xfb, 0xfd, 0x7e, 0xbf, 0xdf, 0xef, 0xf7, 0xfb, 0xbe,
        0xef, 0xfb, 0xbe, 0xef, 0xfb, 0xbe, 0xef, 0xfb, 0xbe, 0xef, 0xfb, 0xbe, 0xef, 0xfb, 0xde, 0x7b, 0xef, 0xbd,
        0xf7, 0xde, 0x7b, 0xef, 0xbd, 0xf7, 0xde, 0x7b, 0xef, 0xbd, 0xf7, 0xde, 0x7b, 0xef, 0xbd, 0xf7, 0xde, 0xbb,
        0xbb, 0xbb, 0xbb, 0xbb, 0xbb, 0xbb, 0xbb, 0xbb, 0xbb, 0xbb, 0xbb, 0xbb, 0xbb, 0xbb, 0xbb, 0xbb, 0xbb, 0xbb,
        0xbb, 0xbb, 0xbb, 0xbb, 0xbb, 0xbb, 0xbb, 0xbb, 0xbb, 0x6d, 0xdb, 0xb6, 0x6d, 0xdb, 0xb6, 0x6d, 0xdb, 0xb6,
        0x6d, 0xdb, 0xb6, 0x6d, 0xdb, 0xb6, 0x6d, 0xdb, 0xb6, 0x6d, 0xdb, 0xb6, 0x6d, 0xdb, 0xb6, 0x6d, 0xdb, 0xb6,
        0x6d, 0xdb, 0xb6, 0x6d, 0xdb, 0xb6, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55,
        0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55,
        0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf8,
        0x7f, 0x00, 0x00, 0x00, 0xff, 0xff, 0xb4, 0x8c, 0x57, 0x01, 0x80, 0x20, 0x14, 0x45, 0xab, 0xdc, 0x04, 0x16,
        0xb0, 0x86, 0x05, 0x40, 0x59, 0x0e, 0x1e, 0x1b, 0x21, 0xbd, 0xaf, 0x84, 0xdf, 0x67, 0x6c, 0x56, 0x21, 0x56,
        0xb7, 0x5f, 0x90, 0x89, 0xba, 0x87, 0xa6, 0x17, 0x67, 0x7d, 0x42, 0x06, 0x35, 0x95, 0x50, 0x18, 0xdf, 0x62,
        0x0e, 0x1c, 0x64, 0x56, 0x04, 0xc1, 0xde, 0x33, 0x20, 0x59, 0xea, 0xae, 0x58, 0x68, 0xd7, 0x14, 0xa3, 0xa9,
        0x3c, 0x6e, 0x17, 0x2b, 0x25, 0x6e, 0x4d, 0x5e, 0xb0, 0xfd, 0x72, 0xfd, 0x00, 0x00, 0x00, 0xff, 0xff, 0x1b,
        0x4a, 0xa6, 0x02, 0x00},
       SkewedLetters() + twoLines + twoLines},
      // A dynamic block whose only distance code has one bit: "abc", then
      // length 3 at distance 3.
      {"single distance code",
       {0x0d, 0xc2, 0x01, 0x09, 0x00, 0x00, 0x00, 0x83, 0xb0, 0xac, 0x6a, 0xff, 0x0e, 0x3f, 0x0c, 0xbb, 0x01},
       "abcabc"},
      // A dynamic block of literals with no distance code at all.
      {"no distance code", {0x05, 0xc0, 0x01, 0x09, 0x00, 0x00, 0x00, 0x83, 0xb0, 0xac, 0xeb, 0x5f, 0x62, 0x10}, "aa"},
  };
}

TEST(InflateTest, KnownStreamsDecodeToTheirBytes) {
  for (const KnownStream& s : KnownStreams()) {
    const std::optional<Bytes> out = InflateInto(s.deflated, s.decoded.size());
    ASSERT_TRUE(out) << s.name;
    EXPECT_EQ(*out, ToBytes(s.decoded)) << s.name;
  }
}

TEST(InflateTest, AStreamFitsOnlyItsExactSizeAndLength) {
  for (const KnownStream& s : KnownStreams()) {
    EXPECT_FALSE(InflateInto(s.deflated, s.decoded.size() - 1)) << s.name << ": output too small";
    EXPECT_FALSE(InflateInto(s.deflated, s.decoded.size() + 1)) << s.name << ": output too large";
    Bytes longer = s.deflated;
    longer.push_back(0);
    EXPECT_FALSE(InflateInto(longer, s.decoded.size())) << s.name << ": a byte after the last block";
    for (std::size_t length = 0; length < s.deflated.size(); ++length)
      EXPECT_FALSE(InflateInto(Bytes(s.deflated.begin(), s.deflated.begin() + length), s.decoded.size()))
          << s.name << " cut to " << length << " bytes";
  }
}

// Written bit by bit, each with zlib's verdict on it. No output size makes
// one of them decode.
TEST(InflateTest, MalformedStreamsFail) {
  const struct {
    const char* name;
    const char* zlibSays;
    Bytes deflated;
  } cases[] = {
      {"block type 3", "invalid block type", {0x07}},
      {"stored length and complement disagree", "invalid stored block lengths",
       {0x01, 0x05, 0x00, 0xfa, 0xfe, 'h', 'e', 'l', 'l', 'o'}},
      {"fixed: a match before any output", "invalid distance too far back", {0x03, 0x02, 0x00}},
      {"fixed: length symbol 286", "invalid literal/length code", {0x4b, 0x1c, 0x03, 0x00}},
      {"fixed: distance code 30", "invalid distance code", {0x4b, 0x04, 0x3e, 0x00}},
      // Both followed by as many zero lengths as they announce.
      {"dynamic: 288 literal/length codes", "too many length or distance symbols",
       {0xfd, 0x1d, 0x24, 0xe9, 0xff, 0xff, 0x3f}},
      {"dynamic: 32 distance codes", "too many length or distance symbols", {0xed, 0x1f, 0x24, 0xe9, 0xff, 0xff, 0x3f}},
      {"dynamic: four one-bit code-length codes", "invalid code lengths set",
       {0x05, 0x00, 0x92, 0x04, 0x00, 0x00, 0x00, 0x00}},
      {"dynamic: a repeat of no previous length", "invalid bit length repeat",
       {0x05, 0x00, 0x24, 0x49, 0x00, 0x00, 0x00}},
      {"dynamic: zeros past the last length", "invalid bit length repeat", {0x0d, 0x00, 0x24, 0xe9, 0xff, 0x7f}},
      {"dynamic: no end-of-block code", "invalid code -- missing end-of-block",
       {0x0d, 0x00, 0x24, 0xe9, 0xff, 0x6d, 0x00, 0x00}},
      {"dynamic: incomplete literal code", "invalid literal/lengths set",
       {0x05, 0xc0, 0x01, 0x09, 0x00, 0x00, 0x00, 0x83, 0xb0, 0xac, 0x6a, 0xff, 0x0e, 0x07, 0x1b}},
      {"dynamic: the only distance code has two bits", "invalid distances set",
       {0x0d, 0xc2, 0x01, 0x09, 0x00, 0x00, 0x00, 0x83, 0xb0, 0xac, 0x6a, 0xff, 0x0e, 0x3f, 0x88, 0x9d, 0x01}},
  };
  for (const auto& c : cases)
    for (std::size_t size = 0; size <= 64; ++size)
      EXPECT_FALSE(InflateInto(c.deflated, size)) << c.name << " (zlib: " << c.zlibSays << "), " << size << " bytes";
}

// Every one-bit change of the known streams decodes or fails, but never
// writes outside its output (guard bytes around it) or reads outside its
// input (the sanitizer build checks that).
TEST(InflateTest, DamagedStreamsStayInBounds) {
  constexpr std::size_t kGuard = 64;
  constexpr unsigned char kGuardByte = 0xa5;
  for (const KnownStream& s : KnownStreams()) {
    for (std::size_t bit = 0; bit < s.deflated.size() * 8; ++bit) {
      Bytes damaged = s.deflated;
      damaged[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
      Bytes buffer(kGuard + s.decoded.size() + kGuard, kGuardByte);
      Inflate(damaged, std::span(buffer).subspan(kGuard, s.decoded.size()));
      const auto guardIntact = [&](std::size_t from) {
        return std::all_of(buffer.begin() + from, buffer.begin() + from + kGuard,
                           [&](unsigned char b) { return b == kGuardByte; });
      };
      ASSERT_TRUE(guardIntact(0) && guardIntact(kGuard + s.decoded.size())) << s.name << ", bit " << bit;
    }
  }
}

// A 3 x 2 RGBA image with bytes near 0 and 255 (Sub and Up wrap around),
// neighbours summing past 255 (Average) and every Paeth outcome in its
// second row: left, above or upper left nearest, and the ties of left and
// of above with a different upper left. Its filtered rows were made by a
// Python script and checked by decoding them with libpng.
const Bytes kImage = {3, 128, 127, 254, 1, 254, 2, 2, 0, 200, 0, 200, 80, 3, 3, 0, 3, 3, 3, 254, 250, 128, 0, 2};

TEST(UnfilterTest, EachFilterTypeRestoresThePixels) {
  const Bytes none0 = {0, 3, 128, 127, 254, 1, 254, 2, 2, 0, 200, 0, 200};
  const Bytes none1 = {0, 80, 3, 3, 0, 3, 3, 3, 254, 250, 128, 0, 2};
  const Bytes sub0 = {1, 3, 128, 127, 254, 254, 126, 131, 4, 255, 202, 254, 198};
  const Bytes sub1 = {1, 80, 3, 3, 0, 179, 0, 0, 254, 247, 125, 253, 4};
  const Bytes up0 = {2, 3, 128, 127, 254, 1, 254, 2, 2, 0, 200, 0, 200};
  const Bytes up1 = {2, 77, 131, 132, 2, 2, 5, 1, 252, 250, 184, 0, 58};
  const Bytes average0 = {3, 3, 128, 127, 254, 0, 190, 195, 131, 0, 73, 255, 199};
  const Bytes average1 = {3, 79, 195, 196, 129, 219, 131, 1, 253, 249, 27, 255, 31};
  const Bytes paeth0 = {4, 3, 128, 127, 254, 254, 126, 131, 4, 255, 202, 254, 198};
  const Bytes paeth1 = {4, 77, 131, 132, 2, 179, 131, 1, 254, 247, 125, 0, 4};
  const struct {
    const char* name;
    const Bytes& first;
    const Bytes& second;
  } cases[] = {
      {"None", none0, none1},          {"Sub", sub0, sub1},       {"Up", up0, up1},
      {"Average", average0, average1}, {"Paeth", paeth0, paeth1}, {"Average, then Paeth", average0, paeth1},
      {"Paeth, then Sub", paeth0, sub1},
  };
  for (const auto& c : cases) {
    Bytes rows = c.first;
    rows.insert(rows.end(), c.second.begin(), c.second.end());
    Bytes pixels(kImage.size());
    ASSERT_TRUE(UnfilterRgbaRows(rows, 3, 2, pixels)) << c.name;
    EXPECT_EQ(pixels, kImage) << c.name;
  }
}

TEST(UnfilterTest, UnknownFilterTypesAndWrongSizesFail) {
  const Bytes rows = {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 4, 5, 6, 7, 8};  // 2 x 2, None
  Bytes pixels(16);
  ASSERT_TRUE(UnfilterRgbaRows(rows, 2, 2, pixels));
  Bytes unknown = rows;
  unknown[9] = 5;
  EXPECT_FALSE(UnfilterRgbaRows(unknown, 2, 2, pixels));
  EXPECT_FALSE(UnfilterRgbaRows(Bytes(rows.begin(), rows.end() - 1), 2, 2, pixels));
  Bytes fewerPixels(15);
  EXPECT_FALSE(UnfilterRgbaRows(rows, 2, 2, fewerPixels));
  EXPECT_FALSE(UnfilterRgbaRows(rows, 3, 2, pixels));
  EXPECT_FALSE(UnfilterRgbaRows(rows, -2, -2, pixels));
  EXPECT_FALSE(UnfilterRgbaRows(rows, INT_MAX, INT_MAX, pixels));  // a size beyond 32 bits
}

}  // namespace
