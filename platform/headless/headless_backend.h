// The headless back-end: the device screen lives in memory and input comes
// from a script, one command per line (see the README's "Scripted runs").
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/backend.h"
#include "platform/headless/script_reader.h"

namespace platform::headless {

class HeadlessBackend : public Backend {
 public:
  // scriptFd: the open script (-1: no script, input ends at once).
  // stateReport: the program's state as one JSON object, for "state".
  // targetsReport: the tap targets shown, one JSON line each, for "targets".
  HeadlessBackend(int scriptFd, std::function<std::string()> stateReport,
                  std::function<std::string()> targetsReport = nullptr);

  InputEvent WaitEvent(int watchFd) override;
  void Present(const Framebuffer&, std::span<const ScreenMove>, std::span<const RECT>) override {}
  int ShowMessageBox(std::u16string_view text, std::u16string_view caption, UINT type) override;
  void RaiseWindow() override;
  // Scripted runs keep no wall-clock time: there is no shell to wait for.
  void Pause(DWORD) override {}

 private:
  enum class LineRead { Line, End, Wakeup, TooLong };
  LineRead ReadLine(int watchFd, std::string& line);
  // Waits until the script can be read (true) or watchFd wakes (false).
  bool WaitForScript(int watchFd);
  // Runs one script line: queues its events or answers its query. False
  // when the line is not a valid command.
  bool RunLine(const std::string& line);
  InputEvent Fail(const std::string& message);

  int scriptFd_;
  std::function<std::string()> stateReport_;
  std::function<std::string()> targetsReport_;
  ScriptReader reader_;
  std::string error_;
  std::deque<InputEvent> pending_;
};

}  // namespace platform::headless
