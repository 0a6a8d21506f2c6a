// Repaints over what is already on screen: whatever the user does, the
// screen shows what a fresh paint of the same state shows. Anti-aliased
// text and bitmap edges drawn again over themselves would darken paint by
// paint, a push button could be left drawn pressed, and the game frames
// draw the buttons each game's rules name.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/display.h"
#include "core/machine.h"
#include "core/records.h"
#include "core/stores.h"
#include "draw/bitmaps.h"
#include "draw/keyboard.h"
#include "draw/panels.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "games/runner.h"
#include "platform/backend.h"
#include "questionnaires/questionnaires.h"
#include "platform/resources.h"
#include "shell/access.h"
#include "shell/screens.h"
#include "tests/layout_taps.h"
#include "tests/screen_cases.h"

using namespace platform;
using namespace testing_support;
using core::machine;
using core::PageId;
using core::PanelId;
using core::ScreenId;

namespace {

using Pixels = std::vector<std::uint32_t>;

// The program on a headless screen of the size, painted in full once.
struct Program {
  ScreenSize size;
  HWND window;

  Program(ScreenSize s, const std::function<void()>& show) : size(s), window(PrepareProgram(s.w, s.h)) {
    show();
    FullPaint(window);
  }

  void Down(POINT device) { SendMessageW(window, WM_LBUTTONDOWN, 0, MAKELPARAM(device.x, device.y)); }
  void Up(POINT device) { SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(device.x, device.y)); }
  void Tap(POINT device) {
    Down(device);
    Up(device);
  }
  // A tap on a screen-placed logical point.
  void TapAt(int x, int y) { Tap(DevicePoint(size, x, y)); }
  void Key(WPARAM key) {
    SendMessageW(window, WM_KEYDOWN, key, 0);
    SendMessageW(window, WM_KEYUP, key, 0);
  }
  // The page's close box, placed at the top left of the device.
  void ClosePage() {
    const int s = GeometryOf(size).scale;
    Tap(POINT{226 * s, 12 * s});
  }

  static Pixels Screen() { return DeviceScreen().pixels; }

  // How the screen differs from a fresh paint of the current state: the
  // screen, the page and the panel painted in full, their first-paint flags
  // cleared as on an activation of the window.
  std::string DifferenceFromFreshPaint();
};

// The pixels in which two screens differ: how many, and where.
std::string Difference(const Pixels& shown, const Pixels& fresh) {
  const Framebuffer& s = DeviceScreen();
  if (shown.size() != fresh.size()) return "screens of different sizes";
  long count = 0;
  LONG left = s.width, top = s.height, right = -1, bottom = -1;
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * s.width + x;
      if (shown[i] == fresh[i]) continue;
      ++count;
      left = std::min<LONG>(left, x);
      top = std::min<LONG>(top, y);
      right = std::max<LONG>(right, x);
      bottom = std::max<LONG>(bottom, y);
    }
  }
  if (count == 0) return "";
  return std::to_string(count) + " pixels differ in (" + std::to_string(left) + ", " + std::to_string(top) +
         ")-(" + std::to_string(right) + ", " + std::to_string(bottom) + ")";
}

std::string Program::DifferenceFromFreshPaint() {
  const Pixels shown = Screen();
  shell::ApplyActivationResets();
  FullPaint(window);
  return Difference(shown, Screen());
}

// Where the painter put a screen-placed point, in device pixels.
POINT Device(POINT logical, int dx = 0, int dy = 0) {
  return core::ToDevice(POINT{logical.x + dx, logical.y + dy}, core::Placement::Screen);
}

void ShowQuestion(int slot) {
  machine.ScreenId = ScreenId::kQuestion;
  machine.SubState = core::GroupOf(slot);
  core::stores.CurrentTest = slot;
  core::stores.CurrentQuestion = 1;
  questionnaires::question.QuestionFrameDrawn = 0;
}

void ShowResult(int statsView) {
  machine.ScreenId = ScreenId::kTestResult;
  machine.SubState = 1;
  core::stores.CurrentTest = 1;
  core::stores.StatsView = statsView;
}

}  // namespace

