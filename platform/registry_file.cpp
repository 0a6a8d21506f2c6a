#include "platform/registry_file.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/internal.h"

namespace platform::registry {

namespace {

constexpr std::u16string_view kHeader = u"Windows Registry Editor Version 5.00";
constexpr std::u16string_view kOldHeader = u"REGEDIT4";
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The form under which names are compared and indexed.
std::u16string Folded(std::u16string_view name) {
  std::u16string folded(name);
  for (char16_t& c : folded)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return folded;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

void SkipBlanks(std::u16string_view& s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
}

std::u16string_view Trim(std::u16string_view s) {
  SkipBlanks(s);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// What may follow a complete item on its line: blanks, then nothing or a
// comment.
bool OnlyCommentLeft(std::u16string_view s) {
  SkipBlanks(s);
  return s.empty() || s.front() == u';';
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Reads up to `most` hex digits from the front of s; -1 when there is none.
long long ReadHexNumber(std::u16string_view& s, std::size_t most) {
  long long number = -1;
  for (std::size_t n = 0; n < most && !s.empty() && HexDigit(s.front()) >= 0; ++n) {
    number = (number < 0 ? 0 : number * 16) + HexDigit(s.front());
    s.remove_prefix(1);
  }
  return number;
}

// What may pad a file after its text: NULs (a file system that extended
// the file, a copy rounded up to a block) and a DOS end-of-file mark
// (Ctrl-Z). The registry editor stops reading at them.
bool IsPadding(char16_t c) { return c == 0 || c == 0x1A; }

std::u16string DecodeText(std::string_view bytes) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    // A padding byte may follow the last whole unit.
    if (bytes.size() % 2 && IsPadding(static_cast<unsigned char>(bytes.back()))) bytes.remove_suffix(1);
    std::u16string wide((bytes.size() - 2) / 2, u'\0');
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(wide.data(), bytes.data() + 2, wide.size() * 2);
    } else {
      for (std::size_t i = 0; i < wide.size(); ++i)
        wide[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 + 2 * i]) |
                                        (static_cast<unsigned char>(bytes[3 + 2 * i]) << 8));
    }
    // Half a unit at the end is a cut character.
    if (bytes.size() % 2) wide += u'\uFFFD';
    while (!wide.empty() && IsPadding(wide.back())) wide.pop_back();
    return wide;
  }
  while (!bytes.empty() && IsPadding(static_cast<unsigned char>(bytes.back()))) bytes.remove_suffix(1);
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return FromUtf8(bytes);
}

// The text's physical lines, each without its line end (LF or CRLF).
class Lines {
 public:
  explicit Lines(std::u16string_view text) : text_(text) {}
  // ended tells whether the line had a line end, which only the last line
  // of a text can lack.
  bool Next(std::u16string_view& line, bool& ended) {
    if (pos_ >= text_.size()) return false;
    std::size_t end = text_.find(u'\n', pos_);
    ended = end != std::u16string_view::npos;
    if (!ended) end = text_.size();
    line = text_.substr(pos_, end - pos_);
    // A CR alone at the very end is a line end whose LF went missing.
    if (!line.empty() && line.back() == u'\r') {
      line.remove_suffix(1);
      ended = true;
    }
    pos_ = end + 1;
    return true;
  }

 private:
  std::u16string_view text_;
  std::size_t pos_ = 0;
};

// Reads a quoted string at the front of s, which ends up after the closing
// quote. \\ and \" stand for \ and "; any other backslash stays as written.
bool ReadQuoted(std::u16string_view& s, std::u16string& text) {
  if (s.empty() || s.front() != u'"') return false;
  s.remove_prefix(1);
  while (!s.empty()) {
    const char16_t c = s.front();
    s.remove_prefix(1);
    if (c == u'"') return true;
    if (c == u'\\' && !s.empty() && (s.front() == u'\\' || s.front() == u'"')) {
      text += s.front();
      s.remove_prefix(1);
    } else {
      text += c;
    }
  }
  return false;
}

