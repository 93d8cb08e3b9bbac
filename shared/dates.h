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
// The date k >= 1 months after the anchor: the anchor's year plus (anchor month - 1 + k) div 12,
// month (anchor month - 1 + k) mod 12 + 1, the anchor's day cut to that month's last day.
// None beyond 12/31/99, and none for an anchor that is not a real date or k below 1.
std::optional<DateValue> AddMonths(DateValue anchor, int k);
// The calendar date n (1..28) days later; none beyond 12/31/99, and none for a date that is
// not a real date or n outside 1..28.
std::optional<DateValue> AddDays(DateValue date, int n);
int DaysInMonth(int year, int month);
// Whether a value is a real calendar date from 01/01/00 to 12/31/99.
bool IsRealDate(DateValue value);
// Whether a number read from a file is a whole DateValue of a real calendar date.
bool IsValidStoredDate(double stored);

}  // namespace shared
