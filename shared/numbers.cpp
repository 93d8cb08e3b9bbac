// Amount texts and the number forms of screens and reports.
#include "shared/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace shared {

namespace {

// The decimal digits of |value| to `significant` digits (correctly rounded), without leading or
// trailing zeros, and the place of the decimal point: value = 0.digits * 10^pointPos.
// Zero gives no digits.
struct Decimal {
  std::string digits;
  int pointPos = 0;
};

Decimal ToDecimal(double value, int significant) {
  Decimal d;
  value = std::fabs(value);
  if (value == 0.0 || !std::isfinite(value)) return d;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", significant - 1, value);
  // buf: D.DDDDe[+-]XX
  std::string text(buf);
  const auto e = text.find('e');
  const int exponent = std::atoi(text.c_str() + e + 1);
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] >= '0' && text[i] <= '9') d.digits.push_back(text[i]);
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  d.pointPos = exponent + 1;
  return d;
}

// The integer part and `decimals` fraction digits of |value|, rounded half away from zero on
// its 16-digit decimal form, as a PRINT USING does.
struct Fixed {
  std::string integerPart;  // no leading zeros; empty for 0
  std::string fraction;     // exactly `decimals` digits
  bool IsZero() const {
    return integerPart.empty() && fraction.find_first_not_of('0') == std::string::npos;
  }
};

Fixed ToFixed(double value, int decimals) {
  const Decimal d = ToDecimal(value, 16);
  // All digits up to `decimals` places after the point, as one string with a known point.
  const int keep = d.pointPos + decimals;  // digits of d.digits that stay
  std::string all;
  if (keep > 0) {
    all = d.digits.substr(0, static_cast<std::size_t>(std::min<int>(keep, static_cast<int>(d.digits.size()))));
    all.append(static_cast<std::size_t>(keep) - all.size(), '0');
    const bool roundUp = keep < static_cast<int>(d.digits.size()) &&
                         d.digits[static_cast<std::size_t>(keep)] >= '5';
    if (roundUp) {
      int i = static_cast<int>(all.size()) - 1;
      while (i >= 0 && all[static_cast<std::size_t>(i)] == '9') all[static_cast<std::size_t>(i--)] = '0';
      if (i >= 0)
        ++all[static_cast<std::size_t>(i)];
      else
        all.insert(all.begin(), '1');
    }
  } else if (keep == 0 && !d.digits.empty() && d.digits[0] >= '5') {
    all = "1";  // e.g. 0.005 -> 0.01
  }
  // Left-pad so that there are at least `decimals` digits for the fraction.
  if (static_cast<int>(all.size()) < decimals)
    all.insert(0, static_cast<std::size_t>(decimals) - all.size(), '0');
  Fixed f;
  f.integerPart = all.substr(0, all.size() - static_cast<std::size_t>(decimals));
  f.fraction = all.substr(all.size() - static_cast<std::size_t>(decimals));
  const auto nonZero = f.integerPart.find_first_not_of('0');
  f.integerPart = nonZero == std::string::npos ? "" : f.integerPart.substr(nonZero);
  return f;
}

std::string RightAlign(const std::string& text, int width) {
  if (static_cast<int>(text.size()) > width) return "%" + text;
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

}  // namespace

double AmountValue(const std::string& text) {
  // Collect the number without its blanks, then convert it in one correctly rounded step.
  std::string number;
  bool seenDigit = false, seenPoint = false, seenAnything = false;
  for (char c : text) {
    if (c == ' ') continue;
    if (c == '-' && !seenAnything) {
      seenAnything = true;
      number.push_back(c);
    } else if (c >= '0' && c <= '9') {
      seenDigit = seenAnything = true;
      number.push_back(c);
    } else if (c == '.' && !seenPoint) {
      seenPoint = seenAnything = true;
      number.push_back(c);
    } else {
      break;
    }
  }
  if (!seenDigit) return 0.0;
  if (number.back() == '.') number.pop_back();
  const char* first = number.data();
  const char* last = number.data() + number.size();
  const bool negative = *first == '-';
  if (negative) ++first;
  double value = 0;
  const auto result = std::from_chars(first, last, value, std::chars_format::fixed);
  if (result.ec == std::errc::result_out_of_range) {
    // Only a text of hundreds of digits gets here: beyond every double, or below the smallest.
    const bool big = number.find_first_of("123456789") < number.find('.');
    value = big ? std::numeric_limits<double>::infinity() : 0.0;
  }
  if (value == 0.0) return 0.0;  // never a negative zero
  return negative ? -value : value;
}

