// The store in the browser: the same registry text as the desktop's file,
// kept whole in one localStorage item of the page's origin. setItem
// replaces the item in one step, so a save is either all there or not.
#include <emscripten/emscripten.h>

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

// The UTF-8 length of the stored text; -1 when there is none, -2 when the
// storage cannot be read.
EM_JS(int, StoreLength, (), {
  try {
    const text = localStorage.getItem("mindmirror.registry");
    return text === null ? -1 : lengthBytesUTF8(text);
  } catch (e) {
    return -2;
  }
});

EM_JS(void, StoreCopy, (char* out, int size), {
  stringToUTF8(localStorage.getItem("mindmirror.registry") || "", out, size + 1);
});

EM_JS(int, StoreWrite, (const char* bytes, int size), {
  try {
    localStorage.setItem("mindmirror.registry", UTF8ToString(bytes, size));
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
EM_JS(int, StoreKeepAside, (), {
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
      return 1;
    } catch (e) {
      localStorage.removeItem(store);
    }
    for (let kept = Math.min(text.length, 65536);; kept = Math.floor(kept / 4)) {
      try {
        localStorage.setItem(name, "[Mindmirror kept the first " + kept + " of the " + text.length +
                                   " characters of this unreadable saved state: the storage was full.]\n" +
                                   text.slice(0, kept));
        return 1;
      } catch (e) {
        if (kept === 0) break;
      }
    }
    alert("Mindmirror\n\nThe saved state could not be read, and the storage is too full to keep it aside: " +
          "it has been removed.");
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

namespace platform::store {

bool Open() { return StoreUsable() != 0; }

ReadResult Read(std::string& bytes) {
  const int length = StoreLength();
  if (length == -1) return ReadResult::Missing;
  if (length < 0) return ReadResult::Failed;
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  StoreCopy(text.data(), length);
  text.resize(static_cast<std::size_t>(length));
  bytes = std::move(text);
  return ReadResult::Read;
}

bool KeepAside() { return StoreKeepAside() != 0; }

bool Replace(const std::string& bytes) { return StoreWrite(bytes.data(), static_cast<int>(bytes.size())) != 0; }

}  // namespace platform::store