// A repaint of the whole window, as an uncovered window gets, over any
// screen, page or panel already shown changes no pixel.
TEST(RepaintTest, AWholeRepaintLeavesEveryScreenAsItWas) {
  for (const ScreenSize size : kStandardSizes) {
    for (const ScreenCase& c : ScreenCases()) {
      SCOPED_TRACE(c.name + " at " + size.Name());
      Program p(size, c.show);
      const Pixels first = Program::Screen();
      EnableTextLog(true);
      FullPaint(p.window);
      FullPaint(p.window);
      EXPECT_FALSE(TakeTextLog().empty()) << "the repaint drew no text";
      EnableTextLog(false);
      EXPECT_EQ(Difference(Program::Screen(), first), "");
    }
  }
}

// Fifty questions answered one after the other: the header, drawn again on
// every question over a frame drawn once, is the header of a fresh paint.
TEST(RepaintTest, FiftyQuestionsLeaveTheScreenAsAFreshPaint) {
  constexpr int kSlot = 29;
  ASSERT_EQ(core::QuestionCount[kSlot], 50);
  for (const ScreenSize size : kStandardSizes) {
    SCOPED_TRACE(size.Name());
    Program p(size, [] { ShowQuestion(kSlot); });
    for (int q = 1; q < 50; ++q) p.Tap(Answer(size, q % 3));
    ASSERT_EQ(core::stores.CurrentQuestion, 50);
    // The last answer chosen repaints only the button row.
    p.Down(Answer(size, 2));
    EXPECT_EQ(p.DifferenceFromFreshPaint(), "") << "after 49 answers and a choice";
    // Another answer chosen before the release repaints the buttons of both.
    p.Down(Answer(size, 0));
    ASSERT_EQ(core::stores.AnswerSheet[50], 1);
    EXPECT_EQ(p.DifferenceFromFreshPaint(), "") << "after the choice changed";
  }
}

// Back to the first question, which has no back arrow: the arrow shown on
// the second question is gone, on the bottom bar and on the header alike.
TEST(RepaintTest, BackToTheFirstQuestionShowsNoBackArrow) {
  for (const ScreenSize size : kStandardSizes) {
    SCOPED_TRACE(size.Name());
    Program p(size, [] { ShowQuestion(1); });
    p.Tap(Answer(size, 0));
    ASSERT_EQ(core::stores.CurrentQuestion, 2);
    p.Tap(Device(draw::buttons.ButtonPos3, 16, 14));
    ASSERT_EQ(core::stores.CurrentQuestion, 1);
    EXPECT_EQ(p.DifferenceFromFreshPaint(), "");
  }
}

