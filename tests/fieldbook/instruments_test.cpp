// The instrument conversations against a peer on a pseudo-terminal.
// Compiled alone: its names at file scope repeat another test file's.
#include "fieldbook/instruments.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app.h"
#include "runtime/events.h"
#include "runtime/serial.h"
#include "support/port_waits.h"
#include "support/pty_peer.h"

namespace {

using Replies = std::vector<std::optional<std::string>>;
// The reply the tests treat as good: the test below reads it as 123.456 m, 90.1234 and 45.0, so
// "00123456" gives the distance and the other two groups give the angles.
const std::string kGood = "00123456 0901234 0450000";
const std::string kTrigger = "\x11\r\n";
const std::string kStop = "\x12\r\n";
// Built with an explicit length of 3, since a literal that starts with a NUL would otherwise be
// cut at that byte and leave an empty string.
const std::string kNulLine("\0\r\n", 3);

// Whether a peer of these replies ever answers.
bool Answers(const Replies& replies) {
  // An empty list gives false, as does a list of only empty entries, and Link then picks the cap
  // for a silent peer.
  return std::any_of(replies.begin(), replies.end(), [](const auto& reply) { return reply.has_value(); });
}

// Port 7 of the program is the peer's device. Its answers are waited for
// however late a busy machine brings them; a peer that never answers costs
// little.
struct Link {
  PtyPeer peer;
  std::unique_ptr<App> app = std::make_unique<App>();
  explicit Link(const Replies& replies) : peer(replies) {
    setenv("KRN_COM7", peer.device().c_str(), 1);
    constexpr int kQuietMs = 300;
    // Both caps come from the same quiet time. Which one applies depends only on whether any reply
    // is set.
    RtComTimeoutCap(Answers(replies) ? AnsweringPeerCap(kQuietMs) : SilentPeerCap(kQuietMs));
    app->settings.COX = 7;
    // "@" asks for the plain measurement. Tests for the prism ("^") or angles-only ("S") paths
    // overwrite it after construction.
    app->fieldbook.TargetCommand = "@";
  }
  ~Link() {
    // Clearing the cap and the variable keeps the next test's Link from inheriting this peer's
    // timing or device.
    RtComTimeoutCap({});
    unsetenv("KRN_COM7");
  }
  fieldbook::State& f() { return app->fieldbook; }
};

TEST(TotalStation, AGoodReplyGivesMetresAndAnglesAndEndsWithTheStopCode) {
  Link l({kGood});
  l.app->shell.CommFailureFlag = 1;  // cleared by the measurement
  l.app->traverse.DistancePromptFlag = 1;
  MeasureWithTotalStation(*l.app);
  EXPECT_DOUBLE_EQ(l.f().MeasuredDistance, 123.456);
  EXPECT_DOUBLE_EQ(*l.f().MeasuredVerticalAngle, 90.1234);
  EXPECT_DOUBLE_EQ(l.f().MeasuredHorizontalAngle, 45.0);
  EXPECT_EQ(l.f().VerticalAngleText, " 0901234");
  EXPECT_EQ(l.app->traverse.DistancePromptFlag, 0);
  EXPECT_FALSE(TotalStationFailed(*l.app));
  // Received(n) reads exactly n bytes, so this checks that a good measurement sends the trigger
  // and then a single stop, in that order.
  EXPECT_EQ(l.peer.Received(std::string(kTrigger + kStop).size()), kTrigger + kStop);
}

TEST(TotalStation, FailedRepliesAreMarkedAndTheStopIsSentAgain) {
  struct Case {
    std::string reply;
    const char* why;
  };
  // All four cases must be marked failed, keep the raw reply in RecordBuffer(0), and send the stop
  // a second time.
  for (const Case& c : {Case{"E0123456 0901234 0450000", "E in column 1"},
                        Case{"00123456 0901234E0450000", "E in column 17"},
                        Case{"00123456 0000000 0450000", "vertical angle 0"},
                        Case{"#$%&garbage", "garbage"}}) {
    Link l({c.reply});
    MeasureWithTotalStation(*l.app);
    EXPECT_TRUE(TotalStationFailed(*l.app)) << c.why;
    EXPECT_EQ(l.f().RecordBuffer(0), c.reply) << c.why;
    EXPECT_EQ(l.peer.Received(std::string(kTrigger + kStop + kStop).size()), kTrigger + kStop + kStop) << c.why;
  }
}

TEST(TotalStation, PrismCorrectionAddsThreeCentimetresAlsoOnFailure) {
  {
    Link l({kGood});
    l.f().TargetCommand = "^";
    MeasureWithTotalStation(*l.app);
    // The prism correction adds 3 cm: 123.456 + 0.030 = 123.486.
    EXPECT_DOUBLE_EQ(l.f().MeasuredDistance, 123.486);
    EXPECT_FALSE(TotalStationFailed(*l.app));
  }
  // The vertical angle of 0 marks this reply failed, yet the corrected distance is still stored.
  Link l({"00123456 0000000 0450000"});
  l.f().TargetCommand = "^";
  MeasureWithTotalStation(*l.app);
  EXPECT_DOUBLE_EQ(l.f().MeasuredDistance, 123.486);
  EXPECT_TRUE(TotalStationFailed(*l.app));
}

TEST(TotalStation, AnglesOnlyTriggersWithNulAndTakesTheTypedDistance) {
  {
    Link l({kGood});
    l.f().TargetCommand = "S";
    // The script supplies the distance typed at the prompt, since an angles-only measurement takes
    // no distance from the instrument.
    rt::LoadScript("87.5\n");
    MeasureWithTotalStation(*l.app);
    EXPECT_DOUBLE_EQ(l.f().MeasuredDistance, 87.5);
    EXPECT_FALSE(TotalStationFailed(*l.app));
    EXPECT_EQ(l.peer.Received(std::string(kNulLine + kStop).size()), kNulLine + kStop);
  }
  Link l({kGood});
  l.f().TargetCommand = "S";
  rt::LoadScript("p\n");  // P gives the measurement up
  MeasureWithTotalStation(*l.app);
  // Giving up leaves the vertical angle at 0, the value the good-path checks treat as failed.
  EXPECT_EQ(l.f().MeasuredVerticalAngle, 0);
  EXPECT_TRUE(TotalStationFailed(*l.app));
}

TEST(TotalStation, ATimeOutFlagsTheFailureKeepsTheOldReplyAndStillStops) {
  // An empty list makes Answers false, so the short silent cap applies and the timeout comes
  // quickly.
  Link l({});  // the peer never answers
  l.f().RecordBuffer(0) = "00111111 0901234 0450000";
  MeasureWithTotalStation(*l.app);
  EXPECT_EQ(l.app->shell.CommFailureFlag, 1);
  EXPECT_EQ(l.f().RecordBuffer(0), "00111111 0901234 0450000");
  EXPECT_TRUE(TotalStationFailed(*l.app));  // the stale angles are not taken
  EXPECT_EQ(l.peer.Received(std::string(kTrigger + kStop + kStop).size()), kTrigger + kStop + kStop);
}

TEST(TotalStation, AngleReadsAndTrackingEnd) {
  Link l({kGood});
  OpenTotalStationPort(*l.app);  // sets the codes; the port is closed at once
  ReadInstrumentAngles(*l.app);
  EXPECT_DOUBLE_EQ(l.f().ObservedVerticalAngle, 90.1234);
  EXPECT_DOUBLE_EQ(l.f().TargetHorizontalAngle, 45.0);
  SendTrackingEnd(*l.app);
  SendTotalStationStop(*l.app);
  // The peer must see the angle trigger, then the tracking-end code, then two stops, in exactly
  // this order.
  EXPECT_EQ(l.peer.Received(std::string(kNulLine + "\x13\r\n" + kStop + kStop).size()), kNulLine + "\x13\r\n" + kStop + kStop);
}

TEST(DigitalLevel, RepliesWithAndWithoutACommaAndTheErrorMark) {
  struct Case {
    std::string reply;
    double mode;
    double staff;
    double distance;
    bool failed;
  };
  // A distance is stored only in mode 2 and only when the reply has a comma. An "E" after the
  // point number fails the reading, and staff and distance stay 0.
  for (const Case& c : {Case{"001  1.2345,   25.123", 2, 1.2345, 25.123, false},
                        Case{"001  1.2345,   25.123", 1, 1.2345, 0, false},
                        Case{"001  1.2345", 2, 1.2345, 0, false},  // no comma: no distance
                        Case{"001E", 2, 0, 0, true}}) {
    Link l({c.reply});
    l.f().FieldBookMode = c.mode;
    MeasureWithBarcodeLevel(*l.app);
    EXPECT_DOUBLE_EQ(l.f().ObservationTargetHeight, c.staff) << c.reply;
    EXPECT_DOUBLE_EQ(l.f().MeasuredDistance, c.distance) << c.reply;
    EXPECT_EQ(LevelFailed(*l.app), c.failed) << c.reply;
    EXPECT_EQ(l.peer.Received(std::string("LM\r\n").size()), "LM\r\n");
  }
  // With a silent peer, the earlier LevelReply stays in place, yet the reading is still reported
  // as failed.
  Link l({});
  l.f().LevelReply = "001  9.9999";
  MeasureWithBarcodeLevel(*l.app);
  EXPECT_TRUE(LevelFailed(*l.app));
  EXPECT_EQ(l.f().LevelReply, "001  9.9999");
}

}  // namespace
