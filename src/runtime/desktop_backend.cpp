#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/console.h"
#include "runtime/desktop_dialogs.h"
#include "runtime/desktop_internal.h"
#include "runtime/desktop_module.h"
#include "runtime/desktop_print.h"
#include "runtime/desktop_sound.h"
#include "runtime/windows.h"

namespace rt {

namespace {

Desktop* g_desktop = nullptr;
const DesktopHost* g_host = nullptr;

bool SameCell(const ConsoleCell& a, const ConsoleCell& b) {
  return a.byte == b.byte && a.foreground == b.foreground && a.background == b.background &&
         a.reverse == b.reverse && a.part == b.part;
}

// Redraws the console window when a cell or the cursor changed since it was
// last shown, and tells the input method where the cursor is.
void ShowConsole(Desktop& desktop) {
  const ConsoleState& console = *desktop.runtime.console;
  bool changed = console.column != desktop.shownColumn || console.row != desktop.shownRow;
  for (size_t i = 0; i < console.cells.size() && !changed; ++i) {
    changed = !SameCell(console.cells[i], desktop.shownCells[i]);
  }
  if (!changed) return;
  desktop.shownCells = console.cells;
  desktop.shownColumn = console.column;
  desktop.shownRow = console.row;
  gtk_widget_queue_draw(desktop.windows[0].area);
  const GdkRectangle cursor{console.column * kCellWidth, console.row * kCellHeight, kCellWidth,
                            kCellHeight};
  gtk_im_context_set_cursor_location(desktop.im, &cursor);
}

// The window the program activated last comes to the front, once: the program
// activates the console on every pass of its key loop, which must not take the
// focus away from other programs again and again.
void ShowActiveWindow(Desktop& desktop) {
  const RtWindowId active = desktop.runtime.windows->active;
  if (active == desktop.shownActive) return;
  desktop.shownActive = active;
  DesktopWindow& window = desktop.windows[static_cast<size_t>(active)];
  if (gtk_widget_get_visible(window.window)) gtk_window_present(GTK_WINDOW(window.window));
}

// Takes in what the window system has pending, without waiting.
void TakePendingEvents() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

gboolean EndPause(gpointer flag) {
  *static_cast<bool*>(flag) = true;
  return G_SOURCE_REMOVE;
}

}  // namespace

Desktop::Desktop(Runtime& rt) : runtime(rt) {
  for (size_t i = 0; i < windows.size(); ++i) windows[i].id = static_cast<RtWindowId>(i);
  BuildDesktopWindows(*this);
}

Desktop::~Desktop() { DestroyDesktopWindows(*this); }

const DesktopHost& Host() {
  if (!g_host) {
    std::fputs("krn: the desktop module was used before the program loaded it\n", stderr);
    std::abort();
  }
  return *g_host;
}

Desktop* TheDesktop() { return g_desktop; }

GtkWindow* DesktopWindowOf(RtWindowId id) {
  if (!g_desktop || id == RtWindowId::Printer) return nullptr;
  return GTK_WINDOW(g_desktop->windows[static_cast<size_t>(id)].window);
}

GtkWindow* DesktopMainWindow() { return DesktopWindowOf(RtWindowId::Main); }

// Whether applying `record` may change which window lies over which.
bool ChangesStacking(const AppliedWindow& applied, const WindowRecord& record) {
  return !applied.valid || applied.shown != record.shown || applied.topmost != record.topmost ||
         applied.minimised != record.minimised;
}

void ShowChanges(Desktop& desktop) {
  bool stacking = desktop.runtime.windows->active != desktop.shownActive;
  for (DesktopWindow& window : desktop.windows) {
    const WindowRecord& record = desktop.runtime.windows->windows[static_cast<size_t>(window.id)];
    stacking = stacking || ChangesStacking(window.applied, record);
    ApplyWindowRecord(desktop, window, record);
    if (window.pictureChanged) {
      window.pictureChanged = false;
      gtk_widget_queue_draw(window.area);
    }
  }
  ShowConsole(desktop);
  ShowActiveWindow(desktop);
  if (stacking) RaiseTopmostWindows(desktop);
}

void PumpDesktopEvents() {
  if (!g_desktop) return;
  ShowChanges(*g_desktop);
  TakePendingEvents();
}

PixelRect DesktopWorkArea() {
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (!monitor && gdk_display_get_n_monitors(display) > 0) {
    monitor = gdk_display_get_monitor(display, 0);
  }
  if (monitor) {
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    if (area.width > 0 && area.height > 0) return {area.x, area.y, area.width, area.height};
  }
  return {0, 0, kScreenWidth, kScreenHeight};
}

namespace {

void WaitForEvents() {
  if (!g_desktop) return;
  ShowChanges(*g_desktop);
  gtk_main_iteration_do(TRUE);
  TakePendingEvents();
}

void Wait(int64_t microseconds) {
  if (!g_desktop) return;
  ShowChanges(*g_desktop);
  bool over = false;
  const guint ms = static_cast<guint>((microseconds + 999) / 1000);
  g_timeout_add(ms, EndPause, &over);
  while (!over) gtk_main_iteration_do(TRUE);
}

void PictureChanged(RtWindowId id) {
  if (!g_desktop || id == RtWindowId::Printer || id == RtWindowId::Main) return;
  g_desktop->windows[static_cast<size_t>(id)].pictureChanged = true;
}

// Whether a session bus can be reached: named in the environment, or the
// user's bus socket where GLib looks for it.
bool SessionBusThere() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtimeFolder = std::getenv("XDG_RUNTIME_DIR");
  if (!runtimeFolder || !*runtimeFolder) return false;
  const std::string socket = std::string(runtimeFolder) + "/bus";
  return g_file_test(socket.c_str(), G_FILE_TEST_EXISTS);
}

// Without a session bus (a bare X server, a remote display) the settings store
// of GTK's dialogs and the accessibility bridge would try to reach one and say
// so on standard error at every start and dialog: they keep their settings in
// memory for the run instead. A choice of the user's own in the environment stays.
void QuietWithoutSessionBus() {
  if (SessionBusThere()) return;
  setenv("GSETTINGS_BACKEND", "memory", 0);
  setenv("NO_AT_BRIDGE", "1", 0);
}

bool Open() {
  // The program's texts and numbers do not follow the user's locale.
  gtk_disable_setlocale();
  QuietWithoutSessionBus();
  // The program places its windows and keeps two of them on top, which X11
  // (also under Wayland, through Xwayland) lets it do; Wayland alone does not.
  gdk_set_allowed_backends("x11,*");
  return gtk_init_check(nullptr, nullptr);
}

// The desktop backend drives `program` until it ends; the windows are taken
// down however it ends.
int Run(Runtime& runtime, const std::function<int(Runtime&)>& program) {
  struct Running {
    explicit Running(Runtime& runtime) : desktop(runtime) { g_desktop = &desktop; }
    ~Running() { g_desktop = nullptr; }
    Desktop desktop;
  } running(runtime);
  return program(runtime);
}

bool SelectPrinter(PrinterState& p) { return ChooseDesktopPrinter(p, DesktopMainWindow()); }

const DesktopModule kModule = {
    .open = &Open,
    .run = &Run,
    .pumpEvents = &PumpDesktopEvents,
    .waitForEvents = &WaitForEvents,
    .wait = &Wait,
    .pictureChanged = &PictureChanged,
    .screenWorkArea = &DesktopWorkArea,
    .messageBox = &DesktopMessageBox,
    .fileDialog = &DesktopFileDialog,
    .selectPrinter = &SelectPrinter,
    .forgetChosenPrinter = &ForgetChosenPrinter,
    .sendToPrinter = &SendToDesktopPrinter,
    .playEventSound = &PlayEventSound,
};

}  // namespace

}  // namespace rt

// The module's entry: the program hands over its side of the seam and takes
// the module's.
extern "C" __attribute__((visibility("default"))) const rt::DesktopModule* krn_desktop_module(
    const rt::DesktopHost* host) {
  if (!host || host->version != rt::kDesktopInterfaceVersion) return nullptr;
  rt::g_host = host;
  return &rt::kModule;
}
