// Smoke tests of the desktop backend on a virtual X server (Xvfb, through
// xvfb-run): the program in its three real windows, and the file dialogs and a
// message box, driven with xdotool like a user and judged on screenshots.
//
// Each test runs itself again inside xvfb-run; that inner run starts the
// program in a child process and drives it: krn itself on a copy of the sample
// job named on its command line, or a small program of dialogs.
//
// The screenshots are kept in desktop-screenshots/ under the test's working
// folder (build/check/tests) for a look by eye.
#include <cairo.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "core/app.h"
#include "core/constants.h"
#include "core/control.h"
#include "files/file_dialogs.h"
#include "runtime/clock.h"
#include "runtime/console.h"
#include "runtime/desktop.h"
#include "runtime/desktop_internal.h"
#include "runtime/dialogs.h"
#include "runtime/events.h"
#include "runtime/files.h"
#include "runtime/folders.h"
#include "runtime/temp_folder.h"
#include "runtime/text.h"
#include "support/default_signals.h"
#include "support/fork_alone.h"
#include "support/pty_stream.h"
#include "support/source_tree.h"
#include "support/u8.h"
#include "support/wave_file.h"
#include "transfer/program_transfer.h"
#include "test_display.h"

namespace {

namespace fs = std::filesystem;

// Set (to the folder of the screenshots) for the run inside xvfb-run.
constexpr const char* kInsideXvfb = "KRN_DESKTOP_SMOKE_SCREENSHOTS";

using testing_support::kPatienceSeconds;

// Colours of the console and view palette as they reach the screen.
constexpr uint32_t kMenuColour = 0x00FFFF;       // console colour 13: the menu lines
constexpr uint32_t kPointNameColour = 0x000080;  // view colour 1: the point names
constexpr uint32_t kLineColour = 0x800080;       // view colour 3: the sample job's lines
constexpr uint32_t kOfferColour = 0x008000;      // console colour 4: " OK?" after a point pick
constexpr uint32_t kGuideColour = 0xFFFF00;      // the navigator's guide text area
constexpr uint32_t kBlack = 0x000000;

// ---- Programs and commands ----

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const fs::path candidate = fs::path(folder) / name;
    if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

// Standard output of a shell command.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    pclose(pipe);
  }
  return out;
}

int Run(const std::string& command) { return std::system(command.c_str()); }

void Pause(int ms) { usleep(static_cast<useconds_t>(ms) * 1000); }

double Seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

// Polls `condition` until it holds or the patience (kPatienceSeconds) has passed.
bool WaitFor(const std::function<bool()>& condition) {
  const double end = Seconds() + kPatienceSeconds;
  while (Seconds() < end) {
    if (condition()) return true;
    Pause(150);
  }
  return condition();
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// ---- Windows ----

using WindowIds = std::set<std::string>;

// The visible window of class name "krn-main", "krn-view" or "krn-nav".
std::string ProgramWindow(const std::string& name) {
  const std::vector<std::string> ids =
      Words(Output("xdotool search --onlyvisible --classname '^krn-" + name + "$' 2>/dev/null"));
  return ids.size() == 1 ? ids[0] : std::string();
}

WindowIds VisibleWindowsOf(pid_t pid) {
  const std::vector<std::string> ids = Words(
      Output("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null"));
  return {ids.begin(), ids.end()};
}

std::string WindowName(const std::string& id) {
  std::string name = Output("xdotool getwindowname " + id + " 2>/dev/null");
  while (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

// The window `find` names, waited for as it appears; empty when none appeared
// within the patience.
std::string WaitForWindow(const std::function<std::string()>& find) {
  std::string window;
  WaitFor([&] { return !(window = find()).empty(); });
  return window;
}

// "x,y" of a window on the screen.
std::string WindowPosition(const std::string& id) {
  const std::string geometry = Output("xdotool getwindowgeometry " + id + " 2>/dev/null");
  const size_t at = geometry.find("Position: ");
  if (at == std::string::npos) return {};
  return geometry.substr(at + 10, geometry.find(' ', at + 10) - at - 10);
}

// Xlib, loaded at run time (the test links no X library), on a connection of
// the test's own to the display: for what a window manager or a keyboard
// layout does, which xdotool cannot.
class Xlib {
 public:
  Xlib() : library_(dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL)) {
    if (library_) display_ = Routine<void* (*)(const char*)>("XOpenDisplay")(nullptr);
  }
  ~Xlib() {
    if (display_) Routine<int (*)(void*)>("XCloseDisplay")(display_);
    if (library_) dlclose(library_);
  }
  Xlib(const Xlib&) = delete;
  Xlib& operator=(const Xlib&) = delete;

  bool ready() const { return display_ != nullptr; }

  // What the window manager sends when the user closes a window: a
  // WM_DELETE_WINDOW message (Xvfb has no window manager). The server has
  // taken it when this returns, so that it reaches the program before what
  // the test sends afterwards.
  void RequestClose(const std::string& window) const {
    // The layout of an X ClientMessage event (XClientMessageEvent, format 32).
    struct ClientMessage {
      int type;
      unsigned long serial;
      int sendEvent;
      void* display;
      unsigned long window;
      unsigned long messageType;
      int format;
      long data[5];
    };
    union Event {
      ClientMessage message;
      long pad[24];
    } event{};
    constexpr int kClientMessage = 33;
    const unsigned long id = std::stoul(window);
    const auto intern = Routine<unsigned long (*)(void*, const char*, int)>("XInternAtom");
    event.message.type = kClientMessage;
    event.message.display = display_;
    event.message.window = id;
    event.message.messageType = intern(display_, "WM_PROTOCOLS", 0);
    event.message.format = 32;
    event.message.data[0] = static_cast<long>(intern(display_, "WM_DELETE_WINDOW", 0));
    event.message.data[1] = 0;  // CurrentTime
    Routine<int (*)(void*, unsigned long, int, long, void*)>("XSendEvent")(display_, id, 0, 0, &event);
    Sync();
  }

  // Each character of `utf8` that no key of the keyboard types is given a
  // spare key of its own, for the rest of the display's life. xdotool types
  // such a character by giving it a key for the moment of its press only, and
  // a program that reads the press later (on a busy machine) finds no
  // character on that key any more: the character is lost.
  void KeysForEveryCharacter(const std::string& utf8) const {
    using KeySym = unsigned long;
    int first = 0, last = 0;
    Routine<int (*)(void*, int*, int*)>("XDisplayKeycodes")(display_, &first, &last);
    int perKey = 0;
    KeySym* map = Routine<KeySym* (*)(void*, unsigned char, int, int*)>("XGetKeyboardMapping")(
        display_, static_cast<unsigned char>(first), last - first + 1, &perKey);
    if (!map) return;
    std::set<KeySym> typed(map, map + (last - first + 1) * perKey);
    std::vector<int> spare;  // keys without a symbol, the lowest last
    for (int key = last; key >= first; --key) {
      const KeySym* symbols = map + (key - first) * perKey;
      if (std::all_of(symbols, symbols + perKey, [](KeySym s) { return s == 0; })) spare.push_back(key);
    }
    Routine<int (*)(void*)>("XFree")(map);
    const auto change = Routine<int (*)(void*, int, int, KeySym*, int)>("XChangeKeyboardMapping");
    for (const char* at = utf8.c_str(); *at && !spare.empty(); at = g_utf8_next_char(at)) {
      // Latin-1 characters are their own key symbols; the others are marked.
      const gunichar character = g_utf8_get_char(at);
      KeySym symbol = character < 0x100 ? character : 0x1000000 | character;
      if (!typed.insert(symbol).second) continue;
      change(display_, spare.back(), 1, &symbol, 1);
      spare.pop_back();
    }
    Sync();
  }

 private:
  template <typename Function>
  Function Routine(const char* name) const {
    return reinterpret_cast<Function>(dlsym(library_, name));
  }
  void Sync() const { Routine<int (*)(void*, int)>("XSync")(display_, 0); }

  void* library_;
  void* display_ = nullptr;
};

// The window that has the keyboard focus; empty when no program's has it.
std::string FocusedWindow() {
  const std::vector<std::string> words = Words(Output("xdotool getwindowfocus 2>/dev/null"));
  return words.empty() ? std::string() : words[0];
}

// Gives `window` the keyboard focus and waits until the server has it there:
// keys sent before that would go to the window that had it.
bool FocusOn(const std::string& window) {
  return WaitFor([&] {
    if (FocusedWindow() == window) return true;
    Run("xdotool windowfocus " + window + " >/dev/null 2>&1");
    return FocusedWindow() == window;
  });
}

// Keys to a window, as typed on the keyboard once it has the focus.
void TypeKeys(const std::string& window, const std::string& keys) {
  EXPECT_TRUE(FocusOn(window)) << "window " << window << " did not get the keyboard focus";
  Run("xdotool key --delay 60 " + keys);
}

// `text` typed into the field that has the focus in `window`, once the window
// has it: a dialog focuses its field before it shows.
void TypeText(const std::string& window, const std::string& text) {
  const Xlib xlib;
  ASSERT_TRUE(xlib.ready()) << "cannot talk to the X server";
  xlib.KeysForEveryCharacter(text);
  EXPECT_TRUE(FocusOn(window)) << "window " << window << " did not get the keyboard focus";
  Run("xdotool type --delay 60 '" + text + "'");
}

// ---- Screenshots ----

struct Picture {
  cairo_surface_t* surface = nullptr;
  Picture() = default;
  explicit Picture(cairo_surface_t* s) : surface(s) {}
  Picture(Picture&& other) noexcept : surface(std::exchange(other.surface, nullptr)) {}
  Picture& operator=(Picture&& other) noexcept {
    std::swap(surface, other.surface);
    return *this;
  }
  ~Picture() {
    if (surface) cairo_surface_destroy(surface);
  }
  bool valid() const {
    return surface && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
           cairo_image_surface_get_width(surface) > 0;
  }
  int width() const { return cairo_image_surface_get_width(surface); }
  int height() const { return cairo_image_surface_get_height(surface); }
  uint32_t At(int x, int y) const {
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
  }
};

// A screenshot of a window (ImageMagick's import), kept as `file`.
Picture Screenshot(const std::string& window, const fs::path& file) {
  Run("import -silent -window " + window + " 'png24:" + file.string() + "' 2>/dev/null");
  Picture picture(cairo_image_surface_create_from_png(file.c_str()));
  if (picture.valid()) cairo_surface_flush(picture.surface);
  return picture;
}

int CountColour(const Picture& picture, uint32_t rgb) {
  int count = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) count += picture.At(x, y) == rgb;
  }
  return count;
}

// Pixels of `rgb` drawn on black, with the shades its smoothed edges take
// (the colour scaled by a factor from a quarter to one).
int CountShades(const Picture& picture, uint32_t rgb) {
  const double top = std::max({(rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF});
  int count = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const uint32_t pixel = picture.At(x, y);
      const double factor =
          std::max({(pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF}) / top;
      bool shade = factor >= 0.25 && factor <= 1.01;
      for (int shift : {16, 8, 0}) {
        const double wanted = ((rgb >> shift) & 0xFF) * factor;
        shade = shade && std::abs(((pixel >> shift) & 0xFF) - wanted) <= 8;
      }
      count += shade;
    }
  }
  return count;
}

