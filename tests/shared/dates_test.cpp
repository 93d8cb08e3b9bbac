#include "shared/dates.h"

#include <gtest/gtest.h>

namespace shared {
namespace {

TEST(ParseDate, AcceptsTypedDates) {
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
    EXPECT_EQ(d.year * 10000 + d.month * 100 + d.day, c.value);
  }
}

TEST(ParseDate, RefusesMalformedAndImpossibleDates) {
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
  EXPECT_EQ(FormatDate(0).size(), 8u);
}

TEST(ToDateValue, RoundsTheStoredNumber) {
  EXPECT_EQ(ToDateValue(850115.0), 850115);
  EXPECT_EQ(ToDateValue(850114.9999), 850115);
  EXPECT_EQ(ToDateValue(0.0), 0);
}

TEST(DaysInMonth, CalendarRules) {
  EXPECT_EQ(DaysInMonth(85, 1), 31);
  EXPECT_EQ(DaysInMonth(85, 2), 28);
  EXPECT_EQ(DaysInMonth(84, 2), 29);
  EXPECT_EQ(DaysInMonth(0, 2), 29);
  EXPECT_EQ(DaysInMonth(85, 4), 30);
  EXPECT_EQ(DaysInMonth(85, 11), 30);
  EXPECT_EQ(DaysInMonth(85, 12), 31);
}

TEST(AddMonths, CountsFromTheAnchorAndCutsToTheMonthEnd) {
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
    SCOPED_TRACE(c.anchor * 100 + c.k);
    EXPECT_EQ(AddMonths(c.anchor, c.k), c.result);
  }
}

TEST(AddDays, CalendarDaysLaterAcrossMonthAndYearEnds) {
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

}  // namespace
}  // namespace shared
