// The rules ACCOUNTS.DAT and JOURNAL.DAT keep, stated once, and the one function that checks
// them.
//
// Design notes
//
// Both programs trust the books they open: every lookup follows the links it finds, and a link
// is a record number, so a wrong one sends a walk to a record that means something else. This
// file writes down what may be trusted, numbered, and CheckBooks() tests exactly these rules,
// so that korvat-check, the programs when they open the books, and the fuzz targets agree on
// what sound books are.
//
// The check works on the bytes of the two files, never on the disk: it cannot change a byte,
// and the callers hand it what they already hold (korvat-check the bytes it read, a program
// what it read when it opened the books, a fuzz target its input). As in the files, a record beyond the end of the
// bytes reads as zeros. Every walk is bounded by the records it has already seen, so a damaged
// chain is reported as a problem and never loops.
//
// Two depths. The rules marked (O) are read off the two header records and the two lengths, in
// constant time: they are what a program must know before it starts its first walk, so that no
// walk starts outside the file. CheckDepth::Opening checks only these. CheckDepth::Full reads
// every record and checks every rule, the (O) rules with the same texts included; it is what
// korvat-check runs.
//
// New files. A file that is new -- 0 bytes, or a first header word of 0 in at most 2 records,
// which is what a creation that was broken off leaves behind -- is not damaged: the programs
// initialise it. CheckBooks says so through accountsNew and journalNew. At Opening depth that is
// all; at Full depth a new file is also a problem (the books cannot be used as they are). A
// first header word of 0 in more than 2 records is a damaged header, never a new file.
//
// The rules
//
// ACCOUNTS.DAT, 46-byte records (AccountsHeader in record 1, AccountRecord in the others):
//   A1 (O) The file is a whole number of records.
//   A2 (O) 2 <= lastRecord <= the records the file holds: records 2 to lastRecord are all
//          accounts, without gaps and without deleted records.
//   A3 (O) firstByCode is an account record, 2 to lastRecord.
//   A4 (O) retainedEarningsRecord lies in 0 to lastRecord.
//   A5     retainedEarningsRecord is 2, the retained-earnings account.
//   A6     Every code is well formed (IsWellFormedCode), every type one of the eight, every
//          group mark a blank, "*" or "#".
//   A7     Codes are unique.
//   A8     From firstByCode, nextByCode visits every account exactly once, in ascending code
//          order (CompareCodes), and ends with 0.
//   A9     A member ("#") names in groupLink another account, a group account ("*") of its own
//          type; a group account's groupLink is the number of accounts that name it; any other
//          account has groupLink 0.
//   A10    Contra pairs point both ways: a CN account that is not a member names in
//          referenceLink another account, neither of type CN nor a member, whose referenceLink
//          names it back; an account of another type holds 0 or a CN account that names it
//          back; a member holds 0.
//
// JOURNAL.DAT, 18-byte records (JournalHeader in record 1, the entries from record 2 on):
//   J1 (O) The file is a whole number of records.
//   J2 (O) 1 <= lastRecord <= the records the file holds.
//   J3 (O) deletionPolicy is 0, 1 or 2.
//   J4 (O) lastRecord 1 is the empty journal: firstEntry and lastEntry are both 2, and the
//          file holds record 2, the empty-journal marker.
//   J5     The empty-journal marker is all zero.
//   J6 (O) With entries (lastRecord 2 or more), firstEntry and lastEntry lie in 2 to lastRecord.
//   J7     The entries lie one after the other from record 2 to lastRecord, deleted ones
//          included, and the counts of each are possible (IsPossibleEntry).
//   J8     From firstEntry, nextEntry visits every live entry exactly once, always at the start
//          of an entry, in non-decreasing date order, and ends with 0 at lastEntry; prevEntry
//          mirrors nextEntry (0 at the first entry).
//   J9     An entry the date chain does not visit is marked deleted (prevEntry and nextEntry
//          1); the chain reaches no deleted entry.
//   J10    The date of every live entry is a real calendar day.
//   J11    Every line of a live entry names an account of ACCOUNTS.DAT, 2 to its lastRecord,
//          that is not a group account; an amount is at most 9999999.99 either way and has at
//          most two decimals; the debits of an entry equal its credits.
//
// Both files:
//   B1 (O) A journal with entries (lastRecord 2 or more) has a chart beside it: ACCOUNTS.DAT
//          is not new. Its lines name accounts by record number, and a new chart would give
//          those numbers to other accounts.
#pragma once

#include <string>
#include <vector>

#include "shared/journal.h"
#include "shared/record_file.h"

namespace shared {

enum class CheckDepth {
  Opening,  // the (O) rules: the headers and the lengths, in constant time
  Full,     // every rule
};

struct BooksCheck {
  int accountCount = 0;  // records 2 to lastRecord, as the header counts them
  int entryCount = 0;    // live entries reached by the date chain (Full only)
  bool accountsNew = false;
  bool journalNew = false;
  // One text per broken rule, naming the file, the record and what is wrong.
  std::vector<std::string> problems;
};

// Checks the two files, given as their whole contents, at the given depth.
BooksCheck CheckBooks(const Bytes& accountsFile, const Bytes& journalFile, CheckDepth depth);

// 1 to 4 characters of A-Z and 0-9, left-justified and blank-padded to exactly 4.
bool IsWellFormedCode(const std::string& code);

// Counts the entry form can produce: 2 to 15 lines together, none negative.
bool IsPossibleLineCount(int debitCount, int creditCount);
// 0 to 3 stored comment lines.
bool IsPossibleCommentCount(int commentCount);
// An entry whose header is `headerRecord`: possible counts, and all its records
// (EntryRecordCount) no further than `lastRecord`.
bool IsPossibleEntry(const EntryHeaderRecord& entry, int headerRecord, int lastRecord);


}  // namespace shared
