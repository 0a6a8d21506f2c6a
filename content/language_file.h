// A language's data as one file (tools/embedtext writes it): the program
// embeds its languages in this form, and the web site fetches its other
// languages as files of it (lang/de.bin). The file is a list of sections,
// each a kind, a name and its bytes, so that a new kind of data can travel
// in the same file; a reader takes the kinds it knows and skips the rest.
//
//   file:    the magic "MMLANG", the version (one byte, 1), a zero byte,
//            then sections to the end of the file
//   section: the kind (four ASCII letters), the name's length (one byte),
//            the name (UTF-8), the bytes' length (four bytes, little-endian)
//            and the bytes
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace content::language_file {

inline constexpr std::string_view kMagic{"MMLANG\x01\x00", 8};

// The kinds of section there are.
// The language: named by its code ("de"); its bytes are the language's own
// name ("Deutsch"), its number of plural forms in decimal and gettext's
// plural expression of n ("n != 1"), each ended by a zero byte.
inline constexpr std::string_view kInfo = "INFO";
// The texts under content/ and the interface strings: the size they
// inflate to (four bytes, little-endian) and a zlib stream of
//   the number of files, of strings and of UTF-16 units (four bytes each),
//   per file the offset and length of its text in the units,
//   per string the offset and length of its key and of its translation,
//   each file's name ended by a zero byte,
//   the UTF-16 units, little-endian.
// A key is the message, or its context, U+0004 and the message; the
// plural forms of a translation are separated by U+0000.
inline constexpr std::string_view kTexts = "TEXT";
// The web page's own words: a JSON object from each English text to its
// translation (UTF-8). Only the page reads it.
inline constexpr std::string_view kPageWords = "PAGE";
// The language's own versions of the pictures that draw words: a pack as
// tools/bitmapgen writes it (platform/resources.h), for a program that does
// not embed the language's pictures (the web's).
inline constexpr std::string_view kPictures = "PICT";

struct Section {
  std::string_view kind;
  std::string_view name;
  std::span<const unsigned char> bytes;
};

// The sections of a file; nothing when it is not one of these files or is
// cut short.
std::optional<std::vector<Section>> ReadSections(std::span<const unsigned char> file);

// A little-endian number of four bytes at the start of bytes (which holds
// them).
inline std::uint32_t Number(std::span<const unsigned char> bytes) {
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace content::language_file
