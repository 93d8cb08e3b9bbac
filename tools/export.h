// Export of the books as a plain-text accounting journal or as CSV rows, one per entry line.
// The whole text is built in memory, so that damaged books yield an error and no half-written
// output.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/accounts.h"
#include "shared/journal.h"
#include "tools/tool_common.h"

namespace tools {

// The books cannot be exported as they are (a broken chain, a line naming no account).
class ExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class ExportFormat { Hledger, Csv };

struct ExportOptions {
  ExportFormat format = ExportFormat::Hledger;
  std::optional<int> century;  // 1900 or 2000, added to the two-digit years; none: ChooseCentury
};

// What the export needs of the books, read once.
struct ExportBooks {
  shared::AccountsHeader accountsHeader;
  std::vector<shared::AccountRecord> accounts;  // index = record number
  std::vector<int> chain;                       // the code chain
  std::vector<shared::StoredEntry> entries;     // live entries in date order
};

// A calendar day with its century as one number, YYYYMMDD: 20260115.
using FullDate = long;

// The local date of the machine.
FullDate Today();

// One century for all the books: the later of 1900 and 2000 that puts no entry after `today`
// (1900 when even that one does), so that every date keeps its place in the date order.
int ChooseCentury(const ExportBooks& books, FullDate today);

// Reads the chain of accounts and the live entries, refusing what cannot be exported.
ExportBooks ReadExportBooks(shared::AccountsFile& accountsFile, shared::JournalFile& journalFile);

// The books as a plain-text accounting journal: account declarations in code order, then
// one transaction per live entry in date order, debits positive and credits negative.
std::string ExportJournalText(const ExportBooks& books, int century);

// RFC 4180 CSV: a header row, then one row per entry line; rows end with CR LF. The comment
// lines of an entry are joined with CR LF inside one quoted field.
std::string ExportCsvText(const ExportBooks& books, int century);

// Checks the books of the directory as every program does when it opens them, reads them
// read-only and returns the export text; the century is options.century or else the one
// ChooseCentury picks for `today`. Throws shared::FileError when a file cannot be opened or
// read, ExportError for damaged books.
std::string ExportBooksText(const std::string& dir, const ExportOptions& options, FullDate today);

}  // namespace tools
