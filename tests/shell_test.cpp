// The window procedure's routing: key repeat, the suppressed pen-up, the
// activation resets, and the wide-character helpers it formats with.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "draw/text.h"
#include "platform/api.h"
#include "core/machine.h"
#include "core/records.h"
#include "platform/backend.h"
#include "shell/app.h"
#include "core/display.h"
#include "shell/screens.h"
#include "shell/units.h"
#include "tests/program_state.h"
#include "tests/platform_fixture.h"
#include "tests/support.h"

using namespace platform;
using core::machine;

namespace {

// The program's window procedure on the test window, in DisplayMode 1, with
// the Help page open and scrolled to its top.
struct HelpOpen {
  HWND window = testing_support::TestWindow(240, 320);
  // The state is reset before anything is set, since a reset afterwards would undo it. The handler
  // is in place before the page opens, so messages sent from then on reach the window procedure.
  HelpOpen() {
    testing_support::ResetProgramState();
    core::app.MainWindow = window;
    core::ClassifyAtStartup(240, 320);
    machine.SubState = 1;  // the home screen was entered: no save
    testing_support::SetHandler(
        [](HWND w, UINT message, WPARAM wParam, LPARAM lParam) { shell::WindowProc(w, message, wParam, lParam); });
    core::OpenPage(core::PageId::kHelp);
  }
  // The handler goes first, so no message reaches the window procedure once the state is being
  // reset.
  ~HelpOpen() {
    testing_support::SetHandler(nullptr);
    testing_support::ResetProgramState();
  }
  // The tests check the state on the line after a send, so the message must have been handled by
  // the time this returns.
  void Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { SendMessageW(window, message, wParam, lParam); }
};

}  // namespace

