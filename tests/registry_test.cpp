// The registry store: the .reg text format as the registry editor reads and
// writes it, the value calls' size rules, and the file's safe replacement.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/api.h"
#include "platform/registry_file.h"
#include "platform/utf.h"
#include "tests/support.h"

using namespace platform;
using testing_support::ReadFile;
using testing_support::TempFolder;
using namespace std::string_literals;

namespace {

// One key in three spellings that must change together: kKey is relative to the root handle the
// registry calls take, kFullKey has the root's name in front as the file's headers do, and
// kOurKeyLine is the whole header line in UTF-8 with its CRLF, ready for splicing into file texts.
constexpr char16_t kKey[] = u"Software\\Brightvale\\Quillmoor\\Mindmirror";
constexpr char16_t kFullKey[] = u"HKEY_CURRENT_USER\\Software\\Brightvale\\Quillmoor\\Mindmirror";
constexpr char kOurKeyLine[] = "[HKEY_CURRENT_USER\\Software\\Brightvale\\Quillmoor\\Mindmirror]\r\n";

// Points the store at a private folder for the test's lifetime.
struct PrivateStore {
  TempFolder home;
  // The environment belongs to the whole process and no destructor puts the old value back, so the
  // store made last is the one in effect. Tests make their stores one after the other, never two
  // side by side.
  PrivateStore() { setenv("XDG_CONFIG_HOME", home.path().c_str(), 1); }
  std::string folder() const { return home.path() + "/mindmirror"; }
  std::string file() const { return folder() + "/registry.reg"; }
  void Write(const std::string& bytes) const {
    // The folder may not exist yet, because a test writes its file before the first open. The
    // stream is a temporary, closed at the end of its statement, so the bytes are in the file
    // before the store reads it; binary mode keeps line ends and NULs as given.
    std::filesystem::create_directories(folder());
    std::ofstream(file(), std::ios::binary) << bytes;
  }
  // The names in the folder that start so.
  std::vector<std::string> Entries(const std::string& start) const {
    std::vector<std::string> names;
    // The iteration order is unspecified, so callers compare at most one name. An empty start
    // matches every name. The folder must exist, or the iterator throws.
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
      if (entry.path().filename().string().starts_with(start)) names.push_back(entry.path().filename());
    return names;
  }
};

// EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT. After a
// failure the test goes on, marked as failed, with whatever the call left in the key.
HKEY Open() {
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  return key;
}

// The same call as in Open, but the result goes back to the caller, for files whose opening is
// expected to fail or may fail.
LONG TryOpen(HKEY& key) {
  key = nullptr;
  return RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                         nullptr);
}

// What the store holds under the name; empty with ok = false when absent.
std::vector<BYTE> Query(HKEY key, const char16_t* name, bool& ok) {
  // Large enough for both records, 242 and 416 bytes. A value over 1024 bytes would make the query
  // fail and look absent here, so a bigger record needs a bigger buffer.
  std::vector<BYTE> data(1024);
  DWORD size = static_cast<DWORD>(data.size());
  ok = RegQueryValueExW(key, name, nullptr, nullptr, data.data(), &size) == ERROR_SUCCESS;
  // The call has put the stored length into size, so the vector shrinks to just the value. A
  // stored empty value and an absent one both give an empty vector; only ok tells them apart.
  data.resize(ok ? size : 0);
  return data;
}

// Opens, sets the values and closes: one save.
LONG Save(const std::vector<std::pair<const char16_t*, std::vector<BYTE>>>& values) {
  HKEY key = Open();
  for (const auto& [name, data] : values)
    EXPECT_EQ(RegSetValueExW(key, name, 0, REG_BINARY, data.data(), static_cast<DWORD>(data.size())), ERROR_SUCCESS);
  // The close's result stands for the save, so callers have to check it; a failed set is reported
  // above without stopping the close.
  return RegCloseKey(key);
}

// Writes the byte-order mark FF FE, then the low byte of each unit before the high one: U+00E9
// becomes E9 00 and U+2615 becomes 15 26.
std::string Utf16(std::string_view utf8) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c : FromUtf8(utf8)) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

// The text of a file's bytes, as UTF-8.
std::string TextOf(std::string_view bytes) {
  // Without the UTF-16 mark the bytes pass through untouched, so a UTF-8 byte-order mark would
  // stay in the result and fail an exact comparison.
  if (!bytes.starts_with("\xFF\xFE")) return std::string(bytes);
  std::u16string wide;
  // Starts behind the two bytes of the mark and drops an odd last byte. The casts to unsigned char
  // matter where char is signed: E9 would otherwise widen to FFE9 and spoil the high byte.
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    wide += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                  (static_cast<unsigned char>(bytes[i + 1]) << 8));
  return ToUtf8(wide);
}

