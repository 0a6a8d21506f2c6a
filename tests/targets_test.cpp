// The tap targets every screen, page, panel and game page lists: each one
// labelled, and a tap at its centre doing what its label says, in two
// display modes; and the keyboard's focus ring leaving no trace for a pen.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/machine.h"
#include "core/records.h"
#include "core/stores.h"
#include "draw/keyboard.h"
#include "games/runner.h"
#include "platform/backend.h"
#include "platform/utf.h"
#include "shell/access.h"
#include "shell/app.h"
#include "tests/platform_fixture.h"
#include "content/language.h"
#include "tests/screen_cases.h"
#include "tests/support.h"

using namespace platform;
using namespace testing_support;
using core::machine;
using core::PageId;
using core::PanelId;
using core::ScreenId;

namespace {

// Width and height in pixels of the display a case is shown on; they also bound the target
// rectangles and fix the row length when the screen is read back.
struct Size {
  int w, h;
};
// A doubled portrait screen and a single-resolution landscape one.
constexpr Size kSizes[] = {{480, 640}, {320, 240}};

// What a tap can change, read from the program's state.
struct Observed {
  ScreenId screen;
  PageId page;
  PanelId panel;
  // The rules read these by comparing before with after. The question number starts at 1, and a
  // larger gamePage or subState counts as having moved on.
  int subState, test, question, gamePage, edit, profile, scroll;
  // A copy, so that the state before a tap outlives the tap. The rules index it with the question
  // number itself: the answer to question 1 is looked for at index 1.
  std::vector<int> answers;
  std::u16string entry;
  // quit is true once the message loop reports that it has ended; symbols is true for any layout
  // other than 0.
  bool shift, symbols, selected, quit;
};

// Fills the struct by position, so the order here must follow the order of the fields in Observed;
// swapping two int fields would still compile and compare the wrong things. The braces are
// evaluated from left to right, so the pending messages are dispatched last: what they change is
// not in this snapshot but can show up in the next one. Calling this is therefore not a pure read.
Observed Observe() {
  const draw::TextEntry& e = draw::entry;
  return Observed{machine.ScreenId,
                  machine.PageId,
                  machine.PanelId,
                  machine.SubState,
                  core::stores.CurrentTest,
                  core::stores.CurrentQuestion,
                  games::GamePage(),
                  e.EditField,
                  core::gameStatus.CurrentProfile,
                  core::textBox.ScrollLine,
                  std::vector<int>(core::stores.AnswerSheet.begin(), core::stores.AnswerSheet.end()),
                  std::u16string(draw::EntryView()),
                  e.ShiftOn,
                  e.SymbolLayout != 0,
                  e.EntrySelected,
                  !DispatchPendingMessages()};
}

// One tap as the rules see it: the label as it read before the tap, the state on both sides of it,
// and the targets listed afterwards. index is the target's position in the list before the tap,
// and ChosenAfter uses the same position in the new list.
struct Tapped {
  std::u16string label;
  Observed before, after;
  std::vector<shell::DeviceTarget> targetsAfter;
  int index;
};

// Looks the target up by position and not by label, because being chosen changes the label: a
// target 2 reading "X" has to read "X, chosen" at position 2 afterwards. The bounds check comes
// first since a tap may lead to a page with fewer targets.
bool ChosenAfter(const Tapped& t) {
  return t.index < static_cast<int>(t.targetsAfter.size()) && t.targetsAfter[t.index].label.ends_with(u", chosen");
}
// Two outcomes count: another field became the edited one, or the keyboard is open. The second is
// needed for a field that was already the edited one, where the edit number stays the same.
bool Field(const Tapped& t) { return t.after.edit != t.before.edit || t.after.panel == PanelId::kKeyboard; }
bool Starts(const Tapped& t, std::u16string_view start) { return t.label.starts_with(start); }

using Promise = std::function<bool(const Tapped&)>;

// What the label of a target promises, by the screen it is on; the first
// rule whose label and screen fit is the one kept.
struct Rule {
  // Printed when the promise is broken, so it should say in words what kept checks.
  const char* what;
  // Decides from the label and the state before the tap only. If it looked at the outcome, a tap
  // that went wrong could slip past its own rule and be judged by a later one.
  std::function<bool(const Tapped&)> applies;
  Promise kept;
};

// The order of the list matters. A rule made with on() or panel() takes any label of its screen or
// panel, so the rules for particular labels must stand before it: "Edit" before a profile's name,
// the date fields before the analyses, "Space" and the character keys before the entry field. A
// new label rule put after such a general rule would not be reached there.
const std::vector<Rule>& Rules() {
  // Keeps only the pointer, which is enough for the string literals passed here; the comparison is
  // by content.
  auto label = [](const char16_t* l) { return [l](const Tapped& t) { return t.label == l; }; };
  // Asks for no page and no panel as well, because the screen number still names the screen
  // underneath while one of them covers it. Without that, a key of the keyboard opened over
  // Profile Setup would be taken for a profile field.
  auto on = [](ScreenId s) { return [s](const Tapped& t) { return t.before.screen == s && t.before.page == PageId::kNone && t.before.panel == PanelId::kNone; }; };
  auto panel = [](PanelId p) { return [p](const Tapped& t) { return t.before.panel == p; }; };
  // Built on the first call and kept for the whole run. The stored functions hold their own copies
  // of the label, screen or panel, so they stay valid after the three small helpers above are
  // gone.
  static const std::vector<Rule> rules = {
      {"Close: the page closes, the screen is left, or the program ends", label(u"Close"),
       [](const Tapped& t) {
         // Any one of four outcomes will do. Where neither page nor screen changes, a lower
         // sub-state counts as closing, as from the stories of the games menu (1) back to its
         // first list (0).
         return t.after.quit || (t.before.page != PageId::kNone && t.after.page == PageId::kNone) ||
                t.after.screen != t.before.screen || t.after.subState < t.before.subState;
       }},
      {"Home: a menu, or the abandon question", label(u"Home"),
       [](const Tapped& t) {
         // Arriving at a menu counts only if the screen really changed, so a Home that does
         // nothing on a menu breaks the promise.
         return t.after.panel == PanelId::kConfirm ||
                (t.after.screen != t.before.screen &&
                 (t.after.screen == ScreenId::kHome || t.after.screen == ScreenId::kGamesMenu ||
                  t.after.screen == ScreenId::kUpdatesMenu));
       }},
      {"Next: the next question, page or group, or what is missing", label(u"Next"),
       [](const Tapped& t) {
         // Any increase is enough, so Next may pass over a page, while the scroll rules below want
         // exactly one line.
         return t.after.question > t.before.question || t.after.gamePage > t.before.gamePage ||
                t.after.subState > t.before.subState || t.after.panel == PanelId::kMessage;
       }},
      {"Previous: the one before", label(u"Previous"),
       [](const Tapped& t) {
         // The mirror of Next, but without the message panel as a way out: something has to go
         // down.
         return t.after.question < t.before.question || t.after.gamePage < t.before.gamePage ||
                t.after.subState < t.before.subState;
       }},
      {"Scroll down: one line down", label(u"Scroll down"),
       [](const Tapped& t) { return t.after.scroll == t.before.scroll + 1; }},
      {"Scroll up: one line up", label(u"Scroll up"), [](const Tapped& t) { return t.after.scroll == t.before.scroll - 1; }},
      // The home screen's menu.
      {"PROFILE row: the Profiles screen", [](const Tapped& t) { return Starts(t, u"PROFILE: "); },
       [](const Tapped& t) { return t.after.screen == ScreenId::kProfiles; }},
      {"PERSONALITY TESTS: the test chooser", label(u"PERSONALITY TESTS"),
       [](const Tapped& t) { return t.after.screen == ScreenId::kTestChooser; }},
      {"FUN - GAMES: the games menu", label(u"FUN - GAMES"),
       [](const Tapped& t) { return t.after.screen == ScreenId::kGamesMenu; }},
      {"MORE: UPDATES: the updates menu", label(u"MORE: UPDATES"),
       [](const Tapped& t) { return t.after.screen == ScreenId::kUpdatesMenu; }},
      {"PROFILE STATISTICS: the statistics", label(u"PROFILE STATISTICS"),
       [](const Tapped& t) { return t.after.screen == ScreenId::kStatistics; }},
      {"HELP: the Help page", label(u"HELP"), [](const Tapped& t) { return t.after.page == PageId::kHelp; }},
      {"ABOUT: the About page", label(u"ABOUT"), [](const Tapped& t) { return t.after.page == PageId::kAbout; }},
      // The Profiles screen.
      {"Edit: Profile Setup", label(u"Edit"), [](const Tapped& t) { return t.after.screen == ScreenId::kProfileSetup; }},
      {"Clear: the reset question", label(u"Clear"), [](const Tapped& t) { return t.after.panel == PanelId::kConfirm; }},
      {"Stats: the statistics", label(u"Stats"), [](const Tapped& t) { return t.after.screen == ScreenId::kStatistics; }},
      {"a profile's name: that profile is chosen", on(ScreenId::kProfiles),
       [](const Tapped& t) { return core::FieldText(core::prefs.Profiles[t.after.profile - 1].Name) == t.label; }},
      // The question and result screens and the lists.
      {"YES: answered 1 and on", label(u"YES"),
       [](const Tapped& t) { return t.after.answers[t.before.question] == 1 && t.after.question == t.before.question + 1; }},
      {"MAYBE: answered 2 and on", label(u"MAYBE"),
       [](const Tapped& t) { return t.after.answers[t.before.question] == 2 && t.after.question == t.before.question + 1; }},
      {"NO: answered 3 and on", label(u"NO"),
       [](const Tapped& t) { return t.after.answers[t.before.question] == 3 && t.after.question == t.before.question + 1; }},
      {"Details: the details page", label(u"Details"), [](const Tapped& t) { return t.after.page == PageId::kTestDetails; }},
      {"Back: the screen before", label(u"Back"), [](const Tapped& t) { return t.after.screen != t.before.screen; }},
      {"Summary: the summary page", label(u"Summary"), [](const Tapped& t) { return t.after.page == PageId::kSummary; }},
      {"a test of the chooser: its first question", on(ScreenId::kTestChooser),
       [](const Tapped& t) { return t.after.screen == ScreenId::kQuestion && t.after.question == 1; }},
      {"a test of the statistics: its result or its first question", on(ScreenId::kStatistics),
       [](const Tapped& t) {
         // Either screen is accepted, as the label does not tell whether the test has been taken;
         // a question must be the first one.
         return t.after.screen == ScreenId::kTestResult || (t.after.screen == ScreenId::kQuestion && t.after.question == 1);
       }},
      // The menus and the birthday screen.
      {"More...: the stories", label(u"More..."), [](const Tapped& t) { return t.after.subState == 1; }},
      {"a game of the menu: it starts", on(ScreenId::kGamesMenu),
       [](const Tapped& t) { return t.after.screen == ScreenId::kGameRunner; }},
      {"a row of the updates menu: its screen", on(ScreenId::kUpdatesMenu),
       [](const Tapped& t) { return t.after.screen == ScreenId::kGameRunner || t.after.screen == ScreenId::kBirthday; }},
      {"a date field: chosen, or typed into", [](const Tapped& t) {
         // A date field is told from an analysis on the same screen by the ": " in its label, so
         // this rule has to come before the one for analyses.
         return t.before.screen == ScreenId::kBirthday && t.label.find(u": ") != std::u16string::npos; },
       Field},
      {"an analysis: its page", on(ScreenId::kBirthday),
       [](const Tapped& t) { return t.after.page == PageId::kBirthdayDetails; }},
      {"ok: the message read, or Profile Setup left", label(u"ok"),
       [](const Tapped& t) {
         // The same label is used in two places. With no panel open it is Profile Setup's own
         // button and must lead to Profiles; otherwise it belongs to a panel, which must be gone.
         return t.before.panel == PanelId::kNone ? t.after.screen == ScreenId::kProfiles : t.after.panel == PanelId::kNone;
       }},
      {"a profile field: chosen, or typed into", on(ScreenId::kProfileSetup), Field},
      // A game's own zones: a field, a choice, or a choice that moves on.
      {"a game's zone", on(ScreenId::kGameRunner),
       [](const Tapped& t) { return Field(t) || ChosenAfter(t) || t.after.gamePage > t.before.gamePage; }},
      // The panels.
      {"yes: the panel's question answered", label(u"yes"), [](const Tapped& t) { return t.after.panel != PanelId::kConfirm; }},
      {"no: the panel closes", label(u"no"), [](const Tapped& t) { return t.after.panel == PanelId::kNone; }},
      {"Shift: the case turns", label(u"Shift"), [](const Tapped& t) { return t.after.shift != t.before.shift; }},
      {"Backspace: one character less, when there is one", label(u"Backspace"),
       [](const Tapped& t) {
         // An empty entry must stay empty. Otherwise "ab" has to become one shorter: 1 + 1 == 2.
         // The 1 is added on the left because sizes are unsigned and taking it from a size of 0
         // would wrap round.
         return t.before.entry.empty() ? t.after.entry.empty() : t.after.entry.size() + 1 == t.before.entry.size();
       }},
      {"the layout key: the other layout", [](const Tapped& t) { return t.label == u"Numbers and symbols" || t.label == u"Letters"; },
       [](const Tapped& t) { return t.after.symbols != t.before.symbols; }},
      {"Space: a space typed", label(u"Space"), [](const Tapped& t) { return t.after.entry == t.before.entry + u" "; }},
      {"Return: the entry handed over", label(u"Return"), [](const Tapped& t) { return t.after.panel != PanelId::kKeyboard; }},
      {"a character key: it is typed", [](const Tapped& t) { return t.before.panel == PanelId::kKeyboard && t.label.size() == 1; },
       [](const Tapped& t) { return t.after.entry == t.before.entry + t.label; }},
      {"the entry field: its text selected or not", panel(PanelId::kKeyboard),
       [](const Tapped& t) { return t.after.selected != t.before.selected; }},
  };
  return rules;
}

// show only sets the program's state; preparing the program before it and painting after it is
// left to TargetsTest::Show. The name ends up in the failure messages.
struct Case {
  std::string name;
  std::function<void()> show;
};

// Starts from the plain keyboard case and puts "ab" into the entry by hand, so that Backspace has
// a character to remove. The text, its closing 0 and the length must agree.
void ShowKeyboardWithText(bool symbols) {
  ScreenCaseNamed("panel_keyboard").show();
  draw::entry.EntryPrompt = u"Name";
  draw::entry.EntryText[0] = u'a';
  draw::entry.EntryText[1] = u'b';
  draw::entry.EntryText[2] = 0;
  draw::entry.EntryLength = 2;
  draw::entry.SymbolLayout = symbols ? 1 : 0;
}

// Every named screen state, and a page of every game the menus start.
std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const ScreenCase& c : ScreenCases()) cases.push_back({c.name, c.show});
  cases.push_back({"keyboard_letters_typed", [] { ShowKeyboardWithText(false); }});
  cases.push_back({"keyboard_symbols_typed", [] { ShowKeyboardWithText(true); }});
  cases.push_back({"birthday_past_life", [] {
                     machine.ScreenId = ScreenId::kBirthday;
                     machine.SubState = 0;
                     // Set on top of the birthday screen's usual state, as this flag, not the
                     // screen or sub-state, is what sets the case apart.
                     core::stores.PastLifeLayout = true;
                   }});
  cases.push_back({"statistics_group_2", [] {
                     machine.ScreenId = ScreenId::kStatistics;
                     machine.SubState = 2;
                   }});
  // Pairs of game number and page; {1, 7} becomes the case "game_1_page_7". Further pages are
  // added here and run through all the tests that go over Cases().
  const std::pair<int, int> games[] = {{1, 1}, {1, 2}, {1, 7}, {2, 1},  {2, 2},  {3, 1},  {3, 2},  {3, 4},
                                       {4, 1}, {5, 1}, {6, 1}, {6, 2},  {7, 1},  {8, 1},  {8, 2},  {20, 1},
                                       {20, 2}, {22, 1}, {22, 2}, {33, 1}, {33, 3}, {34, 1}, {35, 1}, {36, 1},
                                       {36, 3}, {36, 5}};
  for (auto [game, page] : games)
    cases.push_back({"game_" + std::to_string(game) + "_page_" + std::to_string(page), [game, page] {
                       // The numbers are captured by value, since the case is shown long after
                       // this loop has ended. The sub-state is set after ShowGame so that the case
                       // begins at 0 whatever was there before.
                       ShowGame(game, page);
                       machine.SubState = 0;
                     }});
  return cases;
}

