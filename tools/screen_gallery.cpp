// Paints every named screen state at every supported screen size and writes
// each as NAME-WxH.png into a folder, so that two builds can be compared
// screen by screen:  screen-gallery FOLDER
// A state reached by what a user does on a painted screen is shot as the
// program's own repaints left it.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/backend.h"
#include "platform/png.h"
#include "tests/layout_taps.h"
#include "tests/screen_cases.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: screen-gallery FOLDER\n");
    return 2;
  }
  std::string folder = argv[1];
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    const bool exists = std::filesystem::exists(folder, error);
    std::fprintf(stderr, "screen-gallery: %s '%s'%s\n", exists ? "not a folder:" : "the folder", folder.c_str(),
                 exists ? "" : " does not exist (make it first)");
    return 1;
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder != "/") folder += '/';
  for (const testing_support::ScreenSize& size : testing_support::kStandardSizes) {
    for (const testing_support::ScreenCase& c : testing_support::ScreenCases()) {
      platform::HWND window = testing_support::PrepareProgram(size.w, size.h);
      c.show();
      testing_support::FullPaint(window);
      if (c.act) c.act(window);
      const platform::Framebuffer& screen = platform::DeviceScreen();
      const std::string path = folder + c.name + "-" + size.Name() + ".png";
      if (!platform::WritePng(path, screen.width, screen.height, screen.pixels)) {
        std::fprintf(stderr, "screen-gallery: cannot write %s\n", path.c_str());
        return 1;
      }
    }
  }
  return 0;
}
