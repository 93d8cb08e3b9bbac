// Typed dates (MM/DD/YY) and DateValues (YY * 10000 + MM * 100 + DD).
#include "shared/dates.h"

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

// Enough passes for every real date; a wild value from a damaged file also ends.
constexpr int MaxSteps = 100000;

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

std::optional<DateValue> AddMonths(DateValue anchor, int k) {
  long candidate = anchor + 100L * k;
  for (int step = 0; step < MaxSteps; ++step) {
    const DateParts p = Split(candidate);
    if (p.year > 99) return std::nullopt;
    if (p.month > 12) {
      candidate += 8800;
      continue;
    }
    if (p.day > DaysInMonth(static_cast<int>(p.year), static_cast<int>(p.month))) {
      candidate -= 1;
      continue;
    }
    return candidate;
  }
  return std::nullopt;
}

std::optional<DateValue> AddDays(DateValue date, int n) {
  long candidate = date + n;
  long overshoot = 0;
  for (int step = 0; step < MaxSteps; ++step) {
    const DateParts p = Split(candidate);
    if (p.year > 99) return std::nullopt;
    if (p.month > 12) {
      candidate += 8800;
      continue;
    }
    if (p.day > DaysInMonth(static_cast<int>(p.year), static_cast<int>(p.month))) {
      candidate -= 1;
      overshoot += 1;
      continue;
    }
    if (overshoot != 0) {
      candidate = p.year * 10000 + p.month * 100 + 100 + overshoot;
      overshoot = 0;
      continue;
    }
    return candidate;
  }
  return std::nullopt;
}

}  // namespace shared