// GoogleTest builds a new fixture object for each test, so each one also gets its own config
// folder.
class TargetsTest : public ::testing::Test {
 protected:
  // Has to happen before Show prepares the program, so that the tests do not work on the config
  // folder of whoever runs them. The 1 replaces a value already set.
  void SetUp() override { setenv("XDG_CONFIG_HOME", home_.path().c_str(), 1); }
  void TearDown() override { SetHandler(nullptr); }

  // The program showing the case, painted, with three told-apart profiles.
  HWND Show(Size size, const Case& c) {
    // Preparing comes first and the case's own state last, so a case can build on the prepared
    // program and the names. The names differ so that the rule for a profile's name can tell which
    // one was chosen: profile 2 is Profiles[1], "Ben".
    HWND window = PrepareProgram(size.w, size.h);
    core::SetField(core::prefs.Profiles[0].Name, u"Ann");
    core::SetField(core::prefs.Profiles[1].Name, u"Ben");
    core::SetField(core::prefs.Profiles[2].Name, u"Cy");
    c.show();
    // The screen under a page or panel was painted before it opened.
    if (machine.PageOpen() || machine.PanelOpen()) machine.RepaintUnderneath = 1;
    FullPaint(window);
    return window;
  }

  // Press and release at the same point, given in device pixels with x in the low and y in the
  // high word. The UpdateWindow at the end paints whatever the tap invalidated, so that pixels
  // read afterwards are up to date.
  static void Tap(HWND window, POINT at) {
    shell::WindowProc(window, WM_LBUTTONDOWN, 0, MAKELPARAM(at.x, at.y));
    shell::WindowProc(window, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    UpdateWindow(window);
  }

  // Stops at the first difference and names its place, as printing two whole screens would help
  // nobody. Both lists must come from Screen with the same size, since only the length of the
  // first is checked.
  static void ExpectSame(Size size, const std::vector<std::uint32_t>& after, const std::vector<std::uint32_t>& penOnly) {
    std::size_t first = 0;
    while (first < after.size() && after[first] == penOnly[first]) ++first;
    // Turns the index back into a place: on the 480 wide screen, index 1000 is x = 1000 % 480 = 40
    // and y = 1000 / 480 = 2. With no difference the index has reached the end.
    EXPECT_EQ(first, after.size()) << "a difference at (" << first % size.w << ", " << first / size.w << ") on "
                                   << size.w << "x" << size.h;
  }

  static std::vector<std::uint32_t> Screen(Size size) {
    std::vector<std::uint32_t> pixels;
    // Row by row with x running fastest, the order ExpectSame counts on.
    for (int y = 0; y < size.h; ++y)
      for (int x = 0; x < size.w; ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  }

  TempFolder home_;
};

TEST_F(TargetsTest, EveryTargetIsLabelledAndATapAtItsCentreDoesWhatItsLabelSays) {
  for (Size size : kSizes) {
    for (const Case& c : Cases()) {
      HWND window = Show(size, c);
      // This first showing serves only to learn how many targets there are and what they read; the
      // taps work on later ones.
      const std::vector<shell::DeviceTarget> targets = shell::CurrentDeviceTargets();
      const std::string where = c.name + " at " + std::to_string(size.w) + "x" + std::to_string(size.h);
      ASSERT_FALSE(targets.empty()) << where;
      for (int i = 0; i < static_cast<int>(targets.size()); ++i) {
        const std::string label = ToUtf8(targets[i].label);
        SCOPED_TRACE(where + ", target " + std::to_string(i) + " '" + label + "'");
        ASSERT_FALSE(label.empty());
        // Shown anew for each target, because the tap before it may have changed the screen, the
        // answers or the entry.
        window = Show(size, c);
        // Scrolling up needs a line scrolled down first.
        if (targets[i].label == u"Scroll up")
          for (const shell::DeviceTarget& t : shell::CurrentDeviceTargets())
            if (t.label == u"Scroll down") Tap(window, t.centre);
        Tapped t{targets[i].label, Observe(), {}, {}, i};
        // The case must list the same targets each time it is shown, or the index would point at
        // another one. The centre is then read from the new list as well.
        ASSERT_EQ(shell::CurrentDeviceTargets()[i].label, targets[i].label);
        Tap(window, shell::CurrentDeviceTargets()[i].centre);
        t.after = Observe();
        t.targetsAfter = shell::CurrentDeviceTargets();
        const Rule* rule = nullptr;
        // Goes through the whole list but keeps the first rule that applies. A target no rule fits
        // fails the test, so a new kind of button needs a rule of its own.
        for (const Rule& r : Rules())
          if (!rule && r.applies(t)) rule = &r;
        ASSERT_NE(rule, nullptr) << "no rule for this target";
        EXPECT_TRUE(rule->kept(t)) << rule->what;
      }
    }
  }
}

// The home menu is a picture: in every language its rows are read by the
// words the language's picture shows, so that what is heard is what is seen.
TEST_F(TargetsTest, TheHomeMenuIsReadAsItsPictureShowsIt) {
  const std::vector<Case> cases = Cases();
  const auto home = std::find_if(cases.begin(), cases.end(), [](const Case& c) { return c.name == "home"; });
  ASSERT_NE(home, cases.end());
  for (const char* language : {"de", "es", "ru"}) {
    // Set before the program is shown, so that the targets are listed in this language.
    ASSERT_TRUE(content::UseLanguage(language));
    Show(kSizes[0], *home);
    std::vector<std::u16string> labels;
    for (const shell::DeviceTarget& t : shell::CurrentDeviceTargets()) labels.push_back(t.label);
    for (const std::u16string_view words :
         {u"PERSONALITY TESTS", u"FUN - GAMES", u"MORE: UPDATES", u"PROFILE STATISTICS", u"HELP", u"ABOUT"}) {
      const std::u16string shown(content::Tr("picture menu-home.svg", words));
      // Were the words still the English ones, the check below could pass on an untranslated menu
      // and prove nothing.
      EXPECT_NE(shown, words) << language << ": the picture's words are translated";
      EXPECT_NE(std::find(labels.begin(), labels.end(), shown), labels.end())
          << language << ": no target reads '" << ToUtf8(shown) << "'";
    }
  }
  // The rules of the other tests compare English labels, so the language is put back for whatever
  // runs next in this process.
  content::UseLanguage("en");
}

TEST_F(TargetsTest, TargetsLieOnTheScreenAndDoNotOverlap) {
  for (Size size : kSizes) {
    for (const Case& c : Cases()) {
      Show(size, c);
      const std::vector<shell::DeviceTarget> targets = shell::CurrentDeviceTargets();
      for (std::size_t i = 0; i < targets.size(); ++i) {
        // Right and bottom lie just outside the target, so on a 480 wide screen right may be 480
        // while the last column is 479. Empty rectangles fail too.
        const RECT& r = targets[i].rect;
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= size.w && r.bottom <= size.h && r.left < r.right &&
                    r.top < r.bottom)
            << c.name;
        // Takes each pair once and asks that the centre of the earlier target be outside the later
        // one's rectangle; the centre is where the other tests tap.
        for (std::size_t j = 0; j < i; ++j) {
          const POINT p = targets[j].centre;
          EXPECT_FALSE(p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
              << c.name << ": '" << ToUtf8(targets[j].label) << "' lies under '" << ToUtf8(targets[i].label) << "'";
        }
      }
    }
  }
}

// Tab shows the ring; a pen tap then leaves exactly the pixels a run
// without the keyboard shows.
TEST_F(TargetsTest, AfterATapThePenSeesNoRing) {
  for (Size size : kSizes) {
    for (const Case& c : Cases()) {
      SCOPED_TRACE(c.name);
      HWND window = Show(size, c);
      // The case as painted, before any input; needed further down to show that the ring can be
      // seen at all.
      const std::vector<std::uint32_t> untouched = Screen(size);
      const std::vector<shell::DeviceTarget> targets = shell::CurrentDeviceTargets();
      // A tap away from every target, so that both runs stay on this screen.
      POINT blank{-1, -1};
      for (int y = 0; y < size.h && blank.x < 0; y += 3)
        for (int x = 0; x < size.w && blank.x < 0; x += 3) {
          // Keeps 4 pixels clear around each target: one from x = 100 to 140 rules out 96 to 143.
          // The search steps by 3 and ends at the first free place.
          bool free = true;
          for (const shell::DeviceTarget& t : targets)
            free = free && !(x >= t.rect.left - 4 && x < t.rect.right + 4 && y >= t.rect.top - 4 && y < t.rect.bottom + 4);
          if (free) blank = {x, y};
        }
      ASSERT_GE(blank.x, 0) << "no place without a target";
      // The run with the keyboard ends in this same tap, so anything the tap itself changes is in
      // both pictures and only a trace of the ring can differ.
      Tap(window, blank);
      const std::vector<std::uint32_t> penOnly = Screen(size);

      window = Show(size, c);
      shell::WindowProc(window, WM_KEYDOWN, VK_TAB, 0);
      shell::WindowProc(window, WM_KEYUP, VK_TAB, 0);
      shell::WindowProc(window, WM_KEYDOWN, VK_TAB, 0);
      shell::WindowProc(window, WM_KEYUP, VK_TAB, 0);
      UpdateWindow(window);
      ASSERT_GE(shell::FocusedTarget(), 0);
      // Without a visible ring the final comparison would hold for the wrong reason.
      EXPECT_NE(Screen(size), untouched) << "the ring is not to be seen";
      Tap(window, blank);
      // The pen has to drop the focus itself, not just its drawing; -1 stands for no target.
      EXPECT_EQ(shell::FocusedTarget(), -1);
      ExpectSame(size, Screen(size), penOnly);
    }
  }
}

// Enter on a target, then a pen tap, leaves exactly what tapping the target
// and then the same place with the pen leaves: no ring anywhere, also where
// the focus was before the screen changed under it.
TEST_F(TargetsTest, AfterEnterAndATapThePenSeesWhatTappingShows) {
  for (Size size : kSizes) {
    for (const Case& c : Cases()) {
      SCOPED_TRACE(c.name);
      HWND window = Show(size, c);
      if (machine.PanelId == PanelId::kKeyboard) continue;  // Enter types its Return there
      const std::vector<shell::DeviceTarget> targets = shell::CurrentDeviceTargets();
      // The target used below is the second in the list.
      if (targets.size() < 2) continue;
      // The second row from the bottom, (1, 638) on the larger screen. Both runs tap it last, so
      // its own effect cancels out.
      const POINT corner{1, size.h - 2};
      // The second target, because in the other run two Tabs bring the focus there before Enter.
      Tap(window, targets[1].centre);
      Tap(window, corner);
      const std::vector<std::uint32_t> penOnly = Screen(size);

      window = Show(size, c);
      for (WPARAM key : {VK_TAB, VK_TAB, VK_RETURN}) {
        shell::WindowProc(window, WM_KEYDOWN, key, 0);
        shell::WindowProc(window, WM_KEYUP, key, 0);
      }
      UpdateWindow(window);
      // The focus must outlast Enter, even if that opened another screen; otherwise the tap would
      // have no ring to remove.
      ASSERT_GE(shell::FocusedTarget(), 0) << "the ring is shown";
      Tap(window, corner);
      ExpectSame(size, Screen(size), penOnly);
    }
  }
}

// Scrolling a page with the Down key while the ring shows moves no ring
// along with the text.
TEST_F(TargetsTest, ScrollingWithTheRingShownLeavesNoTrace) {
  auto down = [](HWND window) {
    shell::WindowProc(window, WM_KEYDOWN, VK_DOWN, 0);
    shell::WindowProc(window, WM_KEYUP, VK_DOWN, 0);
    UpdateWindow(window);
  };
  // Adds up the lines scrolled in the runs without a ring. A page that fits on the display adds 0,
  // so only the sum is checked at the end; if nothing scrolled anywhere, the comparisons would say
  // nothing about a ring moving with the text.
  int scrolled = 0;
  for (Size size : kSizes) {
    for (const char* name : {"page_help", "page_summary", "page_details"}) {
      SCOPED_TRACE(name);
      const Case c{name, ScreenCaseNamed(name).show};
      const POINT corner{1, size.h - 2};
      HWND window = Show(size, c);
      // The same key as in the second run but with no Tab before it, so the text ends at the same
      // line and no ring was drawn.
      down(window);
      scrolled += core::textBox.ScrollLine;
      Tap(window, corner);
      const std::vector<std::uint32_t> penOnly = Screen(size);

      window = Show(size, c);
      for (int i = 0; i < 3; ++i) {  // the ring on Scroll down, beside the text
        shell::WindowProc(window, WM_KEYDOWN, VK_TAB, 0);
        shell::WindowProc(window, WM_KEYUP, VK_TAB, 0);
      }
      down(window);
      Tap(window, corner);
      ExpectSame(size, Screen(size), penOnly);
    }
  }
  EXPECT_GT(scrolled, 0) << "the pages scrolled";
}

}  // namespace
