#include "platform/desktop/desktop.h"

#include <dlfcn.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

namespace platform::desktop {

namespace {

std::string ProgramFolder() {
  std::vector<char> path(4096);
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return ".";
  const std::string program(path.data(), static_cast<std::size_t>(length));
  const std::size_t slash = program.rfind('/');
  return slash == std::string::npos ? "." : program.substr(0, slash);
}

// The module beside the program (a build) or where the package installs it.
void* LoadModule(std::string& error) {
  const std::string folder = ProgramFolder();
  for (const std::string& path : {folder + "/" + kModuleName, folder + "/" MINDMIRROR_MODULE_FOLDER "/" + kModuleName}) {
    if (access(path.c_str(), R_OK) != 0) continue;
    if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
    error = dlerror();
    return nullptr;
  }
  error = std::string("the desktop back-end ") + kModuleName + " is not installed beside the program";
  return nullptr;
}

}  // namespace

std::unique_ptr<Backend> OpenDesktop(int scale) {
  std::string error;
  void* module = LoadModule(error);
  // The module stays loaded for the rest of the run: the back-end's code
  // lives in it.
  auto* open = module ? reinterpret_cast<decltype(&mindmirror_open_desktop)>(dlsym(module, "mindmirror_open_desktop"))
                      : nullptr;
  if (module && !open) error = dlerror();
  if (!open) {
    std::cerr << "mindmirror: cannot open a window: " << error << " (run with --headless where there is no display)\n";
    return nullptr;
  }
  return std::unique_ptr<Backend>(open(scale));
}

}  // namespace platform::desktop