int NumberValue(const std::string& text) {
  const double value = std::round(AmountValue(text));
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

namespace {

// The general form's text of `value` with at most `significant` digits.
std::string NumberText(double value, int significant) {
  const Decimal d = ToDecimal(value, significant);
  if (d.digits.empty()) return "0";
  std::string text = value < 0 ? "-" : "";
  const int count = static_cast<int>(d.digits.size());
  if (d.pointPos <= 0) {
    text += "." + std::string(static_cast<std::size_t>(-d.pointPos), '0') + d.digits;
  } else if (d.pointPos >= count) {
    text += d.digits + std::string(static_cast<std::size_t>(d.pointPos - count), '0');
  } else {
    text += d.digits.substr(0, static_cast<std::size_t>(d.pointPos)) + "." +
            d.digits.substr(static_cast<std::size_t>(d.pointPos));
  }
  return text;
}

}  // namespace

std::string GeneralNumberBare(double value) { return NumberText(value, 16); }

std::string StoredNumberBare(double value) {
  for (int significant = 1; significant < 16; ++significant) {
    const std::string text = NumberText(value, significant);
    if (AmountValue(text) == value) return text;  // as the form reads it
  }
  return NumberText(value, 16);
}

std::string GeneralNumber(double value) {
  const std::string bare = GeneralNumberBare(value);
  return (bare[0] == '-' ? "" : " ") + bare + " ";
}

namespace {

// Whole cents as the text of the form: the sign, the digits with at least one before the point,
// right-aligned in `width`, "%" in front when too wide; written to `out` (room for FixedRoom
// characters: below 10^15 cents), returning the length.
// "00" to "99", two digits at a time.
constexpr char DigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

int WriteCents(char* out, bool negative, long long cents, int width) {
  char digits[24];
  char* const end = digits + sizeof digits;
  char* p = end;
  auto pair = [&](long long two) {
    p -= 2;
    std::memcpy(p, DigitPairs + 2 * two, 2);
  };
  pair(cents % 100);
  *--p = '.';
  long long whole = cents / 100;
  while (whole >= 100) {
    pair(whole % 100);
    whole /= 100;
  }
  if (whole >= 10) {
    pair(whole);
  } else {
    *--p = static_cast<char>('0' + whole);
  }
  if (negative) *--p = '-';
  const int length = static_cast<int>(end - p);
  int at = 0;
  if (length > width) {
    out[at++] = '%';
  } else {
    for (; at < width - length; ++at) out[at] = ' ';
  }
  std::memcpy(out + at, p, static_cast<std::size_t>(length));
  return at + length;
}

// Whole cents of a value where they give the text of its 16 significant digits (see
// FormatFixed); false where they might not.
bool CentsOf(double value, long long& cents) {
  // The 16 significant digits lie within 5e-16 of the value, and the product below within
  // 1.2e-16 of its true hundredfold: away from a half cent by more than 1e-15 of it, both round
  // to the same cent. (Below 10^15 the fraction is exact; NaN fails the first test.)
  const double scaled = std::fabs(value) * 100.0;
  if (!(scaled < 1e15)) return false;
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  if (!(std::fabs(fraction - 0.5) > scaled * 1e-15)) return false;
  cents = static_cast<long long>(whole) + (fraction > 0.5 ? 1 : 0);
  return true;
}

}  // namespace

std::string FormatFixed(double value, int digitsBefore) {
  char text[FixedRoom];
  const int length = WriteFixed(text, value, digitsBefore);
  if (length < 0) return FormatFixedByDigits(value, digitsBefore);
  return std::string(text, static_cast<std::size_t>(length));
}

int WriteFixed(char* out, double value, int digitsBefore) {
  long long cents = 0;
  if (digitsBefore + 3 > FixedRoom - 1 || !CentsOf(value, cents)) return -1;
  return WriteCents(out, value < 0 && cents != 0, cents, digitsBefore + 3);
}

std::string FormatFixedByDigits(double value, int digitsBefore) {
  const Fixed f = ToFixed(value, 2);
  std::string text = (value < 0 && !f.IsZero()) ? "-" : "";
  text += (f.integerPart.empty() ? "0" : f.integerPart) + "." + f.fraction;
  return RightAlign(text, digitsBefore + 3);
}

std::string FormatInteger(long value, int width) {
  char digits[24];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  const std::size_t length = static_cast<std::size_t>(end.ptr - digits);
  std::string text;
  if (length > static_cast<std::size_t>(width)) {
    text.push_back('%');
  } else {
    text.assign(static_cast<std::size_t>(width) - length, ' ');
  }
  text.append(digits, length);
  return text;
}

std::string NumberString(long value) {
  const std::string digits = std::to_string(value);  // "-" included for a negative value
  return value < 0 ? digits : " " + digits;
}

std::string ListNumber(long value) { return NumberString(value) + " "; }

}  // namespace shared
