// The program's text tables: plain UTF-8 files under content/, embedded at
// build time (deflated UTF-16) in English and in every language a PO file
// under po/ translates them to, decoded on first use and found by their path
// below content/. The interface strings of a language come with its tables.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace content {

struct ContentFile {
  const char* name;
  std::u16string_view text;
};

// The current language's files.
std::span<const ContentFile> AllFiles();

// The tables as tools/embedtext embeds them, one entry a language, English
// first: where each file's text and each interface string lies in the
// language's UTF-16 units, which are deflated as one zlib stream.
struct EmbeddedFile {
  const char* name;
  std::size_t offset;
  std::size_t length;
};
struct EmbeddedString {
  std::size_t keyOffset;  // the context, U+0004 and the English message; or the message alone
  std::size_t keyLength;
  std::size_t textOffset;  // the translation; plural forms separated by U+0000
  std::size_t textLength;
};
struct EmbeddedLanguage {
  const char* code;         // "en", "de", ...
  const char* name;         // in the language itself: "Deutsch"
  const char* pluralForms;  // gettext's plural expression of n, e.g. "n != 1"
  int pluralCount;
  std::span<const EmbeddedFile> files;
  std::span<const EmbeddedString> strings;  // sorted by key
  const unsigned char* deflated;
  std::size_t deflatedSize;
  std::size_t units;
};
std::span<const EmbeddedLanguage> EmbeddedLanguages();

// The text of a file in the current language, e.g. Text("help/intro.txt");
// empty when there is none.
std::u16string_view Text(std::string_view name);

}  // namespace content
