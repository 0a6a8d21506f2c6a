// Every text fits its place in every language the program speaks: each
// named screen state, every test's result and details and every game page
// is painted at every standard screen size, its scrolling text box
// scrolled to the end (a text box scrolls on purpose, so only its lines'
// width counts), and every text that did not fit the rectangle it was drawn
// into is compared with what English drew there. English's own overflows
// come from the layouts' sizes: they are listed, and a translation may
// overflow there as far as English does, no further. Every character a
// translation writes must have a glyph, and every text a screen draws must
// be in the language (or the same in every language).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "content/content.h"
#include "content/language.h"
#include "content/tables_internal.h"
#include "core/catalogue.h"
#include "core/machine.h"
#include "core/records.h"
#include "core/stores.h"
#include "draw/panels.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "games/runner.h"
#include "platform/backend.h"
#include "platform/resources.h"
#include "platform/utf.h"
#include "shell/access.h"
#include "tests/layout_taps.h"
#include "tests/platform_fixture.h"
#include "tests/screen_cases.h"

using namespace platform;
using testing_support::ScreenCase;
using testing_support::ScreenSize;

namespace {

// What did not fit at one place, the most any drawing there needed.
struct Overflow {
  std::string state, size;
  std::u16string text;
  RECT rect;
  SIZE needed;
};
// By place: the state, the screen size and the rectangle.
using Overflows = std::map<std::string, Overflow>;

struct SweepResult {
  Overflows overflows;
  std::set<std::u16string> drawn;  // every text drawn
};

std::string PlaceName(const std::string& state, const std::string& size, const RECT& r) {
  return state + " at " + size + " in [" + std::to_string(r.left) + "," + std::to_string(r.top) + " - " +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + "]";
}

std::string Describe(const Overflow& o) {
  return PlaceName(o.state, o.size, o.rect) + ": \"" + ToUtf8(o.text) + "\" needs " + std::to_string(o.needed.cx) +
         " x " + std::to_string(o.needed.cy);
}

void Keep(Overflows& into, const std::string& state, const std::string& size, const TextOverflow& t) {
  const std::string place = PlaceName(state, size, t.rect);
  auto [at, added] = into.try_emplace(place, Overflow{state, size, t.text, t.rect, t.needed});
  if (added) return;
  Overflow& kept = at->second;
  if (t.needed.cx > kept.needed.cx || t.needed.cy > kept.needed.cy) kept.text = t.text;
  kept.needed.cx = std::max(kept.needed.cx, t.needed.cx);
  kept.needed.cy = std::max(kept.needed.cy, t.needed.cy);
}

// Scrolls the state's text box, when it has one, line by line to its end:
// each line uncovered is drawn.
void ScrollToTheEnd() {
  for (int line = 0; core::textBox.Scrollable && core::textBox.ScrollLine < core::textBox.ScrollMax; ++line) {
    ASSERT_LT(line, 10000) << "the text box does not reach its end";
    draw::ScrollKey(VK_DOWN);
  }
}

// Paints the states at the sizes in the language and gathers what did not
// fit, and every text drawn. alter, when given, changes a state after it is
// set and before it is painted. Every state must draw some text: one that
// draws none tells of a sweep that tests nothing.
SweepResult Sweep(std::string_view language, const std::vector<ScreenCase>& states,
                  const std::vector<ScreenSize>& sizes, const std::function<void(const std::string&)>& alter = {}) {
  EXPECT_TRUE(content::UseLanguage(language)) << language;
  SweepResult found;
  for (const ScreenSize& size : sizes) {
    for (const ScreenCase& c : states) {
      HWND window = testing_support::PrepareProgram(size.w, size.h);
      c.show();
      if (alter) alter(c.name);
      EnableTextLog(true);
      EnableOverflowLog(true);
      testing_support::FullPaint(window);
      if (c.act) c.act(window);
      ScrollToTheEnd();
      const std::vector<DrawnText> drawn = TakeTextLog();
      EXPECT_FALSE(drawn.empty()) << c.name << " at " << size.Name() << " drew no text";
      for (const DrawnText& t : drawn) found.drawn.insert(t.text);
      for (const TextOverflow& t : TakeOverflowLog()) Keep(found.overflows, c.name, size.Name(), t);
      EnableOverflowLog(false);
      EnableTextLog(false);
    }
  }
  content::UseLanguage("en");
  return found;
}

// The translation's overflows that English does not have at the same
// place, or that reach further than English's there. A text that stayed
// as it is in English (the user's own, such as a typed answer) and
// overflows in English in the same state may land elsewhere: a longer
// translation before it moves it down a text box.
std::vector<std::string> BeyondEnglish(const Overflows& english, const Overflows& translated) {
  std::map<std::tuple<std::string, std::string, std::u16string>, SIZE> englishTexts;
  for (const auto& [place, o] : english) {
    SIZE& most = englishTexts[{o.state, o.size, o.text}];
    most = {std::max(most.cx, o.needed.cx), std::max(most.cy, o.needed.cy)};
  }
  std::vector<std::string> problems;
  for (const auto& [place, o] : translated) {
    SIZE allowed{o.rect.right - o.rect.left, o.rect.bottom - o.rect.top};
    if (const auto base = english.find(place); base != english.end())
      allowed = {std::max(allowed.cx, base->second.needed.cx), std::max(allowed.cy, base->second.needed.cy)};
    if (const auto same = englishTexts.find({o.state, o.size, o.text}); same != englishTexts.end())
      allowed = {std::max(allowed.cx, same->second.cx), std::max(allowed.cy, same->second.cy)};
    if (o.needed.cx > allowed.cx || o.needed.cy > allowed.cy) problems.push_back(Describe(o));
  }
  return problems;
}

std::vector<ScreenSize> StandardSizes() {
  return {std::begin(testing_support::kStandardSizes), std::end(testing_support::kStandardSizes)};
}

// Gives every test the same share of its most points (at least half a
// point, so that each counts as taken).
void ScoreEveryTest(float share) {
  for (int k = 1; k <= core::kTestCount; ++k)
    core::gameStatus.ScoreTable[0][k] = std::max(0.5f, static_cast<float>(core::QuestionCount[k]) * share);
  core::RefreshNorms();
}

// Whether the page of the game draws any text: a page beyond a game's last
// draws nothing.
bool GamePageDrawsText(int game, int page) {
  HWND window = testing_support::PrepareProgram(240, 320);
  testing_support::ShowGame(game, page);
  EnableTextLog(true);
  testing_support::FullPaint(window);
  const bool drew = !TakeTextLog().empty();
  EnableTextLog(false);
  return drew;
}

// A tap at the middle of the nth target shown, and the repaint it asks for.
void TapTarget(HWND window, std::size_t n) {
  const std::vector<shell::DeviceTarget> targets = shell::CurrentDeviceTargets();
  ASSERT_LT(n, targets.size());
  const POINT at = targets[n].centre;
  SendMessageW(window, WM_LBUTTONDOWN, 0, MAKELPARAM(at.x, at.y));
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  testing_support::FullPaint(window);
}

void ShowBirthday(bool pastLife) {
  core::machine.ScreenId = core::ScreenId::kBirthday;
  core::machine.SubState = 0;
  core::stores.PastLifeLayout = pastLife;
}

// More than any game has.
constexpr int kMostGamePages = 12;
constexpr int kLastGame = 40;

// The named states, and beside them the texts that depend on a test or its
// score: every test's result and details, and the lists and the summary,
// with every test scored low and scored high; and every page of every game
// and story, its typed answers at their longest.
std::vector<ScreenCase> States() {
  std::vector<ScreenCase> states = testing_support::ScreenCases();
  using core::machine;
  for (int game = 1; game <= kLastGame; ++game) {
    if (!games::GameFor(game)) continue;
    for (int page = 1; page <= kMostGamePages && GamePageDrawsText(game, page); ++page)
      states.push_back({"game " + std::to_string(game) + " page " + std::to_string(page),
                        [game, page] { testing_support::ShowGame(game, page); }});
  }
  // Each birthday analysis, opened by its button (the screen's first
  // targets), and the keyboard of a birth date's field (the month, the
  // fifth target, tapped once to choose it and once to edit it).
  for (const bool pastLife : {false, true}) {
    for (std::size_t button = 0; button < (pastLife ? 1u : 3u); ++button)
      states.push_back({std::string(pastLife ? "past life" : "birthday") + " analysis " + std::to_string(button + 1),
                        [pastLife] { ShowBirthday(pastLife); }, [button](HWND window) { TapTarget(window, button); }});
  }
  states.push_back({"birthday month keyboard", [] { ShowBirthday(false); }, [](HWND window) {
                      TapTarget(window, 4);
                      TapTarget(window, 4);
                    }});
  for (const auto& [level, share] : {std::pair{"low", 0.05f}, std::pair{"high", 1.0f}}) {
    for (int k = 1; k <= core::kTestCount; ++k) {
      const std::string test = "test " + std::to_string(k) + " scored " + level;
      states.push_back({"result of " + test, [k, share] {
                          ScoreEveryTest(share);
                          machine.ScreenId = core::ScreenId::kTestResult;
                          machine.SubState = 1;
                          core::stores.CurrentTest = k;
                        }});
      states.push_back({"details of " + test, [k, share] {
                          ScoreEveryTest(share);
                          machine.ScreenId = core::ScreenId::kTestResult;
                          machine.PageId = core::PageId::kTestDetails;
                          machine.SubState = 1;
                          core::stores.CurrentTest = k;
                          machine.RepaintUnderneath = 0;
                        }});
    }
    const std::string scored = std::string(" with every test scored ") + level;
    // Every group of the lists: each has its own names and verdicts.
    for (int group = 1; group <= core::kGroupCount; ++group) {
      const std::string in = scored + ", group " + std::to_string(group);
      states.push_back({"chooser" + in, [share, group] {
                          ScoreEveryTest(share);
                          machine.ScreenId = core::ScreenId::kTestChooser;
                          machine.SubState = group;
                        }});
      states.push_back({"statistics" + in, [share, group] {
                          ScoreEveryTest(share);
                          machine.ScreenId = core::ScreenId::kStatistics;
                          machine.SubState = group;
                        }});
    }
    states.push_back({"summary" + scored, [share] {
                        ScoreEveryTest(share);
                        machine.ScreenId = core::ScreenId::kStatistics;
                        machine.PageId = core::PageId::kSummary;
                        machine.RepaintUnderneath = 0;
                      }});
  }
  return states;
}

const SweepResult& English() {
  static const SweepResult english = Sweep("en", States(), StandardSizes());
  return english;
}

const SweepResult& Translated(const std::string& language) {
  static std::map<std::string, SweepResult> made;
  auto found = made.find(language);
  if (found == made.end()) found = made.emplace(language, Sweep(language, States(), StandardSizes())).first;
  return found->second;
}

class TextFitTest : public ::testing::TestWithParam<std::string> {};

TEST_P(TextFitTest, EveryTextFitsWhereEnglishDoes) {
  const std::string& language = GetParam();
  const SweepResult& translated = Translated(language);
  ASSERT_TRUE(std::any_of(translated.drawn.begin(), translated.drawn.end(),
                          [](const std::u16string& text) { return !English().drawn.count(text); }))
      << "'" << language << "' drew nothing English does not";
  const std::vector<std::string> problems = BeyondEnglish(English().overflows, translated.overflows);
  std::string list;
  for (const std::string& p : problems) list += "\n  " + p;
  EXPECT_TRUE(problems.empty()) << problems.size() << " texts in '" << language
                                << "' do not fit where English does:" << list;
}

// The characters of the text that the glyph tables cannot draw (every face
// holds the same characters): each would show as the fallback box.
std::set<char16_t> WithoutGlyph(std::u16string_view text) {
  static const std::vector<bool> drawn = [] {
    std::vector<bool> codes(0x10000);
    const auto glyphs = resources::AllFaces().front().glyphs;
    for (std::size_t i = 1; i < glyphs.size(); ++i) codes[glyphs[i].code] = true;  // 0 is the fallback
    codes[u'\n'] = codes[u'\r'] = true;
    return codes;
  }();
  std::set<char16_t> missing;
  for (char16_t c : text)
    if (!drawn[c]) missing.insert(c);
  return missing;
}

std::string Listed(const std::set<char16_t>& characters) {
  std::u16string text;
  for (char16_t c : characters) text += std::u16string{c, u' '};
  return ToUtf8(text);
}

// Every character of the language's texts and of what its screens draw.
TEST_P(TextFitTest, EveryCharacterHasAGlyph) {
  const std::string& language = GetParam();
  std::set<char16_t> missing;
  std::string where;
  const auto note = [&](std::u16string_view text, const std::string& name) {
    const std::set<char16_t> lacking = WithoutGlyph(text);
    if (lacking.empty()) return;
    where += " " + name;
    missing.insert(lacking.begin(), lacking.end());
  };
  for (const std::u16string& text : Translated(language).drawn) note(text, "\"" + ToUtf8(text) + "\"");
  ASSERT_TRUE(content::UseLanguage(language));
  for (const content::ContentFile& file : content::AllFiles()) note(file.text, file.name);
  content::UseLanguage("en");
  EXPECT_TRUE(missing.empty()) << "'" << language << "' writes " << Listed(missing) << "which no glyph draws, in"
                               << where;
}

// A text without the blanks and line breaks around it.
std::u16string_view Trimmed(std::u16string_view text) {
  const std::size_t first = text.find_first_not_of(u" \r\n");
  if (first == std::u16string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(u" \r\n") - first + 1);
}

// Every text the current language translates a message to (each plural
// form on its own), trimmed.
std::set<std::u16string, std::less<>> TranslatedTexts() {
  std::set<std::u16string, std::less<>> texts;
  for (const auto& [key, translation] : content::CurrentTable().strings) {
    std::u16string_view forms = translation;
    while (true) {
      const std::size_t end = forms.find(u'\0');
      texts.emplace(Trimmed(forms.substr(0, end)));
      if (end == std::u16string_view::npos) break;
      forms.remove_prefix(end + 1);
    }
  }
  return texts;
}

bool HasLetters(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c >= 0xC0; });
}

