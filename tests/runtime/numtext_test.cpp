#include "runtime/numtext.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "runtime/errors.h"
#include "support/raised_error.h"

namespace {


struct StrCase {
  double value;
  const char* text;
};

TEST(RtStr, WritesTheNumberText) {
  const StrCase cases[] = {
      {841, " 841"},
      {123.456789, " 123.456789"},
      {0.5, " .5"},
      {-0.25, "-.25"},
      {-0.000001, "-.000001"},
      {0, " 0"},
      {-0.0, " 0"},
      {1.5, " 1.5"},
      {100, " 100"},
      {-7, "-7"},
      {0.1, " .1"},
      {0.30000000000000004, " .3"},
      {1e-5, " .00001"},
      {1.23456e-08, " .0000000123456"},
      {-7.25e-09, "-.00000000725"},
      // The unrounded angle keeps 15 digits; a value just below 360 rounds up to it.
      {33.690067525979785, " 33.6900675259798"},
      {359.99999999999994, " 360"},
      {10000 + 12.3456 + 2.000000026702864e-10, " 10012.3456000002"},
      {123456789012345.6, " 123456789012346"},
      {1e14, " 100000000000000"},
      {999999999999999.0, " 999999999999999"},
  };
  for (const auto& c : cases) EXPECT_EQ(RtStr(c.value), c.text) << c.value;
}

TEST(RtStr, SwitchesToTheExponentFormOutsideTheFixedRange) {
  const StrCase cases[] = {
      {1e15, " 1D+015"},
      {-1e15, "-1D+015"},
      {999999999999999.5, " 1D+015"},  // fifteen nines carry into a new digit
      {1.23456789e15, " 1.23456789D+015"},
      {9007199254740992.0, " 9.00719925474099D+015"},
      {1e100, " 1D+100"},
      {1.7976931348623157e308, " 1.79769313486232D+308"},
      {5e-324, " 4.94065645841247D-324"},
      {5.1e-15, " 5.1D-015"},
      {1.5e-15, " 1.5D-015"},
      {1e-15, " .000000000000001"},  // fifteen places still fit the fixed form
  };
  for (const auto& c : cases) EXPECT_EQ(RtStr(c.value), c.text) << c.value;
}

TEST(RtStr, RoundsTheExactExpansionHalfUpAtTheSixteenthDigit) {
  const StrCase cases[] = {
      // Exact ties at the 16th digit go up, not to even.
      {1234567890123445.0, " 1.23456789012345D+015"},
      {1234567890123455.0, " 1.23456789012346D+015"},
      // Exact expansions 1.0533383477707149999957... and 1.9863410779142049999990...:
      // the 16th digit is 4, so they round down although any rounding of the
      // expansion to 16..21 digits would show a 5 there.
      {1.053338347770715, " 1.05333834777071"},
      {1.986341077914205, " 1.9863410779142"},
      // 1.8683388259024999999979...: the 16th digit is 9, rounding up carries.
      {1.8683388259025, " 1.8683388259025"},
  };
  for (const auto& c : cases) EXPECT_EQ(RtStr(c.value), c.text) << c.value;
}

TEST(RtStr, NamesValuesThatAreNotNumbers) {
  EXPECT_EQ(RtStr(std::numeric_limits<double>::infinity()), " INF");
  EXPECT_EQ(RtStr(-std::numeric_limits<double>::infinity()), "-INF");
  EXPECT_EQ(RtStr(std::nan("")), " NAN");
}

TEST(RtNumText, AddsOneBlankAfterTheNumber) {
  EXPECT_EQ(RtNumText(5), " 5 ");
  EXPECT_EQ(RtNumText(-0.25), "-.25 ");
  EXPECT_EQ(RtNumText(0), " 0 ");
  EXPECT_EQ(RtNumText(1e15), " 1D+015 ");
}

struct ValCase {
  const char* text;
  double value;
};

TEST(RtVal, ReadsTheNumberAtTheStart) {
  const ValCase cases[] = {
      // Answers as the input routine completes them.
      {"12.3456000000", 12.3456},
      {"25.000000", 25},
      {"-3.000000", -3},
      {".5000000", 0.5},
      {".000000", 0},
      {"A12.000000", 0},
      {"12A.000000", 12},
      {"1,5.000000", 1},
      {"7.000000", 7},
      // The raw texts.
      {"12.3456", 12.3456},
      {"25", 25},
      {"-3", -3},
      {".5", 0.5},
      {"", 0},
      {"A12", 0},
      {"12A", 12},
      {"1,5", 1},
      {" 7 ", 7},
      {"   -.5x", -0.5},
      {"+4", 4},
      {"5.", 5},
      {"1.2.3", 1.2},
      {"1e5", 1},
      {"-", 0},
      {".", 0},
      {"- 5", 0},
      {"-0", 0},
      {"0.1", 0.1},
      {"007", 7},
  };
  for (const auto& c : cases) EXPECT_EQ(RtVal(c.text), c.value) << '"' << c.text << '"';
}

TEST(RtVal, GivesPositiveZeroForANegativeZero) {
  EXPECT_FALSE(std::signbit(RtVal("-0.000")));
}

TEST(RtVal, RaisesOverflowBeyondTheRangeOfADouble) {
  const std::string huge = "1" + std::string(400, '0');
  EXPECT_EQ(RaisedError([&] { RtVal(huge); }), kErrOverflow);
  EXPECT_EQ(RtVal("." + std::string(400, '0') + "1"), 0);
}

// A number field of a file: the whole text must be the number.
TEST(RtStrictVal, ReadsATextThatIsANumberAndNothingElse) {
  const ValCase cases[] = {
      {"", 0},           {"   ", 0},         {" 12.5 ", 12.5},  {"-3", -3},
      {"+.5", 0.5},      {"12.", 12},        {"007", 7},        {"-0.000", 0},
      {"1.5E+3", 1500},  {"2e-2", 0.02},     {"1D+015", 1e15},  {"-1.25d2", -125},
      {"99999999.9999", 99999999.9999},      {"1e-400", 0},     {"0e999999", 0},
      {"0.0001e310", 1e306},
  };
  for (const auto& c : cases) EXPECT_EQ(RtStrictVal(c.text), c.value) << '"' << c.text << '"';
}

TEST(RtStrictVal, AnythingElseIsATypeMismatchAndTooLargeAnOverflow) {
  struct Case {
    std::string text;
    int error;
  };
  const Case cases[] = {
      {"nan", kErrTypeMismatch},   {"inf", kErrTypeMismatch},    {"-Infinity", kErrTypeMismatch},
      {"0x10", kErrTypeMismatch},  {"1,5", kErrTypeMismatch},    {"12abc", kErrTypeMismatch},
      {"9ABC", kErrTypeMismatch},  {"%123456789.5000", kErrTypeMismatch},
      {".", kErrTypeMismatch},     {"-", kErrTypeMismatch},      {"1e", kErrTypeMismatch},
      {"1e+", kErrTypeMismatch},   {"E5", kErrTypeMismatch},     {"1 2", kErrTypeMismatch},
      {"1.2.3", kErrTypeMismatch}, {"--1", kErrTypeMismatch},    {"1e5x", kErrTypeMismatch},
      {"１２", kErrTypeMismatch},  {"1e400", kErrOverflow},      {"-1E309", kErrOverflow},
      {"1" + std::string(400, '0'), kErrOverflow},
      {"0.001e312", kErrOverflow},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RaisedError([&] { RtStrictVal(c.text); }), c.error) << '"' << c.text << '"';
  }
}