std::string WithLf(std::string text) {
  // Erases one character, the CR, and keeps the LF. A CR with no LF behind it stays, which the
  // cases that end in a lone CR rely on.
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  return text;
}

// The ways a text can be stored that the program reads alike.
struct Encoding {
  const char* name;
  std::function<std::string(const std::string&)> encode;  // from UTF-8 with CRLF
};
// The order counts: the deletion tests pick entries 0 and 2, the two CRLF forms in UTF-16 and
// UTF-8, by index.
const Encoding kEncodings[] = {
    {"UTF-16LE with a byte-order mark, CRLF", [](const std::string& t) { return Utf16(t); }},
    {"UTF-16LE with a byte-order mark, LF", [](const std::string& t) { return Utf16(WithLf(t)); }},
    {"UTF-8, CRLF", [](const std::string& t) { return t; }},
    {"UTF-8 with a byte-order mark, LF", [](const std::string& t) { return "\xEF\xBB\xBF" + WithLf(t); }},
};

// Byte i is i * 7 + seed, cut to eight bits: seed 0 gives 00, 07, 0e, the bytes the round-trip
// test looks for. As 7 is odd, the values repeat only after 256 bytes, so a lost or shifted line
// of hex shows up.
std::vector<BYTE> Pattern(std::size_t size, int seed) {
  std::vector<BYTE> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<BYTE>(i * 7 + seed);
  return bytes;
}

// Different seeds and sizes, so that one record returned in place of the other cannot pass for it.
// Both are long enough to be wrapped over several lines, which the continuation cases need.
const std::vector<BYTE> kPrefs = Pattern(242, 1);
const std::vector<BYTE> kStatus = Pattern(416, 2);

// The text of a store as the program writes it: another key, then the
// program's with both records, GameStatus last in the file.
std::string WrittenText() {
  // The other key comes first, so an edit of the first match of a header or a dword hits that key,
  // while text appended at the end falls into the program's own section.
  registry::Document d;
  d.AddKey(u"HKEY_CURRENT_USER\\Software\\Other").values.push_back({u"Keep", REG_DWORD, {1, 0, 0, 0}});
  registry::Key& ours = d.AddKey(kFullKey);
  ours.values.push_back({u"Prefs", REG_BINARY, kPrefs});
  ours.values.push_back({u"GameStatus", REG_BINARY, kStatus});
  return TextOf(registry::Format(d));
}

std::string Replaced(std::string text, const std::string& from, const std::string& to, bool all = false) {
  // The search goes on behind the inserted text, so a replacement that itself contains the
  // searched text is not replaced again without end. When nothing matches, the text comes back
  // unchanged, and callers have to notice that themselves.
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
    if (!all) break;
  }
  return text;
}

// The marker must be in the text: find would otherwise return npos, and insert throws for a
// position past the end.
std::string InsertedBefore(std::string text, const std::string& before, const std::string& insert) {
  text.insert(text.find(before), insert);
  return text;
}

}  // namespace