// The texts the screens draw alike in every language, each for its reason.
const std::map<std::u16string, std::string>& SameInEveryLanguage() {
  static const std::map<std::u16string, std::string> texts = {
      {u"Mindmirror Redezedero 1.97", "the program's name and version, on About"},
      {u"www.example.com", "the maker's web address, on About"},
      {u"support@example.com", "the maker's e-mail address, on About"},
      {u"Nobody", "the name the states give every profile, stored as the user's own"},
      {std::u16string(39, u'W'), "the answers the states type into every field"},
  };
  return texts;
}

// A text a screen draws in the language just as in English, unless it is
// what a message is translated to (some are the same in both), is written
// without letters, or is the same in every language: a string the program
// draws without looking up its translation (or one the translators never
// got, such as a message of several joined pieces).
TEST_P(TextFitTest, EveryDrawnTextIsTranslated) {
  const std::string& language = GetParam();
  ASSERT_TRUE(content::UseLanguage(language));
  const auto translations = TranslatedTexts();
  content::UseLanguage("en");
  std::set<std::u16string, std::less<>> allowedSeen;
  std::string untranslated;
  for (const std::u16string& text : Translated(language).drawn) {
    const std::u16string_view trimmed = Trimmed(text);
    if (!English().drawn.count(text) || !HasLetters(trimmed) || translations.count(trimmed)) continue;
    if (SameInEveryLanguage().count(std::u16string(trimmed))) {
      allowedSeen.emplace(trimmed);
      continue;
    }
    untranslated += "\n  \"" + ToUtf8(text) + "\"";
  }
  EXPECT_TRUE(untranslated.empty()) << "'" << language << "' draws these texts as English does:" << untranslated;
  for (const auto& [text, reason] : SameInEveryLanguage())
    EXPECT_TRUE(allowedSeen.count(text)) << "\"" << ToUtf8(text) << "\" (" << reason
                                         << ") is no longer drawn alike in '" << language << "': drop it from the list";
}

