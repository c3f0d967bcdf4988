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
#include "runtime/folders.h"
#include "runtime/graphics_target.h"
#include "runtime/termination.h"
#include "runtime/text.h"
#include "runtime/windows.h"

// Where an installed program's module lies from the program's own folder; the
// build sets it from its install folders.
#ifndef KRN_MODULE_FROM_PROGRAM
#define KRN_MODULE_FROM_PROGRAM "../lib/krn"
#endif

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
    .hostName = &HostName,
    .fitOfName = &FitOfName,
};

// The module's file: beside the program's own file, where the build puts it
// next to krn, else where an installed program's module lies (PREFIX/lib/krn/
// for PREFIX/bin/krn). The link a program was started through does not count.
std::string ModulePath() {
  const std::string folder = ProgramFileFolder();
  const std::string beside = folder + kDesktopModuleFile;
  if (access(beside.c_str(), F_OK) == 0) return beside;
  const std::string installed =
      folder + KRN_MODULE_FROM_PROGRAM + "/" + std::string(kDesktopModuleFile);
  if (access(installed.c_str(), F_OK) == 0) return installed;
  return beside;
}

// The module's handle: the one a test program linked already, else the file
// of ModulePath.
void* OpenModule(std::string& why) {
  if (void* linked = dlopen(kDesktopModuleFile, RTLD_NOW | RTLD_NOLOAD)) return linked;
  const std::string path = ModulePath();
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