// The double nearest to a number text of a file's field (sign, digits with at
// most one point, an exponent with "E" or "D"), as from_chars reads it: what
// every reading must give, bit for bit (a zero of either sign is read as 0).
double NearestDouble(std::string text) {
  text = text.substr(text.find_first_not_of(' '));
  text = text.substr(0, text.find_last_not_of(' ') + 1);
  const bool negative = text[0] == '-';
  if (text[0] == '-' || text[0] == '+') text.erase(0, 1);
  for (char& c : text) {
    if (c == 'D' || c == 'd') c = 'e';
  }
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value == 0 ? 0.0 : negative ? -value : value;
}

uint64_t BitsOf(double x) { return std::bit_cast<uint64_t>(x); }

// A number text of a file's field: blanks, an optional sign, `digits` digits
// with a point somewhere or none, and sometimes an exponent (E, e, D or d).
std::string RandomNumberText(std::mt19937_64& random, int digits) {
  const char* signs[] = {"", "+", "-"};
  std::string text(random() % 3, ' ');
  if (random() % 2) text += signs[random() % 3];
  const int point = static_cast<int>(random() % static_cast<uint64_t>(2 * digits + 2));
  for (int d = 0; d < digits; ++d) {
    if (d == point) text += '.';
    text += static_cast<char>('0' + random() % 10);
  }
  if (point == digits) text += '.';
  if (random() % 4 == 0) {
    text += "EeDd"[random() % 4];
    text += signs[random() % 3] + std::to_string(random() % 31);
  }
  return text + std::string(random() % 3, ' ');
}

