// The two-decimal forms "########.##" and "#########.##" in whole cents give the text of the
// 16-digit way they were always made, over a large random set and the edge cases: amounts of
// cents and their sums, values a few units of the last place either side of a half cent,
// every magnitude, and the values the form cannot show in its width.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "shared/numbers.h"

namespace {

void ExpectSameText(double value) {
  for (int digitsBefore : {8, 9}) {
    ASSERT_EQ(shared::FormatFixed(value, digitsBefore),
              shared::FormatFixedByDigits(value, digitsBefore))
        << "value " << value << " (" << std::hexfloat << value << std::defaultfloat
        << "), digits before the point " << digitsBefore;
  }
}

// The value `steps` units of the last place above (or below) `value`.
double Steps(double value, int steps) {
  const double direction = steps < 0 ? -std::numeric_limits<double>::infinity()
                                      : std::numeric_limits<double>::infinity();
  for (int i = 0; i < std::abs(steps); ++i) value = std::nextafter(value, direction);
  return value;
}

TEST(FixedForm, EdgeCases) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> values = {
      0.0, -0.0, 0.001, 0.004, 0.005, 0.0049999, 0.015, 0.025, 0.125, 0.135, 1.005, 2.675,
      1.115, 8.345, 10.005, 1234.5, -1234.565, 99999999.99, 99999999.994, 99999999.995,
      999999999.99, 999999999.995, -99999999.995, 123456789012.345, 9999999999999.995,
      1e13, 1e14, 9.999999999999999e14, 1e15, 1e16, 1e300, -1e300,
      std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
      std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
      inf, -inf, std::nan("")};
  for (double value : values) {
    ExpectSameText(value);
    ExpectSameText(-value);
    for (int steps = -3; steps <= 3; ++steps) ExpectSameText(Steps(value, steps));
  }
  // Ties at the 17th digit, which the 16-digit form rounds to even.
  for (double value : {1000000000000000.5, 100000000000000.25, 10000000000000.125})
    ExpectSameText(value);
}

TEST(FixedForm, CentsAndTheirSums) {
  std::mt19937_64 random(20240601);
  std::uniform_int_distribution<long long> cents(-100000000000LL, 100000000000LL);
  for (int i = 0; i < 100000; ++i) {
    const double amount = static_cast<double>(cents(random)) / 100.0;
    ExpectSameText(amount);
    // A balance: sums pick up the errors of binary fractions.
    double sum = amount;
    for (int k = 0; k < 5; ++k) sum += static_cast<double>(cents(random) % 100000) / 100.0;
    ExpectSameText(sum);
  }
}

TEST(FixedForm, NextToAHalfCent) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<long long> cents(0, 1000000000000LL);
  for (int i = 0; i < 40000; ++i) {
    const double half = (static_cast<double>(cents(random)) + 0.5) / 100.0;
    for (int steps = -6; steps <= 6; ++steps) {
      ExpectSameText(Steps(half, steps));
      ExpectSameText(-Steps(half, steps));
    }
  }
}

TEST(FixedForm, EveryMagnitude) {
  std::mt19937_64 random(99);
  for (int i = 0; i < 200000; ++i) {
    // Any sign and mantissa, an exponent from 2^-40 to 2^60.
    std::uint64_t bits = random();
    const std::uint64_t exponent = 1023 - 40 + random() % 100;
    bits = (bits & 0x800FFFFFFFFFFFFFULL) | (exponent << 52);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    ExpectSameText(value);
  }
}

}  // namespace
