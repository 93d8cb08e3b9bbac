// Conversion between IEEE doubles and the 8-byte MBF doubles of the data files.
//
// IEEE: 1.f * 2^(E - 1023) with a 52-bit fraction f. MBF: 0.1m * 2^(e - 128) with a 55-bit
// mantissa m below the implied 1. The same number therefore has e = E - 1023 + 129 and
// m = f << 3; going back, the three low mantissa bits are rounded away.
#include "shared/mbf.h"

#include <bit>
#include <cmath>
#include <string>

namespace shared {

namespace {

constexpr int ExponentShift = 1023 - 129;  // IEEE exponent - MBF exponent byte

}  // namespace

MbfBytes ToMbf(double value) {
  MbfBytes out{};
  if (std::isnan(value) || std::isinf(value))
    throw MbfRangeError("number cannot be stored: not a finite value");
  if (value == 0.0) return out;  // 0 and -0
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const int ieeeExponent = static_cast<int>((bits >> 52) & 0x7ff);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const int exponent = ieeeExponent - ExponentShift;
  // Subnormal IEEE values (ieeeExponent 0) lie far below the MBF range as well.
  if (ieeeExponent == 0 || exponent < 1 || exponent > 255)
    throw MbfRangeError("number cannot be stored: magnitude out of range (" +
                        std::to_string(value) + ")");
  const std::uint64_t mantissa = fraction << 3;  // 55 bits
  for (int i = 0; i < 7; ++i) out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(mantissa >> (8 * i));
  if (negative) out[6] = static_cast<std::uint8_t>(out[6] | 0x80);
  out[7] = static_cast<std::uint8_t>(exponent);
  return out;
}

double FromMbf(const MbfBytes& bytes) {
  const int exponent = bytes[7];
  if (exponent == 0) return 0.0;
  const bool negative = (bytes[6] & 0x80) != 0;
  std::uint64_t mantissa = 0;
  for (int i = 6; i >= 0; --i) mantissa = (mantissa << 8) | bytes[static_cast<std::size_t>(i)];
  mantissa &= (std::uint64_t{1} << 55) - 1;
  // Round the 55-bit mantissa to 52 bits, to nearest, ties to even.
  std::uint64_t fraction = mantissa >> 3;
  const unsigned dropped = static_cast<unsigned>(mantissa & 7);
  if (dropped > 4 || (dropped == 4 && (fraction & 1) != 0)) ++fraction;
  int ieeeExponent = exponent + ExponentShift;
  if (fraction == (std::uint64_t{1} << 52)) {  // rounded up to the next power of two
    fraction = 0;
    ++ieeeExponent;
  }
  const std::uint64_t bits = (negative ? std::uint64_t{1} << 63 : 0) |
                             (static_cast<std::uint64_t>(ieeeExponent) << 52) | fraction;
  return std::bit_cast<double>(bits);
}

void PutMbf(std::uint8_t* dest, double value) {
  const MbfBytes bytes = ToMbf(value);
  for (std::size_t i = 0; i < bytes.size(); ++i) dest[i] = bytes[i];
}

double GetMbf(const std::uint8_t* src) {
  MbfBytes bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = src[i];
  return FromMbf(bytes);
}

}  // namespace shared