// Whatever way the reader takes a number (short ones as one whole number scaled
// by a power of ten, long ones by from_chars), it gives the double nearest to
// it: the hard cases of decimal reading, whole numbers between blanks as the
// connection-line file holds them, the edges of the short way (15, 16 and 17
// digits, 2^53 and its neighbours, 19 and 20 digits, powers of ten 10^22 and
// 10^23), and many numbers of every length and scale.
TEST(RtStrictVal, GivesTheDoubleNearestToEveryNumberText) {
  std::vector<std::string> texts = {
      "0.1",          "0.3",         " -2.675 ",          "1.005",           "+.5",
      "5.",           "1e3",         "1E+03",             "1D3",             "-1.25d-2",
      "-0",           "-0.0e5",      "123456789012345",   "1234567890123456", "12345678901234567",
      "9007199254740993",            "0.1234567890123456789", "99999999.9999", "-35000.3700",
      "1e22",         "1e23",        "123456789012345e7", "1e-22",           "8.5e-22",
      "4.9e-324",     "2.2250738585072011e-308",          "1.7976931348623157e308",
      "000000000000000000001.5",     "0.000000000000000000000000001",      "12.34567890123450",
      "    5",        "   12 ",      "7",                 " 99",             "  -3  ",
      "+0",           "00000",       "9007199254740992",  "9007199254740994", "9007199254740995",
      "900719925474099.3",           "9999999999999999999",               "18446744073709551615",
      "18446744073709551617",        "99999999999999999999",              "1844674407370955161.7",
      "1e-23",        "9007199254740993e-22",             "4.5035996273704965e15",
      ".5",           "1.",          "0e-400",            "0.000e400",       "-0.00",
  };
  std::mt19937_64 random(20240611);
  for (int k = 0; k < 20000; ++k) texts.push_back(RandomNumberText(random, 1 + static_cast<int>(random() % 22)));
  for (const std::string& text : texts) {
    EXPECT_EQ(BitsOf(RtStrictVal(text)), BitsOf(NearestDouble(text))) << '"' << text << '"';
  }
}

// The reader as it was before it took short numbers in one pass, kept as the
// reference for where a scan ends and which texts it refuses: blanks, a sign,
// digits with at most one point, an exponent read only with a digit after it.
struct ReferenceScan {
  bool found = false;
  size_t end = 0;
  int error = 0;  // kErrOverflow for a number beyond a double
};

ReferenceScan ReferenceScanOf(std::string_view s, bool exponent) {
  ReferenceScan scan;
  size_t i = std::min(s.find_first_not_of(' '), s.size());
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const size_t start = i;
  bool point = false;
  bool digits = false;
  for (; i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || (s[i] == '.' && !point)); ++i) {
    point = point || s[i] == '.';
    digits = digits || s[i] != '.';
  }
  scan.end = i;
  if (!digits) return scan;
  scan.found = true;
  std::string number(s.substr(start, i - start));
  if (exponent && i < s.size() && std::string_view("EeDd").find(s[i]) != std::string_view::npos) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
      while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      number += "e" + std::string(s.substr(i + 1, j - i - 1));
      scan.end = j;
    }
  }
  if (std::isinf(std::strtod(number.c_str(), nullptr))) scan.error = kErrOverflow;
  return scan;
}

