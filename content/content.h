// The program's text tables: plain UTF-8 files under content/, embedded at
// build time (deflated UTF-16), decoded on first use and found by their path
// below content/.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace content {

struct ContentFile {
  const char* name;
  std::u16string_view text;
};

std::span<const ContentFile> AllFiles();

// The tables as tools/embedtext embeds them: where each file's text lies in
// the UTF-16 units of all texts, which are deflated as one zlib stream.
struct EmbeddedFile {
  const char* name;
  std::size_t offset;
  std::size_t length;
};
struct EmbeddedTexts {
  std::span<const EmbeddedFile> files;
  const unsigned char* deflated;
  std::size_t deflatedSize;
  std::size_t units;
};
EmbeddedTexts Embedded();

// The text of a file, e.g. Text("help/intro.txt"); empty when there is none.
std::u16string_view Text(std::string_view name);

}  // namespace content
