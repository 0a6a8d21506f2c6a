// The languages the program speaks and the decoded tables of each, shared
// by the text and language lookups of this folder; not offered to the
// other layers.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/content.h"

namespace content {

struct Table {
  std::unique_ptr<char16_t[]> texts;  // every text of the language, end to end
  std::string names;  // the files' names, each ended by a zero byte
  std::vector<ContentFile> files;
  // The texts by name (the first of a name, as a search in order finds it):
  // a paint looks texts up by name, some of them on every repaint.
  std::unordered_map<std::string_view, std::u16string_view> byName;
  // Key: the message, or its context, U+0004 and the message; the plural
  // forms of a translation are separated by U+0000.
  std::unordered_map<std::u16string_view, std::u16string_view> strings;
};

// A language as its file tells it; its tables are decoded on first use and
// kept for the run, as are the languages themselves (lookups hand out
// views of them).
struct Language {
  std::string code;         // "en", "de", ...
  std::string name;         // in the language itself: "Deutsch"
  std::string pluralForms;  // gettext's plural expression of n, e.g. "n != 1"
  long pluralCount = 2;
  std::span<const unsigned char> texts;  // the file's text section
  std::vector<unsigned char> file;       // a file handed over at run time (an embedded one stays where it is)
  std::unique_ptr<Table> table;
};

// The languages, the built-in ones first in their order.
const std::vector<std::unique_ptr<Language>>& Languages();
// Reads a language's file and adds the language, its tables decoded; a
// language the program speaks already stays as it is. The language of the
// file, or null when the file cannot be read (nothing is added).
const Language* AddLanguageFile(std::span<const unsigned char> file);

const Table& CurrentTable();
const Language& CurrentLanguageInfo();
bool UseLanguageIndex(std::size_t index);

}  // namespace content
