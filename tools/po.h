// Reads and writes GNU gettext PO files, as far as the program's build needs
// them: entries with an optional context, a message, an optional plural and
// their translations; flags ("fuzzy") and comments kept for the reader.
#pragma once

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tools::po {

struct Entry {
  std::string context;        // msgctxt, empty when none
  std::string id;             // msgid (UTF-8, escapes resolved)
  std::string plural;         // msgid_plural, empty when none
  std::vector<std::string> translations;  // msgstr, or msgstr[0..n-1]
  std::vector<std::string> references;    // the "#:" lines' places, e.g. "shell/home.cpp"
  bool fuzzy = false;
  bool obsolete = false;      // a "#~" entry
};

struct Catalogue {
  std::vector<Entry> entries;  // in file order; the header (empty msgid) included
  // The header's field, e.g. Field("Plural-Forms"); empty when absent.
  std::string Field(std::string_view name) const;
};

// The catalogue in text, or the first fault with its line number.
std::optional<Catalogue> Parse(std::string_view text, std::string* fault);

// The key a translation is found by: context and message.
inline std::pair<std::string, std::string> KeyOf(const Entry& e) { return {e.context, e.id}; }

// A message as a PO string literal (quotes and escapes; long or multi-line
// messages split over lines after an empty first line, as msgmerge does).
std::string Quote(std::string_view text);

}  // namespace tools::po
