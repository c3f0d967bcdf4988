// A double read as the decimal number it stands for: the shortest decimal that
// reads back as the same double, which is the number as it was typed or stored
// (10.3 is 103 x 10^-1, where the double itself is 10.300000000000000710...).
// Arithmetic on these digits is free of the binary rounding that arithmetic on
// the doubles would carry in. All pure.
#pragma once

#include <cstdint>

struct Decimal {
  std::int64_t digits = 0;  // at most 17 significant digits, with the sign
  int exponent = 0;         // the value is digits x 10^exponent
};

// The shortest decimal of a finite x (zero is 0 x 10^0).
Decimal DecimalOf(double x);

// The double nearest to d.
double DoubleOf(Decimal d);

// The part of x after its point as (x - INT(x)) gives it, INT rounding down, but
// taken from x's decimal digits: 4.1 gives 0.1 x 10^0 exactly (as a double, the
// nearest one to 0.1), where 4.1 - 4 is 0.0999999999999996.
Decimal FractionOf(Decimal d);
