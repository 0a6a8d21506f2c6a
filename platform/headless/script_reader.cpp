/*
 * Cuts lines out of one buffer that never grows. Next and Fill share three offsets, kept in the
 * order start_ <= scanned_ <= end_: Next moves the first two forward, and Fill shifts the held
 * bytes to the front and appends one read. Callers take lines until NeedBytes, call Fill once and
 * ask again.
 */
#include "platform/headless/script_reader.h"

#include <cstdio>
#include <cstring>

namespace platform::headless {

// Next asks for bytes only while at most kMaxLineBytes are held, so Fill then has room for at
// least kReadBytes.
ScriptReader::ScriptReader(ByteSource source)
    : source_(std::move(source)), buffer_(kMaxLineBytes + kReadBytes) {}

ScriptReader::Status ScriptReader::Next(std::string_view& line) {
  if (refused_) return Status::TooLong;
  const char* base = buffer_.data();
  // Stays at end_ for a last line without a line end and for a line already past the limit.
  std::size_t lineEnd = end_;
  if (const void* newline = std::memchr(base + scanned_, '\n', end_ - scanned_)) {
    lineEnd = static_cast<std::size_t>(static_cast<const char*>(newline) - base);
  } else if (!ended_ && end_ - start_ <= kMaxLineBytes) {
    // The next search starts at the bytes still to come.
    scanned_ = end_;
    return Status::NeedBytes;
  } else if (start_ == end_) {
    return Status::End;
  }
  // Counted before the length check, so an error names the refused line itself.
  ++lineNumber_;
  if (lineEnd - start_ > kMaxLineBytes) {
    refused_ = true;
    return Status::TooLong;
  }
  line = std::string_view(base + start_, lineEnd - start_);
  // Steps over the line end if there is one; otherwise everything is taken and the next call
  // returns End.
  start_ = scanned_ = lineEnd < end_ ? lineEnd + 1 : end_;
  return Status::Line;
}

void ScriptReader::Fill() {
  if (ended_ || refused_) return;
  if (start_ > 0) {
    // Only the unfinished line moves, and only once: lines finish in place.
    std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
    end_ -= start_;
    scanned_ -= start_;
    start_ = 0;
  }
  const std::size_t room = buffer_.size() - end_;
  if (room == 0) return;  // whole lines are waiting to be taken
  const long got = source_(buffer_.data() + end_, room);
  // After an error too, the bytes held still come out as a last line.
  if (got <= 0) ended_ = true;
  else end_ += static_cast<std::size_t>(got);
}

std::string_view ScriptReader::RefusedStart() const {
  if (!refused_) return {};
  return std::string_view(buffer_.data() + start_, end_ - start_);
}

namespace {

// The length of the UTF-8 sequence for a printable character starting at
// text[at], or 0 when the byte there is to be escaped.
std::size_t PrintableSequence(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead >= 0x20 && lead < 0x7F) return 1;
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return 0;
  // Keeps the lead byte's payload bits: for C3 A9 the mask is 0x1F, giving 3, and the loop makes
  // (3 << 6) | 0x29 = 0xE9.
  char32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  // Indexed by length, this refuses overlong forms: C0 80 decodes to 0, below 0x80.
  const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool valid = code >= shortest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
  // C1 control characters are escaped like the C0 ones.
  return valid && code >= 0xA0 ? length : 0;
}

}  // namespace

std::string QuoteForMessage(std::string_view text, std::size_t maxCharacters) {
  std::string out = "'";
  std::size_t at = 0;
  // An escape counts as one character, however many it prints.
  for (std::size_t characters = 0; at < text.size() && characters < maxCharacters; ++characters) {
    const char c = text[at];
    if (c == '\\' || c == '\'') {
      out += '\\';
      out += c;
      ++at;
    } else if (const std::size_t length = PrintableSequence(text, at)) {
      out.append(text.substr(at, length));
      at += length;
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(c));
      out += escape;
      ++at;
    }
  }
  out += '\'';
  if (at < text.size()) out += "...";
  return out;
}

}  // namespace platform::headless
