// How fast every screen, page and panel paints, beside the physical limit
// of the same run: one copy of a framebuffer of the same size. Each paint
// case reports its time per paint and the ratio to that copy.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "conclusions/conclusions.h"
#include "draw/text.h"
#include "draw/widgets.h"
#include "games/runner.h"
#include "platform/api.h"
#include "platform/backend.h"
#include "draw/keyboard.h"
#include "draw/panels.h"
#include "core/records.h"
#include "core/catalogue.h"
#include "questionnaires/screens.h"
#include "core/machine.h"
#include "shell/app.h"
#include "core/display.h"
#include "shell/screens.h"
#include "tests/platform_fixture.h"
#include "tests/screen_cases.h"

using namespace platform;
using core::machine;

namespace {

struct Size {
  int width, height;
};

// The largest mode of each shape.
constexpr Size kSizes[] = {{480, 640}, {640, 480}, {480, 480}, {320, 320}, {480, 800}};

std::string SizeName(Size s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

HWND Prepare(Size size) { return testing_support::PrepareProgram(size.width, size.height); }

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


// A full paint with a page or panel open paints just that layer, as the
// program does; the screen beneath is painted only after an activation.

// Runs the paint repeatedly and reports its ratio to the framebuffer copy.
void Measure(benchmark::State& state, Size size, const std::function<void()>& before,
             const std::function<void()>& paint) {
  const double copy = CopyNanoseconds(size);
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    before();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    paint();
    total += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["copy_ns"] = copy;
  state.counters["ratio"] = state.iterations() ? total / static_cast<double>(state.iterations()) / copy : 0;
}

void RegisterFullPaints() {
  for (const testing_support::ScreenCase& c : testing_support::ScreenCases())
    for (Size size : kSizes)
      benchmark::RegisterBenchmark(("full/" + c.name + "/" + SizeName(size)).c_str(),
                                   [c, size](benchmark::State& state) {
                                     HWND window = Prepare(size);
                                     Measure(state, size, c.show, [window] { testing_support::FullPaint(window); });
                                   });
}

void RegisterPartialRepaints() {
  for (Size size : kSizes) {
    benchmark::RegisterBenchmark(("partial/answer_row/" + SizeName(size)).c_str(), [size](benchmark::State& state) {
      HWND window = Prepare(size);
      testing_support::ScreenCaseNamed("question").show();
      testing_support::FullPaint(window);
      const POINT o = core::display.LayoutOrigin;
      Measure(state, size, [] {}, [o] { core::InvalidateLogicalRect(o.x, o.y, o.x + 224, o.y + 40); });
    });
    benchmark::RegisterBenchmark(("partial/keyboard_key/" + SizeName(size)).c_str(), [size](benchmark::State& state) {
      HWND window = Prepare(size);
      testing_support::ScreenCaseNamed("panel_keyboard").show();
      testing_support::FullPaint(window);
      const POINT k{draw::entry.KeyboardOrigin.x, draw::entry.KeyboardOrigin.y + 60};
      Measure(state, size, [] { machine.PanelOnlyRepaint = 1; },
              [k] { core::InvalidateLogicalRect(k.x, k.y + 7, k.x + 25, k.y + 42); });
    });
    benchmark::RegisterBenchmark(("partial/radio_buttons/" + SizeName(size)).c_str(), [size](benchmark::State& state) {
      HWND window = Prepare(size);
      testing_support::ShowGame(22, 1);
      testing_support::FullPaint(window);
      Measure(state, size, [] {}, [] {
        for (int k = 1; k <= 4; ++k)
          core::InvalidateLogicalRect(6, games::runner.OptionRowY[k], 25, games::runner.OptionRowY[k] + 16);
      });
    });
    benchmark::RegisterBenchmark(("partial/text_scroll/" + SizeName(size)).c_str(), [size](benchmark::State& state) {
      HWND window = Prepare(size);
      testing_support::ScreenCaseNamed("page_help").show();
      testing_support::FullPaint(window);
      bool down = true;
      Measure(state, size, [] {}, [&down] {
        draw::ScrollKey(down ? VK_DOWN : VK_UP);
        down = !down;
      });
    });
  }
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
  Measure(state, {480, 640}, [] {}, [window] {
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
BENCHMARK(BM_FramebufferCopy)->DenseRange(0, 4);

}  // namespace

int main(int argc, char** argv) {
  RegisterFullPaints();
  RegisterPartialRepaints();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
