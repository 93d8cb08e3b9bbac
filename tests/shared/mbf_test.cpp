#include "shared/mbf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace shared {
namespace {

// Expected bytes worked out from the layout: exponent byte = binary exponent of 0.1m form
// + 128, mantissa below the implied 1 in the 55 bits of bytes 6 (low 7 bits) to 0.
struct MbfCase {
  double value;
  MbfBytes bytes;
};

const MbfCase kCases[] = {
    {0.0, {0, 0, 0, 0, 0, 0, 0, 0}},
    {1.0, {0, 0, 0, 0, 0, 0, 0x00, 0x81}},   // 0.1b * 2^1
    {-1.0, {0, 0, 0, 0, 0, 0, 0x80, 0x81}},  // sign bit in byte 6
    {0.5, {0, 0, 0, 0, 0, 0, 0x00, 0x80}},   // 0.1b * 2^0
    {10.0, {0, 0, 0, 0, 0, 0, 0x20, 0x84}},  // 0.101b * 2^4
    // 0.1: 0.11001100...b * 2^-3; the IEEE fraction 999999999999A shifted by 3.
    {0.1, {0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x4C, 0x7D}},
    // 1234.56: IEEE 40934A3D70A3D70A, exponent 2^10 -> 0x8B, fraction 34A3D70A3D70A << 3.
    {1234.56, {0x50, 0xB8, 0x1E, 0x85, 0xEB, 0x51, 0x1A, 0x8B}},
    {-1234.56, {0x50, 0xB8, 0x1E, 0x85, 0xEB, 0x51, 0x9A, 0x8B}},
    // 9999999.99: IEEE 416312CFFFAE147B, exponent 2^23 -> 0x98.
    {9999999.99, {0xD8, 0xA3, 0x70, 0xFD, 0x7F, 0x96, 0x18, 0x98}},
    // 871231 = 1101 0100 1011 0011 1111b: 2^20 -> 0x94, the 19 bits below the top one at the top.
    {871231.0, {0x00, 0x00, 0x00, 0x00, 0xF0, 0xB3, 0x54, 0x94}},
    // The ends of the range: 2^-128 (exponent byte 1) and the largest double below 2^127.
    {std::ldexp(1.0, -128), {0, 0, 0, 0, 0, 0, 0, 0x01}},
    {std::ldexp(1.0, 127) - std::ldexp(1.0, 74), {0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF}},
};

TEST(Mbf, KnownValuesConvertToExactBytesAndBack) {
  for (const MbfCase& c : kCases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ToMbf(c.value), c.bytes);
    EXPECT_EQ(FromMbf(c.bytes), c.value);
    std::uint8_t buf[8];
    PutMbf(buf, c.value);
    EXPECT_EQ(GetMbf(buf), c.value);
  }
}

TEST(Mbf, NegativeZeroIsEightZeroBytes) { EXPECT_EQ(ToMbf(-0.0), MbfBytes{}); }

TEST(Mbf, ExponentByteZeroReadsAsZeroWhateverTheOtherBytes) {
  EXPECT_EQ(FromMbf({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}), 0.0);
  EXPECT_FALSE(std::signbit(FromMbf({0, 0, 0, 0, 0, 0, 0x80, 0x00})));
}

TEST(Mbf, ValuesOutsideTheFormatAreRefused) {
  const double refused[] = {std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::ldexp(1.0, 127),
                            -std::ldexp(1.0, 127),
                            std::ldexp(1.0, -129),
                            std::numeric_limits<double>::denorm_min(),
                            1e300};
  for (double v : refused) {
    SCOPED_TRACE(v);
    EXPECT_THROW(ToMbf(v), MbfRangeError);
  }
}

TEST(Mbf, ReadingRoundsTheLowThreeBitsToNearestTiesToEven) {
  // 1.0 with mantissa low bits: 0b011 rounds down, 0b101 up, 0b100 to the even fraction.
  const double one = 1.0, next = std::nextafter(1.0, 2.0), after = std::nextafter(next, 2.0);
  EXPECT_EQ(FromMbf({0x03, 0, 0, 0, 0, 0, 0, 0x81}), one);
  EXPECT_EQ(FromMbf({0x05, 0, 0, 0, 0, 0, 0, 0x81}), next);
  EXPECT_EQ(FromMbf({0x04, 0, 0, 0, 0, 0, 0, 0x81}), one);   // tie, fraction 0 is even
  EXPECT_EQ(FromMbf({0x0C, 0, 0, 0, 0, 0, 0, 0x81}), after);  // tie, fraction 1 -> 2
  // All mantissa bits set rounds up into the next power of two.
  EXPECT_EQ(FromMbf({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x81}), 2.0);
}

TEST(Mbf, RandomDoublesInRangeSurviveARoundTrip) {
  std::mt19937_64 rng(20240601);
  std::uniform_real_distribution<double> mantissa(0.5, 1.0);
  std::uniform_int_distribution<int> exponent(-127, 127);
  std::uniform_int_distribution<int> sign(0, 1);
  for (int i = 0; i < 20000; ++i) {
    double v = std::ldexp(mantissa(rng), exponent(rng));
    if (sign(rng)) v = -v;
    ASSERT_EQ(FromMbf(ToMbf(v)), v) << v;
  }
  // Every cent amount up to the largest amount a line accepts, sampled.
  std::uniform_int_distribution<long> cents(-999999999, 999999999);
  for (int i = 0; i < 20000; ++i) {
    const double v = static_cast<double>(cents(rng)) / 100.0;
    ASSERT_EQ(FromMbf(ToMbf(v)), v) << v;
  }
}

}  // namespace
}  // namespace shared