TEST(RegFileTest, RoundTripsEveryValueKind) {
  registry::Document d;
  registry::Key& k = d.AddKey(kFullKey);
  k.values.push_back({u"Prefs", REG_BINARY, Pattern(242, 0)});
  k.values.push_back({u"Empty", REG_BINARY, {}});
  k.values.push_back({u"Name \"quoted\" \\", REG_SZ, {'H', 0, 0xE9, 0, 0, 0}});
  k.values.push_back({u"Lines", REG_SZ, {'a', 0, '\n', 0, 'b', 0, 0, 0}});
  // A dword's bytes are stored low byte first, so 07 00 00 80 is written as 80000007. The set top
  // bit also catches a signed conversion.
  k.values.push_back({u"Count", REG_DWORD, {7, 0, 0, 0x80}});
  // The empty name is the key's default value. Type 11 normally holds eight bytes; three of them
  // check that type and data survive even when they do not fit together.
  k.values.push_back({u"", 11, {1, 2, 3}});
  // Copied before the next AddKey, so the comparison further down does not depend on the reference
  // k outliving a growing list of keys.
  const std::vector<registry::Value> values = k.values;
  d.AddKey(u"HKEY_CURRENT_USER\\Software\\Other");
  const std::string bytes = registry::Format(d);
  ASSERT_TRUE(bytes.starts_with("\xFF\xFE")) << "UTF-16LE with a byte-order mark";
  const std::string text = TextOf(bytes);
  EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Brightvale", 0), 0u);
  EXPECT_NE(text.find("\"Prefs\"=hex:00,07,0e,"), std::string::npos);
  EXPECT_NE(text.find("\"Count\"=dword:80000007"), std::string::npos);
  EXPECT_NE(text.find("\"Name \\\"quoted\\\" \\\\\"=\"H\xC3\xA9\""), std::string::npos);
  EXPECT_NE(text.find("\"Lines\"=hex(1):61,00,0a,00,62,00,00,00"), std::string::npos) << "a line end stays in hex";
  // Walks the text line by line; end is the LF, so end - 1 - start is the length without the CRLF.
  // For the header line start is 0 and end is 37, which gives 36 characters.
  for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    ASSERT_NE(end, std::string::npos) << "the text ends with a line end";
    EXPECT_EQ(text[end - 1], '\r') << "every line ends with CRLF";
    EXPECT_LE(end - 1 - start, 80u) << "lines are wrapped like the registry editor's";
  }

  const auto back = registry::Parse(bytes);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->keys.size(), 2u);
  const registry::Key& k2 = back->keys[0];
  ASSERT_EQ(k2.values.size(), values.size());
  // Comparing by index checks the order of the values as well as their content.
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(k2.values[i].name, values[i].name);
    EXPECT_EQ(k2.values[i].type, values[i].type);
    EXPECT_EQ(k2.values[i].data, values[i].data);
  }
}

TEST(RegFileTest, ReadsEveryEncodingTheProgramAndTheEditorWrite) {
  // The hex value runs over a continuation, so the LF encodings also check that a continuation may
  // end in a bare LF. The two non-ASCII characters take two and three bytes in UTF-8 but a single
  // unit each in UTF-16.
  const std::string text =
      "Windows Registry Editor Version 5.00\r\n\r\n; a comment\r\n[HKEY_CURRENT_USER\\A]\r\n"
      "\"V\"=hex:01,\\\r\n  02\r\n\"Caf\xC3\xA9\"=\"Caf\xC3\xA9 \xE2\x98\x95\"\r\n";
  for (const Encoding& encoding : kEncodings) {
    for (const std::string header : {"Windows Registry Editor Version 5.00", "REGEDIT4"}) {
      auto d = registry::Parse(encoding.encode(Replaced(text, "Windows Registry Editor Version 5.00", header)));
      ASSERT_TRUE(d) << encoding.name << ", " << header;
      // The file writes the key in capitals and the lookup uses small letters, so this also checks
      // that key names match without regard to case.
      registry::Key* key = d->FindKey(u"hkey_current_user\\a");
      ASSERT_TRUE(key) << encoding.name;
      EXPECT_EQ(key->values[0].data, (std::vector<BYTE>{1, 2})) << encoding.name;
      ASSERT_TRUE(registry::FindValue(*key, u"Caf\u00e9")) << encoding.name;
      const std::string cafe = "\"Caf\xC3\xA9\"=\"Caf\xC3\xA9 \xE2\x98\x95\"\r\n";
      EXPECT_NE(TextOf(registry::Format(*d)).find(cafe), std::string::npos)
          << encoding.name << ": non-ASCII text comes back as it was";
    }
  }
}

