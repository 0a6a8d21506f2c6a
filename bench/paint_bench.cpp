// How fast every screen, page and panel paints and is presented, beside the
// physical limit of the same run: one copy of a framebuffer of the same
// size. Each case reports its time per paint and the ratio to that copy.
//   full/NAME/WxH     the whole window painted anew (the top layer only
//                     with a page or panel open, as the program does)
//   entry/NAME/WxH    the same paint on entering the screen: its static
//                     layer drawn and kept, not copied
//   partial/NAME/WxH  the repaint one input makes
//   cold/NAME/WxH     the first paint of a fresh process, decoding included
//   present/web_rgba/WxH  the web page's conversion of a whole screen
// Every paint is followed by the present of what it changed, as the
// desktop does it (the changed rectangle copied into the texture, a scroll
// moved by the graphics processor).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "conclusions/conclusions.h"
#include "core/catalogue.h"
#include "core/display.h"
#include "core/machine.h"
#include "core/records.h"
#include "core/stores.h"
#include "draw/keyboard.h"
#include "draw/text.h"
#include "games/runner.h"
#include "platform/api.h"
#include "platform/backend.h"
#include "platform/pixels.h"
#include "tests/platform_fixture.h"
#include "tests/screen_cases.h"

extern char** environ;

using namespace platform;
using core::machine;

