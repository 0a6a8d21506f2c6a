#include "platform/inflate.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

namespace {

constexpr int kMaxCodeBits = 15;
// Codes up to this long decode with one table look-up; longer ones, which
// are rare, walk the canonical code bit by bit.
constexpr int kFastBits = 10;
constexpr int kLiteralLengthCodes = 288;  // the fixed code's count; a block may use 286
constexpr int kDistanceCodes = 32;        // the fixed code's count; a block may use 30
constexpr int kEndOfBlock = 256;

constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtraBits = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistanceBase = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                                         33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                                         1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtraBits = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block lists the lengths of its code-length code.
constexpr std::array<std::uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0,  8, 7,  9, 6,  10, 5,
                                                            11, 4,  12, 3, 13, 2, 14, 1, 15};

// The input as a stream of bits, least significant bit of each byte first.
// Bits above the held count are always zero, so a look-up near the end of
// the input sees zeros where the input has run out.
class BitReader {
 public:
  explicit BitReader(std::span<const unsigned char> in) : in_(in) {}

  // Holds as many bits as the buffer takes or the input has left.
  void Fill() {
    while (count_ <= 56 && pos_ < in_.size()) {
      bits_ |= std::uint64_t{in_[pos_++]} << count_;
      count_ += 8;
    }
  }
  int Held() const { return count_; }
  unsigned Peek(int n) const { return static_cast<unsigned>(bits_ & ((std::uint64_t{1} << n) - 1)); }
  void Drop(int n) {
    bits_ >>= n;
    count_ -= n;
  }
  // Reads n bits (at most 16) as a number; false at the end of the input.
  bool Take(int n, unsigned& value) {
    if (count_ < n) Fill();
    if (count_ < n) return false;
    value = Peek(n);
    Drop(n);
    return true;
  }
  // Skips to the next byte boundary and gives the whole bytes held back to
  // the input, so that byte-aligned data is read from the input directly.
  void AlignToByte() {
    pos_ -= static_cast<std::size_t>(count_ / 8);
    bits_ = 0;
    count_ = 0;
  }
  // The next n bytes after AlignToByte; false when fewer are left.
  bool TakeBytes(std::size_t n, std::span<const unsigned char>& bytes) {
    if (in_.size() - pos_ < n) return false;
    bytes = in_.subspan(pos_, n);
    pos_ += n;
    return true;
  }
  // True when at most the padding bits of the last byte are left.
  bool AtEnd() const { return pos_ == in_.size() && count_ < 8; }

 private:
  std::span<const unsigned char> in_;
  std::size_t pos_ = 0;
  std::uint64_t bits_ = 0;
  int count_ = 0;
};

// The output with the bounds every write is checked against.
class Output {
 public:
  explicit Output(std::span<unsigned char> out) : out_(out) {}

  bool Put(unsigned char byte) {
    if (pos_ == out_.size()) return false;
    out_[pos_++] = byte;
    return true;
  }
  bool Append(std::span<const unsigned char> bytes) {
    if (bytes.size() > out_.size() - pos_) return false;
    if (!bytes.empty()) std::memcpy(out_.data() + pos_, bytes.data(), bytes.size());
    pos_ += bytes.size();
    return true;
  }
  // Repeats the length bytes that start distance bytes back; the two may
  // overlap, which repeats a short pattern.
  bool CopyBack(std::size_t distance, std::size_t length) {
    if (distance > pos_ || length > out_.size() - pos_) return false;
    unsigned char* to = out_.data() + pos_;
    const unsigned char* from = to - distance;
    for (std::size_t i = 0; i < length; ++i) to[i] = from[i];
    pos_ += length;
    return true;
  }
  bool Full() const { return pos_ == out_.size(); }

 private:
  std::span<unsigned char> out_;
  std::size_t pos_ = 0;
};

unsigned ReverseBits(unsigned code, int length) {
  unsigned reversed = 0;
  for (int i = 0; i < length; ++i, code >>= 1) reversed = (reversed << 1) | (code & 1);
  return reversed;
}

