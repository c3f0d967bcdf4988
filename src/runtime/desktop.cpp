// The runtime's side of the desktop backend: finding and loading the desktop
// module, and handing over to it while it drives the program.
#include "runtime/desktop.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "runtime/console.h"
#include "runtime/desktop_hooks.h"
#include "runtime/errors.h"
#include "runtime/events.h"
#include "runtime/graphics_target.h"
#include "runtime/termination.h"
#include "runtime/text.h"
#include "runtime/windows.h"

namespace rt {

namespace {

// The module once loaded; it stays loaded for the life of the process.
const DesktopModule* g_module = nullptr;
// The module drives the program (inside RunDesktop).
bool g_active = false;

void Report(const std::string& message) { std::fprintf(stderr, "krn: %s\n", message.c_str()); }

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

[[noreturn]] void Raise(int number, std::source_location where) { RtRaise(number, where); }

const DesktopHost kHost = {
    .note = &RtNote,
    .raise = &Raise,
    .windowName = &RtWindowName,
    .clientPixelWidth = &ClientPixelWidth,
    .clientPixelHeight = &ClientPixelHeight,
    .pixelsToUnits = &PixelsToUnits,
    .resizeWindowSurface = &ResizeWindowSurface,
    .drawConsole = &DrawConsole,
    .cp932ToUtf8 = &Cp932ToUtf8,
    .utf8ToCp932 = &Utf8ToCp932,
};

// The folder of the running program's file.
std::string ProgramFolder() {
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0) return {};
  path.resize(static_cast<size_t>(length));
  return path.substr(0, path.rfind('/') + 1);
}

// The module's handle: the one a test program linked already, else the file
// beside the program's own file (where the build puts it, next to krn; the
// link a program was started through does not count).
void* OpenModule(std::string& why) {
  if (void* linked = dlopen(kDesktopModuleFile, RTLD_NOW | RTLD_NOLOAD)) return linked;
  const std::string path = ProgramFolder() + kDesktopModuleFile;
  if (access(path.c_str(), F_OK) != 0) {
    why = path + " is missing";
    return nullptr;
  }
  if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
  why = dlerror();
  return nullptr;
}

const DesktopModule* LoadModule(std::string& why) {
  void* handle = OpenModule(why);
  if (!handle) return nullptr;
  const auto entry = reinterpret_cast<DesktopModuleEntry>(dlsym(handle, kDesktopModuleEntry));
  const DesktopModule* module = entry ? entry(&kHost) : nullptr;
  if (!module || module->version != kDesktopInterfaceVersion) {
    why = std::string(kDesktopModuleFile) + " belongs to another build of the program";
    return nullptr;
  }
  return module;
}

// Loads the module once; false with the reason in `why`.
bool Load(std::string& why) {
  if (!g_module) g_module = LoadModule(why);
  return g_module != nullptr;
}

int RunProgram(Runtime& runtime, const std::function<int(Runtime&)>& program) {
  try {
    return g_module->run(runtime, program);
  } catch (const RtScriptEnded&) {
    return 0;  // the main window was let close
  } catch (const std::exception& e) {
    Report(e.what());
  } catch (...) {
    Report("the program stopped with an unknown failure");
  }
  return 1;
}

}  // namespace

const DesktopModule& DesktopCalls() { return *g_module; }

bool DesktopActive() { return g_active; }

void DesktopPumpEvents() {
  if (g_active) g_module->pumpEvents();
}

void DesktopWaitForEvents() {
  if (g_active) g_module->waitForEvents();
}

void DesktopWait(int64_t microseconds) {
  if (g_active) g_module->wait(microseconds);
}

void DesktopPictureChanged(RtWindowId id) {
  if (g_active) g_module->pictureChanged(id);
}

PixelRect ScreenWorkArea() {
  if (g_active) return g_module->screenWorkArea();
  return {0, 0, kScreenWidth, kScreenHeight};
}

bool LoadDesktopModule() {
  std::string why;
  if (Load(why)) return true;
  Report("the desktop module cannot be loaded (" + why + ")");
  return false;
}

bool DesktopAvailable() {
  if (!Named("DISPLAY") && !Named("WAYLAND_DISPLAY")) return false;
  std::string why;
  if (!Load(why)) {
    Report("the desktop module cannot be loaded (" + why + "); running without windows");
    return false;
  }
  if (g_module->open()) return true;
  Report("the display cannot be opened; running without windows");
  return false;
}

int RunDesktop(std::function<int(Runtime&)> program) {
  if (!g_module) {
    Report("the desktop module is not loaded");
    return 1;
  }
  InstallTerminationHandlers();
  Runtime runtime;
  RuntimeScope current(runtime);
  runtime.headless = false;
  g_active = true;
  const int status = RunProgram(runtime, program);
  g_active = false;
  return status;
}

}  // namespace rt
