// Amount texts and the number forms of screens and reports.
#include "shared/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

std::string GeneralNumberBare(double value) {
  const Decimal d = ToDecimal(value, 16);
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

std::string GeneralNumber(double value) {
  const std::string bare = GeneralNumberBare(value);
  return (bare[0] == '-' ? "" : " ") + bare + " ";
}

std::string FormatFixed(double value, int digitsBefore) {
  const Fixed f = ToFixed(value, 2);
  std::string text = (value < 0 && !f.IsZero()) ? "-" : "";
  text += (f.integerPart.empty() ? "0" : f.integerPart) + "." + f.fraction;
  return RightAlign(text, digitsBefore + 3);
}

std::string FormatInteger(long value, int width) { return RightAlign(std::to_string(value), width); }

std::string NumberString(long value) {
  const std::string digits = std::to_string(value);  // "-" included for a negative value
  return value < 0 ? digits : " " + digits;
}

std::string ListNumber(long value) { return NumberString(value) + " "; }

}  // namespace shared