TEST(TextFitTest, ACharacterWithoutAGlyphIsFound) {
  EXPECT_EQ(WithoutGlyph(u"Łódź\nÄrger, Ёлка"), (std::set<char16_t>{u'Ł', u'ź'}));
}

// The languages beside English (a build may have none).
std::vector<std::string> Translations() {
  std::vector<std::string> codes;
  for (std::string_view code : content::LanguageCodes())
    if (code != "en") codes.emplace_back(code);
  return codes;
}
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(TextFitTest);

INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest, ::testing::ValuesIn(Translations()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(TextFitTest, EnglishOverflowsAreListed) {
  std::string list;
  const Overflows& english = English().overflows;
  for (const auto& [place, o] : english) list += "\n  " + Describe(o);
  std::printf("Texts English itself does not fit (%zu):%s\n", english.size(), list.c_str());
  for (const auto& [place, o] : english)
    EXPECT_TRUE(o.needed.cx > o.rect.right - o.rect.left || o.needed.cy > o.rect.bottom - o.rect.top) << place;
}

TEST(TextFitTest, EnglishsOwnTextMayOverflowWhereverItLands) {
  const auto at = [](const std::string& state, const std::u16string& text, LONG top, LONG width) {
    const RECT rect{0, top, 100, top + 20};
    return std::pair{PlaceName(state, "240x320", rect), Overflow{state, "240x320", text, rect, SIZE{width, 15}}};
  };
  const Overflows english = {at("result", u"WWWW", 20, 150)};
  struct Case {
    const char* what;
    Overflows translated;
    bool blamed;
  };
  const Case cases[] = {
      {"the same text at the same place", {at("result", u"WWWW", 20, 150)}, false},
      {"the same text moved down", {at("result", u"WWWW", 60, 150)}, false},
      {"the same text moved down, and wider", {at("result", u"WWWW", 60, 151)}, true},
      {"the same text in another state", {at("details", u"WWWW", 60, 150)}, true},
      {"another text where English overflows less", {at("result", u"Übersetzung", 20, 160)}, true},
      {"another text where English overflows more", {at("result", u"Übersetzung", 20, 140)}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BeyondEnglish(english, c.translated).size(), c.blamed ? 1u : 0u) << c.what;
}

// A game's tab grows by 6 units a letter of its title: a title of wide
// letters runs into the tab's border, and is noted there (on the tab, not in
// the frame-wide rectangle it is drawn into); one of narrow letters is not.
TEST(TextFitTest, AGameTitleBeyondItsTabIsFound) {
  struct Case {
    std::u16string_view title;
    int tabWidth;
    bool noted;
  };
  const Case cases[] = {{u"Illicit:", 12, false}, {u"MMMMMMMM:", 12, true}, {u"MMMMMMMM:", 60, false}};
  for (const ScreenSize& size : std::vector<ScreenSize>{{240, 320}, {480, 640}}) {
    for (const Case& c : cases) {
      HWND window = testing_support::PrepareProgram(size.w, size.h);
      EnableOverflowLog(true);
      testing_support::PaintWith(window, [&](HDC dc) {
        draw::DrawGameFrame(dc, c.title, c.tabWidth, false, 1, 1, false, false);
      });
      const std::vector<TextOverflow> overflows = TakeOverflowLog();
      EnableOverflowLog(false);
      const LONG tabEnd = static_cast<LONG>(c.tabWidth + 6 * c.title.size() + 6 + 3) * (size.w / 240);
      const bool noted = std::any_of(overflows.begin(), overflows.end(), [&](const TextOverflow& o) {
        return o.text == c.title && o.rect.right == tabEnd && o.needed.cx > o.rect.right - o.rect.left;
      });
      EXPECT_EQ(noted, c.noted) << ToUtf8(std::u16string(c.title)) << " on a tab of " << c.tabWidth << " at "
                                << size.Name();
    }
  }
}

// A text that a translation makes longer than its place is found at that
// place, also where English itself overflows but less; English's own
// overflows are not blamed on it.
TEST(TextFitTest, ALongerTextIsFoundAtItsPlace) {
  const std::vector<ScreenCase> states = {testing_support::ScreenCaseNamed("panel_message"),
                                          testing_support::ScreenCaseNamed("game_camel_result"),
                                          testing_support::ScreenCaseNamed("game_chinese_page3")};
  const std::vector<ScreenSize> sizes = {{240, 320}, {480, 640}};
  // The answers at 30 letters overflow in the English the test starts from;
  // the longer text holds them at their longest, 39.
  const Overflows english = Sweep("en", states, sizes, [](const std::string& state) {
    if (state == "game_camel_result")
      for (int slot = 1; slot <= core::kAnswerSlotCount; ++slot) core::SetSlot(slot, std::u16string(30, u'W'));
  }).overflows;
  for (const std::string_view state : {"game_camel_result", "game_chinese_page3"})
    ASSERT_TRUE(std::any_of(english.begin(), english.end(), [&](const auto& o) { return o.second.state == state; }))
        << state << " no longer overflows in English; choose another state that does";
  const Overflows longer = Sweep("en", states, sizes, [](const std::string& state) {
    if (state == "panel_message")
      draw::panel.PanelMessage = u"Das Profil wurde zurückgesetzt: alle Antworten und Ergebnisse sind gelöscht!";
  }).overflows;
  std::set<std::string> found;
  for (const std::string& problem : BeyondEnglish(english, longer))
    found.insert(problem.substr(0, problem.find(" in ")));
  EXPECT_EQ(found, (std::set<std::string>{"game_camel_result at 240x320", "game_camel_result at 480x640",
                                           "panel_message at 240x320", "panel_message at 480x640"}));
  EXPECT_TRUE(BeyondEnglish(english, english).empty());
}

}  // namespace
