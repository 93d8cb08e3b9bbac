#include "shared/numbers.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include <cmath>

namespace shared {
namespace {

TEST(AmountValue, ReadsTheNumberAndStopsWhereItCannotContinue) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"12.5", 12.5},         {"-7", -7},           {".", 0},
      {"-", 0},               {"12-3", 12},         {"", 0},
      {"           ", 0},     {"  1234.56  ", 1234.56}, {"-.5", -0.5},
      {"1.2.3", 1.2},         {"9999999.99", 9999999.99}, {"0.1", 0.1},
      {"12 34", 1234},        {"- 5", -5},          {"5.", 5},
      {"abc", 0},             {"7x8", 7},           {"00012.50", 12.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AmountValue(c.text), c.value);
  }
}

TEST(AmountValue, NeverGivesANegativeZero) {
  EXPECT_FALSE(std::signbit(AmountValue("-0")));
  EXPECT_FALSE(std::signbit(AmountValue("-0.00")));
}

TEST(NumberValue, RoundsToAnIntegerAndBlankIsZero) {
  EXPECT_EQ(NumberValue("    "), 0);
  EXPECT_EQ(NumberValue("1234"), 1234);
  EXPECT_EQ(NumberValue("12  "), 12);
  EXPECT_EQ(NumberValue("0007"), 7);
  EXPECT_EQ(NumberValue("2.6"), 3);
}

TEST(GeneralNumber, SixteenDigitsNoLeadingZeroNoExponent) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {100, " 100 "},
      {99.5, " 99.5 "},
      {-0.25, "-.25 "},
      {0.25, " .25 "},
      {0, " 0 "},
      {-0.0, " 0 "},
      {0.1 + 0.2, " .3 "},
      {1234567.89, " 1234567.89 "},
      {9999999.99, " 9999999.99 "},
      {-1234.5, "-1234.5 "},
      {7, " 7 "},
      {0.001, " .001 "},
      {1e-5, " .00001 "},
      {1e16, " 10000000000000000 "},
      {123456789012.34, " 123456789012.34 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(GeneralNumber(c.value), c.text);
  }
}

TEST(GeneralNumber, BareFormKeepsTheMinusOnly) {
  EXPECT_EQ(GeneralNumberBare(100), "100");
  EXPECT_EQ(GeneralNumberBare(-0.25), "-.25");
  EXPECT_EQ(GeneralNumberBare(0), "0");
  EXPECT_EQ(GeneralNumberBare(1234.5), "1234.5");
}

// Every amount the form takes (up to two decimals, 11 characters) comes back from the stored
// value as the text the form reads to that same value, with no more decimals than typed; it
// differs from the 16-digit general form only where that one is longer (750.18, whose nearest
// double shows as 750.1799999999999, or .07 as .07000000000000001).
TEST(StoredNumber, EveryAmountTheFormTakesComesBackAsATextOfTheSameValue) {
  const auto check = [](long long cents, bool negative) {
    const long long whole = cents / 100, part = cents % 100;
    std::string typed = (negative ? "-" : "") + std::to_string(whole);
    if (part != 0) typed += "." + std::to_string(part / 10) + (part % 10 ? std::to_string(part % 10) : "");
    const double value = AmountValue(typed);
    const std::string shown = StoredNumberBare(value);
    const std::string general = GeneralNumberBare(value);
    const std::size_t point = shown.find('.');
    if (AmountValue(shown) != value || shown.size() > 11 ||
        (point != std::string::npos && shown.size() - point - 1 > 2) ||
        (shown != general && shown.size() >= general.size())) {
      ADD_FAILURE() << typed << " is shown as " << shown << " (16 digits: " << general << ")";
      return false;
    }
    return true;
  };
  // Every amount from -999.99 to 999.99, then random ones up to the 11 characters.
  for (long long cents = 0; cents < 100000; ++cents)
    if (!check(cents, false) || !check(cents, true)) return;
  std::mt19937_64 random(11);
  for (int i = 0; i < 200000; ++i) {
    const bool negative = random() % 2 == 0;
    const long long most = negative ? 999999999LL : 9999999999LL;  // "-9999999.99", "99999999.99"
    if (!check(static_cast<long long>(random() % (most + 1)), negative)) return;
  }
  EXPECT_EQ(StoredNumberBare(750.18), "750.18");
  EXPECT_EQ(StoredNumberBare(-0.25), "-.25");
  EXPECT_EQ(StoredNumberBare(0), "0");
}

