// The browser's entry: the page (platform/web/site/app.js) starts the program
// at the device size it chose and hands it every input event through these
// functions. Each call handles the event and all the painting it causes
// before it returns, so a tap is painted inside the page's own handler; the
// work that follows the frame (a save) waits for a call of its own, which
// the page makes once the browser has shown that frame.
#include <emscripten/emscripten.h>

#include <iterator>
#include <string>

#include "platform/backend.h"
#include "platform/json.h"
#include "platform/utf.h"
#include "platform/web/web_backend.h"
#include "core/machine.h"
#include "core/records.h"
#include "core/results_export.h"
#include "platform/store.h"
#include "content/language.h"
#include "shell/access.h"
#include "shell/app.h"
#include "shell/mirror.h"
#include "shell/screens.h"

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
std::string input;  // bytes the page hands over, written in place by it

// What the page's calls dispatch: the messages and paints that are due, up
// to the screen presented; the idle messages (a save after the frame) wait
// for mm_idle. Whether the program runs.
bool ShowFrame() { return platform::DispatchPendingMessages(platform::IdleMessages::Leave); }

// After a restore: the restored records, and the home screen painted as on
// a start (which saves them and takes the norms of the current profile).
void ShowRestoredState() {
  core::LoadState();
  core::machine.PanelId = core::PanelId::kNone;
  core::machine.PageId = core::PageId::kNone;
  core::machine.SubState = 0;
  core::SwitchScreen(core::ScreenId::kHome);
}

}  // namespace

extern "C" {

// Starts the program on a device screen of width x height; 1 when it runs,
// 0 when it stopped at once (an unsupported size).
EMSCRIPTEN_KEEPALIVE int mm_start(int width, int height) {
  platform::InstallBackend(&backend, width, height);
  shell::mirror::Enable();
  const int early = shell::StartProgram(platform::GetModuleHandleW(nullptr), platform::SW_SHOW);
  running = early == shell::kStarted && ShowFrame();
  return running ? 1 : 0;
}

// One input event; 1 while the program runs, 0 once it has quit.
EMSCRIPTEN_KEEPALIVE int mm_event(int code, int x, int y, int key) {
  if (!running) return 0;
  if (code < 0 || code >= static_cast<int>(std::size(kPageEvents))) return 1;
  platform::InputEvent event{.kind = kPageEvents[code], .x = x, .y = y, .key = static_cast<platform::WPARAM>(key)};
  running = platform::DeliverEvent(event, platform::IdleMessages::Leave);
  return running ? 1 : 0;
}

// The work that waits for the frames painted (a save), which the page asks
// for once the browser has shown them; 1 while the program runs.
EMSCRIPTEN_KEEPALIVE int mm_idle() {
  if (running) running = platform::DispatchPendingMessages();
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

// The page's data menu. Each of these returns the start of reply, whose
// length mm_reply_length tells (a backup in UTF-16 holds NUL bytes).

EMSCRIPTEN_KEEPALIVE int mm_reply_length() { return static_cast<int>(reply.size()); }
EMSCRIPTEN_KEEPALIVE const char* mm_reply() { return reply.c_str(); }

// A backup: the saved state's bytes, as the store holds them, once the
// records in memory have been saved; empty when nothing could be read.
EMSCRIPTEN_KEEPALIVE const char* mm_backup() {
  if (running) core::SaveState();
  if (platform::store::Read(reply) != platform::store::ReadResult::Read) reply.clear();
  return reply.data();
}

// The profiles and results in memory as CSV, as the desktop exports them.
EMSCRIPTEN_KEEPALIVE const char* mm_export_csv() {
  reply = core::ExportResults(core::prefs, core::gameStatus, core::ExportFormat::Csv);
  return reply.c_str();
}

// Room for size bytes, which the page writes before it calls mm_restore.
EMSCRIPTEN_KEEPALIVE char* mm_input(int size) {
  input.assign(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  return input.data();
}

// Restores the backup in the input: 0 once restored and shown, 1 when it is
// no registry file, 2 when it does not hold the profiles and scores, 3 when
// the storage could not be written. Only a restore changes anything; reply
// holds the name the previous state was kept under.
EMSCRIPTEN_KEEPALIVE int mm_restore() {
  std::string keptAs;
  const core::RestoreResult result = core::RestoreBackup(input, true, keptAs);
  input.clear();
  reply = keptAs;
  switch (result) {
    case core::RestoreResult::Restored: break;
    case core::RestoreResult::NotRegistry: return 1;
    case core::RestoreResult::Partial: return 2;
    case core::RestoreResult::NotWritten: return 3;
  }
  if (running) {
    ShowRestoredState();
    running = ShowFrame();
  }
  return 0;
}

// The language file in the input (fetched by the page): 1 once the program
// speaks its language too (or spoke it already), 0 when it cannot be read.
EMSCRIPTEN_KEEPALIVE int mm_add_language() {
  const bool added = !content::AddLanguage({reinterpret_cast<const unsigned char*>(input.data()), input.size()}).empty();
  input.clear();
  return added ? 1 : 0;
}

// Speaks the language whose code is in the input; a running program paints
// what it shows anew in it. 1 when the program speaks the language, 0 (and
// no change) when it does not.
EMSCRIPTEN_KEEPALIVE int mm_use_language() {
  const bool spoken = content::UseLanguage(input);
  input.clear();
  if (spoken && running) {
    shell::RepaintInNewLanguage();
    running = ShowFrame();
  }
  return spoken ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void mm_log_text(int enabled) { shell::mirror::LogDrawnTexts(enabled != 0); }

EMSCRIPTEN_KEEPALIVE const char* mm_text() {
  reply = "[";
  for (const platform::DrawnText& t : shell::mirror::TakeDrawnTexts()) {
    if (reply.size() > 1) reply += ",";
    reply += platform::JsonObject().Add("text", t.text).Add("rect", t.rect).Text();
  }
  reply += "]";
  return reply.c_str();
}

// The mirror of the screen over the canvas: its title, texts and targets
// as one JSON object (shell/mirror.h).
EMSCRIPTEN_KEEPALIVE const char* mm_mirror() {
  reply = shell::mirror::Report();
  return reply.c_str();
}

// A mirror button has the page's focus: the program's focus ring shows on
// its target. 1 while the program runs.
EMSCRIPTEN_KEEPALIVE int mm_focus(int index) {
  if (!running) return 0;
  shell::ShowFocusOn(core::app.MainWindow, index);
  running = ShowFrame();
  return running ? 1 : 0;
}

}  // extern "C"
