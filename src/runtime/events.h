// Keys and events: the keyboard buffer of the main window, function keys, mouse
// buttons, pointer and wheel over the three windows, and close requests.
//
// Headless use takes all of them from a script (see docs/scripting.md), queued in
// script order: typed keys, function keys, mouse actions, close requests, pauses
// and the answers of message boxes and dialogs. On the desktop (desktop.h) the
// user's keys and mouse actions are queued the same way as they come, and taken
// in that order too: an event waits behind the keys typed before it until the
// program has read them, however busy the program was while they came. The
// rules for the end of the script do not apply there.
//
// Only two waits, which read no keys, take events from behind keys typed
// ahead, leaving the keys queued for the next question:
// - RtDoEventsWhileWaiting (a wait on a device): function keys, buttons and
//   close requests; on the desktop at once, from a script once the device has
//   been quiet a while;
// - RtWaitReadingNoKeys (the pause of a loop that reads no keys, a program
//   send): function keys and close requests, on the desktop only.
// Every other delivery (a key poll, a line read, RtWait, RtDoEvents) takes the
// events in the order they came. Events run their handlers
// on the program's own thread, between its steps: whenever the program polls a
// key, reads a line, pauses or calls RtDoEvents. After an event has been
// delivered the next key poll finds no key, so that the program sees what the
// handler did before it reads on. A handler may leave by throwing (a jump of the
// program); the exception passes through the operation that delivered the event.
//
// While a handler runs, the same event is held and delivered once it has
// returned; other events still come.
//
// When the script is exhausted and the program asks for input, the main window
// gets a close request (answered OK by any message box it shows). When no
// handler is bound, when the handler lets the window close, or when the program
// asks for input again, RtScriptEnded is thrown: the program ends normally. A
// message box that asks OK or Cancel at any other time after the end of the
// script is cancelled, so that no question the program repeats until Cancel
// (the hard copy's) runs on without end.
#pragma once

#include <cstdint>
#include <functional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>

#include "runtime/window_id.h"

// Thrown when the script has ended (see above). Deliberately not a
// std::exception: no handler of the program's own may swallow it.
struct RtScriptEnded {};

// The next key of the main window's keyboard buffer without waiting: "" when
// there is none, else the typed character (one byte, or the two bytes of a
// double-byte character) or the single code of a special key: Enter 13,
// Backspace 8, Tab 9, Escape 27, Home 11, Shift+Home/Clear 12, Insert 18,
// Page Up 19, Page Down 20, End 21, right 28, left 29, up 30, down 31, Delete 127.
// Function keys are events, never keys. Delivers pending events first.
std::string RtInkey();

// The codes RtInkey gives for the special keys.
enum RtKeyCode : int {
  kKeyBackspace = 8,
  kKeyTab = 9,
  kKeyHome = 11,
  kKeyClear = 12,
  kKeyEnter = 13,
  kKeyInsert = 18,
  kKeyPageUp = 19,
  kKeyPageDown = 20,
  kKeyEnd = 21,
  kKeyEscape = 27,
  kKeyRight = 28,
  kKeyLeft = 29,
  kKeyUp = 30,
  kKeyDown = 31,
  kKeyDelete = 127,
};

namespace rt {
// Whether a key's one byte is one of the codes above, a key of the program's
// own rather than a character.
bool IsKeyCode(unsigned char code);
}  // namespace rt

// Delivers the next pending event, if any (see above).
void RtDoEvents();

// For a program that waits on something other than the keyboard (a device):
// delivers the next pending event as RtDoEvents does, also right after another,
// leaving typed keys queued for the next question. The caller passes
// `scriptMayEnd` once the device has been quiet a while; then (on the desktop at
// once) keys typed ahead, which the wait does not read, no longer hold back the
// events behind them (F2 leaves the wait whatever was typed before it), and with
// no event queued a script reads its source on, or at its end drops the keys
// left and closes the main window as it would at a question, so that a run never
// waits for an event that cannot come.
void RtDoEventsWhileWaiting(bool scriptMayEnd);

// The pause of a loop that works without reading keys (a program send), n x 10
// ms as RtWait. On the desktop a function key or close request is then taken at
// once, whatever keys were typed before it, which stay queued for the next
// question: F2 stops the loop. Pointer events keep their order. From a script or
// a terminal it is RtWait: the events there keep the order they came in.
void RtWaitReadingNoKeys(double n);

using RtEventHandler = std::function<void()>;

// Binds function key F`key` (1-12) to a handler; an empty handler unbinds it. A
// bound key starts switched off. Other key numbers are error 5.
void RtOnKeyGosub(int key, RtEventHandler handler,
                  std::source_location where = std::source_location::current());
// Switches a function key's event on or off; a key pressed while off is lost.
void RtKeyOnOff(int key, bool on, std::source_location where = std::source_location::current());

// Mouse events, shared by all windows:
enum RtMouseEvent : int {
  kMouseMove = 1,
  kMouseLeftDown = 2,
  kMouseLeftUp = 3,
  kMouseRightDown = 4,
  kMouseRightUp = 5,
  kMouseMiddleDown = 6,
  kMouseMiddleUp = 7,
  kMouseLeftDouble = 8,
  kMouseRightDouble = 9,
  kMouseMiddleDouble = 10,
  kMouseWheel = 11,
};
// Binds mouse event 1-11 to a handler (empty: unbind); it starts switched off.
// Other numbers are error 5.
void RtOnMouseGosub(int event, RtEventHandler handler,
                    std::source_location where = std::source_location::current());
void RtMouseOnOff(int event, bool on,
                  std::source_location where = std::source_location::current());

