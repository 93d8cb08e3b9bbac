/*
 * Checks dates held as one number, year * 10000 + month * 100 + day with a two-digit year, so
 * 850115 is 01/15/85 and 309 is 03/09/00. Tables of chosen cases come first. The Calendar tests
 * then run over every date from 01/01/00 to 12/31/99 and compare the results with a model built on
 * std::chrono. Sums that pass the last date give no value instead of wrapping to year 00.
 */
#include "shared/dates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

namespace shared {
namespace {

TEST(ParseDate, AcceptsTypedDates) {
  // Blanks around the date are free and leading zeros do not matter, even a third digit as in
  // "012/5/85". A one-digit year is taken as it stands: "1/5/5" is year 05, hence 50105.
  const struct {
    const char* text;
    DateValue value;
  } cases[] = {
      {"1/5/85  ", 850105},   {" 1/5/85 ", 850105}, {"01/05/85", 850105},
      {"1/5/5   ", 50105},    {"02/29/84", 840229}, {"02/29/00", 229},
      {"12/31/99", 991231},   {"012/5/85", 851205}, {"3/9/0   ", 309},
      {"   1/5/8", 80105},    {"04/30/85", 850430}, {"1/5/85", 850105},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ParsedDate d = ParseDate(c.text);
    EXPECT_EQ(d.dateError, 0);
    EXPECT_EQ(d.value, c.value);
    // The separate parts must describe the same date as the combined value.
    EXPECT_EQ(d.year * 10000 + d.month * 100 + d.day, c.value);
  }
}

TEST(ParseDate, RefusesMalformedAndImpossibleDates) {
  // The cases cover too many or missing parts, a blank inside the date, days the month does not
  // have, month or day zero, and a year above 99.
  const char* refused[] = {
      "1/5/8/5 ", "/5/85   ", "1//85   ", "1/5/    ", "1/5     ", "1 /5/85 ",
      "        ", "02/29/85", "04/31/85", "13/01/85", "00/10/85", "10/00/85",
      "06/31/85", "09/31/85", "11/31/85", "01/32/85", "02/30/84", "    1/5/",
      "1/5/100 ", "185     ", "  /5/85 ",
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseDate(text).dateError, 1);
  }
}

TEST(FormatDate, TwoDigitsEachWithLeadingZeros) {
  EXPECT_EQ(FormatDate(850115), "01/15/85");
  EXPECT_EQ(FormatDate(50704), "07/04/05");
  EXPECT_EQ(FormatDate(309), "03/09/00");
  EXPECT_EQ(FormatDate(991231), "12/31/99");
  // Zero is not a real date, so only the width of eight is required of it.
  EXPECT_EQ(FormatDate(0).size(), 8u);
}

TEST(ToDateValue, RoundsTheStoredNumber) {
  EXPECT_EQ(ToDateValue(850115.0), 850115);
  // Cutting off the fraction would give 850114, a day early.
  EXPECT_EQ(ToDateValue(850114.9999), 850115);
  EXPECT_EQ(ToDateValue(0.0), 0);
}

TEST(DaysInMonth, CalendarRules) {
  EXPECT_EQ(DaysInMonth(85, 1), 31);
  EXPECT_EQ(DaysInMonth(85, 2), 28);
  EXPECT_EQ(DaysInMonth(84, 2), 29);
  // Year 0 counts as a leap year, as 2000 was.
  EXPECT_EQ(DaysInMonth(0, 2), 29);
  EXPECT_EQ(DaysInMonth(85, 4), 30);
  EXPECT_EQ(DaysInMonth(85, 11), 30);
  EXPECT_EQ(DaysInMonth(85, 12), 31);
}

TEST(AddMonths, CountsFromTheAnchorAndCutsToTheMonthEnd) {
  // The day is cut to the month's end but taken from the anchor each time: 850131 plus 1 gives
  // 850228, plus 2 gives 850331. Stepping on from the February result would lose the 31st for
  // good.
  const struct {
    DateValue anchor;
    int k;
    std::optional<DateValue> result;
  } cases[] = {
      {850131, 1, 850228},  {850131, 2, 850331},  {850131, 13, 860228},
      {840131, 1, 840229},  {851215, 1, 860115},  {991215, 1, std::nullopt},
      {870131, 3, 870430},  {871115, 3, 880215},  {981231, 12, 991231},
      {981231, 13, std::nullopt}, {850115, 24, 870115},
  };
  for (const auto& c : cases) {
    // Joins both inputs into one number for the failure message: 850131 and 1 show as 85013101.
    SCOPED_TRACE(c.anchor * 100 + c.k);
    EXPECT_EQ(AddMonths(c.anchor, c.k), c.result);
  }
}

TEST(AddDays, CalendarDaysLaterAcrossMonthAndYearEnds) {
  // The same step lands differently by year: a day after 02/28 is 02/29 in 84 but 03/01 in 85.
  const struct {
    DateValue date;
    int n;
    std::optional<DateValue> result;
  } cases[] = {
      {850131, 7, 850207},  {850227, 7, 850306},  {851229, 7, 860105},
      {840228, 1, 840229},  {840229, 1, 840301},  {850228, 1, 850301},
      {991231, 1, std::nullopt}, {981231, 1, 990101}, {991225, 7, std::nullopt},
      {991224, 7, 991231},  {870128, 7, 870204},  {850430, 1, 850501},
      {850101, 28, 850129}, {850201, 28, 850301},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date * 100 + c.n);
    EXPECT_EQ(AddDays(c.date, c.n), c.result);
  }
}