TEST(RegFileTest, RejectsMalformedFiles) {
  const char* header = "Windows Registry Editor Version 5.00\n";
  // The entries are bare UTF-8 with LF, and from the third on they have a valid header, so it is
  // the faulty line behind it that has to cause the refusal.
  const std::string cases[] = {
      "",
      "not a registry file\n",
      std::string(header) + "\"V\"=hex:01\n",                 // a value outside any key
      std::string(header) + "[HKEY_CURRENT_USER\\A\n",        // an unclosed key
      std::string(header) + "[A]\n\"V\"=hex:1g\n",            // not hex
      std::string(header) + "[A]\n\"V\"=hex:123\n",           // three digits
      std::string(header) + "[A]\n\"V\"=hex:01 02\n",         // no comma
      std::string(header) + "[A]\n\"V\"=hex:01,\\ 02\n",      // more after a continuation
      std::string(header) + "[A]\n\"V\"=hex:01,\\\n\"W\"=hex:02\n",  // a continuation into the next value
      std::string(header) + "[A]\n\"V\"=dword:123\n",         // a short dword
      std::string(header) + "[A]\n\"V\"=dword:+1234567\n",    // a dword that is no hex number
      std::string(header) + "[A]\n\"V\"=hex(-1):00\n",        // a type that is no hex number
      std::string(header) + "[A]\n\"V\"=unknown:00\n",        // an unknown kind
      std::string(header) + "[A]\n\"V=hex:00\n",              // an unclosed name
      std::string(header) + "[A]\n\"V\"=\"text\n",            // an unclosed string
      std::string(header) + "[A]\n\"V\"=\"text\" more\n",     // more after a string
      std::string(header) + "[-]\n",                          // a deletion of nothing
      std::string(header) + "[-A]\n\"V\"=hex:01\n",           // a value of a deleted key
  };
  for (const std::string& text : cases) {
    EXPECT_FALSE(registry::Parse(text)) << text;
    // Reading one key checks the whole text all the same.
    EXPECT_FALSE(registry::Parse(text, u"A")) << text;
    // None of the texts has this key, so a reader that passed over the sections it does not need
    // without checking them would wrongly accept the faulty ones.
    EXPECT_FALSE(registry::Parse(text, u"Elsewhere")) << text;
  }
  const auto duplicate = registry::Parse(std::string(header) + "[A]\n\"V\"=hex:01\n\"v\"=hex:02\n");
  ASSERT_TRUE(duplicate);
  ASSERT_EQ(duplicate->keys[0].values.size(), 1u) << "names are case-insensitive; the later one wins";
  EXPECT_EQ(duplicate->keys[0].values[0].data, (std::vector<BYTE>{2}));
}

// Reading only one key leaves that key as reading the whole file does: its
// sections merged, later values winning, deletions of it or of a parent
// applied, and nothing of the other keys built.
TEST(RegFileTest, ReadsOneKeyAsTheWholeFileLeavesIt) {
  const std::string header = "Windows Registry Editor Version 5.00\r\n\r\n";
  const std::string ours = kOurKeyLine;
  const std::string other = "[HKEY_CURRENT_USER\\Software\\Other]\r\n\"Prefs\"=hex:07\r\n\"K\"=dword:00000001\r\n";
  const struct {
    const char* name;
    std::string text;
    std::size_t values;  // the key's values after the whole read, deleted ones too; 0: no key
  } cases[] = {
      {"one section among others", header + other + ours + "\"Prefs\"=hex:01\r\n\"Extra\"=\"x\"\r\n" + other, 2},
      {"two sections, the later value winning",
       header + ours + "\"Prefs\"=hex:01\r\n" + other + ours + "\"prefs\"=hex:02\r\n\"GameStatus\"=hex:03\r\n", 2},
      {"the header in other case", header + Replaced(ours, "Mindmirror]", "MINDMIRROR]") + "\"Prefs\"=hex:01\r\n", 1},
      {"a value deleted", header + ours + "\"Prefs\"=hex:01\r\n\"Prefs\"=-\r\n", 1},
      {"the key deleted after it", header + ours + "\"Prefs\"=hex:01\r\n[-" + ToUtf8(kFullKey) + "]\r\n", 0},
      {"a parent deleted after it", header + ours + "\"Prefs\"=hex:01\r\n[-HKEY_CURRENT_USER\\software]\r\n", 0},
      {"deleted, then written again",
       header + ours + "\"Prefs\"=hex:01\r\n[-" + ToUtf8(kFullKey) + "]\r\n" + ours + "\"GameStatus\"=hex:03\r\n", 1},
      {"a key deleted whose name it starts with",
       header + ours + "\"Prefs\"=hex:01\r\n[-" + ToUtf8(kFullKey).substr(0, 50) + "]\r\n", 1},
      {"a subkey and a longer name", header + ours + "\"Prefs\"=hex:01\r\n[" + ToUtf8(kFullKey) +
                                        "\\Sub]\r\n\"Prefs\"=hex:05\r\n[" + ToUtf8(kFullKey) + "2]\r\n\"Prefs\"=hex:06\r\n", 1},
      {"only other keys", header + other, 0},
  };
  for (const auto& c : cases) {
    auto whole = registry::Parse(c.text);
    auto one = registry::Parse(c.text, kFullKey);
    ASSERT_TRUE(whole && one) << c.name;
    // The whole read is the yardstick: the one-key read is not compared with literals but with
    // what the full parse leaves.
    registry::Key* expected = whole->FindKey(kFullKey);
    registry::Key* got = one->FindKey(kFullKey);
    // Checks the yardstick against the case's own count first; otherwise two reads that both lost
    // the key would agree and pass.
    ASSERT_EQ(expected ? expected->values.size() : 0u, c.values) << c.name << ": the case holds what it says";
    ASSERT_EQ(got != nullptr, expected != nullptr) << c.name;
    // Keys are told apart by length, since one case writes the header in capitals. The program's
    // path has 58 characters, the subkey's 62, the longer name's 59 and the other key's 32.
    // Deleted keys are let through, as a deletion may leave its own entry.
    for (const registry::Key& key : one->keys)
      EXPECT_TRUE(key.deleted || key.path.size() == std::u16string_view(kFullKey).size()) << c.name << ": another key was built";
    if (!expected) continue;
    ASSERT_EQ(got->values.size(), expected->values.size()) << c.name;
    for (std::size_t i = 0; i < expected->values.size(); ++i) {
      const registry::Value& e = expected->values[i];
      const registry::Value& g = got->values[i];
      EXPECT_TRUE(g.name == e.name && g.type == e.type && g.data == e.data && g.deleted == e.deleted)
          << c.name << ", value " << ToUtf8(e.name);
    }
  }
}

