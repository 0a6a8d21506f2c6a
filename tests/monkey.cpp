// monkey: runs the program on a back-end that feeds it random, seeded
// events (taps weighted towards what is on screen, pen-downs and pen-ups,
// keys, typing, rotations, activations) and checks the program's
// invariants after every event.
//
//   monkey [--seed N] [--events N] [--screen WxH]
// Exits 0 when every invariant held, 1 with the failing event otherwise.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "draw/text.h"
#include "draw/widgets.h"
#include "games/runner.h"
#include "platform/api.h"
#include "platform/backend.h"
#include "platform/internal.h"
#include "draw/keyboard.h"
#include "core/records.h"
#include "core/stores.h"
#include "core/machine.h"
#include "shell/app.h"
#include "core/display.h"
#include "shell/screens.h"
#include "shell/access.h"
#include "tests/uniform.h"

using namespace platform;

namespace {

// ParseOptions overwrites just the fields whose flags it meets, so these values stand for flags
// left out. The size is the one the run starts with; Rotate changes it later.
struct Options {
  unsigned seed = 1;
  long events = 20000;
  int width = 240;
  int height = 320;
};

// N comes from the array itself, so a field with no terminator gives false instead of a read past
// its end. An empty string passes, its zero being at index 0.
template <std::size_t N>
bool Terminated(const char16_t (&field)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if (field[i] == 0) return true;
  return false;
}

// What must hold whatever the user did.
std::string BrokenInvariant() {
  const core::ScreenStateMachine& m = core::machine;
  // The unsigned cast lets one comparison catch both ends: -1 becomes a huge number and fails the
  // test against 10.
  const auto screen = static_cast<unsigned>(m.ScreenId);
  const auto page = static_cast<int>(m.PageId);
  const auto panel = static_cast<int>(m.PanelId);
  if (screen > 10) return "ScreenId " + std::to_string(screen);
  if (page < 0 || page > 5) return "PageId " + std::to_string(page);
  // Panel numbers have a gap: 0, 1, 10 and 11 are valid, while 2 to 9 count as broken.
  if (panel != 0 && panel != 1 && panel != 10 && panel != 11) return "PanelId " + std::to_string(panel);
  const auto& q = core::stores;
  // The test and its question, the game and its page.
  if (q.CurrentTest < 0 || q.CurrentTest > core::kTestCount) return "CurrentTest " + std::to_string(q.CurrentTest);
  if (q.CurrentQuestion < 0 || q.CurrentQuestion > 50) return "CurrentQuestion " + std::to_string(q.CurrentQuestion);
  if (games::GameIndex() < 0 || games::GameIndex() > 36) return "GameIndex " + std::to_string(games::GameIndex());
  if (games::GamePage() < 0 || games::GamePage() > 50) return "GamePage " + std::to_string(games::GamePage());
  // Answers are 0-3; the games keep a choice of up to nine pictures there.
  for (int answer : q.AnswerSheet)
    if (answer < 0 || answer > 9) return "an answer " + std::to_string(answer);
  for (const core::ProfileSlot& p : core::prefs.Profiles)
    if (!Terminated(p.Name) || !Terminated(p.Surname) || !Terminated(p.BirthDay) || !Terminated(p.BirthMonth) ||
        !Terminated(p.BirthYear) || !Terminated(p.Gender))
      return "an unterminated profile field";
  const int profile = core::gameStatus.CurrentProfile;
  if (profile < 1 || profile > 3) return "current profile " + std::to_string(profile);
  const auto& e = draw::entry;
  // The order matters: the length is checked against both limits before it serves as an index, so
  // a length of -1 is reported without touching EntryText.
  if (e.EntryLength < 0 || e.EntryLength > draw::kEntryMaxLength || e.EntryText[e.EntryLength] != 0)
    return "the entry text";
  if (core::pageText.View().size() >= core::pageText.capacity()) return "the page text buffer";
  if (core::stores.GameTextBuffer.View().size() >= core::stores.GameTextBuffer.capacity())
    return "the game text buffer";
  for (const auto& slot : core::stores.AnswerSlot)
    if (!Terminated(slot)) return "an unterminated answer slot";
  // ScrollMax may be negative here; the limit then becomes 0 and the first line is the one
  // position allowed.
  if (core::textBox.ScrollLine < 0 || core::textBox.ScrollLine > std::max(0, core::textBox.ScrollMax))
    return "ScrollLine " + std::to_string(core::textBox.ScrollLine);
  // An empty string means that everything held; WaitEvent tests for exactly that.
  return {};
}

// The program pulls its input from here. Each WaitEvent call first judges the state the previous
// event left behind, then hands out a queued follow-up or a new random event, so the first call
// checks the state before any input.
class MonkeyBackend : public Backend {
 public:
  explicit MonkeyBackend(const Options& options) : options_(options), random_(options.seed) {}

