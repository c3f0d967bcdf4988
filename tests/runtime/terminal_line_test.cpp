// The line a terminal's line editing holds, followed key by key, against the
// kernel's own editing of the same keys at a pseudo-terminal.
#include "runtime/terminal_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "support/u8.h"

namespace {

// A pseudo-terminal whose terminal side edits lines in canonical mode.
class Pty {
 public:
  Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    terminal_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_NONBLOCK);
  }
  ~Pty() {
    if (terminal_ >= 0) close(terminal_);
    if (master_ >= 0) close(master_);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  bool Open() const { return terminal_ >= 0; }
  // Sets the modes, and gives them back as the terminal took them.
  termios SetModes(const termios& modes) {
    tcsetattr(terminal_, TCSANOW, &modes);
    termios taken{};
    tcgetattr(terminal_, &taken);
    return taken;
  }
  termios Modes() const {
    termios modes{};
    tcgetattr(terminal_, &modes);
    return modes;
  }
  // The line the program reads once `keys` are typed and then Enter: every
  // byte it is handed to that Enter, as a reader that reads a line to its
  // Enter gets them, whatever line ends of its own the modes set.
  std::string LineRead(const std::string& keys) {
    const std::string typed = keys + "\n";
    EXPECT_EQ(write(master_, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    std::string read;
    for (;;) {
      pollfd ready = {terminal_, POLLIN, 0};
      if (poll(&ready, 1, 2000) <= 0) break;
      char bytes[4096];
      const ssize_t got = ::read(terminal_, bytes, sizeof bytes);
      if (got <= 0) break;
      read.append(bytes, static_cast<size_t>(got));
      if (read.back() == '\n') break;
    }
    EXPECT_TRUE(!read.empty() && read.back() == '\n') << testing::PrintToString(read);
    if (!read.empty()) read.pop_back();
    return read;
  }

 private:
  int master_ = -1;
  int terminal_ = -1;
};

TEST(TerminalLine, FollowsTheKernelsLineEditingByteForByte) {
  constexpr char kWordErase = '\x17';  // Ctrl-W
  constexpr char kErase = '\x7f';
  const std::string kDot = U8(u8"点");
  struct Row {
    const char* name;
    std::string keys;
    std::string line;  // as a reader of the line to its Enter gets it, and so as followed
    bool utf8 = false;
    bool extensions = true;  // IEXTEN
    bool echo = true;
    char endOfLine = 0;   // VEOL
    char endOfLine2 = 0;  // VEOL2
  };
  const Row rows[] = {
      {"word erase over a signed number leaves the sign", "-35061" + std::string(1, kWordErase), "-"},
      {"word erase over a signed number under IUTF8", "-35061" + std::string(1, kWordErase), "-", true},
      {"word erase over a decimal leaves its point", "12.5" + std::string(1, kWordErase), "12."},
      {"word erase takes an underscore as a letter", "a_b c" + std::string(2, kWordErase), ""},
      {"word erase stops at a blank after a word", "a_b c" + std::string(1, kWordErase), "a_b "},
      {"word erase over CJK bytes one by one", "A1 " + kDot + kDot + kWordErase, "A1 " + kDot},
      {"word erase over CJK characters under IUTF8", "A1 " + kDot + kDot + kWordErase, "A1 ", true},
      {"erase takes one byte of a character", "A" + kDot + kErase, "A" + kDot.substr(0, 2)},
      {"erase takes the whole character under IUTF8", "A" + kDot + kErase, "A", true},
      {"reprint types nothing", "\x12", ""},
      {"reprint without echo is a character", "a\x12", "a\x12", false, true, false},
      {"literal next makes the word erase a character", "ab\x16\x17", "ab\x17"},
      {"without IEXTEN word erase and literal next are characters", "ab\x16\x17\x12", "ab\x16\x17\x12", false, false},
      // A line end of the modes' own hands the line on, itself in it, and
      // the reader reads on to the Enter: the line stays begun.
      {"VEOL hands on what came before it and itself", "-35060.5", "-35060.5", false, true, true, '.'},
      {"no erase takes back a VEOL", "12;" + std::string(2, kErase) + "4", "12;4", false, true, true, ';'},
      {"VEOL2 hands on what came before it and itself", "12|-35", "12|-35", false, true, true, 0, '|'},
      {"VEOL2 without IEXTEN is a character", "12|-35", "12|-35", false, false, true, 0, '|'},
      {"VEOL2 without IEXTEN is erased as a character", "12|" + std::string(1, kErase), "12", false, false, true, 0,
       '|'},
      // The line discipline takes the end-of-input key before a VEOL set to it.
      {"a VEOL that is the end-of-input key is that key", "-3\x04" "5060", "-35060", false, true, true, '\x04'},
      {"kill takes the line", "-35061\x15" "7", "7"},
      {"the end-of-input key hands on what came before it, which no erase takes back",
       "-3\x04" "5" + std::string(3, kErase), "-3"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Pty pty;
    ASSERT_TRUE(pty.Open());
    termios modes = pty.Modes();
    cfmakeraw(&modes);
    modes.c_lflag |= ICANON | ISIG | ECHOE | ECHOK | ECHOKE | ECHOCTL;
    modes.c_lflag = row.echo ? modes.c_lflag | ECHO : modes.c_lflag & ~static_cast<tcflag_t>(ECHO);
    modes.c_lflag = row.extensions ? modes.c_lflag | IEXTEN : modes.c_lflag & ~static_cast<tcflag_t>(IEXTEN);
    modes.c_iflag = row.utf8 ? modes.c_iflag | IUTF8 : modes.c_iflag & ~static_cast<tcflag_t>(IUTF8);
    modes.c_cc[VERASE] = kErase;
    modes.c_cc[VWERASE] = kWordErase;
    modes.c_cc[VKILL] = '\x15';
    modes.c_cc[VEOF] = '\x04';
    modes.c_cc[VLNEXT] = '\x16';
    modes.c_cc[VREPRINT] = '\x12';
    modes.c_cc[VEOL] = static_cast<cc_t>(row.endOfLine);
    modes.c_cc[VEOL2] = static_cast<cc_t>(row.endOfLine2);
    const termios taken = pty.SetModes(modes);
    rt::TerminalLine line(taken);
    for (const char key : row.keys) line.Take(static_cast<unsigned char>(key));
    EXPECT_EQ(testing::PrintToString(pty.LineRead(row.keys)), testing::PrintToString(row.line));
    EXPECT_EQ(testing::PrintToString(line.Text()), testing::PrintToString(row.line));
    EXPECT_EQ(line.Begun(), !row.line.empty());
  }
}

// A line end, the kill key and a forgotten line leave no line begun; the NUL
// that marks the end-of-input key in what the terminal held types nothing.
TEST(TerminalLine, KnowsWhetherALineIsBegun) {
  termios modes{};
  cfmakeraw(&modes);
  modes.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ECHOKE | IEXTEN;
  modes.c_cc[VERASE] = 0x7f;
  modes.c_cc[VKILL] = 0x15;
  modes.c_cc[VEOF] = 0x04;
  modes.c_cc[VWERASE] = 0x17;
  rt::TerminalLine line(modes);
  for (const char key : std::string("P9\n")) line.Take(static_cast<unsigned char>(key));
  EXPECT_FALSE(line.Begun());
  line.Take('\0');
  EXPECT_FALSE(line.Begun());
  line.Take('-');
  EXPECT_TRUE(line.Begun());
  line.Forget();
  EXPECT_FALSE(line.Begun());
  line.Take('x');
  line.Take(0x15);
  EXPECT_FALSE(line.Begun());
}

}  // namespace
