// The production run of the real korvat2, paired by turns with the I/O floor and with two
// other plain-text accounting programs on the same transactions.
#pragma once

#include <string>

#include "bench/books.h"

namespace bench {

struct RunSettings {
  int pairs = 7;
  bool quick = false;
};

// One row of the first table: medians in seconds, the ratio the median of the pairs' ratios,
// peak memory the largest of the runs.
struct Korvat2Row {
  std::string label;
  int accounts = 0;
  int journalRecords = 0;
  double korvat2 = 0, floor = 0, ratio = 0, ledger = 0, hledger = 0;
  long korvat2RssKiB = 0, korvat1RssKiB = 0;
};

// Runs the turns korvat2, floor, ledger, hledger `pairs` times over copies of the book in
// `workDir`, then korvat1 over the screens that hold the most for its peak memory. Throws
// std::runtime_error when a program does not do what it should (the screen is in the text).
Korvat2Row MeasureKorvat2Book(const Programs& programs, const Book& book,
                              const std::string& workDir, const RunSettings& settings);

}  // namespace bench
