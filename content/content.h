// The program's text tables: plain UTF-8 files under content/, embedded at
// build time (deflated UTF-16) in English and in every language a PO file
// under po/ translates them to, or handed over at run time in a language's
// file; decoded on first use and found by their path below content/. The
// interface strings of a language come with its tables.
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

// The languages built in, English first, each as the bytes of its language
// file (content/language_file.h), as tools/embedtext embeds them.
std::span<const std::span<const unsigned char>> EmbeddedLanguageFiles();

// The text of a file in the current language, e.g. Text("help/intro.txt");
// empty when there is none.
std::u16string_view Text(std::string_view name);

}  // namespace content