// The partial repaints a user triggers elsewhere: scrolling a page or a
// game's text, choosing a story's option, selecting fields and profiles,
// turning list pages.
TEST(RepaintTest, PartialRepaintsLeaveTheScreenAsAFreshPaint) {
  struct Case {
    const char* name;
    std::function<void()> show;
    std::function<void(Program&)> act;
    std::function<bool()> done;  // the actions did what they are meant to
  };
  const Case cases[] = {
      {"Help scrolled down five lines and up two",
       [] {
         machine.PageId = PageId::kHelp;
         machine.RepaintUnderneath = 1;
       },
       [](Program& p) {
         for (int i = 0; i < 5; ++i) p.Key(VK_DOWN);
         for (int i = 0; i < 2; ++i) p.Key(VK_UP);
       },
       [] { return core::textBox.ScrollLine == 3; }},
      {"a story's result scrolled with its arrow", [] { ShowGame(24, 5); },
       [](Program& p) {
         for (int i = 0; i < 4; ++i) p.Tap(Device(core::textBox.DownArrow, 4, 2));
       },
       [] { return core::textBox.ScrollLine == 4; }},
      {"a picture story's options chosen in turn", [] { ShowGame(22, 1); },
       [](Program& p) {
         for (int k : {2, 3, 4, 1, 3}) p.Tap(Device(POINT{10, games::runner.OptionRowY[k]}, 0, 8));
       },
       [] { return draw::entry.EditField == 3; }},
      // Choosing an option repaints only radio buttons and leaves the
      // scene's text box as it was laid out: a page shown over the story
      // in between takes the text box and gives it back when it closes.
      {"a picture story's scene scrolled after a page and options", [] { ShowGame(25, 1); },
       [](Program& p) {
         core::OpenPage(PageId::kHelp);
         core::ClosePage();
         for (int k : {2, 4}) p.Tap(Device(POINT{10, games::runner.OptionRowY[k]}, 0, 8));
         for (int i = 0; i < 2; ++i) p.Tap(Device(core::textBox.DownArrow, 4, 2));
       },
       [] { return draw::entry.EditField == 4 && !core::textBox.OnPage && core::textBox.ScrollLine == 2; }},
      {"the Chinese test's fields selected in turn", [] { ShowGame(33, 2); },
       [](Program& p) {
         for (int y : {130, 152, 174, 196, 108, 152}) p.TapAt(100, y + 6);
       },
       [] { return draw::entry.EditField == 3; }},
      {"Profile Setup's fields selected in turn",
       [] {
         machine.ScreenId = ScreenId::kProfileSetup;
         machine.SubState = 0;
         draw::entry.EditField = 1;
       },
       [](Program& p) {
         for (POINT at : {POINT{150, 80}, POINT{95, 110}, POINT{140, 110}, POINT{190, 110}, POINT{100, 140}})
           p.TapAt(at.x, at.y);
       },
       [] { return draw::entry.EditField == 6; }},
      {"letters typed on the keyboard, one taken back",
       [] {
         testing_support::ScreenCaseNamed("panel_keyboard").show();
         // The first paint shows the screen under the keyboard too.
         machine.RepaintUnderneath = 1;
         machine.SubState = 0;
       },
       [](Program& p) {
         for (char16_t c : std::u16string_view(u"abc")) SendMessageW(p.window, WM_CHAR, c, 0);
         p.Key(VK_BACK);
       },
       [] { return draw::EntryView() == u"ab"; }},
      {"profiles chosen in turn", [] { machine.ScreenId = ScreenId::kProfiles; },
       [](Program& p) {
         for (int row : {1, 2, 0, 2}) p.Tap(ProfileTablePoint(p.size, 60, 17 + 34 * row));
       },
       [] { return core::gameStatus.CurrentProfile == 3; }},
      {"the chooser's pages turned forward and back", [] { machine.ScreenId = ScreenId::kTestChooser; machine.SubState = 1; },
       [](Program& p) {
         for (int i = 0; i < 4; ++i) p.Tap(Device(draw::buttons.ButtonPos2, 16, 14));
         p.Tap(Device(draw::buttons.ButtonPos3, 16, 14));
       },
       [] { return machine.SubState == 4; }},
  };
  for (const ScreenSize size : kStandardSizes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at " + size.Name());
      Program p(size, c.show);
      c.act(p);
      ASSERT_TRUE(c.done());
      EXPECT_EQ(p.DifferenceFromFreshPaint(), "");
    }
  }
}

