/*
 * Checks that DecimalOf splits a double into integer digits and a power-of-ten exponent matching
 * its shortest decimal, that DoubleOf gives back the same double, and that FractionOf keeps what
 * lies past INT.
 */
#include "core/decimal.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// The digits as typed, not the double's binary expansion.
TEST(DecimalTest, ADoubleReadsAsItsShortestDecimal) {
  struct Case {
    double x;
    std::int64_t digits;
    int exponent;
  };
  // Trailing zeros move into the exponent: 1200 is digits 12, exponent 2.
  for (const Case& c : std::vector<Case>{{10.3, 103, -1},
                                         {48, 48, 0},
                                         {1200, 12, 2},
                                         {-74.939, -74939, -3},
                                         {0.1 + 0.2, 30000000000000004, -17},
                                         {0, 0, 0},
                                         {1e-300, 1, -300}}) {
    const Decimal d = DecimalOf(c.x);
    EXPECT_EQ(d.digits, c.digits) << c.x;
    EXPECT_EQ(d.exponent, c.exponent) << c.x;
    EXPECT_EQ(DoubleOf(d), c.x) << c.x;
  }
}

// What follows the point as INT (rounding down) leaves it.
TEST(DecimalTest, TheFractionIsTakenFromTheDigits) {
  for (const auto& [x, fraction] : std::vector<std::pair<double, double>>{
           {4.1, 0.1}, {4.15, 0.15}, {4, 0}, {1200, 0}, {-4.2, 0.8}, {0.25, 0.25}, {1e-30, 1e-30}, {-1e-30, 1}}) {
    EXPECT_EQ(DoubleOf(FractionOf(DecimalOf(x))), fraction) << x;
  }
}
