// What the platform layer needs from a back-end (headless, SDL2 desktop,
// browser): input events, a place to show the device screen, and message
// boxes. Only the program's entry point and the back-ends include this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform {

// The device screen: 32-bit pixels 0x00RRGGBB, row by row.
struct Framebuffer {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// A block of the screen's pixels moved within it (a scroll), in screen
// coordinates: the pixels of area that stay inside area when offset by
// (dx, dy) went there; the rest of area kept its pixels.
struct ScreenMove {
  RECT area;
  LONG dx = 0;
  LONG dy = 0;
  bool operator==(const ScreenMove&) const = default;
};
// Where a move put pixels, and where it took them from (both inside area).
constexpr RECT MovedTo(const ScreenMove& m) { return IntersectRect(OffsetRect(m.area, m.dx, m.dy), m.area); }
constexpr RECT MovedFrom(const ScreenMove& m) { return OffsetRect(MovedTo(m), -m.dx, -m.dy); }

enum class EventKind {
  PenDown,     // x, y in device pixels
  PenUp,       // x, y
  KeyDown,     // key: virtual-key code
  KeyUp,       // key
  Character,   // key: a UTF-16 unit typed on a physical keyboard
  Resize,      // x, y: the new screen width and height (device rotation)
  Activate,    // the window regains the foreground
  Deactivate,  // another program takes the foreground
  Close,       // the desktop asks the program to close
  Wakeup,      // the watched descriptor became readable
  End,         // input has ended; exitCode is the program's exit code
};

struct InputEvent {
  EventKind kind = EventKind::End;
  int x = 0;
  int y = 0;
  WPARAM key = 0;
  int exitCode = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Blocks until the next event. When watchFd is not -1 and becomes
  // readable, returns a Wakeup event.
  virtual InputEvent WaitEvent(int watchFd) = 0;
  // Shows the device screen as it stands after the latest paints and
  // scrolls: what was shown before, with the moves made on it in their
  // order, then the pixels inside the changed rectangles (none empty, none
  // overlapping another) taken from the screen; at least one of the two
  // lists holds something. A back-end whose picture cannot move its own
  // pixels takes each move's destination from the screen instead.
  virtual void Present(const Framebuffer& screen, std::span<const ScreenMove> moves,
                       std::span<const RECT> changed) = 0;
  virtual int ShowMessageBox(std::u16string_view text, std::u16string_view caption, UINT type) = 0;
  // Another launch asked this instance to come to the front.
  virtual void RaiseWindow() = 0;
  // The program's window was created with this title; a back-end with a
  // window of its own shows it there.
  virtual void SetWindowTitle(std::u16string_view) {}
  // Waits as the program asks; a back-end without a real display may keep
  // its own time and not wait.
  virtual void Pause(DWORD milliseconds);
};

// Installs the back-end and the device screen size; call before the program
// starts. The back-end must outlive the program's run.
void InstallBackend(Backend* backend, int screenWidth, int screenHeight);
Framebuffer& DeviceScreen();
// Whether start-up found the program already running on the same saved
// state (and so ended without a window of its own).
bool FoundRunningInstance();
// Why that running instance could not be reached or did not answer (its
// window was then not brought to the front); empty when it answered.
std::string RunningInstanceProblem();
// Claims the saved state for this process, as a starting program does, for
// as long as it runs; false while a program runs on the same saved state.
bool ClaimSavedState();

// SIGTERM, SIGINT and SIGHUP from now on end the program promptly: the
// message loop closes the window (which saves) and quits, and a message box
// that is up goes away. TerminationSignal tells the signal that came, or 0.
void CatchTerminationSignals();
int TerminationSignal();

// While one lives, child processes forked by this process (a toolkit's
// message box runs in one and is waited for) are killed when a termination
// signal comes, and any forked after it end at once.
class HelpersEndOnSignal {
 public:
  HelpersEndOnSignal();
  ~HelpersEndOnSignal();
  HelpersEndOnSignal(const HelpersEndOnSignal&) = delete;
  HelpersEndOnSignal& operator=(const HelpersEndOnSignal&) = delete;
};

// For a host that drives the program from its own events instead of a
// blocking loop (the browser). DispatchPendingMessages handles every posted
// message and paint that is due, then presents the screen, then handles the
// idle messages (a save after the frame) and what they cause, unless told
// to leave them: a browser shows the frame only once the call that painted
// it has returned, so it hands them over in a later call. DeliverEvent
// hands one event to the program first. Both return false once the
// program quit.
enum class IdleMessages { Handle, Leave };
bool DispatchPendingMessages(IdleMessages idle = IdleMessages::Handle);
bool DeliverEvent(const InputEvent& event, IdleMessages idle = IdleMessages::Handle);

// The text of every DrawTextW call since the last TakeTextLog, for scripted
// runs: the text and the device rectangle it was drawn into; the latest
// kTextLogLength of them, so that a long run without a look at the log
// keeps its memory. No screen draws nearly as many.
struct DrawnText {
  std::u16string text;
  RECT rect;
};
inline constexpr std::size_t kTextLogLength = 2000;
void EnableTextLog(bool enabled);
std::vector<DrawnText> TakeTextLog();

// A text that did not fit the rectangle a DrawTextW call drew it into: a
// line wider than the rectangle (a line of a text without word breaks, or
// a word too wide for any line of a wrapped one), or glyphs reaching below
// its bottom (a text wrapped into more lines than it holds). needed is the
// width of its widest line and how far below the rectangle's top its ink
// reaches, in device pixels. Recorded since the last TakeOverflowLog while
// the log is on; measuring alone records nothing.
struct TextOverflow {
  std::u16string text;
  RECT rect;
  SIZE needed;
};
void EnableOverflowLog(bool enabled);
std::vector<TextOverflow> TakeOverflowLog();

// What painting did to the screen, in the order done, for a copy of the
// screen in words (the browser's mirror): a text drawn (its inked lines),
// a picture drawn (the part of it that has pixels), an area painted over,
// an area's pixels moved by (dx, dy), or the whole screen made anew. Device
// pixels; a text or picture only when the clip lets some of it reach the
// screen.
struct ScreenChange {
  enum class Kind { Text, Picture, Painted, Moved, Cleared };
  Kind kind;
  RECT rect;
  std::u16string text = {};  // Text
  int picture = 0;           // Picture: its bitmap id
  POINT by{};                // Moved
  RECT drawn{};              // Text, Picture: the bounds of its part the clip let through
};
void EnableScreenLog(bool enabled);
std::vector<ScreenChange> TakeScreenLog();

}  // namespace platform
