// A generator of sound random books, for tests and benchmarks: a chart with group accounts
// and their members, contra pairs and every type, and a journal of balanced entries with
// comments, same-date entries, series and deleted entries, all written through the shared library's
// own steps: AddAccountWithLinks (korvat1's whole account add, member count and contra pairing
// included), StoreEntry and UnlinkEntry. It writes only what a user could have typed into the
// forms, so that the books it makes are books the programs could have made. Each file is
// written as one change, committed once.
#pragma once

#include <cstdint>
#include <string>

#include "shared/record_file.h"

namespace tools {

// The most accounts the file can hold: records 2 to 32767.
constexpr int MaxGeneratedAccounts = shared::MaxRecordNumber - 1;

struct GenbookOptions {
  int accounts = 20;  // accounts in the chart, the retained-earnings account included
  int entries = 50;   // live entries in the journal
  // Of every hundred entries drawn, about this many are the first of a monthly or weekly
  // series of 2 to 6 copies, stored as korvat1's recurrence menu stores them ("FF", then "MF").
  // 0, the default, draws no series and leaves the books of a seed as they always were.
  int seriesPercent = 0;
  std::uint32_t seed = 1;
  std::string dir = ".";
};

struct GenbookResult {
  int accounts = 0;
  int entries = 0;  // live entries stored
  int deleted = 0;  // entries stored and then deleted
  bool journalFull = false;
};

// Writes a new book into options.dir; a seed gives the same book every time. Throws
// shared::FileError when a file already holds books (nothing is overwritten) or cannot be
// written.
GenbookResult GenerateBook(const GenbookOptions& options);

}  // namespace tools
