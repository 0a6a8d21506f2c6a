#include "content/content.h"

#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/language.h"
#include "content/tables_internal.h"
#include "platform/resources.h"

namespace content {

namespace {

std::unique_ptr<Table> Decode(const EmbeddedLanguage& embedded) {
  static_assert(std::endian::native == std::endian::little, "the texts are embedded as little-endian units");
  const std::vector<unsigned char> bytes = platform::resources::Inflate(
      {embedded.deflated, embedded.deflatedSize, embedded.units * sizeof(char16_t)}, "text tables");
  auto t = std::make_unique<Table>();
  t->language = &embedded;
  // Copied whole, not filled first: the tables are large and read at the start.
  t->texts.reset(new char16_t[embedded.units]);
  std::memcpy(t->texts.get(), bytes.data(), bytes.size());
  const std::u16string_view all(t->texts.get(), embedded.units);
  for (const EmbeddedFile& f : embedded.files) t->files.push_back({f.name, all.substr(f.offset, f.length)});
  for (const ContentFile& f : t->files) t->byName.emplace(f.name, f.text);
  for (const EmbeddedString& s : embedded.strings)
    t->strings.emplace(all.substr(s.keyOffset, s.keyLength), all.substr(s.textOffset, s.textLength));
  return t;
}

std::size_t& CurrentIndex() {
  static std::size_t index = 0;
  return index;
}

}  // namespace

const Table& LanguageTable(std::size_t index) {
  // Each language is inflated when it is first used and kept for the run.
  static std::vector<std::unique_ptr<Table>> tables(EmbeddedLanguages().size());
  if (!tables[index]) tables[index] = Decode(EmbeddedLanguages()[index]);
  return *tables[index];
}

const Table& CurrentTable() { return LanguageTable(CurrentIndex()); }

bool UseLanguageIndex(std::size_t index) {
  if (index >= EmbeddedLanguages().size()) return false;
  CurrentIndex() = index;
  return true;
}

std::span<const ContentFile> AllFiles() { return CurrentTable().files; }

std::u16string_view Text(std::string_view name) {
  const auto& byName = CurrentTable().byName;
  const auto found = byName.find(name);
  return found == byName.end() ? std::u16string_view() : found->second;
}

}  // namespace content
