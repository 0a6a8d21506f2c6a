#include "platform/registry_file.h"

#include <cstdio>
#include <cstdlib>

#include "platform/internal.h"

namespace platform::registry {

namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kOldHeader = "REGEDIT4";

bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string DecodeText(std::string_view bytes) {
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    std::u16string wide;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
      wide += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                    (static_cast<unsigned char>(bytes[i + 1]) << 8));
    return ToUtf8(wide);
  }
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return std::string(bytes);
}

// Splits into logical lines: CRLF or LF ends a line, and a line ending in a
// backslash continues on the next one (whose leading blanks are dropped).
std::vector<std::string> LogicalLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string current;
  bool continuing = false;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (continuing) {
      const std::size_t first = line.find_first_not_of(" \t");
      line = first == std::string::npos ? "" : line.substr(first);
    }
    current += line;
    continuing = !current.empty() && current.back() == '\\';
    if (continuing) {
      current.pop_back();
    } else {
      lines.push_back(current);
      current.clear();
    }
    pos = end + 1;
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

std::string Trim(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(" \t");
  return std::string(s.substr(first, last - first + 1));
}

// Reads a quoted string starting at s[pos] == '"'; pos ends after the quote.
std::optional<std::string> ReadQuoted(const std::string& s, std::size_t& pos) {
  if (pos >= s.size() || s[pos] != '"') return std::nullopt;
  std::string out;
  for (++pos; pos < s.size(); ++pos) {
    if (s[pos] == '\\' && pos + 1 < s.size()) {
      out += s[++pos];
    } else if (s[pos] == '"') {
      ++pos;
      return out;
    } else {
      out += s[pos];
    }
  }
  return std::nullopt;
}

std::optional<std::vector<BYTE>> ReadHex(std::string_view s) {
  std::vector<BYTE> bytes;
  const std::string text = Trim(s);
  if (text.empty()) return bytes;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t comma = text.find(',', pos);
    if (comma == std::string::npos) comma = text.size();
    const std::string item = Trim(std::string_view(text).substr(pos, comma - pos));
    if (item.empty() || item.size() > 2) return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(item.c_str(), &end, 16);
    if (*end != 0) return std::nullopt;
    bytes.push_back(static_cast<BYTE>(value));
    pos = comma + 1;
  }
  return bytes;
}

std::optional<Value> ReadValue(const std::string& line) {
  Value value;
  std::size_t pos = 0;
  if (line[0] == '@') {
    pos = 1;
  } else {
    const auto name = ReadQuoted(line, pos);
    if (!name) return std::nullopt;
    value.name = FromUtf8(*name);
  }
  while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
  if (pos >= line.size() || line[pos] != '=') return std::nullopt;
  const std::string data = Trim(std::string_view(line).substr(pos + 1));
  if (!data.empty() && data[0] == '"') {
    std::size_t at = 0;
    const auto text = ReadQuoted(data, at);
    if (!text || at != data.size()) return std::nullopt;
    value.type = REG_SZ;
    for (char16_t c : FromUtf8(*text) + u'\0') {
      value.data.push_back(static_cast<BYTE>(c & 0xFF));
      value.data.push_back(static_cast<BYTE>(c >> 8));
    }
    return value;
  }
  if (data.rfind("dword:", 0) == 0) {
    const std::string digits = data.substr(6);
    if (digits.size() != 8) return std::nullopt;
    char* end = nullptr;
    const unsigned long number = std::strtoul(digits.c_str(), &end, 16);
    if (*end != 0) return std::nullopt;
    value.type = REG_DWORD;
    for (int i = 0; i < 4; ++i) value.data.push_back(static_cast<BYTE>(number >> (8 * i)));
    return value;
  }
  std::size_t hexStart = 0;
  if (data.rfind("hex:", 0) == 0) {
    value.type = REG_BINARY;
    hexStart = 4;
  } else if (data.rfind("hex(", 0) == 0) {
    const std::size_t close = data.find("):");
    if (close == std::string::npos || close == 4) return std::nullopt;
    char* end = nullptr;
    const std::string type = data.substr(4, close - 4);
    value.type = static_cast<DWORD>(std::strtoul(type.c_str(), &end, 16));
    if (*end != 0) return std::nullopt;
    hexStart = close + 2;
  } else {
    return std::nullopt;
  }
  auto bytes = ReadHex(std::string_view(data).substr(hexStart));
  if (!bytes) return std::nullopt;
  value.data = std::move(*bytes);
  return value;
}

