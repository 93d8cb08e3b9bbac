// Microsoft Binary Format doubles, the number format of every data file.
//
// Layout of the 8 bytes: byte 7 is the exponent (0 means the value 0); bit 7 of byte 6 is the
// sign; the other 55 bits, bytes 0 to 6 little-endian, are the mantissa below an implied 1:
// value = 0.1mmm...(binary) * 2^(exponent - 128).
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>

namespace shared {

using MbfBytes = std::array<std::uint8_t, 8>;

// A value the format cannot hold: NaN, infinity, or a magnitude outside 2^-128 up to (not including) 2^127.
class MbfRangeError : public std::range_error {
 public:
  using std::range_error::range_error;
};

// Exact: every finite IEEE double in range converts without loss. 0 (and -0) give 8 zero bytes.
MbfBytes ToMbf(double value);
// To the nearest IEEE double (ties to even). An exponent byte of 0 gives 0.
double FromMbf(const MbfBytes& bytes);

void PutMbf(std::uint8_t* dest, double value);
double GetMbf(const std::uint8_t* src);

}  // namespace shared
