// How fast a script is split into lines: 16 MiB of lines of one length,
// handed over in 4 KiB reads as a pipe would. Reading is linear when the
// bytes per second stay the same from short lines to the longest allowed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/headless/script_reader.h"

namespace {

using platform::headless::ScriptReader;

void BM_ScriptLines(benchmark::State& state) {
  const auto lineBytes = static_cast<std::size_t>(state.range(0));
  std::string script;
  while (script.size() < (std::size_t{16} << 20)) script.append(lineBytes, 'a').push_back('\n');
  std::size_t lines = 0;
  for (auto _ : state) {
    std::size_t at = 0;
    ScriptReader reader([&](char* into, std::size_t size) {
      const std::size_t n = std::min({size, std::size_t{4096}, script.size() - at});
      std::memcpy(into, script.data() + at, n);
      at += n;
      return static_cast<long>(n);
    });
    std::string_view line;
    for (;;) {
      const ScriptReader::Status status = reader.Next(line);
      if (status == ScriptReader::Status::NeedBytes) reader.Fill();
      else if (status == ScriptReader::Status::Line) ++lines;
      else break;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * script.size()));
  // Lines per pass: shows every line of the script was taken.
  state.counters["lines"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScriptLines)->Arg(8)->Arg(4096)->Arg(ScriptReader::kMaxLineBytes)->Unit(benchmark::kMillisecond);

}  // namespace