// Edits the registry editor accepts in a file the program wrote: the
// records read as they were, in every encoding, and nothing is set aside.
TEST(RegistryTest, ReadsWhatTheEditorReads) {
  const std::string written = WrittenText();
  // GameStatus follows Prefs directly, so text inserted before this marker lands right behind the
  // last byte of Prefs, on the same line. In the trailing comma case the first comma makes a text
  // of N characters N + 1 long, and the second goes in at N - 1, just before the final CRLF, so
  // both records end in a comma.
  const std::string lastPrefsByte = "\r\n\"GameStatus\"";
  const struct {
    const char* name;
    std::string text;
    std::string after = "";  // bytes after the encoded text
  } cases[] = {
      {"a comment after the last byte", InsertedBefore(written, lastPrefsByte, " ; edited by hand")},
      {"a comment right after the last byte", InsertedBefore(written, lastPrefsByte, ";edited")},
      {"a comment line between continued lines", Replaced(written, "\\\r\n  ", "\\\r\n; a note\r\n  ")},
      {"blank and comment lines between continued lines",
       Replaced(written, "\\\r\n  ", "\\\r\n\r\n\t; a note\r\n   \r\n  ", true)},
      {"blanks after the continuation", Replaced(written, "\\\r\n", "\\  \t\r\n", true)},
      {"a comment after the continuation", Replaced(written, "\\\r\n", "\\ ; more\r\n", true)},
      {"a trailing comma after the last byte",
       InsertedBefore(written, lastPrefsByte, ",").insert(written.size() + 1 - 2, ",")},
      {"a trailing comma and a comment", InsertedBefore(written, lastPrefsByte, ", ; the end")},
      {"a deleted other key, before and after",
       Replaced(written, "\r\n[", "\r\n[-HKEY_CURRENT_USER\\Some\\Other\\Key]\r\n\r\n[") +
           "\r\n[-HKEY_CURRENT_USER\\Some\\Other\\Key]\r\n"},
      {"deleted other values",
       Replaced(Replaced(written, kOurKeyLine, std::string(kOurKeyLine) + "\"Old\"=-\r\n"), "\"Keep\"",
                "\"Old\" = - ; gone\r\n\"Keep\"")},
      {"a comment after a dword", Replaced(written, "dword:00000001", "dword:00000001 ; one")},
      {"a comment after the key header",
       Replaced(written, kOurKeyLine, Replaced(kOurKeyLine, "]\r\n", "] ; profiles [and] scores\r\n"))},
      {"a comment after a deletion header", written + "\r\n[-HKEY_CURRENT_USER\\Some\\Other]\t;gone\r\n"},
      {"no line end after the last value", written.substr(0, written.size() - 2)},
      {"a CR without its LF at the end", written.substr(0, written.size() - 1)},
      {"NULs after the text", written, "\0\0\0\0\0"s},
      {"a Ctrl-Z byte after the text", written, "\x1A"},
      {"a Ctrl-Z character and NULs after the last value's bytes",
       written.substr(0, written.size() - 2) + "\x1A", "\0\0\0"s},
  };
  for (const auto& c : cases) {
    // Replaced returns its input when it finds nothing, so a changed output format could turn a
    // case into a test of the unedited file; this catches that.
    ASSERT_NE(c.text + c.after, written) << c.name << ": the case edits the file";
    for (const Encoding& encoding : kEncodings) {
      PrivateStore store;
      // The extra bytes are added after the encoding and so are not widened to UTF-16: five NULs
      // make two and a half units there, and a single 1A only half a unit. The reader has to
      // accept such a tail.
      store.Write(encoding.encode(c.text) + c.after);
      HKEY key = nullptr;
      if (TryOpen(key) != ERROR_SUCCESS) {
        ADD_FAILURE() << c.name << ", " << encoding.name << ": not read";
        // Moves on instead of ending the test, so one run reports every case and encoding that
        // fails to open.
        continue;
      }
      bool prefs = false, status = false;
      EXPECT_EQ(Query(key, u"Prefs", prefs), kPrefs) << c.name << ", " << encoding.name;
      EXPECT_EQ(Query(key, u"GameStatus", status), kStatus) << c.name << ", " << encoding.name;
      EXPECT_TRUE(prefs && status);
      RegCloseKey(key);
      // Looked at after the close, so a copy set aside by either the open or the close would be
      // found.
      EXPECT_TRUE(store.Entries("registry.reg.corrupt-").empty()) << c.name << ", " << encoding.name;
    }
  }
}