std::string EscapeQuoted(std::u16string_view text) {
  std::string out = "\"";
  for (char c : ToUtf8(text)) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

// A REG_SZ value that reads back unchanged as a quoted string.
bool IsPlainString(const Value& v) {
  if (v.type != REG_SZ || v.data.size() < 2 || v.data.size() % 2) return false;
  for (std::size_t i = 0; i + 2 < v.data.size(); i += 2)
    if (v.data[i] == 0 && v.data[i + 1] == 0) return false;
  return v.data[v.data.size() - 2] == 0 && v.data.back() == 0;
}

std::u16string StringOf(const Value& v) {
  std::u16string text;
  for (std::size_t i = 0; i + 2 < v.data.size(); i += 2)
    text += static_cast<char16_t>(v.data[i] | (v.data[i + 1] << 8));
  return text;
}

void AppendHex(std::string& out, std::string prefix, const std::vector<BYTE>& data) {
  // The registry editor wraps hex data before column 80 and indents the
  // continuation lines by two blanks.
  out += prefix;
  std::size_t column = prefix.size();
  char byte[4];
  for (std::size_t i = 0; i < data.size(); ++i) {
    std::snprintf(byte, sizeof byte, "%02x", data[i]);
    out += byte;
    column += 2;
    if (i + 1 == data.size()) break;
    out += ',';
    ++column;
    if (column > 76) {
      out += "\\\r\n  ";
      column = 2;
    }
  }
  out += "\r\n";
}

}  // namespace

Key* Document::FindKey(std::u16string_view path) {
  for (Key& key : keys)
    if (SameName(key.path, path)) return &key;
  return nullptr;
}

Key& Document::AddKey(std::u16string_view path) {
  if (Key* key = FindKey(path)) return *key;
  keys.push_back(Key{std::u16string(path), {}});
  return keys.back();
}

Value* FindValue(Key& key, std::u16string_view name) {
  for (Value& v : key.values)
    if (SameName(v.name, name)) return &v;
  return nullptr;
}

std::optional<Document> Parse(std::string_view bytes) {
  const std::vector<std::string> lines = LogicalLines(DecodeText(bytes));
  Document document;
  Key* current = nullptr;
  bool sawHeader = false;
  for (const std::string& raw : lines) {
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == ';') continue;
    if (!sawHeader) {
      if (line != kHeader && line != kOldHeader) return std::nullopt;
      sawHeader = true;
      continue;
    }
    if (line[0] == '[') {
      if (line.back() != ']' || line.size() < 3 || line[1] == '-') return std::nullopt;
      current = &document.AddKey(FromUtf8(line.substr(1, line.size() - 2)));
      continue;
    }
    if (!current) return std::nullopt;
    auto value = ReadValue(line);
    if (!value) return std::nullopt;
    if (Value* existing = FindValue(*current, value->name)) *existing = std::move(*value);
    else current->values.push_back(std::move(*value));
  }
  if (!sawHeader) return std::nullopt;
  return document;
}

std::string Format(const Document& document) {
  std::string out = std::string(kHeader) + "\r\n";
  for (const Key& key : document.keys) {
    out += "\r\n[" + ToUtf8(key.path) + "]\r\n";
    for (const Value& v : key.values) {
      const std::string name = v.name.empty() ? "@" : EscapeQuoted(v.name);
      if (IsPlainString(v)) {
        out += name + "=" + EscapeQuoted(StringOf(v)) + "\r\n";
      } else if (v.type == REG_DWORD && v.data.size() == 4) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%08x",
                      v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) | (static_cast<unsigned>(v.data[3]) << 24));
        out += name + "=dword:" + digits + "\r\n";
      } else if (v.type == REG_BINARY) {
        AppendHex(out, name + "=hex:", v.data);
      } else {
        char type[16];
        std::snprintf(type, sizeof type, "hex(%x):", static_cast<unsigned>(v.type));
        AppendHex(out, name + "=" + type, v.data);
      }
    }
  }
  return out;
}

std::string StorePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return std::string(config) + "/mindmirror/registry.reg";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config/mindmirror/registry.reg";
  return {};
}

}  // namespace platform::registry