// A push button pressed and then released anywhere, or slid off, is drawn
// released again, on every screen and panel that has push buttons, also
// when a page opened over the screen in between and closed again.
// Typing repaints only the cell of the character typed or taken back: every
// character of both layouts, after letters whose ink reaches towards it,
// leaves the entry as a fresh paint shows it, and so does taking it back.
TEST(RepaintTest, EachCharacterTypedAndTakenBackLeavesTheEntryAsAFreshPaint) {
  constexpr std::u16string_view kCharacters = u"qwertyuiopasdfghjklzxcvbnmQWJ1234567890-~:;()$#@*.,?!' ";
  for (const ScreenSize size : kStandardSizes) {
    SCOPED_TRACE(size.Name());
    Program p(size, [] {
      testing_support::ScreenCaseNamed("panel_keyboard").show();
      machine.RepaintUnderneath = 1;
      machine.SubState = 0;
    });
    for (char16_t c : std::u16string_view(u"Wfj")) SendMessageW(p.window, WM_CHAR, c, 0);
    ASSERT_EQ(draw::EntryView(), u"Wfj");
    for (char16_t c : kCharacters) {
      SCOPED_TRACE(std::string(1, static_cast<char>(c)));
      const Pixels before = Program::Screen();
      SendMessageW(p.window, WM_CHAR, c, 0);
      ASSERT_EQ(draw::EntryView().size(), 4u);
      if (c != u' ') {
        EXPECT_NE(Difference(Program::Screen(), before), "") << "typing drew nothing";
      }
      EXPECT_EQ(p.DifferenceFromFreshPaint(), "") << "typed";
      p.Key(VK_BACK);
      ASSERT_EQ(draw::EntryView(), u"Wfj");
      EXPECT_EQ(p.DifferenceFromFreshPaint(), "") << "taken back";
    }
  }
}

TEST(PushButtonTest, EveryButtonIsDrawnReleasedAfterTheRelease) {
  // Centres of the result screen's buttons, as its painter placed them.
  const auto details = [] { return Device(draw::buttons.ButtonPos1, 34, 12); };
  const auto stats = [] { return Device(draw::buttons.ButtonPos2, 34, 12); };
  const auto back = [] { return Device(draw::buttons.ButtonPos3, 34, 12); };
  const auto nowhere = [] { return POINT{1, 1}; };
  const auto firstPanelButton = [] { return Device(draw::panel.PanelButtonOrigin, 105, 15); };
  const auto secondPanelButton = [] { return Device(draw::panel.PanelButtonOrigin, 105, 49); };
  const auto showMessage = [] {
    machine.ScreenId = ScreenId::kProfiles;
    machine.PanelId = PanelId::kMessage;
    draw::panel.PanelMessage = u"Profile Reset!";
    machine.RepaintUnderneath = 1;
  };
  const auto showConfirmation = [] {
    machine.ScreenId = ScreenId::kProfiles;
    machine.PanelId = PanelId::kConfirm;
    draw::panel.PanelMessage = u"Reset the 2nd Profile?";
    machine.RepaintUnderneath = 1;
  };
  struct Case {
    const char* name;
    std::function<void()> show;
    std::function<POINT()> press, release;
    bool repaintWhileHeld;  // the window is repainted whole while the pen is down
    bool pageOpens;         // the release opens the details page, closed again
    std::function<POINT()> lostRelease = {};  // pressed first, its release never delivered
  };
  const Case cases[] = {
      {"Back pressed, lifted on Details", [] { ShowResult(0); }, back, details, false, true},
      {"Stats pressed, lifted on Details", [] { ShowResult(0); }, stats, details, false, true},
      {"Back pressed in a review, lifted on Details", [] { ShowResult(1); }, back, details, false, true},
      {"Details pressed, lifted on nothing", [] { ShowResult(0); }, details, nowhere, false, false},
      {"Stats pressed without a release, then Back pressed, lifted on Details", [] { ShowResult(0); }, back, details,
       false, true, stats},
      {"Back pressed, the window repainted, lifted on nothing", [] { ShowResult(0); }, back, nowhere, true, false},
      {"Profiles' Stats pressed, lifted on nothing", [] { machine.ScreenId = ScreenId::kProfiles; },
       [] { return Device(draw::buttons.ButtonPos2, 45, 12); }, nowhere, true, false},
      {"Profile Setup's ok pressed, lifted on nothing",
       [] {
         machine.ScreenId = ScreenId::kProfileSetup;
         machine.SubState = 0;
       },
       [] { return Device(POINT{120, 187}); }, nowhere, true, false},
      {"the message's ok pressed, lifted on nothing", showMessage, firstPanelButton, nowhere, false, false},
      {"the confirmation's yes pressed, lifted on nothing", showConfirmation, firstPanelButton, nowhere, false, false},
      {"the confirmation's no pressed, lifted on nothing", showConfirmation, secondPanelButton, nowhere, false, false},
  };
  for (const ScreenSize size : {ScreenSize{240, 320}, ScreenSize{320, 240}, ScreenSize{480, 640}, ScreenSize{800, 480},
                                ScreenSize{240, 400}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at " + size.Name());
      Program p(size, c.show);
      const Pixels released = Program::Screen();
      const ScreenId screen = machine.ScreenId;
      const PanelId panel = machine.PanelId;
      if (c.lostRelease) p.Down(c.lostRelease());
      p.Down(c.press());
      ASSERT_NE(Difference(Program::Screen(), released), "") << "the press drew no pressed button";
      if (c.repaintWhileHeld) FullPaint(p.window);
      p.Up(c.release());
      if (c.pageOpens) {
        ASSERT_EQ(machine.PageId, PageId::kTestDetails);
        p.ClosePage();
      }
      ASSERT_EQ(machine.PageId, PageId::kNone);
      ASSERT_EQ(machine.ScreenId, screen);
      ASSERT_EQ(machine.PanelId, panel);
      EXPECT_FALSE(draw::buttons.ButtonHeld);
      EXPECT_EQ(Difference(Program::Screen(), released), "");
      EXPECT_EQ(p.DifferenceFromFreshPaint(), "");
    }
  }
}