// A canonical Huffman code built from the code length of each symbol.
class Huffman {
 public:
  // False when the lengths over-subscribe the code, or leave it incomplete
  // other than by the two shapes encoders write: no code at all (a block
  // without distances) or a single one-bit code.
  bool Build(std::span<const std::uint8_t> lengths) {
    counts_.fill(0);
    for (std::uint8_t length : lengths) ++counts_[length];
    counts_[0] = 0;
    int left = 1;
    int used = 0;
    for (int length = 1; length <= kMaxCodeBits; ++length) {
      left = (left << 1) - counts_[length];
      if (left < 0) return false;
      used += counts_[length];
    }
    if (left > 0 && used > 0 && !(used == 1 && counts_[1] == 1)) return false;
    SortSymbols(lengths);
    FillFastTable();
    return true;
  }

  // Decodes one symbol; false on a code the lengths left unused or when the
  // input ends inside a code.
  bool Decode(BitReader& in, int& symbol) const {
    in.Fill();
    const Entry entry = fast_[in.Peek(kFastBits)];
    if (entry.length == 0) return DecodeLong(in, symbol);
    if (entry.length > in.Held()) return false;
    in.Drop(entry.length);
    symbol = entry.symbol;
    return true;
  }

 private:
  struct Entry {
    std::uint16_t symbol;
    std::uint8_t length;  // 0: the code is longer than kFastBits, or unused
  };

  // Symbols in code order: by length, then by value.
  void SortSymbols(std::span<const std::uint8_t> lengths) {
    std::array<std::uint16_t, kMaxCodeBits + 2> next{};
    for (int length = 1; length <= kMaxCodeBits; ++length) next[length + 1] = next[length] + counts_[length];
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol)
      if (lengths[symbol]) symbols_[next[lengths[symbol]]++] = static_cast<std::uint16_t>(symbol);
  }

  // Every kFastBits-bit look-ahead that starts with a short code maps to it.
  void FillFastTable() {
    fast_.fill(Entry{0, 0});
    unsigned code = 0;
    int index = 0;
    for (int length = 1; length <= kFastBits; ++length, code <<= 1)
      for (int i = 0; i < counts_[length]; ++i, ++code, ++index)
        for (unsigned at = ReverseBits(code, length); at < fast_.size(); at += 1u << length)
          fast_[at] = Entry{symbols_[index], static_cast<std::uint8_t>(length)};
  }

  // Walks the code one bit at a time: the codes of each length are
  // consecutive numbers starting at `first`.
  bool DecodeLong(BitReader& in, int& symbol) const {
    const int held = std::min(in.Held(), kMaxCodeBits);
    unsigned bits = in.Peek(held);
    int code = 0, first = 0, index = 0;
    for (int length = 1; length <= held; ++length, bits >>= 1) {
      code |= static_cast<int>(bits & 1);
      if (code < first + counts_[length]) {
        in.Drop(length);
        symbol = symbols_[index + code - first];
        return true;
      }
      index += counts_[length];
      first = (first + counts_[length]) << 1;
      code <<= 1;
    }
    return false;
  }

  std::array<std::uint16_t, kMaxCodeBits + 1> counts_{};
  std::array<std::uint16_t, kLiteralLengthCodes> symbols_{};
  std::array<Entry, 1 << kFastBits> fast_{};
};

struct BlockCodes {
  Huffman literals;  // literal bytes, the end of the block and match lengths
  Huffman distances;
};

const BlockCodes& FixedCodes() {
  static const BlockCodes codes = [] {
    std::array<std::uint8_t, kLiteralLengthCodes> literals{};
    std::fill(literals.begin(), literals.begin() + 144, 8);
    std::fill(literals.begin() + 144, literals.begin() + 256, 9);
    std::fill(literals.begin() + 256, literals.begin() + 280, 7);
    std::fill(literals.begin() + 280, literals.end(), 8);
    std::array<std::uint8_t, kDistanceCodes> distances{};
    distances.fill(5);
    BlockCodes built;
    built.literals.Build(literals);
    built.distances.Build(distances);
    return built;
  }();
  return codes;
}

