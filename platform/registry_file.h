// The registry store: keys and values kept in one text file per user, in
// the format of "Windows Registry Editor Version 5.00" so that a user can
// read it and import it elsewhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform::registry {

struct Value {
  std::u16string name;  // empty for a key's default value (@)
  DWORD type = REG_BINARY;
  std::vector<BYTE> data;
};

struct Key {
  std::u16string path;  // with its root, e.g. HKEY_CURRENT_USER\Software\...
  std::vector<Value> values;
};

struct Document {
  std::vector<Key> keys;

  Key* FindKey(std::u16string_view path);
  Key& AddKey(std::u16string_view path);
};

Value* FindValue(Key& key, std::u16string_view name);

// Parses the file's bytes (UTF-8, or UTF-16LE with its byte-order mark);
// nothing when the text is not a registry file this program can read.
std::optional<Document> Parse(std::string_view bytes);
// The file's text: UTF-8, CRLF line ends, long hex values wrapped the way
// the registry editor wraps them.
std::string Format(const Document& document);

// Where the store lives: $XDG_CONFIG_HOME/mindmirror/registry.reg, or
// ~/.config/mindmirror/registry.reg; empty when neither can be told.
std::string StorePath();

}  // namespace platform::registry
