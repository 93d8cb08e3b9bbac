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

// A deleted entry: its records stay in the journal, so the export keeps its place and size.
struct DeletedEntry {
  int headerRecord = 0;
  shared::EntryHeaderRecord header;  // its counts and date; both links are 1
};

// What the export needs of the books, read once.
struct ExportBooks {
  shared::AccountsHeader accountsHeader;
  std::vector<shared::AccountRecord> accounts;  // index = record number
  std::vector<int> chain;                       // the code chain
  std::vector<shared::StoredEntry> entries;     // live entries in date order
  std::vector<DeletedEntry> deleted;            // deleted entries in record order
  int deletionPolicy = 0;                       // the journal header's word, as stored
};

// A calendar day with its century as one number, YYYYMMDD: 20260115.
using FullDate = long;

// The local date of the machine.
FullDate Today();

// One century for all the books: the later of 1900 and 2000 that puts no entry after `today`
// (1900 when even that one does), so that every date keeps its place in the date order.
int ChooseCentury(const ExportBooks& books, FullDate today);

// Reads the chain of accounts, the live entries and the deleted ones (every entry from record 2
// to lastRecord, one after the other), refusing what cannot be exported.
ExportBooks ReadExportBooks(shared::AccountsFile& accountsFile, shared::JournalFile& journalFile);

// The first line of the journal text, by which korvat-import knows an export with record
// numbers.
inline constexpr const char* ExportBanner = "; KORVATEL books: ACCOUNTS.DAT and JOURNAL.DAT";

// The books as a plain-text accounting journal that hledger and ledger read, and that
// korvat-import turns back into the same books: the deletion policy; account declarations in
// code order with their description and tags (kind, type, record, members or group,
// reference or contra); one transaction per live entry in date order, coded with its header
// record, its comments as description and notes, debits positive and credits negative, a line
// tagged with its number and, where the sign does not tell, its side; last, as comments, the
// place and size of every deleted entry.
std::string ExportJournalText(const ExportBooks& books, int century);

// CSV as in RFC 4180, rows ending with CR LF: a header row; rows beginning with "#" for the
// deletion policy, every account in record order (as the account form shows it: record, code,
// type, description, group, reference) and every deleted entry; then one row per entry line,
// the entry's comment lines in three fields of their own.
std::string ExportCsvText(const ExportBooks& books, int century);

// "2 (deletions are prevented)", "1 (entries may be deleted)", "0 (entries may be deleted)".
std::string DeletionPolicyText(int policy);

// Checks the books of the directory as every program does when it opens them, reads them
// read-only and returns the export text; the century is options.century or else the one
// ChooseCentury picks for `today`. Throws shared::FileError when a file cannot be opened or
// read, ExportError for damaged books.
std::string ExportBooksText(const std::string& dir, const ExportOptions& options, FullDate today);

}  // namespace tools
