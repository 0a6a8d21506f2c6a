// The registry calls over the per-user store. Every open reads the store
// afresh; the values set through a key are written when the key is closed,
// in one replacement of the whole store, so that a save of several values
// never leaves a mix of old and new ones.
#include <memory>

#include "platform/internal.h"
#include "platform/registry_file.h"
#include "platform/store.h"

namespace platform {

// An open reads only the key's own sections out of the store (checking the
// whole text); the first value set reads the whole document from the same
// bytes, since a write puts every other key back as it was.
struct RegistryKey {
  std::u16string path;
  registry::Document document;
  std::string bytes;   // the store as read, until the whole document is read
  bool whole = false;  // document holds every key of the store
  bool changed = false;
};

namespace {

std::u16string FullPath(const char16_t* subKey) {
  return std::u16string(u"HKEY_CURRENT_USER\\") + (subKey ? subKey : u"");
}

// An unreadable store is kept aside and the open fails, so that the caller
// says so and goes on with its defaults; the next write starts a new store.
LONG SetAside() { return store::KeepAside() ? ERROR_BADDB : ERROR_ACCESS_DENIED; }

}  // namespace

LONG RegCreateKeyExW(HKEY root, const char16_t* subKey, DWORD, char16_t*, DWORD, DWORD, void*,
                     HKEY* result, DWORD* disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (root != HKEY_CURRENT_USER || !subKey) return ERROR_INVALID_HANDLE;
  if (!store::Open()) return ERROR_ACCESS_DENIED;

  auto key = std::make_unique<RegistryKey>();
  key->path = FullPath(subKey);
  std::string bytes;
  switch (store::Read(bytes)) {
    case store::ReadResult::Failed: return ERROR_ACCESS_DENIED;
    case store::ReadResult::Missing: break;
    case store::ReadResult::TooLarge: return SetAside();
    case store::ReadResult::Read:
      if (auto document = registry::Parse(bytes, key->path)) key->document = std::move(*document);
      else return SetAside();
      break;
  }
  key->whole = bytes.empty();
  key->bytes = std::move(bytes);
  const bool existed = key->document.FindKey(key->path) != nullptr;
  key->document.AddKey(key->path);
  if (disposition) *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  *result = key.release();
  return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY key, const char16_t* name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
  if (!key || key == HKEY_CURRENT_USER) return ERROR_INVALID_HANDLE;
  registry::Key* k = key->document.FindKey(key->path);
  registry::Value* v = k ? registry::FindValue(*k, name ? name : u"") : nullptr;
  if (!v) return ERROR_FILE_NOT_FOUND;  // absent or deleted
  if (type) *type = v->type;
  const DWORD needed = static_cast<DWORD>(v->data.size());
  if (!data) {
    if (size) *size = needed;
    return ERROR_SUCCESS;
  }
  if (!size) return ERROR_INVALID_PARAMETER;
  if (*size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  std::copy(v->data.begin(), v->data.end(), data);
  *size = needed;
  return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY key, const char16_t* name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  if (!key || key == HKEY_CURRENT_USER) return ERROR_INVALID_HANDLE;
  if (!data && size) return ERROR_INVALID_PARAMETER;
  if (!key->whole) {
    // The same text was read and found whole at the open.
    auto document = registry::Parse(key->bytes);
    if (!document) return ERROR_BADDB;
    key->document = std::move(*document);
    key->bytes = std::string();
    key->whole = true;
  }
  key->document.AddKey(key->path).Set(name ? name : u"", type, std::vector<BYTE>(data, data + size));
  key->changed = true;
  return ERROR_SUCCESS;
}

// Writes what was set through the key; fails with ERROR_WRITE_FAULT when
// the store cannot be replaced, leaving the previous one whole.
LONG RegCloseKey(HKEY key) {
  if (!key || key == HKEY_CURRENT_USER) return ERROR_INVALID_HANDLE;
  const bool written = !key->changed || store::Replace(registry::Format(key->document));
  delete key;
  return written ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

}  // namespace platform