  InputEvent WaitEvent(int) override {
    const auto screen = static_cast<unsigned>(core::machine.ScreenId);
    // This runs before the invariants are checked, so a bad ScreenId must not index outside the
    // array: 12 marks the spare slot 11, and the check below then reports it.
    visited_[screen <= 10 ? screen : 11] = true;
    visitedPages_[std::clamp(static_cast<int>(core::machine.PageId), 0, 5)] = true;
    if (const std::string broken = BrokenInvariant(); !broken.empty()) {
      // A follow-up taken from the queue changes neither count_ nor last_, so a failure after a
      // pen-up is reported under the number and text of its tap.
      std::fprintf(stderr, "monkey: seed %u, event %ld (%s): broken invariant: %s\n", options_.seed, count_,
                   last_.c_str(), broken.c_str());
      return InputEvent{.kind = EventKind::End, .exitCode = 1};
    }
    // Follow-ups go out before the limit is tested and are not counted. With --events 1, a tap
    // still delivers its pen-up, and count_ stays 1.
    if (!pending_.empty()) {
      const InputEvent e = pending_.front();
      pending_.erase(pending_.begin());
      return e;
    }
    if (count_ >= options_.events) return InputEvent{.kind = EventKind::End, .exitCode = 0};
    ++count_;
    return Next();
  }
  void Present(const Framebuffer&, std::span<const ScreenMove>, std::span<const RECT>) override {}
  // Answering at once keeps the run from waiting on a dialog nobody sees.
  int ShowMessageBox(std::u16string_view, std::u16string_view, UINT) override { return IDOK; }
  void RaiseWindow() override {}
  long count() const { return count_; }
  // Page 0 and the spare screen slot 11 are left out of the list.
  std::string Coverage() const {
    std::string out = "screens";
    for (int i = 0; i <= 10; ++i)
      if (visited_[i]) out.append(" ").append(std::to_string(i));
    out += ", pages";
    for (int i = 1; i <= 5; ++i)
      if (visitedPages_[i]) out.append(" ").append(std::to_string(i));
    return out;
  }

 private:
  // All the random choices in this class are drawn here from one generator, so an added, removed
  // or reordered call changes what a given seed produces from that point on.
  int Pick(int n) { return testing_support::UniformBelow(random_, n); }

  // A point in or near something drawn lately: most buttons, rows and
  // fields carry text.
  POINT Target() {
    const Framebuffer& s = DeviceScreen();
    std::vector<DrawnText> texts = TakeTextLog();
    for (DrawnText& t : texts) recent_.push_back(t.rect);
    // Keeps the newest 200 rectangles: with 230, the first 30 go. Some may come from an earlier
    // screen, so taps also land where something used to be.
    if (recent_.size() > 200) recent_.erase(recent_.begin(), recent_.end() - 200);
    // Half the taps aim somewhere within one of the targets shown.
    const std::vector<shell::DeviceTarget> targets = shell::CurrentDeviceTargets();
    // The emptiness test comes first so that Pick is not asked to choose from nothing.
    if (!targets.empty() && Pick(2) == 0) {
      const RECT& r = targets[static_cast<std::size_t>(Pick(static_cast<int>(targets.size())))].rect;
      // The right and bottom edges are exclusive: left 10 and right 40 give x from 10 to 39. The
      // minimum of 1 keeps Pick's argument positive for an empty rectangle.
      return POINT{r.left + Pick(std::max<LONG>(1, r.right - r.left)), r.top + Pick(std::max<LONG>(1, r.bottom - r.top))};
    }
    // When targets exist, this branch gets 60% of the remaining half, so about 50% of points hit a
    // target, 30% a text and 20% anywhere.
    if (!recent_.empty() && Pick(10) < 6) {
      const RECT& r = recent_[static_cast<std::size_t>(Pick(static_cast<int>(recent_.size())))];
      // A tall text rectangle is tapped in its top 40 rows only.
      const int w = std::max<LONG>(1, r.right - r.left), h = std::max<LONG>(1, std::min<LONG>(r.bottom - r.top, 40));
      // A text rectangle can reach past the screen or date from before a rotation, so the point is
      // pulled back inside: on a 240-wide screen, x 250 becomes 239.
      return POINT{std::clamp<LONG>(r.left + Pick(w), 0, s.width - 1), std::clamp<LONG>(r.top + Pick(h), 0, s.height - 1)};
    }
    return POINT{Pick(s.width), Pick(s.height)};
  }