// A dialog as GTK draws it: mostly its light face, with dark text on it. A
// dialog that is mapped but not drawn yet (under load) shows black, or only part
// of its face.
bool LooksLikeADrawnDialog(const Picture& picture) {
  if (!picture.valid()) return false;
  int light = 0, dark = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const uint32_t pixel = picture.At(x, y);
      const uint32_t parts[] = {pixel >> 16, (pixel >> 8) & 0xFF, pixel & 0xFF};
      light += *std::min_element(std::begin(parts), std::end(parts)) >= 0xD0;
      dark += *std::max_element(std::begin(parts), std::end(parts)) <= 0x60;
    }
  }
  return light * 10 >= picture.width() * picture.height() * 6 && dark >= 50;
}

bool Differ(const Picture& a, const Picture& b) {
  if (!a.valid() || !b.valid() || a.width() != b.width() || a.height() != b.height()) return true;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.At(x, y) != b.At(x, y)) return true;
    }
  }
  return false;
}

// Takes screenshots of a dialog until one shows it drawn and the same as the one
// before (so no longer being drawn), and keeps that one as `file`.
bool ScreenshotOfDrawnDialog(const std::string& dialog, const fs::path& file) {
  Picture before;
  return WaitFor([&] {
    Picture now = Screenshot(dialog, file);
    const bool drawn = LooksLikeADrawnDialog(now) && before.valid() && !Differ(now, before);
    before = std::move(now);
    return drawn;
  });
}

// ---- The program under test, in the child ----

// The child: `program` on the desktop backend in `dataFolder`.
// Its folders: the data folder current, the Windows folder and GTK's own
// files (recently used files, caches) in the test's folder.
bool EnterFolders(const std::string& dataFolder, const std::string& windowsFolder) {
  for (const char* variable : {"KRN_WINDOWS_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                               "XDG_CACHE_HOME"}) {
    setenv(variable, windowsFolder.c_str(), 1);
  }
  return chdir(dataFolder.c_str()) == 0;
}

[[noreturn]] void RunInChild(int (*program)(Runtime&), const std::string& dataFolder,
                             const std::string& windowsFolder) {
  int status = 3;
  if (EnterFolders(dataFolder, windowsFolder) && rt::DesktopAvailable()) {
    status = rt::RunDesktop(program);
  }
  std::fflush(nullptr);
  _exit(status);
}

// The program's file, read before any fork: the child only execs it.
const std::string kProgram = U8(KRN_BINARY);

// The child: krn itself, as a user starts it on a job ("krn ./SAMPLE.PRN").
// The desktop libraries (GLib, D-Bus) keep some memory until the process ends,
// which the leak checker of a sanitised build would count against krn; the
// program's own memory is checked in the headless sessions. The tests end it
// with SIGTERM, so it starts with the termination signals at their default, as
// from a terminal, whatever the test program was started with.
[[noreturn]] void RunKrnInChild(const std::string& job, const std::string& dataFolder,
                                const std::string& windowsFolder) {
  TerminationSignalsAtDefault();
  if (EnterFolders(dataFolder, windowsFolder)) {
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    execl(kProgram.c_str(), kProgram.c_str(), job.c_str(), static_cast<char*>(nullptr));
  }
  _exit(127);
}

// Ends the child when the test stops early; otherwise collects its status.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  ~Child() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  // The exit status once the child has ended; nullopt while it runs.
  std::optional<int> Ended() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) != pid_) return std::nullopt;
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  // The exit status, waited for; nullopt while the child still runs at the end
  // of the patience.
  std::optional<int> WaitForEnd() {
    std::optional<int> status;
    WaitFor([&] { return (status = Ended()).has_value(); });
    return status;
  }

 private:
  pid_t pid_;
};

// The test's source tree: data/ holds the files the program ships.
std::string ShippedFile(const std::string& name) {
  return ReadHostFile(SourceTree() + "/data/" + name);
}

// The one visible window of the child besides its three: a dialog.
std::string DialogOf(Child& child, const WindowIds& programWindows) {
  std::string dialog;
  for (const std::string& id : VisibleWindowsOf(child.pid())) {
    if (!programWindows.contains(id)) dialog = id;
  }
  return dialog;
}

// ---- The run inside xvfb-run ----

// The program running in a child, with its three windows.
struct Session {
  Child& child;
  fs::path shots;
  std::string main, view, nav;

  WindowIds ProgramWindows() const { return {main, view, nav}; }
  std::string Dialog() { return DialogOf(child, ProgramWindows()); }

  bool WaitForDialog(std::string& dialog) {
    dialog = WaitForWindow([&] { return Dialog(); });
    return !dialog.empty();
  }
  bool WaitForNoDialog() {
    return WaitFor([&] { return Dialog().empty(); });
  }
  // The console's text is smoothed: the menu's lines are counted with their shades.
  bool WaitForMenu(const char* file) {
    return WaitFor([&] {
      const Picture console = Screenshot(main, shots / file);
      return console.valid() && CountShades(console, kMenuColour) > 1200;
    });
  }
  // The sample job in the view: the names of its points and its lines.
  bool WaitForPoints(const char* file) {
    return WaitFor([&] {
      const Picture job = Screenshot(view, shots / file);
      return job.valid() && CountColour(job, kPointNameColour) >= 200 &&
             CountColour(job, kLineColour) >= 100;
    });
  }
  // The navigator with its guide text; `pictureToo`: wide enough to show the
  // menu picture beside it.
  bool WaitForNavigator(const char* file, bool pictureToo) {
    return WaitFor([&] {
      const Picture navigator = Screenshot(nav, shots / file);
      return navigator.valid() && CountColour(navigator, kGuideColour) > 2000 &&
             CountColour(navigator, kBlack) > 100 && (!pictureToo || navigator.width() > 400);
    });
  }
};

// The program's three windows, found as they appear, and its main menu asking:
// the view's caption then shows the pointer's ground position.
void FindTheThreeWindows(Session& s) {
  const std::pair<std::string, std::string*> windows[] = {
      {"main", &s.main}, {"view", &s.view}, {"nav", &s.nav}};
  for (const auto& [name, window] : windows) {
    const std::string& wanted = name;
    *window = WaitForWindow([&] { return ProgramWindow(wanted); });
    ASSERT_FALSE(window->empty()) << "the window krn-" << name << " did not appear within "
                                  << kPatienceSeconds << " s; the program "
                                  << (s.child.Ended() ? "had ended" : "still ran");
  }
  EXPECT_TRUE(WaitFor([&] { return WindowName(s.view).starts_with("X="); }))
      << "the main menu did not ask within " << kPatienceSeconds << " s: the view's caption is "
      << WindowName(s.view);
}

void ExpectTheThreeWindows(Session& s) {
  ASSERT_NO_FATAL_FAILURE(FindTheThreeWindows(s));
  EXPECT_EQ(WindowName(s.nav), U8(u8"ナビゲータ"));
  // The console shows the status header and the main menu, the navigator the
  // guide text, the view the points.
  EXPECT_TRUE(s.WaitForMenu("console-menu.png")) << "no menu on the console";
  EXPECT_TRUE(s.WaitForNavigator("navigator.png", false)) << "no guide text in the navigator";
  EXPECT_TRUE(s.WaitForPoints("view-points.png")) << "no points in the view";
}

// F3: the next window layout moves the console window and widens the navigator.
void ExpectF3ChangesTheLayout(Session& s) {
  const std::string before = WindowPosition(s.main);
  TypeKeys(s.main, "F3");
  EXPECT_TRUE(WaitFor([&] { return WindowPosition(s.main) != before; }))
      << "F3 did not change the window layout";
  EXPECT_TRUE(s.WaitForPoints("view-layout.png")) << "no points after the layout change";
  EXPECT_TRUE(s.WaitForNavigator("navigator-layout.png", true))
      << "the navigator did not widen to show its picture";
}

// Main-menu choice 11 asks in a message box whether to end; Cancel goes on.
void ExpectMenuChoiceAsksToEnd(Session& s) {
  TypeKeys(s.main, "1 1 Return");
  std::string dialog;
  ASSERT_TRUE(s.WaitForDialog(dialog)) << "choice 11 showed no message box";
  EXPECT_EQ(WindowName(dialog), U8(u8"測量ケルノ"));
  EXPECT_TRUE(ScreenshotOfDrawnDialog(dialog, s.shots / "end-message.png"))
      << "the message box was not drawn";
  TypeKeys(dialog, "Escape");
  ASSERT_TRUE(s.WaitForNoDialog());
  EXPECT_TRUE(s.WaitForMenu("console-menu-again.png")) << "no menu after the message box";
}

// A click in the view: the right button answers the typed choice as Enter does.
// It comes right after the keys, as from a user who types ahead: the program
// takes it after them, however busy it is when they come.
void ExpectRightClickInTheViewAnswers(Session& s) {
  TypeKeys(s.main, "1 1");
  Run("xdotool mousemove --sync --window " + s.view + " 300 200 click 3");
  std::string dialog;
  ASSERT_TRUE(s.WaitForDialog(dialog)) << "the right button in the view answered nothing";
  TypeKeys(dialog, "Escape");
  ASSERT_TRUE(s.WaitForNoDialog());
}

// ---- Where the ground lies in the view ----

struct Ground {
  double x = 0, y = 0;
};

// The points of the sample job (name, X, Y on each line).
std::vector<std::pair<std::string, Ground>> SamplePoints() {
  std::vector<std::pair<std::string, Ground>> points;
  std::istringstream lines(ShippedFile("SAMPLE.PRN"));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string name;
    Ground g;
    if (words >> name >> g.x >> g.y) points.emplace_back(name, g);
  }
  return points;
}

// The ground position the view's caption shows for the pointer at (x, y) of
// the view window: it moves the pointer there and waits for the caption to
// change from `before` (the caption at another position), then to hold still.
std::optional<Ground> GroundUnderPointer(Session& s, int x, int y, std::string& before) {
  Run("xdotool mousemove --sync --window " + s.view + " " + std::to_string(x) + " " +
      std::to_string(y));
  std::string caption;
  Ground g;
  const bool read = WaitFor([&] {
    caption = WindowName(s.view);
    if (caption == before) return false;
    Pause(300);
    return WindowName(s.view) == caption &&
           std::sscanf(caption.c_str(), "X=%lf Y=%lf", &g.x, &g.y) == 2;
  });
  before = caption;
  if (!read) return std::nullopt;
  return g;
}

// The view's mapping between window pixels and the ground, from the caption
// readings at two positions: ground Y grows to the right, ground X upwards.
struct ViewMap {
  int x0 = 0, y0 = 0;
  Ground at0;
  double perPixelX = 0;  // ground Y per pixel across
  double perPixelY = 0;  // ground X per pixel upwards

  int PixelX(const Ground& g) const { return static_cast<int>(x0 + (g.y - at0.y) / perPixelX); }
  int PixelY(const Ground& g) const { return static_cast<int>(y0 - (g.x - at0.x) / perPixelY); }
};

