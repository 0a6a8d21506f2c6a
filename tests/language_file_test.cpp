// A language's file, as the web page hands one over: a file that holds
// together adds its language (its texts, strings and plural forms, past
// sections of kinds the program does not know); any other file is refused
// whole, wherever it is cut or whatever offset in it is wrong; and the
// file the build writes for a language is the same bytes the program
// embeds for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "content/content.h"
#include "content/language.h"
#include "content/language_file.h"
#include "platform/resources.h"
#include "tests/support.h"

namespace {

std::string Number(std::uint32_t n) {
  return {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8 & 0xFF), static_cast<char>(n >> 16 & 0xFF),
          static_cast<char>(n >> 24)};
}

std::string Section(const std::string& kind, const std::string& name, const std::string& bytes) {
  return kind + static_cast<char>(name.size()) + name + Number(static_cast<std::uint32_t>(bytes.size())) + bytes;
}

std::string Units(std::u16string_view text) {
  std::string bytes;
  for (char16_t c : text) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  return bytes;
}

// The bytes as a zlib stream of stored (uncompressed) blocks.
std::string Stored(const std::string& bytes) {
  std::string out = "\x78\x01";
  std::size_t at = 0;
  do {
    const std::size_t size = std::min<std::size_t>(bytes.size() - at, 65535);
    const bool last = at + size == bytes.size();
    out += static_cast<char>(last ? 1 : 0);
    out += {static_cast<char>(size & 0xFF), static_cast<char>(size >> 8)};
    out += {static_cast<char>(~size & 0xFF), static_cast<char>(~size >> 8 & 0xFF)};
    out += bytes.substr(at, size);
    at += size;
  } while (at < bytes.size());
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : bytes) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  const std::uint32_t adler = b << 16 | a;
  return out + std::string{static_cast<char>(adler >> 24), static_cast<char>(adler >> 16 & 0xFF),
                           static_cast<char>(adler >> 8 & 0xFF), static_cast<char>(adler & 0xFF)};
}

// A small language "xx": one file, a string and a string with plural forms.
struct Fixture {
  std::string code = "xx";
  std::string info = std::string("Xxisch") + '\0' + "2" + '\0' + "n != 1" + '\0';
  std::u16string units = std::u16string(u"Hallo Welt") + u"Home" + u"Heim" + u"%d question" + u"%d Frage" +
                         u'\0' + u"%d Fragen";
  // Per file: offset, length; per string: key and translation, each offset
  // and length.
  std::uint32_t ranges[10] = {0, 10, 10, 4, 14, 4, 18, 11, 29, 18};
  std::string names = std::string("help/intro.txt") + '\0';
  std::uint32_t inflatedSizeExtra = 0;
  std::string before = Section("XTRA", "home", "data of a kind the program does not know");

  std::string Texts() const {
    std::string all = Number(1) + Number(2) + Number(static_cast<std::uint32_t>(units.size()));
    for (std::uint32_t n : ranges) all += Number(n);
    all += names + Units(units);
    return Number(static_cast<std::uint32_t>(all.size()) + inflatedSizeExtra) + Stored(all);
  }
  std::string File() const {
    return std::string("MMLANG\x01\x00", 8) + before + Section("INFO", code, info) + Section("TEXT", "", Texts());
  }
};

std::string_view Add(const std::string& file) {
  return content::AddLanguage({reinterpret_cast<const unsigned char*>(file.data()), file.size()});
}

TEST(LanguageFileTest, AFileThatHoldsTogetherAddsItsLanguage) {
  ASSERT_EQ(Add(Fixture().File()), "xx");
  EXPECT_EQ(content::LanguageName("xx"), "Xxisch");
  EXPECT_EQ(content::MatchLanguage("xx_YY.UTF-8"), "xx");
  ASSERT_TRUE(content::UseLanguage("xx"));
  EXPECT_EQ(content::Text("help/intro.txt"), u"Hallo Welt");
  EXPECT_EQ(content::Tr(u"Home"), u"Heim");
  EXPECT_EQ(content::TrPlural(u"%d question", u"%d questions", 1), u"%d Frage");
  EXPECT_EQ(content::TrPlural(u"%d question", u"%d questions", 7), u"%d Fragen");
  content::UseLanguage("en");
  EXPECT_EQ(content::Tr(u"Home"), u"Home");
}

