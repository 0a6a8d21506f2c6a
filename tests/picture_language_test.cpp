// The pictures with words in the user's language: each translation's own
// versions of them, drawn by the screens in that language and never in
// English, and the picture packs read safely from any bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "content/language.h"
#include "core/machine.h"
#include "draw/bitmap_ids.h"
#include "platform/backend.h"
#include "platform/resources.h"
#include "tests/screen_cases.h"

namespace {

using platform::resources::Bitmap;
using platform::resources::FindBitmap;

std::vector<std::string> Translations() {
  std::vector<std::string> codes;
  for (std::string_view code : content::LanguageCodes())
    if (code != "en") codes.emplace_back(code);
  return codes;
}

bool SamePixels(const Bitmap& a, const Bitmap& b) {
  return a.width == b.width && a.height == b.height &&
         std::memcmp(platform::resources::BitmapWords(a), platform::resources::BitmapWords(b),
                     static_cast<std::size_t>(a.width) * a.height * 4) == 0;
}

// The pictures whose words every shipped translation puts in other words.
constexpr draw::BitmapPair kTranslatedPictures[] = {
    draw::bitmaps::kHomeMenu,         draw::bitmaps::kChooserTitle,     draw::bitmaps::kStatsTitle,
    draw::bitmaps::kEditClear,        draw::bitmaps::kScoreMarker,      draw::bitmaps::kLetterKeys,
    draw::bitmaps::kSymbolKeys,       draw::bitmaps::kGamesMenuTitle,   draw::bitmaps::kGraphicalHeading,
    draw::bitmaps::kTextualHeading,   draw::bitmaps::kStoriesHeading,   draw::bitmaps::kUpdatesMenuTitle,
    draw::bitmaps::kUpdatesHeading,   draw::bitmaps::kBirthdayTitle,    draw::bitmaps::kBirthdayBanner,
    draw::bitmaps::kPastLifeTitle,
};

class PictureLanguageTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PictureLanguageTest, TheLanguageHasItsOwnVersionOfEachPictureWithWords) {
  const std::string& language = GetParam();
  for (const draw::BitmapPair& pair : kTranslatedPictures) {
    for (int id : {pair.smallId, pair.largeId}) {
      const Bitmap* english = FindBitmap(id);
      const Bitmap* own = FindBitmap(id, language);
      ASSERT_NE(english, nullptr) << id;
      ASSERT_NE(own, english) << "bitmap " << id << " has no version in " << language;
      EXPECT_EQ(own->id, id);
      EXPECT_EQ(own->width, english->width) << id;
      EXPECT_EQ(own->height, english->height) << id;
      EXPECT_EQ(own->keyed, english->keyed) << id;
      EXPECT_EQ(own->key, english->key) << id;
      EXPECT_FALSE(SamePixels(*own, *english)) << "bitmap " << id << " in " << language << " is the English one";
    }
  }
}

// The screen's pixels, painted at the size in the language.
std::vector<std::uint32_t> HomeScreen(std::string_view language, int width, int height) {
  EXPECT_TRUE(content::UseLanguage(language));
  platform::HWND window = testing_support::PrepareProgram(width, height);
  testing_support::ScreenCaseNamed("home").show();
  testing_support::FullPaint(window);
  const platform::Framebuffer& screen = platform::DeviceScreen();
  std::vector<std::uint32_t> pixels = screen.pixels;
  content::UseLanguage("en");
  return pixels;
}