namespace {

// Whether the bitmap of the pair is drawn with its top left at the logical,
// screen-placed point: every opaque pixel of it is on screen there.
bool Shows(const draw::BitmapPair& pair, POINT at) {
  const bool large = core::Doubled();
  const resources::Bitmap* b = resources::FindBitmap(large ? pair.largeId : pair.smallId);
  if (!b) return false;
  const std::uint32_t* words = resources::BitmapWords(*b);
  const Framebuffer& s = DeviceScreen();
  const POINT origin = Device(at);
  int opaque = 0;
  for (int y = 0; y < b->height; ++y) {
    for (int x = 0; x < b->width; ++x) {
      // An opaque pixel's word is its colour (no transparency in the top byte).
      const std::uint32_t colour = words[static_cast<std::size_t>(y) * b->width + x];
      if (colour > 0xFFFFFF) continue;
      const LONG sx = origin.x + x, sy = origin.y + y;
      if (sx < 0 || sy < 0 || sx >= s.width || sy >= s.height) return false;
      if (s.pixels[static_cast<std::size_t>(sy) * s.width + sx] != colour) return false;
      ++opaque;
    }
  }
  return opaque > 100;
}

}  // namespace

// Every page of every game draws Home and the Next and Previous buttons its
// rules name: Next before the last counted page or where it is forced,
// Previous from page 2 on, the stress pictures' own arrows, and Home alone
// on the single pages and the results.
TEST(GameFrameTest, EachGamePageDrawsItsButtons) {
  struct Row {
    int game, page;
    bool next, previous;
  };
  std::vector<Row> rows;
  const auto counted = [&](int game, int pages, bool forceNext) {
    for (int page = 1; page <= pages; ++page) rows.push_back({game, page, page < pages || forceNext, page >= 2});
  };
  counted(1, 6, true);  // the six painting pages
  rows.insert(rows.end(), {{1, 7, true, false}, {1, 8, false, true}});  // the two result pages, 1 and 2 of 2
  rows.insert(rows.end(), {{2, 1, false, false}, {2, 2, false, false}});
  counted(3, 3, true);
  rows.push_back({3, 4, false, false});
  for (int game : {4, 5, 6, 7, 8, 22, 23, 25, 26, 27, 28, 30, 31, 32})
    rows.insert(rows.end(), {{game, 1, true, false}, {game, 2, false, false}});
  for (int game : {20, 21, 24, 29}) {
    counted(game, 4, true);
    rows.push_back({game, 5, false, false});
  }
  counted(33, 3, true);  // Next on the third page too: it leads to the result
  rows.push_back({33, 4, false, false});
  for (int game : {34, 35}) rows.insert(rows.end(), {{game, 1, false, false}, {game, 2, false, false}});
  rows.insert(rows.end(),
              {{36, 1, true, false}, {36, 2, true, true}, {36, 3, true, true}, {36, 4, true, true}, {36, 5, false, true}});

  for (const ScreenSize size : {ScreenSize{240, 320}, ScreenSize{320, 240}, ScreenSize{480, 640}, ScreenSize{240, 240}}) {
    for (const Row& r : rows) {
      SCOPED_TRACE("game " + std::to_string(r.game) + ", page " + std::to_string(r.page) + " at " + size.Name());
      Program p(size, [&] {
        ShowGame(r.game, r.page);
        core::stores.AnswerSheet[1] = 1;
      });
      ASSERT_EQ(machine.ScreenId, ScreenId::kGameRunner);
      EXPECT_TRUE(Shows(draw::bitmaps::kHome, draw::buttons.ButtonPos1)) << "Home";
      EXPECT_EQ(Shows(draw::bitmaps::kArrowRight, draw::buttons.ButtonPos2), r.next) << "Next";
      EXPECT_EQ(Shows(draw::bitmaps::kArrowLeft, draw::buttons.ButtonPos3), r.previous) << "Previous";
    }
  }
}

