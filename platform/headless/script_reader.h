// Splits a script into lines as its bytes arrive. Each byte is searched for
// a line end once, and a line is held only up to the longest one allowed:
// a longer line is refused as soon as it passes the limit, so neither an
// endless line nor a huge one costs more than the reader's fixed buffer.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::headless {

// Fills `into` with up to `size` bytes of the script and returns how many:
// 0 at its end, negative on a read error (which also ends it).
using ByteSource = std::function<long(char* into, std::size_t size)>;

class ScriptReader {
 public:
  // The longest line accepted, its line end not counted.
  static constexpr std::size_t kMaxLineBytes = 65536;
  // Bytes a single read may add to a line being held.
  static constexpr std::size_t kReadBytes = 4096;

  enum class Status {
    Line,       // a whole line, without its line end
    NeedBytes,  // no whole line yet: Fill, then ask again
    TooLong,    // the current line passed the limit; the reader stops there
    End,        // the script has ended and every line has been taken
  };

  explicit ScriptReader(ByteSource source);

  // The next line from the bytes already read. `line` stays valid until
  // the next call of Next or Fill. Reads nothing itself.
  Status Next(std::string_view& line);
  // One read from the source, which may block.
  void Fill();
  // The number of the line last returned or refused, from 1.
  int LineNumber() const { return lineNumber_; }
  // The bytes held of the line refused with TooLong.
  std::string_view RefusedStart() const;

 private:
  ByteSource source_;
  std::vector<char> buffer_;
  std::size_t start_ = 0;    // first byte of the current line
  std::size_t scanned_ = 0;  // bytes before this hold no line end
  std::size_t end_ = 0;      // bytes read so far
  bool ended_ = false;
  bool refused_ = false;
  int lineNumber_ = 0;
};

// Text quoted for an error message: in single quotes, at most maxCharacters
// UTF-8 characters (then "..." after the closing quote), control bytes,
// NUL and bytes that are not UTF-8 written \xNN, backslash and quote
// escaped with a backslash.
std::string QuoteForMessage(std::string_view text, std::size_t maxCharacters = 80);

}  // namespace platform::headless