// The bytes of hex data, from s on to the end of the value: over further
// lines after a continuation backslash (blank and comment lines between
// them skipped), up to the end of a line or a comment. The last line of the
// text may lack its line end, as an editor that strips the final newline
// leaves it; a value that the text cuts off (it ends after a continuation,
// after a comma, or inside a byte) is no value.
bool ReadHexBytes(std::u16string_view s, bool ended, Lines& lines, std::vector<BYTE>& bytes) {
  bool separated = true;  // at the start, or after a comma
  std::size_t lastDigits = 0;
  while (true) {
    SkipBlanks(s);
    if (s.empty()) return ended || (lastDigits == 2 && !separated);
    if (s.front() == u';') return true;
    if (s.front() == u'\\') {
      s.remove_prefix(1);
      if (!separated || !OnlyCommentLeft(s)) return false;
      do {
        if (!lines.Next(s, ended)) return false;
        SkipBlanks(s);
      } while (s.empty() || s.front() == u';');
      continue;
    }
    if (!separated) return false;
    const std::size_t before = s.size();
    const long long byte = ReadHexNumber(s, 2);
    if (byte < 0) return false;
    lastDigits = before - s.size();
    bytes.push_back(static_cast<BYTE>(byte));
    SkipBlanks(s);
    separated = !s.empty() && s.front() == u',';
    if (separated) s.remove_prefix(1);
  }
}

// Where a key header's closing bracket is: the first ']' after which only
// blanks and a comment follow (a key name may hold ']' itself); kNone when
// the header is not closed.
std::size_t KeyHeaderEnd(std::u16string_view line) {
  for (std::size_t at = line.find(u']'); at != std::u16string_view::npos; at = line.find(u']', at + 1))
    if (OnlyCommentLeft(line.substr(at + 1))) return at;
  return kNone;
}

std::vector<BYTE> StringBytes(std::u16string_view text) {
  std::vector<BYTE> bytes;
  bytes.reserve(text.size() * 2 + 2);
  for (char16_t c : text) {
    bytes.push_back(static_cast<BYTE>(c & 0xFF));
    bytes.push_back(static_cast<BYTE>(c >> 8));
  }
  bytes.insert(bytes.end(), {0, 0});
  return bytes;
}

// Reads the data after "name"= into the value; hex data may go on over
// the following lines.
bool ReadData(std::u16string_view s, bool ended, Lines& lines, Value& value) {
  const std::u16string_view written = s;
  if (s.front() == u'-') {
    value.deleted = true;
    value.writtenData = u"-";
    return OnlyCommentLeft(s.substr(1));
  }
  if (s.front() == u'"') {
    std::u16string text;
    if (!ReadQuoted(s, text)) return false;
    value.type = REG_SZ;
    value.data = StringBytes(text);
    value.writtenData = written.substr(0, written.size() - s.size());
    return OnlyCommentLeft(s);
  }
  if (s.starts_with(u"dword:")) {
    s.remove_prefix(6);
    const std::u16string_view digits = s;
    const long long number = ReadHexNumber(s, 8);
    if (digits.size() - s.size() != 8 || !OnlyCommentLeft(s)) return false;
    value.type = REG_DWORD;
    for (int i = 0; i < 4; ++i) value.data.push_back(static_cast<BYTE>(number >> (8 * i)));
    value.writtenData = written.substr(0, 14);
    return true;
  }
  if (s.starts_with(u"hex:")) {
    value.type = REG_BINARY;
    s.remove_prefix(4);
  } else if (s.starts_with(u"hex(")) {
    s.remove_prefix(4);
    const long long type = ReadHexNumber(s, 8);
    if (type < 0 || !s.starts_with(u"):")) return false;
    value.type = static_cast<DWORD>(type);
    s.remove_prefix(2);
  } else {
    return false;
  }
  value.writtenData = written.substr(0, written.size() - s.size());
  return ReadHexBytes(s, ended, lines, value.data);
}

// A value line: "name"=data or @=data.
bool ReadValue(std::u16string_view line, bool ended, Lines& lines, Value& value) {
  std::u16string_view s = line;
  if (s.front() == u'@') {
    s.remove_prefix(1);
  } else if (!ReadQuoted(s, value.name)) {
    return false;
  }
  value.writtenName = line.substr(0, line.size() - s.size());
  SkipBlanks(s);
  if (s.empty() || s.front() != u'=') return false;
  s.remove_prefix(1);
  SkipBlanks(s);
  return !s.empty() && ReadData(s, ended, lines, value);
}

// Whether name, folded, is the folded text `folded`; without a copy.
bool SameFolded(std::u16string_view name, std::u16string_view folded) {
  if (name.size() != folded.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    if ((c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c) != folded[i]) return false;
  }
  return true;
}

// Whether deleting the key at path takes the key `folded` away: it is that
// key or one of its parents.
bool Covers(std::u16string_view path, std::u16string_view folded) {
  return SameFolded(path, folded.substr(0, path.size())) &&
         (path.size() == folded.size() || (path.size() < folded.size() && folded[path.size()] == u'\\'));
}