// Every target of every screen state and game page, tapped: what the tap
// repaints leaves the screen as a fresh paint of the state it led to. The
// painter, the pen handler and the repaint read one layout, so a rectangle
// moved in it moves its repaint too; a repaint kept apart from the painter
// leaves stale pixels here.
TEST(RepaintTest, EveryTargetTappedLeavesTheScreenAsAFreshPaint) {
  std::vector<ScreenCase> states;
  // A page or panel shown over a painted screen, as a user meets them.
  for (const ScreenCase& c : ScreenCases())
    states.push_back({c.name, [show = c.show] {
                        show();
                        machine.RepaintUnderneath = 1;
                        // The keyboard's first paint shows the screen under it too.
                        if (machine.PanelId == PanelId::kKeyboard) machine.SubState = 0;
                      },
                      c.act});
  constexpr int kGames[] = {1, 2, 3, 4, 5, 6, 7, 8, 20, 22, 24, 33, 34, 35, 36};
  for (int game : kGames)
    for (int page = 1; page <= 3; ++page)
      states.push_back({"game " + std::to_string(game) + " page " + std::to_string(page), [game, page] {
                          ShowGame(game, page);
                          machine.SubState = 0;  // the page's first paint: its choices at their defaults
                        }});
  states.push_back({"past-life birthday", [] {
                      machine.ScreenId = ScreenId::kBirthday;
                      core::stores.PastLifeLayout = true;
                    }});
  long taps = 0, changedByTap = 0;
  for (const ScreenSize size : kStandardSizes) {
    for (const ScreenCase& c : states) {
      const std::size_t count = [&] {
        Program p(size, c.show);
        if (c.act) c.act(p.window);
        return shell::CurrentDeviceTargets().size();
      }();
      for (std::size_t i = 0; i < count; ++i) {
        Program p(size, c.show);
        if (c.act) c.act(p.window);
        const std::vector<shell::DeviceTarget> targets = shell::CurrentDeviceTargets();
        SCOPED_TRACE(c.name + ", target " + std::to_string(i) + " at " + size.Name());
        ASSERT_LT(i, targets.size());
        const Pixels before = Program::Screen();
        p.Tap(targets[i].centre);
        ++taps;
        if (Program::Screen() != before) ++changedByTap;
        EXPECT_EQ(p.DifferenceFromFreshPaint(), "") << "after a tap on " << testing::PrintToString(targets[i].label);
        // The home screen's Close posts the program's quit: it is taken off
        // the queue here, not left to the tests that come after.
        DispatchPendingMessages();
      }
    }
  }
  // The taps did reach what they were aimed at: most of them changed the
  // screen (the others chose what was chosen already).
  EXPECT_GT(changedByTap, taps * 9 / 10) << changedByTap << " of " << taps;
}
