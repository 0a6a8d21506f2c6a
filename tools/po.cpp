/*
 * Turns gettext PO text into a list of entries, and message text back into PO string literals.
 * Parse walks the text line by line and gathers flags, references and strings into one pending
 * entry, which joins the catalogue once a blank line, a later comment, a new message or the end of
 * the text closes it. ReadLiteral resolves the escapes that Quote writes. The first fault ends the
 * parse with no catalogue. Field looks a value up in the header, which is stored as an ordinary
 * entry.
 */
#include "tools/po.h"

#include <cctype>

namespace tools::po {

namespace {

// A C-style string literal's contents at the start of rest (after the
// opening quote was seen), escapes resolved; false on a fault.
bool ReadLiteral(std::string_view line, std::string& into) {
  // The length test matters for a lone quote, which would otherwise count as both the opening and
  // the closing one.
  if (line.size() < 2 || line.front() != '"' || line.back() != '"') return false;
  const std::string_view body = line.substr(1, line.size() - 2);
  for (std::size_t i = 0; i < body.size(); ++i) {
    char c = body[i];
    if (c == '"') return false;
    if (c != '\\') {
      into += c;
      continue;
    }
    // A backslash may not be the last character of the body: in "abc\" it would escape the closing
    // quote.
    if (++i == body.size()) return false;
    switch (body[i]) {
      case 'n': into += '\n'; break;
      case 't': into += '\t'; break;
      case 'r': into += '\r'; break;
      case '"': into += '"'; break;
      case '\\': into += '\\'; break;
      default: return false;
    }
  }
  return true;
}

// Returns a view into the same characters, so it lives no longer than they do. The casts are
// needed because isspace is undefined for negative values, which UTF-8 bytes can be where char is
// signed.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The places of a "#:" line, separated by white space.
void AddReferences(std::string_view places, std::vector<std::string>& into) {
  while (!(places = Trim(places)).empty()) {
    const std::size_t end = places.find_first_of(" \t");
    into.emplace_back(places.substr(0, end));
    places.remove_prefix(end == std::string_view::npos ? places.size() : end);
  }
}

}  // namespace

std::string Catalogue::Field(std::string_view name) const {
  for (const Entry& e : entries) {
    if (!e.id.empty() || !e.context.empty() || e.translations.empty()) continue;
    std::string_view header = e.translations[0];
    while (!header.empty()) {
      const std::size_t end = header.find('\n');
      const std::string_view line = header.substr(0, end);
      // The colon must follow at once, so asking for "Plural" does not match "Plural-Forms: ...".
      // The size test keeps that index inside the line.
      if (line.size() > name.size() && line.substr(0, name.size()) == name && line[name.size()] == ':')
        return std::string(Trim(line.substr(name.size() + 1)));
      if (end == std::string_view::npos) break;
      header.remove_prefix(end + 1);
    }
  }
  return {};
}

std::optional<Catalogue> Parse(std::string_view text, std::string* fault) {
  Catalogue catalogue;
  Entry entry;
  bool started = false;   // a keyword line of the entry was read
  // Points into the pending entry, so it must be set again whenever the translations vector
  // changes and cleared when the entry is closed.
  std::string* target = nullptr;  // where continuation lines go
  int lineNumber = 0;
  auto finish = [&] {
    if (started) catalogue.entries.push_back(std::move(entry));
    entry = Entry();
    started = false;
    target = nullptr;
  };
  auto fail = [&](const char* what) -> std::optional<Catalogue> {
    if (fault) *fault = "line " + std::to_string(lineNumber) + ": " + what;
    return std::nullopt;
  };
  // A UTF-8 byte order mark would otherwise hide the first line's "#" or keyword.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = Trim(line);
    bool obsolete = false;
    // With the marker removed, the rest goes through the same steps as a live line; a bare "#~"
    // then acts as a blank one.
    if (line.substr(0, 2) == "#~") {
      obsolete = true;
      line = Trim(line.substr(2));
    }
    if (line.empty()) {
      // Flags and references gathered without a keyword after them are dropped here too.
      finish();
      continue;
    }
    if (line[0] == '#') {
      if (started && target) finish();  // a comment starts the next entry
      if (line.substr(0, 2) == "#," && line.find("fuzzy") != std::string_view::npos) entry.fuzzy = true;
      if (line.substr(0, 2) == "#:") AddReferences(line.substr(2), entry.references);
      continue;
    }
    if (line[0] == '"') {
      if (!target) return fail("a string outside an entry");
      if (!ReadLiteral(line, *target)) return fail("a malformed string");
      continue;
    }
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return fail("a keyword without a string");
    const std::string_view keyword = line.substr(0, space);
    const std::string_view literal = Trim(line.substr(space + 1));
    // A new entry may begin without the blank line between.
    if ((keyword == "msgctxt" || keyword == "msgid") && !entry.translations.empty()) finish();
    started = true;
    // Set after any finish() above, so the mark lands on the new entry; one "#~" keyword line
    // marks the whole entry.
    entry.obsolete = entry.obsolete || obsolete;
    if (keyword == "msgctxt") target = &entry.context;
    else if (keyword == "msgid") target = &entry.id;
    else if (keyword == "msgid_plural") target = &entry.plural;
    else if (keyword == "msgstr") {
      entry.translations.assign(1, std::string());
      target = &entry.translations[0];
    } else if (keyword.substr(0, 7) == "msgstr[" && keyword.back() == ']') {
      // For "msgstr[1]", nine characters long, this takes one character from position 7: "1".
      const std::string_view index = keyword.substr(7, keyword.size() - 8);
      if (index.empty() || index.find_first_not_of("0123456789") != std::string_view::npos)
        return fail("a malformed plural index");
      const std::size_t n = std::stoul(std::string(index));
      // Forms must count up from 0: after msgstr[0] the size is 1, so msgstr[2] is refused.
      if (n != entry.translations.size()) return fail("plural forms out of order");
      entry.translations.emplace_back();
      target = &entry.translations.back();
    } else {
      return fail("an unknown keyword");
    }
    if (!ReadLiteral(literal, *target)) return fail("a malformed string");
  }
  // The last entry may have no blank line after it.
  finish();
  return catalogue;
}

std::string Quote(std::string_view text) {
  auto escaped = [](std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
      switch (c) {
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
      }
    }
    return out + "\"";
  };
  // Text whose only newline is its last character stays on one line, as does empty text. "a\nb"
  // becomes three literals: an empty one, "a\n" and "b".
  if (text.find('\n') == std::string_view::npos || text.find('\n') == text.size() - 1) return escaped(text);
  std::string out = "\"\"";
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::size_t take = end == std::string_view::npos ? text.size() : end + 1;
    out += "\n" + escaped(text.substr(0, take));
    text.remove_prefix(take);
  }
  return out;
}

}  // namespace tools::po
