// A small writer of the one-line JSON objects that scripted runs and the
// browser's test hooks print, and of the results export.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform {

// One JSON string literal, quotes included, of a UTF-8 text.
std::string JsonString(std::string_view utf8);
// A number in its shortest form that reads back as the same float; null
// when it is not finite (JSON has no such numbers).
std::string JsonNumber(float value);
// An array of values already written as JSON.
std::string JsonArray(const std::vector<std::string>& items);

class JsonObject {
 public:
  JsonObject& Add(std::string_view key, long value);
  JsonObject& Add(std::string_view key, std::string_view utf8);
  JsonObject& Add(std::string_view key, const char* utf8) { return Add(key, std::string_view(utf8)); }
  JsonObject& Add(std::string_view key, std::u16string_view text);
  JsonObject& Add(std::string_view key, POINT p);     // [x,y]
  JsonObject& Add(std::string_view key, const RECT& r);  // [left,top,right,bottom]
  // A value already written as JSON: a number, true, false, null, an array
  // or an object.
  JsonObject& AddJson(std::string_view key, std::string_view json);
  std::string Text() const { return text_ + "}"; }

 private:
  std::string text_ = "{";
};

}  // namespace platform
