// The desktop backend: the program's three windows, its message boxes and file
// dialogs on a real display through GTK 3, behind the same Rt... operations as
// the headless backend. It is chosen at start when a display is present; the
// rest of the runtime asks DesktopActive() where it must behave differently on
// a desktop (a real print dialog, real sounds, pauses that really wait).
//
// The backend itself is the desktop module (desktop_module.h), loaded by
// DesktopAvailable(): the runtime holds no GTK, and a program that never opens
// a window never loads it.
//
// Everything runs on the program's one thread: the window system's events are
// taken in between the program's steps (whenever it polls a key, reads a line,
// pauses or calls RtDoEvents) and become the same keys and events the headless
// backend takes from its script.
#pragma once

#include <functional>

#include "runtime/runtime.h"

namespace rt {

// True while the desktop backend drives the program (real windows on a
// display). False headless.
bool DesktopActive();

// Shows what the program changed (console, pictures, window sizes, captions)
// and takes in the window system's pending events without waiting. Does nothing
// when the desktop backend is not active.
void DesktopPumpEvents();

// Loads the desktop module, once; false, with the reason on standard error,
// when it cannot be loaded. Opens no display.
bool LoadDesktopModule();

// True when a display is named (DISPLAY or WAYLAND_DISPLAY), the desktop module
// loads and GTK can open the display. Initialises GTK on success; the process's
// locale is left as it is. Otherwise says why on standard error (unless no
// display is named) and the program runs without windows.
bool DesktopAvailable();

// Runs `program` on a runtime driven by the desktop backend: the three windows
// on the display opened by DesktopAvailable(), keys and mouse from the user.
// Returns the program's status, 0 when the main window was let close; a
// failure that reaches here is reported on standard error (status 1).
int RunDesktop(std::function<int(Runtime&)> program);

}  // namespace rt
