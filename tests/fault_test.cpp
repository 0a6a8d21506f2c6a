// The saved state under faults: a full disk and a program killed while
// saving never leave a broken or mixed store, and the program always starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

#include "platform/registry_file.h"
#include "core/records.h"
#include "tests/support.h"

using namespace testing_support;

namespace {

std::string StorePath(const TempFolder& home) { return home.path() + "/mindmirror/registry.reg"; }

// Whether the store parses and holds both records whole.
bool StoreIsWhole(const TempFolder& home) {
  auto d = platform::registry::Parse(ReadFile(StorePath(home)));
  if (!d) return false;
  auto* key = d->FindKey(u"HKEY_CURRENT_USER\\Software\\Brightvale\\Quillmoor\\Mindmirror");
  if (!key) return false;
  auto* prefs = platform::registry::FindValue(*key, u"Prefs");
  auto* status = platform::registry::FindValue(*key, u"GameStatus");
  return prefs && status && prefs->data.size() == sizeof(core::PrefsRecord) &&
         status->data.size() == sizeof(core::GameStatusRecord);
}

// The temporary files beside the store: a save killed between writing its
// temporary file and renaming it over the store leaves one behind, named
// after its process, until the next start removes it.
std::set<std::string> Temporaries(const TempFolder& home) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(home.path() + "/mindmirror"))
    if (entry.path().filename().string().starts_with("registry.reg.tmp-")) names.insert(entry.path().filename());
  return names;
}

}  // namespace

TEST(FaultTest, AFullDiskKeepsThePreviousStoreAndTellsTheUser) {
  TempFolder home;
  // A first run stores a name for profile 1.
  RunScript("240x320",
            "tap 60 170\ntap 180 150\ntap 150 57\ntap 150 57\ntap 100 135\ntype Ada\nkey return\ntap 227 10\n"
            "tap 20 300\n",
            home.path());
  const std::string before = ReadFile(StorePath(home));
  auto stored = platform::registry::Parse(before);
  ASSERT_TRUE(stored);
  const auto* prefs = platform::registry::FindValue(
      *stored->FindKey(u"HKEY_CURRENT_USER\\Software\\Brightvale\\Quillmoor\\Mindmirror"), u"Prefs");
  ASSERT_TRUE(prefs);
  ASSERT_EQ(std::vector<unsigned char>(prefs->data.begin() + 2, prefs->data.begin() + 8),
            (std::vector<unsigned char>{'A', 0, 'd', 0, 'a', 0}))
      << "Ada is stored";

  // Two saves on a full disk: the returns to the home screen from Profiles
  // after choosing profile 2, then 3. The user is told once.
  const RunResult r = RunScript(
      "240x320", "tap 60 170\ntap 60 190\nstate\ntap 20 300\ntap 60 170\ntap 60 225\ntap 20 300\nstate\n",
      home.path(), {}, 1000);
  EXPECT_EQ(ReadFile(StorePath(home)), before);
  EXPECT_EQ(LinesStartingWith(r.out, R"({"messagebox":"Cannot read values")").size(), 1u);
  const auto states = LinesStartingWith(r.out, "{\"screen\"");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(JsonNumber(states[0], "screen"), 1) << "Profiles, left and then entered again";
  EXPECT_EQ(JsonNumber(states[1], "screen"), 0) << "the program goes on";
  std::set<std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(home.path() + "/mindmirror"))
    entries.insert(entry.path().filename());
  EXPECT_EQ(entries, (std::set<std::string>{"instance.lock", "registry.reg"})) << "no temporary file is left";
  EXPECT_NE(r.err.find("cannot be saved in " + home.path() + "/mindmirror: File too large"), std::string::npos)
      << "the folder and the cause are named: " << r.err;
}

TEST(FaultTest, KillsDuringSavesNeverLeaveABrokenStore) {
  TempFolder home;
  RunScript("240x320", "state\n", home.path());
  ASSERT_TRUE(StoreIsWhole(home));
  ASSERT_TRUE(Temporaries(home).empty());
  std::mt19937 random(42);
  // At least this many kills, and more until enough of them landed inside a
  // save, which only a kill at the right moment does.
  constexpr int kKills = 40;
  constexpr int kKillsInsideASave = 10;
  constexpr int kMostKills = 400;
  int kills = 0, insideASave = 0;
  for (; kills < kKills || (insideASave < kKillsInsideASave && kills < kMostKills); ++kills) {
    const std::set<std::string> left = Temporaries(home);
    Session session("240x320", home.path());
    // Profiles, another profile chosen and back to the home screen, which
    // saves, over and over.
    std::string saves;
    for (int n = 0; n < 50; ++n) saves += n % 2 ? "tap 60 170\ntap 60 155\ntap 20 300\n" : "tap 60 170\ntap 60 190\ntap 20 300\n";
    session.Send(saves);
    // The first save comes after three taps (the start finds the store as it
    // is): the kills reach over the start and the first entries.
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 121));
    session.Kill();
    ASSERT_TRUE(StoreIsWhole(home)) << "after kill " << kills + 1;
    // A name that was not there: this program's own, killed inside a save.
    const std::set<std::string> now = Temporaries(home);
    insideASave += std::any_of(now.begin(), now.end(), [&](const std::string& name) { return !left.contains(name); });
  }
  EXPECT_GE(insideASave, kKillsInsideASave) << "of " << kills << " kills";
  const RunResult r = RunScript("240x320", "state\n", home.path());
  EXPECT_EQ(JsonNumber(LinesStartingWith(r.out, "{\"screen\"").back(), "screen"), 0);
  EXPECT_TRUE(LinesStartingWith(r.out, R"({"messagebox")").empty());
  EXPECT_TRUE(Temporaries(home).empty()) << "a start removes what killed saves left";
}