// The mapping from the readings at two positions, taken once the view has
// settled: a layout's resize or a redraw that the program has still to
// finish moves the ground under the pointer between two readings, so the
// pair is read again until it gives what the pair before it gave.
std::optional<ViewMap> MeasureTheView(Session& s) {
  constexpr int kX0 = 60, kY0 = 70, kX1 = 260, kY1 = 230;
  std::string caption = WindowName(s.view);
  std::optional<std::pair<Ground, Ground>> before;
  std::optional<std::pair<Ground, Ground>> read;
  const auto same = [](const Ground& a, const Ground& b) { return a.x == b.x && a.y == b.y; };
  const bool settled = WaitFor([&] {
    before = read;
    const std::optional<Ground> first = GroundUnderPointer(s, kX0, kY0, caption);
    const std::optional<Ground> second = GroundUnderPointer(s, kX1, kY1, caption);
    read.reset();
    if (first && second) read.emplace(*first, *second);
    return read && before && same(read->first, before->first) && same(read->second, before->second);
  });
  if (!settled) return std::nullopt;
  const auto& [first, second] = *read;
  return ViewMap{kX0, kY0, first, (second.y - first.y) / (kX1 - kX0), (first.x - second.x) / (kY1 - kY0)};
}

// "width height" of a window.
std::pair<int, int> WindowSize(const std::string& id) {
  const std::string geometry = Output("xdotool getwindowgeometry " + id + " 2>/dev/null");
  const size_t at = geometry.find("Geometry: ");
  int width = 0, height = 0;
  if (at != std::string::npos) std::sscanf(geometry.c_str() + at, "Geometry: %dx%d", &width, &height);
  return {width, height};
}

// Command 12 asks for a point: the left button on a point of the view offers
// it with " OK?" at the prompt; Enter takes it, Enter again keeps the range.
void ExpectALeftClickPicksAPoint(Session& s) {
  const std::optional<ViewMap> map = MeasureTheView(s);
  ASSERT_TRUE(map) << "the view's caption showed no ground position";
  ASSERT_GT(map->perPixelX, 0);
  ASSERT_GT(map->perPixelY, 0);
  // The point nearest the middle of the view.
  const auto [width, height] = WindowSize(s.view);
  int bestX = -1, bestY = -1;
  double bestDistance = 1e300;
  for (const auto& [name, g] : SamplePoints()) {
    const int x = map->PixelX(g), y = map->PixelY(g);
    const double distance = std::hypot(x - width / 2.0, y - height / 2.0);
    if (distance < bestDistance) bestDistance = distance, bestX = x, bestY = y;
  }
  ASSERT_TRUE(bestX > 0 && bestX < width && bestY > 0 && bestY < height)
      << "no point of the job in the view (" << width << "x" << height << ")";

  TypeKeys(s.main, "1 2 Return");
  // The question waits with its option line; its colour then holds still.
  int offerBefore = -1;
  EXPECT_TRUE(WaitFor([&] {
    const Picture console = Screenshot(s.main, s.shots / "console-point-question.png");
    const int count = console.valid() ? CountShades(console, kOfferColour) : -1;
    const bool still = count == offerBefore;
    offerBefore = count;
    return still && count >= 0;
  }));
  // As a user does: the pointer rests on the point (the caption shows where)
  // before the button goes down.
  std::string caption = WindowName(s.view);
  ASSERT_TRUE(GroundUnderPointer(s, bestX, bestY, caption)) << "the caption did not follow";
  Run("xdotool click 1");
  EXPECT_TRUE(WaitFor([&] {
    const Picture console = Screenshot(s.main, s.shots / "console-point-offered.png");
    return console.valid() && CountShades(console, kOfferColour) > offerBefore + 20;
  })) << "the left button on a point offered nothing at the prompt";
  TypeKeys(s.main, "Return");
  TypeKeys(s.main, "Return");
  EXPECT_TRUE(s.WaitForMenu("console-menu-after-pick.png")) << "no menu after the point pick";
}

// One step of the wheel over the view zooms it: the ground per pixel changes.
void ExpectAWheelStepZoomsTheView(Session& s) {
  const std::optional<ViewMap> before = MeasureTheView(s);
  ASSERT_TRUE(before) << "the view's caption showed no ground position";
  const Picture shown = Screenshot(s.view, s.shots / "view-before-wheel.png");
  std::string caption = WindowName(s.view);
  ASSERT_TRUE(GroundUnderPointer(s, 200, 150, caption)) << "the caption did not follow";
  Run("xdotool click 4");
  EXPECT_TRUE(WaitFor([&] {
    const Picture now = Screenshot(s.view, s.shots / "view-after-wheel.png");
    return now.valid() && Differ(now, shown);
  })) << "the view did not change after a wheel step";
  const std::optional<ViewMap> after = MeasureTheView(s);
  ASSERT_TRUE(after) << "the view's caption showed no ground position after the wheel";
  EXPECT_GT(std::abs(after->perPixelX / before->perPixelX - 1), 0.05)
      << before->perPixelX << " -> " << after->perPixelX;
  EXPECT_TRUE(s.WaitForMenu("console-menu-after-wheel.png")) << "no menu after the wheel";
}

// Closing the view or the navigator does nothing. Closing the main window
// asks; Cancel keeps the program running, OK ends it and removes its work
// files.
void ExpectClosingTheMainWindowAsks(Session& s, const Xlib& xlib, const TempFolder& data) {
  // The program takes the requests in turn: once the main window's question
  // shows, it has taken the view's and the navigator's, which left both
  // windows open and asked nothing.
  xlib.RequestClose(s.view);
  xlib.RequestClose(s.nav);
  xlib.RequestClose(s.main);
  std::string dialog;
  ASSERT_TRUE(s.WaitForDialog(dialog)) << "closing the main window asked nothing";
  EXPECT_EQ(VisibleWindowsOf(s.child.pid()), (WindowIds{s.main, s.view, s.nav, dialog}));
  EXPECT_EQ(WindowName(dialog), U8(u8"測量ケルノ君"));
  EXPECT_TRUE(ScreenshotOfDrawnDialog(dialog, s.shots / "close-question.png"))
      << "the close question was not drawn";
  TypeKeys(dialog, "Escape");
  ASSERT_TRUE(s.WaitForNoDialog());
  EXPECT_EQ(ProgramWindow("main"), s.main);

  // The work files lie in the program's own folder of the data folder.
  fs::path work;
  for (const auto& entry : fs::directory_iterator(data.path())) {
    if (entry.path().filename().string().starts_with(".krn-work-")) work = entry.path();
  }
  ASSERT_TRUE(fs::exists(work / "PRINTR.DAT"));
  // Asked again: Cancel went on with the program.
  xlib.RequestClose(s.main);
  ASSERT_TRUE(s.WaitForDialog(dialog)) << "the program did not go on after Cancel";
  TypeKeys(dialog, "Return");
  const std::optional<int> status = s.child.WaitForEnd();
  ASSERT_TRUE(status) << "OK did not end the program";
  EXPECT_EQ(*status, 0);
  EXPECT_FALSE(fs::exists(work));  // gone with the work files
}

void DriveTheProgram(const fs::path& shots) {
  TempFolder data;
  TempFolder windowsFolder;
  WriteHostFile(data / "KRN2000.lst", ShippedFile("KRN2000.lst"));
  WriteHostFile(data / "krn2000.svg", ShippedFile("krn2000.svg"));
  WriteHostFile(data / "SAMPLE.PRN", ShippedFile("SAMPLE.PRN"));
  WriteHostFile(data / "SAMPLE.SEN", ShippedFile("SAMPLE.SEN"));
  const pid_t pid = ForkAlone();
  ASSERT_GE(pid, 0);
  if (pid == 0) RunKrnInChild("./SAMPLE.PRN", data.path(), windowsFolder.path());
  Child child(pid);
  Session session{child, shots, {}, {}, {}};
  const Xlib xlib;
  ASSERT_TRUE(xlib.ready()) << "cannot talk to the X server";

  ASSERT_NO_FATAL_FAILURE(ExpectTheThreeWindows(session));
  ASSERT_NO_FATAL_FAILURE(ExpectF3ChangesTheLayout(session));
  ASSERT_NO_FATAL_FAILURE(ExpectMenuChoiceAsksToEnd(session));
  ASSERT_NO_FATAL_FAILURE(ExpectRightClickInTheViewAnswers(session));
  ASSERT_NO_FATAL_FAILURE(ExpectALeftClickPicksAPoint(session));
  ASSERT_NO_FATAL_FAILURE(ExpectAWheelStepZoomsTheView(session));
  ExpectClosingTheMainWindowAsks(session, xlib, data);
}

// ---- Where windows stand ----

// A window's place and size on the screen, in pixels.
struct Frame {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Frame&) const = default;
};

Frame FrameOf(const std::string& id) {
  Frame f;
  const std::string position = WindowPosition(id);
  std::sscanf(position.c_str(), "%d,%d", &f.left, &f.top);
  std::tie(f.width, f.height) = WindowSize(id);
  return f;
}

std::string Describe(const Frame& f) {
  return std::to_string(f.width) + "x" + std::to_string(f.height) + "+" + std::to_string(f.left) +
         "+" + std::to_string(f.top);
}

// The size of the display's screen.
std::pair<int, int> ScreenSize() {
  int width = 0, height = 0;
  std::sscanf(Output("xdotool getdisplaygeometry 2>/dev/null").c_str(), "%d %d", &width, &height);
  return {width, height};
}

bool OnTheScreen(const Frame& f) {
  const auto [width, height] = ScreenSize();
  return f.left >= 0 && f.top >= 0 && f.left + f.width <= width && f.top + f.height <= height &&
         f.width > 0 && f.height > 0;
}

// ---- The dialogs, in a small program of their own ----

// The name field of each save dialog as it stood when the dialog was answered
// (UTF-8), one a line. A file dialog's answer comes as two responses.
std::string g_nameFields;

gboolean NoteTheNameField(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
  GtkWidget* dialog = GTK_WIDGET(g_value_get_object(&values[0]));
  constexpr char kNoted[] = "krn-test-noted";
  if (GTK_IS_FILE_CHOOSER(dialog) && !g_object_get_data(G_OBJECT(dialog), kNoted) &&
      gtk_file_chooser_get_action(GTK_FILE_CHOOSER(dialog)) == GTK_FILE_CHOOSER_ACTION_SAVE) {
    g_object_set_data(G_OBJECT(dialog), kNoted, dialog);
    GtkWidget* field = rt::FileChooserNameField(dialog);
    g_nameFields += field ? gtk_entry_get_text(GTK_ENTRY(field)) : "(no name field)";
    g_nameFields += '\n';
  }
  return TRUE;
}

// `note` called at each answer of every dialog, before the dialog acts on it.
void NoteAtEachAnswer(GSignalEmissionHook note) {
  gpointer dialogClass = g_type_class_ref(GTK_TYPE_DIALOG);
  g_signal_add_emission_hook(g_signal_lookup("response", GTK_TYPE_DIALOG), 0, note, nullptr, nullptr);
  g_type_class_unref(dialogClass);
}