// Builds the document as importing the file would leave the registry: a
// deleted key takes the sections of it and of its subkeys read before it
// away (the deletion line itself stays, to be written back).
//
// With a key named, only that key's sections are kept: every other line is
// still read and checked, so the text is refused exactly when the whole
// document would be, but nothing of the other keys is built.
class Builder {
 public:
  explicit Builder(std::u16string_view onlyKey) : only_(Folded(onlyKey)) {}

  void OpenKey(std::u16string_view path) {
    if (!only_.empty() && !SameFolded(path, only_)) {
      current_ = kSkipped;
      return;
    }
    const auto [at, added] = live_.emplace(Folded(path), keys_.size());
    if (added) Append(Key{std::u16string(path)});
    current_ = at->second;
  }

  void DeleteKey(std::u16string_view path) {
    current_ = kNone;
    if (!only_.empty() && !Covers(path, only_)) return;
    const std::u16string folded = Folded(path);
    // The key itself, then its subkeys: the names from "path\" up to
    // "path]", ']' following '\'.
    if (auto at = live_.find(folded); at != live_.end()) Drop(at);
    const auto last = live_.lower_bound(folded + u']');
    for (auto at = live_.lower_bound(folded + u'\\'); at != last;) at = Drop(at);
    Key deletion{std::u16string(path)};
    deletion.deleted = true;
    Append(std::move(deletion));
    current_ = kNone;
  }

  // A value for the current key; a later value of the same name replaces
  // an earlier one. False when no key is open.
  bool Put(Value value) {
    if (current_ == kNone) return false;
    if (current_ == kSkipped) return true;
    Key& key = keys_[current_];
    if (Value* earlier = key.Find(value.name)) *earlier = std::move(value);
    else key.values.push_back(std::move(value));
    return true;
  }

  Document Finish() {
    Document document;
    document.keys.reserve(keys_.size() - dropped_);
    for (std::size_t i = 0; i < keys_.size(); ++i)
      if (!gone_[i]) document.keys.push_back(std::move(keys_[i]));
    return document;
  }

 private:
  void Append(Key key) {
    keys_.push_back(std::move(key));
    gone_.push_back(false);
  }

  std::map<std::u16string, std::size_t>::iterator Drop(std::map<std::u16string, std::size_t>::iterator at) {
    gone_[at->second] = true;
    ++dropped_;
    return live_.erase(at);
  }

  std::vector<Key> keys_;
  std::vector<bool> gone_;
  std::size_t dropped_ = 0;
  std::map<std::u16string, std::size_t> live_;  // folded path of each live section
  std::size_t current_ = kNone;
  std::u16string only_;  // folded; empty: every key
  static constexpr std::size_t kSkipped = kNone - 1;  // a section of another key is open
};

std::u16string Escaped(std::u16string_view text) {
  std::u16string out = u"\"";
  for (char16_t c : text) {
    if (c == u'"' || c == u'\\') out += u'\\';
    out += c;
  }
  return out + u'"';
}

// A REG_SZ value that reads back unchanged as a quoted string.
bool IsPlainString(const Value& v) {
  if (v.type != REG_SZ || v.data.size() < 2 || v.data.size() % 2) return false;
  for (std::size_t i = 0; i + 2 < v.data.size(); i += 2) {
    const char16_t c = static_cast<char16_t>(v.data[i] | (v.data[i + 1] << 8));
    if (c == 0 || c == u'\r' || c == u'\n') return false;
  }
  return v.data[v.data.size() - 2] == 0 && v.data.back() == 0;
}

std::u16string StringOf(const Value& v) {
  std::u16string text;
  for (std::size_t i = 0; i + 2 < v.data.size(); i += 2)
    text += static_cast<char16_t>(v.data[i] | (v.data[i + 1] << 8));
  return text;
}