// A deletion of the program's key (or an ancestor) or of a record after it
// in the file means the record is absent; a save then stores it again in
// a file that imports with it.
TEST(RegistryTest, DeletionsOfTheProgramsOwnValuesMeanTheyAreAbsent) {
  const std::string written = WrittenText();
  const struct {
    const char* name;
    std::string text;
    bool prefs, status;
  } cases[] = {
      {"the key deleted after it", written + "\r\n[-" + ToUtf8(kFullKey) + "]\r\n", false, false},
      {"an ancestor deleted, in other case", written + "\r\n[-hkey_current_user\\software\\BRIGHTVALE]\r\n", false,
       false},
      {"the key deleted before it",
       Replaced(written, kOurKeyLine,
                "[-HKEY_CURRENT_USER\\Software\\Brightvale\\Quillmoor\\Mindmirror]\r\n\r\n" + std::string(kOurKeyLine)),
       true, true},
      {"only a subkey deleted", written + "\r\n[-" + ToUtf8(kFullKey) + "\\Sub]\r\n", true, true},
      {"a key deleted whose name it starts with",
       written + "\r\n[-HKEY_CURRENT_USER\\Software\\Brightvale\\Quillmoor\\Mind]\r\n", true, true},
      {"Prefs deleted", written + "\"prefs\"=-\r\n", false, true},
      {"GameStatus deleted in a second section", written + "\r\n" + kOurKeyLine + "\"GameStatus\"=-\r\n", true, false},
  };
  for (const auto& c : cases) {
    for (const Encoding& encoding : {kEncodings[0], kEncodings[2]}) {
      PrivateStore store;
      store.Write(encoding.encode(c.text));
      HKEY key = nullptr;
      ASSERT_EQ(TryOpen(key), ERROR_SUCCESS) << c.name;
      bool prefs = false, status = false;
      Query(key, u"Prefs", prefs);
      Query(key, u"GameStatus", status);
      EXPECT_EQ(prefs, c.prefs) << c.name << ", " << encoding.name;
      EXPECT_EQ(status, c.status) << c.name << ", " << encoding.name;
      RegCloseKey(key);

      // Runs for every case, including those whose file still ends in a deletion: the new values
      // must not be hidden by a deletion line that was read earlier.
      ASSERT_EQ(Save({{u"Prefs", {1}}, {u"GameStatus", {2}}}), ERROR_SUCCESS);
      key = Open();
      EXPECT_EQ(Query(key, u"Prefs", prefs), (std::vector<BYTE>{1})) << c.name;
      EXPECT_EQ(Query(key, u"GameStatus", status), (std::vector<BYTE>{2})) << c.name;
      RegCloseKey(key);
    }
  }
}