void NoteTheNameFieldAtEachAnswer() { NoteAtEachAnswer(NoteTheNameField); }

// Asks what the file menus ask, and writes the answers (CP932) to
// "answers.txt", one a line, and the save dialogs' name fields to "fields.txt".
int AskThroughDialogs(Runtime&) {
  NoteTheNameFieldAtEachAnswer();
  std::string answers;
  answers += RtFileSaveDialog("ﾌｧｲﾙ書込", "NEW.PRN", "(*.PRN,);(*.TXT)") + "\n";
  // Names typed with their extension over the selected stem of the proposal.
  answers += RtFileSaveDialog("ﾌｧｲﾙ書込", "SAMPLE.Y", "(*.Y)") + "\n";
  answers += RtFileSaveDialog("ﾌｧｲﾙ書込", "SAMPLE.SIM", "標準(*.SIM)") + "\n";
  answers += RtFileSaveDialog("ﾌｧｲﾙ書込", "SAMPLE.SIM", "標準(*.SIM)") + "\n";
  const std::string types = "(*.PRN);ケルノ(*.PRN);標準(*.SIM);(*.*)";
  answers += RtFileOpenDialog("ﾌｧｲﾙ読込", "JOB.PRN", types) + "\n";
  answers += RtFileOpenDialog("ﾌｧｲﾙ読込", "JOB.PRN", types) + "\n";
  answers += std::to_string(RtMessageBox("ハードコピーします", "ダイナミックビュー",
                                         kButtonsOkCancel, kIconInformation)) +
             "\n";
  // A question whose OK drops work has Cancel for its default button.
  answers += std::to_string(RtMessageBox("保存せずに終了しますか", "測量ケルノ君",
                                         kButtonsOkCancelCancelDefault, kIconWarning)) +
             "\n";
  WriteHostFile("answers.txt", answers);
  WriteHostFile("fields.txt", g_nameFields);
  return 0;
}

// Waits for the next dialog of the child and checks its caption (UTF-8).
std::string NextDialog(Child& child, const WindowIds& programWindows, const std::string& caption) {
  const std::string dialog = WaitForWindow([&] {
    const std::string shown = DialogOf(child, programWindows);
    return !shown.empty() && WindowName(shown) == caption ? shown : std::string();
  });
  EXPECT_FALSE(dialog.empty()) << "no dialog \"" << caption << "\"";
  return dialog;
}

void Answer(Child& child, const WindowIds& programWindows, const std::string& dialog,
            const std::string& keys) {
  TypeKeys(dialog, keys);
  EXPECT_TRUE(WaitFor([&] { return DialogOf(child, programWindows) != dialog; }));
}

// The dialog is drawn (kept as `file`) and lies wholly on the screen.
void ExpectDrawnOnTheScreen(const std::string& dialog, const fs::path& file) {
  EXPECT_TRUE(ScreenshotOfDrawnDialog(dialog, file)) << file.filename() << " was not drawn";
  EXPECT_TRUE(WaitFor([&] { return OnTheScreen(FrameOf(dialog)); }))
      << file.filename() << " at " << Describe(FrameOf(dialog)) << " off the screen";
}

// A small program of dialogs run in a child, in a data folder of its own, with
// the main window it opens.
struct DialogsInAChild {
  TempFolder data;
  TempFolder windowsFolder;
  std::optional<Child> child;
  WindowIds programWindows;

  void Start(int (*program)(Runtime&)) {
    const pid_t pid = ForkAlone();
    ASSERT_GE(pid, 0);
    if (pid == 0) RunInChild(program, data.path(), windowsFolder.path());
    child.emplace(pid);
    const std::string main = WaitForWindow([] { return ProgramWindow("main"); });
    ASSERT_FALSE(main.empty()) << "the main window did not appear within " << kPatienceSeconds << " s";
    programWindows = {main};
  }
  // The next save dialog, which the test fails without.
  std::string NextSaveDialog() { return Next(U8(u8"ﾌｧｲﾙ書込")); }
  // The next dialog of the caption, which the test fails without.
  std::string Next(const std::string& caption) { return NextDialog(*child, programWindows, caption); }
  // The window that comes over `dialog` (a question or refusal it asks in),
  // which the test fails without.
  std::string Over(const std::string& dialog) {
    WindowIds besides = programWindows;
    besides.insert(dialog);
    const std::string box = WaitForWindow([&] { return DialogOf(*child, besides); });
    EXPECT_FALSE(box.empty()) << "nothing came over the dialog within " << kPatienceSeconds << " s";
    return box;
  }
  // `typed` typed into the dialog's name field and sent with Enter while the
  // dialog stays: the window that comes over it (Over).
  std::string SendForWhatComesOver(const std::string& dialog, const std::string& typed) {
    TypeText(dialog, typed);
    TypeKeys(dialog, "Return");
    return Over(dialog);
  }
  // `typed` typed into the dialog's name field, then `keys`.
  void Reply(const std::string& dialog, const std::string& typed, const std::string& keys) {
    if (!typed.empty()) TypeText(dialog, typed);
    Answer(*child, programWindows, dialog, keys);
  }
  // The program has ended well.
  void ExpectEnded() {
    const std::optional<int> status = child->WaitForEnd();
    ASSERT_TRUE(status) << "the program did not end within " << kPatienceSeconds << " s";
    EXPECT_EQ(*status, 0);
  }
};

void DriveTheDialogs(const fs::path& shots) {
  DialogsInAChild run;
  const TempFolder& data = run.data;
  WriteHostFile(data / "JOB.PRN", "1,A1,300.000,250.000,0.000\r\n");
  ASSERT_NO_FATAL_FAILURE(run.Start(AskThroughDialogs));

  // The save dialog proposes the job's name: Enter takes it.
  std::string dialog = run.NextSaveDialog();
  ASSERT_FALSE(dialog.empty());
  ExpectDrawnOnTheScreen(dialog, shots / "save-dialog.png");
  run.Reply(dialog, "", "Return");
  // A name typed with its extension over the selected stem: the field shows it
  // once, as it is saved.
  for (const std::string& typed : {U8(u8"DAY.Y"), U8(u8"DAY.sim"), U8(u8"山田邸.SIM")}) {
    dialog = run.NextSaveDialog();
    ASSERT_FALSE(dialog.empty());
    EXPECT_TRUE(ScreenshotOfDrawnDialog(dialog, shots / "save-dialog-typed.png"));
    run.Reply(dialog, typed, "Return");
  }
  // The open dialog proposes the existing job file: Enter opens it.
  dialog = run.Next(U8(u8"ﾌｧｲﾙ読込"));
  ASSERT_FALSE(dialog.empty());
  ExpectDrawnOnTheScreen(dialog, shots / "open-dialog.png");
  run.Reply(dialog, "", "Return");
  // Escape cancels.
  dialog = run.Next(U8(u8"ﾌｧｲﾙ読込"));
  ASSERT_FALSE(dialog.empty());
  run.Reply(dialog, "", "Escape");
  // The message box: Enter is OK.
  dialog = run.Next(U8(u8"ダイナミックビュー"));
  ASSERT_FALSE(dialog.empty());
  ExpectDrawnOnTheScreen(dialog, shots / "message-box.png");
  run.Reply(dialog, "", "Return");
  // The question that drops work: Enter is Cancel.
  dialog = run.Next(U8(u8"測量ケルノ君"));
  ASSERT_FALSE(dialog.empty());
  run.Reply(dialog, "", "Return");

  ASSERT_NO_FATAL_FAILURE(run.ExpectEnded());
  const std::string expected = data / "NEW.PRN" + "\n" + data / "DAY.Y" + "\n" + data / "DAY.sim" +
                               "\n" + data / "山田邸.SIM" + "\n" + data / "JOB.PRN" + "\n" +
                               std::string(kDialogCancelled) + "\n0\n1\n";
  EXPECT_EQ(ReadHostFile(data / "answers.txt"), expected);
  EXPECT_EQ(ReadHostFile(data / "fields.txt"), U8(u8"NEW.PRN\nDAY.Y\nDAY.sim\n山田邸.SIM\n"));
}

// ---- A name the save refuses ----

// The texts of every label of each file dialog and message box as it stood
// when first answered (UTF-8), one dialog a line.
std::string g_dialogTexts;

void CollectLabelTexts(GtkWidget* widget, gpointer texts) {
  auto& collected = *static_cast<std::string*>(texts);
  if (GTK_IS_LABEL(widget) && gtk_widget_get_visible(widget)) {
    collected += gtk_label_get_text(GTK_LABEL(widget));
    collected += ' ';
  }
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), CollectLabelTexts, texts);
}

gboolean NoteTheLabels(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
  GtkWidget* dialog = GTK_WIDGET(g_value_get_object(&values[0]));
  constexpr char kNoted[] = "krn-test-labels-noted";
  if ((GTK_IS_FILE_CHOOSER(dialog) || GTK_IS_MESSAGE_DIALOG(dialog)) &&
      !g_object_get_data(G_OBJECT(dialog), kNoted)) {
    g_object_set_data(G_OBJECT(dialog), kNoted, dialog);
    std::string texts;
    CollectLabelTexts(dialog, &texts);
    std::replace(texts.begin(), texts.end(), '\n', ' ');
    g_dialogTexts += texts + '\n';
  }
  return TRUE;
}

// The save dialog of `app`'s job, as a save from the coordinate-file menu asks
// it; the path chosen goes to "chosen.txt", and what the test's hooks noted
// meanwhile (`noted`, read at the end) to `file`.
int ShowTheSaveDialog(App& app, const char* file, const std::string& noted) {
  ShowSaveFileDialog(app);
  WriteHostFile("chosen.txt", app.job.ChosenFilePath);
  WriteHostFile(file, noted);
  return 0;
}

// The save of a job without a name; the dialogs' texts go to "labels.txt".
int SaveAJobWithoutAName(Runtime& runtime) {
  NoteAtEachAnswer(NoteTheLabels);
  App app(runtime);
  app.job.FileExtension = ".SIM";
  return ShowTheSaveDialog(app, "labels.txt", g_dialogTexts);
}

// A name of the extension alone is refused on the console, and the dialog that
// asks again, covering the console, shows why.
void DriveARefusedName(const fs::path& shots) {
  DialogsInAChild run;
  ASSERT_NO_FATAL_FAILURE(run.Start(SaveAJobWithoutAName));
  const TempFolder& data = run.data;

  std::string dialog = run.NextSaveDialog();
  ASSERT_FALSE(dialog.empty());
  EXPECT_TRUE(ScreenshotOfDrawnDialog(dialog, shots / "save-dialog-no-name.png"));
  run.Reply(dialog, ".SIM", "Return");
  dialog = run.NextSaveDialog();
  ASSERT_FALSE(dialog.empty());
  ExpectDrawnOnTheScreen(dialog, shots / "save-dialog-refused-name.png");
  run.Reply(dialog, "", "Escape");

  ASSERT_NO_FATAL_FAILURE(run.ExpectEnded());
  EXPECT_EQ(ReadHostFile(data / "chosen.txt"), "");
  std::istringstream dialogs(ReadHostFile(data / "labels.txt"));
  std::string first, second;
  std::getline(dialogs, first);
  std::getline(dialogs, second);
  const std::string refusal = U8(u8"ファイル名がありません。名を変更してください");
  EXPECT_EQ(first.find(refusal), std::string::npos) << first;
  EXPECT_NE(second.find(refusal), std::string::npos) << second;
  EXPECT_NE(second.find(data / ".SIM"), std::string::npos) << second;
}

