// How long the embedded tables take to decode on first use: every bitmap
// (what a cold paint of the screens pays once between them) and the glyph
// coverage of the typeface (paid by the first text drawn).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/resources.h"

namespace {

using namespace platform;

std::vector<const resources::Bitmap*> EveryBitmap() {
  std::vector<const resources::Bitmap*> bitmaps;
  for (const resources::Bitmap& b : resources::AllBitmaps()) bitmaps.push_back(&b);
  if (resources::ProgramIcon()) bitmaps.push_back(resources::ProgramIcon());
  return bitmaps;
}

void BM_DecodeEveryBitmap(benchmark::State& state) {
  const std::vector<const resources::Bitmap*> bitmaps = EveryBitmap();
  std::int64_t bytes = 0;
  for (auto _ : state)
    for (const resources::Bitmap* b : bitmaps) {
      const resources::DecodedPixels pixels = resources::DecodeBitmapPixels(*b);
      benchmark::DoNotOptimize(pixels.get());
      bytes += std::int64_t{b->width} * b->height * 4;
    }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_DecodeEveryBitmap)->Name("decode/every_bitmap")->Unit(benchmark::kMillisecond);

void BM_DecodeGlyphCoverage(benchmark::State& state) {
  std::int64_t bytes = 0;
  for (auto _ : state) {
    const std::vector<unsigned char> coverage = resources::DecodeGlyphCoverage();
    benchmark::DoNotOptimize(coverage.data());
    bytes += static_cast<std::int64_t>(coverage.size());
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_DecodeGlyphCoverage)->Name("decode/glyph_coverage")->Unit(benchmark::kMillisecond);

}  // namespace
