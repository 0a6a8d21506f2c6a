/*
 * Writes one input as the program's store file, loads the saved state from it and compares the
 * outcome with a prediction made from the parsed bytes. PrepareStore must run first: it makes the
 * temporary folder that CheckRegistryInput builds its path from, and installs the backend. The
 * check first tests Parse and Format against each other, then LoadState against what Expect
 * predicts. LoadState fills the globals core::prefs and core::gameStatus, so inputs must be
 * checked one after another, not in parallel.
 */
#include "tests/fuzz/registry_target.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/registry_file.h"
#include "core/records.h"

namespace fuzzing {

namespace {

std::string& StoreFolder() {
  static std::string folder;
  return folder;
}

constexpr char16_t kKey[] = u"HKEY_CURRENT_USER\\Software\\Brightvale\\Quillmoor\\Mindmirror";

// What LoadState must leave in a record: the stored bytes when they fit,
// then the first-start defaults where the marker is still 0.
template <typename Record>
void Expect(Record& expected, const platform::registry::Document* d, const char16_t* name) {
  // Zeroed as a whole because the records are compared with memcmp, padding included. With no
  // document, no key or an oversized value it stays zero.
  std::memset(&expected, 0, sizeof expected);
  if (!d) return;
  // The lookups hand out non-const pointers, so they work on a copy of the const document.
  platform::registry::Document copy = *d;
  platform::registry::Key* key = copy.FindKey(kKey);
  platform::registry::Value* value = key ? platform::registry::FindValue(*key, name) : nullptr;
  if (value && value->data.size() <= sizeof(Record))
    std::memcpy(&expected, value->data.data(), value->data.size());
}

// Whether two documents hold the same keys, deletions and values.
bool SameDocument(const platform::registry::Document& a, const platform::registry::Document& b) {
  if (a.keys.size() != b.keys.size()) return false;
  // Keys and values are compared by position, so a changed order counts as a difference. Two
  // deleted values match by name alone.
  for (std::size_t k = 0; k < a.keys.size(); ++k) {
    const auto& x = a.keys[k];
    const auto& y = b.keys[k];
    if (x.path != y.path || x.deleted != y.deleted || x.values.size() != y.values.size()) return false;
    for (std::size_t v = 0; v < x.values.size(); ++v)
      if (x.values[v].name != y.values[v].name || x.values[v].deleted != y.values[v].deleted ||
          (!x.values[v].deleted && (x.values[v].type != y.values[v].type || x.values[v].data != y.values[v].data)))
        return false;
  }
  return true;
}

}  // namespace

void PrepareStore() {
  // The folders made here go when the process ends.
  static struct Made {
    std::vector<std::string> folders;
    ~Made() {
      std::error_code ignored;
      for (const std::string& folder : folders) std::filesystem::remove_all(folder, ignored);
    }
  } made;
  char folder[] = "/tmp/mindmirror-fuzz-XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  made.folders.push_back(folder);
  StoreFolder() = folder;
  setenv("XDG_CONFIG_HOME", folder, 1);
  // Static, because the backend is installed by address and must outlive this call.
  static platform::headless::HeadlessBackend quiet(-1, nullptr);
  platform::InstallBackend(&quiet, 240, 320);
}

std::string CheckRegistryInput(std::string_view bytes) {
  const std::string folder = StoreFolder() + "/mindmirror";
  std::error_code ignored;
  // Also clears files kept aside for an earlier input, which would otherwise satisfy the check at
  // the end.
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder);
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // LoadState reads it.
  std::ofstream(folder + "/registry.reg", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

  const auto parsed = platform::registry::Parse(bytes);
  // What the program writes back reads as what it read, and is written
  // again unchanged.
  if (parsed) {
    const std::string written = platform::registry::Format(*parsed);
    const auto back = platform::registry::Parse(written);
    if (!back || !SameDocument(*parsed, *back)) return "a text read does not read back the same once written";
    if (platform::registry::Format(*back) != written) return "a text written twice differs";
  }
  core::PrefsRecord prefs;
  core::GameStatusRecord status;
  Expect(prefs, parsed ? &*parsed : nullptr, u"Prefs");
  Expect(status, parsed ? &*parsed : nullptr, u"GameStatus");

  std::memset(&core::prefs, 0, sizeof core::prefs);
  std::memset(&core::gameStatus, 0, sizeof core::gameStatus);
  core::LoadState();

  // The defaults fill in where the marker is 0; compare the rest.
  if (prefs.Initialised != 0 && std::memcmp(&prefs, &core::prefs, sizeof prefs) != 0)
    return "the stored profiles were not read as stored";
  // After a failed parse both expected markers are 0, so neither comparison applies and the checks
  // below decide.
  if (status.Initialised != 0 && std::memcmp(&status, &core::gameStatus, sizeof status) != 0)
    return "the stored scores were not read as stored";
  if (core::prefs.Initialised == 0 || core::gameStatus.Initialised == 0) return "no defaults after loading";
  if (!parsed) {
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      keptAside = keptAside || entry.path().filename().string().rfind("registry.reg.corrupt-", 0) == 0;
    if (!keptAside) return "an unreadable store was not kept aside";
  }
  return {};
}

}  // namespace fuzzing
