// The registry store: the .reg text format, the value calls' size rules and
// the file's safe replacement.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/api.h"
#include "platform/registry_file.h"
#include "tests/support.h"

using namespace platform;
using testing_support::ReadFile;
using testing_support::TempFolder;

namespace {

constexpr char16_t kKey[] = u"Software\\Brightvale\\Quillmoor\\Mindmirror";
constexpr char16_t kFullKey[] = u"HKEY_CURRENT_USER\\Software\\Brightvale\\Quillmoor\\Mindmirror";

// Points the store at a private folder for the test's lifetime.
struct PrivateStore {
  TempFolder home;
  PrivateStore() { setenv("XDG_CONFIG_HOME", home.path().c_str(), 1); }
  std::string file() const { return home.path() + "/mindmirror/registry.reg"; }
  void Write(const std::string& text) const {
    std::filesystem::create_directories(home.path() + "/mindmirror");
    std::ofstream(file(), std::ios::binary) << text;
  }
};

HKEY Open() {
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  return key;
}

}  // namespace

TEST(RegFileTest, RoundTripsEveryValueKind) {
  registry::Document d;
  registry::Key& k = d.AddKey(kFullKey);
  std::vector<BYTE> big(242);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<BYTE>(i * 7);
  k.values.push_back({u"Prefs", REG_BINARY, big});
  k.values.push_back({u"Empty", REG_BINARY, {}});
  k.values.push_back({u"Name \"quoted\" \\", REG_SZ, {'H', 0, 0xE9, 0, 0, 0}});
  k.values.push_back({u"Count", REG_DWORD, {7, 0, 0, 0x80}});
  k.values.push_back({u"", 11, {1, 2, 3}});
  const std::vector<registry::Value> values = k.values;
  d.AddKey(u"HKEY_CURRENT_USER\\Software\\Other");
  const std::string text = registry::Format(d);
  EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Brightvale", 0), 0u);
  EXPECT_NE(text.find("\"Prefs\"=hex:00,07,0e,"), std::string::npos);
  EXPECT_NE(text.find("\"Count\"=dword:80000007"), std::string::npos);
  EXPECT_NE(text.find("\"Name \\\"quoted\\\" \\\\\"=\"H\xC3\xA9\""), std::string::npos);
  for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    EXPECT_LE(end - start, 80u) << "lines are wrapped like the registry editor's";

  const auto back = registry::Parse(text);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->keys.size(), 2u);
  const registry::Key& k2 = back->keys[0];
  ASSERT_EQ(k2.values.size(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(k2.values[i].name, values[i].name);
    EXPECT_EQ(k2.values[i].type, values[i].type);
    EXPECT_EQ(k2.values[i].data, values[i].data);
  }
}

TEST(RegFileTest, ReadsUtf16FilesAndComments) {
  const std::string ascii =
      "Windows Registry Editor Version 5.00\r\n\r\n; a comment\r\n[HKEY_CURRENT_USER\\A]\r\n\"V\"=hex:01,\\\r\n  02\r\n";
  std::string wide = "\xFF\xFE";
  for (char c : ascii) {
    wide += c;
    wide += '\0';
  }
  const auto d = registry::Parse(wide);
  ASSERT_TRUE(d);
  ASSERT_EQ(d->keys.size(), 1u);
  EXPECT_EQ(d->keys[0].values[0].data, (std::vector<BYTE>{1, 2}));
}

TEST(RegFileTest, RejectsMalformedFiles) {
  const char* header = "Windows Registry Editor Version 5.00\n";
  const std::string cases[] = {
      "",
      "not a registry file\n",
      std::string(header) + "\"V\"=hex:01\n",                 // a value outside any key
      std::string(header) + "[HKEY_CURRENT_USER\\A\n",        // an unclosed key
      std::string(header) + "[A]\n\"V\"=hex:1g\n",            // not hex
      std::string(header) + "[A]\n\"V\"=hex:123\n",           // three digits
      std::string(header) + "[A]\n\"V\"=dword:123\n",         // a short dword
      std::string(header) + "[A]\n\"V\"=unknown:00\n",        // an unknown kind
      std::string(header) + "[A]\n\"V=hex:00\n",              // an unclosed name
      std::string(header) + "[A]\n\"V\"=\"text\n",            // an unclosed string
      std::string(header) + "[-A]\n",                         // a deletion
  };
  for (const std::string& text : cases) EXPECT_FALSE(registry::Parse(text)) << text;
  const auto duplicate = registry::Parse(std::string(header) + "[A]\n\"V\"=hex:01\n\"v\"=hex:02\n");
  ASSERT_TRUE(duplicate);
  ASSERT_EQ(duplicate->keys[0].values.size(), 1u) << "names are case-insensitive; the later one wins";
  EXPECT_EQ(duplicate->keys[0].values[0].data, (std::vector<BYTE>{2}));
}

TEST(RegistryTest, QueriesFollowTheBufferSizeRules) {
  PrivateStore store;
  HKEY key = Open();
  const BYTE four[] = {1, 2, 3, 4};
  ASSERT_EQ(RegSetValueExW(key, u"V", 0, REG_BINARY, four, 4), ERROR_SUCCESS);
  RegCloseKey(key);

  key = Open();
  BYTE buffer[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  DWORD size = 2;
  EXPECT_EQ(RegQueryValueExW(key, u"V", nullptr, nullptr, buffer, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(buffer[0], 9) << "a value longer than the buffer is not read";
  size = 8;
  EXPECT_EQ(RegQueryValueExW(key, u"V", nullptr, nullptr, buffer, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(buffer[3], 4);
  EXPECT_EQ(buffer[4], 9) << "only the stored bytes are replaced";
  EXPECT_EQ(RegQueryValueExW(key, u"Missing", nullptr, nullptr, buffer, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST(RegistryTest, WritesReplaceTheFileAndKeepOtherKeys) {
  PrivateStore store;
  store.Write("Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Other]\n\"Keep\"=dword:00000001\n");
  HKEY key = Open();
  const BYTE one[] = {1};
  ASSERT_EQ(RegSetValueExW(key, u"Prefs", 0, REG_BINARY, one, 1), ERROR_SUCCESS);
  RegCloseKey(key);
  const std::string text = ReadFile(store.file());
  EXPECT_NE(text.find("\"Keep\"=dword:00000001"), std::string::npos);
  EXPECT_NE(text.find("\"Prefs\"=hex:01"), std::string::npos);
  for (const auto& entry : std::filesystem::directory_iterator(store.home.path() + "/mindmirror"))
    EXPECT_EQ(entry.path().filename(), "registry.reg") << "no temporary file is left behind";
  EXPECT_EQ(std::filesystem::status(store.file()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(RegistryTest, FailsWhenTheFolderCannotBeMade) {
  PrivateStore store;
  const std::string blocker = store.home.path() + "/file";
  std::ofstream(blocker) << "x";
  setenv("XDG_CONFIG_HOME", blocker.c_str(), 1);
  HKEY key = nullptr;
  EXPECT_NE(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(key, nullptr);
  setenv("XDG_CONFIG_HOME", store.home.path().c_str(), 1);
}