// The model: two-digit years as 2000 to 2099, where the leap years are exactly those divisible
// by 4 (2000 included), as the package's calendar has them.
namespace model {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

// Splits by digits: 850115 gives 85, then 8501 % 100 = 1, then 15, so 2085-01-15. Nothing is
// checked here, so callers pass real dates.
year_month_day ToCivil(DateValue v) {
  return year_month_day{year{2000 + static_cast<int>(v / 10000)},
                        month{static_cast<unsigned>(v / 100 % 100)},
                        day{static_cast<unsigned>(v % 100)}};
}

std::optional<DateValue> FromCivil(const year_month_day& d) {
  const int y = static_cast<int>(d.year()) - 2000;
  // 2100 would need a third year digit, so any date past 2099 has no value.
  if (y > 99) return std::nullopt;
  return static_cast<DateValue>(y) * 10000 + static_cast<unsigned>(d.month()) * 100 +
         static_cast<unsigned>(d.day());
}

std::optional<DateValue> AddMonths(DateValue anchor, int k) {
  const year_month_day a = ToCivil(anchor);
  // A year and month without a day can be added to freely and carries into the year: 2085-01 plus
  // 13 is 2086-02. The day is fitted afterwards.
  const auto ym = std::chrono::year_month{a.year(), a.month()} + std::chrono::months{k};
  const auto last = std::chrono::year_month_day_last{ym.year(), std::chrono::month_day_last{ym.month()}};
  const day d = std::min(a.day(), last.day());
  return FromCivil(year_month_day{ym.year(), ym.month(), d});
}

std::optional<DateValue> AddDays(DateValue date, int n) {
  // sys_days counts days, so month ends and leap days need no handling of their own: 02/27/85 plus
  // 7 comes out as 03/06/85.
  return FromCivil(year_month_day{std::chrono::sys_days{ToCivil(date)} + std::chrono::days{n}});
}

}  // namespace model

// Every real date of the calendar, 01/01/00 to 12/31/99, in order.
const std::vector<DateValue>& EveryDate() {
  // Built once on the first call and then shared by reference among the tests.
  static const std::vector<DateValue> dates = [] {
    std::vector<DateValue> all;
    for (std::chrono::sys_days d = std::chrono::sys_days{model::ToCivil(101)};
         d <= std::chrono::sys_days{model::ToCivil(991231)}; d += std::chrono::days{1}) {
      // The loop stops at 12/31/99, so FromCivil always has a value to take here.
      all.push_back(*model::FromCivil(std::chrono::year_month_day{d}));
    }
    return all;
  }();
  return dates;
}

TEST(Calendar, EveryDateOfTheCalendarIsRealAndNothingElse) {
  const std::vector<DateValue>& dates = EveryDate();
  // 100 * 365 plus 25 leap days.
  ASSERT_EQ(dates.size(), 36525u);
  std::size_t next = 0;
  for (DateValue v = 0; v <= 1000000; ++v) {
    // The list is in rising order, so one index follows v through it. Each number is thus checked
    // both ways: listed ones must be accepted, and those between, such as 850230, refused.
    const bool listed = next < dates.size() && dates[next] == v;
    if (listed) ++next;
    ASSERT_EQ(IsRealDate(v), listed) << v;
  }
  // Stored dates are floating-point numbers, so fractions and negative values must be turned away
  // too.
  EXPECT_FALSE(IsValidStoredDate(850115.5));
  EXPECT_FALSE(IsValidStoredDate(-850115));
  EXPECT_TRUE(IsValidStoredDate(850115));
}

