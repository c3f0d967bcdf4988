// The transfer menu, the opening of the link with its speed and settings, and
// the report of a silent peer.
#include "transfer/link.h"

#include <termios.h>

#include <string>

#include "support/raised_error.h"
#include "transfer/coordinate_exchange.h"
#include "transfer/link_fixture.h"
#include "transfer/program_transfer.h"
#include "transfer/sima_exchange.h"
#include "transfer/transfer_menu.h"

namespace {

// Every answer outside the range, and every non-number, leads to the result menu. Fractional
// answers choose by rounding, as 2.5 and 1.6 pin down.
TEST_F(LinkTest, MenuAnswersChooseByRoundedValue) {
  const struct {
    const char* answer;
    Entry target;
  } cases[] = {
      {"\n", EntryOf(Routines().ShowResultMenu)},
      {"11\n", EntryOf(Routines().ShowResultMenu)},
      {"0\n", EntryOf(Routines().ShowResultMenu)},
      {"-2\n", EntryOf(Routines().ShowResultMenu)},
      {"Q\n", EntryOf(Routines().ShowResultMenu)},
      {"2.5\n", SimaCommMenu},
      {"1.6\n", CoordinateCommMenu},
      {"10\n", ProgramTransferMenu},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(Run(c.answer, TransferMenu), c.target);
  }
  // The menu line shown lists the entries 6 to 10.
  EXPECT_GT(CountContaining(U8(u8" 6:SD通信  7:デジ読取  8:BMP読取   9:DXF読込  10:BAS通信")), 0);
}

TEST_F(LinkTest, LinkDeviceStringCountsPortsFromZero) {
  // Port n is named COM(n-1) with the same fixed options: port 1 is COM0 and port 5 is COM4.
  EXPECT_EQ(transfer::LinkDeviceString(1), "COM0:(F8N1X8,RB4096,RD15000)");
  EXPECT_EQ(transfer::LinkDeviceString(5), "COM4:(F8N1X8,RB4096,RD15000)");
}

TEST_F(LinkTest, OpeningAtTheDefaultSpeedSetsTheLinksFraming) {
  PtyStream& peer = Peer();
  // Opening the port clears the failure flag even when it was left set.
  app.shell.CommFailureFlag = 1;  // left over from an earlier exchange
  Answers("\n\n");
  OpenTransferPort(app);
  EXPECT_EQ(app.shell.CommFailureFlag, 0);
  // The line printed to the port goes out with CR LF after it.
  RtPrintToFile(transfer::kTransferPort, "X");
  EXPECT_EQ(peer.Received(3), "X\r\n");
  // The peer sees 9600 baud, 8 data bits, no parity, one stop bit and no RTS/CTS. It also sees
  // XON/XOFF both ways, no CR/NL translation on input, raw non-echoing input and no output
  // processing.
  const std::optional<termios> t = peer.SettingsSeen();
  ASSERT_TRUE(t);
  EXPECT_EQ(cfgetospeed(&*t), B9600);
  EXPECT_EQ(cfgetispeed(&*t), B9600);
  EXPECT_EQ(t->c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_FALSE(t->c_cflag & (PARENB | CSTOPB | CRTSCTS));
  EXPECT_TRUE(t->c_iflag & IXON);
  EXPECT_TRUE(t->c_iflag & IXOFF);
  EXPECT_FALSE(t->c_iflag & (ICRNL | INLCR | IGNCR));
  EXPECT_FALSE(t->c_lflag & (ICANON | ECHO));
  EXPECT_FALSE(t->c_oflag & OPOST);
  EXPECT_GT(CountContaining(U8(u8"ｽﾋﾟ-ﾄﾞ [300,600,1200,2400,4800,9600] 9600  ")), 0);
}

TEST_F(LinkTest, ASpeedTypedIsTheSpeedOfThePort) {
  PtyStream& peer = Peer();
  // A typed speed replaces 9600, and Y then confirms the opening.
  Answers("1200\nY\n");
  OpenTransferPort(app);
  const std::optional<termios> t = peer.SettingsSeen();
  ASSERT_TRUE(t);
  EXPECT_EQ(cfgetospeed(&*t), B1200);
}

TEST_F(LinkTest, NAtTheConfirmationGoesBackWithoutOpening) {
  Peer();
  // The jump back to the transfer menu comes from the confirmation itself, so the lambda's own
  // Jump is never reached.
  EXPECT_EQ(Run("\nn\n", [](App& a) { OpenTransferPort(a); return Jump{}; }),
            EntryOf(Routines().TransferMenu));
  EXPECT_EQ(RaisedError([] { RtPrintToFile(transfer::kTransferPort, "X"); }), kErrFileNotOpen);
}

TEST_F(LinkTest, APortBeyondFiveIsRefusedBeforeAnythingOpens) {
  Peer();
  // A port number of 6 is refused with an illegal argument before any port opens.
  app.settings.COX = 6;
  Answers("\n\n");
  EXPECT_EQ(RaisedError([this] { OpenTransferPort(app); }), kErrIllegalArgument);
}

TEST_F(LinkTest, ASilentPeerIsReportedOnceAndTheLinkClosed) {
  Peer();
  const std::int64_t before = WaitedUs();
  EXPECT_EQ(Run("\n\n", [](App& a) {
              OpenTransferPort(a);
              std::string line = "kept";
              // A read from a silent peer leaves the line as it was.
              ReadLinkLine(a, line);
              EXPECT_EQ(line, "kept");
              CheckCommFailure(a);
              return Jump{};
            }),
            EntryOf(Routines().RepeatLastCommand));
  EXPECT_EQ(CountContaining(U8(u8"  通信に失敗しました")), 1);
  EXPECT_EQ(TimesPlayed("chord.wav"), 1);
  EXPECT_EQ(TimesPlayed("ding.wav"), 1);
  // The pause is counted on the virtual clock, so the test spends no real time on it.
  EXPECT_GE(WaitedUs() - before, 2000000);  // the report's pause of 2 seconds
  // The report clears the failure flag and closes the port, so a later write finds it not open.
  EXPECT_EQ(app.shell.CommFailureFlag, 0);
  EXPECT_EQ(RaisedError([] { RtPrintToFile(transfer::kTransferPort, "X"); }), kErrFileNotOpen);
}

// A received point whose name the job's file could not give back is said with
// its coordinates and not stored; the next point takes its number.
TEST_F(LinkTest, AReceivedNameTheFileCouldNotGiveBackIsNotStored) {
  // A refused name takes no number. P2 is stored at 11 and "000" at 12, uncleaned, and 13 is left
  // for the next point.
  app.transfer.RegistrationNumber = 11;
  PointReceiver receiver(app);
  for (const char* name : {"A B", "", "P2", "C,D", "000"}) {
    ASSERT_TRUE(receiver.Room());
    receiver.Store({name, 1.5, 2.5, 3.5, "98"});
  }
  const points::Store& p = app.points;
  EXPECT_EQ(p.PointName(11), "P2");
  EXPECT_EQ(p.PointName(12), "000");
  EXPECT_EQ(p.PointName(13), DefaultPointName(13));
  EXPECT_EQ(app.transfer.RegistrationNumber, 13);
  EXPECT_EQ(CountContaining(U8(u8" 点名に空白は使えません。この点は飛ばします")), 1);
  // The refused name is echoed with its coordinates so that the point can still be found.
  EXPECT_EQ(CountContaining("  A B X= 1.5 Y= 2.5 Z= 3.5"), 1);
  EXPECT_EQ(CountContaining(U8(u8" 点名がありません。この点は飛ばします")), 1);
  EXPECT_EQ(CountContaining(U8(u8" 点名にカンマ・タブは使えません。この点は飛ばします")), 1);
}

// A received point with a coordinate beyond the digits of the job file's fields
// (below -9999999.99995 or from 99999999.99995 on) is said and not stored: the
// job could no longer be saved. The values at the edges are kept.
TEST_F(LinkTest, AReceivedCoordinateTheFileCouldNotHoldIsNotStored) {
  const struct {
    double x, y, z;
    bool stored;
  } cases[] = {
      {1e8, 0, 0, false},          {0, -1e7, 0, false},         {0, 0, 123456789, false},
      {99999999.9999, 0, 0, true}, {0, -9999999.9999, 0, true}, {0, 0, -9999999.9999, true},
  };
  // The edges are about 1e-4 inside each limit, and both are kept. Each step past a limit is
  // refused.
  app.transfer.RegistrationNumber = 21;
  PointReceiver receiver(app);
  int next = 21;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.z);
    // The transcript is cleared for each case, so the message count belongs to that case alone.
    ForgetTranscript();
    ASSERT_TRUE(receiver.Room());
    receiver.Store({"R1", c.x, c.y, c.z, "98"});
    const points::Store& p = app.points;
    if (c.stored) {
      EXPECT_EQ(p.PointName(next), "R1");
      EXPECT_EQ(p.PointY(next), c.y);
      ++next;
    } else {
      EXPECT_EQ(CountContaining(U8(u8" 座標がファイルの桁数に入りません。この点は飛ばします")), 1);
    }
    // A refused point leaves the number and its slot untouched.
    EXPECT_EQ(app.transfer.RegistrationNumber, next);
    EXPECT_EQ(p.PointName(next), DefaultPointName(next));
  }
}

TEST_F(LinkTest, ReceivedNamesAreCleanedButZeroStays) {
  const struct {
    const char* name;
    const char* cleaned;
  } cases[] = {{"012", " 12"}, {"  007  ", " 7"}, {"A1", "A1"}, {"0", "0"}, {"000", "0"}, {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(transfer::ReceivedPointName(c.name), c.cleaned) << c.name;
}

}  // namespace
