// Files as bytes, and the pieces of the data files' records written out here by hand: 16-bit
// little-endian words and MBF doubles. The encoders are the tests' own, not the package's, so
// that what a program wrote is checked against the record layout and not against the code
// that wrote it.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

namespace support {

// The whole file; "" when it is missing.
inline std::string FileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the file anew with exactly these bytes.
inline void WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Record n (from 1) of a file of fixed-length records; shorter or empty past the end.
inline std::string Record(const std::string& bytes, int n, int length) {
  const std::size_t at = static_cast<std::size_t>(n - 1) * static_cast<std::size_t>(length);
  return at >= bytes.size() ? std::string() : bytes.substr(at, static_cast<std::size_t>(length));
}

// 16-bit little-endian words, two bytes each.
inline std::string Words(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) {
    bytes += static_cast<char>(v & 0xff);
    bytes += static_cast<char>((v >> 8) & 0xff);
  }
  return bytes;
}

// The signed 16-bit word at a byte offset.
inline int WordAt(const std::string& bytes, std::size_t offset) {
  const auto lo = static_cast<unsigned char>(bytes.at(offset));
  const auto hi = static_cast<unsigned char>(bytes.at(offset + 1));
  return static_cast<std::int16_t>(lo | (hi << 8));
}

// An MBF double: byte 7 the exponent (the value is 0.1mmm... in binary times 2^(exp - 128)),
// bit 7 of byte 6 the sign, the rest of bytes 0 to 6 the mantissa below the implied leading 1;
// 0 is eight zero bytes.
inline std::string Mbf(double value) {
  std::string bytes(8, '\0');
  if (value == 0) return bytes;
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent);  // 0.5 <= fraction < 1
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 56));
  mantissa &= ~(std::uint64_t{1} << 55);
  if (value < 0) mantissa |= std::uint64_t{1} << 55;
  for (int i = 0; i < 7; ++i) bytes[i] = static_cast<char>((mantissa >> (8 * i)) & 0xff);
  bytes[7] = static_cast<char>(exponent + 128);
  return bytes;
}

// The MBF double at a byte offset.
inline double MbfValue(const std::string& bytes, std::size_t offset) {
  const auto exponent = static_cast<unsigned char>(bytes.at(offset + 7));
  if (exponent == 0) return 0;
  std::uint64_t mantissa = 0;
  for (int i = 0; i < 7; ++i)
    mantissa |= std::uint64_t{static_cast<unsigned char>(bytes.at(offset + i))} << (8 * i);
  const bool negative = (mantissa >> 55) & 1;
  mantissa |= std::uint64_t{1} << 55;
  const double v = std::ldexp(static_cast<double>(mantissa), exponent - 128 - 56);
  return negative ? -v : v;
}

}  // namespace support