TEST(LanguageFileTest, AFileThatDoesNotHoldTogetherIsRefusedWhole) {
  const struct {
    const char* fault;
    std::function<void(Fixture&)> spoil;
  } cases[] = {
      {"a file offset past the texts", [](Fixture& f) { f.ranges[0] = 40; }},
      {"a file length past the texts", [](Fixture& f) { f.ranges[1] = 48; }},
      {"a key past the texts", [](Fixture& f) { f.ranges[6] = 47; }},
      {"a translation past the texts", [](Fixture& f) { f.ranges[9] = 19; }},
      {"a name missing", [](Fixture& f) { f.names = "help/intro.txt"; }},
      {"a name too many", [](Fixture& f) { f.names += "more.txt" + std::string(1, '\0'); }},
      {"more inflated bytes claimed than there are", [](Fixture& f) { f.inflatedSizeExtra = 1; }},
      {"a plural expression that cannot be read", [](Fixture& f) { f.info = std::string("X") + '\0' + "2" + '\0' + "n !" + '\0'; }},
      {"no plural forms", [](Fixture& f) { f.info = std::string("X") + '\0' + "0" + '\0' + "0" + '\0'; }},
      {"the information cut short", [](Fixture& f) { f.info = std::string("X") + '\0' + "2"; }},
      {"no code", [](Fixture& f) { f.code = ""; }},
      {"a section longer than the file", [](Fixture& f) { f.before = "PICT" + std::string(1, '\0') + Number(1000); }},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.code = "xy";
    c.spoil(f);
    EXPECT_EQ(Add(f.File()), "") << c.fault;
  }
  const std::string whole = [] {
    Fixture f;
    f.code = "xz";
    return f.File();
  }();
  // Cut anywhere, or with another magic, it is no file.
  for (std::size_t size = 0; size < whole.size(); ++size) EXPECT_EQ(Add(whole.substr(0, size)), "") << size;
  EXPECT_EQ(Add("MMLANG\x02" + whole.substr(7)), "");
  EXPECT_EQ(content::UseLanguage("xy"), false);
  EXPECT_EQ(content::UseLanguage("xz"), false);
  EXPECT_EQ(content::CurrentLanguage(), "en");
}

TEST(LanguageFileTest, ALanguageSpokenAlreadyStaysAsItIs) {
  const std::u16string intro(content::Text("help/intro.txt"));
  Fixture f;
  f.code = "en";
  ASSERT_EQ(Add(f.File()), "en");
  EXPECT_EQ(content::Tr(u"Home"), u"Home");
  EXPECT_EQ(content::Text("help/intro.txt"), intro);
  EXPECT_NE(intro, u"Hallo Welt");
}

// The file the site fetches for German is the one the program embeds, and
// the pictures after it are the program's German pictures.
TEST(LanguageFileTest, TheFetchedFileIsTheEmbeddedOneWithItsPictures) {
  const std::string file = testing_support::ReadFile(MINDMIRROR_GERMAN_FILE);
  const auto codes = content::LanguageCodes();
  const auto at = std::find(codes.begin(), codes.end(), "de");
  ASSERT_NE(at, codes.end());
  const std::span<const unsigned char> embedded = content::EmbeddedLanguageFiles()[at - codes.begin()];
  const auto bytes = [](std::span<const unsigned char> b) { return std::string(b.begin(), b.end()); };
  const auto sections =
      content::language_file::ReadSections({reinterpret_cast<const unsigned char*>(file.data()), file.size()});
  ASSERT_TRUE(sections);
  ASSERT_EQ(sections->back().kind, "PICT");
  const std::size_t withoutPictures = sections->back().bytes.data() - 9 - reinterpret_cast<const unsigned char*>(file.data());
  EXPECT_EQ(file.substr(0, withoutPictures), bytes(embedded));
  const auto packs = platform::resources::EmbeddedPicturePacks();
  const auto pack = std::find_if(packs.begin(), packs.end(), [](const auto& p) { return p.language == "de"; });
  ASSERT_NE(pack, packs.end());
  EXPECT_EQ(bytes(sections->back().bytes), bytes(pack->bytes));
  EXPECT_EQ(Add(file), "de");
}

}  // namespace
