#include "runtime/headless.h"

#include <poll.h>
#include <stdio_ext.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/console.h"
#include "runtime/errors.h"
#include "runtime/events.h"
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
  // line: the rest of that line, to its Enter, is refused too.
  bool lineCut = false;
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

// Takes a key into `line`, the keys typed since the last Enter, as the
// terminal's line editing (`modes`) would: Enter ends the line, the erase key
// takes back a character, the word-erase key a word, the kill key the line.
// The end-of-input key types nothing, nor does the NUL that stands for it in
// what the terminal held before its keys came one by one.
void TakeKey(std::string& line, char key, const termios& modes) {
  const cc_t* const keys = modes.c_cc;
  const auto eraseBackTo = [&line](auto stop) {
    while (!line.empty() && !stop(static_cast<unsigned char>(line.back()))) line.pop_back();
  };
  if (key == '\0' || key == static_cast<char>(keys[VEOF])) return;
  if (key == '\n' || key == static_cast<char>(keys[VKILL])) {
    line.clear();
  } else if (key == static_cast<char>(keys[VERASE])) {
    eraseBackTo([](unsigned char c) { return (c & 0xC0) != 0x80; });  // a UTF-8 character's first byte
    if (!line.empty()) line.pop_back();
  } else if (key == static_cast<char>(keys[VWERASE])) {
    eraseBackTo([](unsigned char c) { return c != ' '; });
    eraseBackTo([](unsigned char c) { return c == ' '; });
  } else {
    line += key;
  }
}

// How the drop of what was typed after a refused line ended.
enum class DropEnd { kQuiet, kQuietInsideALine, kTerminalGone };

// Drops what was typed after a refused line: the lines the program's own
// buffer and the terminal's queue hold, and every key that comes until the
// terminal has been quiet for kQuietMilliseconds. Meanwhile the terminal
// hands the keys over as they are pressed, not a line at a time, so that a
// line being typed keeps the wait going, and does not echo them; each is
// read, so that the drop knows whether the quiet came inside a line begun
// (keys since the last Enter, not erased again). Its modes are put back at
// the quiet, and at once by a signal that ends or stops the program
// meanwhile (rt::HeldTerminalModes).
DropEnd DropWhatWasTypedAfter() {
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
  const rt::HeldTerminalModes held(STDIN_FILENO, modes, keyByKey);
  std::string line;
  for (;;) {
    pollfd terminal = {STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&terminal, 1, kQuietMilliseconds);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return line.empty() ? DropEnd::kQuiet : DropEnd::kQuietInsideALine;
    if (ready < 0 || terminal.revents != POLLIN) return DropEnd::kTerminalGone;
    char keys[256];
    const ssize_t got = read(STDIN_FILENO, keys, sizeof keys);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return DropEnd::kTerminalGone;
    for (ssize_t i = 0; i < got; ++i) TakeKey(line, keys[i], modes);
  }
}

// A refused line at a terminal: said, and what was typed after it dropped
// with it, so that no line typed ahead answers a prompt it was not typed for;
// the same prompt then waits. Where the terminal went quiet inside a line
// begun, its start is gone: the words say so at once, with the terminal's line
// editing and echo back, and the rest of that line is refused as well, so
// that a line is taken whole or not at all.
void RefuseTerminalLine(const std::string& message) {
  Report(message + " (the line is ignored, and what was typed after it too)");
  if (DropWhatWasTypedAfter() != DropEnd::kQuietInsideALine) return;
  Report("what was typed before the pause was dropped; end the line with Enter and type it again");
  TheTerminal().lineCut = true;
}

bool ReadTerminalLine(std::string& line, std::string_view waitingFor) {
  Terminal& terminal = TheTerminal();
  if (std::exchange(terminal.lineCut, false)) {
    // No prompt: the person ends the line the words spoke of. Handed on as a
    // line that holds nothing (a comment), what waits asks again, as after
    // any refused line.
    std::string rest;
    if (!ReadLine(rest)) return false;
    terminal.shownRow.clear();
    RefuseTerminalLine("the line begun before the pause is not taken, since what was typed before the pause "
                       "was dropped; type it again");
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
void ShowWaitingQuestion(std::string_view shown) { rt::TranscriptLine(shown); }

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