TEST(WindowProcTest, AHeldKeyActsOnceUntilReleased) {
  HelpOpen help;
  // On a page that cannot scroll, the line counts below would mean nothing.
  ASSERT_TRUE(core::textBox.Scrollable);
  help.Send(WM_KEYDOWN, VK_DOWN);
  help.Send(WM_KEYDOWN, VK_DOWN);  // auto-repeat
  help.Send(WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(core::textBox.ScrollLine, 1);
  help.Send(WM_KEYUP, VK_DOWN);
  help.Send(WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(core::textBox.ScrollLine, 2);
}

TEST(WindowProcTest, ThePenUpAfterASuppressingPenDownIsIgnored) {
  HelpOpen help;
  // Set by hand in place of the pen-down that would set it. The point (220, 10) lies in the close
  // box, as the last check shows, so an ignored pen-up there is a real test.
  core::app.SuppressNextPenUp = true;
  help.Send(WM_LBUTTONUP, 0, MAKELPARAM(220, 10));
  EXPECT_FALSE(core::app.SuppressNextPenUp) << "every pen-up clears the flag";
  EXPECT_EQ(machine.PageId, core::PageId::kHelp);
  help.Send(WM_MOUSEMOVE, 0, MAKELPARAM(220, 10));
  help.Send(WM_LBUTTONDOWN, 0, MAKELPARAM(220, 10));
  EXPECT_EQ(machine.PageId, core::PageId::kNone) << "the close box acts on pen-down";
}

TEST(WindowProcTest, ActivationRepaintsWhatLiesUnderAPage) {
  HelpOpen help;
  help.Send(WM_ACTIVATE, WA_INACTIVE);
  EXPECT_TRUE(core::app.ReassertFullScreen);
  // Cleared so that the 1 expected below can only come from the activation.
  machine.RepaintUnderneath = 0;
  help.Send(WM_ACTIVATE, WA_ACTIVE);
  EXPECT_EQ(machine.RepaintUnderneath, 1);
  EXPECT_FALSE(core::app.ReassertFullScreen);
  // Forces the pending paint now instead of waiting for the message loop.
  UpdateWindow(help.window);
  EXPECT_EQ(machine.RepaintUnderneath, 0) << "the next paint drew the screen under the page";
}

namespace {

// Notes at every present whether the store's file was there yet.
class PresentRecorder : public Backend {
 public:
  explicit PresentRecorder(std::string store) : store_(std::move(store)) {}
  std::vector<bool> storedAtPresent;
  InputEvent WaitEvent(int) override { return InputEvent{.kind = EventKind::End}; }
  void Present(const Framebuffer&, std::span<const ScreenMove>, std::span<const RECT>) override {
    storedAtPresent.push_back(testing_support::FileExists(store_));
  }
  int ShowMessageBox(std::u16string_view, std::u16string_view, UINT) override { return IDOK; }
  void RaiseWindow() override {}

 private:
  std::string store_;
};

}  // namespace

// The home screen's entry is shown first and saved after: a save rewrites
// the whole store, which must not hold the frame up. A host that shows the
// frame only once its call returns (the browser) has the save left for a
// call of its own.
TEST(WindowProcTest, AHomeEntryIsShownBeforeItIsSaved) {
  for (const IdleMessages idle : {IdleMessages::Handle, IdleMessages::Leave}) {
    SCOPED_TRACE(idle == IdleMessages::Leave ? "idle messages left" : "idle messages handled");
    testing_support::TempFolder home;
    setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
    const std::string store = home.path() + "/mindmirror/registry.reg";
    HWND window = testing_support::TestWindow(240, 320);
    testing_support::ResetProgramState();
    core::app.MainWindow = window;
    core::ClassifyAtStartup(240, 320);
    testing_support::SetHandler(
        [](HWND w, UINT message, WPARAM wParam, LPARAM lParam) { shell::WindowProc(w, message, wParam, lParam); });
    core::LoadState();  // nothing stored yet: the first entry saves
    PresentRecorder recorder(store);
    InstallBackend(&recorder, 240, 320);
    machine.ScreenId = core::ScreenId::kProfiles;
    machine.SubState = 0;
    core::SwitchScreen(core::ScreenId::kHome);
    EXPECT_FALSE(testing_support::FileExists(store)) << "nothing is saved inside the paint";
    EXPECT_TRUE(DispatchPendingMessages(idle));
    EXPECT_EQ(recorder.storedAtPresent, std::vector<bool>{false}) << "the frame was shown before the save";
    if (idle == IdleMessages::Leave) {
      EXPECT_FALSE(testing_support::FileExists(store)) << "the save waits for the next call";
      EXPECT_TRUE(DispatchPendingMessages());
    }
    EXPECT_TRUE(testing_support::FileExists(store)) << "and the records saved once it was";
    EXPECT_EQ(recorder.storedAtPresent.size(), 1u) << "the save painted nothing more";
  }
  testing_support::TestWindow(240, 320);
  testing_support::SetHandler(nullptr);
  testing_support::ResetProgramState();
}

TEST(WideTextTest, FormatsAndReadsNumbers) {
  char16_t out[64];
  // The count leaves out the terminator: 1 + 4 + 3 characters.
  EXPECT_EQ(wsprintfW(out, u"%d of %d", 3, -12), 8);
  EXPECT_EQ(std::u16string(out), u"3 of -12");
  wsprintfW(out, u"%s: %d%%", u"Score", 50);
  EXPECT_EQ(std::u16string(out), u"Score: 50%");
  struct Case {
    const char16_t* text;
    long value;
  };
  // Leading blanks and a sign are accepted, and reading stops at the first character that is not a
  // digit. Text without a number gives 0, and a number too large is held at LONG_MAX.
  const Case cases[] = {{u"2009", 2009}, {u"  31x", 31}, {u"-7", -7}, {u"", 0}, {u"abc", 0}, {u"+12", 12},
                        {u"99999999999999999999", LONG_MAX}};
  for (const Case& c : cases) EXPECT_EQ(_wtol(c.text), c.value);
}

// Every id the state machine can hold names a record of its own that can
// paint, name and list what it shows; an id outside the table names none.
TEST(UnitTableTest, EveryIdHasItsOwnRecord) {
  std::set<const draw::Unit*> seen;
  auto check = [&](const draw::Unit* unit, const std::string& what) {
    ASSERT_NE(unit, nullptr) << what;
    EXPECT_TRUE(unit->paint && unit->targets) << what;
    EXPECT_TRUE(seen.insert(unit).second) << what << " shares its record";
  };
  for (unsigned id = 0; id <= 10; ++id) check(shell::ScreenUnit(core::ScreenId{id}), "screen " + std::to_string(id));
  for (int id = 1; id <= 5; ++id) check(shell::PageUnit(core::PageId{id}), "page " + std::to_string(id));
  for (int id : {1, 10, 11}) {
    check(shell::PanelUnit(core::PanelId{id}), "panel " + std::to_string(id));
    EXPECT_TRUE(shell::PanelUnit(core::PanelId{id})->takeAnswer) << "panel " << id << " hands back no answer";
  }
  EXPECT_EQ(shell::ScreenUnit(core::ScreenId{11}), nullptr);
  EXPECT_EQ(shell::PageUnit(core::PageId::kNone), nullptr);
  EXPECT_EQ(shell::PanelUnit(core::PanelId{2}), nullptr);
}
