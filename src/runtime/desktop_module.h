// The seam between the runtime and the desktop module (libkrn_desktop.so: the
// desktop_*.cpp files, the only code that uses GTK and the sound service). The
// program loads the module only when it opens windows on a display, so a
// headless start loads none of the desktop's libraries.
//
// The two sides talk through two tables of function pointers and nothing else:
// the module calls back into the program through the DesktopHost the runtime
// hands it, and the runtime calls the module through the DesktopModule the
// module returns. The module therefore needs no symbol of the program and loads
// into any program that holds the runtime.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

#include "runtime/text.h"
#include "runtime/window_id.h"
#include "runtime/windows_state.h"

struct PrinterState;
struct Runtime;
struct SoundState;

namespace rt {

// Raised whenever either table changes, so that a module left from another
// build is refused instead of called wrongly.
constexpr int kDesktopInterfaceVersion = 4;

// The module's file, looked for beside the program and in the build tree.
constexpr char kDesktopModuleFile[] = "libkrn_desktop.so";

// The module's one exported function: takes the host, gives the module's
// table (nullptr when `host` is of another version).
constexpr char kDesktopModuleEntry[] = "krn_desktop_module";

// What the module calls in the program.
struct DesktopHost {
  int version = kDesktopInterfaceVersion;
  void (*note)(std::string_view utf8Line);
  void (*raise)(int number, std::source_location where);  // does not return
  std::string_view (*windowName)(RtWindowId id);
  int (*clientPixelWidth)(RtWindowId id);
  int (*clientPixelHeight)(RtWindowId id);
  double (*pixelsToUnits)(RtWindowId id, double pixels);
  void (*resizeWindowSurface)(RtWindowId id);
  void (*drawConsole)(cairo_t* cr);
  std::string (*cp932ToUtf8)(std::string_view text);
  std::string (*utf8ToCp932)(std::string_view text);
  std::string (*hostName)(std::string_view cp932Path);  // rt::HostName
  NameFit (*fitOfName)(std::string_view utf8);          // rt::FitOfName
};

enum class DesktopDialogKind { Open, Save };

// What the program calls in the module. Each is called only after `open`
// succeeded; those but `run` act on the windows only while `run` runs.
struct DesktopModule {
  int version = kDesktopInterfaceVersion;
  // Initialises GTK on the display named in the environment; false when it
  // cannot be opened.
  bool (*open)();
  // Runs `program` on `runtime` with the three windows shown. A failure of the
  // program passes through to the caller.
  int (*run)(Runtime& runtime, const std::function<int(Runtime&)>& program);
  void (*pumpEvents)();
  void (*waitForEvents)();
  void (*wait)(int64_t microseconds);
  void (*pictureChanged)(RtWindowId id);
  PixelRect (*screenWorkArea)();
  int (*messageBox)(std::string_view text, std::string_view caption, int buttons, int icon,
                    RtWindowId owner);
  // The chooser's pick as it names it (UTF-8), or kDialogCancelled.
  std::string (*fileDialog)(DesktopDialogKind kind, std::string_view title,
                            std::string_view proposedName, std::string_view typeList,
                            std::string_view note, RtWindowId owner);
  bool (*selectPrinter)(PrinterState& p);
  void (*forgetChosenPrinter)(PrinterState& p);
  void (*sendToPrinter)(PrinterState& p, const std::string& pdfPath, std::string_view title,
                        std::source_location where);
  bool (*playEventSound)(SoundState& state, std::string_view waveFileName);
};

using DesktopModuleEntry = const DesktopModule* (*)(const DesktopHost* host);

}  // namespace rt
