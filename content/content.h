// The program's text tables: plain UTF-8 files under content/, embedded at
// build time as UTF-16 and found by their path below content/.
#pragma once

#include <span>
#include <string_view>

namespace content {

struct ContentFile {
  const char* name;
  std::u16string_view text;
};

std::span<const ContentFile> AllFiles();

// The text of a file, e.g. Text("help/intro.txt"); empty when there is none.
std::u16string_view Text(std::string_view name);

}  // namespace content
