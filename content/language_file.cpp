/*
 * Splits a language file into its sections without copying: each Section views the caller's bytes,
 * which must outlive it. One malformed section rejects the whole file.
 */
#include "content/language_file.h"

namespace content::language_file {

namespace {

std::string_view Text(std::span<const unsigned char> bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

std::optional<std::vector<Section>> ReadSections(std::span<const unsigned char> file) {
  if (file.size() < kMagic.size() || Text(file.first(kMagic.size())) != kMagic) return std::nullopt;
  std::vector<Section> sections;
  std::span<const unsigned char> rest = file.subspan(kMagic.size());
  while (!rest.empty()) {
    // The kind, the name's length, the name and the bytes' length.
    if (rest.size() < 5) return std::nullopt;
    const std::size_t nameLength = rest[4];
    if (rest.size() < 5 + nameLength + 4) return std::nullopt;
    const std::size_t size = Number(rest.subspan(5 + nameLength));
    // Compared by subtraction, which the check above keeps from going below zero; adding a huge
    // size to the header's length could wrap around where std::size_t has 32 bits.
    if (size > rest.size() - (5 + nameLength + 4)) return std::nullopt;
    sections.push_back({Text(rest.first(4)), Text(rest.subspan(5, nameLength)), rest.subspan(5 + nameLength + 4, size)});
    rest = rest.subspan(5 + nameLength + 4 + size);
  }
  return sections;
}

}  // namespace content::language_file
