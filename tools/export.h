// Export of the books as a plain-text accounting journal or as CSV rows, one per entry line.
// The whole text is built in memory, so that a damaged file yields an error and no half
// written output.
#pragma once

#include <cstdio>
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
  int century = 1900;  // added to the two-digit year
};

// What the export needs of the books, read once.
struct ExportBooks {
  shared::AccountsHeader accountsHeader;
  std::vector<shared::AccountRecord> accounts;  // index = record number
  std::vector<int> chain;                       // the code chain
  std::vector<shared::StoredEntry> entries;     // live entries in date order
};

namespace export_detail {

inline std::string AccountCode(const shared::AccountRecord& a) {
  return PrintableText(TrimRight(a.code));
}

// The date with its century, fields separated by `separator`.
inline std::string DateWithCentury(double stored, int century, char separator) {
  const long value = static_cast<long>(stored);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d%c%02d%c%02d",
                century + static_cast<int>(value / 10000), separator,
                static_cast<int>(value / 100 % 100), separator, static_cast<int>(value % 100));
  return buffer;
}

// hledger's account classes for the eight types; a contra account takes the class of the
// account it reduces (for a member of a contra group: its group's reference account).
inline std::string JournalClass(const ExportBooks& books, int record) {
  const int last = static_cast<int>(books.accounts.size()) - 1;
  auto inRange = [&](int r) { return r >= 2 && r <= last; };
  const shared::AccountRecord* a = &books.accounts[record];
  for (int hop = 0; hop < 2 && a->type == "CN"; ++hop) {
    int next = a->groupMark == '#' ? a->groupLink : a->referenceLink;
    if (!inRange(next)) return "";
    a = &books.accounts[next];
  }
  const std::string& t = a->type;
  if (t == "CA" || t == "NA") return "A";
  if (t == "CL" || t == "NL") return "L";
  if (t == "OE") return "E";
  if (t == "RV") return "R";
  if (t == "EX") return "X";
  return "";
}

inline std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace export_detail

// Reads the chain of accounts and the live entries, refusing what cannot be exported.
inline ExportBooks ReadExportBooks(shared::AccountsFile& accountsFile,
                                   shared::JournalFile& journalFile) {
  ExportBooks books;
  books.accountsHeader = accountsFile.ReadHeader();
  const int last = books.accountsHeader.lastRecord >= 2 ? books.accountsHeader.lastRecord : 1;
  books.accounts.resize(static_cast<std::size_t>(last) + 1);
  for (int r = 2; r <= last; ++r) books.accounts[r] = accountsFile.ReadAccount(r);
  try {
    books.chain = last >= 2 ? accountsFile.ChainOrder() : std::vector<int>{};
  } catch (const shared::FileError& error) {
    throw ExportError(std::string(error.what()));
  }
  for (int r : books.chain) {
    if (r < 2 || r > last) {
      throw ExportError("ACCOUNTS.DAT: the code chain leads to record " + std::to_string(r) +
                        ", which is not an account");
    }
  }

  const shared::JournalHeader journalHeader = journalFile.ReadHeader();
  if (journalHeader.lastRecord <= 1) return books;  // the empty journal
  std::vector<int> order;
  try {
    order = journalFile.DateOrder();
  } catch (const shared::FileError& error) {
    throw ExportError(std::string(error.what()));
  }
  const int lastJournal = journalHeader.lastRecord;
  for (int h : order) {
    const std::string at = "JOURNAL.DAT record " + std::to_string(h) + ": ";
    if (h < 2 || h > lastJournal) throw ExportError(at + "the date chain leaves the entries");
    const shared::EntryHeaderRecord head = journalFile.ReadEntryHeader(h);
    if (head.debitCount < 0 || head.creditCount < 0 || head.commentCount < 0 ||
        head.commentCount > shared::CommentLineCount ||
        head.debitCount + head.creditCount > shared::MaxEntryLines ||
        h + shared::EntryRecordCount(head.debitCount + head.creditCount, head.commentCount) -
                1 > lastJournal) {
      throw ExportError(at + "the entry's counts do not fit the journal");
    }
    shared::StoredEntry entry = journalFile.ReadEntry(h);
    if (!IsValidStoredDate(entry.header.date)) {
      throw ExportError(at + "the entry has no valid date");
    }
    for (std::size_t i = 0; i < entry.lines.size(); ++i) {
      const int a = entry.lines[i].accountRecord;
      if (a < 2 || a > last) {
        throw ExportError("JOURNAL.DAT record " + std::to_string(h + 1 + static_cast<int>(i)) +
                          ": line names account record " + std::to_string(a) +
                          ", which does not exist");
      }
    }
    books.entries.push_back(std::move(entry));
  }
  return books;
}