// Texts of the characters a number is made of, and a few others, in every
// order, some behind a long run of blanks (the scan passes blanks eight at a
// time): each scan ends where the reference ends, finds a number where it
// does, and each strict read refuses what the reference refuses, with its
// error, or gives the double nearest to the text. A text is number text where
// the reference reads a number that only blanks follow, whatever its size.
TEST(ScanNumber, EndsWhereTheReferenceEndsOnEveryText) {
  std::mt19937_64 random(7);
  constexpr std::string_view kAlphabet = "   0123456789..+-EeDdx";
  std::vector<std::string> texts = {"", " ", "-", "+", ".", "-.", "+.e5", "1e", "1e+", "1E+x", "1 2", "1.2.3",
                                    "--1", "1d-", "9e99999", "1e-99999", " 1e400 ", "1e400x", "0e99999",
                                    std::string(8, ' '), std::string(16, ' ') + "5", std::string(15, ' ') + "-2 ",
                                    std::string(9, ' ') + "\x81\x40" "1", std::string(7, ' ') + "!1"};
  // Every byte where the blanks end, at every place in a word.
  for (int blanks = 0; blanks < 18; ++blanks) {
    for (int byte = 0; byte < 256; ++byte) texts.push_back(std::string(blanks, ' ') + static_cast<char>(byte) + "1");
  }
  for (int k = 0; k < 20000; ++k) {
    std::string text(random() % 3 == 0 ? random() % 20 : 0, ' ');
    const int length = static_cast<int>(random() % 10);
    for (int c = 0; c < length; ++c) text += kAlphabet[random() % kAlphabet.size()];
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    for (const bool exponent : {false, true}) {
      const ReferenceScan expected = ReferenceScanOf(text, exponent);
      if (expected.error != 0) {
        EXPECT_EQ(RaisedError([&] { rt::ScanNumber(text, exponent); }), expected.error) << '"' << text << '"';
        continue;
      }
      const rt::NumberScan scan = rt::ScanNumber(text, exponent);
      EXPECT_EQ(scan.found, expected.found) << '"' << text << '"';
      EXPECT_EQ(scan.end, expected.end) << '"' << text << '"';
    }
    const ReferenceScan strict = ReferenceScanOf(text, true);
    const size_t last = text.find_last_not_of(' ');
    const bool numberText = strict.found && strict.end == last + 1;
    EXPECT_EQ(rt::IsNumberText(text), numberText) << '"' << text << '"';
    int error = strict.error;
    if (error == 0 && last != std::string::npos && (!strict.found || strict.end != last + 1)) {
      error = kErrTypeMismatch;
    }
    if (error != 0) {
      EXPECT_EQ(RaisedError([&] { RtStrictVal(text); }), error) << '"' << text << '"';
    } else {
      EXPECT_EQ(BitsOf(RtStrictVal(text)), BitsOf(last == std::string::npos ? 0.0 : NearestDouble(text)))
          << '"' << text << '"';
    }
  }
}

TEST(ScanNumber, TellsWhereTheNumberEndsWithAndWithoutTheExponent) {
  const struct {
    const char* text;
    bool exponent;
    bool found;
    size_t end;
    double value;
  } cases[] = {
      {"  12.5abc", false, true, 6, 12.5},
      {"1.5E3 m", false, true, 3, 1.5},
      {"1.5E3 m", true, true, 5, 1500},
      {"-2d-2", true, true, 5, -0.02},
      {"7E", true, true, 1, 7},     // no exponent digit: the "E" is not read
      {"7e+x", true, true, 1, 7},
      {"+.", true, false, 2, 0},
      {"abc", true, false, 0, 0},
      {"", false, false, 0, 0},
      {"1e-400", true, true, 6, 0},  // too small for a double
  };
  for (const auto& c : cases) {
    const rt::NumberScan scan = rt::ScanNumber(c.text, c.exponent);
    EXPECT_EQ(scan.found, c.found) << c.text;
    EXPECT_EQ(scan.end, c.end) << c.text;
    EXPECT_DOUBLE_EQ(scan.value, c.value) << c.text;
  }
  EXPECT_EQ(RaisedError([] { rt::ScanNumber("0.5e400", true); }), kErrOverflow);
  EXPECT_EQ(RaisedError([] { rt::ScanNumber("123456789012345678901234567890e300", true); }),
            kErrOverflow);
}

TEST(RtWhole, RoundsHalvesAwayFromZero) {
  EXPECT_EQ(RtWhole(2.5), 3);
  EXPECT_EQ(RtWhole(-2.5), -3);
  EXPECT_EQ(RtWhole(2.4999), 2);
  EXPECT_EQ(RtWhole(-0.4), 0);
  EXPECT_EQ(RtWhole(2147483647.4), 2147483647);
  EXPECT_EQ(RtWhole(-2147483648.4), -2147483647 - 1);
  EXPECT_EQ(RtInt16(32767.4), 32767);
  EXPECT_EQ(RtInt16(-32768.4), -32768);
  EXPECT_EQ(RtInt16(-1.5), -2);
}