  // The home screen's close box ends the program, which would end the run:
  // taps there go to the middle of the screen instead.
  POINT AvoidingTheExit(POINT p) {
    const core::ScreenStateMachine& m = core::machine;
    if (m.ScreenId != core::ScreenId::kHome || m.PageId != core::PageId::kNone || m.PanelId != core::PanelId::kNone) return p;
    // The close box limits below are in logical units, so the device point is converted first.
    // Logical (230, 10) is redirected, while (230, 18) and (260, 10) are kept.
    const POINT logical = core::MapTap(p.x, p.y, core::Placement::Screen);
    const bool closeBox = logical.y <= 17 && ((logical.x >= 222 && logical.x <= 240) || logical.x >= 302);
    if (closeBox) {
      const Framebuffer& s = DeviceScreen();
      return POINT{s.width / 2, s.height / 2};
    }
    return p;
  }

  // A Resize event carries the new width in x and the new height in y.
  void Rotate(InputEvent& e) {
    const Framebuffer& s = DeviceScreen();
    // Mostly a real rotation; now and then a jump to another size.
    static const std::pair<int, int> kSizes[] = {{240, 320}, {320, 240}, {480, 640}, {640, 480}, {240, 240},
                                                 {480, 480}, {320, 320}, {240, 400}, {400, 240}, {480, 800},
                                                 {800, 480}, {640, 640}, {240, 360}, {240, 800}, {640, 240},
                                                 {800, 240}, {480, 720}, {720, 480}};
    // Three times in four the sides are swapped, 240x320 becoming 320x240; a square screen keeps
    // its size but still gets the event.
    if (Pick(4) > 0) {
      e.x = s.height;
      e.y = s.width;
    } else {
      const auto& size = kSizes[Pick(static_cast<int>(std::size(kSizes)))];
      e.x = size.first;
      e.y = size.second;
    }
    e.kind = EventKind::Resize;
    last_ = "screen " + std::to_string(e.x) + "x" + std::to_string(e.y);
  }

  // Escape, or Enter and Space on the home screen's close box, would end
  // the run: Tab instead.
  WPARAM KeepingTheProgram(WPARAM key) {
    const core::ScreenStateMachine& m = core::machine;
    if (m.ScreenId != core::ScreenId::kHome || m.PageId != core::PageId::kNone || m.PanelId != core::PanelId::kNone)
      return key;
    if (key == VK_ESCAPE) return VK_TAB;
    // A negative number means no focus and must be ruled out before it is used as an index into
    // the targets.
    const int focused = shell::FocusedTarget();
    if ((key == VK_RETURN || key == VK_SPACE) && focused >= 0 && shell::CurrentDeviceTargets()[focused].dismisses)
      return VK_TAB;
    return key;
  }