// ---- A new name the folder's save lock refuses ----

// The save of the job 山田邸; the name fields go to "fields.txt".
int SaveTheJobUnderANewName(Runtime& runtime) {
  NoteTheNameFieldAtEachAnswer();
  App app(runtime);
  app.shell.JobFolder = RtCurDir() + "/";
  app.settings.ZA = rt::Utf8ToCp932(U8(u8"山田邸"));
  app.job.FileExtension = ".PRN";
  return ShowTheSaveDialog(app, "fields.txt", g_nameFields);
}

// NEU.PRN typed while another program holds the folder's save lock is refused;
// the dialog that asks again proposes NEU.PRN, not the job's own name, and
// Enter there, the lock given up meanwhile, takes it.
void DriveANameTheLockRefused(const fs::path& shots) {
  DialogsInAChild run;
  ASSERT_NO_FATAL_FAILURE(run.Start(SaveTheJobUnderANewName));
  const TempFolder& data = run.data;
  // Taken after the fork: the child holds no copy of it.
  const int folder = open(data.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(flock(folder, LOCK_EX | LOCK_NB), 0);

  std::string dialog = run.NextSaveDialog();
  ASSERT_FALSE(dialog.empty());
  run.Reply(dialog, "NEU.PRN", "Return");
  dialog = run.NextSaveDialog();
  ASSERT_FALSE(dialog.empty());
  close(folder);
  EXPECT_TRUE(ScreenshotOfDrawnDialog(dialog, shots / "save-dialog-after-the-lock.png"));
  run.Reply(dialog, "", "Return");

  ASSERT_NO_FATAL_FAILURE(run.ExpectEnded());
  EXPECT_EQ(ReadHostFile(data / "chosen.txt"), data / "NEU.PRN");
  EXPECT_EQ(ReadHostFile(data / "fields.txt"), "NEU.PRN\nNEU.PRN\n");
  EXPECT_FALSE(fs::exists(data / U8(u8"山田邸.PRN")));
}

// ---- A name the save completes with the job's extension ----

// What each save dialog proposed and was answered with, and each message box's
// caption, words and answer (UTF-8), one a line, in the order they were shown.
// The chooser's own question over a name it returns is noted by what it is.
std::string g_questions;

std::string NameFieldOf(GtkWidget* dialog) {
  GtkWidget* field = rt::FileChooserNameField(dialog);
  return field ? gtk_entry_get_text(GTK_ENTRY(field)) : "(no name field)";
}

gboolean NoteTheProposal(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
  GtkWidget* widget = GTK_WIDGET(g_value_get_object(&values[0]));
  if (GTK_IS_FILE_CHOOSER_DIALOG(widget)) g_questions += "proposed " + NameFieldOf(widget) + "\n";
  return TRUE;
}

gboolean NoteTheAnswer(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
  GtkWidget* dialog = GTK_WIDGET(g_value_get_object(&values[0]));
  const int response = g_value_get_int(&values[1]);
  constexpr char kNoted[] = "krn-test-answer-noted";
  if (g_object_get_data(G_OBJECT(dialog), kNoted)) return TRUE;  // a chooser answers twice
  g_object_set_data(G_OBJECT(dialog), kNoted, dialog);
  if (GTK_IS_FILE_CHOOSER(dialog)) {
    g_questions += "answered " + NameFieldOf(dialog) + "\n";
    return TRUE;
  }
  const bool ok = response == GTK_RESPONSE_OK || response == GTK_RESPONSE_ACCEPT;
  GtkWindow* parent = gtk_window_get_transient_for(GTK_WINDOW(dialog));
  if (parent && GTK_IS_FILE_CHOOSER(parent)) {
    g_questions += std::string("the chooser's question -> ") + (ok ? "OK" : "Cancel") + "\n";
    return TRUE;
  }
  gchar* text = nullptr;
  g_object_get(dialog, "text", &text, nullptr);
  const char* caption = gtk_window_get_title(GTK_WINDOW(dialog));
  g_questions += std::string("box ") + (caption ? caption : "") + ": " + (text ? text : "") +
                 (ok ? " -> OK" : " -> Cancel") + "\n";
  g_free(text);
  return TRUE;
}

// Two saves of the job SAMPLE.PRN, as the coordinate-file menu writes it: each
// writes "today" into the file chosen. In the data folder: the dialogs and
// boxes (NoteTheAnswer) in "questions.txt", the paths chosen in "chosen.txt".
int SaveTwiceOverDay(Runtime& runtime) {
  g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, NoteTheProposal, nullptr,
                             nullptr);
  NoteAtEachAnswer(NoteTheAnswer);
  App app(runtime);
  app.shell.JobFolder = RtCurDir() + "/";
  app.settings.ZA = "SAMPLE";
  app.job.FileExtension = ".PRN";
  std::string chosen;
  for (int save = 0; save < 2; ++save) {
    ShowSaveFileDialog(app);
    chosen += app.job.ChosenFilePath + "\n";
    if (app.job.ChosenFilePath.empty()) continue;
    OpenOutputFileFresh(app);
    RtPrintToFile(core::kJobFile, "today");
    RtMarkComplete(core::kJobFile);
    RtClose(core::kJobFile);
    files::EndSaveInHand(app);
  }
  WriteHostFile("chosen.txt", chosen);
  WriteHostFile("questions.txt", g_questions);
  return 0;
}

// The save dialog answered with the stem "DAY" where yesterday's DAY.PRN
// stands asks the program's question over DAY.PRN, as a terminal does: Cancel,
// the default, keeps the file as it was and the same dialog asks again; OK
// replaces it. "DAY.PRN" typed whole is asked once, by the chooser alone.
void DriveAStemOfAFileThatStands(const fs::path& shots) {
  DialogsInAChild run;
  const TempFolder& data = run.data;
  const std::string yesterday = "1,P1,100.000,200.000,0.000\r\n";
  WriteHostFile(data / "DAY.PRN", yesterday);
  ASSERT_NO_FATAL_FAILURE(run.Start(SaveTwiceOverDay));
  const std::string question = U8(u8"測量ケルノ君");

  std::string dialog = run.NextSaveDialog();
  ASSERT_FALSE(dialog.empty());
  TypeKeys(dialog, "ctrl+a");
  run.Reply(dialog, "DAY", "Return");
  dialog = run.Next(question);
  ASSERT_FALSE(dialog.empty());
  EXPECT_TRUE(ScreenshotOfDrawnDialog(dialog, shots / "save-stem-question.png"));
  run.Reply(dialog, "", "Return");
  dialog = run.NextSaveDialog();
  ASSERT_FALSE(dialog.empty());
  EXPECT_EQ(ReadHostFile(data / "DAY.PRN"), yesterday);
  TypeKeys(dialog, "ctrl+a");
  run.Reply(dialog, "DAY", "Return");
  dialog = run.Next(question);
  ASSERT_FALSE(dialog.empty());
  run.Reply(dialog, "", "shift+Tab Return");

  // The chooser's own question stands over the chooser, which stays.
  dialog = run.NextSaveDialog();
  ASSERT_FALSE(dialog.empty());
  EXPECT_EQ(ReadHostFile(data / "DAY.PRN"), "today\r\n");
  TypeKeys(dialog, "ctrl+a");
  const std::string chooserQuestion = run.SendForWhatComesOver(dialog, "DAY.PRN");
  ASSERT_FALSE(chooserQuestion.empty()) << "the chooser did not ask over DAY.PRN";
  run.Reply(chooserQuestion, "", "Return");

  ASSERT_NO_FATAL_FAILURE(run.ExpectEnded());
  EXPECT_EQ(ReadHostFile(data / "chosen.txt"), data / "DAY.PRN\n" + data / "DAY.PRN\n");
  EXPECT_EQ(ReadHostFile(data / "DAY.PRN"), "today\r\n");
  const std::string asked = U8(u8"box 測量ケルノ君: DAY.PRN はすでにあります。上書きしますか");
  EXPECT_EQ(ReadHostFile(data / "questions.txt"),
            "proposed SAMPLE.PRN\nanswered DAY\n" + asked + " -> Cancel\n" +
                "proposed SAMPLE.PRN\nanswered DAY\n" + asked + " -> OK\n" +
                "proposed DAY.PRN\nanswered DAY.PRN\nthe chooser's question -> OK\n");
}

// A name typed with 〜 where the file stands spelt with ～, as the program made
// it from that name the day before (or as a colleague's program named it): the
// chooser sees no file of the name typed and does not ask, so the program asks
// its own question over the file it would replace. Cancel keeps the file and
// the dialog asks again; OK replaces it, and no file spelt with 〜 is made. The
// name typed as the file is spelt is asked by the chooser alone.
void DriveANameSpeltOtherwiseThanTheFileThatStands(const fs::path& shots) {
  DialogsInAChild run;
  const TempFolder& data = run.data;
  const std::string yesterday = "1,P1,100.000,200.000,0.000\r\n";
  const std::string standing = data / U8(u8"DAY～3.PRN");
  WriteHostFile(standing, yesterday);
  ASSERT_NO_FATAL_FAILURE(run.Start(SaveTwiceOverDay));
  const std::string question = U8(u8"測量ケルノ君");

  std::string dialog = run.NextSaveDialog();
  ASSERT_FALSE(dialog.empty());
  TypeKeys(dialog, "ctrl+a");
  run.Reply(dialog, U8(u8"DAY〜3.PRN"), "Return");
  dialog = run.Next(question);
  ASSERT_FALSE(dialog.empty()) << "nothing asked before DAY～3.PRN was replaced";
  EXPECT_TRUE(ScreenshotOfDrawnDialog(dialog, shots / "save-other-spelling-question.png"));
  run.Reply(dialog, "", "Return");
  dialog = run.NextSaveDialog();
  ASSERT_FALSE(dialog.empty());
  EXPECT_EQ(ReadHostFile(standing), yesterday);
  TypeKeys(dialog, "ctrl+a");
  run.Reply(dialog, U8(u8"DAY〜3.PRN"), "Return");
  dialog = run.Next(question);
  ASSERT_FALSE(dialog.empty());
  run.Reply(dialog, "", "shift+Tab Return");

  dialog = run.NextSaveDialog();
  ASSERT_FALSE(dialog.empty());
  EXPECT_EQ(ReadHostFile(standing), "today\r\n");
  TypeKeys(dialog, "ctrl+a");
  const std::string chooserQuestion = run.SendForWhatComesOver(dialog, U8(u8"DAY～3.PRN"));
  ASSERT_FALSE(chooserQuestion.empty()) << "the chooser did not ask over DAY～3.PRN";
  run.Reply(chooserQuestion, "", "Return");

  ASSERT_NO_FATAL_FAILURE(run.ExpectEnded());
  EXPECT_FALSE(fs::exists(data / U8(u8"DAY〜3.PRN")));
  const std::string asked = U8(u8"box 測量ケルノ君: DAY～3.PRN はすでにあります。上書きしますか");
  EXPECT_EQ(ReadHostFile(data / "questions.txt"),
            "proposed SAMPLE.PRN\nanswered " + U8(u8"DAY〜3.PRN") + "\n" + asked + " -> Cancel\n" +
                "proposed SAMPLE.PRN\nanswered " + U8(u8"DAY〜3.PRN") + "\n" + asked + " -> OK\n" +
                "proposed " + U8(u8"DAY～3.PRN") + "\nanswered " + U8(u8"DAY～3.PRN") +
                "\nthe chooser's question -> OK\n");
}

