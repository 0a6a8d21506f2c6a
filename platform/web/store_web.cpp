// The store in the browser: the same registry text as the desktop's file,
// kept whole in one localStorage item of the page's origin as a string:
// the file's UTF-16 units without the byte-order mark. setItem replaces the
// item in one step, so a save is either all there or not.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstring>

#include "platform/store.h"

// The page-side halves, in JavaScript.
// clang-format off
// Whether the page may use its storage at all (a browser can refuse it);
// a write that fails is told by the write itself.
EM_JS(int, StoreUsable, (), {
  try {
    localStorage.getItem("mindmirror.registry");
    return 1;
  } catch (e) {
    return 0;
  }
});

// The length of the stored text in UTF-16 units; -1 when there is none, -2
// when the storage cannot be read.
EM_JS(int, StoreLength, (), {
  try {
    const text = localStorage.getItem("mindmirror.registry");
    return text === null ? -1 : text.length;
  } catch (e) {
    return -2;
  }
});

EM_JS(void, StoreCopy, (char16_t* out, int size), {
  const text = localStorage.getItem("mindmirror.registry") || "";
  const units = HEAPU16.subarray(out >> 1, (out >> 1) + size);
  for (let i = 0; i < size; ++i) units[i] = text.charCodeAt(i);
});

EM_JS(int, StoreWrite, (const char16_t* units, int size), {
  try {
    const parts = [];
    for (let at = 0; at < size; at += 8192) {
      const end = Math.min(size, at + 8192);
      parts.push(String.fromCharCode.apply(null, HEAPU16.subarray((units >> 1) + at, (units >> 1) + end)));
    }
    localStorage.setItem("mindmirror.registry", parts.join(""));
    return 1;
  } catch (e) {
    return 0;
  }
});

// Moves the unreadable text out of the way, to a new item named after the
// moment, never over an earlier one. When the storage has no room for a
// copy, the new item keeps the text's start (at most 64 Ki characters) with
// a note of its whole length; when it has no room even for the note, the
// text is dropped and the user is told. Either way saving works again.
// 1: kept whole, 2: kept cut short (the new item's name in kept either
// way), 3: dropped, 0: the storage cannot be changed.
EM_JS(int, StoreKeepAside, (char* kept, int size), {
  const store = "mindmirror.registry";
  try {
    const text = localStorage.getItem(store);
    if (text === null) return 1;
    const stamp = new Date().toISOString().replace(/[-:]/g, "").replace("T", "-").slice(0, 15);
    let name = store + ".corrupt-" + stamp;
    for (let n = 1; localStorage.getItem(name) !== null; ++n) name = store + ".corrupt-" + stamp + "-" + n;
    try {
      localStorage.setItem(name, text);
      localStorage.removeItem(store);
      stringToUTF8(name, kept, size);
      return 1;
    } catch (e) {
      localStorage.removeItem(store);
    }
    for (let start = Math.min(text.length, 65536);; start = Math.floor(start / 4)) {
      try {
        localStorage.setItem(name, "[Mindmirror kept the first " + start + " of the " + text.length +
                                   " characters of this unreadable saved state: the storage was full.]\n" +
                                   text.slice(0, start));
        stringToUTF8(name, kept, size);
        return 2;
      } catch (e) {
        if (start === 0) break;
      }
    }
    Module.storageDropped();  // the page tells the user, in the language it speaks
    return 3;
  } catch (e) {
    return 0;
  }
});
// Copies the stored text to a new item named after the moment, never over
// an earlier one, and writes its name to kept (empty when nothing is
// stored); 0 when there is no room for the copy.
EM_JS(int, StoreCopyAside, (char* kept, int size), {
  const store = "mindmirror.registry";
  try {
    const text = localStorage.getItem(store);
    let name = "";
    if (text !== null) {
      const stamp = new Date().toISOString().replace(/[-:]/g, "").replace("T", "-").slice(0, 15);
      name = store + ".before-restore-" + stamp;
      for (let n = 1; localStorage.getItem(name) !== null; ++n) name = store + ".before-restore-" + stamp + "-" + n;
      localStorage.setItem(name, text);
    }
    stringToUTF8(name, kept, size);
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, StoreRemove, (const char* name), {
  try {
    localStorage.removeItem(UTF8ToString(name));
  } catch (e) {
  }
});
// clang-format on

namespace platform::store {

bool Open() { return StoreUsable() != 0; }

// The bytes of the file the text would be: UTF-16LE after its byte-order
// mark.
ReadResult Read(std::string& bytes) {
  const int length = StoreLength();
  if (length == -1) return ReadResult::Missing;
  if (length < 0) return ReadResult::Failed;
  if (2 + 2 * static_cast<std::size_t>(length) > kMostBytes) return ReadResult::TooLarge;
  std::u16string text(static_cast<std::size_t>(length), u'\0');
  StoreCopy(text.data(), length);
  bytes.assign("\xFF\xFE");
  bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * 2);
  return ReadResult::Read;
}

// Another page of the site may change the storage unseen: every save writes.
std::string Version() { return {}; }

bool KeepAside() {
  char kept[128] = "";
  const int result = StoreKeepAside(kept, sizeof kept);
  if (result == 1 || result == 2)
    std::fprintf(stderr, "mindmirror: the saved state could not be read; it was kept as the localStorage item %s%s\n",
                 kept, result == 2 ? ", cut short: the storage was full" : "");
  return result != 0;
}

// The registry file's bytes: UTF-16LE after the byte-order mark, kept as
// the string of those units.
bool Replace(const std::string& bytes) {
  std::u16string text((bytes.size() - 2) / 2, u'\0');
  std::memcpy(text.data(), bytes.data() + 2, text.size() * 2);
  return StoreWrite(text.data(), static_cast<int>(text.size())) != 0;
}

bool ReplaceKeepingPrevious(const std::string& bytes, std::string& keptAs) {
  char kept[128] = "";
  keptAs.clear();
  if (!StoreCopyAside(kept, sizeof kept)) return false;
  if (Replace(bytes)) {
    keptAs = kept;
    return true;
  }
  if (kept[0]) StoreRemove(kept);
  return false;
}

}  // namespace platform::store
