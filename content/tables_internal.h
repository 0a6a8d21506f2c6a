// The decoded tables of one language, shared by the text and language
// lookups of this folder; not offered to the other layers.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/content.h"

namespace content {

struct Table {
  const EmbeddedLanguage* language = nullptr;
  std::unique_ptr<char16_t[]> texts;  // every text of the language, end to end
  std::vector<ContentFile> files;
  // The texts by name (the first of a name, as a search in order finds it):
  // a paint looks texts up by name, some of them on every repaint.
  std::unordered_map<std::string_view, std::u16string_view> byName;
  std::unordered_map<std::u16string_view, std::u16string_view> strings;  // key: see EmbeddedString
};

const Table& LanguageTable(std::size_t index);
const Table& CurrentTable();
bool UseLanguageIndex(std::size_t index);

}  // namespace content