namespace {

struct Size {
  int width, height;
};

// Every size the program lays out for: the doubled ones and those at one
// device pixel per logical pixel.
constexpr Size kSizes[] = {{480, 640}, {640, 480}, {480, 480}, {480, 800}, {800, 480}, {240, 320},
                           {320, 240}, {240, 240}, {240, 400}, {400, 240}, {320, 320}};

std::string SizeName(Size s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// Shows the screen as the desktop does: the changed rectangles' rows
// copied into a texture of the screen's size (what SDL_UpdateTexture does).
// A move is a copy the graphics processor makes within the texture: the
// processor only issues it, so it costs nothing here. The web page's
// present is measured apart, by present/web_rgba.
class PresentingBackend : public Backend {
 public:
  InputEvent WaitEvent(int) override { return InputEvent{.kind = EventKind::End}; }
  void Present(const Framebuffer& screen, std::span<const ScreenMove>, std::span<const RECT> changed) override {
    texture_.resize(screen.pixels.size());
    for (const RECT& r : changed) {
      const std::size_t width = static_cast<std::size_t>(r.right - r.left);
      if (r.left == 0 && r.right == screen.width) {
        // Whole rows lie one after the other: one copy, as SDL makes it.
        const std::size_t start = static_cast<std::size_t>(r.top) * screen.width;
        std::memcpy(texture_.data() + start, screen.pixels.data() + start,
                    width * static_cast<std::size_t>(r.bottom - r.top) * sizeof(std::uint32_t));
        continue;
      }
      for (LONG y = r.top; y < r.bottom; ++y) {
        const std::size_t start = static_cast<std::size_t>(y) * screen.width + r.left;
        std::memcpy(texture_.data() + start, screen.pixels.data() + start, width * sizeof(std::uint32_t));
      }
    }
    benchmark::DoNotOptimize(texture_.data());
  }
  int ShowMessageBox(std::u16string_view, std::u16string_view, UINT) override { return IDOK; }
  void RaiseWindow() override {}
  void Pause(DWORD) override {}

 private:
  std::vector<std::uint32_t> texture_;
};

HWND Prepare(Size size) {
  static PresentingBackend presenter;
  HWND window = testing_support::PrepareProgram(size.width, size.height);
  InstallBackend(&presenter, size.width, size.height);
  return window;
}

// Presents what was painted since the last present.
void Present() { DispatchPendingMessages(); }

void PaintAndPresent(HWND window) {
  testing_support::FullPaint(window);
  Present();
}

// Nanoseconds for one copy of a framebuffer of the size.
double CopyNanoseconds(Size size) {
  std::vector<std::uint32_t> from(static_cast<std::size_t>(size.width) * size.height, 0x123456), to(from.size());
  constexpr int kRounds = 200;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRounds; ++i) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kRounds;
}

void ReportRatio(benchmark::State& state, Size size, double totalNanoseconds) {
  const double copy = CopyNanoseconds(size);
  state.counters["copy_ns"] = copy;
  state.counters["ratio"] =
      state.iterations() ? totalNanoseconds / static_cast<double>(state.iterations()) / copy : 0;
}

// Runs the paint (followed by its present) repeatedly and reports its ratio
// to the framebuffer copy.
void Measure(benchmark::State& state, Size size, const std::function<void()>& before,
             const std::function<void()>& paint) {
  if (before) before();  // the first paint decodes what it shows: that is measured by the cold cases
  paint();
  Present();
  double total = 0, presenting = 0;
  for (auto _ : state) {
    if (before) {
      state.PauseTiming();
      before();
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    paint();
    const auto painted = std::chrono::steady_clock::now();
    Present();
    const auto end = std::chrono::steady_clock::now();
    total += std::chrono::duration<double, std::nano>(end - start).count();
    presenting += std::chrono::duration<double, std::nano>(end - painted).count();
  }
  ReportRatio(state, size, total);
  // The share of the present in the ratio, for reading the figures.
  state.counters["present_ratio"] =
      state.iterations() ? presenting / static_cast<double>(state.iterations()) / state.counters["copy_ns"] : 0;
}

[[noreturn]] void Fail(const std::string& benchmark, const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", benchmark.c_str(), why.c_str());
  std::abort();
}

// The entry cases are the full paints as a screen is entered: no static
// layer kept before them, so the screen's layer is drawn and kept.
void RegisterFullPaints() {
  for (const bool entering : {false, true})
    for (const testing_support::ScreenCase& c : testing_support::ScreenCases())
      for (Size size : kSizes)
        benchmark::RegisterBenchmark(
            ((entering ? "entry/" : "full/") + c.name + "/" + SizeName(size)).c_str(),
            [c, size, entering](benchmark::State& state) {
              HWND window = Prepare(size);
              Measure(
                  state, size,
                  [c, entering] {
                    c.show();
                    if (entering) DropKeptLayer();
                  },
                  [window] { testing_support::FullPaint(window); });
            });
}

// A logical rectangle of the screen (or of the open page) in device pixels,
// as the program invalidates it.
RECT DeviceRect(const RECT& logical) {
  return core::ToDevice(logical, machine.PageOpen() ? core::Placement::Page : core::Placement::Screen);
}

POINT DeviceCentre(const RECT& logical) {
  const RECT r = DeviceRect(logical);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void Tap(POINT at) {
  DeliverEvent(InputEvent{.kind = EventKind::PenDown, .x = at.x, .y = at.y});
  DeliverEvent(InputEvent{.kind = EventKind::PenUp, .x = at.x, .y = at.y});
}

// One partial repaint: the state it starts from, the inputs (run in turn,
// each changing what the one before showed), the logical rectangles they
// repaint, and whether the result must equal a full paint (false where a
// full paint of the screen draws less than its first paint did).
struct PartialCase {
  std::string name;
  std::function<void()> show;
  std::vector<std::function<void()>> inputs;
  std::function<std::vector<RECT>()> targets;
  bool matchesFullPaint;
};

constexpr std::uint32_t kPoison = 0x00FE01FD;

std::string Differences(const std::vector<std::uint32_t>& got, const std::vector<std::uint32_t>& wanted) {
  const Framebuffer& screen = DeviceScreen();
  RECT differ{};
  for (int y = 0; y < screen.height; ++y)
    for (int x = 0; x < screen.width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * screen.width + x;
      if (got[i] != wanted[i]) differ = UnionRect(differ, RECT{x, y, x + 1, y + 1});
    }
  return std::to_string(differ.left) + "," + std::to_string(differ.top) + " to " + std::to_string(differ.right) +
         "," + std::to_string(differ.bottom);
}

// Proves, before timing, that each input repaints what it is meant to, in
// two rounds of the inputs: after the input the screen must differ from
// what it showed before and nothing outside the targets may have changed.
// Then either the screen must equal a full paint of the new state or,
// where a full paint draws less than the first paint did, the targets are
// overwritten beforehand with a colour no screen uses and some of them
// must have been painted.
void CheckRepaint(const std::string& benchmark, HWND window, const PartialCase& c) {
  // The timed loop runs the inputs again and again: each must repaint what
  // it is meant to every time, not only the first.
  std::vector<std::function<void()>> rounds(c.inputs);
  rounds.insert(rounds.end(), c.inputs.begin(), c.inputs.end());
  for (const std::function<void()>& input : rounds) {
    Framebuffer& screen = DeviceScreen();
    const std::vector<std::uint32_t> before = screen.pixels;
    std::vector<bool> target(before.size());
    for (const RECT& logical : c.targets()) {
      const RECT r = IntersectRect(DeviceRect(logical), RECT{0, 0, screen.width, screen.height});
      for (LONG y = r.top; y < r.bottom; ++y)
        for (LONG x = r.left; x < r.right; ++x) {
          const std::size_t i = static_cast<std::size_t>(y) * screen.width + x;
          // A repaint that moves pixels would move the poison too: those
          // are proved by comparing with a full paint instead.
          if (!c.matchesFullPaint) screen.pixels[i] = kPoison;
          target[i] = true;
        }
    }
    input();
    Present();
    std::vector<std::uint32_t> got = screen.pixels;
    std::size_t painted = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
      if (!target[i]) continue;
      if (got[i] == kPoison) got[i] = before[i];  // left alone: it keeps what it showed
      else ++painted;
    }
    if (painted == 0 && !c.matchesFullPaint) Fail(benchmark, "the input painted nothing of its target");
    if (got == before) Fail(benchmark, "the input changed no pixel");
    for (std::size_t i = 0; i < got.size(); ++i)
      if (!target[i] && got[i] != before[i])
        Fail(benchmark, "the input changed pixels outside its target, in " + Differences(got, before));
    screen.pixels = got;
    if (!c.matchesFullPaint) continue;
    testing_support::FullPaint(window);
    Present();
    if (got != screen.pixels)
      Fail(benchmark, "the repaint differs from a full paint of the same state in " + Differences(got, screen.pixels));
  }
}

std::vector<PartialCase> PartialCases() {
  using testing_support::ScreenCaseNamed;
  auto at = [](const RECT& r, POINT o) { return OffsetRect(r, o.x, o.y); };
  auto origin = [] { return core::display.LayoutOrigin; };
  constexpr RECT kAnswerRow{0, 0, 224, 40};
  constexpr RECT kAnswerButtons[] = {{0, 0, 68, 40}, {78, 0, 146, 40}, {156, 0, 224, 40}};  // YES, MAYBE, NO
  // An answer is chosen on the pen's press; the pen is lifted off the
  // buttons (between two of them), so that the question stays.
  constexpr RECT kBetweenButtons{68, 0, 78, 40};
  auto press = [=](int chosen) {
    const POINT down = DeviceCentre(at(kAnswerButtons[chosen - 1], origin()));
    const POINT up = DeviceCentre(at(kBetweenButtons, origin()));
    DeliverEvent(InputEvent{.kind = EventKind::PenDown, .x = down.x, .y = down.y});
    DeliverEvent(InputEvent{.kind = EventKind::PenUp, .x = up.x, .y = up.y});
  };
  constexpr RECT kMarkers[] = {{6, 10, 34, 24}, {6, 45, 34, 59}, {6, 79, 34, 93}};
  constexpr RECT kFields[] = {{82, 47, 220, 67},   {82, 73, 220, 93},   {82, 103, 110, 123},
                              {125, 103, 155, 123}, {170, 103, 220, 123}, {82, 131, 145, 151}};
  auto keyboard = [] {
    const POINT k = draw::entry.KeyboardOrigin;
    return RECT{k.x, k.y, k.x + 240, k.y + 240};
  };
  auto radio = [](int k) { return RECT{6, games::runner.OptionRowY[k], 25, games::runner.OptionRowY[k] + 16}; };
  auto textBox = [] {
    const auto& b = core::textBox;
    return RECT{b.Left, b.Top, b.Left + b.Width + 5, b.Top + b.Height};
  };
  auto type = [](EventKind kind, WPARAM key) { DeliverEvent(InputEvent{.kind = kind, .key = key}); };
  return {
      {"answer_row", ScreenCaseNamed("question").show,
       {[=] { press(1); }, [=] { press(3); }},
       [=] { return std::vector{at(kAnswerRow, origin())}; }, false},
      {"keyboard_key",
       [] {
         // One letter typed already, so that a key neither releases nor
         // presses the shift key: it adds a letter to the entry, or takes one.
         ScreenCaseNamed("panel_keyboard").show();
         draw::entry.EntryText[0] = u'x';
         draw::entry.EntryText[1] = 0;
         draw::entry.EntryLength = 1;
         draw::entry.ShiftOn = false;
       },
       // Backspace pressed and released: a key held down repeats nothing.
       {[=] { type(EventKind::Character, u'a'); },
        [=] {
          type(EventKind::KeyDown, VK_BACK);
          type(EventKind::KeyUp, VK_BACK);
        }},
       [=] { return std::vector{keyboard()}; }, false},
      {"profile_row", ScreenCaseNamed("profiles").show,
       {[=] { Tap(DeviceCentre(at(kMarkers[1], origin()))); }, [=] { Tap(DeviceCentre(at(kMarkers[0], origin()))); }},
       [=] { return std::vector{at(kMarkers[0], origin()), at(kMarkers[1], origin()), at(kMarkers[2], origin())}; },
       false},
      {"radio_buttons", ScreenCaseNamed("game_picture_story").show,
       {[=] { Tap(DeviceCentre(radio(2))); }, [=] { Tap(DeviceCentre(radio(1))); }},
       [=] { return std::vector{radio(1), radio(2), radio(3), radio(4)}; }, true},
      {"field", ScreenCaseNamed("profile_setup").show,
       {[=] { Tap(DeviceCentre(kFields[1])); }, [=] { Tap(DeviceCentre(kFields[0])); }},
       [=] { return std::vector<RECT>(std::begin(kFields), std::end(kFields)); }, false},
      {"text_scroll", ScreenCaseNamed("page_help").show,
       {[] { draw::ScrollKey(VK_DOWN); }, [] { draw::ScrollKey(VK_UP); }}, [=] { return std::vector{textBox()}; },
       true},
      // The same text box on a game's result page, placed on the screen.
      {"game_text_scroll", ScreenCaseNamed("game_camel_result").show,
       {[] { draw::ScrollKey(VK_DOWN); }, [] { draw::ScrollKey(VK_UP); }}, [=] { return std::vector{textBox()}; },
       true},
  };
}

void RegisterPartialRepaints() {
  for (const PartialCase& c : PartialCases())
    for (Size size : kSizes) {
      const std::string name = "partial/" + c.name + "/" + SizeName(size);
      benchmark::RegisterBenchmark(name.c_str(), [c, size, name](benchmark::State& state) {
        HWND window = Prepare(size);
        c.show();
        PaintAndPresent(window);
        CheckRepaint(name, window, c);
        std::size_t next = 0;
        Measure(state, size, {}, [&c, &next] {
          c.inputs[next]();
          next = (next + 1) % c.inputs.size();
        });
      });
    }
}

// --- Cold paints, in a fresh process ------------------------------------------

constexpr char kColdOption[] = "--cold-paint";

// In the child: paints the case once in a fresh process and prints the
// nanoseconds it took.
int RunColdPaint(const char* caseName, const char* sizeName) {
  Size size{};
  if (std::sscanf(sizeName, "%dx%d", &size.width, &size.height) != 2) return 2;
  HWND window = Prepare(size);
  testing_support::ScreenCaseNamed(caseName).show();
  const auto start = std::chrono::steady_clock::now();
  PaintAndPresent(window);
  std::printf("%.0f\n", std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
  return 0;
}

constexpr char kVisitOption[] = "--visit-everything";

// In the child: paints every screen, page and panel and every page of every
// game (all the bitmaps, glyphs and texts they use decoded and kept), then
// prints the peak resident memory in bytes.
int RunVisitEverything(const char* sizeName) {
  Size size{};
  if (std::sscanf(sizeName, "%dx%d", &size.width, &size.height) != 2) return 2;
  HWND window = Prepare(size);
  for (const testing_support::ScreenCase& c : testing_support::ScreenCases()) {
    c.show();
    PaintAndPresent(window);
  }
  for (int game = 1; game <= 40; ++game) {
    if (!games::GameFor(game)) continue;
    for (int page = 1; page <= 8; ++page) {
      testing_support::ShowGame(game, page);
      PaintAndPresent(window);
    }
  }
  // The high-water mark of this process's own memory (ru_maxrss would also
  // count what the spawning process had when it started this one).
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 1;
  char line[256];
  double kilobytes = 0;
  while (std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "VmHWM: %lf kB", &kilobytes) == 1) break;
  std::fclose(status);
  std::printf("%.0f\n", kilobytes * 1024);
  return kilobytes > 0 ? 0 : 1;
}

// Runs this program again with the arguments and reads the number it prints.
double SpawnForNumber(const std::vector<std::string>& arguments) {
  int out[2];
  if (pipe(out) != 0) std::abort();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  // Waits busily, so that the time the benchmark counts (this process's
  // processor time) is the child's wall time and the number of runs stays
  // small.
  std::string text;
  char buffer[64];
  for (;;) {
    pollfd ready{out[0], POLLIN, 0};
    if (poll(&ready, 1, 0) <= 0) continue;
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail(arguments[0], "the child process failed");
  return std::strtod(text.c_str(), nullptr);
}

std::string& SelfPath() {
  static std::string path;
  return path;
}

// The time column of a cold case is that of the whole child process; its
// paint_ns and ratio counters are those of the first paint alone.
void RegisterColdPaints() {
  for (const testing_support::ScreenCase& c : testing_support::ScreenCases())
    for (Size size : kSizes)
      benchmark::RegisterBenchmark(("cold/" + c.name + "/" + SizeName(size)).c_str(),
                                   [c, size](benchmark::State& state) {
                                     double total = 0;
                                     for (auto _ : state)
                                       total += SpawnForNumber({SelfPath(), kColdOption, c.name, SizeName(size)});
                                     ReportRatio(state, size, total);
                                     state.counters["paint_ns"] =
                                         state.iterations() ? total / static_cast<double>(state.iterations()) : 0;
                                   })
          ->Unit(benchmark::kMicrosecond);
}

// Peak resident memory of a fresh process of this benchmark program after
// it has painted everything (its own code and Google Benchmark included).
void RegisterMemory() {
  for (Size size : {Size{800, 480}, Size{480, 640}})
    benchmark::RegisterBenchmark(("memory/visit_everything/" + SizeName(size)).c_str(), [size](benchmark::State& state) {
      double bytes = 0;
      for (auto _ : state) bytes = SpawnForNumber({SelfPath(), kVisitOption, SizeName(size)});
      state.counters["peak_MiB"] = bytes / (1024.0 * 1024.0);
    })->Unit(benchmark::kMillisecond);
}

// The web page's present of a whole screen: the program hands the page a
// view of the screen, whose pixels are in the canvas's byte order, and the
// page's putImageData copies the rectangle's rows into the canvas (one
// block for whole rows), which is what is timed. Only a build that keeps
// the screen in that order, as the browser's does (a native one made with
// MINDMIRROR_CANVAS_PIXELS), has these cases.
void RegisterWebPresents() {
  if constexpr (!pixels::kCanvasOrder) return;
  for (Size size : kSizes)
    benchmark::RegisterBenchmark(("present/web_rgba/" + SizeName(size)).c_str(), [size](benchmark::State& state) {
      const std::size_t count = static_cast<std::size_t>(size.width) * size.height;
      const std::vector<std::uint32_t> screen(count, pixels::Make(0x12, 0x34, 0x56));
      std::vector<std::uint32_t> canvas(count);
      double total = 0;
      for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(canvas.data(), screen.data(), count * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(canvas.data());
        benchmark::ClobberMemory();
        total += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
      }
      ReportRatio(state, size, total);
    });
}

// Wrapping and drawing the longest composed texts in the text box.
void BM_LongestTexts(benchmark::State& state) {
  HWND window = Prepare({480, 640});
  int longest = 1;
  for (int k = 1; k <= core::kTestCount; ++k)
    if (conclusions::ComposeDetails(core::GroupOf(k), k).size() >
        conclusions::ComposeDetails(core::GroupOf(longest), longest).size())
      longest = k;
  machine.ScreenId = core::ScreenId::kTestResult;
  machine.PageId = core::PageId::kTestDetails;
  machine.SubState = core::GroupOf(longest);
  core::stores.CurrentTest = longest;
  Measure(state, {480, 640}, {}, [window] {
    const RECT page{0, 0, 480, 420};
    InvalidateRect(window, &page, FALSE);
    UpdateWindow(window);
  });
}
BENCHMARK(BM_LongestTexts);

void BM_FramebufferCopy(benchmark::State& state) {
  const Size size = kSizes[state.range(0)];
  std::vector<std::uint32_t> from(static_cast<std::size_t>(size.width) * size.height, 1), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetLabel(SizeName(size));
}
BENCHMARK(BM_FramebufferCopy)->DenseRange(0, std::size(kSizes) - 1);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], kColdOption) == 0) return RunColdPaint(argv[2], argv[3]);
  if (argc == 3 && std::strcmp(argv[1], kVisitOption) == 0) return RunVisitEverything(argv[2]);
  SelfPath() = "/proc/self/exe";
  char path[4096];
  if (const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1); n > 0) SelfPath().assign(path, static_cast<std::size_t>(n));
  RegisterFullPaints();
  RegisterPartialRepaints();
  RegisterColdPaints();
  RegisterWebPresents();
  RegisterMemory();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
