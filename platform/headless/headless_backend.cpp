/*
 * Feeds the program input events from a text script and answers the script's queries as lines on
 * standard output. WaitEvent hands out queued events first and reads further lines only once the
 * queue is empty; RunLine turns a line into queued events, an immediate answer or an error text in
 * error_. A query therefore runs only after the events of earlier lines have been handed out and
 * the caller has come back for more. The end of the script yields exit code 0, a refused line code
 * 2.
 */
#include "platform/headless/headless_backend.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <vector>

#include "platform/utf.h"
#include "platform/json.h"
#include "platform/numbers.h"
#include "platform/pixels.h"
#include "platform/png.h"

namespace platform::headless {

namespace {

// Splits at runs of whitespace, so leading, trailing and doubled blanks leave no empty words, and
// a blank line gives an empty list.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}


// Flushed line by line, so that a program driving the script through a pipe gets each answer
// before it sends the next command.
void Emit(const std::string& line) { std::cout << line << '\n' << std::flush; }


}  // namespace


HeadlessBackend::HeadlessBackend(int scriptFd, std::function<std::string()> stateReport,
                                 std::function<std::string()> targetsReport)
    : scriptFd_(scriptFd),
      stateReport_(std::move(stateReport)),
      targetsReport_(std::move(targetsReport)),
      reader_([scriptFd](char* into, std::size_t size) -> long {
        if (scriptFd < 0) return 0;
        for (;;) {
          const ssize_t got = read(scriptFd, into, size);
          // A read interrupted by a signal is repeated, because passing on its negative result
          // would end the script.
          if (got >= 0 || errno != EINTR) return got;
        }
      }) {}

// Returns at once with IDOK whatever buttons the type asks for, since nobody is there to press
// one.
int HeadlessBackend::ShowMessageBox(std::u16string_view text, std::u16string_view caption, UINT) {
  Emit(JsonObject().Add("messagebox", text).Add("caption", caption).Text());
  return IDOK;
}

void HeadlessBackend::RaiseWindow() { Emit(JsonObject().Add("event", "foreground").Text()); }

// Takes lines already buffered before it waits, so watchFd is looked at only when no whole line is
// held.
HeadlessBackend::LineRead HeadlessBackend::ReadLine(int watchFd, std::string& line) {
  for (;;) {
    std::string_view next;
    switch (reader_.Next(next)) {
      // Copied, because the view is valid only until the reader's next Next or Fill.
      case ScriptReader::Status::Line: line.assign(next); return LineRead::Line;
      case ScriptReader::Status::End: return LineRead::End;
      case ScriptReader::Status::TooLong: return LineRead::TooLong;
      case ScriptReader::Status::NeedBytes: break;
    }
    if (!WaitForScript(watchFd)) return LineRead::Wakeup;
    reader_.Fill();
  }
}

bool HeadlessBackend::WaitForScript(int watchFd) {
  // Goes straight to the read, which reports the end. poll ignores negative descriptors and would
  // wait on watchFd alone.
  if (scriptFd_ < 0) return true;
  for (;;) {
    pollfd fds[2] = {{scriptFd_, POLLIN, 0}, {watchFd, POLLIN, 0}};
    const int n = poll(fds, watchFd >= 0 ? 2 : 1, -1);
    if (n < 0 && errno == EINTR) continue;
    // A failed poll leaves it to the read to end the script.
    if (n > 0 && watchFd >= 0 && (fds[1].revents & POLLIN)) return false;
    // Also reached when the script's writer hangs up, where the read then finds the end. When both
    // descriptors are readable, watchFd has already won above.
    return true;
  }
}

InputEvent HeadlessBackend::Fail(const std::string& message) {
  std::cerr << "mindmirror: script line " << reader_.LineNumber() << ": " << message << '\n';
  return InputEvent{.kind = EventKind::End, .exitCode = 2};
}

InputEvent HeadlessBackend::WaitEvent(int watchFd) {
  while (pending_.empty()) {
    std::string line;
    switch (ReadLine(watchFd, line)) {
      case LineRead::End: return InputEvent{.kind = EventKind::End, .exitCode = 0};
      case LineRead::Wakeup: return InputEvent{.kind = EventKind::Wakeup};
      case LineRead::TooLong:
        return Fail("line longer than " + std::to_string(ScriptReader::kMaxLineBytes) +
                    " bytes: " + QuoteForMessage(reader_.RefusedStart()));
      case LineRead::Line: break;
    }
    // Blank lines, comments and queries succeed without queuing anything, so the loop goes on to
    // the next line.
    if (!RunLine(line)) return Fail(error_);
  }
  InputEvent next = pending_.front();
  pending_.pop_front();
  return next;
}

bool HeadlessBackend::RunLine(const std::string& raw) {
  // A '#' starts a comment anywhere, even inside typed text: "type a#b" types only "a". Without
  // one, find gives npos and the whole line is kept.
  const std::string line = raw.substr(0, raw.find('#'));
  const std::vector<std::string> w = Words(line);
  if (w.empty()) return true;
  const std::string& command = w[0];
  auto fail = [&](const std::string& message) {
    error_ = message + ": " + QuoteForMessage(raw);
    return false;
  };
  // Queues kind1 and, if both is set, kind2 at the same place. Coordinates must lie in 0 to 65535
  // but are not compared with the screen size.
  auto point = [&](EventKind kind1, EventKind kind2, bool both) {
    int x, y;
    if (w.size() != 3 || !ParseWholeNumber(w[1], x) || !ParseWholeNumber(w[2], y) || x < 0 || y < 0 || x > 65535 ||
        y > 65535)
      return fail("expected two pixel coordinates");
    pending_.push_back(InputEvent{.kind = kind1, .x = x, .y = y});
    if (both) pending_.push_back(InputEvent{.kind = kind2, .x = x, .y = y});
    return true;
  };
  // Commands without arguments that queue one event.
  static const std::pair<const char*, EventKind> kBareEvents[] = {
      {"activate", EventKind::Activate}, {"deactivate", EventKind::Deactivate}, {"close", EventKind::Close}};
  for (const auto& [name, kind] : kBareEvents) {
    if (command != name) continue;
    if (w.size() != 1) return fail("unexpected arguments");
    pending_.push_back(InputEvent{.kind = kind});
    return true;
  }
  if (command == "tap") return point(EventKind::PenDown, EventKind::PenUp, true);
  if (command == "down") return point(EventKind::PenDown, EventKind::PenDown, false);
  if (command == "up") return point(EventKind::PenUp, EventKind::PenUp, false);
  if (command == "key") {
    static const std::pair<const char*, WPARAM> kKeys[] = {
        {"up", VK_UP},   {"down", VK_DOWN},       {"backspace", VK_BACK}, {"return", VK_RETURN},
        {"tab", VK_TAB}, {"backtab", VK_TAB}, {"space", VK_SPACE}, {"escape", VK_ESCAPE}};
    WPARAM vk = 0;
    for (const auto& [name, code] : kKeys)
      if (w.size() == 2 && w[1] == name) vk = code;
    // Zero means that no name matched or the word count was wrong, so w[1] is known to exist
    // below.
    if (!vk)
      return fail("expected \"key\" and one of up, down, backspace, return, tab, backtab, space, escape");
    // Shift+Tab is Tab with Shift held around it.
    const bool shifted = w[1] == "backtab";
    if (shifted) pending_.push_back(InputEvent{.kind = EventKind::KeyDown, .key = VK_SHIFT});
    pending_.push_back(InputEvent{.kind = EventKind::KeyDown, .key = vk});
    pending_.push_back(InputEvent{.kind = EventKind::KeyUp, .key = vk});
    if (shifted) pending_.push_back(InputEvent{.kind = EventKind::KeyUp, .key = VK_SHIFT});
    return true;
  }
  if (command == "type") {
    // The rest of the line after one blank, typed character by character.
    const std::size_t start = line.find("type") + 5;
    // For "type hi" start is 5 and "hi" is typed; further blanks count as text. A bare "type" has
    // size 4 and fails, while "type" with one blank after it passes and types nothing.
    if (start > line.size()) return fail("expected text to type");
    // One event per UTF-16 unit, so a character above U+FFFF arrives as two events.
    for (char16_t c : FromUtf8(line.substr(start)))
      pending_.push_back(InputEvent{.kind = EventKind::Character, .key = c});
    return true;
  }
  if (command == "screen") {
    int width, height;
    if (w.size() != 2 || !ParseScreenSize(w[1], width, height)) return fail("expected a size WIDTHxHEIGHT");
    // Only queues the new size; the screen is not touched here.
    pending_.push_back(InputEvent{.kind = EventKind::Resize, .x = width, .y = height});
    return true;
  }
  if (command == "shot") {
    // The name is a single word, so it can hold neither blanks nor '#'.
    if (w.size() != 2) return fail("expected a file name");
    const Framebuffer& s = DeviceScreen();
    if (std::string problem; !WritePng(w[1], s.width, s.height, s.pixels, problem))
      return fail("cannot write the screenshot (" + problem + ")");
    return true;
  }
  if (command == "pixel") {
    int x, y;
    const Framebuffer& s = DeviceScreen();
    if (w.size() != 3 || !ParseWholeNumber(w[1], x) || !ParseWholeNumber(w[2], y))
      return fail("expected two pixel coordinates");
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return fail("pixel outside the screen");
    // Room for '#', six hex digits and the terminating NUL.
    char rgb[8];
    // Rows lie one after another: on a screen 240 wide, pixel (3, 2) is at index 2 * 240 + 3 =
    // 483.
    std::snprintf(rgb, sizeof rgb, "#%06X", pixels::Rgb(s.pixels[static_cast<std::size_t>(y) * s.width + x]));
    Emit(JsonObject().Add("pixel", POINT{x, y}).Add("rgb", rgb).Text());
    return true;
  }
  if (command == "state") {
    if (w.size() != 1) return fail("unexpected arguments");
    Emit(stateReport_ ? stateReport_() : "{}");
    return true;
  }
  if (command == "targets") {
    if (w.size() != 1) return fail("unexpected arguments");
    if (targetsReport_) {
      const std::string lines = targetsReport_();
      // An empty report prints nothing, not a blank line.
      if (!lines.empty()) Emit(lines);
    }
    return true;
  }
  if (command == "text") {
    if (w.size() != 1) return fail("unexpected arguments");
    for (const DrawnText& t : TakeTextLog())
      Emit(JsonObject().Add("text", t.text).Add("rect", t.rect).Text());
    return true;
  }
  // Names are matched exactly, so "Tap" ends up here too. Only the command word is quoted, not the
  // whole line.
  error_ = "unknown command " + QuoteForMessage(command);
  return false;
}

}  // namespace platform::headless