// The books as a plain-text accounting journal: account declarations in code order, then
// one transaction per live entry in date order, debits positive and credits negative.
inline std::string ExportJournalText(const ExportBooks& books, int century) {
  using namespace export_detail;
  std::string out = "; KORVATEL books: ACCOUNTS.DAT and JOURNAL.DAT\n\n; Chart of accounts\n\n";
  const int last = static_cast<int>(books.accounts.size()) - 1;
  for (int r : books.chain) {
    const shared::AccountRecord& a = books.accounts[r];
    out += "account " + AccountCode(a) + "\n";
    const std::string description = PrintableText(Trim(a.description));
    if (!description.empty()) out += "    ; " + description + "\n";
    std::string tags = "kind: " + PrintableText(a.type);
    const std::string journalClass = JournalClass(books, r);
    if (!journalClass.empty()) tags += ", type: " + journalClass;
    if (a.groupMark == '*') {
      tags += ", members: " + std::to_string(a.groupLink);
    } else if (a.groupMark == '#' && a.groupLink >= 2 && a.groupLink <= last) {
      tags += ", group: " + AccountCode(books.accounts[a.groupLink]);
    }
    if (a.referenceLink >= 2 && a.referenceLink <= last) {
      tags += (a.type == "CN" ? ", reference: " : ", contra: ") +
              AccountCode(books.accounts[a.referenceLink]);
    }
    out += "    ; " + tags + "\n\n";
  }

  out += "; Journal entries\n";
  for (const shared::StoredEntry& entry : books.entries) {
    out += "\n" + DateWithCentury(entry.header.date, century, '/') + " (" +
           std::to_string(entry.headerRecord) + ")";
    std::vector<std::string> comments;
    for (const std::string& c : entry.comments) comments.push_back(PrintableText(Trim(c)));
    if (!comments.empty() && !comments[0].empty()) out += " " + comments[0];
    out += "\n";
    for (std::size_t i = 1; i < comments.size(); ++i) {
      if (!comments[i].empty()) out += "    ; " + comments[i] + "\n";
    }
    for (std::size_t i = 0; i < entry.lines.size(); ++i) {
      const shared::EntryLineRecord& line = entry.lines[i];
      const bool debit = static_cast<int>(i) < entry.header.debitCount;
      char buffer[96];
      std::snprintf(buffer, sizeof buffer, "    %-4s  %14s",
                    AccountCode(books.accounts[line.accountRecord]).c_str(),
                    FormatCents(debit ? line.amount : -line.amount).c_str());
      out += buffer;
      if (line.number != 0) out += "  ; number: " + std::to_string(line.number);
      out += "\n";
    }
  }
  return out;
}

// RFC 4180 CSV: a header row, then one row per entry line; rows end with CR LF. The comment
// lines of an entry are joined with CR LF inside one quoted field.
inline std::string ExportCsvText(const ExportBooks& books, int century) {
  using namespace export_detail;
  std::string out = "date,entry,side,account,description,amount,number,comments\r\n";
  for (const shared::StoredEntry& entry : books.entries) {
    std::string comments;
    for (std::size_t i = 0; i < entry.comments.size(); ++i) {
      if (i > 0) comments += "\r\n";
      comments += PrintableText(TrimRight(entry.comments[i]));
    }
    const std::string date = DateWithCentury(entry.header.date, century, '-');
    for (std::size_t i = 0; i < entry.lines.size(); ++i) {
      const shared::EntryLineRecord& line = entry.lines[i];
      const shared::AccountRecord& a = books.accounts[line.accountRecord];
      const bool debit = static_cast<int>(i) < entry.header.debitCount;
      out += date + "," + std::to_string(entry.headerRecord) + "," +
             (debit ? "DEBIT" : "CREDIT") + "," + CsvField(AccountCode(a)) + "," +
             CsvField(PrintableText(TrimRight(a.description))) + "," +
             FormatCents(line.amount) + "," +
             (line.number != 0 ? std::to_string(line.number) : std::string()) + "," +
             CsvField(comments) + "\r\n";
    }
  }
  return out;
}

// Opens both files of the directory read-only and returns the export text. Throws
// shared::FileError when a file cannot be opened or read, ExportError for damaged books.
inline std::string ExportBooksText(const std::string& dir, const ExportOptions& options) {
  shared::AccountsFile accountsFile;
  accountsFile.Open(PathIn(dir, shared::AccountsFileName), shared::RecordFile::Mode::ReadOnly);
  shared::JournalFile journalFile;
  journalFile.Open(PathIn(dir, shared::JournalFileName), shared::RecordFile::Mode::ReadOnly);
  const ExportBooks books = ReadExportBooks(accountsFile, journalFile);
  return options.format == ExportFormat::Csv ? ExportCsvText(books, options.century)
                                             : ExportJournalText(books, options.century);
}

}  // namespace tools