// Mouse state of a window:
//   0  pointer x in the window's logical units
//   1  pointer y (downwards)
//   2  wheel movement since the last query of 2 (120 per notch, positive away
//      from the user); the wheel turns the window that holds the keyboard, which
//      is always the main window, whichever window the pointer is over
//   3  buttons held: 1 left, 2 right, 4 middle (added)
// Any other `what`, and the printer, are error 5.
double RtMouse(int what, RtWindowId window,
               std::source_location where = std::source_location::current());
// The window the mouse event being handled (or the last one) happened over.
RtWindowId RtMouseEventWindow();

// Binds a window's close request. The handler is called with a Cancel flag of 0;
// leaving it 0 lets the window close, which for the main window ends the program
// (RtScriptEnded). A window without a handler closes. The printer is error 5.
using RtCloseHandler = std::function<void(int16_t& cancel)>;
void RtOnCloseRequest(RtWindowId window, RtCloseHandler handler,
                      std::source_location where = std::source_location::current());

namespace rt {

// A script that cannot be run as written (unknown action, an answer where none
// is asked for, ...); the headless driver reports it and ends with status 2.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where the script's lines come from when they are read as the program needs
// them (a person typing at a terminal) instead of being queued beforehand with
// LoadScript. `next` fills in the next line (UTF-8, without its line end) and
// returns false at the end of the input; it is called when the program waits
// for something and nothing is queued (or, in a device's quiet wait, no event
// is): "a key", "a message box", "an open dialog" or "a save dialog". When `refuse` is set, a line that cannot be run (not
// understood, or an answer out of step with the program) is handed to it with the
// reason, naming the script line unless the source is a terminal, and dropped,
// instead of stopping the run.
// Before a line is read for the answer of a message box or dialog, `show`, when
// set, is given what the box or dialog shows (one UTF-8 line, as the transcript
// writes it but without the answer), so that the person sees the question before
// answering it.
// `terminal`: a person types the lines at a terminal, as the program waits.
// There the keys are the person's, not a script's written ahead:
// - a key line that ends in a key (a {NAME}, or a function key as the terminal
//   sends it) presses its keys and sends no Enter after them, as if it ended
//   in {NOENTER}; a raw Escape at its end is the Esc key, typed text, and
//   Enter follows;
// - the escape sequences a terminal sends for its keys are read as keys, in
//   every line: its function keys are those keys (carried out as {F1}..{F12};
//   in an action line, before the action, as they were pressed before its
//   Enter), and any other sequence (a cursor or editing key, a modified key)
//   refuses the line, which would else be an Escape and letters; so does an
//   Escape followed by anything else (Alt with a key, or Esc and more typing),
//   and an Escape at the end of an action line: no name takes an Escape;
// - a refusal names no script line, and offers what the box or dialog
//   waiting takes (AnswersTaken);
// - what a person may mistype and a script's answer stands for is asked or
//   refused (TypedAtTerminal).
struct ScriptSource {
  std::function<bool(std::string& utf8Line, std::string_view waitingFor)> next;
  std::function<void(const std::string& message)> refuse;
  std::function<void(std::string_view utf8Shown)> show;
  bool terminal = false;
};
void SetScriptSource(ScriptSource source);

// True when the answers come from a person typing at a terminal (a source
// set with `terminal`, also once its input ended); never on the desktop, nor
// for a script from a file or a pipe, whose lines stand for the confirmations
// the desktop asks for.
bool TypedAtTerminal();

// Appends a script (UTF-8 text, the language of docs/scripting.md) to the queue
// of the current runtime. Raises ScriptError, queueing nothing, when a line is
// not understood.
void LoadScript(std::string_view utf8Script);

// How the script answers a message box or a file dialog.
struct ScriptAnswer {
  // Ended: the script is exhausted. A dialog then counts as cancelled, and so
  // does a message box, except the one the final close request shows
  // (`finalClose`), which counts as answered OK and so ends the program.
  enum class Kind { Ok, Cancel, File, Ended } kind = Kind::Ok;
  std::string path;         // File: the path as written (UTF-8)
  int line = 0;             // the script line (0 for Ended)
  bool finalClose = false;  // Ended: asked by the close request at the end of the script
};
// A line of the script that the program cannot take where it came: an answer
// that the waiting box or dialog cannot give, or an action that cannot be
// carried out. A person at a terminal (a source that forgives) is told `message`
// and the line is dropped, and the caller goes on as if it had not come (a box
// or dialog waits for the next answer); a script from a file or a pipe must
// come in step, so there it is a ScriptError naming the line, which ends the
// run: that line and every line after it are dropped, so that a box the way out
// shows meets the end of the script.
void RefuseScriptLine(int line, const std::string& message);

// The answers what waits ("a message box", "an open dialog", "a save dialog")
// takes, as a person at a terminal is offered them: "!ok or !cancel" for a
// box, "!ok, !file PATH or !cancel" for a dialog.
std::string AnswersTaken(std::string_view waitingFor);

// Takes the answer of a modal message box or dialog (`what` names it in errors;
// `shows` is what it shows, for ScriptSource::show). Lines of the script that
// only look on (!screen, !png, !state) and pauses are carried out first;
// anything else in the answer's place is refused (RefuseScriptLine).
ScriptAnswer TakeScriptAnswer(std::string_view what, std::string_view shows = {});

// The next key for a blocking line input: delivers events and carries out the
// lines that look on until a key comes. Follows the end-of-script rule above.
std::string WaitForKey();

// True once the script, or the terminal's input, has ended and the main window
// has had its close request for it: nobody is left to answer a question, and
// the program ends whatever its handler decides. Never on the desktop.
bool InputHasEnded();

}  // namespace rt
