#include "runtime/headless.h"

#include <poll.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/events.h"
#include "runtime/terminal_line.h"
#include "runtime/termination.h"
#include "runtime/text.h"

namespace {

void Report(std::string_view message) {
  std::fprintf(stderr, "krn: %.*s\n", static_cast<int>(message.size()), message.data());
}

std::string ReadStandardInput() {
  std::string text;
  char buffer[65536];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) text.append(buffer, got);
  return text;
}

void WriteLine(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

// ---- A person at a terminal ----
//
// The script's lines are read one at a time as the program waits for them. The
// row the cursor is on is shown as the prompt of the line to type; the
// transcript's line for that row, once the program has echoed the answer, is not
// written again when it reads exactly as the terminal already shows it.

struct Terminal {
  std::string shownRow;  // the prompt row with the typed line, as the terminal shows it
  // The keys typed before a pause inside a line were dropped after a refused
  // line: the rest of that line, to its Enter, is refused too. Until then the
  // terminal stays held in its own modes, from the drop on, so that no stop
  // at its suspend key goes unseen: the hold is there while the line is cut.
  std::optional<rt::HeldTerminalModes> cutLine;
};

Terminal& TheTerminal() {
  static Terminal terminal;
  return terminal;
}

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The cursor's row up to the cursor, as the person sees it (UTF-8).
std::string PromptRow() {
  const int row = RtCsrlin();
  std::string cp932;
  for (int column = 0; column < RtPos(); ++column) {
    const int c = RtScreenChar(column, row);
    cp932 += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
  }
  return rt::Cp932ToUtf8(cp932);
}

void WriteTerminalLine(std::string_view line) {
  std::string& shown = TheTerminal().shownRow;
  const bool alreadyShown = !shown.empty() && line == shown;
  shown.clear();
  if (!alreadyShown) WriteLine(line);
}

void ShowWhatIsAwaited(std::string_view waitingFor) {
  std::printf("(%.*s is waiting: type %s)\n", static_cast<int>(waitingFor.size()), waitingFor.data(),
              rt::AnswersTaken(waitingFor).c_str());
}

// One line of the terminal, without its line end; false at the end of the input.
bool ReadLine(std::string& line) {
  char* buffer = nullptr;
  size_t capacity = 0;
  const ssize_t got = getline(&buffer, &capacity, stdin);
  if (got >= 0) line.assign(buffer, static_cast<size_t>(got));
  std::free(buffer);
  if (got < 0) {
    std::fputc('\n', stdout);
    return false;
  }
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return true;
}

// How long the terminal must be quiet after a refused line before the next
// line is read: keys that come sooner were typed on without reading the
// refusal, for prompts that came after the refused line's.
constexpr int kQuietMilliseconds = 500;

// What the program tells a person whose line it cut at a pause: the keys
// before the pause are gone, and the question comes again once the line ends.
constexpr char kPauseWords[] =
    "what was typed before the pause was dropped; end the line with Enter, and type it again when the question is "
    "asked again";
constexpr char kRestRefused[] =
    "the line begun before the pause is not taken, since what was typed before the pause was dropped; type it "
    "again when the question is asked again";

// Whether `fd` is the terminal the person types at (standard input's).
bool IsTheTypingTerminal(int fd) {
  struct stat typing {};
  struct stat other {};
  return isatty(fd) == 1 && fstat(STDIN_FILENO, &typing) == 0 && fstat(fd, &other) == 0 &&
         typing.st_rdev == other.st_rdev;
}

// The terminal's bell, once, where the person typing hears it: on standard
// error where that is their terminal, else on standard output where that is.
void RingTheBell() {
  FILE* const out = IsTheTypingTerminal(STDERR_FILENO)   ? stderr
                    : IsTheTypingTerminal(STDOUT_FILENO) ? stdout
                                                         : nullptr;
  if (out == nullptr) return;
  std::fflush(stdout);
  std::fputc('\a', out);
  std::fflush(out);
}

// How the drop of what was typed after a refused line ended.
enum class DropEnd { kQuiet, kQuietInsideALine, kTerminalGone };

// Drops what was typed after a refused line: the lines the program's own
// buffer and the terminal's queue hold, and every key that comes until the
// terminal has been quiet for kQuietMilliseconds. Meanwhile the terminal
// hands the keys over as they are pressed, not a line at a time, so that a
// line being typed keeps the wait going, and does not echo them; each is
// taken as the terminal's own line editing would take it (rt::TerminalLine),
// so that the drop knows whether the quiet came inside a line begun. Its
// modes are put back at the quiet, and at once by a signal that ends or
// stops the program meanwhile (`held`, rt::HeldTerminalModes). Continued
// after the suspend key emptied the terminal, nothing typed is left to drop,
// and no line is begun: the drop ends at once.
DropEnd DropKeys(rt::HeldTerminalModes& held, const termios& modes) {
  rt::TerminalLine line(modes);
  for (;;) {
    short revents = 0;
    const int ready = held.WaitForKeys(kQuietMilliseconds, revents);
    if (ready < 0 && errno == EINTR) {
      if (held.TakeStop() == rt::TerminalStop::kKeysDropped) return DropEnd::kQuiet;
      continue;
    }
    if (ready == 0) return line.Begun() ? DropEnd::kQuietInsideALine : DropEnd::kQuiet;
    if (ready < 0 || revents != POLLIN) return DropEnd::kTerminalGone;
    unsigned char keys[256];
    const ssize_t got = held.ReadKeys(keys, sizeof keys);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return DropEnd::kTerminalGone;
    for (ssize_t i = 0; i < got; ++i) line.Take(keys[i]);
  }
}

// DropKeys with the terminal held key by key; where the quiet came inside a
// line begun, `held` goes on holding it, in its own modes, for the wait for
// that line's end, and else lets it go.
DropEnd DropWhatWasTypedAfter(std::optional<rt::HeldTerminalModes>& held) {
  __fpurge(stdin);
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) != 0) {
    tcflush(STDIN_FILENO, TCIFLUSH);
    return DropEnd::kQuiet;
  }
  termios keyByKey = modes;
  keyByKey.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  keyByKey.c_cc[VMIN] = 1;
  keyByKey.c_cc[VTIME] = 0;
  held.emplace(STDIN_FILENO, modes, keyByKey);
  const DropEnd end = DropKeys(*held, modes);
  if (end == DropEnd::kQuietInsideALine) {
    held->HoldIn(modes);
  } else {
    held.reset();
  }
  return end;
}

