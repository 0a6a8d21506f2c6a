// The mirror of the screen the browser shows over the canvas: the texts and
// worded pictures on the screen now, wherever the painting that led there
// came from, the title, and what the live region announces.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/display.h"
#include "core/machine.h"
#include "core/stores.h"
#include "draw/bitmap_ids.h"
#include "platform/utf.h"
#include "shell/access.h"
#include "shell/app.h"
#include "shell/mirror.h"
#include "shell/screens.h"
#include "shell/units.h"
#include "tests/layout_taps.h"
#include "tests/platform_fixture.h"
#include "tests/screen_cases.h"

using namespace platform;
using namespace testing_support;

namespace {

// Converts to UTF-8 but escapes nothing, so it matches the report only for texts without quotes,
// backslashes or control characters.
std::string Json(std::u16string_view text) { return ToUtf8(text); }

std::vector<std::string> Texts() {
  std::vector<std::string> texts;
  for (const shell::mirror::ShownText& t : shell::mirror::ShownTexts()) texts.push_back(ToUtf8(t.text));
  return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The mirror as a list of lines: each text with its place, then each target.
std::vector<std::string> MirrorLines() {
  std::vector<std::string> lines;
  auto place = [](const RECT& r) {
    return " @" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  };
  for (const shell::mirror::ShownText& t : shell::mirror::ShownTexts()) lines.push_back(ToUtf8(t.text) + place(t.rect));
  for (const shell::DeviceTarget& t : shell::CurrentDeviceTargets())
    lines.push_back("[" + ToUtf8(t.label) + "]" + place(t.rect));
  return lines;
}

void Tap(HWND window, POINT at) {
  shell::WindowProc(window, WM_LBUTTONDOWN, 0, MAKELPARAM(at.x, at.y));
  shell::WindowProc(window, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  UpdateWindow(window);
}

// The state's screen as a fresh start shows it: a mirror that saw nothing
// before, every layer painted.
void FreshPaint(HWND window) {
  shell::mirror::Enable();
  shell::ApplyActivationResets();
  FullPaint(window);
}

class MirrorTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(480, 640); }
  void TearDown() override {
    SetHandler(nullptr);
    shell::mirror::Enable(false);
  }
  void Start(int width, int height) {
    window_ = PrepareProgram(width, height);
    shell::mirror::Enable();
  }
  // A named state as a user meets it: the screen painted, a page or panel
  // over it.
  void Show(const std::string& name) {
    const ScreenCase& c = ScreenCaseNamed(name);
    c.show();
    core::machine.RepaintUnderneath = 1;
    if (core::machine.PanelId == core::PanelId::kKeyboard) core::machine.SubState = 0;
    FullPaint(window_);
    if (c.act) c.act(window_);
  }
  void TapTarget(std::u16string_view label) {
    for (const shell::DeviceTarget& t : shell::CurrentDeviceTargets()) {
      if (t.label != label) continue;
      Tap(window_, t.centre);
      return;
    }
    FAIL() << "no target " << ToUtf8(label);
  }
  HWND window_ = nullptr;
};

TEST_F(MirrorTest, TheQuestionShownIsTheOneReadAndAnnouncedOnce) {
  ScreenCaseNamed("question").show();
  core::stores.CurrentQuestion = 1;
  FullPaint(window_);
  const std::string first = Json(core::QuestionText(1, 1));
  const std::string second = Json(core::QuestionText(1, 2));
  std::string report = shell::mirror::Report();
  EXPECT_NE(report.find("\"title\":\"Activity\""), std::string::npos) << report;
  EXPECT_NE(report.find("\"announce\":\"Activity. " + first + "\""), std::string::npos) << report;
  EXPECT_NE(report.find("\"new\":1"), std::string::npos);
  EXPECT_NE(report.find("{\"label\":\"YES\""), std::string::npos);
  EXPECT_TRUE(Has(Texts(), first)) << report;
  EXPECT_EQ(report.find("{\"text\":\"YES\""), std::string::npos) << "the button's caption is no text of its own";
  report = shell::mirror::Report();
  EXPECT_NE(report.find("\"announce\":\"\""), std::string::npos) << "announced once: " << report;

  TapTarget(u"YES");  // answers and shows question 2, repainting its box
  report = shell::mirror::Report();
  EXPECT_EQ(report.find(first), std::string::npos) << "the old question is gone: " << report;
  EXPECT_NE(report.find("\"announce\":\"" + second + "\""), std::string::npos) << report;
  EXPECT_NE(report.find("\"new\":0"), std::string::npos);
}

// A scrolled text page moves its lines with its pixels: after any scroll
// the mirror holds every line the page shows, in reading order, as a full
// paint of the scrolled page does.
TEST_F(MirrorTest, AScrolledPageKeepsEveryLineItShows) {
  Show("page_help");
  const std::vector<std::string> unscrolled = Texts();
  ASSERT_GT(unscrolled.size(), 6u);
  for (int scrolls = 1; scrolls <= 3; ++scrolls) {
    TapTarget(u"Scroll down");
    const std::vector<std::string> scrolled = MirrorLines();
    FreshPaint(window_);
    EXPECT_EQ(scrolled, MirrorLines()) << "after " << scrolls << " scrolls";
  }
  // Three lines up: the fourth is the first below the title now.
  const std::vector<std::string> texts = Texts();
  ASSERT_GE(texts.size(), unscrolled.size() - 3);
  EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.begin() + unscrolled.size() - 3),
            std::vector<std::string>(unscrolled.begin() + 4, unscrolled.end()));
}