std::u16string Ascii(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

void AppendHex(std::u16string& out, const std::u16string& prefix, const std::vector<BYTE>& data) {
  // The registry editor wraps hex data before column 80 and indents the
  // continuation lines by two blanks.
  out += prefix;
  std::size_t column = prefix.size();
  char byte[4];
  for (std::size_t i = 0; i < data.size(); ++i) {
    std::snprintf(byte, sizeof byte, "%02x", data[i]);
    out += Ascii(byte);
    column += 2;
    if (i + 1 == data.size()) break;
    out += u',';
    ++column;
    if (column > 76) {
      out += u"\\\r\n  ";
      column = 2;
    }
  }
  out += u"\r\n";
}

void AppendValue(std::u16string& out, const Value& v) {
  const std::u16string name =
      !v.writtenName.empty() ? v.writtenName : v.name.empty() ? std::u16string(u"@") : Escaped(v.name);
  if (v.deleted) {
    out += name + u"=-\r\n";
  } else if (v.writtenData.starts_with(u"hex")) {
    AppendHex(out, name + u"=" + v.writtenData, v.data);
  } else if (!v.writtenData.empty()) {
    out += name + u"=" + v.writtenData + u"\r\n";
  } else if (IsPlainString(v)) {
    out += name + u"=" + Escaped(StringOf(v)) + u"\r\n";
  } else if (v.type == REG_DWORD && v.data.size() == 4) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08x",
                  v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) | (static_cast<unsigned>(v.data[3]) << 24));
    out += name + u"=dword:" + Ascii(digits) + u"\r\n";
  } else if (v.type == REG_BINARY) {
    AppendHex(out, name + u"=hex:", v.data);
  } else {
    char type[16];
    std::snprintf(type, sizeof type, "hex(%x):", static_cast<unsigned>(v.type));
    AppendHex(out, name + u"=" + Ascii(type), v.data);
  }
}

}  // namespace

Value* Key::Find(std::u16string_view name) {
  if (indexed_ > values.size()) index_.clear(), indexed_ = 0;
  for (; indexed_ < values.size(); ++indexed_) index_.emplace(Folded(values[indexed_].name), indexed_);
  const auto at = index_.find(Folded(name));
  return at == index_.end() ? nullptr : &values[at->second];
}

void Key::Set(std::u16string_view name, DWORD type, std::vector<BYTE> data) {
  Value* v = Find(name);
  if (!v) {
    values.push_back(Value{std::u16string(name)});
    v = &values.back();
  }
  v->type = type;
  v->data = std::move(data);
  v->deleted = false;
  v->writtenData.clear();
}

Key* Document::FindKey(std::u16string_view path) {
  if (indexed_ > keys.size()) index_.clear(), indexed_ = 0;
  for (; indexed_ < keys.size(); ++indexed_)
    if (!keys[indexed_].deleted) index_.emplace(Folded(keys[indexed_].path), indexed_);
  const auto at = index_.find(Folded(path));
  return at == index_.end() ? nullptr : &keys[at->second];
}

Key& Document::AddKey(std::u16string_view path) {
  if (Key* key = FindKey(path)) return *key;
  keys.push_back(Key{std::u16string(path)});
  return keys.back();
}

Value* FindValue(Key& key, std::u16string_view name) {
  Value* v = key.Find(name);
  return v && !v->deleted ? v : nullptr;
}

std::optional<Document> Parse(std::string_view bytes, std::u16string_view onlyKey) {
  const std::u16string text = DecodeText(bytes);
  Lines lines(text);
  Builder builder(onlyKey);
  bool sawHeader = false;
  std::u16string_view raw;
  bool ended = false;
  while (lines.Next(raw, ended)) {
    const std::u16string_view line = Trim(raw);
    if (line.empty() || line.front() == u';') continue;
    if (!sawHeader) {
      if (line != kHeader && line != kOldHeader) return std::nullopt;
      sawHeader = true;
      continue;
    }
    if (line.front() == u'[') {
      const std::size_t close = KeyHeaderEnd(line);
      if (close == kNone || close < 2) return std::nullopt;
      const std::u16string_view path = line.substr(1, close - 1);
      if (path.front() != u'-') builder.OpenKey(path);
      else if (path.size() > 1) builder.DeleteKey(path.substr(1));
      else return std::nullopt;
      continue;
    }
    Value value;
    if (!ReadValue(line, ended, lines, value) || !builder.Put(std::move(value))) return std::nullopt;
  }
  if (!sawHeader) return std::nullopt;
  return builder.Finish();
}

std::string Format(const Document& document) {
  std::u16string text = std::u16string(kHeader) + u"\r\n";
  for (const Key& key : document.keys) {
    text += (key.deleted ? u"\r\n[-" : u"\r\n[") + key.path + u"]\r\n";
    if (key.deleted) continue;
    for (const Value& v : key.values) AppendValue(text, v);
  }
  std::string bytes = "\xFF\xFE";
  bytes.reserve(2 + text.size() * 2);
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

std::string StorePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return std::string(config) + "/mindmirror/registry.reg";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config/mindmirror/registry.reg";
  return {};
}

}  // namespace platform::registry
