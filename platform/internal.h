// Shared between the parts of the platform layer; never included by screen
// code or back-ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/backend.h"
#include "platform/region.h"
#include "platform/utf.h"

namespace platform {

// The program's window (an HWND points at one).
struct WindowObject {
  WNDPROC proc = nullptr;
  UINT classStyle = 0;
  std::u16string className;
  std::u16string title;
  RECT rect;              // screen coordinates
  Region update;          // client coordinates
  bool visible = false;
  bool remote = false;    // stands for the window of another running instance
};

}  // namespace platform

namespace platform::detail {

// Posted messages, first in first out. The storage is kept when the queue
// empties, so that posting and taking messages allocates nothing once it
// has held as many as it holds at a time.
class MessageQueue {
 public:
  bool empty() const { return next_ == messages_.size(); }
  void push_back(const MSG& msg) { messages_.push_back(msg); }
  // The oldest message, taken out (the queue must not be empty).
  MSG take() {
    const MSG msg = messages_[next_++];
    if (empty()) clear();
    else if (next_ >= kCompactAfter && next_ * 2 >= messages_.size()) Compact();  // a queue that never empties stays small
    return msg;
  }
  void clear() {
    messages_.clear();
    next_ = 0;
  }

 private:
  static constexpr std::size_t kCompactAfter = 32;
  void Compact() {
    messages_.erase(messages_.begin(), messages_.begin() + static_cast<std::ptrdiff_t>(next_));
    next_ = 0;
  }
  std::vector<MSG> messages_;
  std::size_t next_ = 0;
};

struct WindowClass {
  WNDCLASSW info;
  std::u16string name;
};

// The window manager: the registered classes, the program's one window,
// the message queue and the quit state.
struct WindowManager {
  std::vector<WindowClass> classes;
  std::unique_ptr<WindowObject> window;  // the program has at most one window
  WindowObject remoteWindow = [] {
    WindowObject w;
    w.remote = true;
    return w;
  }();
  bool remoteFound = false;  // FindWindowW found another instance's window
  MessageQueue queue;
  std::vector<MSG> idle;  // PostIdleMessage's, in the order posted
  bool quitPosted = false;
  int quitCode = 0;
  bool ended = false;
};

// Scripted runs' record of the texts drawn, the texts that did not fit
// their rectangles, and the font cells asked for that no rendered face has.
struct FontCell {
  int height;
  bool bold;
  bool operator==(const FontCell&) const = default;
};
struct TextRecord {
  bool enabled = false;
  std::vector<DrawnText> entries;
  bool overflowsEnabled = false;
  std::vector<TextOverflow> overflows;
  std::vector<FontCell> missed;
  bool screenLog = false;
  std::vector<ScreenChange> changes;
};
// Adds to the screen log while it is on.
void LogScreenChange(ScreenChange change);

// What the single instance keeps in the platform state. Its lock file and
// socket are kept apart (InstanceLockFd, InstanceServerFd): a forked child
// closes them, and must not make this state on the way.
struct InstanceLock {
  // Why the running instance (of a later launch) could not be reached or
  // did not answer; once set, no further request waits for it.
  std::string remoteProblem;
};

// The back-end and the device screen it shows, and what the next Present
// hands it: the scrolls made on the screen since the last one, in order,
// then the rectangles painted. The moves may go first because a move is
// recorded only while nothing painted and not yet shown lies in its area:
// what the back-end shows there is then what the move moved.
struct Core {
  Backend* backend = nullptr;
  Framebuffer screen;
  std::vector<ScreenMove> moves;  // screen coordinates
  Region changed;                 // screen coordinates
};
// Adds a rectangle of the screen to what the next Present shows.
void MarkChanged(const RECT& screenRect);
// Moves the pixels of the screen's area as the move says and records the
// move for the next Present; area lies within the screen.
void MoveOnScreen(const ScreenMove& move);

// What the platform layer keeps for the whole run, in one place. (Caches of
// the embedded resources, which never change, stay with the code that
// decodes them.)
struct PlatformState {
  Core core;
  WindowManager windows;
  TextRecord text;
  InstanceLock instance;
};
// Inline, as every draw and message reaches it.
inline PlatformState& State() {
  static PlatformState state;
  return state;
}
inline Core& GetCore() { return State().core; }

// A device context drawing into the device screen through the window at
// windowRect (screen coordinates), clipped to clip (client coordinates).
HDC CreateWindowDC(const RECT& windowRect, const Region& clip);
void ReleaseWindowDC(HDC dc);

// The saved state's folder, opened once for the run and made when missing;
// -1 when it cannot be used (said on standard error). Desktop only.
int StateFolderFd();

// Single instance of the program per saved state: a lock file in the state
// folder, and a local socket in the runtime folder for later launches.
// Claims the instance lock; false when another live instance holds it.
bool ClaimInstanceLock();
// Starts answering requests of later launches; -1 when none is served.
void StartInstanceServer();
// The instance's lock file and socket; -1 while not held or not served.
int InstanceLockFd();
int InstanceServerFd();
// Handles one pending request; the callbacks act on this instance's window.
struct InstanceRequests {
  void (*bringToFront)();
  RECT (*windowRect)();
  void (*moveWindow)(int x, int y, int width, int height);
};
void ServeInstanceRequest(const InstanceRequests& requests);
// Sends one request line to the running instance; the reply line, or empty
// when it cannot be reached or does not answer in time (and then no later
// request waits for it again).
std::string AskRunningInstance(const std::string& request);
// Why the running instance was not reached, or empty.
std::string RunningInstanceProblem();
// In a child process right after fork: closes the lock and the socket, so
// that a child (a message box's) never keeps them once this process ends.
void ForgetInstanceInChild();

// The font cells asked for since the start that no rendered face has.
std::vector<FontCell> FontCellsMissed();

// What the message loop's wait watches: readable when a termination signal
// came or a later launch is waiting on the instance socket.
int WakeFd();
// Readable once a termination signal came; -1 before signals are caught.
int SignalFd();

}  // namespace platform::detail
