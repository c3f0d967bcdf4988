#include "runtime/numtext.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include "runtime/blank_runs.h"
#include "runtime/errors.h"
#include "runtime/text.h"

namespace {

// ---------------------------------------------------------------------------
// Exact decimal digits of a double

// A finite double ≥ 0 as mantissa × 2^exponent, read from its bits: the
// mantissa is a whole number below 2^53 (0 for zero).
struct BinaryParts {
  uint64_t mantissa;
  int exponent;
};

BinaryParts PartsOf(double ax) {
  constexpr uint64_t kFractionBits = (uint64_t{1} << 52) - 1;
  const auto bits = std::bit_cast<uint64_t>(ax);
  const auto biased = static_cast<int>(bits >> 52);
  if (biased == 0) return {bits & kFractionBits, -1074};  // zero and subnormals
  return {(bits & kFractionBits) | (uint64_t{1} << 52), biased - 1075};
}

// The exponent q of the lowest set bit of ax (finite, > 0): ax = odd × 2^q.
// The exact decimal expansion of ax has max(0, -q) digits after the point.
int LowestBitExponent(double ax) {
  const BinaryParts parts = PartsOf(ax);
  return parts.exponent + std::countr_zero(parts.mantissa);
}

// Reads "d.ddd...e±XX" as std::to_chars writes it in scientific form: copies the
// first `count` mantissa digits (zeros past the end) and returns the exponent.
int ReadScientific(const char* first, const char* last, char* digits, int count) {
  int n = 0;
  const char* p = first;
  for (; p != last && *p != 'e'; ++p) {
    if (*p != '.' && n < count) digits[n++] = *p;
  }
  std::fill(digits + n, digits + count, '0');
  int exponent = 0;
  if (p != last) {
    ++p;
    if (p != last && *p == '+') ++p;
    std::from_chars(p, last, exponent);
  }
  return exponent;
}

constexpr int kCutDigits = 16;   // digits read from the exact expansion
constexpr int kKeptDigits = 15;  // significant digits written

// The first 16 significant digits of the exact decimal expansion of ax (finite,
// > 0), truncated, and the decimal exponent of the first. A probe rounded at the
// 21st digit gives them unless a run of nines after the 16th digit was rounded
// up into it; only then (the probe's digits 17-21 read zero) is the whole exact
// expansion written out.
int ExactLeadingDigits(double ax, char (&digits)[kCutDigits]) {
  constexpr int kProbePrecision = 20;
  char buf[48];
  auto written = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific,
                               kProbePrecision);
  char probe[kProbePrecision + 1];
  int exponent = ReadScientific(buf, written.ptr, probe, kProbePrecision + 1);
  std::memcpy(digits, probe, kCutDigits);
  const bool tailZero =
      std::all_of(probe + kCutDigits, probe + kProbePrecision + 1, [](char c) { return c == '0'; });
  if (!tailZero) return exponent;
  const int exactPrecision = exponent - LowestBitExponent(ax);
  if (exactPrecision <= kProbePrecision) return exponent;  // the probe was exact
  // At most 767 significant digits for any double (one more after a carry).
  char exact[1100];
  written = std::to_chars(exact, exact + sizeof exact, ax, std::chars_format::scientific,
                          exactPrecision);
  return ReadScientific(exact, written.ptr, digits, kCutDigits);
}

// At most 15 significant digits of ax, rounded half up at the 16th, without
// trailing zeros.
struct Significand {
  char digits[kCutDigits];
  int count;     // digits kept (at least 1)
  int exponent;  // decimal exponent of the first digit
};

Significand RoundedSignificand(double ax) {
  Significand s{};
  s.exponent = ExactLeadingDigits(ax, s.digits);
  if (s.digits[kKeptDigits] >= '5') {
    int i = kKeptDigits - 1;
    while (i >= 0 && s.digits[i] == '9') s.digits[i--] = '0';
    if (i >= 0) {
      ++s.digits[i];
    } else {  // all nines: 10^(e+1)
      s.digits[0] = '1';
      ++s.exponent;
    }
  }
  s.count = kKeptDigits;
  while (s.count > 1 && s.digits[s.count - 1] == '0') --s.count;
  return s;
}