// A copy cut off inside a hex value is not read (and so never overwritten
// by the next save): it is kept aside whole.
TEST(RegistryTest, ATextCutOffInsideAValueIsKeptAside) {
  const std::string written = WrittenText();
  // The offset just past the first backslash and its CRLF, three characters, which is where the
  // second line of Prefs begins. One character less leaves the CR without its LF.
  const std::size_t continuation = written.find("\\\r\n") + 3;
  // The start of the third line of Prefs. Two blanks and three bytes with their commas take 2 + 9
  // = 11 characters, so a cut at 11 falls behind a comma, and one at 12 leaves a single digit of
  // the fourth byte.
  const std::size_t secondLine = written.find("\\\r\n", continuation) + 3;
  // The cut behind a comma differs from the trailing commas accepted above in that no line end
  // follows: that alone marks the value as unfinished.
  const struct {
    const char* name;
    std::string text;
    std::string after = "";  // bytes after the encoded text
  } cases[] = {
      {"ends after a continuation", written.substr(0, continuation)},
      {"ends after a continuation and its CR", written.substr(0, continuation - 1)},
      {"ends after a continuation and blank lines", written.substr(0, continuation) + "\r\n  \r\n"},
      {"ends after a continuation and a comment line", written.substr(0, continuation) + "; more\r\n"},
      {"ends after a comma inside a continued line", written.substr(0, secondLine + 11)},
      {"ends inside a byte", written.substr(0, secondLine + 12)},
      {"ends inside a byte, then NULs", written.substr(0, secondLine + 12), "\0\0\0\0"s},
      {"ends after a continuation, then a Ctrl-Z", written.substr(0, continuation), "\x1A"},
      {"ends after the hex prefix", written + "[HKEY_CURRENT_USER\\Zed]\r\n\"H\"=hex:"},
      {"ends inside a string", written + "[HKEY_CURRENT_USER\\Zed]\r\n\"S\"=\"cut off"},
  };
  for (const auto& c : cases) {
    for (const Encoding& encoding : kEncodings) {
      PrivateStore store;
      const std::string bytes = encoding.encode(c.text) + c.after;
      store.Write(bytes);
      HKEY key = nullptr;
      EXPECT_EQ(TryOpen(key), ERROR_BADDB) << c.name << ", " << encoding.name;
      const auto kept = store.Entries("registry.reg.corrupt-");
      ASSERT_EQ(kept.size(), 1u) << c.name << ", " << encoding.name;
      // Compared with the raw bytes, tail included, so a copy that was decoded and written again
      // would not do.
      EXPECT_EQ(ReadFile(store.folder() + "/" + kept[0]), bytes);
      // The file has been moved, not copied: nothing is left under the store's own name.
      EXPECT_FALSE(testing_support::FileExists(store.file()));
    }
  }
  // Half a UTF-16 unit at the end is a cut character.
  PrivateStore store;
  const std::string whole = Utf16(written);
  // The whole text parses, so the refusal below can only come from the one missing byte.
  ASSERT_TRUE(registry::Parse(whole));
  // Drops the high byte of the final LF and leaves a lone 0A. Unlike the odd NUL accepted after a
  // complete text, this half unit is not padding.
  store.Write(whole.substr(0, whole.size() - 1));
  HKEY key = nullptr;
  EXPECT_EQ(TryOpen(key), ERROR_BADDB);
}

// Keys and values the program does not own go back into the file as they
// were written, in any encoding: the file after a save differs only in the
// program's own values.
TEST(RegistryTest, KeepsOtherKeysDataExactly) {
  // Many of these lines could be written in another way with the same meaning: a dword with a
  // capital digit, a string given as hex(1), escapes such as \t and \0. A save that rebuilt them
  // from parsed values would change them.
  const std::string others =
      "[HKEY_CURRENT_USER\\Software\\Other]\r\n"
      "@=\"the default\"\r\n"
      "\"ML\"=\"a\\nb\"\r\n"
      "\"Tab\"=\"a\\tb \\\\ c:\\\\x \\\"q\\\" \\0\"\r\n"
      "\"Caf\xC3\xA9\"=\"Caf\xC3\xA9 \xE2\x98\x95\"\r\n"
      "\"Name \\\"quoted\\\"\"=dword:0000000A\r\n"
      "\"Path\"=hex(2):25,00,55,00,53,00,45,00,52,00,25,00,00,00\r\n"
      "\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
      "\"Big\"=hex(b):01,02,03,04,05,06,07,08\r\n"
      "\"Binary\"=hex:\r\n"
      "\"None\"=hex(0):ff\r\n"
      "\"AsHex\"=hex(1):41,00,00,00\r\n"
      "\"Gone\"=-\r\n"
      "\r\n[-HKEY_CURRENT_USER\\Software\\Removed]\r\n"
      "\r\n[HKEY_CURRENT_USER\\Software\\Other\\Empty]\r\n"
      "\r\n[HKEY_CURRENT_USER\\Software\\Default]\r\n"
      "@=hex(0):\r\n";
  // The program's section is last, so a new value is expected at the very end of the file. Extra
  // sits in the program's own key but is not set by the test, so it has to survive with its odd
  // escape as well.
  const std::string ours = std::string("\r\n") + kOurKeyLine + "\"Extra\"=\"ours \\x\"\r\n";
  const std::string text = "Windows Registry Editor Version 5.00\r\n\r\n" + others + ours;
  for (const Encoding& encoding : kEncodings) {
    PrivateStore store;
    store.Write(encoding.encode(text));
    ASSERT_EQ(Save({{u"Prefs", kPrefs}}), ERROR_SUCCESS) << encoding.name;
    const std::string saved = TextOf(ReadFile(store.file()));
    // Takes the expected lines of Prefs from the formatter, wrapping included. The 45 characters
    // cut off are the header line, 36 + 2, the blank line, 2, and "[K]" with its CRLF, 5.
    const std::string prefs = TextOf(registry::Format([] {
      registry::Document d;
      d.AddKey(u"K").values.push_back({u"Prefs", REG_BINARY, kPrefs});
      return d;
    }())).substr(45);  // after the header and the key line
    // The text has CRLF whichever encoding went in, so a file read with LF must come out with
    // CRLF.
    EXPECT_EQ(saved, text + prefs) << encoding.name;

    // A second save with other values still leaves the rest alone.
    ASSERT_EQ(Save({{u"Prefs", {9}}, {u"GameStatus", {8}}}), ERROR_SUCCESS);
    // Prefs is replaced where it stood and the new GameStatus follows it; a second Prefs line or a
    // changed order fails the comparison.
    EXPECT_EQ(TextOf(ReadFile(store.file())), text + "\"Prefs\"=hex:09\r\n\"GameStatus\"=hex:08\r\n") << encoding.name;
  }
}

