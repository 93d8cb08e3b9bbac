// The fuzz targets by name, for the replay program.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

void FuzzKeyDecoder(const std::uint8_t* data, std::size_t size);
void FuzzAccounts(const std::uint8_t* data, std::size_t size);
void FuzzJournal(const std::uint8_t* data, std::size_t size);
void FuzzTools(const std::uint8_t* data, std::size_t size);
void FuzzKorvat2(const std::uint8_t* data, std::size_t size);
void FuzzKorvat1(const std::uint8_t* data, std::size_t size);
void FuzzImport(const std::uint8_t* data, std::size_t size);

struct Target {
  const char* name;  // also the folder of its regressions and seeds
  void (*run)(const std::uint8_t*, std::size_t);
  int files;         // data files in one input (0: raw terminal bytes; -1: an export's text)
};

inline constexpr Target Targets[] = {
    {"key_decoder", FuzzKeyDecoder, 0}, {"accounts", FuzzAccounts, 1},
    {"journal", FuzzJournal, 2},        {"tools", FuzzTools, 2},
    {"korvat2", FuzzKorvat2, 3},        {"korvat1", FuzzKorvat1, 2},
    {"import", FuzzImport, -1},
};

}  // namespace fuzz
