#include "runtime/serial.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <time.h>
#include <string>

#include "support/port_waits.h"
#include "support/pty_peer.h"
#include "support/pty_stream.h"
#include "support/raised_error.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/runtime.h"

namespace {

// Milliseconds on the steady clock.
double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// Port 6 in `format`, with a time-out that waits for a peer's answer as for
// bytes that are due.
std::string AnswerDue(const std::string& format) {
  return "COM6:(" + format + ",RD" + std::to_string(kBytesDueMs) + ")";
}

// Port index 6 is ours in these tests: KRN_COM7 names the peer's device.
class SerialTest : public ::testing::Test {
 protected:
  Runtime rt;
  RuntimeScope scope{rt};
  void Use(const PtyEnd& peer) { setenv("KRN_COM7", peer.device().c_str(), 1); }
  void TearDown() override {
    RtClose(3);
    unsetenv("KRN_COM7");
    RtComTimeoutCap({});
  }
};

TEST_F(SerialTest, DeviceComesFromTheEnvironmentElseTheSerialDevices) {
  unsetenv("KRN_COM7");
  EXPECT_EQ(RtComDevice(6), "/dev/ttyS6");
  setenv("KRN_COM7", "/dev/ttyUSB0", 1);
  EXPECT_EQ(RtComDevice(6), "/dev/ttyUSB0");
}

TEST_F(SerialTest, OpensRawWithTheFormatsSettingsAndExchangesLines) {
  PtyPeer peer({"00123456 0901234 0450000"});
  Use(peer);
  RtComSpeed(6, 1200);
  ASSERT_TRUE(RtOpen(3, AnswerDue("f8n2X8"), RtFileMode::Input));
  RtPrintToFile(3, "\x11");
  std::string reply = "old";
  EXPECT_TRUE(RtInputVars(3, reply));
  EXPECT_EQ(reply, "00123456 0901234 0450000");
  RtClose(3);
  EXPECT_EQ(peer.Received(std::string("\x11\r\n").size()), "\x11\r\n");

  std::optional<termios> t = peer.SettingsSeen();
  ASSERT_TRUE(t);
  EXPECT_EQ(cfgetospeed(&*t), B1200);
  EXPECT_EQ(cfgetispeed(&*t), B1200);
  EXPECT_EQ(t->c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_TRUE(t->c_cflag & CSTOPB);
  EXPECT_FALSE(t->c_cflag & PARENB);
  EXPECT_FALSE(t->c_cflag & CRTSCTS);
  EXPECT_TRUE(t->c_iflag & IXON);
  EXPECT_TRUE(t->c_iflag & IXOFF);
  EXPECT_FALSE(t->c_lflag & (ICANON | ECHO));  // raw: no line editing, no echo
  EXPECT_FALSE(t->c_oflag & OPOST);            // CR LF go out as they are
}

TEST_F(SerialTest, ASilentDevicePassesOverError78AndKeepsTheVariable) {
  PtyPeer peer;  // never answers
  Use(peer);
  ASSERT_TRUE(RtOpen(3, "COM6:(f8n2X8,RD200)", RtFileMode::Input));
  RtClearError();
  RtPrintToFile(3, std::string(1, '\0'));
  std::string reply = "previous";
  const double start = NowMs();
  EXPECT_FALSE(RtInputVars(3, reply));
  EXPECT_GE(NowMs() - start, 150);
  EXPECT_EQ(reply, "previous");
  EXPECT_EQ(RtErr(), kErrCommTimeout);
  std::string line = "kept";
  EXPECT_FALSE(RtLineInputVar(3, line));
  EXPECT_EQ(line, "kept");
  RtPrintToFile(3, "\x12");  // the port is still usable after the time-out
  RtClose(3);
  EXPECT_EQ(peer.Received(std::string(std::string("\0\r\n\x12\r\n", 6)).size()), std::string("\0\r\n\x12\r\n", 6));
}

TEST_F(SerialTest, TheCapShortensALongTimeOut) {
  PtyPeer peer;
  Use(peer);
  RtComTimeoutCap(SilentPeerCap(100));
  ASSERT_TRUE(RtOpen(3, "COM6:(f8n2X8,RD20000)", RtFileMode::Input));
  const double start = NowMs();
  std::string line;
  EXPECT_FALSE(RtLineInputVar(3, line));
  EXPECT_LT(NowMs() - start, 5000);
}

TEST(SerialEnvironment, KrnComTimeoutCapSetsTheCapsUntilTheProgramSetsThem) {
  const struct {
    const char* value;  // nullptr: unset
    RtComCap cap;
  } cases[] = {{nullptr, {}},        {"", {}},          {"300", {300, 300}}, {"0", {}},
               {"10000,300", {10000, 300}},             {"0,300", {0, 300}}, {"-5", {}},
               {"3x", {}},           {"ms", {}},        {"300,", {}},        {",300", {}},
               {"1,2,3", {}},        {"1;2", {}}};
  for (const auto& c : cases) {
    if (c.value) {
      setenv("KRN_COM_TIMEOUT_CAP", c.value, 1);
    } else {
      unsetenv("KRN_COM_TIMEOUT_CAP");
    }
    Runtime fresh;
    RuntimeScope scope(fresh);
    EXPECT_EQ(rt::ComTimeoutCap(), c.cap) << (c.value ? c.value : "unset");
  }
  // The program's own caps win over the environment's.
  setenv("KRN_COM_TIMEOUT_CAP", "300", 1);
  Runtime fresh;
  RuntimeScope scope(fresh);
  RtComTimeoutCap({});
  EXPECT_EQ(rt::ComTimeoutCap(), RtComCap{});
  unsetenv("KRN_COM_TIMEOUT_CAP");
}

// The answer (the first byte after the opening or a write) has a cap of its
// own, and so has the quiet after it: a peer's late answer is waited for while
// its silence afterwards costs little.
TEST_F(SerialTest, TheAnswerAfterAnOpeningOrAWriteAndTheQuietAfterItHaveCapsOfTheirOwn) {
  PtyPeer peer({"A", "B"});
  Use(peer);
  RtComTimeoutCap({.answerMs = kBytesDueMs, .quietMs = 100});
  ASSERT_TRUE(RtOpen(3, "COM6:(f8n2X8,RD20000)", RtFileMode::Input));
  EXPECT_EQ(RtComCappedWait(3, 20000), kBytesDueMs);  // nothing came since the opening
  RtPrintToFile(3, "1");
  EXPECT_EQ(RtComCappedWait(3, 20000), kBytesDueMs);
  std::string line;
  EXPECT_TRUE(RtLineInputVar(3, line));
  EXPECT_EQ(line, "A");
  EXPECT_EQ(RtComCappedWait(3, 20000), 100);  // bytes came: the quiet
  EXPECT_EQ(RtComCappedWait(3, 50), 50);
  RtPrintToFile(3, "2");
  EXPECT_EQ(RtComCappedWait(3, 20000), kBytesDueMs);  // a write waits for its answer
  // The LF after "A"'s CR was waiting before the write: no answer to it.
  EXPECT_EQ(RtInputChars(3, 1), "\n");
  EXPECT_EQ(RtComCappedWait(3, 20000), kBytesDueMs);
  EXPECT_TRUE(RtLineInputVar(3, line));
  EXPECT_EQ(line, "B");
  // The LF after "B", then the quiet: the read fails at the quiet's cap.
  RtClearError();
  const double start = NowMs();
  EXPECT_FALSE(RtLineInputVar(3, line));
  EXPECT_EQ(RtErr(), kErrCommTimeout);
  EXPECT_LT(NowMs() - start, kBytesDueMs / 2);
  EXPECT_EQ(line, "B");
  // Without a cap the port's own time-out stands.
  RtClose(3);
  RtComTimeoutCap({});
  ASSERT_TRUE(RtOpen(3, "COM6:(f8n2X8,RD20000)", RtFileMode::Input));
  EXPECT_EQ(RtComCappedWait(3, 20000), 20000);
}

TEST_F(SerialTest, TheEnvironmentsCapShortensTheReceiveTimeOut) {
  PtyPeer peer;  // never answers
  Use(peer);
  setenv("KRN_COM_TIMEOUT_CAP", "100", 1);
  Runtime fresh;
  RuntimeScope freshScope(fresh);
  ASSERT_TRUE(RtOpen(3, "COM6:(f8n2X8,RD20000)", RtFileMode::Input));
  unsetenv("KRN_COM_TIMEOUT_CAP");
  const double start = NowMs();
  std::string line;
  EXPECT_FALSE(RtLineInputVar(3, line));
  EXPECT_LT(NowMs() - start, 5000);
  RtClose(3);
}

TEST_F(SerialTest, ReadsAWholeLineWithItsComma) {
  PtyPeer peer({"12.345,6"});
  Use(peer);
  ASSERT_TRUE(RtOpen(3, AnswerDue("f8n2X8"), RtFileMode::Input));
  RtPrintToFile(3, "LM");
  std::string line;
  EXPECT_TRUE(RtLineInputVar(3, line));
  EXPECT_EQ(line, "12.345,6");
}

// The streaming peer (support/pty_stream.h) sends once the opening's discard
// is done, however long after the port turned raw: here the port was left raw
// beforehand, as an earlier conversation leaves it, and the opening comes 0.2 s
// later, as on a loaded machine a program may be held between the two. The
// hold only widens the window; the peer waits for the discard itself.
TEST_F(SerialTest, AStreamingPeerSendsAfterTheOpeningsDiscardHoweverLateItComes) {
  PtyStream peer("00123456 0901234 0450000\r\n");
  Use(peer);
  const int fd = open(peer.device().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  termios raw{};
  ASSERT_EQ(tcgetattr(fd, &raw), 0);
  cfmakeraw(&raw);
  ASSERT_EQ(tcsetattr(fd, TCSANOW, &raw), 0);
  close(fd);
  ASSERT_TRUE(peer.SettingsSeen());
  usleep(200000);
  ASSERT_TRUE(RtOpen(3, AnswerDue("f8n2X8"), RtFileMode::Input));
  std::string line;
  EXPECT_TRUE(RtLineInputVar(3, line));
  EXPECT_EQ(line, "00123456 0901234 0450000");
}

TEST(SerialOptions, DeviceStringsReadInEitherCase) {
  rt::ComOptions link;
  ASSERT_TRUE(rt::ParseComOptions("COM0:(F8N1X8,RB4096,RD15000)", link));
  EXPECT_EQ(link.index, 0);
  EXPECT_EQ(link.mode, 'F');
  EXPECT_EQ(link.dataBits, 8);
  EXPECT_EQ(link.parity, 'N');
  EXPECT_EQ(link.stopBits, '1');
  EXPECT_TRUE(link.xonXoff);
  EXPECT_EQ(link.codeBits, 8);
  EXPECT_EQ(link.receiveBuffer, 4096);
  EXPECT_EQ(link.receiveTimeoutMs, 15000);
  EXPECT_EQ(link.sendTimeoutMs, 0);
  rt::ComOptions lower;
  ASSERT_TRUE(rt::ParseComOptions("com0:(f8n1x8,rb4096,rd15000)", lower));
  EXPECT_EQ(lower, link);

  const struct {
    const char* name;
    bool reads;
  } cases[] = {
      {"COM4:(S7E2N7,SB2048,SD500)", true},
      {"COM1:(X5O.X8)", true},
      {"COM1:(F8M1)", true},
      {"COM1:(F8S1N)", true},
      {"COM1:(F4N1)", true},  // read; no port can be set to it
      {"COM2:", true},
      {"COM1:(F9N1X8)", false},  // data bits
      {"COM1:(F8Q1X8)", false},  // parity
      {"COM1:(F8N3X8)", false},  // stop bits
      {"COM1:(F8N1Y8)", false},  // flow control
      {"COM1:(F8N1X9)", false},  // code width
      {"COM1:(A8N1X8)", false},  // mode letter
      {"COM1:(F8N1X8Z)", false},  // a seventh letter
      {"COM1:(F8N1X8,RDx)", false},
      {"COM1:(F8N1X8,RD-5)", false},
      {"COM1:(F8N1X8,QQ5)", false},
      {"COM1:(F8N1X8,)", false},
      {"COM1:(F8N1X8", false},
      {"COM10:(F8N1X8)", false},  // no such port
      {"COMX:(F8N1X8)", false},
  };
  for (const auto& c : cases) {
    rt::ComOptions o;
    EXPECT_EQ(rt::ParseComOptions(c.name, o), c.reads) << c.name;
  }
  rt::ComOptions other;
  ASSERT_TRUE(rt::ParseComOptions("COM4:(S7E2N7,SB2048,SD500)", other));
  EXPECT_EQ(other.dataBits, 7);
  EXPECT_EQ(other.parity, 'E');
  EXPECT_EQ(other.stopBits, '2');
  EXPECT_FALSE(other.xonXoff);
  EXPECT_EQ(other.sendBuffer, 2048);
  EXPECT_EQ(other.sendTimeoutMs, 500);
}

TEST(SerialOptions, AFieldIsCutAtItsFirstCommaOrColon) {
  const struct {
    const char* line;
    const char* field;
  } cases[] = {
      {"  A1 :rest", "A1 "},       // blanks before the colon stay
      {"  12.5,6", "12.5"},
      {"  trailing   ", "trailing"},
      {"\"a,b\" c", "a,b"},
      {"   ", ""},
      {"\x12", "\x12"},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::PortFieldOfLine(c.line), c.field) << c.line;
}

TEST_F(SerialTest, EofTellsWhetherAByteIsWaitingAndLinesDropLineFeeds) {
  PtyPeer peer({"\nA\nB\x12\x1a"});
  Use(peer);
  ASSERT_TRUE(RtOpen(3, AnswerDue("F8N1X8"), RtFileMode::Input));
  EXPECT_TRUE(RtEof(3));
  RtPrintToFile(3, "Q");
  EXPECT_TRUE(RtComAwait(3, kBytesDueMs));
  EXPECT_FALSE(RtEof(3));
  std::string line;
  EXPECT_TRUE(RtLineInputVar(3, line));
  EXPECT_EQ(line, "AB\x12\x1a");
  EXPECT_EQ(RtInputChars(3, 1), "\n");  // the LF after the CR, as it came
  EXPECT_FALSE(RtComAwait(3, 50));
  EXPECT_TRUE(RtEof(3));
}

TEST_F(SerialTest, BadNamesAndMissingDevicesAreErrors) {
  setenv("KRN_COM7", "/nonexistent/tty", 1);
  EXPECT_EQ(RaisedError([] { RtOpen(3, "COM6:(f8n2X8,RD20)", RtFileMode::Input); }),
            kErrDeviceUnavailable);
  EXPECT_EQ(RaisedError([] { RtOpen(3, "COM6:(f8n2X8", RtFileMode::Input); }), kErrBadFileName);
  EXPECT_EQ(RaisedError([] { RtOpen(3, "COM6:(f8n2X8,RDx)", RtFileMode::Input); }), kErrBadFileName);
  EXPECT_EQ(RaisedError([] { RtOpen(3, "COM6:(f4n2X8,RD20)", RtFileMode::Input); }), kErrIllegalArgument);
  EXPECT_EQ(RaisedError([] { RtComSpeed(6, 1234); }), kErrIllegalArgument);
  EXPECT_EQ(RaisedError([] { RtComSpeed(10, 1200); }), kErrIllegalArgument);
}

}  // namespace
