#include "core/decimal.h"

#include <charconv>
#include <cmath>
#include <string>

Decimal DecimalOf(double x) {
  char text[40];
  const char* end = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific).ptr;
  // "-d.ddde-XX": the digits, then the exponent of the first of them.
  Decimal d;
  int count = 0;
  const char* p = text;
  const bool negative = *p == '-';
  if (negative) ++p;
  for (; p != end && *p != 'e'; ++p) {
    if (*p == '.') continue;
    d.digits = d.digits * 10 + (*p - '0');
    ++count;
  }
  int leading = 0;
  if (p != end) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, leading);
  d.exponent = leading - (count - 1);
  if (negative) d.digits = -d.digits;
  return d;
}

double DoubleOf(Decimal d) {
  const std::string text = std::to_string(d.digits) + "e" + std::to_string(d.exponent);
  double x = 0;
  std::from_chars(text.data(), text.data() + text.size(), x);
  return x;
}

Decimal FractionOf(Decimal d) {
  if (d.exponent >= 0) return {0, 0};
  if (d.digits >= 0 && d.exponent < -18) return d;  // below 10^-1: all fraction
  if (d.exponent < -18) {  // a negative number this close to 0: 1 less a hair
    const double x = DoubleOf(d);
    return DecimalOf(x - std::floor(x));
  }
  std::int64_t one = 1;
  for (int i = 0; i < -d.exponent; ++i) one *= 10;
  std::int64_t part = d.digits % one;
  if (part < 0) part += one;  // INT rounds down: -4.2 leaves 0.8
  return {part, d.exponent};
}