TEST(RtWhole, RaisesOverflowOutsideItsRange) {
  for (double x : {2147483647.5, -2147483648.5, 1e10, std::nan("")}) {
    EXPECT_EQ(RaisedError([&] { RtWhole(x); }), kErrOverflow) << x;
  }
  for (double x : {32767.5, -32768.5, 40000.0, std::nan("")}) {
    EXPECT_EQ(RaisedError([&] { RtInt16(x); }), kErrOverflow) << x;
  }
}

// Short values are rounded in whole numbers, long ones (many digits, many
// decimals) from the exact expansion: both give the exact value rounded half
// away from zero, on either side of the boundary between them.
TEST(RoundedFixed, RoundsTheExactValueHalfAwayFromZeroAtEverySize) {
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {123456789.125, 2, "123456789.13"},
      {0.125, 2, "0.13"},
      {0.125, 10, "0.1250000000"},
      {-2.5, 0, "3"},
      {4.35, 1, "4.3"},                // the double lies below 4.35
      {9.9999999995, 9, "9.999999999"},  // below the half
      {0.0000000005, 9, "0.000000001"},  // above the half
      {999999999.5, 0, "1000000000"},
      {1e9, 9, "1000000000.000000000"},
      {999999999999999872.0, 0, "999999999999999872"},
      {1e18, 0, "1000000000000000000"},
      {1152921504606846976.0, 0, "1152921504606846976"},
      {5e-324, 3, "0.000"},
      {0.0, 3, "0.000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::RoundedFixed(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
  }
}

struct UsingCase {
  const char* tmpl;
  std::vector<RtUsingItem> items;
  std::string text;
};

void ExpectFormats(const std::vector<UsingCase>& cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(RtFormatUsing(c.tmpl, c.items), c.text) << '"' << c.tmpl << '"';
  }
}

TEST(RtFormatUsing, FillsNumericFields) {
  ExpectFormats({
      {"####### ﾃﾞ ##### ﾉ ｴﾗ- ﾒｲﾝﾆﾓﾄﾞﾘﾏｽ", {1234.0, 6.0}, "   1234 ﾃﾞ     6 ﾉ ｴﾗ- ﾒｲﾝﾆﾓﾄﾞﾘﾏｽ"},
      {"#######.###", {12.3456}, "     12.346"},
      {"#######.###", {-12.3456}, "    -12.346"},
      {"###.##", {-1.5}, " -1.50"},
      {"##.###", {0.5}, " 0.500"},
      {"##.##", {-0.5}, "-0.50"},
      {"#.##", {-0.5}, "-.50"},  // no room for the zero
      {".##", {0.5}, ".50"},
      {"#####", {12.6}, "   13"},
      {"###.", {12.6}, " 13."},
      {"#", {0.4}, "0"},
      {"##.#", {99.96}, "%100.0"},
      {"###.#", {12345.6}, "%12345.6"},
      {"###.#", {-999.96}, "%-1000.0"},
      {"#.#", {-0.5}, "-.5"},
      {"#", {std::numeric_limits<double>::infinity()}, "%INF"},
      {"##.##", {-0.0004}, "-0.00"},  // the sign of the value before rounding
  });
}

TEST(RtFormatUsing, RoundsHalvesAwayFromZero) {
  ExpectFormats({
      {"#.##", {0.125}, "0.13"},
      {"#.##", {0.375}, "0.38"},
      {"#.##", {-0.125}, "-.13"},
      {"##", {2.5}, " 3"},
      {"##", {-2.5}, "-3"},
      {"#", {9.5}, "%10"},
      {"#.##", {1.005}, "1.00"},  // the double lies below 1.005
      {"##.#", {0.05}, " 0.1"},   // 0.05000000000000000277 is above the half
  });
}

TEST(RtFormatUsing, PlusBeforeAFieldShowsEverySign) {
  ExpectFormats({
      {"&      &@+#####.###    TD=#####.###",
       {std::string("NO.5"), std::string(""), 12.5, 100.0},
       "NO.5       +12.500    TD=  100.000"},
      {"+#####.###", {-3.25}, "    -3.250"},
      {"+#", {0.0}, "+0"},
      {"a+b ##", {1.0}, "a+b  1"},
  });
}

