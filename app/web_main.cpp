// The browser's entry: the page (platform/web/site/app.js) starts the program
// at the device size it chose and hands it every input event through these
// functions. Each call handles the event and all the painting it causes
// before it returns, so a tap is painted inside the page's own handler.
#include <emscripten/emscripten.h>

#include <iterator>
#include <string>

#include "platform/backend.h"
#include "platform/json.h"
#include "platform/utf.h"
#include "platform/web/web_backend.h"
#include "core/records.h"
#include "shell/app.h"

namespace {

platform::web::WebBackend backend;
bool running = false;

// The event codes the page sends are the indexes of this table.
constexpr platform::EventKind kPageEvents[] = {
    platform::EventKind::PenDown, platform::EventKind::PenUp,     platform::EventKind::KeyDown,
    platform::EventKind::KeyUp,   platform::EventKind::Character, platform::EventKind::Resize,
    platform::EventKind::Activate, platform::EventKind::Deactivate,
};

std::string reply;  // the text the last query returned, kept for the page

}  // namespace

extern "C" {

// Starts the program on a device screen of width x height; 1 when it runs,
// 0 when it stopped at once (an unsupported size).
EMSCRIPTEN_KEEPALIVE int mm_start(int width, int height) {
  platform::InstallBackend(&backend, width, height);
  const int early = shell::StartProgram(platform::GetModuleHandleW(nullptr), platform::SW_SHOW);
  running = early == shell::kStarted && platform::DispatchPendingMessages();
  return running ? 1 : 0;
}

// One input event; 1 while the program runs, 0 once it has quit.
EMSCRIPTEN_KEEPALIVE int mm_event(int code, int x, int y, int key) {
  if (!running) return 0;
  if (code < 0 || code >= static_cast<int>(std::size(kPageEvents))) return 1;
  platform::InputEvent event{.kind = kPageEvents[code], .x = x, .y = y, .key = static_cast<platform::WPARAM>(key)};
  running = platform::DeliverEvent(event);
  return running ? 1 : 0;
}

// The page is being hidden or left: keep everything, as closing does on
// the desktop.
EMSCRIPTEN_KEEPALIVE void mm_save() {
  if (running) core::SaveState();
}

// For the page's tests: the program's state as one JSON object, and the
// texts drawn since the last call as a JSON array.
EMSCRIPTEN_KEEPALIVE const char* mm_state() {
  reply = shell::StateReport();
  return reply.c_str();
}

EMSCRIPTEN_KEEPALIVE void mm_log_text(int enabled) { platform::EnableTextLog(enabled != 0); }

EMSCRIPTEN_KEEPALIVE const char* mm_text() {
  reply = "[";
  for (const platform::DrawnText& t : platform::TakeTextLog()) {
    if (reply.size() > 1) reply += ",";
    reply += platform::JsonObject().Add("text", t.text).Add("rect", t.rect).Text();
  }
  reply += "]";
  return reply.c_str();
}

}  // extern "C"

// The runtime stays alive after main: the page drives the program.
int main() { return 0; }