bool UsesFixedForm(const Significand& s) {
  if (s.exponent >= 0) return s.exponent <= 14;
  return (-s.exponent - 1) + s.count <= kKeptDigits;
}

// Appends the digits of s (no sign) to out; returns the new end.
char* WriteSignificand(const Significand& s, char* out) {
  const int e = s.exponent;
  if (!UsesFixedForm(s)) {
    *out++ = s.digits[0];
    if (s.count > 1) {
      *out++ = '.';
      out = std::copy(s.digits + 1, s.digits + s.count, out);
    }
    *out++ = 'D';
    *out++ = e < 0 ? '-' : '+';
    const int magnitude = std::abs(e);
    *out++ = static_cast<char>('0' + magnitude / 100);
    *out++ = static_cast<char>('0' + magnitude / 10 % 10);
    *out++ = static_cast<char>('0' + magnitude % 10);
    return out;
  }
  if (e < 0) {
    *out++ = '.';
    out = std::fill_n(out, -e - 1, '0');
    return std::copy(s.digits, s.digits + s.count, out);
  }
  for (int i = 0; i <= e; ++i) *out++ = i < s.count ? s.digits[i] : '0';
  if (s.count > e + 1) {
    *out++ = '.';
    out = std::copy(s.digits + e + 1, s.digits + s.count, out);
  }
  return out;
}

// ---------------------------------------------------------------------------
// Rounded fixed-point digits for template fields

// Decimals up to this many take the whole-number way below.
constexpr int kShortDecimals = 9;
constexpr uint64_t kPowersOfTen[kShortDecimals + 1] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
// Scaled values below this are written from one 64-bit whole number.
constexpr uint64_t kShortScaledLimit = 1000000000000000000;

// The digits of a short fixed-point number, at most 18 whole digits, the point
// and 9 decimals, written to end at End().
struct ShortDigits {
  char* End() { return bytes.data() + bytes.size(); }
  std::array<char, 32> bytes;
};

// The two digits of each number 0 to 99.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the decimal digits of v to end just before `end`, at least `width` of
// them (zeros in front); returns where they begin.
[[gnu::always_inline]] inline char* DigitsBefore(char* end, uint64_t v, int width) {
  char* first = end;
  while (v >= 100) {
    first -= 2;
    std::memcpy(first, kDigitPairs + 2 * (v % 100), 2);
    v /= 100;
  }
  if (v >= 10) {
    first -= 2;
    std::memcpy(first, kDigitPairs + 2 * v, 2);
  } else {
    *--first = static_cast<char>('0' + v);
  }
  while (end - first < width) *--first = '0';
  return first;
}

// The value scaled by 10^decimals (at most 10^18; decimals 0 to
// kShortDecimals) written to end just before `end`: the whole digits, at
// least one, then the point and the decimals. Returns where they begin.
char* FixedDigitsBefore(char* end, uint64_t scaled, int decimals) {
  if (decimals == 0) return DigitsBefore(end, scaled, 1);
  const uint64_t power = kPowersOfTen[decimals];
  char* first = DigitsBefore(end, scaled % power, decimals);
  *--first = '.';
  return DigitsBefore(first, scaled / power, 1);
}

