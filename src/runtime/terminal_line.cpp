#include "runtime/terminal_line.h"

#include <unistd.h>

namespace rt {

namespace {

// A letter or a digit by the Linux kernel's own character table, which is
// Latin-1: besides ASCII's, the letters from 0xC0 to 0xFF but the signs of
// multiplication (0xD7) and division (0xF7).
bool IsKernelAlnum(unsigned char c) {
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

}  // namespace

bool TerminalLine::Is(unsigned char key, int index) const {
  const cc_t set = modes_.c_cc[index];
  return set != _POSIX_VDISABLE && key == set;
}

bool TerminalLine::IsContinuation(unsigned char byte) const {
  return (modes_.c_iflag & IUTF8) != 0 && (byte & 0xC0) == 0x80;
}

void TerminalLine::Forget() {
  text_.clear();
  handedOn_ = 0;
  literalNext_ = false;
}

void TerminalLine::Take(unsigned char key) {
  if (!Has(ICANON)) {
    if (key == '\n') {
      Forget();
    } else {
      text_ += static_cast<char>(key);
    }
    return;
  }
  if (literalNext_) {
    literalNext_ = false;
    text_ += static_cast<char>(key);
    return;
  }
  // The order is the line discipline's: a byte that is two keys at once is the first.
  if (Is(key, VERASE) || Is(key, VKILL) || (Is(key, VWERASE) && Has(IEXTEN))) {
    TakeBack(Is(key, VERASE) ? Erase::kCharacter : Is(key, VWERASE) ? Erase::kWord : Erase::kLine);
  } else if (Is(key, VLNEXT) && Has(IEXTEN)) {
    literalNext_ = true;
  } else if (Is(key, VREPRINT) && Has(ECHO) && Has(IEXTEN)) {
    // Shows the line again, and types nothing.
  } else if (key == '\n') {
    Forget();
  } else if (key == '\0' || Is(key, VEOF)) {
    handedOn_ = text_.size();
  } else if (Is(key, VEOL) || (Is(key, VEOL2) && Has(IEXTEN))) {
    text_ += static_cast<char>(key);
    handedOn_ = text_.size();
  } else {
    text_ += static_cast<char>(key);
  }
}

// Takes back a character, a word or the line as the line discipline's
// eraser does, never what a VEOF or VEOL handed on, nor part of a character.
void TerminalLine::TakeBack(Erase what) {
  if (what == Erase::kLine && (!Has(ECHO) || !Has(ECHOK) || !Has(ECHOKE) || !Has(ECHOE))) {
    text_.resize(handedOn_);
    return;
  }
  bool seenAlnum = false;
  while (text_.size() > handedOn_) {
    size_t head = text_.size();
    unsigned char c = 0;
    do {
      c = static_cast<unsigned char>(text_[--head]);
    } while (IsContinuation(c) && head != handedOn_);
    if (IsContinuation(c)) break;
    if (what == Erase::kWord) {
      if (IsKernelAlnum(c) || c == '_') {
        seenAlnum = true;
      } else if (seenAlnum) {
        break;
      }
    }
    text_.resize(head);
    if (what == Erase::kCharacter) break;
  }
}

}  // namespace rt
