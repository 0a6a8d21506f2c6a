// Times the desktop's ways to show a whole frame of a screen at scale 1,
// beside one copy of the frame in memory, on the display SDL opens (run it
// under Xvfb for figures that compare):
//   texture       the frame copied into a streaming texture and drawn to the
//                 window by the renderer, as the desktop shows it now
//   surface_copy  the frame copied into the window's surface, which is shown
//   surface       the window's surface shown, the frame painted into it
//   copy          one memcpy of the frame
// Each line: the way, the size, the median nanoseconds of a frame and its
// ratio to the copy.
//   present-timing [ROUNDS]
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

struct Size {
  int width, height;
};

double MedianNanoseconds(int rounds, const std::function<void()>& frame) {
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    times.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
  }
  std::nth_element(times.begin(), times.begin() + rounds / 2, times.end());
  return times[rounds / 2];
}

// A frame that changes from round to round, so that nothing is skipped.
void Scribble(std::vector<std::uint32_t>& frame, int round) {
  for (std::size_t i = 0; i < frame.size(); i += 61) frame[i] = 0x00102030u + static_cast<std::uint32_t>(round);
}

bool TimeSize(Size size, int rounds) {
  const std::size_t count = static_cast<std::size_t>(size.width) * size.height;
  std::vector<std::uint32_t> frame(count, 0x00336699u), copy(count);
  int round = 0;
  const double copyNs = MedianNanoseconds(rounds, [&] {
    Scribble(frame, ++round);
    std::memcpy(copy.data(), frame.data(), count * 4);
  });

  SDL_Window* rendered = SDL_CreateWindow("texture", 0, 0, size.width, size.height, SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer = rendered ? SDL_CreateRenderer(rendered, -1, 0) : nullptr;
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                                      size.width, size.height)
                                  : nullptr;
  if (!texture) {
    std::fprintf(stderr, "present-timing: no renderer: %s\n", SDL_GetError());
    return false;
  }
  SDL_RendererInfo info;
  SDL_GetRendererInfo(renderer, &info);
  const double textureNs = MedianNanoseconds(rounds, [&] {
    Scribble(frame, ++round);
    SDL_UpdateTexture(texture, nullptr, frame.data(), size.width * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  });
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(rendered);

  SDL_Window* surfaced = SDL_CreateWindow("surface", 0, 0, size.width, size.height, SDL_WINDOW_SHOWN);
  SDL_Surface* surface = surfaced ? SDL_GetWindowSurface(surfaced) : nullptr;
  if (!surface || surface->format->format != SDL_PIXELFORMAT_RGB888 || surface->pitch != size.width * 4) {
    std::fprintf(stderr, "present-timing: the window's surface is not in the screen's format\n");
    return false;
  }
  auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
  const double surfaceCopyNs = MedianNanoseconds(rounds, [&] {
    Scribble(frame, ++round);
    std::memcpy(pixels, frame.data(), count * 4);
    SDL_UpdateWindowSurface(surfaced);
  });
  const double surfaceNs = MedianNanoseconds(rounds, [&] {
    for (std::size_t i = 0; i < count; i += 61) pixels[i] = 0x00102030u + static_cast<std::uint32_t>(++round);
    SDL_UpdateWindowSurface(surfaced);
  });
  SDL_DestroyWindow(surfaced);

  const struct {
    const char* way;
    double ns;
  } lines[] = {{"texture", textureNs}, {"surface_copy", surfaceCopyNs}, {"surface", surfaceNs}, {"copy", copyNs}};
  for (const auto& line : lines)
    std::printf("%-12s %dx%d %10.0f ns %6.2fx (%s)\n", line.way, size.width, size.height, line.ns, line.ns / copyNs,
                info.name);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 301;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "present-timing: %s\n", SDL_GetError());
    return 1;
  }
  bool ok = true;
  for (Size size : {Size{480, 640}, Size{800, 480}, Size{240, 320}, Size{320, 240}}) ok = TimeSize(size, rounds) && ok;
  SDL_Quit();
  return ok ? 0 : 1;
}
