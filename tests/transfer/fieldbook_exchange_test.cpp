// The field book and E30 points over the link: the line kinds and splits, the
// E30 record both ways, receives, sends and their round trips.
#include "transfer/fieldbook_exchange.h"

#include <optional>
#include <string>

#include "transfer/link_fixture.h"

namespace {

using transfer::E30Point;
using transfer::ParseE30Record;
using transfer::ReceivedLine;

// Seventy bytes, so the split leaves the bytes after the first 64 out of both the record and the
// attribute.
const std::string kLine70 =
    "0123456789012345678901234567890123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";  // 70 bytes

// An end mark is judged by the first byte alone: DC2 (0x12), SUB (0x1a) and ETX (0x03) end a
// receive even with text after them, while an empty line or STX (0x02) is passed over.
TEST(ReceivedFieldBookLines, EndMarksSkipsAndSplits) {
  EXPECT_EQ(transfer::KindOfReceivedLine("A"), ReceivedLine::Data);
  EXPECT_EQ(transfer::KindOfReceivedLine(""), ReceivedLine::Skip);
  EXPECT_EQ(transfer::KindOfReceivedLine("\x02"), ReceivedLine::Skip);
  EXPECT_EQ(transfer::KindOfReceivedLine("\x12"), ReceivedLine::End);
  EXPECT_EQ(transfer::KindOfReceivedLine("\x12 rest"), ReceivedLine::End);
  EXPECT_EQ(transfer::KindOfReceivedLine("\x1a"), ReceivedLine::End);
  EXPECT_EQ(transfer::KindOfReceivedLine("\x03"), ReceivedLine::End);
  // With false, the first 44 bytes are the record and the next 20 are the attribute. A 30-byte
  // line never reaches byte 44, so its attribute is empty.
  const transfer::FieldBookLine split = transfer::SplitReceivedFieldBookLine(kLine70, false);
  EXPECT_EQ(split.record, kLine70.substr(0, 44));
  EXPECT_EQ(split.attribute, kLine70.substr(44, 20));
  EXPECT_EQ(transfer::SplitReceivedFieldBookLine(std::string(30, 'x'), false).attribute, "");
  // With true, the whole line stays the record and nothing is split off.
  const transfer::FieldBookLine whole = transfer::SplitReceivedFieldBookLine(kLine70, true);
  EXPECT_EQ(whole.record, kLine70);
  EXPECT_FALSE(whole.attribute);
}

TEST(E30Records, WrittenAndReadBack) {
  // A non-negative number is written with a leading space, so 100.5 becomes " 100.5" and 3 becomes
  // " 3", while -20.25 keeps its sign. The record ends with a comma.
  EXPECT_EQ(transfer::E30Record("P1", 100.5, -20.25, 3, "13"), "E30SO,P1, 100.5,-20.25, 3,13,");
  // The two letters after E30 are not checked. The name " 12" is kept as it stands. The final
  // comma and the attribute may be missing. An attribute keeps its inner commas ("a,b"). Fewer
  // than three coordinates, or a lowercase "e30", read as nothing.
  const struct {
    const char* line;
    std::optional<E30Point> point;
  } cases[] = {
      {"E30SO,P1, 100.5,-20.25, 3,13,", E30Point{"P1", 100.5, -20.25, 3, "13"}},
      {"E30SO,P1, 100.5,-20.25, 3,13", E30Point{"P1", 100.5, -20.25, 3, "13"}},
      {"E30AB, 12,1,2,3,,", E30Point{" 12", 1, 2, 3, ""}},
      {"E30SO,P1,1,2,3", E30Point{"P1", 1, 2, 3, ""}},
      {"E30SO,P1,1,2,3,a,b,", E30Point{"P1", 1, 2, 3, "a,b"}},
      {"E30SO,P1,100", std::nullopt},
      {"E30SO,P1", std::nullopt},
      {"E30", std::nullopt},
      {"e30SO,P1,1,2,3,", std::nullopt},
  };
  // Each failure is streamed with its line, so the case that failed names itself.
  for (const auto& c : cases) EXPECT_EQ(ParseE30Record(c.line), c.point) << c.line;
}

class FieldBookExchangeTest : public LinkTest {
 protected:
  fieldbook::State& book() { return app.fieldbook; }
  // Records go in from index 0, and the count is one less than the number given, so index 0 is
  // left out of the count: {"H", "R1", "R2"} gives 2.
  void Book(std::initializer_list<const char*> records) {
    int i = 0;
    for (const char* r : records) book().FieldBookRecord(i++) = r;
    book().FieldBookCount = i - 1;
  }
};

// Answer 1 receives. The DC2 line ends the stream, so D is never stored and record 3 stays empty.
// A, B and C land at 0 to 2, and the count is the last index, 2.
TEST_F(FieldBookExchangeTest, ReceiveIntoAnEmptyBookEndsAtDc2) {
  Peer("A\r\nB\r\nC\r\n\x12\r\nD\r\n");
  EXPECT_EQ(Run("1\n\n\n", FieldBookCommMenu), EntryOf(Routines().TransferMenu));
  EXPECT_EQ(book().FieldBookRecord(0), "A");
  EXPECT_EQ(book().FieldBookRecord(1), "B");
  EXPECT_EQ(book().FieldBookRecord(2), "C");
  EXPECT_EQ(book().FieldBookRecord(3), "");
  EXPECT_EQ(book().FieldBookCount, 2);
}

TEST_F(FieldBookExchangeTest, TheVariantsSplitOrKeepALongLine) {
  Peer(kLine70 + "\r\n\x12\r\n");
  Run("1\n\n\n", FieldBookCommMenu);
  EXPECT_EQ(book().FieldBookRecord(0), kLine70.substr(0, 44));
  EXPECT_EQ(book().FieldBookAttribute(0), kLine70.substr(44, 20));
  Peer(kLine70 + "\r\n\x12\r\n");
  Run("1.1\n\n\n", FieldBookCommMenu);  // appended after line 0
  EXPECT_EQ(book().FieldBookRecord(1), kLine70);
  EXPECT_EQ(book().FieldBookAttribute(1), "");
  EXPECT_EQ(book().FieldBookCount, 1);
}

// A stream holding only its end mark leaves the count at 2. The next receive appends after index 2
// at 3 and 4, skips the empty lines and stops at SUB.
TEST_F(FieldBookExchangeTest, AppendsAfterTheLastRecordAndKeepsTheCountWhenNothingCame) {
  Book({"H", "R1", "R2"});
  Peer("\x12\r\n");
  Run("1\n\n\n", FieldBookCommMenu);
  EXPECT_EQ(book().FieldBookCount, 2);
  Peer("\r\nR3\r\n\r\nR4\r\n\x1a\r\n");  // empty lines are passed over
  Run("1\n\n\n", FieldBookCommMenu);
  EXPECT_EQ(book().FieldBookRecord(2), "R2");
  EXPECT_EQ(book().FieldBookRecord(3), "R3");
  EXPECT_EQ(book().FieldBookRecord(4), "R4");
  EXPECT_EQ(book().FieldBookCount, 4);
}

// The empty record 0 goes out as an empty first line. The field-book menu ends the send with SUB,
// and the data-collector menu frames the same lines with STX and ETX lines. Both return to the
// coordinate management menu.
TEST_F(FieldBookExchangeTest, SendsEndWithSubOrStandBetweenStxAndEtx) {
  Book({"", "R1", "R2"});
  PtyStream& peer = Peer();
  EXPECT_EQ(Run("2\n\n\n", FieldBookCommMenu), EntryOf(Routines().CoordinateManagementMenu));
  EXPECT_EQ(peer.Received(12), "\r\nR1\r\nR2\r\n\x1a\r\n");
  PtyStream& collector = Peer();
  EXPECT_EQ(Run("2\n\n\n", SdCommMenu), EntryOf(Routines().CoordinateManagementMenu));
  EXPECT_EQ(collector.Received(15), "\x02\r\n\r\nR1\r\nR2\r\n\x03\r\n");
}

// The third record is longer than 44 bytes. The field-book receive needs the 1.1 answer to keep it
// whole, while the data-collector receive keeps it whole with answer 1.
TEST_F(FieldBookExchangeTest, EachSendReceivedBackGivesWhatWasSent) {
  Book({"HEAD", "R1", "R2 with 44 and more bytes.................. attr"});
  const std::string sent = "HEAD\r\nR1\r\nR2 with 44 and more bytes.................. attr\r\n";
  for (const auto& [stream, menu] : {std::pair<std::string, Entry>{sent + "\x1a\r\n", FieldBookCommMenu},
                                     {"\x02\r\n" + sent + "\x03\r\n", SdCommMenu}}) {
    // The book is emptied before each round so that the receive starts again at index 0.
    book().FieldBookRecord(0) = "";
    book().FieldBookCount = 0;
    Peer(stream);
    Run(menu == SdCommMenu ? "1\n\n\n" : "1.1\n\n\n", menu);
    EXPECT_EQ(book().FieldBookCount, 2);
    EXPECT_EQ(book().FieldBookRecord(0), "HEAD");
    EXPECT_EQ(book().FieldBookRecord(2), "R2 with 44 and more bytes.................. attr");
  }
}

TEST_F(FieldBookExchangeTest, E30ReceiveStoresRecordsAndSkipsWhatDoesNotRead) {
  // The points in use end at 100, so the records that read are stored from 101. The name "012" is
  // stored as " 12".
  UseNumberedPoints(100);
  Peer("\x02\r\nE30SO,P1, 100.5,-20.25, 3,13,\r\nE30SO,P2\r\nE3 other\r\nE30SO,012,1,2,3,,\r\n\x03\r\n");
  // The two lines that do not read (P2 without coordinates and "E3 other") are passed over. The
  // message about unreadable records still appears only once.
  EXPECT_EQ(Run("3\n\n\n\n", SdCommMenu), EntryOf(Routines().PlotAllPoints));
  const points::Store& p = app.points;
  EXPECT_EQ(p.PointName(101), "P1");
  EXPECT_EQ(p.PointX(101), 100.5);
  EXPECT_EQ(p.PointY(101), -20.25);
  EXPECT_EQ(p.PointZ(101), 3);
  EXPECT_EQ(p.PointAttribute(101), "13");
  EXPECT_EQ(p.PointName(102), " 12");
  EXPECT_EQ(p.PointCount(), 102);
  EXPECT_EQ(CountContaining(U8(u8"読めないレコード")), 1);
}

TEST_F(FieldBookExchangeTest, E30SendStandsBetweenStxAndEtxAndComesBackTheSame) {
  SetPoint(1, 100.5, -20.25, "P1", 3, "13");
  SetPoint(2, 7, 8, " 12", 9, "");
  PtyStream& peer = Peer();
  // Answer 4 sends the points in number order, and H is answered to the question that follows.
  EXPECT_EQ(Run("4\nH\n\n\n\n", SdCommMenu), EntryOf(Routines().RepeatLastCommand));
  const std::string expected = "\x02\r\nE30SO,P1, 100.5,-20.25, 3,13,\r\nE30SO, 12, 7, 8, 9,,\r\n\x03\r\n";
  EXPECT_EQ(peer.Received(expected.size()), expected);
  EXPECT_EQ(TimesPlayed("notify.wav"), 1);
  // The stream just sent, received back, lands after the two points at 3 and 4 with its names,
  // attribute and height.
  Peer(expected);
  Run("3\n\n\n\n", SdCommMenu);
  const points::Store& p = app.points;
  EXPECT_EQ(p.PointName(3), "P1");
  EXPECT_EQ(p.PointAttribute(3), "13");
  EXPECT_EQ(p.PointName(4), " 12");
  EXPECT_EQ(p.PointZ(4), 9);
}

TEST_F(FieldBookExchangeTest, OtherAnswersGoBackToTheTransferMenu) {
  // In the field-book menu, an empty answer, 0, 3 and Q all lead to the repeat-last-command entry.
  for (const char* answer : {"\n", "0\n", "3\n", "Q\n"}) {
    EXPECT_EQ(Run(answer, FieldBookCommMenu), EntryOf(Routines().RepeatLastCommand)) << answer;
  }
  for (const char* answer : {"\n", "6\n"}) {
    EXPECT_EQ(Run(answer, SdCommMenu), EntryOf(Routines().RepeatLastCommand)) << answer;
  }
  // The ".SD" file menu, left at once, comes back to the data-collector menu.
  EXPECT_EQ(Run("5\n9\n", SdCommMenu), SdCommMenu);
  EXPECT_EQ(app.job.FileExtension, ".SD");
}

}  // namespace