// ---- A job's folder that is gone ----

// The folder each file dialog showed when it was answered (UTF-8), one a line.
std::string g_dialogFolders;

gboolean NoteTheFolder(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
  GtkWidget* dialog = GTK_WIDGET(g_value_get_object(&values[0]));
  constexpr char kNoted[] = "krn-test-folder-noted";
  if (GTK_IS_FILE_CHOOSER(dialog) && !g_object_get_data(G_OBJECT(dialog), kNoted)) {
    g_object_set_data(G_OBJECT(dialog), kNoted, dialog);
    char* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog));
    g_dialogFolders += folder ? folder : "(none)";
    g_dialogFolders += '\n';
    g_free(folder);
  }
  return TRUE;
}

// The job's folder "job" is removed while the program is in it, as when the
// server behind it went away, and the save dialog of the job NEW.PRN opens. In
// the data folder: the path chosen ("chosen.txt"), the folder the dialog showed
// ("folders.txt") and the console's rows ("console.txt"); the home folder is
// the data folder's "home".
int SaveWhereTheJobsFolderIsGone(Runtime&) {
  NoteAtEachAnswer(NoteTheFolder);
  const std::string data = fs::current_path().string();
  setenv("HOME", (data + "/home").c_str(), 1);
  fs::create_directory(data + "/home");
  fs::create_directory(data + "/job");
  RtChdir("job");
  fs::remove(data + "/job");
  const std::string chosen = RtFileSaveDialog("ﾌｧｲﾙ書込", "NEW.PRN", "(*.PRN,);(*.TXT)");
  std::string console;
  for (int row = 0; row < 39; ++row) {
    std::string cells;
    for (int column = 0; column < 63; ++column) cells += static_cast<char>(RtScreenChar(column, row));
    console += rt::Cp932ToUtf8(cells) + "\n";
  }
  WriteHostFile(data + "/chosen.txt", rt::Cp932ToUtf8(chosen));
  WriteHostFile(data + "/folders.txt", g_dialogFolders);
  WriteHostFile(data + "/console.txt", console);
  return 0;
}

// Where the job's folder is gone, the save dialog opens in the home folder,
// not on the root folder, and the console says why; Enter saves the name
// proposed there.
void DriveASaveWhereTheJobsFolderIsGone(const fs::path& shots) {
  DialogsInAChild run;
  ASSERT_NO_FATAL_FAILURE(run.Start(SaveWhereTheJobsFolderIsGone));
  const TempFolder& data = run.data;
  const std::string dialog = run.NextSaveDialog();
  ASSERT_FALSE(dialog.empty());
  EXPECT_TRUE(ScreenshotOfDrawnDialog(dialog, shots / "save-dialog-job-folder-gone.png"));
  run.Reply(dialog, "", "Return");

  ASSERT_NO_FATAL_FAILURE(run.ExpectEnded());
  EXPECT_EQ(ReadHostFile(data / "folders.txt"), data / "home\n");
  EXPECT_EQ(ReadHostFile(data / "chosen.txt"), data / "home/NEW.PRN");
  const std::string console = ReadHostFile(data / "console.txt");
  EXPECT_NE(console.find(U8(u8" 仕事のフォルダに届きません（消されたか、接続が切れています）。")),
            std::string::npos)
      << console;
  EXPECT_NE(console.find(U8(u8" ホームフォルダ ") + data / U8(u8"home で開きます。")), std::string::npos)
      << console;
}

// ---- A folder named with a letter CP932 takes one way ----

// The folder the dialogs below propose, as the system names it: with 〜
// (U+301C), whose CP932 code 0x8160 comes back as ～ (U+FF5E).
const std::string kWaveDashFolder = U8(u8"R6〜R7 現場");

// An open dialog for DAY.SIM and a save dialog for DAY.DXF, each proposing the
// file's full path in kWaveDashFolder as the program holds it. In the data
// folder: the answers (CP932, one a line) in "answers.txt", the folder each
// dialog showed in "folders.txt", and the labels of the dialogs and boxes in
// "labels.txt".
int ChooseInAWaveDashFolder(Runtime&) {
  NoteAtEachAnswer(NoteTheFolder);
  NoteAtEachAnswer(NoteTheLabels);
  // A plain literal, deliberately: the build makes it CP932, 〜 as 0x8160,
  // the program's own form of the folder's name.
  const std::string folder = RtCurDir() + "/R6〜R7 現場/";
  std::string answers;
  answers += RtFileOpenDialog("ﾌｧｲﾙ読込", folder + "DAY.SIM", "(*.SIM)") + "\n";
  answers += RtFileSaveDialog("ﾌｧｲﾙ書込", folder + "DAY.DXF", "(*.DXF)") + "\n";
  WriteHostFile("answers.txt", answers);
  WriteHostFile("folders.txt", g_dialogFolders);
  WriteHostFile("labels.txt", g_dialogTexts);
  return 0;
}

// The dialogs open in the folder named with 〜, not in one of CP932's spelling
// (～), which is not there: the open dialog with DAY.SIM picked, which Enter
// gives back; the save dialog refuses "1¥2.DXF" (¥ is CP932's "\", a folder
// separator) in words that name ¥ and asks again, and Enter saves DAY.DXF in
// that folder. Each name given back, held in CP932, leads to the folder again.
void DriveTheDialogsInAWaveDashFolder(const fs::path& shots) {
  DialogsInAChild run;
  const TempFolder& data = run.data;
  const std::string folder = data / kWaveDashFolder;
  fs::create_directory(folder);
  WriteHostFile(folder + "/DAY.SIM", "A1,100.000,200.000\r\n");
  WriteHostFile(folder + "/A.DXF", "mine\r\n");
  ASSERT_NO_FATAL_FAILURE(run.Start(ChooseInAWaveDashFolder));

  std::string dialog = run.Next(U8(u8"ﾌｧｲﾙ読込"));
  ASSERT_FALSE(dialog.empty());
  EXPECT_TRUE(ScreenshotOfDrawnDialog(dialog, shots / "open-dialog-wave-dash-folder.png"));
  run.Reply(dialog, "", "Return");
  dialog = run.NextSaveDialog();
  ASSERT_FALSE(dialog.empty());
  EXPECT_TRUE(ScreenshotOfDrawnDialog(dialog, shots / "save-dialog-wave-dash-folder.png"));
  const std::string refusal = run.SendForWhatComesOver(dialog, U8(u8"1¥2.DXF"));
  ASSERT_FALSE(refusal.empty()) << "1¥2.DXF was not refused";
  EXPECT_TRUE(ScreenshotOfDrawnDialog(refusal, shots / "save-dialog-yen-sign-refused.png"));
  run.Reply(refusal, "", "Return");
  EXPECT_EQ(run.NextSaveDialog(), dialog) << "the save dialog did not stay";
  // A tag letter, which Shift-JIS drops without a "?": the name would be A.DXF.
  TypeKeys(dialog, "ctrl+a");
  const std::string tagRefusal = run.SendForWhatComesOver(dialog, "A\xF3\xA0\x81\x81.DXF");
  ASSERT_FALSE(tagRefusal.empty()) << "a name with a tag letter was not refused";
  run.Reply(tagRefusal, "", "Return");
  EXPECT_EQ(run.NextSaveDialog(), dialog) << "the save dialog did not stay";
  TypeKeys(dialog, "ctrl+a");
  run.Reply(dialog, "DAY.DXF", "Return");

  ASSERT_NO_FATAL_FAILURE(run.ExpectEnded());
  EXPECT_EQ(ReadHostFile(data / "folders.txt"), folder + "\n" + folder + "\n");
  std::istringstream answers(ReadHostFile(data / "answers.txt"));
  std::string opened, saved;
  std::getline(answers, opened);
  std::getline(answers, saved);
  EXPECT_EQ(rt::HostPath(opened), folder + "/DAY.SIM");
  EXPECT_EQ(rt::HostPath(saved), folder + "/DAY.DXF");
  EXPECT_FALSE(fs::exists(data / U8(u8"R6～R7 現場")));
  const std::string labels = ReadHostFile(data / "labels.txt");
  const std::string yenRefused = U8(u8"「¥」は Shift-JIS で「\\」（フォルダの区切り）になるため");
  EXPECT_NE(labels.find(yenRefused), std::string::npos) << labels;
  // The ¥ refused, then the tag letter in the plain words.
  const std::string refused = U8(u8"このファイル名は使えません。");
  const size_t first = labels.find(refused);
  EXPECT_NE(first, std::string::npos) << labels;
  EXPECT_NE(labels.find(refused, first + 1), std::string::npos) << labels;
  EXPECT_EQ(ReadHostFile(folder + "/A.DXF"), "mine\r\n");
}

// ---- A click after keys typed ahead ----

// A pause of the program (as while a message shows) that reads no keys, ended
// by the test's "typed.txt", and then a question's key loop, which reads them up
// to a "2": the keys and right-button presses in the order the program took
// them go to "taken.txt", each press as "<right>".
int PauseThenTakeTheKeysAndClicks(Runtime&) {
  std::string taken;
  RtOnMouseGosub(kMouseRightDown, [&] { taken += "<right>"; });
  RtMouseOnOff(kMouseRightDown, true);
  while (!fs::exists("typed.txt")) RtWait(1);
  for (std::string key; key != "2";) {
    RtWait(1);
    key = RtInkey();
    taken += key;
  }
  WriteHostFile("taken.txt", taken);
  return 0;
}

// Keys typed, a right click and a key more, all while the program pauses: the
// loop takes the click after the keys typed before it and before the key after
// it, as they came, so that the click answers what was typed.
void DriveAClickAfterKeysTypedAhead(const fs::path&) {
  DialogsInAChild run;
  ASSERT_NO_FATAL_FAILURE(run.Start(PauseThenTakeTheKeysAndClicks));
  const std::string console = *run.programWindows.begin();
  TypeKeys(console, "1 1");
  Run("xdotool mousemove --sync --window " + console + " 100 100 click 3");
  TypeKeys(console, "2");
  WriteHostFile(run.data / "typed.txt", "");
  ASSERT_NO_FATAL_FAILURE(run.ExpectEnded());
  EXPECT_EQ(ReadHostFile(run.data / "taken.txt"), "11<right>2");
}

// ---- F2 after a key typed during a program send ----

