// A small writer of the one-line JSON objects that scripted runs and the
// browser's test hooks print.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform {

// One JSON string literal, quotes included, of a UTF-8 text.
std::string JsonString(std::string_view utf8);

class JsonObject {
 public:
  JsonObject& Add(std::string_view key, long value);
  JsonObject& Add(std::string_view key, std::string_view utf8);
  JsonObject& Add(std::string_view key, const char* utf8) { return Add(key, std::string_view(utf8)); }
  JsonObject& Add(std::string_view key, std::u16string_view text);
  JsonObject& Add(std::string_view key, POINT p);     // [x,y]
  JsonObject& Add(std::string_view key, const RECT& r);  // [left,top,right,bottom]
  std::string Text() const { return text_ + "}"; }

 private:
  JsonObject& Raw(std::string_view key, std::string_view json);
  std::string text_ = "{";
};

}  // namespace platform