// A refused line at a terminal: said, with the bell, and what was typed after
// it dropped with it, so that no line typed ahead answers a prompt it was not
// typed for; the same prompt then waits. Where the terminal went quiet inside
// a line begun, its start is gone: the words say so at once, with the
// terminal's line editing and echo back, and the rest of that line is
// refused as well, so that a line is taken whole or not at all.
void RefuseTerminalLine(const std::string& message) {
  Report(message + " (the line is ignored, and what was typed after it too)");
  RingTheBell();
  if (DropWhatWasTypedAfter(TheTerminal().cutLine) == DropEnd::kQuietInsideALine) Report(kPauseWords);
}

// How the wait for the end of a line cut at a pause ended.
enum class CutLineEnd { kEnded, kForgotten, kInputEnded };

// Waits for the rest of the line cut at a pause, to its Enter, in the
// terminal's own modes. Stopped meanwhile (Ctrl-Z) and continued, the line
// is forgotten where the suspend key emptied the terminal, which then holds
// nothing of it; where the terminal kept it, the pause words are said again.
// The rest itself is dropped.
CutLineEnd WaitForTheCutLinesEnd(rt::HeldTerminalModes& held) {
  bool typed = false;
  for (;;) {
    short revents = 0;
    const int ready = held.WaitForKeys(-1, revents);
    if (ready < 0 && errno == EINTR) {
      const rt::TerminalStop stop = held.TakeStop();
      if (stop == rt::TerminalStop::kKeysDropped) return CutLineEnd::kForgotten;
      if (stop == rt::TerminalStop::kKeysKept) Report(kPauseWords);
      continue;
    }
    // In its own modes the terminal hands over a line at a time, or what the
    // end-of-input key handed on before it; a stop since the wait may have
    // emptied it, and the wait then takes that stop.
    char bytes[4096];
    const ssize_t got = ready < 0 ? -1 : held.ReadKeys(bytes, sizeof bytes);
    if (got < 0 && ready >= 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) {
      if (typed) return CutLineEnd::kEnded;
      std::fputc('\n', stdout);
      return CutLineEnd::kInputEnded;
    }
    typed = true;
    if (bytes[got - 1] == '\n') return CutLineEnd::kEnded;
  }
}