// ax (finite, ≥ 0) times 10^decimals rounded half away from zero, when both
// are small: the exact value scaled by 10^decimals is a quotient of whole
// numbers, whose remainder decides the rounding. False when ax or its
// decimals are beyond what that arithmetic holds.
bool ScaledExactly(double ax, int decimals, uint64_t& units) {
  if (decimals > kShortDecimals) return false;
  const uint64_t power = kPowersOfTen[decimals];
  // A whole number below 10^9 (a count, a point number, a layer) scales exactly.
  if (ax < 1e9) {
    const auto whole = static_cast<uint64_t>(ax);
    if (static_cast<double>(whole) == ax) {
      units = whole * power;
      return true;
    }
  }
  const BinaryParts parts = PartsOf(ax);
  constexpr int kLargestShift = 120;  // mantissa × 10^9 stays below 2^83
  if (parts.mantissa != 0 && (parts.exponent > 10 || parts.exponent < -kLargestShift)) return false;
  unsigned __int128 scaled = static_cast<unsigned __int128>(parts.mantissa) * power;
  if (parts.mantissa == 0) {
    // zero: nothing to shift
  } else if (parts.exponent >= 0) {
    scaled <<= parts.exponent;
  } else {
    const int shift = -parts.exponent;
    const unsigned __int128 one = 1;
    const unsigned __int128 remainder = scaled & ((one << shift) - 1);
    scaled >>= shift;
    if (remainder >= one << (shift - 1)) ++scaled;  // a half rounds away from zero
  }
  if (scaled >= kShortScaledLimit) return false;
  units = static_cast<uint64_t>(scaled);
  return true;
}

// What ScaledExactly gives, from one multiplication in doubles, for the
// common values (a file's coordinates and counts). Below 2^52 every half
// n + 0.5 is a double, and rounding the exact product to a double never
// carries it past one: the rounded product is on the same side of each half
// as the exact one, or on the half itself. Only there (or from 2^52 on, or
// for NaN) is it no guide: false.
bool ScaledQuickly(double ax, int decimals, uint64_t& units) {
  static constexpr double kScales[kShortDecimals + 1] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  if (decimals > kShortDecimals) return false;
  const double scaled = ax * kScales[decimals];
  if (!(scaled < 0x1p52)) return false;
  const auto whole = static_cast<uint64_t>(scaled);
  const double fraction = scaled - static_cast<double>(whole);  // exact below 2^52
  if (fraction == 0.5) return false;
  units = whole + (fraction > 0.5 ? 1 : 0);
  return true;
}

// ax (finite, ≥ 0) with `decimals` places rounded half away from zero
// (ScaledExactly), written at the end of `text`; nullptr when they are not short.
const char* ShortFixed(double ax, int decimals, ShortDigits& text) {
  uint64_t units = 0;
  if (!ScaledExactly(ax, decimals, units)) return nullptr;
  return FixedDigitsBefore(text.End(), units, decimals);
}