// The home screen in the language differs from the English one only where
// its worded pictures lie, the logo's tagline and the menu below it, and
// there it does: the screen draws the language's pictures, and nothing
// else changes.
TEST_P(PictureLanguageTest, TheHomeScreenDrawsTheMenuInTheLanguage) {
  struct Size {
    int width, height;
  };
  struct Box {
    int left, top, right, bottom;
  };
  for (const Size size : {Size{240, 320}, Size{480, 640}}) {
    const std::vector<std::uint32_t> english = HomeScreen("en", size.width, size.height);
    const std::vector<std::uint32_t> translated = HomeScreen(GetParam(), size.width, size.height);
    ASSERT_EQ(english.size(), translated.size());
    // The changed pixels, in bands of rows with unchanged rows between them.
    std::vector<Box> bands;
    bool inBand = false;
    for (int y = 0; y < size.height; ++y) {
      bool changed = false;
      for (int x = 0; x < size.width; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * size.width + x;
        if (english[i] == translated[i]) continue;
        if (!inBand) bands.push_back({x, y, x, y});
        Box& band = bands.back();
        band.left = std::min(band.left, x), band.right = std::max(band.right, x), band.bottom = y;
        changed = inBand = true;
      }
      inBand = changed;
    }
    const std::string where = std::string(GetParam()) + " at " + std::to_string(size.width) + "x" +
                              std::to_string(size.height);
    ASSERT_GE(bands.size(), 2u) << where << ": the tagline and the menu's rows";
    // The first band is the tagline; the rest, the menu's rows.
    const Box tagline = bands[0];
    Box menu = bands[1];
    for (const Box& band : bands) {
      if (&band == &bands[0]) continue;
      menu = {std::min(menu.left, band.left), menu.top, std::max(menu.right, band.right), band.bottom};
    }
    const int scale = size.width / 240;
    EXPECT_LE(tagline.right - tagline.left + 1, draw::bitmaps::kHomeLogo.smallWidth * scale) << where;
    EXPECT_LE(tagline.bottom - tagline.top + 1, draw::bitmaps::kHomeLogo.smallHeight * scale) << where;
    // The menu: 145 x 120 (290 x 240) below the logo, left of the middle.
    EXPECT_LE(menu.right - menu.left + 1, draw::bitmaps::kHomeMenu.smallWidth * scale) << where;
    EXPECT_LE(menu.bottom - menu.top + 1, draw::bitmaps::kHomeMenu.smallHeight * scale) << where;
  }
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PictureLanguageTest);
INSTANTIATE_TEST_SUITE_P(Languages, PictureLanguageTest, ::testing::ValuesIn(Translations()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(PictureLanguageTest, EnglishHasNoPicturesOfItsOwn) {
  EXPECT_TRUE(platform::resources::LanguageBitmaps("en").empty());
  EXPECT_EQ(FindBitmap(draw::bitmaps::kHomeMenu.smallId, "en"), FindBitmap(draw::bitmaps::kHomeMenu.smallId));
  EXPECT_EQ(FindBitmap(draw::bitmaps::kHomeMenu.smallId, "xx"), FindBitmap(draw::bitmaps::kHomeMenu.smallId));
  EXPECT_EQ(FindBitmap(99999, "de"), nullptr);
}

// A pack from elsewhere (a file the web edition fetches) is taken whole or
// not at all, however its bytes are broken.
TEST(PicturePackTest, APackIsTakenOnlyWhenItIsWholeAndDecodes) {
  const auto packs = platform::resources::EmbeddedPicturePacks();
  if (packs.empty()) GTEST_SKIP() << "no translation is built in";
  const std::vector<unsigned char> whole(packs[0].bytes.begin(), packs[0].bytes.end());
  ASSERT_GT(whole.size(), 1000u);
  using Change = std::function<void(std::vector<unsigned char>&)>;
  const struct {
    const char* what;
    Change change;
  } kBroken[] = {
      {"empty", [](auto& b) { b.clear(); }},
      {"another mark", [](auto& b) { b[0] = 'X'; }},
      {"only its mark", [](auto& b) { b.resize(4); }},
      {"cut in its table", [](auto& b) { b.resize(40); }},
      {"cut in half", [](auto& b) { b.resize(b.size() / 2); }},
      {"a byte short", [](auto& b) { b.pop_back(); }},
      {"a byte too many", [](auto& b) { b.push_back(0); }},
      {"too many bitmaps", [](auto& b) { std::memset(b.data() + 4, 0xFF, 4); }},
      {"a huge band", [](auto& b) { std::memset(b.data() + 8 + 7 * 4, 0xFF, 4); }},
      {"a broken band", [](auto& b) { std::memset(b.data() + b.size() / 2, 0xA5, 256); }},
  };
  int n = 0;
  for (const auto& broken : kBroken) {
    std::vector<unsigned char> bytes = whole;
    broken.change(bytes);
    const std::string code = "x-broken-" + std::to_string(n++);
    EXPECT_FALSE(platform::resources::AddPicturePack(code, bytes)) << broken.what;
    EXPECT_TRUE(platform::resources::LanguageBitmaps(code).empty()) << broken.what;
  }
  ASSERT_TRUE(platform::resources::AddPicturePack("x-whole", whole));
  const auto own = platform::resources::LanguageBitmaps("x-whole");
  ASSERT_FALSE(own.empty());
  EXPECT_EQ(FindBitmap(own[0].id, "x-whole"), &own[0]);
  EXPECT_TRUE(SamePixels(own[0], *FindBitmap(own[0].id, std::string(packs[0].language))));
  EXPECT_FALSE(platform::resources::AddPicturePack("x-whole", whole)) << "a language takes one pack";
  EXPECT_FALSE(platform::resources::AddPicturePack(std::string(packs[0].language), whole));
}

}  // namespace