// The program send of the transfer menu, to the port whose device the test
// names in "port.txt" (KRN_COM1), and then a question's key loop, which reads
// the keys up to a "2": what it took goes to "taken.txt", the jump of F2's
// forced stop noted where it came as "<F2>".
int SendAProgramThenTakeTheKeys(Runtime& runtime) {
  while (!fs::exists("port.txt")) RtWait(1);
  setenv("KRN_COM1", ReadHostFile("port.txt").c_str(), 1);
  App app(runtime);
  app.settings.COX = 1;
  app.settings.ZA = "PROG";
  app.shell.JobFolder = RtCurDir() + "/";
  std::string taken;
  try {
    ProgramTransferMenu(app);
  } catch (const JumpException&) {
    taken += "<F2>";
  }
  for (std::string key; key != "2";) {
    try {
      RtWait(1);
      key = RtInkey();
    } catch (const JumpException&) {
      key = "<F2>";
    }
    taken += key;
  }
  WriteHostFile("taken.txt", taken);
  return 0;
}

// A key typed by a slip during a program send, then F2: the send, which reads
// no keys, stops at once all the same, before the end of the file and without
// the end line that would tell the peer the program came whole; the key stays
// for the next question.
void DriveF2AfterAKeyTypedDuringASend(const fs::path&) {
  DialogsInAChild run;
  // The lines go out 10 ms apart: a file that takes many seconds to send
  // still has lines left when F2 comes on a loaded machine.
  std::string program;
  for (int n = 1; n <= 1000; ++n) program += std::to_string(n * 10) + " PRINT " + std::to_string(n) + "\r\n";
  WriteHostFile(run.data / "PROG.BAS", program);
  ASSERT_NO_FATAL_FAILURE(run.Start(SendAProgramThenTakeTheKeys));
  // The peer's thread starts after the fork: a child forked beside it could
  // inherit a lock it held.
  PtyStream peer;
  WriteHostFile(run.data / "port.txt", peer.device());
  const std::string console = *run.programWindows.begin();

  // Choice 2 (send), the proposed PROG.BAS, then the speed and "OK" as proposed.
  TypeKeys(console, "2 Return");
  const std::string dialog = run.Next(U8(u8"ﾌｧｲﾙ読込"));
  ASSERT_FALSE(dialog.empty());
  run.Reply(dialog, "", "Return");
  TypeKeys(console, "Return Return");
  const auto linesSent = [&] { return std::ranges::count(peer.Received(), '\n'); };
  ASSERT_TRUE(WaitFor([&] { return linesSent() >= 10; })) << "the send did not start";
  TypeKeys(console, "x F2");
  TypeKeys(console, "2");

  ASSERT_NO_FATAL_FAILURE(run.ExpectEnded());
  // F2 came first; the keys typed before and after it, in their order, to the
  // question after it.
  EXPECT_EQ(ReadHostFile(run.data / "taken.txt"), "<F2>x2");
  // Every byte the program wrote: it has ended, and its port with it.
  const std::string received = peer.Received();
  const std::string lines = received.substr(0, received.find('\x1a'));
  EXPECT_TRUE(program.starts_with(lines)) << "what came is not the start of the file";
  EXPECT_LT(lines.size(), program.size()) << "the whole file went out";
  EXPECT_EQ(received.find('\x1a'), std::string::npos) << "the end line went out";
}

// ---- The layouts on screens of other sizes ----

// The frames of the three windows once they have held still for a moment,
// after differing from `before` (the frames of the layout before) when given.
std::vector<Frame> SettledFrames(const Session& s, const std::vector<Frame>& before = {}) {
  std::vector<Frame> frames;
  std::vector<Frame> last;
  WaitFor([&] {
    frames = {FrameOf(s.main), FrameOf(s.view), FrameOf(s.nav)};
    const bool still = frames == last && (before.empty() || frames != before);
    last = frames;
    if (still) Pause(300);
    return still && frames == std::vector<Frame>{FrameOf(s.main), FrameOf(s.view), FrameOf(s.nav)};
  });
  return frames;
}

// Every window of the layout lies on the screen, and the console shows the
// rows of a report (19 where half the screen holds no more than that).
void ExpectOnTheScreen(const std::vector<Frame>& frames, int layout) {
  const auto [width, height] = ScreenSize();
  const char* names[] = {"main", "view", "nav"};
  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_TRUE(OnTheScreen(frames[i]))
        << "layout " << layout << ": " << names[i] << " at " << Describe(frames[i])
        << " on a screen of " << width << "x" << height;
  }
  EXPECT_GE(frames[0].height / 18, 19) << "layout " << layout << ": console " << Describe(frames[0]);
}

// The child: krn on `job`, its standard error kept in the data folder.
[[noreturn]] void RunKrnWithErrorsInChild(const std::string& job, const std::string& dataFolder,
                                          const std::string& windowsFolder) {
  const std::string errors = dataFolder + "/errors.txt";
  const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd >= 0) dup2(fd, STDERR_FILENO);
  RunKrnInChild(job, dataFolder, windowsFolder);
}

// The sample job in the program's windows, its three windows found.
struct SampleJobRun {
  TempFolder data;
  TempFolder windowsFolder;
  std::optional<Child> child;
  std::optional<Session> session;

  void Start(const fs::path& shots) {
    ASSERT_NO_FATAL_FAILURE(Launch(shots));
    ASSERT_NO_FATAL_FAILURE(ExpectTheThreeWindows(*session));
  }
  // Started for a test that ends it by a signal: its windows waited for as
  // they appear, what they show left unchecked.
  void StartToSignal(const fs::path& shots) {
    ASSERT_NO_FATAL_FAILURE(Launch(shots));
    ASSERT_NO_FATAL_FAILURE(FindTheThreeWindows(*session));
  }

 private:
  void Launch(const fs::path& shots) {
    for (const char* name : {"KRN2000.lst", "krn2000.svg", "SAMPLE.PRN", "SAMPLE.SEN"}) {
      WriteHostFile(data / name, ShippedFile(name));
    }
    const pid_t pid = ForkAlone();
    ASSERT_GE(pid, 0);
    if (pid == 0) RunKrnWithErrorsInChild("./SAMPLE.PRN", data.path(), windowsFolder.path());
    child.emplace(pid);
    session.emplace(Session{*child, shots, {}, {}, {}});
  }
};

// F3 goes through the three layouts; in each, every window lies on the screen.
void ExpectEveryLayoutOnTheScreen(Session& s) {
  std::vector<Frame> frames = SettledFrames(s);
  for (int layout : {1, 2, 0, 1}) {
    ExpectOnTheScreen(frames, layout);
    TypeKeys(s.main, "F3");
    frames = SettledFrames(s, frames);
  }
}

void DriveTheLayouts(const fs::path& shots) {
  SampleJobRun run;
  ASSERT_NO_FATAL_FAILURE(run.Start(shots));
  ExpectEveryLayoutOnTheScreen(*run.session);
}

// A sound service of the test's own: PulseAudio playing into a null sink, which
// takes a sound as long as a loudspeaker would, without sound hardware; reached
// through a socket in a folder of its own.
class SoundService {
 public:
  SoundService() : server_(StartServer()) {
    ready_ = server_.pid() > 0 && WaitFor([&] {
      return Output(Pactl("info")).find("Server") != std::string::npos;
    });
  }

  bool ready() const { return ready_; }
  // PULSE_SERVER for a program that is to play here.
  std::string Address() const { return "unix:" + Socket(); }
  // How many sounds it is playing now.
  int Playing() const {
    return static_cast<int>(Words(Output(Pactl("list short sink-inputs"))).size());
  }

 private:
  std::string Socket() const { return folder_ / "native"; }
  std::string Pactl(const std::string& command) const {
    return "PULSE_SERVER='" + Address() + "' pactl " + command + " 2>/dev/null";
  }

  pid_t StartServer() {
    const pid_t pid = ForkAlone();
    if (pid != 0) return pid;
    TerminationSignalsAtDefault();  // the SIGTERM below ends it, however the test was started
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    for (const char* variable : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"}) {
      setenv(variable, folder_.path().c_str(), 1);
    }
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    const std::string protocol = "module-native-protocol-unix auth-anonymous=1 socket=" + Socket();
    execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
           "--use-pid-file=no", "-L", "module-null-sink", "-L", protocol.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }

  TempFolder folder_;
  Child server_;
  bool ready_ = false;
};

// Choice 1 of the coordinate-file menu's save (5, 4): its dialog, "" when
// none came within the patience.
std::string OpenTheSaveDialog(Session& s) {
  TypeKeys(s.main, "5 Return 4 Return 1 Return");
  std::string dialog;
  s.WaitForDialog(dialog);
  return dialog;
}

// "DAY.PRN" typed over the proposed stem, and Enter.
void SaveAsDay(const std::string& dialog) {
  TypeText(dialog, "DAY.PRN");
  TypeKeys(dialog, "Return");
}

// The words of an end by SIGTERM: at rest or in the midst of a save, and
// once a save that held it had landed.
constexpr std::string_view kEndedBySigterm =
    "krn: ended by SIGTERM; files being written were removed, saved files are as they were\n";
constexpr std::string_view kEndedBySigtermOnceLanded = "krn: ended by SIGTERM once the save under way had landed\n";

// The program ends by SIGTERM: its status and its `words` on standard error.
void ExpectEndedBySigterm(SampleJobRun& run, std::string_view words) {
  const std::optional<int> status = run.child->WaitForEnd();
  ASSERT_TRUE(status) << "the signal did not end the program within " << kPatienceSeconds << " s";
  EXPECT_EQ(*status, 128 + SIGTERM);
  EXPECT_NE(ReadHostFile(run.data / "errors.txt").find(words), std::string::npos)
      << ReadHostFile(run.data / "errors.txt");
}

// The save dialog proposes "SAMPLE.PRN" with its stem selected: "DAY.PRN" typed
// over it saves DAY.PRN, not DAY.PRN.PRN. Then the end: nothing on standard
// error all along, the session bus missing as it is here.
void DriveASaveUnderANewName(const fs::path& shots) {
  SampleJobRun run;
  ASSERT_NO_FATAL_FAILURE(run.Start(shots));
  Session& s = *run.session;
  ExpectEveryLayoutOnTheScreen(s);
  std::string dialog = OpenTheSaveDialog(s);
  ASSERT_FALSE(dialog.empty()) << "no save dialog";
  EXPECT_TRUE(ScreenshotOfDrawnDialog(dialog, shots / "save-as-day.png"));
  SaveAsDay(dialog);
  ASSERT_TRUE(s.WaitForNoDialog());
  EXPECT_TRUE(WaitFor([&] { return fs::exists(run.data / "DAY.SEN"); }));
  EXPECT_TRUE(fs::exists(run.data / "DAY.PRN"));
  EXPECT_FALSE(fs::exists(run.data / "DAY.PRN.PRN"));
  EXPECT_EQ(ReadHostFile(run.data / "DAY.PRN"), ShippedFile("SAMPLE.PRN"));

  const Xlib xlib;
  ASSERT_TRUE(xlib.ready());
  xlib.RequestClose(s.main);
  ASSERT_TRUE(s.WaitForDialog(dialog));
  TypeKeys(dialog, "Return");
  const std::optional<int> status = run.child->WaitForEnd();
  ASSERT_TRUE(status) << "OK did not end the program";
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(ReadHostFile(run.data / "errors.txt"), "");
}

