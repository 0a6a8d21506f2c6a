#include "content/content.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/language.h"
#include "content/language_file.h"
#include "content/tables_internal.h"
#include "platform/resources.h"

namespace content {

namespace {

using language_file::Number;

// Far more than any language's texts need: a file that claims more is
// refused before anything is allocated for it.
constexpr std::size_t kMostTextBytes = std::size_t{64} << 20;

std::string_view Text(std::span<const unsigned char> bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The information section: the language's own name, its number of plural
// forms and their expression, each ended by a zero byte.
bool ReadInfo(const language_file::Section& section, Language& into) {
  std::string_view rest = Text(section.bytes);
  std::string_view fields[3];
  for (std::string_view& field : fields) {
    const std::size_t end = rest.find('\0');
    if (end == std::string_view::npos) return false;
    field = rest.substr(0, end);
    rest.remove_prefix(end + 1);
  }
  into.code = section.name;
  into.name = fields[0];
  into.pluralCount = fields[1].size() == 1 && fields[1][0] >= '1' && fields[1][0] <= '6' ? fields[1][0] - '0' : 0;
  into.pluralForms = fields[2];
  return !into.code.empty() && !into.name.empty() && into.pluralCount > 0 &&
         EvaluatePlural(into.pluralForms, 1) >= 0;
}

// The language a file tells of, with its text section; nothing when the
// file lacks either.
std::optional<Language> ReadLanguage(std::span<const unsigned char> file) {
  const auto sections = language_file::ReadSections(file);
  if (!sections) return std::nullopt;
  Language language;
  bool informed = false;
  for (const language_file::Section& s : *sections) {
    if (s.kind == language_file::kInfo) informed = ReadInfo(s, language);
    else if (s.kind == language_file::kTexts) language.texts = s.bytes;
  }
  if (!informed || language.texts.empty()) return std::nullopt;
  return language;
}

// Reads numbers of four bytes in turn; false once it has run past the end.
class NumberReader {
 public:
  explicit NumberReader(std::span<const unsigned char> bytes) : bytes_(bytes) {}
  std::size_t Next() {
    if (bytes_.size() - at_ < 4) {
      ok_ = false;
      return 0;
    }
    at_ += 4;
    return Number(bytes_.subspan(at_ - 4));
  }
  bool ok() const { return ok_; }
  std::size_t at() const { return at_; }

 private:
  std::span<const unsigned char> bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// The text section decoded, every offset checked against what is there;
// nothing when it does not hold together.
std::unique_ptr<Table> DecodeTexts(std::span<const unsigned char> section) {
  static_assert(std::endian::native == std::endian::little, "the texts are stored as little-endian units");
  if (section.size() < 4 || Number(section) > kMostTextBytes) return nullptr;
  const auto bytes = platform::resources::TryInflate({section.data() + 4, section.size() - 4, Number(section)});
  if (!bytes) return nullptr;
  NumberReader read(*bytes);
  const std::size_t fileCount = read.Next(), stringCount = read.Next(), units = read.Next();
  // Each file has two numbers and a name of at least its zero byte, each
  // string four numbers.
  const std::size_t indexBytes = 12 + fileCount * 8 + stringCount * 16;
  if (!read.ok() || fileCount > bytes->size() || stringCount > bytes->size() || units > bytes->size() ||
      indexBytes + fileCount + units * 2 > bytes->size())
    return nullptr;
  auto t = std::make_unique<Table>();
  std::vector<std::pair<std::size_t, std::size_t>> fileRanges(fileCount);
  for (auto& [offset, length] : fileRanges) offset = read.Next(), length = read.Next();
  std::vector<std::size_t> stringRanges(stringCount * 4);
  for (std::size_t& n : stringRanges) n = read.Next();
  const std::size_t unitsAt = bytes->size() - units * 2;
  t->names.assign(reinterpret_cast<const char*>(bytes->data()) + read.at(), unitsAt - read.at());
  // Copied whole, not filled first: the tables are large and read at the start.
  t->texts.reset(new char16_t[units]);
  std::memcpy(t->texts.get(), bytes->data() + unitsAt, units * 2);
  const std::u16string_view all(t->texts.get(), units);
  auto fits = [&](std::size_t offset, std::size_t length) { return offset <= units && length <= units - offset; };
  std::size_t nameAt = 0;
  for (const auto& [offset, length] : fileRanges) {
    const std::size_t end = t->names.find('\0', nameAt);
    if (end == std::string::npos || !fits(offset, length)) return nullptr;
    t->files.push_back({t->names.c_str() + nameAt, all.substr(offset, length)});
    nameAt = end + 1;
  }
  if (nameAt != t->names.size()) return nullptr;
  for (const ContentFile& f : t->files) t->byName.emplace(f.name, f.text);
  for (std::size_t i = 0; i < stringRanges.size(); i += 4) {
    if (!fits(stringRanges[i], stringRanges[i + 1]) || !fits(stringRanges[i + 2], stringRanges[i + 3])) return nullptr;
    t->strings.emplace(all.substr(stringRanges[i], stringRanges[i + 1]), all.substr(stringRanges[i + 2], stringRanges[i + 3]));
  }
  return t;
}

// The embedded languages are built with the program: one that does not
// read is a fault of the build, not something to run on.
[[noreturn]] void AbortOnBrokenLanguage(std::size_t index) {
  std::fprintf(stderr, "mindmirror: the embedded language %zu does not decode; the build is broken\n", index);
  std::abort();
}

std::vector<std::unique_ptr<Language>>& AllLanguages() {
  static std::vector<std::unique_ptr<Language>> languages = [] {
    std::vector<std::unique_ptr<Language>> embedded;
    for (const std::span<const unsigned char> file : EmbeddedLanguageFiles()) {
      std::optional<Language> language = ReadLanguage(file);
      if (!language) AbortOnBrokenLanguage(embedded.size());
      embedded.push_back(std::make_unique<Language>(std::move(*language)));
    }
    return embedded;
  }();
  return languages;
}

std::size_t& CurrentIndex() {
  static std::size_t index = 0;
  return index;
}

}  // namespace

const std::vector<std::unique_ptr<Language>>& Languages() { return AllLanguages(); }

const Language* AddLanguageFile(std::span<const unsigned char> file) {
  std::vector<unsigned char> bytes(file.begin(), file.end());
  std::optional<Language> language = ReadLanguage(bytes);
  if (!language) return nullptr;
  for (const auto& known : AllLanguages())
    if (known->code == language->code) return known.get();
  // The texts point into the bytes, which keep their place when moved.
  language->file = std::move(bytes);
  language->table = DecodeTexts(language->texts);
  if (!language->table) return nullptr;
  // Pictures that do not decode leave the language its English ones.
  const auto sections = language_file::ReadSections(language->file);
  for (const language_file::Section& s : *sections)
    if (s.kind == language_file::kPictures)
      platform::resources::AddPicturePack(language->code, std::vector<unsigned char>(s.bytes.begin(), s.bytes.end()));
  return AllLanguages().emplace_back(std::make_unique<Language>(std::move(*language))).get();
}

const Language& CurrentLanguageInfo() { return *AllLanguages()[CurrentIndex()]; }

const Table& CurrentTable() {
  Language& language = *AllLanguages()[CurrentIndex()];
  if (!language.table) {
    language.table = DecodeTexts(language.texts);
    if (!language.table) AbortOnBrokenLanguage(CurrentIndex());
  }
  return *language.table;
}

bool UseLanguageIndex(std::size_t index) {
  if (index >= AllLanguages().size()) return false;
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