// Reads the code lengths a dynamic block starts with and builds its codes.
bool ReadDynamicCodes(BitReader& in, BlockCodes& codes) {
  unsigned literalCount, distanceCount, lengthCodeCount;
  if (!in.Take(5, literalCount) || !in.Take(5, distanceCount) || !in.Take(4, lengthCodeCount)) return false;
  literalCount += 257;
  distanceCount += 1;
  lengthCodeCount += 4;
  if (literalCount > 286 || distanceCount > 30) return false;

  std::array<std::uint8_t, kCodeLengthOrder.size()> lengthCodeLengths{};
  for (unsigned i = 0; i < lengthCodeCount; ++i) {
    unsigned length;
    if (!in.Take(3, length)) return false;
    lengthCodeLengths[kCodeLengthOrder[i]] = static_cast<std::uint8_t>(length);
  }
  Huffman lengthCode;
  if (!lengthCode.Build(lengthCodeLengths)) return false;

  // Literal and distance lengths form one sequence; a repeat may cross
  // from one to the other.
  std::array<std::uint8_t, 286 + 30> lengths{};
  const unsigned total = literalCount + distanceCount;
  for (unsigned i = 0; i < total;) {
    int symbol;
    if (!lengthCode.Decode(in, symbol)) return false;
    if (symbol < 16) {
      lengths[i++] = static_cast<std::uint8_t>(symbol);
      continue;
    }
    unsigned repeat;
    std::uint8_t value = 0;
    if (symbol == 16) {
      if (i == 0 || !in.Take(2, repeat)) return false;
      value = lengths[i - 1];
      repeat += 3;
    } else if (symbol == 17) {
      if (!in.Take(3, repeat)) return false;
      repeat += 3;
    } else {
      if (!in.Take(7, repeat)) return false;
      repeat += 11;
    }
    if (repeat > total - i) return false;
    std::fill_n(lengths.begin() + i, repeat, value);
    i += repeat;
  }
  return codes.literals.Build(std::span(lengths).first(literalCount)) &&
         codes.distances.Build(std::span(lengths).subspan(literalCount, distanceCount));
}

bool InflateStored(BitReader& in, Output& out) {
  in.AlignToByte();
  std::span<const unsigned char> header, data;
  if (!in.TakeBytes(4, header)) return false;
  const unsigned length = header[0] | header[1] << 8;
  const unsigned complement = header[2] | header[3] << 8;
  return (length ^ 0xFFFFu) == complement && in.TakeBytes(length, data) && out.Append(data);
}

bool InflateCoded(BitReader& in, Output& out, const BlockCodes& codes) {
  while (true) {
    int symbol;
    if (!codes.literals.Decode(in, symbol)) return false;
    if (symbol < kEndOfBlock) {
      if (!out.Put(static_cast<unsigned char>(symbol))) return false;
      continue;
    }
    if (symbol == kEndOfBlock) return true;
    const std::size_t lengthCode = static_cast<std::size_t>(symbol - kEndOfBlock - 1);
    if (lengthCode >= kLengthBase.size()) return false;
    unsigned extra;
    if (!in.Take(kLengthExtraBits[lengthCode], extra)) return false;
    const std::size_t length = kLengthBase[lengthCode] + extra;
    int distanceCode;
    if (!codes.distances.Decode(in, distanceCode) || distanceCode >= static_cast<int>(kDistanceBase.size()) ||
        !in.Take(kDistanceExtraBits[distanceCode], extra))
      return false;
    if (!out.CopyBack(kDistanceBase[distanceCode] + extra, length)) return false;
  }
}

bool InflateBlock(unsigned type, BitReader& in, Output& out) {
  switch (type) {
    case 0:
      return InflateStored(in, out);
    case 1:
      return InflateCoded(in, out, FixedCodes());
    case 2: {
      BlockCodes codes;
      return ReadDynamicCodes(in, codes) && InflateCoded(in, out, codes);
    }
    default:
      return false;
  }
}

