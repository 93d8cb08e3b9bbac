// The soundness check of a set of books: every rule ACCOUNTS.DAT and JOURNAL.DAT must keep,
// checked on a read-only copy in memory. Every walk is bounded by the records it has already
// seen, so a damaged chain is reported as a problem and never loops.
#pragma once

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "shared/accounts.h"
#include "shared/dates.h"
#include "shared/journal.h"
#include "shared/record_file.h"
#include "tools/tool_common.h"

namespace tools {

// CheckBooks creates one report and passes it to CheckAccounts and then CheckJournal, so the
// problems of the accounts file stand before those of the journal.
struct CheckReport {
  int accountCount = 0;  // records 2 to lastRecord
  int entryCount = 0;    // live entries reached by the date chain
  // One message for each broken rule, starting with the file name. An empty list means that the
  // books passed.
  std::vector<std::string> problems;
};

// The accounts file as read: index r holds record r (0 and 1 unused).
struct AccountsSnapshot {
  // Length in bytes as found on disk. It is kept apart from lastRecord so that the check can
  // compare what the header claims with what the file can hold.
  long long fileLength = 0;
  shared::AccountsHeader header;
  // The bound for loops and indexes. The unclamped value stays in header.lastRecord, from where
  // the message about a bad header takes it.
  int lastRecord = 0;  // header.lastRecord, 0 when below 2
  std::vector<shared::AccountRecord> records;
};

// The journal file as read: index r holds the 18 bytes of record r (0 unused).
struct JournalSnapshot {
  long long fileLength = 0;
  shared::JournalHeader header;
  int lastRecord = 0;  // header.lastRecord, 0 when negative
  // Raw bytes, because the type of a record depends on its place: the same 18 bytes may be an
  // entry header, a line or a comment. CheckJournal decodes each one once it knows which it
  // expects.
  std::vector<shared::Bytes> records;
};

namespace check_detail {

// Text from a damaged record can hold arbitrary bytes, so it goes through PrintableText before it
// is put into a message.
inline std::string Q(const std::string& text) { return "\"" + PrintableText(text) + "\""; }
inline std::string N(long long n) { return std::to_string(n); }

inline std::string AccountsAt(int record) { return "ACCOUNTS.DAT record " + N(record) + ": "; }
inline std::string JournalAt(int record) { return "JOURNAL.DAT record " + N(record) + ": "; }

// 1 to 4 characters of A-Z and 0-9, left-justified and blank-padded.
inline bool IsWellFormedCode(const std::string& code) {
  // Codes are compared with their padding, so a string of another length is refused even if its
  // characters are good.
  if (code.size() != 4) return false;
  bool ended = false;
  int length = 0;
  for (char c : code) {
    if (c == ' ') {
      // From the first blank on, only blanks may follow. "A1  " passes, while "A 1 " fails at the
      // "1" because ended is already set.
      ended = true;
    } else if (ended || !((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
      return false;
    } else {
      ++length;
    }
  }
  // Four blanks get through the loop without an error, and the zero length refuses them here.
  return length > 0;
}

// Up to twelve significant digits, so a message can show what is wrong with a stored number:
// 12.345 stays "12.345", where a format with two decimals would hide the third.
inline std::string RawNumber(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.12g", value);
  return buffer;
}

// A number that is no valid date is not handed to the date conversion. The message then shows the
// stored number itself.
inline std::string DateForMessage(double stored) {
  if (IsValidStoredDate(stored)) return shared::FormatDate(shared::ToDateValue(stored));
  return RawNumber(stored);
}

// Only a count of exactly 1 takes the singular, so 0 gives "0 problems".
inline std::string Plural(long long n, const char* one, const char* many) {
  return N(n) + " " + (n == 1 ? one : many);
}

}  // namespace check_detail

// Reads the header first, since its lastRecord sets how many account records follow. Nothing is
// judged here; CheckAccounts works on the snapshot alone.
inline AccountsSnapshot ReadAccountsSnapshot(shared::AccountsFile& file) {
  AccountsSnapshot snap;
  snap.fileLength = file.File().Length();
  snap.header = file.ReadHeader();
  // With a value below 2 there is no account to read. The clamp to 0 also keeps a negative header
  // value out of the vector size below.
  snap.lastRecord = snap.header.lastRecord >= 2 ? snap.header.lastRecord : 0;
  // One element more than lastRecord, so that a record number is its own index. With lastRecord 8
  // the vector has 9 elements, and 2 to 8 are filled.
  snap.records.resize(static_cast<std::size_t>(snap.lastRecord) + 1);
  for (int r = 2; r <= snap.lastRecord; ++r) snap.records[r] = file.ReadAccount(r);
  return snap;
}

// Works on the underlying record file for the length and the raw records, and on the journal file
// for the decoded header.
inline JournalSnapshot ReadJournalSnapshot(shared::JournalFile& file) {
  JournalSnapshot snap;
  shared::RecordFile& raw = file.File();
  snap.fileLength = raw.Length();
  snap.header = file.ReadHeader();
  snap.lastRecord = snap.header.lastRecord > 0 ? snap.header.lastRecord : 0;
  // Room for index 0 and for one record past lastRecord. An empty journal has lastRecord 1, yet
  // its marker lies in record 2, and CheckJournal looks at it there.
  snap.records.resize(static_cast<std::size_t>(snap.lastRecord) + 2);
  // The second condition keeps the extra read within the largest record number when lastRecord is
  // already at that limit.
  for (int r = 1; r <= snap.lastRecord + 1 && r <= shared::MaxRecordNumber; ++r) {
    snap.records[r] = raw.Read(r);
  }
  return snap;
}

// Header, records, the code chain, groups and contra pairs.
inline void CheckAccounts(const AccountsSnapshot& snap, CheckReport& report) {
  using namespace check_detail;
  auto& problems = report.problems;
  const auto& header = snap.header;
  const int last = snap.lastRecord;
  // Whole records only. A file of 325 bytes holds 7 records of 46 bytes (322), and the 3 bytes
  // left over are reported by the next test.
  const long long recordsInFile = snap.fileLength / shared::AccountRecordLength;

  if (snap.fileLength % shared::AccountRecordLength != 0) {
    problems.push_back("ACCOUNTS.DAT: file length " + N(snap.fileLength) +
                       " is not a whole number of 46-byte records");
  }
  // Without a usable lastRecord there are no records to walk, so this problem ends the check of
  // the accounts file.
  if (last == 0) {
    problems.push_back(AccountsAt(1) + "lastRecord is " + N(header.lastRecord) +
                       ", but record 2 must hold the retained-earnings account");
    report.accountCount = 0;
    return;
  }
  // Record 1 is the header and accounts start at record 2, so a lastRecord of 8 means 7 accounts.
  report.accountCount = last - 1;
  if (last > recordsInFile) {
    problems.push_back(AccountsAt(1) + "lastRecord is " + N(last) + ", but the file holds only " +
                       Plural(recordsInFile, "record", "records"));
  }
  if (header.retainedEarningsRecord != 2) {
    problems.push_back(AccountsAt(1) + "retainedEarningsRecord is " +
                       N(header.retainedEarningsRecord) + ", not 2");
  }

  const auto& acc = snap.records;
  // Every link taken from a record must pass this before it is used as an index into acc; a
  // damaged link can hold a number outside the vector.
  auto inRange = [&](int r) { return r >= 2 && r <= last; };
  const std::string range = " (accounts are records 2 to " + N(last) + ")";

  // Each record on its own: code, type, group mark.
  std::map<std::string, int> firstWithCode;
  // These tests need no other record except for the duplicate code, so they also cover accounts
  // that the code chain misses.
  for (int r = 2; r <= last; ++r) {
    const auto& a = acc[r];
    if (!IsWellFormedCode(a.code)) {
      problems.push_back(AccountsAt(r) + "code " + Q(a.code) +
                         " is not 1 to 4 upper-case letters and digits, left-justified");
    }
    if (!shared::IsAccountType(a.type)) {
      problems.push_back(AccountsAt(r) + "type " + Q(a.type) +
                         " is not one of CA, NA, CL, NL, OE, RV, EX, CN");
    }
    if (a.groupMark != ' ' && a.groupMark != '*' && a.groupMark != '#') {
      problems.push_back(AccountsAt(r) + "group mark " + Q(std::string(1, a.groupMark)) +
                         " is not a blank, \"*\" or \"#\"");
    }
    // The map keeps the first record with a code, since emplace leaves an existing key alone. If
    // records 4, 6 and 9 share a code, both 6 and 9 are reported as repeating record 4.
    auto [it, fresh] = firstWithCode.emplace(a.code, r);
    if (!fresh) {
      problems.push_back(AccountsAt(r) + "code " + Q(a.code) + " is also the code of record " +
                         N(it->second));
    }
  }

  // The code chain: every account once, in ascending collation order, ending with 0.
  std::vector<bool> inChain(static_cast<std::size_t>(last) + 1, false);
  // The record whose link is being followed, 0 while that is the header. It lets a message name
  // the place where the bad link is stored.
  int previous = 0;
  // The range test and the loop test both come before acc[r] is used for the next step. Each
  // record is entered once at most, so the walk ends after last - 1 steps even when the links form
  // a ring.
  for (int r = header.firstByCode; r != 0; r = acc[r].nextByCode) {
    const std::string from =
        previous == 0 ? AccountsAt(1) + "firstByCode " : AccountsAt(previous) + "nextByCode ";
    if (!inRange(r)) {
      problems.push_back(from + N(r) + " is not an account record" + range);
      break;
    }
    if (inChain[r]) {
      problems.push_back(from + N(r) + " leads back into the code chain (a loop)");
      break;
    }
    inChain[r] = true;
    // Equal codes count as out of order too, because the order must be strictly ascending. The
    // walk goes on afterwards, as the link itself can still be followed.
    if (previous != 0 && shared::CompareCodes(acc[previous].code, acc[r].code) >= 0) {
      problems.push_back("ACCOUNTS.DAT records " + N(previous) + " and " + N(r) +
                         ": the code chain has " + Q(acc[previous].code) + " before " +
                         Q(acc[r].code) + ", out of code order");
    }
    previous = r;
  }
  // Finds what the walk left out. When the chain broke off early, the accounts behind the break
  // are listed here as well, and a firstByCode of 0 lists them all.
  for (int r = 2; r <= last; ++r) {
    if (!inChain[r]) {
      problems.push_back(AccountsAt(r) + "account " + Q(acc[r].code) +
                         " is not in the code chain");
    }
  }

  // Groups: members name a group account of their own type; counts match.
  std::vector<int> membersNaming(static_cast<std::size_t>(last) + 1, 0);
  // A first pass over all members, because a group may stand before or after its members in the
  // file. The totals must be complete before the next loop compares them.
  for (int r = 2; r <= last; ++r) {
    if (acc[r].groupMark == '#' && inRange(acc[r].groupLink)) ++membersNaming[acc[r].groupLink];
  }
  for (int r = 2; r <= last; ++r) {
    const auto& a = acc[r];
    // The meaning of groupLink depends on the mark: for "#" it is the record of the group, for "*"
    // the number of members, and for a blank it must be 0.
    const int g = a.groupLink;
    if (a.groupMark == '#') {
      // The range test has to stand first, since the later branches read acc[g]. Only the first
      // broken rule of a member is reported.
      if (!inRange(g) || g == r) {
        problems.push_back(AccountsAt(r) + "member of a group, but its groupLink " + N(g) +
                           " is not another account record" + range);
      } else if (acc[g].groupMark != '*') {
        problems.push_back(AccountsAt(r) + "groupLink names " + Q(acc[g].code) + " (record " +
                           N(g) + "), which is not a group account");
      } else if (acc[g].type != a.type) {
        problems.push_back(AccountsAt(r) + "type " + Q(a.type) + " differs from the type " +
                           Q(acc[g].type) + " of its group " + Q(acc[g].code) + " (record " +
                           N(g) + ")");
      }
    } else if (a.groupMark == '*') {
      // Members are counted by the link alone, even if their type differs. A group that says 3
      // while 2 records name it is reported with both numbers.
      if (g != membersNaming[r]) {
        problems.push_back(AccountsAt(r) + "member count " + N(g) + ", but " +
                           N(membersNaming[r]) +
                           (membersNaming[r] == 1 ? " account names it as its group"
                                                  : " accounts name it as their group"));
      }
    } else if (g != 0) {
      problems.push_back(AccountsAt(r) + "groupLink " + N(g) +
                         " on an account that is neither a group nor a member");
    }
  }

  // Contra pairs: a CN account and its reference account point at each other.
  for (int r = 2; r <= last; ++r) {
    const auto& a = acc[r];
    const int x = a.referenceLink;
    const bool contra = a.type == "CN";
    // Members are settled before the contra rules, so a CN account inside a group is not reported
    // for lacking a reference of its own.
    if (a.groupMark == '#') {
      if (x != 0) {
        problems.push_back(AccountsAt(r) + "member of a group with referenceLink " + N(x) +
                           " (a member carries no reference)");
      }
      continue;
    }
    // An ordinary account without a link is in order. If a contra account does point at it, the
    // mismatch is found when the loop reaches that contra account.
    if (x == 0) {
      if (contra) {
        problems.push_back(AccountsAt(r) + "contra account " + Q(a.code) +
                           " has no reference account");
      }
      continue;
    }
    if (!inRange(x) || x == r) {
      problems.push_back(AccountsAt(r) + "referenceLink " + N(x) +
                         " is not another account record" + range);
      continue;
    }
    // Safe as an index only because the range test above has left the loop for a bad x.
    const auto& other = acc[x];
    const std::string named = Q(other.code) + " (record " + N(x) + ")";
    // The link must hold from both ends. If record 5 is CN and names record 3, record 3 must carry
    // referenceLink 5; a 0 there is reported at record 5, and another number can bring a message
    // at record 3 too.
    if (contra) {
      if (other.type == "CN") {
        problems.push_back(AccountsAt(r) + "reference account " + named +
                           " is itself of type CN");
      } else if (other.groupMark == '#') {
        problems.push_back(AccountsAt(r) + "reference account " + named +
                           " is a member of a group");
      } else if (other.referenceLink != r) {
        problems.push_back(AccountsAt(r) + "contra account of " + named + ", but record " +
                           N(x) + " has referenceLink " + N(other.referenceLink));
      }
    } else if (other.type != "CN") {
      problems.push_back(AccountsAt(r) + "referenceLink names " + named +
                         ", which is not a contra (CN) account");
    } else if (other.referenceLink != r) {
      problems.push_back(AccountsAt(r) + "referenceLink names contra account " + named +
                         ", but record " + N(x) + " has referenceLink " +
                         N(other.referenceLink));
    }
  }
}

// Header, the layout of the entries, the date chain and the contents of every live entry.
// `accounts` is the accounts file already read (lines must name its non-group accounts).
inline void CheckJournal(const JournalSnapshot& snap, const AccountsSnapshot& accounts,
                         CheckReport& report) {
  using namespace check_detail;
  auto& problems = report.problems;
  const auto& header = snap.header;
  const int last = snap.lastRecord;
  // Counted in whole records, so a trailing part of a record does not make lastRecord look
  // covered.
  const long long recordsInFile = snap.fileLength / shared::JournalRecordLength;
  report.entryCount = 0;

  if (snap.fileLength % shared::JournalRecordLength != 0) {
    problems.push_back("JOURNAL.DAT: file length " + N(snap.fileLength) +
                       " is not a whole number of 18-byte records");
  }
  if (header.deletionPolicy < 0 || header.deletionPolicy > 2) {
    problems.push_back(JournalAt(1) + "deletionPolicy is " + N(header.deletionPolicy) +
                       ", not 0, 1 or 2");
  }
  // The clamped value is tested, but the message shows the header's own number, which may be
  // negative.
  if (last < 1) {
    problems.push_back(JournalAt(1) + "lastRecord is " + N(header.lastRecord) +
                       "; even an empty journal has 1");
    return;
  }
  if (last > recordsInFile) {
    problems.push_back(JournalAt(1) + "lastRecord is " + N(last) + ", but the file holds only " +
                       Plural(recordsInFile, "record", "records"));
  }

  // Decodes on demand and does not test r, so callers must have bounded it by lastRecord first.
  auto entryAt = [&](int r) { return shared::EntryHeaderRecord::Decode(snap.records[r]); };

  if (last == 1) {
    // The empty journal: header 1, 2, 2 and the all-zero marker in record 2.
    if (header.firstEntry != 2 || header.lastEntry != 2) {
      problems.push_back(JournalAt(1) + "the journal is empty (lastRecord 1), but firstEntry is " +
                         N(header.firstEntry) + " and lastEntry " + N(header.lastEntry) +
                         ", not 2 and 2");
    }
    // This record lies one past lastRecord. The snapshot has read it for this test.
    const shared::Bytes& marker = snap.records[2];
    bool allZero = true;
    for (auto b : marker) allZero = allZero && b == 0;
    if (!allZero) {
      problems.push_back(JournalAt(2) +
                         "the journal is empty (lastRecord 1), but the marker record is not all "
                         "zero");
    }
    return;
  }

  // Counts within the limits of the entry form; false when they cannot even be read.
  auto checkCounts = [&](int h, const shared::EntryHeaderRecord& e) {
    const int lines = e.debitCount + e.creditCount;
    if (e.debitCount < 0 || e.creditCount < 0 || e.commentCount < 0) {
      problems.push_back(JournalAt(h) + "entry header with negative counts (" +
                         N(e.debitCount) + " debit, " + N(e.creditCount) + " credit, " +
                         N(e.commentCount) + " comment); the records after it cannot be read");
      return false;
    }
    // A count outside the form is reported, but the function still returns true: the size of the
    // entry can be computed, so the scan can step over it and check what follows.
    if (lines < 2 || lines > shared::MaxEntryLines) {
      problems.push_back(JournalAt(h) + "entry of " + Plural(lines, "line", "lines") +
                         "; an entry has 2 to 15");
    }
    if (e.commentCount > shared::CommentLineCount) {
      problems.push_back(JournalAt(h) + "entry of " + N(e.commentCount) +
                         " comment lines; an entry has 0 to 3");
    }
    return true;
  };

  // The entries lie one after the other from record 2 to lastRecord, deleted ones included.
  std::vector<bool> startsEntry(static_cast<std::size_t>(last) + 1, false);
  int scannedTo = 1;  // every record up to here belongs to a well-laid-out entry
  // The step is the size of the entry, so one unreadable header hides where the next begins, and
  // the scan stops there. An entry of 4 records at record 2 sets scannedTo to 5 and moves h to 6.
  for (int h = 2; h <= last;) {
    const auto e = entryAt(h);
    const int lines = e.debitCount + e.creditCount;
    if (!checkCounts(h, e)) break;
    const int size = shared::EntryRecordCount(lines, e.commentCount);
    // The last record of the entry is h + size - 1. An entry of 4 records at record 7 ends at 10,
    // which fits a lastRecord of 10 but not one of 9.
    if (h + size - 1 > last) {
      problems.push_back(JournalAt(h) + "the entry's " + N(size) +
                         " records run past lastRecord " + N(last));
      break;
    }
    startsEntry[h] = true;
    scannedTo = h + size - 1;
    h += size;
  }

  const auto& acc = accounts.records;
  auto checkLiveEntry = [&](int h, const shared::EntryHeaderRecord& e) {
    const int lines = e.debitCount + e.creditCount;
    // Up to scannedTo the counts and the extent have already been checked by the scan, so the
    // lines can be read at once.
    if (h > scannedTo) {
      // Beyond the part of the file whose layout could be followed: check what the
      // header claims on its own.
      if (!checkCounts(h, e)) return;
      // The lines fill records h + 1 to h + lines. The test keeps the loop below from reading past
      // them; comment records are not read here.
      if (h + lines > last) {
        problems.push_back(JournalAt(h) + "the entry's lines run past lastRecord " + N(last));
        return;
      }
    }
    double debits = 0, credits = 0;
    for (int i = 0; i < lines; ++i) {
      // The debit lines come first and the credit lines follow directly, so the position alone
      // decides which sum an amount joins.
      const int r = h + 1 + i;
      const auto line = shared::EntryLineRecord::Decode(snap.records[r]);
      const int a = line.accountRecord;
      // This test must precede the look at acc[a], because the record number comes straight from
      // the journal and may lie outside the accounts.
      if (a < 2 || a > accounts.lastRecord) {
        problems.push_back(JournalAt(r) + "line names account record " + N(a) +
                           ", which does not exist");
      } else if (acc[a].groupMark == '*') {
        problems.push_back(JournalAt(r) + "line names the group account " + Q(acc[a].code) +
                           " (record " + N(a) + ")");
      }
      // The half cent of slack keeps a stored 9999999.99 from failing through binary rounding. The
      // sign does not matter, so negative amounts have the same limit.
      if (std::fabs(line.amount) > 9999999.99 + 0.005) {
        problems.push_back(JournalAt(r) + "amount " + FormatCents(line.amount) +
                           " is above 9999999.99");
      } else if (std::fabs(line.amount * 100 - std::round(line.amount * 100)) > 1e-4) {
        problems.push_back(JournalAt(r) + "amount " + RawNumber(line.amount) +
                           " has more than two decimals");
      }
      (i < e.debitCount ? debits : credits) += line.amount;
    }
    // Sums of doubles rarely match to the last bit. A difference of one cent is 0.01 and is still
    // well above this limit.
    if (std::fabs(debits - credits) >= 0.0001) {
      problems.push_back(JournalAt(h) + "debits " + FormatCents(debits) + " and credits " +
                         FormatCents(credits) + " are not equal");
    }
  };

  // The date chain from firstEntry: each live entry once, dates never decreasing, back links
  // mirrored, ending at lastEntry.
  std::vector<bool> visited(static_cast<std::size_t>(last) + 1, false);
  int previous = 0;
  double previousDate = 0;
  // The step is taken at the end of the body, after all tests of h. Since visited stops a second
  // visit, a damaged chain ends after at most as many steps as there are records.
  for (int h = header.firstEntry; h != 0;) {
    const std::string from =
        previous == 0 ? JournalAt(1) + "firstEntry " : JournalAt(previous) + "nextEntry ";
    if (h < 2 || h > last) {
      problems.push_back(from + N(h) + " is outside the entries (records 2 to " + N(last) + ")");
      break;
    }
    if (visited[h]) {
      problems.push_back(from + N(h) + " leads back into the date chain (a loop)");
      break;
    }
    // Beyond scannedTo it is not known where entries begin, so a link into that part is accepted
    // here and its header is judged by checkLiveEntry.
    if (h <= scannedTo && !startsEntry[h]) {
      problems.push_back(from + N(h) + " does not point at the start of an entry");
      break;
    }
    visited[h] = true;
    const auto e = entryAt(h);
    // The links of a deleted entry are marks and not record numbers, so the chain cannot be
    // followed through it.
    if (e.IsDeleted()) {
      problems.push_back(from + N(h) + " reaches a deleted entry (links 1, 1)");
      break;
    }
    ++report.entryCount;
    // The first entry must have 0 here, as previous is still 0. A wrong back link does not stop
    // the walk, which uses only nextEntry.
    if (e.prevEntry != previous) {
      problems.push_back(JournalAt(h) + "prevEntry is " + N(e.prevEntry) +
                         ", but the entry before it in the date chain is " +
                         (previous == 0 ? std::string("none (0)") : N(previous)));
    }
    if (!IsValidStoredDate(e.date)) {
      // The entry's lines are checked even when its date is bad.
      problems.push_back(JournalAt(h) + "date " + DateForMessage(e.date) +
                         " is not a valid date");
    } else if (previous != 0 && e.date < previousDate) {
      problems.push_back("JOURNAL.DAT records " + N(previous) + " and " + N(h) +
                         ": the date chain has " + DateForMessage(previousDate) + " before " +
                         DateForMessage(e.date) + ", out of date order");
    }
    checkLiveEntry(h, e);
    previous = h;
    previousDate = e.date;
    h = e.nextEntry;
  }
  // If the walk broke off early, previous is the last entry that was accepted, and lastEntry is
  // compared with that one.
  if (header.lastEntry != previous) {
    problems.push_back(JournalAt(1) + "lastEntry is " + N(header.lastEntry) +
                       ", but the date chain ends at " +
                       (previous == 0 ? std::string("no entry") : "entry " + N(previous)));
  }

  // An entry the chain does not reach must be a deleted one.
  for (int h = 2; h <= scannedTo; ++h) {
    if (!startsEntry[h] || visited[h]) continue;
    const auto e = entryAt(h);
    if (!e.IsDeleted()) {
      problems.push_back(JournalAt(h) + "entry of " + DateForMessage(e.date) +
                         " is not in the date chain and not marked deleted (links 1, 1)");
    }
  }
}

// Opens both files of the directory read-only and checks them. Throws shared::FileError when
// a file is missing or cannot be read.
inline CheckReport CheckBooks(const std::string& dir) {
  // Both files are opened before anything is checked, so a missing journal throws instead of
  // giving a report on the accounts alone.
  shared::AccountsFile accountsFile;
  accountsFile.Open(PathIn(dir, shared::AccountsFileName), shared::RecordFile::Mode::ReadOnly);
  shared::JournalFile journalFile;
  journalFile.Open(PathIn(dir, shared::JournalFileName), shared::RecordFile::Mode::ReadOnly);
  CheckReport report;
  const AccountsSnapshot accounts = ReadAccountsSnapshot(accountsFile);
  const JournalSnapshot journal = ReadJournalSnapshot(journalFile);
  // CheckJournal takes the accounts snapshot as well, since a journal line can be judged only
  // against the accounts that exist.
  CheckAccounts(accounts, report);
  CheckJournal(journal, accounts, report);
  return report;
}

inline std::string CheckSummary(const CheckReport& report) {
  using check_detail::Plural;
  return "ACCOUNTS.DAT: " + Plural(report.accountCount, "account", "accounts") +
         ", JOURNAL.DAT: " + Plural(report.entryCount, "entry", "entries") + ", " +
         Plural(static_cast<long long>(report.problems.size()), "problem", "problems");
}

}  // namespace tools
