// Writes byte and text data as C++ literals for the generated sources.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace tools {

// Bytes as a narrow string literal split over lines; every byte that is not
// plain printable ASCII becomes a three-digit octal escape.
inline void WriteByteLiteral(std::FILE* out, std::string_view bytes) {
  std::fputs("\"", out);
  int column = 0;
  for (unsigned char c : bytes) {
    if (column > 100) {
      std::fputs("\"\n\"", out);
      column = 0;
    }
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
      std::fputc(c, out);
      ++column;
    } else {
      std::fprintf(out, "\\%03o", c);
      column += 4;
    }
  }
  std::fputs("\"", out);
}

// UTF-16 text as a u"" literal: printable ASCII as is, the rest as hex
// escapes (the literal is split where a hex digit follows an escape).
inline void WriteTextLiteral(std::FILE* out, std::u16string_view text) {
  auto isHex = [](char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
  };
  std::fputs("u\"", out);
  int column = 0;
  bool afterEscape = false;
  for (char16_t c : text) {
    if (column > 100 || (afterEscape && isHex(c))) {
      std::fputs(column > 100 ? "\"\n    u\"" : "\" u\"", out);
      column = 0;
    }
    afterEscape = false;
    if (c == u'\n') {
      std::fputs("\\n", out);
      column += 2;
    } else if (c >= 0x20 && c < 0x7F && c != u'"' && c != u'\\' && c != u'?') {
      std::fputc(static_cast<char>(c), out);
      ++column;
    } else {
      std::fprintf(out, "\\x%04x", static_cast<unsigned>(c));
      column += 6;
      afterEscape = true;
    }
  }
  std::fputs("\"", out);
}

}  // namespace tools
