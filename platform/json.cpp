#include "platform/json.h"

#include <cstdio>

#include "platform/utf.h"

namespace platform {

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

JsonObject& JsonObject::Raw(std::string_view key, std::string_view json) {
  if (text_.size() > 1) text_ += ',';
  text_ += JsonString(key);
  text_ += ':';
  text_ += json;
  return *this;
}

JsonObject& JsonObject::Add(std::string_view key, long value) { return Raw(key, std::to_string(value)); }

JsonObject& JsonObject::Add(std::string_view key, std::string_view utf8) { return Raw(key, JsonString(utf8)); }

JsonObject& JsonObject::Add(std::string_view key, std::u16string_view text) { return Add(key, ToUtf8(text)); }

JsonObject& JsonObject::Add(std::string_view key, POINT p) {
  return Raw(key, "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "]");
}

JsonObject& JsonObject::Add(std::string_view key, const RECT& r) {
  return Raw(key, "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                      std::to_string(r.bottom) + "]");
}

}  // namespace platform
