// The script reader: lines split at any read boundary, the line limit, and
// how much of a refused line it reads; the quoting of bad lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/headless/script_reader.h"

using platform::headless::QuoteForMessage;
using platform::headless::ScriptReader;

namespace {

// Taken from the reader itself, so the boundary cases below move with its limit.
constexpr std::size_t kLimit = ScriptReader::kMaxLineBytes;

// A script handed out in reads of at most `chunk` bytes; after its text,
// `endless` keeps giving 'a' bytes for ever. Counts the bytes handed out.
struct FakeSource {
  std::string text;
  std::size_t chunk = 4096;
  bool endless = false;
  std::size_t handedOut = 0;

  // Follows the convention of POSIX read: it returns the count of bytes stored, and 0 at the end.
  // One call never mixes the text with the endless filler. An 8-byte text with a chunk of 7 comes
  // out as 7, then 1, then 0.
  long Read(char* into, std::size_t size) {
    std::size_t n = std::min(size, chunk);
    if (handedOut < text.size()) {
      // Without this second cut the copy would run past the end of the text.
      n = std::min(n, text.size() - handedOut);
      std::memcpy(into, text.data() + handedOut, n);
    } else if (endless) {
      std::memset(into, 'a', n);
    } else {
      return 0;
    }
    handedOut += n;
    return static_cast<long>(n);
  }
};

// What one run of the reader left behind. `lineNumber` and `refusedStart` are filled in however
// the script ended, but the tests look at them only after a refusal.
struct Outcome {
  std::vector<std::string> lines;
  bool refused = false;
  int lineNumber = 0;
  std::string refusedStart;
};

// Reads the whole script as the headless back-end does.
Outcome ReadAll(FakeSource& source) {
  // The source is captured by reference, so the caller can read its `handedOut` count after the
  // run.
  ScriptReader reader([&](char* into, std::size_t size) { return source.Read(into, size); });
  Outcome outcome;
  for (;;) {
    std::string_view line;
    // NeedBytes yields no line: the loop fills and asks again. Any status other than NeedBytes and
    // Line ends the run, and only TooLong counts as a refusal.
    const ScriptReader::Status status = reader.Next(line);
    if (status == ScriptReader::Status::NeedBytes) {
      reader.Fill();
    } else if (status == ScriptReader::Status::Line) {
      // The view owns no characters, so the line is copied before the reader is used again.
      outcome.lines.emplace_back(line);
    } else {
      outcome.refused = status == ScriptReader::Status::TooLong;
      outcome.lineNumber = reader.LineNumber();
      // Four characters are enough to tell which line was refused; `substr` accepts a shorter
      // start too.
      outcome.refusedStart = std::string(reader.RefusedStart().substr(0, 4));
      return outcome;
    }
  }
}

}  // namespace

TEST(ScriptReaderTest, SplitsLinesWhateverTheReadsAre) {
  // Exactly at the limit, so it must still pass, both with a newline after it and as an
  // unterminated last line.
  const std::string longest(kLimit, 'x');
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // A newline ends a line and does not begin another, so "\n\n" is two empty lines and "" is none.
  // The text with a NUL needs its explicit length of 6, or the string would stop after "ty".
  const Case cases[] = {
      {"", {}},
      {"tap 1 2\n", {"tap 1 2"}},
      {"a\nbb\n\nccc", {"a", "bb", "", "ccc"}},
      {"\n\n", {"", ""}},
      {std::string("ty\0pe\n", 6), {std::string("ty\0pe", 5)}},
      {longest + "\nstate\n", {longest, "state"}},
      {"state\n" + longest, {"state", longest}},
  };
  for (const Case& c : cases) {
    // Reads of 1 byte put a boundary between any two bytes. Reads of 7 split "tap 1 2\n" just
    // before its newline.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, std::size_t{1} << 20}) {
      FakeSource source{.text = c.text, .chunk = chunk};
      const Outcome outcome = ReadAll(source);
      EXPECT_FALSE(outcome.refused) << c.text.substr(0, 20) << " in reads of " << chunk;
      EXPECT_EQ(outcome.lines, c.lines) << c.text.substr(0, 20) << " in reads of " << chunk;
      EXPECT_EQ(source.handedOut, c.text.size()) << "the whole script was read";
    }
  }
}