constexpr std::size_t kRgbaBytes = 4;

// The PNG predictor: of left, above and upper left, the one closest to
// left + above - upper left, ties going in that order. The distances to
// that estimate simplify to |above - upper left|, |left - upper left| and
// |left + above - 2 upper left|.
int Paeth(int left, int above, int upperLeft) {
  const int toLeft = std::abs(above - upperLeft);
  const int toAbove = std::abs(left - upperLeft);
  const int toUpperLeft = std::abs(left + above - 2 * upperLeft);
  const int aboveOrUpperLeft = toAbove <= toUpperLeft ? above : upperLeft;
  return ((toLeft <= toAbove) & (toLeft <= toUpperLeft)) ? left : aboveOrUpperLeft;
}

// Adds to each filtered byte the prediction made from the reconstructed
// bytes left of it, above it and above left of it (zeros left of the row).
template <typename Predict>
void AddPredictions(const unsigned char* in, const unsigned char* above, unsigned char* out, std::size_t size,
                    Predict predict) {
  const std::size_t firstPixel = std::min(size, kRgbaBytes);
  for (std::size_t i = 0; i < firstPixel; ++i) out[i] = static_cast<unsigned char>(in[i] + predict(0, above[i], 0));
  // Pixel by pixel: the four bytes of a pixel are independent of each
  // other, which lets the compiler work on them together.
  for (std::size_t pixel = kRgbaBytes; pixel < size; pixel += kRgbaBytes)
    for (std::size_t i = pixel; i < pixel + kRgbaBytes; ++i)
      out[i] = static_cast<unsigned char>(in[i] + predict(out[i - kRgbaBytes], above[i], above[i - kRgbaBytes]));
}

// Reconstructs one row; `above` is the previous reconstructed row (zeros
// for the first one).
bool UnfilterRow(unsigned type, const unsigned char* in, const unsigned char* above, unsigned char* out,
                 std::size_t size) {
  switch (type) {
    case 0:
      std::copy(in, in + size, out);
      return true;
    case 1:
      AddPredictions(in, above, out, size, [](int left, int, int) { return left; });
      return true;
    case 2:
      std::transform(in, in + size, above, out,
                     [](int filtered, int up) { return static_cast<unsigned char>(filtered + up); });
      return true;
    case 3:
      AddPredictions(in, above, out, size, [](int left, int up, int) { return (left + up) / 2; });
      return true;
    case 4:
      AddPredictions(in, above, out, size, Paeth);
      return true;
    default:
      return false;
  }
}

}  // namespace

bool Inflate(std::span<const unsigned char> in, std::span<unsigned char> out) {
  BitReader bits(in);
  Output sink(out);
  for (bool last = false; !last;) {
    unsigned lastFlag, type;
    if (!bits.Take(1, lastFlag) || !bits.Take(2, type) || !InflateBlock(type, bits, sink)) return false;
    last = lastFlag != 0;
  }
  return sink.Full() && bits.AtEnd();
}

bool UnfilterRgbaRows(std::span<const unsigned char> rows, int width, int height, std::span<unsigned char> pixels) {
  if (width < 0 || height < 0) return false;
  // Sized in 64 bits, which no int width and height overflow.
  const std::uint64_t rowBytes = static_cast<std::uint64_t>(width) * kRgbaBytes;
  const std::uint64_t count = static_cast<std::uint64_t>(height);
  if (rows.size() != (rowBytes + 1) * count || pixels.size() != rowBytes * count) return false;
  if (count == 0) return true;
  const std::size_t stride = static_cast<std::size_t>(rowBytes);  // at most pixels.size()
  const std::vector<unsigned char> zeros(stride, 0);
  for (std::size_t y = 0; y < count; ++y) {
    const unsigned char* row = rows.data() + y * (stride + 1);
    unsigned char* out = pixels.data() + y * stride;
    const unsigned char* above = y ? out - stride : zeros.data();
    if (!UnfilterRow(row[0], row + 1, above, out, stride)) return false;
  }
  return true;
}

}  // namespace platform
