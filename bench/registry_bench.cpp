// The saved state in a store that holds many other keys (one or two
// values each, as other programs' exports do): parsing the text, the open
// that loading the records makes, and one save. Reading is linear when the
// time per key stays the same from 20,000 keys to 50,000.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/api.h"
#include "platform/registry_file.h"

namespace {

using namespace platform;

constexpr char16_t kKey[] = u"Software\\Brightvale\\Quillmoor\\Mindmirror";

std::u16string Number(int n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

// The store's bytes: the program's key with both records after `keys`
// keys of other programs.
const std::string& StoreWithKeys(int keys) {
  static std::map<int, std::string> made;
  std::string& bytes = made[keys];
  if (!bytes.empty()) return bytes;
  registry::Document d;
  const std::vector<BYTE> path = {'C', 0, ':', 0, '\\', 0, 'A', 0, 'p', 0, 'p', 0, 0, 0};
  for (int n = 0; n < keys; ++n) {
    registry::Key& key =
        d.AddKey(u"HKEY_CURRENT_USER\\Software\\Vendor" + Number(n / 100) + u"\\Application" + Number(n));
    key.values.push_back({u"Installed", REG_DWORD, {1, 0, 0, 0}});
    key.values.push_back({u"Path", REG_SZ, path});
  }
  registry::Key& ours = d.AddKey(std::u16string(u"HKEY_CURRENT_USER\\") + kKey);
  ours.values.push_back({u"Prefs", REG_BINARY, std::vector<BYTE>(242, 1)});
  ours.values.push_back({u"GameStatus", REG_BINARY, std::vector<BYTE>(416, 2)});
  bytes = registry::Format(d);
  return bytes;
}

// A private store folder holding the store, for one benchmark's run.
class StoreFolder {
 public:
  explicit StoreFolder(const std::string& bytes) {
    char pattern[] = "/tmp/mindmirror-bench-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    path_ = pattern;
    setenv("XDG_CONFIG_HOME", path_.c_str(), 1);
    std::filesystem::create_directories(path_ + "/mindmirror");
    std::ofstream(path_ + "/mindmirror/registry.reg", std::ios::binary) << bytes;
  }
  ~StoreFolder() { std::filesystem::remove_all(path_); }

 private:
  std::string path_;
};

void SetCounters(benchmark::State& state, const std::string& bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.counters["keys"] = static_cast<double>(state.range(0));
  state.counters["per_key"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}

void BM_RegistryParse(benchmark::State& state) {
  const std::string& bytes = StoreWithKeys(static_cast<int>(state.range(0)));
  std::size_t keys = 0;
  for (auto _ : state) {
    const auto document = registry::Parse(bytes);
    if (!document) state.SkipWithError("the store does not parse");
    keys = document ? document->keys.size() : 0;
    benchmark::DoNotOptimize(keys);
  }
  SetCounters(state, bytes);
  // Keys parsed: shows the whole text was read.
  state.counters["parsed"] = static_cast<double>(keys);
}
BENCHMARK(BM_RegistryParse)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);

// What loading the records asks of the registry: the open reads the whole
// store and checks all of its text but builds only the program's key, then
// two values are looked up.
void BM_RegistryOpen(benchmark::State& state) {
  const std::string& bytes = StoreWithKeys(static_cast<int>(state.range(0)));
  StoreFolder folder(bytes);
  for (auto _ : state) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
      state.SkipWithError("the store does not open");
    BYTE record[416];
    DWORD size = sizeof record;
    if (RegQueryValueExW(key, u"GameStatus", nullptr, nullptr, record, &size) != ERROR_SUCCESS || size != 416)
      state.SkipWithError("GameStatus is not read");
    size = sizeof record;
    RegQueryValueExW(key, u"Prefs", nullptr, nullptr, record, &size);
    RegCloseKey(key);
  }
  SetCounters(state, bytes);
}
BENCHMARK(BM_RegistryOpen)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);

// One save on entering the home screen: open, both records set (the first
// reads the whole document), and the whole store written, flushed to disk
// and renamed into place.
void BM_RegistrySave(benchmark::State& state) {
  const std::string& bytes = StoreWithKeys(static_cast<int>(state.range(0)));
  StoreFolder folder(bytes);
  const std::vector<BYTE> prefs(242, 3), status(416, 4);
  for (auto _ : state) {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                    nullptr);
    RegSetValueExW(key, u"Prefs", 0, REG_BINARY, prefs.data(), 242);
    RegSetValueExW(key, u"GameStatus", 0, REG_BINARY, status.data(), 416);
    if (RegCloseKey(key) != ERROR_SUCCESS) state.SkipWithError("the store is not written");
  }
  SetCounters(state, bytes);
}
BENCHMARK(BM_RegistrySave)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
