// The registry calls over the per-user store file. Every open reads the
// file afresh; the values set through a key are written when the key is
// closed, in one atomic replacement of the file, so that a save of several
// values never leaves a mix of old and new ones.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/internal.h"
#include "platform/registry_file.h"

namespace platform {

struct RegistryKey {
  std::string file;
  std::u16string path;
  registry::Document document;
  bool changed = false;
};

namespace {

std::string ParentOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

// Creates the folder and the missing folders above it, new ones private.
bool MakeFolders(const std::string& folder) {
  struct stat info;
  if (stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  const std::size_t slash = folder.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash))) return false;
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

enum class ReadResult { Missing, Read, Failed };

ReadResult ReadWhole(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
  std::ostringstream all;
  all << in.rdbuf();
  if (in.bad()) return ReadResult::Failed;
  bytes = all.str();
  return ReadResult::Read;
}

// Keeps an unreadable store aside under a new name, never overwriting it.
bool MoveAside(const std::string& path) {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm parts;
  localtime_r(&now, &parts);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
  for (int n = 0; n < 1000; ++n) {
    std::string aside = path;
    aside.append(".corrupt-").append(stamp);
    if (n) aside.append("-").append(std::to_string(n));
    if (access(aside.c_str(), F_OK) == 0) continue;
    return std::rename(path.c_str(), aside.c_str()) == 0;
  }
  return false;
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes a temporary file beside the store, flushes it to disk and renames
// it over the store, so the store is always either the old or the new one.
bool ReplaceFile(const std::string& path, const std::string& bytes) {
  std::string temporary = path;
  temporary.append(".tmp-").append(std::to_string(getpid()));
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  const int folder = open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return true;
}

std::u16string FullPath(const char16_t* subKey) {
  return std::u16string(u"HKEY_CURRENT_USER\\") + (subKey ? subKey : u"");
}

}  // namespace

LONG RegCreateKeyExW(HKEY root, const char16_t* subKey, DWORD, char16_t*, DWORD, DWORD, void*,
                     HKEY* result, DWORD* disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (root != HKEY_CURRENT_USER || !subKey) return ERROR_INVALID_HANDLE;
  const std::string file = registry::StorePath();
  if (file.empty()) return ERROR_ACCESS_DENIED;
  const std::string folder = ParentOf(file);
  if (!MakeFolders(folder) || access(folder.c_str(), W_OK | X_OK) != 0) return ERROR_ACCESS_DENIED;

  auto key = std::make_unique<RegistryKey>();
  key->file = file;
  key->path = FullPath(subKey);
  std::string bytes;
  switch (ReadWhole(file, bytes)) {
    case ReadResult::Failed: return ERROR_ACCESS_DENIED;
    case ReadResult::Missing: break;
    case ReadResult::Read:
      if (auto document = registry::Parse(bytes)) key->document = std::move(*document);
      else if (!MoveAside(file)) return ERROR_ACCESS_DENIED;
      break;
  }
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
  if (!v) return ERROR_FILE_NOT_FOUND;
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
  registry::Key& k = key->document.AddKey(key->path);
  const std::u16string valueName = name ? name : u"";
  registry::Value* v = registry::FindValue(k, valueName);
  if (!v) {
    k.values.push_back(registry::Value{valueName, type, {}});
    v = &k.values.back();
  }
  v->type = type;
  v->data.assign(data, data + size);
  key->changed = true;
  return ERROR_SUCCESS;
}

// Writes what was set through the key; fails with ERROR_WRITE_FAULT when
// the file cannot be replaced, leaving the previous file whole.
LONG RegCloseKey(HKEY key) {
  if (!key || key == HKEY_CURRENT_USER) return ERROR_INVALID_HANDLE;
  const bool written = !key->changed || ReplaceFile(key->file, registry::Format(key->document));
  delete key;
  return written ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

}  // namespace platform