  // Returns one event and queues whatever has to follow it. The roll is in thousandths: 70% taps,
  // 8% slides, 2% lone pen events, 7% keys, 8% typed characters, 1.5% resizes, 2% deactivations
  // and 1.5% lone activations.
  InputEvent Next() {
    InputEvent e;
    const int roll = Pick(1000);
    // The point is drawn for every kind of event, used or not, so recent_ also takes in the texts
    // drawn before a key or a resize.
    const POINT p = AvoidingTheExit(Target());
    if (roll < 700) {  // a tap
      e = InputEvent{.kind = EventKind::PenDown, .x = p.x, .y = p.y};
      pending_.push_back(InputEvent{.kind = EventKind::PenUp, .x = p.x, .y = p.y});
      last_ = "tap " + std::to_string(p.x) + " " + std::to_string(p.y);
    } else if (roll < 780) {  // a press slid elsewhere
      // The release point is chosen now, from what is shown before the press takes effect.
      const POINT q = AvoidingTheExit(Target());
      e = InputEvent{.kind = EventKind::PenDown, .x = p.x, .y = p.y};
      pending_.push_back(InputEvent{.kind = EventKind::PenUp, .x = q.x, .y = q.y});
      last_ = "slide";
    } else if (roll < 800) {
      // Nothing is queued here, so the program meets a press without its release, or a release
      // without its press.
      e = InputEvent{.kind = Pick(2) ? EventKind::PenDown : EventKind::PenUp, .x = p.x, .y = p.y};
      last_ = "lone pen event";
    } else if (roll < 870) {
      static const WPARAM kKeys[] = {VK_UP, VK_DOWN, VK_BACK, VK_RETURN, VK_TAB, VK_TAB, VK_SPACE, VK_ESCAPE, VK_SHIFT};
      e = InputEvent{.kind = EventKind::KeyDown, .key = KeepingTheProgram(kKeys[Pick(static_cast<int>(std::size(kKeys)))])};
      // The release repeats the key after any replacement, so the pair matches. One time in five
      // it is left out.
      if (Pick(5) > 0) pending_.push_back(InputEvent{.kind = EventKind::KeyUp, .key = e.key});
      last_ = "key";
    } else if (roll < 950) {
      static const char16_t kTyped[] = u"aZ09 -~'!?.,@#q\u00e9\u4e2dX";
      // The array size counts the closing zero; subtracting 1 keeps that zero from being typed.
      e = InputEvent{.kind = EventKind::Character, .key = kTyped[Pick(static_cast<int>(std::size(kTyped)) - 1)]};
      last_ = "typed character";
    } else if (roll < 965) {
      Rotate(e);
    } else if (roll < 985) {
      e = InputEvent{.kind = EventKind::Deactivate};
      // The queue is emptied before new events are made, so nothing comes between the two.
      pending_.push_back(InputEvent{.kind = EventKind::Activate});
      last_ = "deactivate, activate";
    } else {
      e = InputEvent{.kind = EventKind::Activate};
      last_ = "activate";
    }
    return e;
  }

  Options options_;
  std::mt19937 random_;
  long count_ = 0;
  // Names the latest event from Next for the failure message; "start" remains if the state is
  // broken before the first one.
  std::string last_ = "start";
  std::vector<InputEvent> pending_;
  std::vector<RECT> recent_;
  bool visited_[12] = {};
  bool visitedPages_[6] = {};
};

// Reads flags and values in pairs. A valid line has an odd argc, the program name plus whole
// pairs: "--seed 7" gives 3, while a lone "--seed" gives 2, skips the loop and fails at the final
// test.
bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--seed") o.seed = static_cast<unsigned>(std::stoul(value));
    else if (flag == "--events") o.events = std::stol(value);
    else if (flag == "--screen" && std::sscanf(value.c_str(), "%dx%d", &o.width, &o.height) == 2) continue;
    else return false;
  }
  return argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: monkey [--seed N] [--events N] [--screen WxH]\n");
    return 2;
  }
  // A private, throw-away store for the program's saved state.
  char folder[] = "/tmp/mindmirror-monkey-XXXXXX";
  // mkdtemp writes the real name over the X's, which is why folder is a writable array. Exit code
  // 2 marks a run that never started.
  if (!mkdtemp(folder)) return 2;
  // Both variables must be set before WinMain runs, so that the program looks for its folders
  // there.
  setenv("XDG_CONFIG_HOME", folder, 1);
  setenv("XDG_RUNTIME_DIR", folder, 1);
  // Target aims at logged text, so logging starts before the program draws anything.
  EnableTextLog(true);
  MonkeyBackend backend(options);
  InstallBackend(&backend, options.width, options.height);
  const int code = shell::WinMain(GetModuleHandleW(nullptr), SW_SHOW);
  std::printf("monkey: seed %u, screen %dx%d: %ld events (%s), exit code %d\n", options.seed, options.width,
              options.height, backend.count(), backend.Coverage().c_str(), code);
  std::error_code ignored;
  // A failed clean-up is ignored so that it cannot change the run's result.
  std::filesystem::remove_all(folder, ignored);
  // Every text drawn must have found a face rendered at its exact size.
  for (const platform::detail::FontCell& cell : platform::detail::FontCellsMissed()) {
    std::fprintf(stderr, "monkey: text drawn at %d pixels%s, a size no face was rendered at\n", cell.height,
                 cell.bold ? " bold" : "");
    // After a good run the first miss makes the result 1 and ends the listing; a run that already
    // failed lists every miss and keeps its own code.
    if (code == 0) return 1;
  }
  return code;
}
