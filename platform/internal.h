// Shared between the parts of the platform layer; never included by screen
// code or back-ends.
#pragma once

#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/backend.h"
#include "platform/region.h"
#include "platform/utf.h"

namespace platform::detail {

struct Core {
  Backend* backend = nullptr;
  Framebuffer screen;
  bool screenChanged = false;  // painted since the last Present
};
Core& GetCore();

// A device context drawing into the device screen through the window at
// windowRect (screen coordinates), clipped to clip (client coordinates).
HDC CreateWindowDC(const RECT& windowRect, const Region& clip);
void ReleaseWindowDC(HDC dc);

// Single instance of the program per user (lock file plus local socket).
// Claims the instance lock; false when another live instance holds it.
bool ClaimInstanceLock();
// Starts answering requests of later launches; -1 when none is served.
void StartInstanceServer();
int InstanceServerFd();
// Handles one pending request; the callbacks act on this instance's window.
struct InstanceRequests {
  void (*bringToFront)();
  RECT (*windowRect)();
  void (*moveWindow)(int x, int y, int width, int height);
};
void ServeInstanceRequest(const InstanceRequests& requests);
// Sends one request line to the running instance; the reply line, or empty.
std::string AskRunningInstance(const std::string& request);

// A font cell height and weight that text was drawn in; the cells asked
// for that no rendered face has, since the start.
struct FontCell {
  int height;
  bool bold;
  bool operator==(const FontCell&) const = default;
};
std::vector<FontCell> FontCellsMissed();

// What the message loop's wait watches: readable when a termination signal
// came or a later launch is waiting on the instance socket.
int WakeFd();

}  // namespace platform::detail