// Whether a line cut at a pause is pending where the person reads the pause
// words: on standard error, their terminal. No question is shown over them
// until the line ends.
bool PauseWordsStandLast() { return TheTerminal().cutLine && IsTheTypingTerminal(STDERR_FILENO); }

bool ReadTerminalLine(std::string& line, std::string_view waitingFor) {
  Terminal& terminal = TheTerminal();
  if (terminal.cutLine) {
    // No prompt: the person ends the line the words spoke of. Handed on as a
    // line that holds nothing (a comment), what waits asks again, as after
    // any refused line, and so it does once the line is forgotten.
    std::fflush(stdout);
    const CutLineEnd end = WaitForTheCutLinesEnd(*terminal.cutLine);
    terminal.cutLine.reset();
    if (end == CutLineEnd::kInputEnded) return false;
    terminal.shownRow.clear();
    if (end == CutLineEnd::kEnded) RefuseTerminalLine(kRestRefused);
    line = "#";
    return true;
  }
  std::string prompt;
  if (waitingFor == "a key") {
    prompt = PromptRow();
  } else {
    ShowWhatIsAwaited(waitingFor);
  }
  std::fputs(prompt.c_str(), stdout);
  std::fflush(stdout);
  if (!ReadLine(line)) return false;
  terminal.shownRow = WithoutTrailingBlanks(prompt + line);
  return true;
}

// A message box or dialog waits for the person's answer: its question comes
// first, after the row the cursor is on, so that it is read before it is answered.
// While a line cut at a pause is pending, the pause words stand last, and
// the question comes once that line has ended.
void ShowWaitingQuestion(std::string_view shown) {
  if (!PauseWordsStandLast()) rt::TranscriptLine(shown);
}

// Writes the cursor's row when the program leaves, however it leaves.
struct TranscriptFlush {
  ~TranscriptFlush() { rt::FlushTranscript(); }
};

int RunProgram(Runtime& runtime, const std::function<int(Runtime&)>& program) {
  TranscriptFlush flush;
  try {
    return program(runtime);
  } catch (const RtScriptEnded&) {
    return 0;
  } catch (const rt::ScriptError& e) {
    rt::FlushTranscript();
    Report(e.what());
    return rt::kStatusScriptError;
  } catch (const std::exception& e) {
    rt::FlushTranscript();
    Report(e.what());
    return rt::kStatusFailure;
  } catch (...) {
    rt::FlushTranscript();
    Report("the program stopped with an unknown failure");
    return rt::kStatusFailure;
  }
}

}  // namespace

int rt::RunHeadless(int argc, char** argv, std::function<int(Runtime&)> program) {
  if (argc < 2 || argc > 3 || std::string_view(argv[1]) != "--headless") {
    Report("usage: krn --headless [FILE] < SCRIPT");
    return kStatusScriptError;
  }
  // A person at a terminal types the script as the program goes; a script from
  // a file or a pipe is read and checked whole before the program runs.
  InstallTerminationHandlers();
  const bool terminal = isatty(STDIN_FILENO) == 1;
  const std::string script = terminal ? std::string() : ReadStandardInput();
  Runtime runtime;
  RuntimeScope current(runtime);
  runtime.headless = true;
  if (terminal) {
    SetScriptSource({ReadTerminalLine, RefuseTerminalLine, ShowWaitingQuestion, true});
  } else {
    try {
      LoadScript(script);
    } catch (const ScriptError& e) {
      Report(e.what());
      return kStatusScriptError;
    }
  }
  SetTranscriptSink(terminal ? WriteTerminalLine : WriteLine);
  int status = RunProgram(runtime, program);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    Report("the transcript could not be written to standard output");
    if (status == 0) status = kStatusFailure;
  }
  return status;
}


