// korvat-import: new books from the text korvat-export writes, or from a plain-text journal
// written by hand or by another program.
//
// How an import goes
// ------------------
// 1. The text is read into a plan of the books (ReadJournalPlan, ReadCsvPlan): the accounts
//    and entries as the text gives them, with the line each comes from. Nothing is judged yet
//    beyond the text's own form.
// 2. The plan is checked against what the books can hold and what korvat1's forms accept
//    (codes, types, descriptions, groups and contra pairs, amounts, comment lines, the record
//    numbers of an export), and the books are built in memory through the library's own steps:
//    the account form's add (AddAccountWithLinks), StoreEntry and UnlinkEntry (BuildBooks).
//    The first thing the books cannot hold ends the import with the line and the reason.
// 3. Only then are the files written into the directory, under the books' exclusive lock, into
//    a directory that holds no books: each file as one change (ImportIntoDirectory).
//
// Record numbers. An export names every account's record and every entry's header record
// (deleted entries included). Accounts are added in record order, so each gets its record back;
// a link to a later account (a member whose group was added after it, a contra account whose
// reference was) is made once both exist, as korvat1's modify makes it. Entries are stored in
// record order too, each at the place StoreEntry gives it: after every entry of a date not
// later than its own. korvat1 stores every entry so (single entries, series, changed entries),
// so the date chain of its books lists the entries of one date in record order; books whose
// chain lists them otherwise cannot be rebuilt and are refused. Deleted entries are stored in
// their place with their size and unlinked at the end.
//
// A hand-written journal gives no record numbers: the retained-earnings account RETE is record
// 2, the other accounts follow in the order in which the text first names them, and the
// entries follow the text's order.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "shared/accounts.h"
#include "shared/dates.h"
#include "shared/journal.h"
#include "tools/tool_common.h"

namespace tools {

enum class ImportFormat { Hledger, Csv };

// The text cannot become books: the line it names (0: the text as a whole) and why. The reason
// quotes the text; any byte of it that is not printable ASCII is shown as "?".
class ImportError : public std::runtime_error {
 public:
  ImportError(int line, const std::string& reason)
      : std::runtime_error(PrintableText(reason)), line_(line) {}
  int Line() const { return line_; }

 private:
  int line_;
};

// The directory already holds books (or an interrupted change of them); nothing was written.
class DirectoryHoldsBooks : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One account as the text gives it. Names are as the text writes them; codes, types and
// descriptions as they go into the file once checked.
struct PlannedAccount {
  int line = 0;             // its declaration
  int record = 0;           // its record in ACCOUNTS.DAT; 0 when the text gives none
  std::string name;         // the name postings use
  std::string code;         // as given (a code: tag), or empty: the name is the code
  std::string kind;         // a kind: tag (CA ... CN), or empty
  std::string typeClass;    // a type: tag (A, L, E, R, X, C or the words), or empty
  std::string description;  // the description line; empty when none was given
  bool hasDescription = false;
  bool group = false;     // a group account (members: tag, or "****" in the CSV)
  int members = -1;       // the member count the text states; -1 when none
  std::string memberOf;   // a member: the name or code of its group account
  std::string reference;  // a contra account: the name or code of the account it reduces
  std::string contra;     // the contra account the text says reduces this one (checked)
};

// One line of an entry: its side and amount as stored (a debit of -5 stays -5).
struct PlannedLine {
  int line = 0;
  std::string account;  // the name or code the posting gives
  char side = 'D';
  long long cents = 0;
  int number = 0;  // the "#" number, 0 for none
};

struct PlannedEntry {
  int line = 0;
  int record = 0;  // its header record; 0 when the text gives none
  bool deleted = false;
  int year = 0;                       // the date with its century; 0 for a deleted entry
  shared::DateValue date = 0;         //   whose date the export could not give
  std::vector<PlannedLine> lines;     // a live entry's lines, in the text's order
  std::vector<std::string> comments;  // its comment lines, none blank, at most 30 characters
  int debitCount = 0, creditCount = 0, commentCount = 0;  // a deleted entry's size
};

struct BooksPlan {
  bool exported = false;     // a korvat-export text: every record number is given
  bool inCodeOrder = false;  // the accounts are listed along the code chain
  int deletionPolicy = 1;
  int policyLine = 0;                    // 0: the text gives no policy
  std::vector<PlannedAccount> accounts;  // in the text's order
  std::vector<PlannedEntry> entries;     // in the text's order: live ones, then deleted ones
};

// Step 1 for the journal text: the export's own, or a plain-text journal of the accepted form
// (see korvat-import(1)). Throws ImportError for a line that is none of these.
BooksPlan ReadJournalPlan(const std::string& text);
// Step 1 for the CSV korvat-export writes.
BooksPlan ReadCsvPlan(const std::string& text);

// Step 2: the books of a plan, in memory (MemoryOnly files) and sound, or ImportError.
struct BuiltBooks {
  shared::AccountsFile accounts;
  shared::JournalFile journal;
  int accountCount = 0, entryCount = 0, deletedCount = 0;
};
void BuildBooks(const BooksPlan& plan, BuiltBooks& books);

// Steps 1 and 2.
void BuildBooksFromText(const std::string& text, ImportFormat format, BuiltBooks& books);

// Step 3, after steps 1 and 2: the exclusive lock on `dir` (FileError with
// shared::BooksInUseText when another program holds the books), a directory without ACCOUNTS.DAT,
// JOURNAL.DAT and their rollback files (DirectoryHoldsBooks), then both files, each as one
// change. On any failure the files it created are removed again. Returns the counts.
struct ImportCounts {
  int accounts = 0, entries = 0, deleted = 0;
};
// `shown` names the directory in messages (when empty: `dir`, or "the current directory").
ImportCounts ImportIntoDirectory(const std::string& text, ImportFormat format,
                                 const std::string& dir, const std::string& shown = "");

// What both readers share.
//
// A date with its century, "YYYY" then month and day of one or two digits, separated by one
// of `separators`; a calendar date as the books count it (February 29 in every year divisible
// by 4). Throws ImportError for `line`.
struct ImportDate {
  int year = 0;                 // with its century
  shared::DateValue value = 0;  // the DateValue of its two-digit year
};
ImportDate ParseImportDate(const std::string& text, const std::string& separators, int line);
// A number of cents: an optional "-", digits with at most two decimals, at most 9,999,999.99
// either way, the largest amount the entry form takes. Throws ImportError for `line`.
long long ParseCents(const std::string& text, int line);
// A "#" number: up to 4 digits; empty is 0.
int ParseLineNumber(const std::string& text, int line);
// The characters a description or a comment line accepts: the blank and every printable
// character but the double quote, the apostrophe, the grave accent and the tilde.
bool IsTextChar(char c);
// A comment line of an entry as the form takes it: at most 30 characters, each one IsTextChar;
// `text` is not blank. Throws ImportError for `line`.
void CheckCommentLine(const std::string& text, int line);
// "2.5" -> 250 cents as text with two decimals: "2.50", "-0.05".
std::string CentsText(long long cents);

}  // namespace tools
