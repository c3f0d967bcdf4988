#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/app.h"
#include "core/point_names.h"
#include "runtime/console.h"
#include "runtime/events.h"
#include "runtime/numtext.h"
#include "runtime/text.h"
#include "shell/program.h"
#include "support/random_texts.h"
#include "ui/input.h"

namespace {

struct SplitCase {
  std::string name;
  double answerValue;  // what the input routine left for that answer
  std::string prefix;
  double number;
  std::string answerAfter;
  std::string next;
};

// The split of a name, the name it leaves and the name proposed next, starting
// from an earlier series T.4 that a name without a trailing number continues.
TEST(PointNames, SplitAndNextFollowTheLastName) {
  const std::vector<SplitCase> cases = {
      {"A12", 0, "A", 12, "A12", "A13"},
      {"105", 105, " ", 105, " 105", " 106"},
      {" 7", 7, " ", 7, " 7", " 8"},
      {"A-1", 0, "A-", 1, "A-1", "A-2"},
      {"A1.5", 0, "A1.", 5, "A1.5", "A1.6"},
      {"12A", 12, " ", 12, " 12A", " 13"},
      {"ABC", 0, "T.", 4, "ABC", "T.5"},
      {"007", 7, "T.", 4, "007", "T.5"},
      {"A1:2", 0, "A", 1, "A1:2", "A2"},
      {"A009", 0, "A", 9, "A009", "A10"},
      // Trailing blanks, half-width and full-width, are dropped first.
      {"B3 　 ", 0, "B", 3, "B3", "B4"},
  };
  for (const SplitCase& c : cases) {
    App app;
    app.shell.PointNamePrefix = "T.";
    app.shell.PointNameNumber = 4;
    app.input.Answer = c.name;
    app.input.AnswerValue = c.answerValue;
    SplitPointName(app);
    EXPECT_EQ(app.shell.PointNamePrefix, c.prefix) << c.name;
    EXPECT_EQ(app.shell.PointNameNumber, c.number) << c.name;
    EXPECT_EQ(app.input.Answer, c.answerAfter) << c.name;
    NextPointName(app);
    EXPECT_EQ(app.input.Answer, c.next) << c.name;
    EXPECT_EQ(app.shell.PointNameNumber, c.number) << "the next name leaves the number";
  }
}

TEST(PointNames, NameThatBeginsWithDigitsTakesItsOwnNumberNotAStaleAnswerValue) {
  App app;
  app.input.Answer = "12A";
  app.input.AnswerValue = 5;  // left by some earlier question
  SplitPointName(app);
  NextPointName(app);
  EXPECT_EQ(app.input.Answer, " 13");
}

TEST(PointNames, TailEntrySkipsTheDigitStartRule) {
  App app;
  app.shell.PointNamePrefix = "T.";
  app.shell.PointNameNumber = 4;
  app.input.Answer = "12A";
  SplitPointNameTail(app);
  EXPECT_EQ(app.input.Answer, "12A");
  EXPECT_EQ(app.shell.PointNamePrefix, "T.");
  EXPECT_EQ(app.shell.PointNameNumber, 4);
  // Sixteen digits fill the scan: no prefix is found and the series goes on.
  app.input.Answer = "1234567890123456";
  SplitPointNameTail(app);
  EXPECT_EQ(app.shell.PointNamePrefix, "T.");
  EXPECT_EQ(app.shell.PointNameNumber, 4);
  // Only the first sixteen characters are scanned.
  app.input.Answer = "AB12345678901234567";
  SplitPointNameTail(app);
  EXPECT_EQ(app.shell.PointNamePrefix, "AB");
  EXPECT_EQ(app.shell.PointNameNumber, 1234567890123456);
}

TEST(PointNames, NextNameIsCutToEightCharactersAndLosesTheSign) {
  App app;
  app.shell.PointNamePrefix = "A";
  app.shell.PointNameNumber = 123456789;
  NextPointName(app);
  EXPECT_EQ(app.input.Answer, "A12345679");
  app.shell.PointNameNumber = -5;
  NextPointName(app);
  EXPECT_EQ(app.input.Answer, "A4");
}

TEST(PointNames, EmptyNameKeepsTheSeries) {
  App app;
  app.shell.PointNamePrefix = "K";
  app.shell.PointNameNumber = 20;
  app.input.Answer = "  ";
  SplitPointName(app);
  EXPECT_EQ(app.input.Answer, "");
  NextPointName(app);
  EXPECT_EQ(app.input.Answer, "K21");
}

TEST(PointNames, NormalizedNamesLoseLeadingZerosButNeverTheWholeName) {
  const struct {
    const char* name;
    const char* normalized;
  } cases[] = {
      {"007 ", " 7"}, {"  12", " 12"}, {"A1 ", "A1"}, {"0A", "A"},
      {"0", "0"},     {"00", "0"},     {" 0 ", "0"},  {"", ""}, {"   ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizedPointName(c.name), c.normalized) << '"' << c.name << '"';
}

// A typed name is kept as typed unless the next read of the job would change
// it beyond the blank it gives a number: then it is taken as that read keeps it.
TEST(PointNames, AnEnteredNameIsOneAReopenGivesBack) {
  struct Case {
    std::string typed, entered;
  };
  const Case cases[] = {
      {"0000", "0"}, {"007", " 7"}, {"0A", "A"}, {" 00.5", " .5"}, {"0", "0"},
      {"7", "7"},    {" 7", " 7"},  {"A0", "A0"}, {"P1", "P1"},   {"A 1", "A 1"},
  };
  for (const Case& c : cases) {
    const std::string entered = EnteredPointName(c.typed);
    EXPECT_EQ(entered, c.entered) << c.typed;
    // What a reopen reads of the entered name is the name, or it with one
    // leading blank more.
    const std::string reopened = NormalizedPointName(entered);
    EXPECT_TRUE(reopened == entered || reopened == " " + entered) << c.typed;
  }
}

// The name cleaning by its rule, step by step: leading blanks and zeros off,
// the characters walked from the start to find the last that is no blank (half-
// or full-width), "0" for zeros alone, a blank before a number other than 0.
std::string TrimmedByWalkingCharacters(std::string_view text) {
  size_t end = 0;
  for (size_t i = 0; i < text.size();) {
    const bool doubleByte = rt::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
                            rt::IsTrailByte(static_cast<unsigned char>(text[i + 1]));
    const std::string_view character = text.substr(i, doubleByte ? 2 : 1);
    i += character.size();
    if (character != " " && character != "\x81\x40") end = i;
  }
  return std::string(text.substr(0, end));
}

std::string NormalizedByTheRule(const std::string& name) {
  const size_t start = std::min(name.find_first_not_of(" 0"), name.size());
  std::string result = TrimmedByWalkingCharacters(std::string_view(name).substr(start));
  if (result.empty() && name.find('0') != std::string::npos) return "0";
  if (RtVal(result) != 0) result.insert(0, " ");
  return result;
}

// Names made of blanks, zeros, signs, points, digits, full-width blanks and
// their look-alikes: the cleaning, its trailing trim and the cleaning of the
// whole table agree with the rule.
TEST(PointNames, NormalizingAgreesWithTheRuleOnHardAndRandomNames) {
  std::vector<std::string> names = {"", " ", "0", "00 ", " 0 0", "+0", "-0", ".0", "0.", "1e5", "0+1",
                                    "\x81\x40", "0\x81\x40", "1\x81\x40 ", "＝@", "A\x81", "7\x81",
                                    " -.5 ", "0005A", "\x81\x40" "5", "5\x82\x40"};
  const std::vector<std::string> pieces = {" ", "0", "00", "1", "9", "+", "-", ".", "E", "A",
                                           "\x81\x40", "\x81", "\x40", "\x82", "点", "\t"};
  for (const std::string& name : RandomTexts(pieces, 3000, 0, 6)) names.push_back(name);
  App app;
  const int capacity = static_cast<int>(app.points.PointCapacity);
  for (size_t k = 0; k < names.size(); ++k) {
    const std::string& name = names[k];
    EXPECT_EQ(NormalizedPointName(name), NormalizedByTheRule(name)) << '"' << name << '"';
    EXPECT_EQ(TrimTrailingBlanks(name), TrimmedByWalkingCharacters(name)) << '"' << name << '"';
    if (static_cast<int>(k) < capacity) app.points.SetName(static_cast<int>(k) + 1, name);
  }
  std::vector<std::string> before;
  for (int i = 1; i <= capacity; ++i) before.push_back(app.points.PointName(i));
  NormalizePointNames(app);
  for (int i = 1; i <= capacity; ++i) {
    ASSERT_EQ(app.points.PointName(i), NormalizedByTheRule(before[i - 1])) << '"' << before[i - 1] << '"';
  }
}

TEST(PointNames, TrailingBlanksAreTrimmedByCharacterNotByByte) {
  // "＝" is 0x81 0x81: followed by "@" its last two bytes look like a full-width blank.
  EXPECT_EQ(TrimTrailingBlanks("＝@"), "＝@");
  EXPECT_EQ(TrimTrailingBlanks("点　 　"), "点");
  EXPECT_EQ(TrimTrailingBlanks(" 12 "), " 12");
  EXPECT_EQ(TrimTrailingBlanks("   "), "");
  EXPECT_EQ(TrimTrailingBlanks(""), "");
  // A lead byte without its trail byte is kept as it is, and the blanks after
  // it are blanks: a name that ends in one, padded in a field, reads back so.
  EXPECT_EQ(TrimTrailingBlanks("A\x81"), "A\x81");
  EXPECT_EQ(TrimTrailingBlanks("A\x81 "), "A\x81");
  EXPECT_EQ(TrimTrailingBlanks("\x8F" "6287\xFC  "), "\x8F" "6287\xFC");
  EXPECT_EQ(NormalizedPointName("A\x81 \x81\x40"), "A\x81");
}

class TargetHeightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.input.InputStyle = -1;  // plain line input: the answer is one line
    app.fieldbook.FieldBookMode = 0;
    app.fieldbook.ObservationInstrumentHeight = 1.45;
    app.fieldbook.VerticalAngleText = "90.0000";
    app.fieldbook.ObservationTargetHeight = 1.6;
  }
  App app;
};

TEST_F(TargetHeightTest, AsksWithTheRoundedHeightAndTakesTheAnswer) {
  app.fieldbook.ObservationTargetHeight = 1.60049;
  rt::LoadScript("1.5\n");
  InputTargetHeightIfNeeded(app);
  EXPECT_EQ(app.fieldbook.ObservationTargetHeight, 1.5);
  EXPECT_EQ(app.input.GuideNumber, 11);
  EXPECT_EQ(rt::ConsoleRowText(0), "f= 1.6 1.5");
}

TEST_F(TargetHeightTest, DashOrEnterKeepsTheHeight) {
  for (const char* answer : {"-\n", "\n"}) {
    app.fieldbook.ObservationTargetHeight = 1.6;
    rt::LoadScript(answer);
    InputTargetHeightIfNeeded(app);
    EXPECT_EQ(app.fieldbook.ObservationTargetHeight, 1.6) << answer;
  }
}

TEST_F(TargetHeightTest, AsksNothingWithoutAVerticalPart) {
  struct Case {
    double mode;
    double instrumentHeight;
    std::string vertical;
  };
  for (const Case& c :
       {Case{1, 1.45, "90"}, Case{2, 1.45, "90"}, Case{0, 0, "90"}, Case{0, 1.45, ""}}) {
    app.fieldbook.FieldBookMode = c.mode;
    app.fieldbook.ObservationInstrumentHeight = c.instrumentHeight;
    app.fieldbook.VerticalAngleText = c.vertical;
    app.input.GuideNumber = 7;
    InputTargetHeightIfNeeded(app);  // no script: a question would end the run
    EXPECT_EQ(app.fieldbook.ObservationTargetHeight, 1.6);
    EXPECT_EQ(app.input.GuideNumber, 7);
  }
  EXPECT_EQ(rt::ConsoleRowText(0), "");
}

}  // namespace