// Adds one to the last digit of a digit string that may hold a point.
void IncrementLastDigit(std::string& digits) {
  for (auto i = digits.size(); i-- > 0;) {
    if (digits[i] == '.') continue;
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

// |x| with `decimals` places, from to_chars's digits; a tie needs an exact
// expansion of exactly decimals + 1 places, which to_chars alone would round to
// even.
std::string LongFixed(double ax, int decimals) {
  const bool tie = ax > 0 && -LowestBitExponent(ax) == decimals + 1;
  const int precision = tie ? decimals + 1 : decimals;
  // 309 integer digits at most; the decimals asked for are few but not bounded.
  char buffer[400];
  std::string large;
  char* first = buffer;
  char* last = buffer + sizeof buffer;
  if (320 + precision > static_cast<int>(sizeof buffer)) {
    large.resize(static_cast<size_t>(320 + precision));
    first = large.data();
    last = first + large.size();
  }
  const auto written = std::to_chars(first, last, ax, std::chars_format::fixed, precision);
  std::string text(first, written.ptr);
  if (tie) {
    text.pop_back();  // the final 5
    if (text.back() == '.') text.pop_back();
    IncrementLastDigit(text);
  }
  return text;
}

// ---------------------------------------------------------------------------
// Templates

// Bytes of the CP932 character at i (a lead byte at the very end counts alone).
size_t CharLength(std::string_view s, size_t i) {
  return rt::IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

using Field = rt::UsingField;
using FieldKind = rt::UsingField::Kind;

bool At(std::string_view t, size_t i, char c) { return i < t.size() && t[i] == c; }

bool StartsNumber(std::string_view t, size_t i) {
  return At(t, i, '#') || (At(t, i, '.') && At(t, i + 1, '#'));
}

Field NumberField(std::string_view t, size_t begin) {
  Field f;
  f.kind = FieldKind::kNumber;
  f.begin = begin;
  size_t i = begin;
  if (At(t, i, '+')) {
    f.plus = true;
    ++i;
  }
  while (At(t, i, '#')) ++i;
  if (At(t, i, '.')) {
    f.point = true;
    ++i;
    while (At(t, i, '#')) {
      ++i;
      ++f.decimals;
    }
  }
  f.end = i;
  f.width = f.end - f.begin;
  return f;
}

// The "&" closing a text field opened at `open`, or npos.
size_t ClosingAmpersand(std::string_view t, size_t open) {
  for (size_t i = open + 1; i < t.size(); i += CharLength(t, i)) {
    if (t[i] == '&') return i;
  }
  return std::string_view::npos;
}

// Finds the first field at or after pos.
bool FindField(std::string_view t, size_t pos, Field& field) {
  for (size_t i = pos; i < t.size(); i += CharLength(t, i)) {
    const char c = t[i];
    if (StartsNumber(t, i) || (c == '+' && StartsNumber(t, i + 1))) {
      field = NumberField(t, i);
      return true;
    }
    if (c == '@') {
      field = Field{FieldKind::kWholeText, i, i + 1, 0, 0, false, false};
      return true;
    }
    if (c == '&') {
      const size_t close = ClosingAmpersand(t, i);
      if (close != std::string_view::npos) {
        field = Field{FieldKind::kFixedText, i, close + 1, close + 1 - i, 0, false, false};
        return true;
      }
    }
  }
  return false;
}

// The digits of rt::RoundedFixed(x, decimals): in `text` when they are short,
// else in `longText`.
std::string_view FixedDigits(double x, int decimals, ShortDigits& text, std::string& longText) {
  const double ax = std::fabs(x);
  decimals = std::max(decimals, 0);
  if (std::isfinite(ax)) {
    if (const char* first = ShortFixed(ax, decimals, text)) return {first, text.End()};
  }
  longText = LongFixed(ax, decimals);
  return longText;
}

// The most bytes a finite number's field takes with these digits: its width,
// or "%", a sign, the digits and a point.
size_t NumberFieldRoom(const Field& f, std::string_view digits) { return std::max(f.width, digits.size() + 3); }

// Writes the finite number x, whose digits are `digits`, in its field at p:
// right-aligned in the field's width, or "%" and the number when it does not
// fit. Returns the end of what it wrote (at most NumberFieldRoom bytes).
char* PutNumberField(char* p, double x, std::string_view digits, const Field& f) {
  const bool negative = x < 0;
  const size_t sign = negative || f.plus ? 1 : 0;
  const size_t point = f.point && f.decimals == 0 ? 1 : 0;
  if (sign + digits.size() + point > f.width && f.decimals > 0 && digits.starts_with("0.")) {
    digits.remove_prefix(1);
  }
  const size_t length = sign + digits.size() + point;
  if (length > f.width) {
    *p++ = '%';
  } else {
    p = std::fill_n(p, f.width - length, ' ');
  }
  if (sign != 0) *p++ = negative ? '-' : '+';
  p = std::copy(digits.begin(), digits.end(), p);
  if (point != 0) *p++ = '.';
  return p;
}

// Appends the number in its field (PutNumberField); "%", the sign and "NAN" or
// "INF" for a number that is not finite.
void AppendNumberField(std::string& out, double x, const Field& f) {
  if (!std::isfinite(x)) {
    const std::string_view sign = x < 0 ? "-" : (f.plus ? "+" : "");
    out.append("%").append(sign).append(std::isnan(x) ? "NAN" : "INF");
    return;
  }
  ShortDigits shortText;
  std::string longText;
  const std::string_view digits = FixedDigits(x, f.decimals, shortText, longText);
  const size_t start = out.size();
  out.resize(start + NumberFieldRoom(f, digits));
  const char* end = PutNumberField(out.data() + start, x, digits, f);
  out.resize(static_cast<size_t>(end - out.data()));
}

// How many bytes of `text` a field of `width` bytes takes, never splitting a
// double-byte character.
size_t FittingBytes(std::string_view text, size_t width) {
  size_t used = 0;
  while (used < text.size()) {
    const size_t length = CharLength(text, used);
    if (used + length > width) break;
    used += length;
  }
  return used;
}

// The text cut or padded to `width` bytes (FittingBytes).
void AppendFixedText(std::string& out, std::string_view text, size_t width) {
  const size_t used = FittingBytes(text, width);
  out.append(text.substr(0, used));
  out.append(width - used, ' ');
}

// An item (RtUsingItem or rt::UsingValue) in its field; a text in a numeric
// field or a number in a text field is error 13.
template <class Item>
void AppendField(std::string& out, const Field& f, const Item& item, const std::source_location& where) {
  if (f.kind == FieldKind::kNumber) {
    const double* number = std::get_if<double>(&item);
    if (!number) RtRaise(kErrTypeMismatch, where);
    AppendNumberField(out, *number, f);
    return;
  }
  const auto* text = std::get_if<1>(&item);
  if (!text) RtRaise(kErrTypeMismatch, where);
  if (f.kind == FieldKind::kWholeText) {
    out += *text;
  } else {
    AppendFixedText(out, *text, f.width);
  }
}

// A record of a template built in a buffer of its own and appended at once,
// for the writers of a job's files that fill one template for every point: the
// common record (finite numbers of at most 18 digits that fit their fields,
// texts of a few bytes), with room in front of the record for the digits of a
// number too wide for its field.
class ShortRecord {
 public:
  // Puts a text (a piece of the template's, or a whole-text item); false
  // when it does not fit.
  bool PutText(std::string_view text) {
    if (text.size() > Room()) return false;
    std::memcpy(end_, text.data(), text.size());
    end_ += text.size();
    return true;
  }
  // Puts the item in its field; false when it is not of the common kind or
  // does not fit (the caller then takes the general way, which also writes the
  // "%" of a number too wide for its field and raises the errors of a
  // mismatched item).
  bool PutField(const Field& f, const rt::UsingValue& item) {
    if (f.width > Room()) return false;
    if (f.kind == FieldKind::kNumber) {
      const double* number = std::get_if<double>(&item);
      return number != nullptr && PutNumber(f, *number);
    }
    const auto* text = std::get_if<std::string_view>(&item);
    if (text == nullptr) return false;
    if (f.kind == FieldKind::kWholeText) return PutText(*text);
    // A text no longer than its field fits whole.
    const size_t used = text->size() <= f.width ? text->size() : FittingBytes(*text, f.width);
    std::fill_n(end_, f.width, ' ');
    std::memcpy(end_, text->data(), used);
    end_ += f.width;
    return true;
  }
  void AppendTo(std::string& out) const { out.append(Begin(), static_cast<size_t>(end_ - Begin())); }

 private:
  // The number right-aligned in its field (as PutNumberField writes it): the
  // blanks first, then its digits written backwards from the field's end.
  // Digits that run over the start of the field (the room in front of the
  // record takes them) are left to the general way, which writes the "%" form
  // or leaves out the "0" of "0.…".
  bool PutNumber(const Field& f, double x) {
    const double ax = std::fabs(x);
    uint64_t units = 0;
    // NaN and the infinities are neither quick nor exact.
    if (!ScaledQuickly(ax, f.decimals, units) && !(std::isfinite(ax) && ScaledExactly(ax, f.decimals, units))) {
      return false;
    }
    std::fill_n(end_, f.width, ' ');
    char* const fieldEnd = end_ + f.width;
    const bool pointAlone = f.point && f.decimals == 0;
    if (pointAlone) fieldEnd[-1] = '.';
    char* first = FixedDigitsBefore(fieldEnd - (pointAlone ? 1 : 0), units, f.decimals);
    const size_t sign = x < 0 || f.plus ? 1 : 0;
    if (sign + static_cast<size_t>(fieldEnd - first) > f.width) return false;
    if (sign != 0) *--first = x < 0 ? '-' : '+';
    end_ = fieldEnd;
    return true;
  }

  // The room in front of the record takes the digits of a number too wide for
  // its field (below 10^18 scaled: at most 18 digits and two points).
  static constexpr size_t kFront = 32;
  static constexpr size_t kRecord = 256;

  const char* Begin() const { return bytes_.data() + kFront; }
  size_t Room() const { return static_cast<size_t>(Begin() + kRecord - end_); }

  std::array<char, kFront + kRecord> bytes_;
  char* end_ = bytes_.data() + kFront;
};

// The power of ten of the first significant digit of a mantissa (digits with at
// most one point): 2 for "123.4", -2 for "0.05", 0 when every digit is 0.
long LeadingPower(std::string_view mantissa) {
  const size_t point = std::min(mantissa.find('.'), mantissa.size());
  for (size_t k = 0; k < mantissa.size(); ++k) {
    if (mantissa[k] < '1' || mantissa[k] > '9') continue;
    return k < point ? static_cast<long>(point - k - 1) : -static_cast<long>(k - point);
  }
  return 0;
}

// The mantissa's digits read as one whole number while scanning them: exact
// when there are at most 19 of them.
struct MantissaDigits {
  static constexpr size_t kLongestExact = 19;
  uint64_t whole = 0;
  size_t count = 0;     // digits
  size_t decimals = 0;  // digits after the point
};

// The digits times 10^power, when they make a whole number of at most 2^53
// scaled by a power of ten from 10^-22 to 10^22 (the numbers of a job's files):
// both are exact in a double, so one multiplication or division rounds the
// value once, to the double nearest to it, as from_chars does. Zero is 0
// whatever its power. False otherwise.
bool ReadExactly(const MantissaDigits& digits, long power, double& value) {
  constexpr uint64_t kExactWhole = uint64_t{1} << 53;
  constexpr long kExactPower = 22;
  static constexpr double kPowers[kExactPower + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (digits.count > MantissaDigits::kLongestExact || digits.whole > kExactWhole) return false;
  if (digits.whole == 0) {
    value = 0;
    return true;
  }
  const long scale = power - static_cast<long>(digits.decimals);
  if (scale < -kExactPower || scale > kExactPower) return false;
  const auto exact = static_cast<double>(digits.whole);
  value = scale < 0 ? exact / kPowers[-scale] : exact * kPowers[scale];
  return true;
}

// Digits with at most one point, times 10^power, read as from_chars reads
// them: the numbers ReadExactly cannot read, kept out of the scanner's way.
[[gnu::noinline]] double ReadLongDecimal(std::string_view mantissa, long power, const std::source_location& where) {
  double value = 0;
  std::errc error{};
  if (power == 0) {
    error = std::from_chars(mantissa.data(), mantissa.data() + mantissa.size(), value).ec;
  } else {
    const std::string number = std::string(mantissa) + "e" + std::to_string(power);
    error = std::from_chars(number.data(), number.data() + number.size(), value).ec;
  }
  if (error != std::errc::result_out_of_range) return value;
  // Too large for a double, or so small that it is 0.
  if (LeadingPower(mantissa) + power > 0) RtRaise(kErrOverflow, where);
  return 0;
}

// The digits from p on (up to end) added to `whole`, which wraps harmlessly
// past 19 digits; returns where they end.
inline const char* AddDigits(const char* p, const char* end, uint64_t& whole) {
  for (; p < end; ++p) {
    const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (digit >= 10) break;
    whole = whole * 10 + digit;
  }
  return p;
}

bool IsExponentLetter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// The exponent at s[i] (a letter, an optional sign and digits) when there is
// one: its value, and i moved past it. Without a digit nothing is read.
inline long ReadExponent(std::string_view s, size_t& i) {
  if (i >= s.size() || !IsExponentLetter(s[i])) return 0;
  size_t j = i + 1;
  const bool negative = j < s.size() && s[j] == '-';
  if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
  if (j >= s.size() || !rt::IsDigit(s[j])) return 0;
  long power = 0;
  for (; j < s.size() && rt::IsDigit(s[j]); ++j) {
    if (power < 100000) power = power * 10 + (s[j] - '0');
  }
  i = j;
  return negative ? -power : power;
}

// The mantissa from p on (up to end): digits with at most one point, gathered
// in `digits`; returns where it ends.
[[gnu::always_inline]] inline const char* ReadMantissa(const char* p, const char* end, MantissaDigits& digits) {
  const char* const start = p;
  p = AddDigits(p, end, digits.whole);
  const char* const wholeEnd = p;
  const bool pointRead = p < end && *p == '.';
  if (pointRead) p = AddDigits(p + 1, end, digits.whole);
  digits.count = static_cast<size_t>(p - start) - (pointRead ? 1 : 0);
  digits.decimals = pointRead ? static_cast<size_t>(p - wholeEnd) - 1 : 0;
  return p;
}

}  // namespace

std::string RtStr(double x) {
  if (x == 0) return " 0";
  if (std::isnan(x)) return " NAN";
  if (std::isinf(x)) return x < 0 ? "-INF" : " INF";
  char text[40];
  text[0] = x < 0 ? '-' : ' ';
  const double ax = std::fabs(x);
  if (ax < 1e15 && ax == std::floor(ax)) {  // whole numbers: plain digits
    const auto written = std::to_chars(text + 1, text + sizeof text, static_cast<uint64_t>(ax));
    return std::string(text, written.ptr);
  }
  char* end = WriteSignificand(RoundedSignificand(ax), text + 1);
  return std::string(text, end);
}

std::string RtNumText(double x) { return RtStr(x) + ' '; }

rt::NumberScan rt::ScanNumber(std::string_view s, bool exponent, std::source_location where) {
  NumberScan scan;
  const char* const begin = s.data();
  const char* const end = begin + s.size();
  const char* p = rt::HalfWidthBlanksSkipped(s).data();
  const bool negative = p < end && *p == '-';
  if (p < end && (*p == '+' || *p == '-')) ++p;
  const char* const start = p;
  MantissaDigits digits;
  p = ReadMantissa(p, end, digits);
  scan.end = static_cast<size_t>(p - begin);
  if (digits.count == 0) return scan;
  scan.found = true;
  const long power = exponent ? ReadExponent(s, scan.end) : 0;
  double value = 0;
  if (!ReadExactly(digits, power, value)) {
    value = ReadLongDecimal(s.substr(static_cast<size_t>(start - begin), static_cast<size_t>(p - start)), power, where);
  }
  if (value != 0) scan.value = negative ? -value : value;
  return scan;
}

bool rt::IsNumberText(std::string_view s) {
  const char* const end = s.data() + s.size();
  const char* p = rt::HalfWidthBlanksSkipped(s).data();
  if (p < end && (*p == '+' || *p == '-')) ++p;
  MantissaDigits digits;
  p = ReadMantissa(p, end, digits);
  if (digits.count == 0) return false;
  size_t i = static_cast<size_t>(p - s.data());
  ReadExponent(s, i);
  return rt::HalfWidthBlanksSkipped(s.substr(i)).empty();
}

double RtVal(std::string_view s, std::source_location where) {
  return rt::ScanNumber(s, false, where).value;
}

double RtStrictVal(std::string_view s, std::source_location where) {
  const rt::NumberScan scan = rt::ScanNumber(s, true, where);
  if (scan.found && rt::HalfWidthBlanksSkipped(s.substr(scan.end)).empty()) return scan.value;
  if (!scan.found && s.find_first_not_of(' ') == std::string_view::npos) return 0;  // blanks alone
  RtRaise(kErrTypeMismatch, where);
}

int RtWhole(double x, std::source_location where) {
  if (!(x > -2147483648.5 && x < 2147483647.5)) RtRaise(kErrOverflow, where);
  return static_cast<int>(std::round(x));
}

int16_t RtInt16(double x, std::source_location where) {
  if (!(x > -32768.5 && x < 32767.5)) RtRaise(kErrOverflow, where);
  return static_cast<int16_t>(std::round(x));
}

std::string RtFormatUsing(std::string_view tmpl, std::span<const RtUsingItem> items,
                          std::source_location where) {
  std::string out;
  size_t next = 0;
  bool anyField = false;
  for (;;) {
    size_t pos = 0;
    Field field;
    while (FindField(tmpl, pos, field)) {
      out.append(tmpl.substr(pos, field.begin - pos));
      if (next == items.size()) return out;
      anyField = true;
      AppendField(out, field, items[next++], where);
      pos = field.end;
    }
    out.append(tmpl.substr(pos));
    if (next == items.size()) return out;
    if (!anyField) RtRaise(kErrIllegalArgument, where);
  }
}

std::string RtFormatUsing(std::string_view tmpl, std::initializer_list<RtUsingItem> items,
                          std::source_location where) {
  return RtFormatUsing(tmpl, std::span<const RtUsingItem>(items.begin(), items.size()), where);
}

rt::UsingTemplate::UsingTemplate(std::string_view tmpl) : text_(tmpl) {
  Field field;
  for (size_t pos = 0; FindField(tmpl, pos, field); pos = field.end) fields_.push_back(field);
}

// The items filling the template at most once, as a ShortRecord; false, with
// `out` as it was, when the record is not of its kind.
bool rt::UsingTemplate::AppendFitting(std::string& out, std::span<const UsingValue> items) const {
  if (items.size() > fields_.size()) return false;
  ShortRecord record;
  size_t pos = 0;
  for (size_t next = 0; next < fields_.size(); ++next) {
    const Field& field = fields_[next];
    if (!record.PutText(std::string_view(text_).substr(pos, field.begin - pos))) return false;
    if (next == items.size()) {
      record.AppendTo(out);
      return true;
    }
    if (!record.PutField(field, items[next])) return false;
    pos = field.end;
  }
  if (!record.PutText(std::string_view(text_).substr(pos))) return false;
  record.AppendTo(out);
  return true;
}

// As RtFormatUsing, with the fields found once.
void rt::UsingTemplate::AppendTo(std::string& out, std::span<const UsingValue> items,
                                 std::source_location where) const {
  if (AppendFitting(out, items)) return;
  const std::string_view tmpl = text_;
  size_t next = 0;
  for (;;) {
    size_t pos = 0;
    for (const Field& field : fields_) {
      out.append(tmpl.substr(pos, field.begin - pos));
      if (next == items.size()) return;
      AppendField(out, field, items[next++], where);
      pos = field.end;
    }
    out.append(tmpl.substr(pos));
    if (next == items.size()) return;
    if (fields_.empty()) RtRaise(kErrIllegalArgument, where);
  }
}

std::string rt::RoundedFixed(double x, int decimals) {
  ShortDigits shortText;
  std::string longText;
  return std::string(FixedDigits(x, decimals, shortText, longText));
}

std::string rt::Digits(double x) { return RtStr(x).substr(x < 0 ? 0 : 1); }
