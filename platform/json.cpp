#include "platform/json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "platform/utf.h"

namespace platform {

namespace {

// The numbers as a JSON array. Appended piece by piece: g++ 12 warns falsely
// of an overlapping copy when such a string is built with operator+ at -O3.
std::string NumberList(std::initializer_list<long> numbers) {
  std::string list = "[";
  for (long n : numbers) {
    if (list.size() > 1) list += ',';
    list += std::to_string(n);
  }
  list += ']';
  return list;
}

}  // namespace

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", u);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string JsonNumber(float value) {
  if (!std::isfinite(value)) return "null";
  // Scores and norms are halves: plain decimals first, then as many
  // significant digits as a float needs.
  char text[64];
  for (int decimals = 0; decimals <= 3; ++decimals) {
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) return text;
  }
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

std::string JsonArray(const std::vector<std::string>& items) {
  std::string out = "[";
  for (const std::string& item : items) {
    if (out.size() > 1) out += ',';
    out += item;
  }
  out += ']';
  return out;
}

JsonObject& JsonObject::AddJson(std::string_view key, std::string_view json) {
  if (text_.size() > 1) text_ += ',';
  text_ += JsonString(key);
  text_ += ':';
  text_ += json;
  return *this;
}

JsonObject& JsonObject::Add(std::string_view key, long value) { return AddJson(key, std::to_string(value)); }

JsonObject& JsonObject::Add(std::string_view key, std::string_view utf8) { return AddJson(key, JsonString(utf8)); }

JsonObject& JsonObject::Add(std::string_view key, std::u16string_view text) { return Add(key, ToUtf8(text)); }

JsonObject& JsonObject::Add(std::string_view key, POINT p) { return AddJson(key, NumberList({p.x, p.y})); }

JsonObject& JsonObject::Add(std::string_view key, const RECT& r) {
  return AddJson(key, NumberList({r.left, r.top, r.right, r.bottom}));
}

}  // namespace platform
