#include "content/content.h"

#include <bit>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/resources.h"

namespace content {

namespace {

struct Table {
  std::u16string texts;
  std::vector<ContentFile> files;
  // The texts by name (the first of a name, as a search in order finds it):
  // a paint looks texts up by name, some of them on every repaint.
  std::unordered_map<std::string_view, std::u16string_view> byName;
};

const Table& Decoded() {
  static const Table table = [] {
    static_assert(std::endian::native == std::endian::little, "the texts are embedded as little-endian units");
    const EmbeddedTexts embedded = Embedded();
    const std::vector<unsigned char> bytes = platform::resources::Inflate(
        {embedded.deflated, embedded.deflatedSize, embedded.units * sizeof(char16_t)}, "text tables");
    Table t;
    t.texts.resize(embedded.units);
    std::memcpy(t.texts.data(), bytes.data(), bytes.size());
    const std::u16string_view all = t.texts;
    for (const EmbeddedFile& f : embedded.files) t.files.push_back({f.name, all.substr(f.offset, f.length)});
    for (const ContentFile& f : t.files) t.byName.emplace(f.name, f.text);
    return t;
  }();
  return table;
}

}  // namespace

std::span<const ContentFile> AllFiles() { return Decoded().files; }

std::u16string_view Text(std::string_view name) {
  const auto& byName = Decoded().byName;
  const auto found = byName.find(name);
  return found == byName.end() ? std::u16string_view() : found->second;
}

}  // namespace content