TEST(RegistryTest, QueriesFollowTheBufferSizeRules) {
  PrivateStore store;
  HKEY key = Open();
  const BYTE four[] = {1, 2, 3, 4};
  ASSERT_EQ(RegSetValueExW(key, u"V", 0, REG_BINARY, four, 4), ERROR_SUCCESS);
  RegCloseKey(key);

  key = Open();
  // Filled with 9, which is not among the stored bytes, so a byte the call did not touch can be
  // recognised.
  BYTE buffer[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  // Size goes in as the room in the buffer and comes back as the stored length: 2 in, 4 out, with
  // the error telling that nothing was copied.
  DWORD size = 2;
  EXPECT_EQ(RegQueryValueExW(key, u"V", nullptr, nullptr, buffer, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(buffer[0], 9) << "a value longer than the buffer is not read";
  // The failed call has overwritten size with 4, so it is set to the buffer's real room again.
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
  // Starts from plain UTF-8 with LF, so the mark and the CRLFs expected below must come from the
  // save.
  store.Write("Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Other]\n\"Keep\"=dword:00000001\n");
  HKEY key = Open();
  const BYTE one[] = {1};
  ASSERT_EQ(RegSetValueExW(key, u"Prefs", 0, REG_BINARY, one, 1), ERROR_SUCCESS);
  RegCloseKey(key);
  const std::string bytes = ReadFile(store.file());
  EXPECT_TRUE(bytes.starts_with("\xFF\xFE")) << "written as the registry editor writes";
  const std::string text = TextOf(bytes);
  EXPECT_NE(text.find("\"Keep\"=dword:00000001\r\n"), std::string::npos);
  EXPECT_NE(text.find("\"Prefs\"=hex:01\r\n"), std::string::npos);
  // The empty start lists the whole folder, and the comparison demands that the store's file is
  // its only entry.
  EXPECT_EQ(store.Entries(""), std::vector<std::string>{"registry.reg"}) << "no temporary file is left behind";
  // Tested for equality after masking to the permission bits, so any right for the group or others
  // fails just as a missing owner right does.
  EXPECT_EQ(std::filesystem::status(store.file()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(RegistryTest, FailsWhenTheFolderCannotBeMade) {
  PrivateStore store;
  // A plain file stands where the configuration folder should be, so no folder can be made below
  // it. Unlike a folder without write permission, this also stops a user with full rights.
  const std::string blocker = store.home.path() + "/file";
  std::ofstream(blocker) << "x";
  setenv("XDG_CONFIG_HOME", blocker.c_str(), 1);
  HKEY key = nullptr;
  EXPECT_NE(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(key, nullptr);
  // Points the variable back at the private folder, so it does not go on naming a plain file after
  // this test.
  setenv("XDG_CONFIG_HOME", store.home.path().c_str(), 1);
}