TEST(RtFormatUsing, FillsTextFields) {
  ExpectFormats({
      {"&&", {std::string("X=")}, "X="},
      {"&&", {std::string("Xabc")}, "Xa"},
      {"&&", {std::string("")}, "  "},
      {"  &&#######.###", {std::string("L="), 25.0}, "  L=     25.000"},
      {"&      &", {std::string("ABC")}, "ABC     "},
      {"&      &", {std::string("ABCDEFGHIJ")}, "ABCDEFGH"},
      {"&      &@", {std::string("ABCDEFGHIJ"), std::string("IJ")}, "ABCDEFGHIJ"},
      {"ﾍﾝ=& &", {std::string("12345")}, "ﾍﾝ=123"},
      // Double-byte characters are two bytes; a cut never splits one.
      {"&      &|", {std::string("測量測量X")}, "測量測量|"},
      {"&      &|", {std::string("A測量測量")}, "A測量測 |"},
      {"&&|", {std::string("測")}, "測|"},
      {"& &|", {std::string("測量")}, "測 |"},
      {"@|", {std::string("測量ABC")}, "測量ABC|"},
  });
}

TEST(RtFormatUsing, CopiesOtherCharactersAsTheyStand) {
  ExpectFormats({
      // The full-width blank is 0x81 0x40: its second byte is no "@" field.
      {"####.#　 ####.#", {1.25, 2.5}, "   1.3　    2.5"},
      {"面積=##.##㎡", {3.0}, "面積= 3.00㎡"},
      {"A&B ##", {1.0}, "A&B  1"},
      {" %=&  &", {std::string("x")}, " %=x   "},
      {"変化点NO. ####", {7.0}, "変化点NO.    7"},
      {"###.# --####.#  ", {12.3, 45.6}, " 12.3 --  45.6  "},
  });
}

TEST(RtFormatUsing, StopsAtTheNextFieldWhenItemsRunOut) {
  ExpectFormats({
      {"X=###.## Y=###.##", {1.0}, "X=  1.00 Y="},
      {"X=###.## Y=###.##", {}, "X="},
      {"X=###.## Y=###.##;", {1.0, 2.0}, "X=  1.00 Y=  2.00;"},
      {"no fields", {}, "no fields"},
  });
}

TEST(RtFormatUsing, StartsAgainWhenItemsRemain) {
  ExpectFormats({
      {"##:", {1.0, 2.0, 3.0}, " 1: 2: 3:"},
      {"<&&=##>", {std::string("a"), 1.0, std::string("b"), 2.0, std::string("c")},
       "<a = 1><b = 2><c ="},
  });
}

TEST(RtFormatUsing, TheTransferRecordLayout) {
  EXPECT_EQ(RtFormatUsing("A01,##### ,&      &,########.#### ,########.#### ,#######.#### ,",
                          {5.0, std::string("P1"), 123.45, -6789.01234, 12.3}),
            "A01,    5 ,P1      ,     123.4500 ,   -6789.0123 ,     12.3000 ,");
}

TEST(RtFormatUsing, RaisesTypeMismatchForTheWrongKindOfItem) {
  EXPECT_EQ(RaisedError([] { RtFormatUsing("###", {std::string("1")}); }), kErrTypeMismatch);
  EXPECT_EQ(RaisedError([] { RtFormatUsing("&&", {1.0}); }), kErrTypeMismatch);
  EXPECT_EQ(RaisedError([] { RtFormatUsing("@", {1.0}); }), kErrTypeMismatch);
}

TEST(RtFormatUsing, RaisesIllegalArgumentForItemsWithoutAnyField) {
  EXPECT_EQ(RaisedError([] { RtFormatUsing("no fields", {1.0}); }), kErrIllegalArgument);
}

}  // namespace

