// The line a terminal's own line editing holds while a person types it,
// followed byte by byte from keys that the terminal hands over one at a time
// (its line editing switched off for a while, its input modes still at work:
// a CR is already the NL that ICRNL makes of it, and the keys of signals and
// flow control are already taken). Each byte is taken as the Linux line
// discipline takes it in canonical mode under `modes`, the modes the line is
// typed in, so that the line here is the one the program, which reads a line
// to its Enter, would have read at its end. The keys are taken in the line
// discipline's order (NL, then VEOF, then VEOL and VEOL2):
// - NL ends the line;
// - VERASE takes back one byte, or one whole UTF-8 character under IUTF8;
// - VWERASE (with IEXTEN) takes back the bytes the kernel's Latin-1
//   character table calls no letter, digit or "_", then those it does, up to
//   the next other one (under IUTF8 a character whole, by its first byte): so
//   "-35061" leaves "-", and "A1 点点" leaves "A1 点" without IUTF8, "A1 " with it;
// - VKILL takes back the line;
// - VLNEXT (with IEXTEN) makes the next byte an ordinary one; VREPRINT (with
//   ECHO and IEXTEN) types nothing;
// - VEOF hands what is typed to the reader, which reads on: it types nothing,
//   and no erase takes back what came before it;
// - VEOL, and VEOL2 with IEXTEN, hand it on the same way, themselves part of
//   what is handed on: the reader gets them as data, and reads on to the
//   Enter, so the line stays begun.
// A key set to _POSIX_VDISABLE is no key. Two things are beyond what the
// bytes show: a NUL stands for a VEOF (the mark that the end-of-input key left
// in what the terminal held in canonical mode), also where it is a Ctrl-@
// typed after the keys came one at a time, which only the mark's own byte
// could tell apart; and a byte made literal by VLNEXT while the terminal held
// the line carries no mark, so it is taken as the key it is ("P9"
// and Ctrl-V before the switch, Ctrl-U after it: the line taken back).
// Without ICANON the terminal edits nothing: only NL ends the line.
#pragma once

#include <termios.h>

#include <string>

namespace rt {

class TerminalLine {
 public:
  explicit TerminalLine(const termios& modes) : modes_(modes) {}

  // Takes one byte typed at the terminal.
  void Take(unsigned char key);
  // The line typed since the last line end and not taken back.
  const std::string& Text() const { return text_; }
  // Whether a line is begun: something is typed since the last line end.
  bool Begun() const { return !text_.empty(); }
  // Forgets the line, as the terminal's own flush does.
  void Forget();

 private:
  enum class Erase { kCharacter, kWord, kLine };
  bool Is(unsigned char key, int index) const;
  bool Has(tcflag_t localFlag) const { return (modes_.c_lflag & localFlag) != 0; }
  bool IsContinuation(unsigned char byte) const;
  void TakeBack(Erase what);

  termios modes_;
  std::string text_;
  size_t handedOn_ = 0;  // bytes a VEOF or VEOL handed to the reader: no erase takes them back
  bool literalNext_ = false;
};

}  // namespace rt
