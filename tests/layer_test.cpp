// A screen's static layer, kept once drawn and copied by later paints: what
// a paint shows from it is what drawing it anew shows, a layer is kept only
// when drawn over the whole screen and copied only into the paint's clip,
// another screen, variant or language never gets it, and the logs (the
// browser's mirror, scripted runs' text lines) hear of it as of the drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/language.h"
#include "core/machine.h"
#include "draw/layer.h"
#include "platform/backend.h"
#include "platform/pixels.h"
#include "tests/layout_taps.h"
#include "tests/platform_fixture.h"
#include "tests/screen_cases.h"

using namespace platform;
using namespace testing_support;
using core::machine;

namespace {

using Pixels = std::vector<std::uint32_t>;

constexpr std::uint32_t kPoison = 0x00FE01FD;  // a colour no screen uses

void Poison() {
  Framebuffer& s = DeviceScreen();
  std::fill(s.pixels.begin(), s.pixels.end(), kPoison);
}

// Every named state at every size: painted with its layer drawn anew, then
// over a poisoned screen from the kept layer, the two must be the same.
// (A page or panel is painted alone over what lies under it.)
TEST(StaticLayer, PaintsFromTheKeptLayerAsDrawnAnew) {
  for (const ScreenSize size : {ScreenSize{480, 640}, ScreenSize{640, 480}, ScreenSize{480, 480}, ScreenSize{480, 800},
                                ScreenSize{800, 480}, ScreenSize{240, 320}, ScreenSize{320, 240}, ScreenSize{240, 240},
                                ScreenSize{240, 400}, ScreenSize{400, 240}, ScreenSize{320, 320}}) {
    for (const ScreenCase& c : ScreenCases()) {
      SCOPED_TRACE(c.name + " at " + size.Name());
      HWND window = PrepareProgram(size.w, size.h);
      c.show();
      DropKeptLayer();
      FullPaint(window);
      const Pixels drawn = DeviceScreen().pixels;
      c.show();
      if (!machine.PageOpen() && !machine.PanelOpen()) Poison();
      FullPaint(window);
      ASSERT_TRUE(DeviceScreen().pixels == drawn);
    }
  }
}

// Paints the screen with a layer of the variant that fills it with colour.
void PaintLayer(HWND window, int variant, COLORREF colour, const RECT* clip = nullptr) {
  PaintWith(
      window,
      [&](HDC dc) {
        draw::DrawStaticLayer(dc, variant, [&](HDC layer) {
          HBRUSH brush = CreateSolidBrush(colour);
          HGDIOBJ old = SelectObject(layer, brush);
          SelectObject(layer, GetStockObject(NULL_PEN));
          Rectangle(layer, 0, 0, DeviceScreen().width, DeviceScreen().height);
          SelectObject(layer, old);
          DeleteObject(brush);
        });
      },
      clip);
}

std::uint32_t Screen(COLORREF c) { return pixels::Make(GetRValue(c), GetGValue(c), GetBValue(c)); }

constexpr COLORREF kRed = RGB(200, 0, 0), kBlue = RGB(0, 0, 200);

TEST(StaticLayer, IsKeptWhenDrawnOverTheWholeScreenAndCopiedIntoTheClipOnly) {
  HWND window = TestWindow(240, 320);
  machine.ScreenId = core::ScreenId::kHome;
  DropKeptLayer();
  // Drawn under a partial clip, the layer is not kept: the rest of it was
  // never drawn.
  const RECT top{0, 0, 240, 100};
  PaintLayer(window, 0, kRed, &top);
  EXPECT_EQ(Pixel(10, 10), Screen(kRed));
  EXPECT_EQ(Pixel(10, 200), 0u);
  PaintLayer(window, 0, kBlue);
  EXPECT_EQ(Pixel(10, 10), Screen(kBlue));
  EXPECT_EQ(Pixel(10, 200), Screen(kBlue));
  // Kept now: the next paint copies it, and only into its clip.
  Poison();
  const RECT middle{20, 100, 120, 200};
  PaintLayer(window, 0, kRed, &middle);
  EXPECT_EQ(Pixel(20, 100), Screen(kBlue));
  EXPECT_EQ(Pixel(119, 199), Screen(kBlue));
  EXPECT_EQ(Pixel(19, 150), kPoison);
  EXPECT_EQ(Pixel(120, 150), kPoison);
  EXPECT_EQ(Pixel(60, 99), kPoison);
  EXPECT_EQ(Pixel(60, 200), kPoison);
}

// What names a layer: a layer kept for one never shows for another.
TEST(StaticLayer, IsNotSharedByAnotherScreenVariantLanguageOrSize) {
  struct Case {
    const char* name;
    void (*change)();
    void (*undo)();
  };
  const Case cases[] = {
      {"another screen", [] { machine.ScreenId = core::ScreenId::kGamesMenu; },
       [] { machine.ScreenId = core::ScreenId::kHome; }},
      {"another language", [] { ASSERT_TRUE(content::UseLanguage("de")); }, [] { content::UseLanguage("en"); }},
      {"another size", [] { TestWindow(320, 240); }, [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND window = TestWindow(240, 320);
    machine.ScreenId = core::ScreenId::kHome;
    content::UseLanguage("en");
    DropKeptLayer();
    PaintLayer(window, 0, kRed);
    PaintLayer(window, 0, kBlue);
    ASSERT_EQ(Pixel(5, 5), Screen(kRed)) << "the layer was not kept";
    c.change();
    PaintLayer(window, 0, kBlue);
    EXPECT_EQ(Pixel(5, 5), Screen(kBlue));
    c.undo();
  }
  HWND window = TestWindow(240, 320);
  DropKeptLayer();
  PaintLayer(window, 0, kRed);
  PaintLayer(window, 1, kBlue);
  EXPECT_EQ(Pixel(5, 5), Screen(kBlue)) << "another variant";
  // A real screen's two pages: the stories' page after the games' own.
  window = PrepareProgram(240, 320);
  testing_support::ScreenCaseNamed("stories_menu").show();
  DropKeptLayer();
  FullPaint(window);
  const Pixels stories = DeviceScreen().pixels;
  testing_support::ScreenCaseNamed("games_menu").show();
  FullPaint(window);
  testing_support::ScreenCaseNamed("stories_menu").show();
  FullPaint(window);
  EXPECT_TRUE(DeviceScreen().pixels == stories);
}

bool SameChange(const ScreenChange& a, const ScreenChange& b) {
  return a.kind == b.kind && a.rect == b.rect && a.text == b.text && a.picture == b.picture && a.by == b.by &&
         a.drawn == b.drawn;
}

// The browser's mirror reads the screen log and scripted runs' text lines
// the log of drawn texts: a paint from the kept layer tells them the same
// as the drawing did, pictures, texts and all.
TEST(StaticLayer, TellsTheLogsWhatItsDrawingTold) {
  for (const char* name : {"home", "profiles", "profile_setup", "games_menu", "birthday", "chooser", "statistics"}) {
    SCOPED_TRACE(name);
    HWND window = PrepareProgram(480, 640);
    EnableScreenLog(true);
    EnableTextLog(true);
    ScreenCaseNamed(name).show();
    DropKeptLayer();
    FullPaint(window);
    const std::vector<ScreenChange> drawn = TakeScreenLog();
    const std::vector<DrawnText> drawnTexts = TakeTextLog();
    ASSERT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                            [](const ScreenChange& c) { return c.kind == ScreenChange::Kind::Picture; }));
    ASSERT_FALSE(drawnTexts.empty());
    ScreenCaseNamed(name).show();
    FullPaint(window);
    const std::vector<ScreenChange> copied = TakeScreenLog();
    const std::vector<DrawnText> copiedTexts = TakeTextLog();
    EnableScreenLog(false);
    EnableTextLog(false);
    ASSERT_EQ(copied.size(), drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_TRUE(SameChange(copied[i], drawn[i])) << i;
    ASSERT_EQ(copiedTexts.size(), drawnTexts.size());
    for (std::size_t i = 0; i < drawnTexts.size(); ++i) {
      EXPECT_EQ(copiedTexts[i].text, drawnTexts[i].text) << i;
      EXPECT_TRUE(copiedTexts[i].rect == drawnTexts[i].rect) << i;
    }
  }
}

// A text drawn before the layer, one in it that does not fit its box and
// one after it, as the logs hear of them.
std::vector<std::u16string> TextsOfAPaint(HWND window) {
  PaintWith(window, [](HDC dc) {
    RECT wide{0, 0, 200, 20}, narrow{0, 40, 10, 60};
    DrawTextW(dc, u"before", -1, &wide, 0);
    draw::DrawStaticLayer(dc, draw::kOnlyLayer, [&](HDC layer) { DrawTextW(layer, u"too wide for its box", -1, &narrow, 0); });
    DrawTextW(dc, u"after", -1, &wide, 0);
  });
  std::vector<std::u16string> texts;
  for (const DrawnText& t : TakeTextLog()) texts.push_back(t.text);
  for (const TextOverflow& o : TakeOverflowLog()) texts.push_back(u"overflow: " + o.text);
  return texts;
}

TEST(StaticLayer, KeepsTheTextsDrawnAroundItInTheirOrder) {
  HWND window = TestWindow(240, 320);
  machine.ScreenId = core::ScreenId::kHome;
  DropKeptLayer();
  EnableTextLog(true);
  const std::vector<std::u16string> drawn{u"before", u"too wide for its box", u"after"};
  EXPECT_EQ(TextsOfAPaint(window), drawn) << "drawing the layer";
  EXPECT_EQ(TextsOfAPaint(window), drawn) << "copying the layer";
  // The tests' log of texts that do not fit hears of the layer's on every
  // paint: the layer is drawn anew while it is on.
  EnableOverflowLog(true);
  std::vector<std::u16string> overflowing = drawn;
  overflowing.push_back(u"overflow: too wide for its box");
  EXPECT_EQ(TextsOfAPaint(window), overflowing);
  EXPECT_EQ(TextsOfAPaint(window), overflowing);
  EnableTextLog(false);
  EnableOverflowLog(false);
}

}  // namespace
