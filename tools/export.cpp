// Export of the books as a plain-text accounting journal or as CSV rows.
#include "tools/export.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "shared/dates.h"
#include "shared/invariants.h"
#include "tools/book_check.h"

namespace tools {

namespace {

// The padding blanks are cut so that the code can be used as a name in the export. Declarations
// and postings both use this function, which keeps the two spellings equal.
std::string AccountCode(const shared::AccountRecord& a) {
  return PrintableText(TrimRight(a.code));
}

// The date with its century, fields separated by `separator`.
std::string DateWithCentury(double stored, int century, char separator) {
  // The stored number is year, month and day in two digits each. 850704 with century 1900 gives
  // 1900 + 85, 7 and 4, written "1985/07/04" with a slash.
  const long value = static_cast<long>(stored);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d%c%02d%c%02d",
                century + static_cast<int>(value / 10000), separator,
                static_cast<int>(value / 100 % 100), separator, static_cast<int>(value % 100));
  return buffer;
}

// hledger's account classes for the eight types; a contra account takes the class of the
// account it reduces (for a member of a contra group: its group's reference account).
std::string JournalClass(const ExportBooks& books, int record) {
  const int last = static_cast<int>(books.accounts.size()) - 1;
  // The links followed here come from the file unchecked, unlike record, which the caller takes
  // from the checked code chain.
  auto inRange = [&](int r) { return r >= 2 && r <= last; };
  const shared::AccountRecord* a = &books.accounts[static_cast<std::size_t>(record)];
  // Two hops are the longest path: from a member of a contra group to the group, then to the
  // group's reference account. The limit also ends the walk if CN accounts point at each other,
  // and the class is then empty.
  for (int hop = 0; hop < 2 && a->type == "CN"; ++hop) {
    const int next = a->groupMark == '#' ? a->groupLink : a->referenceLink;
    // An empty class makes ExportJournalText leave out the type tag.
    if (!inRange(next)) return "";
    a = &books.accounts[static_cast<std::size_t>(next)];
  }
  const std::string& t = a->type;
  if (t == "CA" || t == "NA") return "A";
  if (t == "CL" || t == "NL") return "L";
  if (t == "OE") return "E";
  if (t == "RV") return "R";
  if (t == "EX") return "X";
  return "";
}

std::string CsvField(const std::string& text) {
  // Text without a comma, quote or line break goes out unchanged. Otherwise it is wrapped in
  // quotes and each inner quote doubled, so 5" pipe becomes "5"" pipe".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// The entries lie one after the other from record 2 to lastRecord; those the date chain does
// not reach are the deleted ones, kept with their place and size.
void ReadDeletedEntries(const shared::JournalFile& journalFile, const std::vector<int>& chain,
                        int lastJournal, ExportBooks& books) {
  // The caller has already checked that each record in chain lies from 2 to lastJournal, so the
  // marks can be set without a test.
  std::vector<bool> live(static_cast<std::size_t>(lastJournal) + 1, false);
  for (int h : chain) live[static_cast<std::size_t>(h)] = true;
  std::size_t reached = 0;
  for (int h = 2; h <= lastJournal;) {
    const std::string at = "JOURNAL.DAT record " + std::to_string(h) + ": ";
    const shared::EntryHeaderRecord header = journalFile.ReadEntryHeader(h);
    // Comes before the counts are used, because the step to the next entry is computed from them.
    if (!shared::IsPossibleEntry(header, h, lastJournal)) {
      throw ExportError(at + "the entry's counts do not fit the journal");
    }
    if (live[static_cast<std::size_t>(h)]) {
      // Counts the live entries that the walk meets at their first record. It is compared with the
      // length of the chain at the end.
      ++reached;
    } else if (header.IsDeleted()) {
      books.deleted.push_back({h, header});
    } else {
      throw ExportError(at + "the entry is neither in the date chain nor marked deleted");
    }
    h += shared::EntryRecordCount(header.debitCount + header.creditCount, header.commentCount);
  }
  // The walk stops only at entry starts. If the chain has 5 records and the walk met 4 of them,
  // one link points at a line or comment record.
  if (reached != chain.size()) {
    throw ExportError("JOURNAL.DAT: the date chain leads to a record inside an entry");
  }
}

// A comment as the export writes it: printable, without the blanks that pad it.
std::string CommentText(const std::string& comment) { return PrintableText(TrimRight(comment)); }

// The first comment can stand as the transaction's description when the journal readers take
// it back as it is: not blank, no leading blank (they drop it), no ";" (a comment starts there).
bool FitsDescription(const std::string& comment) {
  // The test for empty has to come first, since the next one reads the first character.
  return !comment.empty() && comment[0] != ' ' && comment.find(';') == std::string::npos;
}

// "    ; text", or "    ;" for an empty text.
std::string NoteLine(const std::string& text) {
  return text.empty() ? "    ;\n" : "    ; " + text + "\n";
}

}  // namespace

std::string DeletionPolicyText(int policy) {
  // Only 2 means prevention; every other value gets the second text.
  return std::to_string(policy) +
         (policy == 2 ? " (deletions are prevented)" : " (entries may be deleted)");
}

FullDate Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0. For 5 March 2024 they are 124 and 2, which gives
  // 20240305, a form in which later dates are larger numbers.
  return (local.tm_year + 1900L) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

int ChooseCentury(const ExportBooks& books, FullDate today) {
  // Stored dates have no century, so the latest one decides for the whole book. Without entries it
  // stays 0, and any day from 2000 on gives 2000.
  shared::DateValue latest = 0;
  for (const shared::StoredEntry& entry : books.entries)
    latest = std::max(latest, shared::ToDateValue(entry.header.date));
  // The books are put in the 2000s unless that would place their latest entry after today. With
  // today 20240305, a latest date of 050315 gives 20050315 and so 2000, while 991231 gives
  // 20991231 and so 1900.
  return 2000L * 10000 + latest <= today ? 2000 : 1900;
}

ExportBooks ReadExportBooks(shared::AccountsFile& accountsFile, shared::JournalFile& journalFile) {
  ExportBooks books;
  books.accountsHeader = accountsFile.ReadHeader();
  // Without accounts last becomes 1, so the loop below reads nothing and no record number passes
  // the later range tests.
  const int last = books.accountsHeader.lastRecord >= 2 ? books.accountsHeader.lastRecord : 1;
  books.accounts.resize(static_cast<std::size_t>(last) + 1);
  for (int r = 2; r <= last; ++r) books.accounts[static_cast<std::size_t>(r)] = accountsFile.ReadAccount(r);
  try {
    // The chain is followed only if there are accounts. A failure in it is turned into an
    // ExportError with the same text.
    books.chain = last >= 2 ? accountsFile.ChainOrder() : std::vector<int>{};
  } catch (const shared::FileError& error) {
    throw ExportError(std::string(error.what()));
  }
  // The export functions use these numbers as indexes without testing them again.
  for (int r : books.chain) {
    if (r < 2 || r > last) {
      throw ExportError("ACCOUNTS.DAT: the code chain leads to record " + std::to_string(r) +
                        ", which is not an account");
    }
  }

  const shared::JournalHeader journalHeader = journalFile.ReadHeader();
  books.deletionPolicy = journalHeader.deletionPolicy;
  // Returns before the entries are walked, since an empty journal has only its marker record.
  if (journalHeader.lastRecord <= 1) return books;  // the empty journal
  std::vector<int> order;
  try {
    order = journalFile.DateOrder();
  } catch (const shared::FileError& error) {
    throw ExportError(std::string(error.what()));
  }
  const int lastJournal = journalHeader.lastRecord;
  // Entries are read in date order, and books.entries keeps that order for both formats.
  for (int h : order) {
    const std::string at = "JOURNAL.DAT record " + std::to_string(h) + ": ";
    // The range is tested before the header is read, and the counts of that header before
    // ReadEntry relies on them.
    if (h < 2 || h > lastJournal) throw ExportError(at + "the date chain leaves the entries");
    if (!shared::IsPossibleEntry(journalFile.ReadEntryHeader(h), h, lastJournal)) {
      throw ExportError(at + "the entry's counts do not fit the journal");
    }
    shared::StoredEntry entry = journalFile.ReadEntry(h);
    if (!shared::IsValidStoredDate(entry.header.date)) {
      throw ExportError(at + "the entry has no valid date");
    }
    for (std::size_t i = 0; i < entry.lines.size(); ++i) {
      const int a = entry.lines[i].accountRecord;
      // Both exports index the accounts by accountRecord directly, so a bad number must stop the
      // export here. For an entry at record 10 the second line (i = 1) is reported as record 12.
      if (a < 2 || a > last) {
        throw ExportError("JOURNAL.DAT record " + std::to_string(h + 1 + static_cast<int>(i)) +
                          ": line names account record " + std::to_string(a) +
                          ", which does not exist");
      }
    }
    books.entries.push_back(std::move(entry));
  }
  // Runs last because it needs the complete date order, with its range already checked, to tell
  // live entries from deleted ones.
  ReadDeletedEntries(journalFile, order, lastJournal, books);
  return books;
}

std::string ExportJournalText(const ExportBooks& books, int century) {
  std::string out = std::string(ExportBanner) + "\n; deletion policy: " +
                    DeletionPolicyText(books.deletionPolicy) + "\n\n; Chart of accounts\n\n";
  const int last = static_cast<int>(books.accounts.size()) - 1;
  // Follows the code chain, so the accounts appear in code order and not in record order.
  for (int r : books.chain) {
    const shared::AccountRecord& a = books.accounts[static_cast<std::size_t>(r)];
    out += "account " + AccountCode(a) + "\n";
    out += NoteLine(PrintableText(TrimRight(a.description)));
    std::string tags = "kind: " + PrintableText(a.type);
    const std::string journalClass = JournalClass(books, r);
    if (!journalClass.empty()) tags += ", type: " + journalClass;
    tags += ", record: " + std::to_string(r);
    // For a group account groupLink is a count and is printed as a number. For a member it is a
    // record number, which must be in range before it can be turned into a code.
    if (a.groupMark == '*') {
      tags += ", members: " + std::to_string(a.groupLink);
    } else if (a.groupMark == '#' && a.groupLink >= 2 && a.groupLink <= last) {
      tags += ", group: " + AccountCode(books.accounts[static_cast<std::size_t>(a.groupLink)]);
    }
    if (a.referenceLink >= 2 && a.referenceLink <= last) {
      // The same link is named from both sides: a contra account shows its reference, and the
      // account it reduces shows its contra.
      tags += (a.type == "CN" ? ", reference: " : ", contra: ") +
              AccountCode(books.accounts[static_cast<std::size_t>(a.referenceLink)]);
    }
    out += "    ; " + tags + "\n\n";
  }

  out += "; Journal entries\n";
  for (const shared::StoredEntry& entry : books.entries) {
    out += "\n" + DateWithCentury(entry.header.date, century, '/') + " (" +
           std::to_string(entry.headerRecord) + ")";
    std::vector<std::string> comments;
    for (const std::string& c : entry.comments) comments.push_back(CommentText(c));
    // Decided on the trimmed text. A comment that does not fit is kept as a note line below, so
    // its text is not lost.
    const bool described = !comments.empty() && FitsDescription(comments[0]);
    if (described) out += " " + comments[0];
    out += "\n";
    // Starts at the second comment if the first already stands on the transaction line; otherwise
    // it would appear twice.
    for (std::size_t i = described ? 1 : 0; i < comments.size(); ++i) out += NoteLine(comments[i]);
    for (std::size_t i = 0; i < entry.lines.size(); ++i) {
      const shared::EntryLineRecord& line = entry.lines[i];
      const bool debit = static_cast<int>(i) < entry.header.debitCount;
      // Credits change sign so that the postings of a balanced entry add up to zero, as the
      // journal readers require.
      const std::string amount = FormatCents(debit ? line.amount : -line.amount);
      char buffer[96];
      // At least two blanks must separate the account from the amount, or the readers would take
      // the amount as part of the name.
      std::snprintf(buffer, sizeof buffer, "    %-4s  %14s",
                    AccountCode(books.accounts[static_cast<std::size_t>(line.accountRecord)]).c_str(),
                    amount.c_str());
      out += buffer;
      // Read back, an amount of 0 or more is a debit and one below 0 a credit; a line whose
      // sign says otherwise (a negative debit, a credit of 0 or less) names its side.
      std::vector<std::string> tags;
      if (line.number != 0) tags.push_back("number: " + std::to_string(line.number));
      // True when side and sign disagree. A credit of 25.00 is printed as -25.00 and needs no tag;
      // a credit of -25.00 is printed as 25.00 and gets "side: CREDIT".
      if (debit == (amount[0] == '-')) tags.push_back(debit ? "side: DEBIT" : "side: CREDIT");
      // One tag to a comment line, so that ledger, which reads one tag from each, gets both.
      for (std::size_t t = 0; t < tags.size(); ++t) {
        out += (t == 0 ? "  ; " : "\n      ; ") + tags[t];
      }
      out += "\n";
    }
  }
  // Written as comment lines, so the readers do not count these entries.
  if (!books.deleted.empty()) {
    out += "\n; Deleted entries: their records stay in JOURNAL.DAT\n\n";
    for (const DeletedEntry& entry : books.deleted) {
      out += "; deleted entry (" + std::to_string(entry.headerRecord) + ")";
      // ReadExportBooks demands a valid date only from live entries, so a deleted one is tested
      // here and its date left out if it is bad.
      if (shared::IsValidStoredDate(entry.header.date)) {
        out += " " + DateWithCentury(entry.header.date, century, '/');
      }
      out += ", debits: " + std::to_string(entry.header.debitCount) +
             ", credits: " + std::to_string(entry.header.creditCount) +
             ", comments: " + std::to_string(entry.header.commentCount) + "\n";
    }
  }
  return out;
}

std::string ExportCsvText(const ExportBooks& books, int century) {
  std::string out =
      "date,entry,side,account,description,amount,number,comment1,comment2,comment3\r\n";
  // Rows that are not journal lines begin with "#" and have columns of their own, so a reader can
  // tell them from the entry rows.
  out += "#deletion policy," + std::to_string(books.deletionPolicy) + "\r\n";
  const int last = static_cast<int>(books.accounts.size()) - 1;
  // Group and reference links have not been range-checked before this point. A bad one gives an
  // empty field instead of an access outside the accounts.
  auto codeOf = [&](int r) {
    return r >= 2 && r <= last ? CsvField(AccountCode(books.accounts[static_cast<std::size_t>(r)]))
                               : std::string();
  };
  // Goes by record number, unlike the journal text, so each account has a row whatever the code
  // chain contains.
  for (int r = 2; r <= last; ++r) {
    const shared::AccountRecord& a = books.accounts[static_cast<std::size_t>(r)];
    // A group account is marked by four asterisks in the column where a member shows the code of
    // its group.
    const std::string group = a.groupMark == '*'   ? "****"
                              : a.groupMark == '#' ? codeOf(a.groupLink)
                                                   : "";
    const std::string reference = a.type == "CN" ? codeOf(a.referenceLink) : "";
    out += "#account," + std::to_string(r) + "," + CsvField(AccountCode(a)) + "," +
           CsvField(PrintableText(a.type)) + "," +
           CsvField(PrintableText(TrimRight(a.description))) + "," + group + "," + reference +
           "\r\n";
  }
  for (const DeletedEntry& entry : books.deleted) {
    out += "#deleted," + std::to_string(entry.headerRecord) + "," +
           (shared::IsValidStoredDate(entry.header.date)
                ? DateWithCentury(entry.header.date, century, '-')
                : std::string()) +
           "," + std::to_string(entry.header.debitCount) + "," +
           std::to_string(entry.header.creditCount) + "," +
           std::to_string(entry.header.commentCount) + "\r\n";
  }
  for (const shared::StoredEntry& entry : books.entries) {
    std::string comments;
    // Always adds three fields, so that the rows keep the ten columns of the heading. A single
    // comment "Rent" gives ",Rent,,".
    for (std::size_t i = 0; i < shared::CommentLineCount; ++i) {
      comments += "," + (i < entry.comments.size() ? CsvField(CommentText(entry.comments[i]))
                                                   : std::string());
    }
    const std::string date = DateWithCentury(entry.header.date, century, '-');
    // One row for each line, with the date, entry number and comments repeated, so a row can be
    // read without its neighbours.
    for (std::size_t i = 0; i < entry.lines.size(); ++i) {
      const shared::EntryLineRecord& line = entry.lines[i];
      const shared::AccountRecord& a = books.accounts[static_cast<std::size_t>(line.accountRecord)];
      const bool debit = static_cast<int>(i) < entry.header.debitCount;
      // The amount keeps its stored sign here, because the side has a column of its own.
      out += date + "," + std::to_string(entry.headerRecord) + "," +
             (debit ? "DEBIT" : "CREDIT") + "," + CsvField(AccountCode(a)) + "," +
             CsvField(PrintableText(TrimRight(a.description))) + "," +
             FormatCents(line.amount) + "," +
             (line.number != 0 ? std::to_string(line.number) : std::string()) + comments +
             "\r\n";
    }
  }
  return out;
}

std::string ExportBooksText(const std::string& dir, const ExportOptions& options, FullDate today) {
  // What every program checks before it trusts the books: nothing is read along a link
  // before the headers are known to lead into the files.
  const BookFiles files = ReadBookFiles(dir);
  const shared::BooksCheck opening =
      shared::CheckBooks(files.accounts, files.journal, shared::CheckDepth::Opening);
  // The export stops at the first problem; the others are not mentioned.
  if (!opening.problems.empty()) throw ExportError(opening.problems.front());

  shared::AccountsFile accountsFile;
  accountsFile.Open(PathIn(dir, shared::AccountsFileName), shared::RecordFile::Mode::ReadOnly);
  shared::JournalFile journalFile;
  journalFile.Open(PathIn(dir, shared::JournalFileName), shared::RecordFile::Mode::ReadOnly);
  const ExportBooks books = ReadExportBooks(accountsFile, journalFile);
  // A century given in the options wins over the one derived from the dates. Nothing else in the
  // export depends on today.
  const int century = options.century.value_or(ChooseCentury(books, today));
  return options.format == ExportFormat::Csv ? ExportCsvText(books, century)
                                             : ExportJournalText(books, century);
}

}  // namespace tools
