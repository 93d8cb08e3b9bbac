// Amount texts and the number forms of screens and reports.
#pragma once

#include <string>

namespace shared {

// The amount text read as a decimal number: blanks skipped, optional leading "-", digits,
// optional "." and digits; reading stops at the first character that cannot continue the
// number; no digits reads as 0 ("12-3" is 12, "." is 0).
double AmountValue(const std::string& text);

// A "#" number text: its value rounded to an integer, 0 for a blank text.
int NumberValue(const std::string& text);

// The general number form: " " or "-", up to 16 significant digits, no leading zero before
// the point, no trailing zeros, no point for a whole number, then one blank:
// 100 -> " 100 ", 99.5 -> " 99.5 ", -0.25 -> "-.25 ", 0 -> " 0 ".
std::string GeneralNumber(double value);
// The same without the leading blank (a "-" stays) and without the trailing blank.
std::string GeneralNumberBare(double value);
// A stored amount as the form shows it again: that text with the fewest significant digits
// (at most 16) that reads back as the same value. An amount typed as 750.18 is shown so,
// where 16 digits of its nearest double would give 750.1799999999999, a text the form's own
// rules refuse.
std::string StoredNumberBare(double value);

// "########.##" (digitsBefore 8) and "#########.##" (9): rounded to two decimals,
// right-aligned, "0" before the point below 1, "-" before the first digit; a number too wide
// is printed in full with "%" in front. The rounding is that of the value's 16 significant
// decimal digits (FormatFixedByDigits), worked out in whole cents wherever that gives the same
// text: everywhere but within a rounding error of a half cent and beyond 10^13.
std::string FormatFixed(double value, int digitsBefore);
// FormatFixed written to `out` (FixedRoom characters) where whole cents give it, returning its
// length; -1 where FormatFixedByDigits must make it.
constexpr int FixedRoom = 40;
int WriteFixed(char* out, double value, int digitsBefore);
// The same text made from the value's 16 significant decimal digits, rounded half away from
// zero at two decimals.
std::string FormatFixedByDigits(double value, int digitsBefore);
// "####": an integer right-aligned in 4 columns, "%" in front when too wide.
std::string FormatInteger(long value, int width = 4);
// A number as numbers print in lists: a blank (or "-"), the digits, a blank.
std::string ListNumber(long value);
// The same without the trailing blank: " 2", "-2" (e.g. the " - 2" of a numbered comment).
std::string NumberString(long value);

}  // namespace shared
