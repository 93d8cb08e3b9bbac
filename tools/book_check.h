// The books of a directory as bytes, the check of them, and korvat-check's summary line.
#pragma once

#include <string>

#include "shared/invariants.h"
#include "shared/record_file.h"

namespace tools {

// The whole contents of ACCOUNTS.DAT and JOURNAL.DAT.
struct BookFiles {
  shared::Bytes accounts;
  shared::Bytes journal;
};

// Reads both files of the directory, read-only. Throws shared::FileError when a file is
// missing or cannot be read.
BookFiles ReadBookFiles(const std::string& dir);

// ReadBookFiles, then shared::CheckBooks.
shared::BooksCheck CheckBookFiles(const std::string& dir,
                                  shared::CheckDepth depth = shared::CheckDepth::Full);

// "ACCOUNTS.DAT: 7 accounts, JOURNAL.DAT: 3 entries, 0 problems"
std::string CheckSummary(const shared::BooksCheck& check);

}  // namespace tools