namespace {

// A template read once writes what the template read at every call writes:
// each record layout of the job's files, with the values that test its
// rounding (halves, and doubles on either side of one), its signs, its long
// values and the overflow of a field, after text already in the record.
TEST(UsingTemplate, WritesWhatRtFormatUsingWrites) {
  const double kInf = std::numeric_limits<double>::infinity();
  const double values[] = {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, -2.5, 0.125, -0.125, 1.005, 0.0005, 4.35,
                           12.34565, -12.34565, 0.00000049999999, 0.0000005, -0.0000005, -0.0004,
                           -35000.123456789, 12345.67891234, 99999.99995, 99999999.9999995,
                           -9999999.99995, 123456789.5, 1e15, -1e15, 1e300, 5e-324, kInf, -kInf,
                           std::nan("")};
  const char* numberTemplates[] = {"##### ", "########.###### ", "#######.#### ", "########.####",
                                   " ########.#### ########.#### ########.####", "+#####.###", "#.##",
                                   ".##", "###.", "#", "X=###.## Y="};
  for (const char* tmpl : numberTemplates) {
    const rt::UsingTemplate once(tmpl);
    for (const double value : values) {
      std::string record = "A01,";
      once.AppendTo(record, {value});
      EXPECT_EQ(record, "A01," + RtFormatUsing(tmpl, {value})) << '"' << tmpl << "\" " << value;
    }
  }
  // Texts, mixed fields, fewer items than fields and more.
  const char* vertex = "'##### =&              & # ## ";
  const std::string names[] = {"", "T.1", "ABCDEFGHIJKLMNOPQRS", "A測量測量測量測量測量", "測量"};
  for (const std::string& name : names) {
    std::string record;
    rt::UsingTemplate(vertex).AppendTo(record, {9999.0, name, 3.0, 15.0});
    EXPECT_EQ(record, RtFormatUsing(vertex, {9999.0, name, 3.0, 15.0})) << name;
  }
  const char* repeated = "<&&=##>";
  std::string record;
  rt::UsingTemplate(repeated).AppendTo(record, {std::string_view("a"), 1.0, std::string_view("b")});
  EXPECT_EQ(record, RtFormatUsing(repeated, {std::string("a"), 1.0, std::string("b")}));
  record.clear();
  rt::UsingTemplate("&&@|").AppendTo(record, {std::string_view("Xabc")});
  EXPECT_EQ(record, RtFormatUsing("&&@|", {std::string("Xabc")}));
}

// Values whose product with the power of ten of their places, rounded to a
// double, lands on a half (or within an error of one) while the exact value
// lies below or above it; values that gain a digit when rounded; signs of
// zeros and of numbers rounded to zero; fields too narrow. Each text is the
// exact value rounded half away from zero by hand.
TEST(UsingTemplate, RoundsTheExactValueOfEveryRecordField) {
  const struct {
    const char* tmpl;
    double value;
    const char* text;
  } cases[] = {
      {"#.###", 1.2345, "1.234"},          {"#.###", 9.9995, "9.999"},
      {"#####.####", 99999.99995, "99999.9999"},                       {"#.##", 2.675, "2.67"},
      {"#.#", 0.15, "0.1"},                {"#.#", 0.35, "0.3"},         {"#.##", 0.015, "0.01"},
      {"#.####", 0.00035, "0.0003"},       {"#.###", 0.0015, "0.002"},
      {"########.###", 37036080.7735, "37036080.774"},                 {"#######.####", 8907818.60895, "8907818.6090"},
      {"##.###", 0.0005, " 0.001"},        {"##.###", -0.0004, "-0.000"}, {"#.###", -0.0004, "-.000"},
      {"##.###", -0.0, " 0.000"},          {"###.###", 999.9995, "%1000.000"},
      {"##.###", 9.9995000001, "10.000"},  {"#####", 99999.5, "%100000"}, {"#####", -9999.5, "%-10000"},
      {"##.###", -9.9995, "-9.999"},       {"#.#########", 0.0000000005, "0.000000001"},
  };
  for (const auto& c : cases) {
    std::string record;
    rt::UsingTemplate(c.tmpl).AppendTo(record, {c.value});
    EXPECT_EQ(record, c.text) << '"' << c.tmpl << "\" " << c.value;
    EXPECT_EQ(RtFormatUsing(c.tmpl, {c.value}), c.text) << '"' << c.tmpl << "\" " << c.value;
  }
}

// A random value for a record field: of any size up to 10^9, with `places`
// decimals or about half a unit of its last place off them.
double RandomFieldValue(std::mt19937_64& random, int places) {
  const double unit = std::pow(10.0, -places);
  const double scale = std::pow(10.0, static_cast<double>(random() % 10));
  double value = std::round(std::ldexp(static_cast<double>(random() >> 11), -53) * scale / unit) * unit;
  switch (random() % 4) {
    case 0: value += unit / 2; break;                         // a half, as near as a double comes
    case 1: value = std::nextafter(value + unit / 2, 0.0); break;
    case 2: value = std::ldexp(static_cast<double>(random() >> 11), -53) * scale; break;
    default: break;
  }
  return random() % 2 ? -value : value;
}

// The record writer's quick rounding against the general one, which rounds
// the exact value in whole numbers, over many values of every size near the
// halves of the places the job's files show.
TEST(UsingTemplate, WritesWhatRtFormatUsingWritesForRandomValues) {
  const char* numberTemplates[] = {"#####", "########.####", "#######.###", "####.######", "+##.#", "#.#########"};
  std::mt19937_64 random(76);
  for (const char* tmpl : numberTemplates) {
    const rt::UsingTemplate once(tmpl);
    const std::string_view t(tmpl);
    const int places = t.find('.') == std::string_view::npos ? 0 : static_cast<int>(t.size() - t.find('.') - 1);
    for (int k = 0; k < 5000; ++k) {
      const double value = RandomFieldValue(random, places);
      std::string record;
      once.AppendTo(record, {value});
      ASSERT_EQ(record, RtFormatUsing(tmpl, {value})) << '"' << tmpl << "\" " << std::hexfloat << value;
    }
  }
}

// The general rounding against the exact decimal expansion that snprintf
// writes (with as many places as the double has), rounded half up by hand.
TEST(RoundedFixed, RoundsTheExactExpansionThatPrintfWrites) {
  std::mt19937_64 random(2026);
  for (int k = 0; k < 3000; ++k) {
    const int places = static_cast<int>(random() % 10);
    const double value = std::fabs(RandomFieldValue(random, places));
    int exponent = 0;
    std::frexp(value, &exponent);
    const int exact = std::max(places + 1, 53 - exponent);
    std::vector<char> text(static_cast<size_t>(exact) + 400);
    std::snprintf(text.data(), text.size(), "%.*f", exact, value);
    std::string expected(text.data());
    const bool up = expected[expected.find('.') + static_cast<size_t>(places) + 1] >= '5';
    expected.resize(expected.find('.') + static_cast<size_t>(places) + (places > 0 ? 1 : 0));
    for (size_t i = expected.size(); up && i-- > 0;) {
      if (expected[i] == '.') continue;
      if (expected[i] != '9') {
        ++expected[i];
        break;
      }
      expected[i] = '0';
      if (i == 0) expected.insert(expected.begin(), '1');
    }
    EXPECT_EQ(rt::RoundedFixed(value, places), expected) << std::hexfloat << value << " " << places;
  }
}

// The writer of the common record declines, leaving the text as it was, every
// record that needs the general way: a number too wide for its field (which
// that way writes as "%" and the number), NaN, an item of the wrong kind, more
// items than fields; what it takes it writes as AppendTo does.
TEST(UsingTemplate, AppendFittingTakesOnlyRecordsWithinTheirFields) {
  const rt::UsingTemplate record("A01,##### ,&    &,###.## ,");
  const struct {
    std::vector<rt::UsingValue> items;
    bool fits;
  } cases[] = {
      {{1.0, std::string_view("P"), 999.994}, true},
      {{1.0, std::string_view("P"), -99.99}, true},
      {{1.0, std::string_view("LONGER NAME"), 0.0}, true},
      {{1.0, std::string_view("P")}, true},
      {{1.0, std::string_view("P"), 999.999}, false},
      {{1.0, std::string_view("P"), -999.99}, false},
      {{99999.5, std::string_view("P"), 0.0}, false},
      {{1.0, std::string_view("P"), std::nan("")}, false},
      {{1.0, 2.0, 0.0}, false},
      {{1.0, std::string_view("P"), 0.0, 1.0}, false},
  };
  for (const auto& c : cases) {
    std::string fitting = "before|";
    EXPECT_EQ(record.AppendFitting(fitting, c.items), c.fits) << c.items.size();
    if (!c.fits) {
      EXPECT_EQ(fitting, "before|");
      continue;
    }
    std::string general = "before|";
    record.AppendTo(general, c.items);
    EXPECT_EQ(fitting, general);
    EXPECT_EQ(fitting.find('%'), std::string::npos);
  }
}

TEST(UsingTemplate, RaisesWhatRtFormatUsingRaises) {
  std::string out;
  EXPECT_EQ(RaisedError([&] { rt::UsingTemplate("###").AppendTo(out, {std::string_view("1")}); }),
            kErrTypeMismatch);
  EXPECT_EQ(RaisedError([&] { rt::UsingTemplate("&&").AppendTo(out, {1.0}); }), kErrTypeMismatch);
  EXPECT_EQ(RaisedError([&] { rt::UsingTemplate("no fields").AppendTo(out, {1.0}); }), kErrIllegalArgument);
}

}  // namespace
