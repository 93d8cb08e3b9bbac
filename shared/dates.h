// Dates: MM/DD/YY texts and DateValues (YY * 10000 + MM * 100 + DD, 0 = no date).
#pragma once

#include <optional>
#include <string>

namespace shared {

using DateValue = long;

struct ParsedDate {
  int dateError = 1;  // 0: valid
  DateValue value = 0;
  int year = 0, month = 0, day = 0;
};

// Checks a typed date (8 characters as typed, blank-padded).
ParsedDate ParseDate(const std::string& text);
// The 8-character MM/DD/YY text of a value.
std::string FormatDate(DateValue value);
// Rounds a stored date number to its DateValue.
DateValue ToDateValue(double stored);
// The date k >= 1 months after the anchor, from the anchor's day; none beyond 12/31/99.
std::optional<DateValue> AddMonths(DateValue anchor, int k);
// The date n (1..28) days later; none beyond 12/31/99.
std::optional<DateValue> AddDays(DateValue date, int n);
int DaysInMonth(int year, int month);

}  // namespace shared