TEST(FormatFixed, RoundsAlignsAndMarksOverflow) {
  const struct {
    double value;
    int digits;
    const char* text;
  } cases[] = {
      {0, 8, "       0.00"},
      {7, 8, "       7.00"},
      {1234.5, 8, "    1234.50"},
      {-1234.5, 8, "   -1234.50"},
      {-0.004, 8, "       0.00"},  // rounds to zero: no minus
      {-0.005, 8, "      -0.01"},  // half away from zero
      {0.005, 8, "       0.01"},
      {0.125, 8, "       0.13"},
      {0.25, 8, "       0.25"},
      {0.5, 8, "       0.50"},
      {-0.5, 8, "      -0.50"},
      {0.1 + 0.2, 8, "       0.30"},
      {99999999.994, 8, "99999999.99"},
      {99999999.995, 8, "%100000000.00"},  // rounding carries into a ninth digit
      {-9999999.99, 8, "-9999999.99"},
      {-12345678, 8, "%-12345678.00"},
      {123456789.5, 8, "%123456789.50"},
      {123456789.5, 9, "123456789.50"},
      {-0.004, 9, "        0.00"},
      {1234567.891, 9, "  1234567.89"},
      {1e20, 8, "%100000000000000000000.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatFixed(c.value, c.digits), c.text);
  }
}

TEST(FormatInteger, RightAlignedInFourWithOverflowMark) {
  EXPECT_EQ(FormatInteger(0), "   0");
  EXPECT_EQ(FormatInteger(42), "  42");
  EXPECT_EQ(FormatInteger(9999), "9999");
  EXPECT_EQ(FormatInteger(-999), "-999");
  EXPECT_EQ(FormatInteger(12345), "%12345");
  EXPECT_EQ(FormatInteger(-1000), "%-1000");
  EXPECT_EQ(FormatInteger(7, 3), "  7");
}

TEST(ListNumber, SignPlaceDigitsAndABlank) {
  EXPECT_EQ(ListNumber(2), " 2 ");
  EXPECT_EQ(ListNumber(-2), "-2 ");
  EXPECT_EQ(ListNumber(10), " 10 ");
  EXPECT_EQ(ListNumber(0), " 0 ");
  EXPECT_EQ(" -" + NumberString(2), " - 2");
  EXPECT_EQ(NumberString(-15), "-15");
}

// Every amount the books can hold is a whole number of cents; its two-decimal form is those
// cents, whatever the binary value of the double. Checked over a spread of magnitudes (up to
// numbers too wide for both forms) and both signs.
TEST(FormatFixed, GivesTheExactCentsOfEveryAmountOfCents) {
  const auto cents = [](long long c, int digitsBefore) {
    const long long a = c < 0 ? -c : c;
    std::string text = (c < 0 ? "-" : "") + std::to_string(a / 100) + "." +
                       (a % 100 < 10 ? "0" : "") + std::to_string(a % 100);
    const std::size_t width = static_cast<std::size_t>(digitsBefore) + 3;
    return text.size() > width ? "%" + text : std::string(width - text.size(), ' ') + text;
  };
  std::mt19937_64 random(20261224);
  for (int i = 0; i < 400000; ++i) {
    const long long magnitude = 1LL << (i % 40);  // up to about 11 digits of whole units
    const long long c = static_cast<long long>(random() % static_cast<unsigned long long>(magnitude)) *
                        (i % 2 == 0 ? 1 : -1);
    const double value = static_cast<double>(c) / 100.0;
    ASSERT_EQ(FormatFixed(value, 8), cents(c, 8)) << c;
    ASSERT_EQ(FormatFixed(value, 9), cents(c, 9)) << c;
  }
}

}  // namespace
}  // namespace shared