TEST_F(MirrorTest, APanelIsTitledByItsText) {
  Show("panel_confirm");
  const std::string report = shell::mirror::Report();
  EXPECT_NE(report.find("\"title\":\"Reset the 2nd Profile?\""), std::string::npos) << report;
  EXPECT_NE(report.find("\"announce\":\"Reset the 2nd Profile?\""), std::string::npos) << report;
}

// What the canvas shows and the mirror got wrong, case by case: the words
// of pictures, a label with its numbers drawn into it, what a panel hides
// and blank lines.
TEST_F(MirrorTest, TheMirrorReadsWhatTheScreenShows) {
  struct Case {
    std::string state;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
    std::vector<std::string> buttons = {};  // the start of a target's label, which says the rest
  };
  const std::vector<Case> cases = {
      {"question", {"Question: 5 of 30"}, {"Question:       of", "5", "30"}},
      {"result", {"Normal", "You are here!", "Score scale: 40, 35, 30, 25, 20, 15, 10, 5, 0"}, {}},
      {"page_about", {"Brightvale Software"}, {}},
      {"home", {"Mindmirror: tests · games · fun"}, {}},
      {"chooser", {"PERSONALITY TESTS"}, {}},
      {"birthday", {"BIRTHDAY ANALYSIS", "Input your birth date:"}, {}},
      {"games_menu", {"FUN / GAMES", "Graphical Tests:"}, {}},
      // The keyboard hides the setup's lower fields.
      {"panel_keyboard", {"Profile Setup", "Name:", "Surname:"}, {"Gender:"}},
      {"profile_setup", {}, {}, {"Day of birth:", "Month of birth:", "Year of birth:"}},
      // A statistics row's target gives its bar's length.
      {"statistics", {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Start(480, 640);
    Show(c.state);
    const std::vector<std::string> texts = Texts();
    for (const std::string& t : c.shown) EXPECT_TRUE(Has(texts, t)) << t << " in " << testing::PrintToString(texts);
    for (const std::string& t : c.hidden) EXPECT_FALSE(Has(texts, t)) << t << " in " << testing::PrintToString(texts);
    for (const std::string& t : texts) EXPECT_NE(t.find_first_not_of(' '), std::string::npos) << "a blank line";
    for (const std::string& start : c.buttons) {
      const std::vector<shell::DeviceTarget> targets = shell::CurrentDeviceTargets();
      const bool found = std::any_of(targets.begin(), targets.end(), [&](const shell::DeviceTarget& t) {
        const std::string label = ToUtf8(t.label);
        return label.starts_with(start);
      });
      EXPECT_TRUE(found) << "a target " << start << "...";
    }
    if (c.state == "statistics") {
      int bars = 0, long_bars = 0;
      for (const shell::DeviceTarget& t : shell::CurrentDeviceTargets()) {
        const std::string label = ToUtf8(t.label);
        const std::size_t at = label.find(", deviation ");
        if (at == std::string::npos) continue;
        const int steps = std::stoi(label.substr(at + 12));
        EXPECT_TRUE(steps >= 0 && steps <= 20 && label.ends_with(" of 20")) << label;
        ++bars;
        long_bars += steps > 0;
      }
      EXPECT_GT(bars, 3);
      EXPECT_GT(long_bars, 0);
    }
  }
}

// The mirror is a function of what is on the screen: for every named state
// at two sizes, and every target tapped there, the mirror after the taps'
// partial repaints and scrolls equals the mirror of a fresh paint of the
// state they led to.
TEST_F(MirrorTest, AfterAnyTapTheMirrorIsThatOfAFreshPaint) {
  long taps = 0, changed = 0;
  for (const ScreenSize size : {ScreenSize{240, 320}, ScreenSize{640, 480}}) {
    for (const ScreenCase& c : ScreenCases()) {
      Start(size.w, size.h);
      Show(c.name);
      const std::size_t count = shell::CurrentDeviceTargets().size();
      for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(c.name + ", target " + std::to_string(i) + " at " + size.Name());
        Start(size.w, size.h);
        Show(c.name);
        const std::vector<shell::DeviceTarget> targets = shell::CurrentDeviceTargets();
        ASSERT_LT(i, targets.size());
        const std::vector<std::string> before = MirrorLines();
        Tap(window_, targets[i].centre);
        const std::vector<std::string> tapped = MirrorLines();
        ++taps;
        if (tapped != before) ++changed;
        FreshPaint(window_);
        EXPECT_EQ(tapped, MirrorLines()) << "after a tap on " << ToUtf8(targets[i].label);
      }
    }
  }
  // The taps reached what they aimed at: most changed what the mirror reads.
  EXPECT_GT(changed, taps * 3 / 4) << changed << " of " << taps;
}

// Each close box's target (its focus ring, the mirror's button over it) is
// the box as drawn, whether a picture of its own or the close box of a
// frame's top bar: a ring beside the box misleads.
TEST_F(MirrorTest, EveryCloseTargetLiesOverItsDrawnBox) {
  // The close box within the frame's top bar, device pixels of each member.
  constexpr RECT kInSmallBar{213, 2, 232, 21}, kInLargeBar{426, 4, 464, 42};
  int closes = 0;
  for (const ScreenSize size : {ScreenSize{240, 320}, ScreenSize{480, 640}, ScreenSize{400, 240}}) {
    for (const ScreenCase& c : ScreenCases()) {
      SCOPED_TRACE(c.name + " at " + size.Name());
      Start(size.w, size.h);
      Show(c.name);
      // A fresh paint, logged here rather than taken in by the mirror.
      shell::mirror::Enable(false);
      EnableScreenLog(true);
      shell::ApplyActivationResets();
      FullPaint(window_);
      std::vector<RECT> boxes;
      for (const ScreenChange& d : TakeScreenLog()) {
        if (d.kind != ScreenChange::Kind::Picture) continue;
        const draw::BitmapPair bar = draw::bitmaps::kFrameTop, box = draw::bitmaps::kCloseBox;
        if (d.picture == box.smallId || d.picture == box.largeId) boxes.push_back(d.rect);
        if (d.picture == bar.smallId) boxes.push_back(OffsetRect(kInSmallBar, d.rect.left, d.rect.top));
        if (d.picture == bar.largeId) boxes.push_back(OffsetRect(kInLargeBar, d.rect.left, d.rect.top));
      }
      const int slack = 2 * core::Scale();
      for (const shell::DeviceTarget& t : shell::CurrentDeviceTargets()) {
        if (t.label != u"Close") continue;
        // The stories page of the short screens draws its close box in the
        // corner but answers at the Home position: the target is where a tap
        // acts.
        if (c.name == "stories_menu" && !core::IsTall(core::Mode())) continue;
        ++closes;
        // The topmost box drawn under the target's centre.
        const auto box = std::find_if(boxes.rbegin(), boxes.rend(), [&](const RECT& b) {
          return b.left <= t.centre.x && t.centre.x < b.right && b.top <= t.centre.y && t.centre.y < b.bottom;
        });
        ASSERT_NE(box, boxes.rend()) << "no close box drawn under the target's centre";
        EXPECT_LE(std::abs(box->left - t.rect.left), slack);
        EXPECT_LE(std::abs(box->right - t.rect.right), slack);
        EXPECT_LE(std::abs(box->top - t.rect.top), slack);
        EXPECT_LE(std::abs(box->bottom - t.rect.bottom), slack);
      }
    }
  }
  EXPECT_GT(closes, 20);
}

// A word without the punctuation that a label's parts are joined with.
std::string Word(std::string w) {
  while (!w.empty() && (w.back() == ',' || w.back() == '.')) w.pop_back();
  return w;
}

// Every word the canvas shows is read, found without the mirror: the
// screen, the page and the panel are painted one by one, and a text or a
// worded picture of a layer counts as shown unless its middle lies where a
// layer above it painted. Each of its words is in a text of the mirror or
// in a target's label.
TEST_F(MirrorTest, EveryWordTheCanvasShowsIsRead) {
  struct Layer {
    std::vector<std::pair<std::u16string, RECT>> drawn;
    RECT painted{};
  };
  static std::vector<Layer> layers;
  auto paintLayers = [](HWND w, UINT message, WPARAM, LPARAM) {
    if (message != WM_PAINT) return;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(w, &paint);
    TakeScreenLog();
    using core::machine;
    for (const draw::Unit* unit :
         {shell::ScreenUnit(machine.ScreenId), shell::PageUnit(machine.PageId), shell::PanelUnit(machine.PanelId)}) {
      if (!unit || !unit->paint) continue;
      unit->paint(dc);
      Layer layer;
      for (const ScreenChange& c : TakeScreenLog()) {
        if (c.kind == ScreenChange::Kind::Painted)
          layer.painted = IsRectEmpty(layer.painted) ? c.rect : UnionRect(layer.painted, c.rect);
        if (c.kind == ScreenChange::Kind::Text) layer.drawn.emplace_back(c.text, c.rect);
        if (c.kind == ScreenChange::Kind::Picture)
          layer.drawn.emplace_back(shell::mirror::PictureWords(c.picture), c.rect);
      }
      layers.push_back(layer);
    }
    EndPaint(w, &paint);
  };
  long checked = 0;
  for (const ScreenSize size : {ScreenSize{240, 320}, ScreenSize{480, 800}}) {
    for (const ScreenCase& c : ScreenCases()) {
      SCOPED_TRACE(c.name + " at " + size.Name());
      Start(size.w, size.h);
      Show(c.name);
      std::set<std::string> read;
      auto addWords = [&](std::u16string_view text) {
        std::istringstream words(ToUtf8(text));
        for (std::string w; words >> w;) read.insert(Word(w));
      };
      for (const shell::mirror::ShownText& t : shell::mirror::ShownTexts()) addWords(t.text);
      for (const shell::DeviceTarget& t : shell::CurrentDeviceTargets()) addWords(t.label);
      // The same state painted anew, layer by layer.
      shell::mirror::Enable(false);
      EnableScreenLog(true);
      layers.clear();
      SetHandler(paintLayers);
      shell::ApplyActivationResets();
      FullPaint(window_);
      SetHandler([](HWND w, UINT m, WPARAM wp, LPARAM lp) { shell::WindowProc(w, m, wp, lp); });
      ASSERT_FALSE(layers.empty());
      for (std::size_t l = 0; l < layers.size(); ++l) {
        for (const auto& [text, rect] : layers[l].drawn) {
          const POINT middle{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
          const bool hidden = std::any_of(layers.begin() + static_cast<std::ptrdiff_t>(l) + 1, layers.end(),
                                          [&](const Layer& above) { return PtInRect(above.painted, middle); });
          if (hidden) continue;
          std::istringstream words(ToUtf8(text));
          for (std::string w; words >> w;) {
            ++checked;
            EXPECT_TRUE(read.count(Word(w))) << "'" << w << "' of '" << ToUtf8(text) << "' is not read at "
                                             << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
          }
        }
      }
    }
  }
  EXPECT_GT(checked, 1000);
}

}  // namespace
