// Typed dates (MM/DD/YY) and DateValues (YY * 10000 + MM * 100 + DD).
#include "shared/dates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace shared {

namespace {

// Whether a blank lies between the first and the last non-blank character.
bool HasInnerBlank(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const auto last = text.find_last_not_of(' ');
  return text.find(' ', first) < last;
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// The numeric value of a date part: blanks ignored, digits read up to the first other character.
int PartValue(const std::string& text) {
  long value = 0;
  for (char c : text) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') break;
    if (value < 100000) value = value * 10 + (c - '0');  // far above every valid part
  }
  return static_cast<int>(value);
}

struct DateParts {
  long year, month, day;
};

DateParts Split(long candidate) {
  return {candidate / 10000, (candidate / 100) % 100, candidate % 100};
}

}  // namespace

int DaysInMonth(int year, int month) {
  switch (month) {
    case 4: case 6: case 9: case 11: return 30;
    case 2: return year % 4 == 0 ? 29 : 28;
    default: return 31;
  }
}

ParsedDate ParseDate(const std::string& typed) {
  ParsedDate result;  // dateError 1 until every check has passed
  std::string text = typed.substr(0, 8);
  text.resize(8, ' ');
  if (IsBlank(text)) return result;
  if (HasInnerBlank(text)) return result;
  int removed = 0;
  while (removed < 3 && text[0] == ' ') {
    text.erase(0, 1);
    ++removed;
  }
  text.resize(8, ' ');
  // Positions counted from 1 as the checks state them; 0 means not found.
  const auto find = [&](std::size_t from) -> int {
    const auto at = text.find('/', from);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
  };
  const int p1 = find(0);
  const int p2 = p1 > 0 ? find(static_cast<std::size_t>(p1)) : 0;
  if (p1 < 2) return result;
  if (p2 < p1 + 2) return result;
  if (find(static_cast<std::size_t>(p2)) != 0) return result;
  const std::string monthText = text.substr(0, static_cast<std::size_t>(p1 - 1));
  const std::string dayText = text.substr(static_cast<std::size_t>(p1), static_cast<std::size_t>(p2 - p1 - 1));
  const std::string yearText = text.substr(static_cast<std::size_t>(p2));
  if (IsBlank(monthText) || IsBlank(dayText) || IsBlank(yearText)) return result;
  const int year = PartValue(yearText), month = PartValue(monthText), day = PartValue(dayText);
  if (year > 99) return result;
  if (month < 1 || month > 12) return result;
  if (day < 1 || day > 31) return result;
  if (month == 2 && day > 29 && year % 4 == 0) return result;
  if (month == 2 && day > 28 && year % 4 != 0) return result;
  if ((month == 4 || month == 6 || month == 9 || month == 11) && day > 30) return result;
  result.dateError = 0;
  result.year = year;
  result.month = month;
  result.day = day;
  result.value = static_cast<DateValue>(year) * 10000 + month * 100 + day;
  return result;
}

std::string FormatDate(DateValue value) {
  // A value from a damaged file still gives 8 characters: each part shows its last two digits.
  const long v = value < 0 ? -value : value;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02ld/%02ld/%02ld", (v / 100) % 100, v % 100, (v / 10000) % 100);
  return buf;
}

DateValue ToDateValue(double stored) {
  if (!(std::fabs(stored) < 1e15)) return 0;  // not a date at all (NaN included)
  return static_cast<DateValue>(std::llround(stored));
}

bool IsRealDate(DateValue value) {
  if (value < 101 || value > 991231) return false;
  const DateParts p = Split(value);
  return p.month >= 1 && p.month <= 12 && p.day >= 1 &&
         p.day <= DaysInMonth(static_cast<int>(p.year), static_cast<int>(p.month));
}

bool IsValidStoredDate(double stored) {
  if (!(stored >= 101 && stored <= 991231) || stored != std::floor(stored)) return false;
  return IsRealDate(static_cast<DateValue>(stored));
}

// Both steps work on the date's parts, never on the digits of the number: adding months to the
// number directly would carry a month of 100 or more into the year digits.
std::optional<DateValue> AddMonths(DateValue anchor, int k) {
  if (!IsRealDate(anchor) || k < 1) return std::nullopt;
  const DateParts p = Split(anchor);
  const long months = p.month - 1 + static_cast<long>(k);
  const long year = p.year + months / 12;
  if (year > 99) return std::nullopt;
  const long month = months % 12 + 1;
  const long day = std::min<long>(p.day, DaysInMonth(static_cast<int>(year), static_cast<int>(month)));
  return year * 10000 + month * 100 + day;
}

std::optional<DateValue> AddDays(DateValue date, int n) {
  if (!IsRealDate(date) || n < 1 || n > 28) return std::nullopt;
  const DateParts p = Split(date);
  long year = p.year, month = p.month, day = p.day + n;
  // n is at most 28, so the day passes at most one month end.
  const long length = DaysInMonth(static_cast<int>(year), static_cast<int>(month));
  if (day > length) {
    day -= length;
    if (++month > 12) {
      month = 1;
      if (++year > 99) return std::nullopt;
    }
  }
  return year * 10000 + month * 100 + day;
}

}  // namespace shared