// The keypad's 5 with Num Lock off is the Clear key, which means nothing at a
// question: pressed inside a new point's name (coordinate input, name-X-Y-Z),
// it is not in the name the job is saved with.
void DriveTheClearKeyInAPointsName(const fs::path& shots) {
  SampleJobRun run;
  ASSERT_NO_FATAL_FAILURE(run.Start(shots));
  Session& s = *run.session;
  TypeKeys(s.main, "5 Return 1 Return 5 Return Return P KP_Begin 9 Return minus 3 5 0 6 0 Return "
                   "minus 1 2 4 8 0 Return 1 3 period 1 Return Return Q Return Return");
  std::string dialog = OpenTheSaveDialog(s);
  ASSERT_FALSE(dialog.empty()) << "no save dialog";
  SaveAsDay(dialog);
  ASSERT_TRUE(s.WaitForNoDialog());
  ASSERT_TRUE(WaitFor([&] { return fs::exists(run.data / "DAY.SEN"); }));
  const std::string saved = ReadHostFile(run.data / "DAY.PRN");
  EXPECT_NE(saved.find("\r\nP9                 -35060.0000   -12480.0000       13.1000"), std::string::npos)
      << saved;
  EXPECT_EQ(saved.find('\x0c'), std::string::npos);
}

// A SIGTERM sent to the process (KRN_TERM_IN_GROUP: right after the first
// rename of the save's group, the point list and its connection lines, with a
// thread that leaves it open) is held, whichever thread the kernel hands it
// to, until the group has landed: both files new, no journal left, and the
// program ended by the signal, with its status and the words that say the
// save had landed.
void DriveASaveThatASignalMeets(const fs::path& shots) {
  SampleJobRun run;
  setenv("KRN_TERM_IN_GROUP", run.data.path().c_str(), 1);
  ASSERT_NO_FATAL_FAILURE(run.StartToSignal(shots));
  unsetenv("KRN_TERM_IN_GROUP");
  Session& s = *run.session;
  const std::string dialog = OpenTheSaveDialog(s);
  ASSERT_FALSE(dialog.empty()) << "no save dialog within " << kPatienceSeconds << " s";
  SaveAsDay(dialog);
  ASSERT_NO_FATAL_FAILURE(ExpectEndedBySigterm(run, kEndedBySigtermOnceLanded));
  EXPECT_EQ(ReadHostFile(run.data / "DAY.PRN"), ShippedFile("SAMPLE.PRN"));
  EXPECT_TRUE(fs::exists(run.data / "DAY.SEN"));
  for (const auto& entry : fs::directory_iterator(run.data.path())) {
    EXPECT_EQ(entry.path().filename().string().find(".krn-group-"), std::string::npos) << entry.path();
  }
}

// A SIGTERM sent to the program while its save dialog waits ends it there at
// once, with the signal's status and its word on standard error: the job's
// file as it was, nothing of the program's own left beside it.
void DriveASignalAtTheSaveDialog(const fs::path& shots) {
  SampleJobRun run;
  ASSERT_NO_FATAL_FAILURE(run.StartToSignal(shots));
  Session& s = *run.session;
  ASSERT_FALSE(OpenTheSaveDialog(s).empty()) << "no save dialog within " << kPatienceSeconds << " s";
  kill(run.child->pid(), SIGTERM);
  ASSERT_NO_FATAL_FAILURE(ExpectEndedBySigterm(run, kEndedBySigterm));
  EXPECT_EQ(ReadHostFile(run.data / "SAMPLE.PRN"), ShippedFile("SAMPLE.PRN"));
  for (const auto& entry : fs::directory_iterator(run.data.path())) {
    // Neither a temporary nor the work folder is left.
    EXPECT_EQ(entry.path().filename().string().find(".krn-"), std::string::npos) << entry.path();
  }
}

// The program plays its sounds through `sound`, the end's sound (2 s) from a
// theme in its Windows folder (its XDG_DATA_HOME).
void PlayThrough(const SoundService& sound, SampleJobRun& run) {
  const std::string theme = run.windowsFolder / "sounds/freedesktop";
  fs::create_directories(theme + "/stereo");
  WriteHostFile(theme + "/index.theme", kSoundThemeIndex);
  // Longer than the test waits for the end: a program that waited for its
  // sound would not end in that time, and one that did not leaves it playing.
  WriteHostFile(theme + "/stereo/service-logout.wav", SilentWave(3 * kPatienceSeconds * 1000));
  setenv("PULSE_SERVER", sound.Address().c_str(), 1);
  setenv("CANBERRA_DRIVER", "pulse", 1);
}

// Choice 11, answered OK, ends the program at once, its work files removed,
// while the end's sound plays on to its end in the sound service. Only a hang
// fails here; how long the end takes is measured by bench_startup
// (BM_StartUpAndTheEndWhileItsSoundPlays).
void ExpectTheEndAtOnce(Session& s, SampleJobRun& run, const SoundService& sound) {
  TypeKeys(s.main, "1 1 Return");
  std::string dialog;
  ASSERT_TRUE(s.WaitForDialog(dialog)) << "choice 11 showed no message box";
  EXPECT_TRUE(ScreenshotOfDrawnDialog(dialog, s.shots / "end-at-once.png"));
  TypeKeys(dialog, "Return");
  const std::optional<int> status = run.child->WaitForEnd();
  ASSERT_TRUE(status) << "OK did not end the program within " << kPatienceSeconds << " s";
  EXPECT_EQ(*status, 0);
  EXPECT_GT(sound.Playing(), 0) << "the end's sound did not play on";
  EXPECT_FALSE(fs::exists(run.data / "PRINTR.DAT"));
  EXPECT_EQ(ReadHostFile(run.data / "errors.txt"), "");
}

void DriveTheLayoutsAndTheEnd(const fs::path& shots) {
  for (const char* tool : {"pulseaudio", "pactl"}) {
    ASSERT_FALSE(FindProgram(tool).empty()) << tool << " is not installed";
  }
  SoundService sound;
  ASSERT_TRUE(sound.ready()) << "the sound service did not start";
  SampleJobRun run;
  PlayThrough(sound, run);
  ASSERT_NO_FATAL_FAILURE(run.Start(shots));
  ExpectEveryLayoutOnTheScreen(*run.session);
  ExpectTheEndAtOnce(*run.session, run, sound);
}

// Runs `drive` inside xvfb-run on a screen of `screen` pixels ("WIDTHxHEIGHT"):
// the test program runs itself there again with only the current test, which
// then calls `drive`.
void UnderXvfb(void (*drive)(const fs::path& shots), const std::string& screen = "1280x1024") {
  if (const char* shots = std::getenv(kInsideXvfb)) {
    drive(shots);
    return;
  }
  const std::string xvfbRun = FindProgram("xvfb-run");
  KRN_SKIP_UNLESS(!xvfbRun.empty(), "xvfb-run is not installed");
  for (const char* tool : {"xdotool", "import"}) {
    ASSERT_FALSE(FindProgram(tool).empty()) << tool << " is not installed";
  }
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(test->test_suite_name()) + "." + test->name();
  const fs::path shots = fs::absolute("desktop-screenshots");
  fs::create_directories(shots);
  // The run inside is the one test alone, whichever shard of the tests this is.
  const std::string command = "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX " +
                              std::string(kInsideXvfb) + "='" + shots.string() + "' " +
                              xvfbRun + " -a -s '-screen 0 " + screen + "x24 -nolisten tcp' " +
                              "'" + fs::canonical("/proc/self/exe").string() + "'" +
                              " --gtest_filter=" + name + " 2>&1";
  const std::string output = Output(command + "; echo \"exit=$?\"");
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  EXPECT_NE(output.find("exit=0"), std::string::npos) << output;
}

TEST(DesktopSmoke, ThreeWindowsUnderXvfb) { UnderXvfb(DriveTheProgram); }

// On a laptop's screen, where GTK's file dialog is higher than the screen.
TEST(DesktopSmoke, FileDialogsAndMessageBoxUnderXvfb) { UnderXvfb(DriveTheDialogs, "1366x768"); }

TEST(DesktopSmoke, ARefusedNameStaysInSightWhileTheDialogAsksAgain) {
  UnderXvfb(DriveARefusedName, "1366x768");
}

TEST(DesktopSmoke, TheDialogAfterTheLocksRefusalProposesTheNameTyped) {
  UnderXvfb(DriveANameTheLockRefused, "1366x768");
}

TEST(DesktopSmoke, AStemOfAFileThatStandsIsAskedAboutOnceAsTheNameSaved) {
  UnderXvfb(DriveAStemOfAFileThatStands, "1366x768");
}

TEST(DesktopSmoke, WhereTheJobsFolderIsGoneTheSaveDialogOpensInTheHomeFolder) {
  UnderXvfb(DriveASaveWhereTheJobsFolderIsGone, "1366x768");
}

TEST(DesktopSmoke, TheChoosersOpenInAFolderNamedWithAWaveDashAndRefuseANameWithAYenSign) {
  UnderXvfb(DriveTheDialogsInAWaveDashFolder, "1366x768");
}

TEST(DesktopSmoke, ANameTypedWithAWaveDashWhereTheFileIsSpeltOtherwiseIsAskedBeforeItIsReplaced) {
  UnderXvfb(DriveANameSpeltOtherwiseThanTheFileThatStands, "1366x768");
}

TEST(DesktopSmoke, AClickAfterKeysTypedAheadIsTakenAfterThem) {
  UnderXvfb(DriveAClickAfterKeysTypedAhead);
}

TEST(DesktopSmoke, F2AfterAKeyTypedDuringAProgramSendStopsItAndLeavesTheKeyForTheNextQuestion) {
  UnderXvfb(DriveF2AfterAKeyTypedDuringASend);
}

TEST(DesktopLayouts, OnAFullHdScreenAndASaveUnderANewNameQuietly) {
  UnderXvfb(DriveASaveUnderANewName, "1920x1080");
}

TEST(DesktopLayouts, OnALaptopScreenAndTheEndAtOnce) {
  UnderXvfb(DriveTheLayoutsAndTheEnd, "1366x768");
}

TEST(DesktopSmoke, TheClearKeyIsNotTypedIntoAPointsName) {
  UnderXvfb(DriveTheClearKeyInAPointsName, "1920x1080");
}

TEST(DesktopSmoke, ASignalDuringASavesRenamesWaitsForTheGroupToLand) {
  UnderXvfb(DriveASaveThatASignalMeets, "1920x1080");
}

TEST(DesktopSmoke, ASignalAtTheSaveDialogEndsTheProgramThere) {
  UnderXvfb(DriveASignalAtTheSaveDialog, "1920x1080");
}

TEST(DesktopLayouts, OnAFiveByFourScreen) { UnderXvfb(DriveTheLayouts, "1280x1024"); }

}  // namespace