TEST(Calendar, AddMonthsGivesTheClosedFormForEveryAnchorAndStep) {
  // Every anchor, every k from 1 to 1,199: the longest step a series within the calendar can
  // take (01/01/00 plus 1,199 months is 12/01/99).
  long compared = 0;
  for (DateValue anchor : EveryDate()) {
    for (int k = 1; k <= 1199; ++k) {
      const std::optional<DateValue> got = AddMonths(anchor, k);
      const std::optional<DateValue> want = model::AddMonths(anchor, k);
      if (got != want) {
        ADD_FAILURE() << "AddMonths(" << anchor << ", " << k << ") = "
                      << (got ? std::to_string(*got) : "none") << ", expected "
                      << (want ? std::to_string(*want) : "none");
        return;
      }
      // got equals want at this point, so AddMonths has returned nothing as well.
      if (!want) break;  // every later k lies beyond 12/31/99 too
      ++compared;
    }
  }
  // Keeps the test from passing on a handful of comparisons if the loops were to end early.
  EXPECT_GT(compared, 20000000);
  // 99 months are 8 years and 3 months: 85 + 8 = 93 and January + 3 = April.
  EXPECT_EQ(AddMonths(850115, 99), 930415);  // the month digits never carry into the year
  EXPECT_FALSE(AddMonths(850115, 0));
  EXPECT_FALSE(AddMonths(850100, 1));  // not a date
}

TEST(Calendar, AddDaysIsTheCalendarDateForEveryDateAndEveryStep) {
  for (DateValue date : EveryDate()) {
    for (int n = 1; n <= 28; ++n) {
      ASSERT_EQ(AddDays(date, n), model::AddDays(date, n)) << date << " + " << n;
    }
  }
  // 28 is the longest step accepted. 29 is refused even though 01/30/85 is a real date.
  EXPECT_FALSE(AddDays(850101, 29));
  EXPECT_FALSE(AddDays(850100, 1));
}

TEST(Calendar, FormatAndParseRoundTripEveryDate) {
  for (DateValue date : EveryDate()) {
    const std::string text = FormatDate(date);
    const ParsedDate parsed = ParseDate(text);
    ASSERT_EQ(parsed.dateError, 0) << text;
    ASSERT_EQ(parsed.value, date) << text;
  }
}

// ParseDate against a plain reading of its rules, over every text of 8 characters drawn from
// digits that matter, "/" and the blank: outer blanks are free, none inside; three parts of
// digits; a real date.
TEST(Calendar, ParseDateAcceptsExactlyTheWellFormedRealDates) {
  // Six characters in eight places make 6^8 texts, few enough to try them all.
  const char alphabet[] = {'0', '1', '2', '9', '/', ' '};
  const std::regex form(R"(^ *([0-9]+)/([0-9]+)/([0-9]+) *$)");
  std::string text(8, ' ');
  long accepted = 0;
  for (long code = 0; code < 1679616; ++code) {  // 6^8
    long c = code;
    // Reads code as a base-6 number, lowest digit first, one digit for each place: 7 gives '1',
    // '1' and then six '0's.
    for (int i = 0; i < 8; ++i, c /= 6) text[static_cast<std::size_t>(i)] = alphabet[c % 6];
    std::smatch m;
    std::optional<DateValue> want;
    if (std::regex_match(text, m, form)) {
      const auto value = [](const std::string& digits) {
        return std::stol(digits.size() > 6 ? digits.substr(digits.size() - 6) : digits);
      };
      const long month = value(m[1]), dayOf = value(m[2]), yearOf = value(m[3]);
      const DateValue v = yearOf * 10000 + month * 100 + dayOf;
      // The parts need their own limits because a large one can spill into the next: "112/1/0"
      // gives 112 * 100 + 1 = 11201, which on its own is the real date 12/01/01.
      if (yearOf <= 99 && month >= 1 && month <= 12 && dayOf >= 1 && dayOf <= 31 && IsRealDate(v))
        want = v;
    }
    const ParsedDate got = ParseDate(text);
    ASSERT_EQ(got.dateError == 0, want.has_value()) << '"' << text << '"';
    if (want) {
      ++accepted;
      ASSERT_EQ(got.value, *want) << '"' << text << '"';
    }
  }
  // Shows that the loop met a good number of valid dates and did not merely agree on refusals.
  EXPECT_GT(accepted, 1000);
}

}  // namespace
}  // namespace shared
