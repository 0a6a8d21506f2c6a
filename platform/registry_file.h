// The registry store: keys and values kept in one text file per user, in
// the format of "Windows Registry Editor Version 5.00" so that a user can
// read it and import it elsewhere.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/types.h"

namespace platform::registry {

struct Value {
  Value(std::u16string valueName = {}, DWORD valueType = REG_BINARY, std::vector<BYTE> valueData = {})
      : name(std::move(valueName)), type(valueType), data(std::move(valueData)) {}

  std::u16string name;  // empty for a key's default value (@)
  DWORD type = REG_BINARY;
  std::vector<BYTE> data;
  bool deleted = false;  // "name"=-: importing the file removes the value
  // How a value read from a file was written, so that a value the program
  // does not set goes back into the file as it came: its name as written
  // ("Name" with its escapes, or @) and its data as written (a quoted
  // string, dword:…, -, or only the hex…: prefix of hex data, whose bytes
  // are wrapped anew). Both empty for a value the program made.
  std::u16string writtenName;
  std::u16string writtenData;
};

// Names of keys and values compare without regard to ASCII case.
struct Key {
  Key() = default;
  explicit Key(std::u16string keyPath) : path(std::move(keyPath)) {}

  std::u16string path;   // with its root, e.g. HKEY_CURRENT_USER\Software\...
  bool deleted = false;  // [-path]: importing the file removes the key and its subkeys
  std::vector<Value> values;

  // The value of that name, deleted ones included; values are only ever
  // appended to the list, which keeps the index behind this valid.
  Value* Find(std::u16string_view name);
  // Gives the value of that name this type and data, adding it if needed.
  void Set(std::u16string_view name, DWORD type, std::vector<BYTE> data);

 private:
  std::unordered_map<std::u16string, std::size_t> index_;
  std::size_t indexed_ = 0;
};

struct Document {
  std::vector<Key> keys;  // in file order; keys are only ever appended

  // The key's section; deletion lines are not sections.
  Key* FindKey(std::u16string_view path);
  Key& AddKey(std::u16string_view path);

 private:
  std::unordered_map<std::u16string, std::size_t> index_;
  std::size_t indexed_ = 0;
};

// The value of that name, unless absent or deleted.
Value* FindValue(Key& key, std::u16string_view name);

// Parses the file's bytes (UTF-16LE with its byte-order mark, or UTF-8 with
// or without one) as the registry editor reads them: comments, blank lines
// and comment lines inside continued hex data, trailing commas, and
// deletions of keys and values, comments after key headers, a last line
// without its line end, and NULs or a Ctrl-Z after the text. Nothing when
// the text is not a registry file, or is cut off inside a value (after a
// continuation or a comma of hex data, inside a hex byte, inside a string).
// With onlyKey (a key's path), the document holds only that key as the
// whole file leaves it (its sections merged, its deletions and its
// parents' applied); the text is checked whole all the same.
std::optional<Document> Parse(std::string_view bytes, std::u16string_view onlyKey = {});
// The file's bytes as the registry editor writes them: UTF-16LE with a
// byte-order mark, CRLF line ends, long hex values wrapped as it wraps
// them. Values read from a file and not set since keep their written form.
std::string Format(const Document& document);

// Where the store lives: $XDG_CONFIG_HOME/mindmirror/registry.reg, or
// ~/.config/mindmirror/registry.reg; empty when neither can be told.
std::string StorePath();

}  // namespace platform::registry