TEST(ScriptReaderTest, RefusesALineOverTheLimitWithoutReadingItAll) {
  const std::string tooLong(kLimit + 1, 'x');
  struct Case {
    const char* name;
    FakeSource source;
    int lineNumber;
  };
  Case cases[] = {
      {"one byte too long, then a newline", {.text = tooLong + "\nstate\n"}, 1},
      {"one byte too long at the end", {.text = "state\n" + tooLong}, 2},
      {"far too long in one read", {.text = "tap 1 2\nstate\n" + std::string(3 * kLimit, 'x') + "\n", .chunk = 1 << 20}, 3},
      {"endless, in small reads", {.text = "state\n", .chunk = 512, .endless = true}, 2},
      {"endless, in large reads", {.text = "", .chunk = 1 << 30, .endless = true}, 1},
  };
  for (Case& c : cases) {
    const Outcome outcome = ReadAll(c.source);
    EXPECT_TRUE(outcome.refused) << c.name;
    EXPECT_EQ(outcome.lineNumber, c.lineNumber) << c.name;
    // The lines ahead of the refused one must still have been delivered.
    EXPECT_EQ(outcome.lines.size(), static_cast<std::size_t>(c.lineNumber - 1)) << c.name;
    EXPECT_EQ(outcome.refusedStart, c.source.endless ? "aaaa" : "xxxx") << c.name;
    // Held at most: the limit, one read, and the lines before it.
    EXPECT_LE(c.source.handedOut, kLimit + ScriptReader::kReadBytes + 16) << c.name;
  }
}

TEST(ScriptReaderTest, QuotesAtMostEightyCharactersEscaped) {
  const std::string eighty(80, 'a');
  // Each é is two bytes, so this is 80 characters in 160 bytes; a limit counted in bytes would cut
  // it in half.
  const std::string eightyAccents = [] {
    std::string s;
    for (int i = 0; i < 80; ++i) s += "\xC3\xA9";  // é
    return s;
  }();
  struct Case {
    std::string text;
    std::string quoted;
  };
  // The dots stand outside the closing quote and appear only when something was left out, so 80
  // characters get none and 81 do. Bytes that do not form valid UTF-8 are escaped one by one,
  // among them the overlong C0 80 and the surrogate ED A0 80.
  const Case cases[] = {
      {"TAP", "'TAP'"},
      {"", "''"},
      {std::string("tap\0 1", 6), "'tap\\x00 1'"},
      {"\x1B[31m\t\x7F", "'\\x1B[31m\\x09\\x7F'"},
      {"it's a\\b", "'it\\'s a\\\\b'"},
      {eighty, "'" + eighty + "'"},
      {eighty + "b", "'" + eighty + "'..."},
      {eightyAccents, "'" + eightyAccents + "'"},
      {eightyAccents + "x", "'" + eightyAccents + "'..."},
      {"\xE2\x80\xA6 \xF0\x9F\x98\x80", "'\xE2\x80\xA6 \xF0\x9F\x98\x80'"},  // …, an emoji
      {"\xFF\xC3(\xC0\x80\xED\xA0\x80", "'\\xFF\\xC3(\\xC0\\x80\\xED\\xA0\\x80'"},  // not UTF-8
      {"\xC2\x85", "'\\xC2\\x85'"},  // a C1 control character
      {"\xE2\x80", "'\\xE2\\x80'"},  // cut short
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteForMessage(c.text), c.quoted) << c.quoted;
  // Two quotes, 80 NULs written as four characters each, and three dots: 325. The limit counts
  // characters of the input, not of the escaped output.
  EXPECT_EQ(QuoteForMessage(std::string(1 << 20, '\0')).size(), 2 + 80 * 4 + 3) << "a huge line of NULs";
}
