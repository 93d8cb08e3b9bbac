// The check of the rules of invariants.h on the bytes of ACCOUNTS.DAT and JOURNAL.DAT. Each
// file has a header part (the (O) rules, run at both depths) and a records part (Full only);
// the problems come out file by file, header first, in the order of the rules.
#include "shared/invariants.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "shared/accounts.h"
#include "shared/dates.h"

namespace shared {

// ---------------------------------------------------------------------------------------------
// The small predicates.

bool IsWellFormedCode(const std::string& code) {
  // The code is expected at its full width of 4 with blanks at the end; a shorter text is refused,
  // not padded.
  if (code.size() != 4) return false;
  // Set at the first blank; after it nothing but blanks may follow. "1A  " passes, "1 A " fails at
  // the second letter, and four blanks fail because no character was counted.
  bool ended = false;
  int length = 0;
  for (char c : code) {
    if (c == ' ') {
      ended = true;
    } else if (ended || !((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
      return false;
    } else {
      ++length;
    }
  }
  return length > 0;
}

bool IsPossibleLineCount(int debitCount, int creditCount) {
  // The total alone is not enough: -1 and 3 add up to 2 lines, so the signs of both counts are
  // tested as well. Two debits without a credit are possible by this rule.
  const int lines = debitCount + creditCount;
  return debitCount >= 0 && creditCount >= 0 && lines >= 2 && lines <= MaxEntryLines;
}

bool IsPossibleCommentCount(int commentCount) {
  return commentCount >= 0 && commentCount <= CommentLineCount;
}

bool IsPossibleEntry(const EntryHeaderRecord& entry, int headerRecord, int lastRecord) {
  if (!IsPossibleLineCount(entry.debitCount, entry.creditCount) ||
      !IsPossibleCommentCount(entry.commentCount))
    return false;
  // Computed after the counts have passed, so the size rests on counts within their limits.
  const int size = EntryRecordCount(entry.debitCount + entry.creditCount, entry.commentCount);
  // The last record of the entry is headerRecord + size - 1. A header in record 2 with a size of 4
  // fills records 2 to 5, so it fits a lastRecord of 5 but not of 4. Record 1 is the file header,
  // hence the lower limit of 2.
  return headerRecord >= 2 && static_cast<long>(headerRecord) + size - 1 <= lastRecord;
}

namespace {

// ---------------------------------------------------------------------------------------------
// Texts of the problems.

// Texts from the files go into a problem only as printable ASCII, any other byte as "?", so
// that a damaged file cannot send control sequences to the terminal that shows the problem.
std::string Q(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    // A plain char may be signed, which would make bytes from 128 up negative; as unsigned they
    // are simply above 126.
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u > 126) c = '?';
  }
  return "\"" + out + "\"";
}

std::string N(long long n) { return std::to_string(n); }

std::string Plural(long long n, const char* one, const char* many) {
  return N(n) + " " + (n == 1 ? one : many);
}

std::string AccountsAt(int record) { return "ACCOUNTS.DAT record " + N(record) + ": "; }
std::string JournalAt(int record) { return "JOURNAL.DAT record " + N(record) + ": "; }

std::string RawNumber(double value) {
  char buffer[64];
  // Up to 12 significant digits, so that the digits which make a number wrong stay visible: 10.005
  // is shown as it is, where Cents would round it.
  std::snprintf(buffer, sizeof buffer, "%.12g", value);
  return buffer;
}

// Two decimals, as the stored double rounds; no sign on a value that rounds to zero.
std::string Cents(double value) {
  // Infinity and NaN have no decimals to show.
  if (!std::isfinite(value)) return "?";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  const std::string text = buffer;
  // -0.001 prints as "-0.00", and the sign is dropped here.
  return text == "-0.00" ? "0.00" : text;
}

std::string DateForMessage(double stored) {
  // A value that is no real date is shown as the stored number, because a date text would hide
  // what is wrong with it: 991399, with month 13, appears as 991399.
  if (IsValidStoredDate(stored)) return FormatDate(ToDateValue(stored));
  return RawNumber(stored);
}

// ---------------------------------------------------------------------------------------------
// The files as bytes.

// One data file as its bytes: records numbered from 1; a record beyond the end reads as zeros.
struct FileImage {
  // Refers to the caller's bytes without copying them, so they must outlive the image.
  const Bytes& bytes;
  int recordLength;

  long long Length() const { return static_cast<long long>(bytes.size()); }
  // A partial record at the end is not counted; WholeRecords tells whether there is one.
  long long RecordsHeld() const { return Length() / recordLength; }
  bool WholeRecords() const { return Length() % recordLength == 0; }
  Bytes Record(int record) const {
    Bytes out(static_cast<std::size_t>(recordLength), 0);
    // Record 1 starts at byte 0. Callers must pass 1 or more, as a smaller number would give an
    // offset before the buffer.
    const long long from = static_cast<long long>(record - 1) * recordLength;
    // Stops at the end of the file and leaves the rest zero, so a cut-off record can still be
    // decoded.
    for (int i = 0; i < recordLength && from + i < Length(); ++i)
      out[static_cast<std::size_t>(i)] = bytes[static_cast<std::size_t>(from + i)];
    return out;
  }
  // 0 bytes, or at most 2 whole records with a first header word of 0.
  bool IsNew() const {
    // The order matters: the first word is read after the file is known to hold at least one whole
    // record. Three records with a first word of 0 are not a new file.
    return Length() == 0 || (WholeRecords() && RecordsHeld() <= 2 && GetInt16(bytes, 0) == 0);
  }
};

std::string LengthProblem(const char* fileName, const FileImage& file) {
  return std::string(fileName) + ": file length " + N(file.Length()) +
         " is not a whole number of " + N(file.recordLength) + "-byte records";
}

// ---------------------------------------------------------------------------------------------
// ACCOUNTS.DAT

// The chart as the checks see it; `lastRecord` is 0 when no account can be looked at.
struct Chart {
  AccountsHeader header;
  // Set from the header's own claim, which may go beyond the end of the file.
  int lastRecord = 0;
  std::vector<AccountRecord> records;  // index = record number (0 and 1 unused); Full only

  // The gate for following a link: a number that passes can index `records` once these are loaded.
  // With lastRecord 0 it refuses every number.
  bool IsAccount(int r) const { return r >= 2 && r <= lastRecord; }
  std::string Range() const { return " (accounts are records 2 to " + N(lastRecord) + ")"; }
};

// A1 to A4; A5 at Full depth.
Chart CheckAccountsHeader(const FileImage& file, bool full, BooksCheck& check) {
  auto& problems = check.problems;
  Chart chart;
  // An empty file decodes too, from a record of zeros.
  chart.header = AccountsHeader::Decode(file.Record(1));
  const AccountsHeader& header = chart.header;
  check.accountsNew = file.IsNew();

  if (!file.WholeRecords()) problems.push_back(LengthProblem(AccountsFileName, file));
  if (header.lastRecord < 2) {
    // A new file is acceptable at the lesser depth, but at Full the retained-earnings account must
    // be there.
    if (full || !check.accountsNew) {
      problems.push_back(AccountsAt(1) + "lastRecord is " + N(header.lastRecord) +
                         ", but record 2 must hold the retained-earnings account");
    }
    // Returning with chart.lastRecord still 0 makes CheckAccountRecords skip the records and makes
    // IsAccount refuse any account a journal line names.
    return chart;
  }
  const int last = header.lastRecord;
  chart.lastRecord = last;
  // Record 1 is the header, so a lastRecord of 5 means 4 accounts.
  check.accountCount = last - 1;
  // Reported, but the checks go on; records past the end of the file read as zeros and usually
  // bring problems of their own.
  if (last > file.RecordsHeld()) {
    problems.push_back(AccountsAt(1) + "lastRecord is " + N(last) + ", but the file holds only " +
                       Plural(file.RecordsHeld(), "record", "records"));
  }
  const int retained = header.retainedEarningsRecord;
  // Below Full depth a number from 0 to lastRecord passes; at Full it must be 2. With a lastRecord
  // of 5, a value of 3 is a problem at Full depth alone.
  if (retained < 0 || retained > last || (full && retained != 2)) {
    problems.push_back(AccountsAt(1) + "retainedEarningsRecord is " + N(retained) + ", not 2");
  }
  if (!chart.IsAccount(header.firstByCode)) {
    problems.push_back(AccountsAt(1) + "firstByCode " + N(header.firstByCode) +
                       " is not an account record" + chart.Range());
  }
  return chart;
}

// A6 and A7: each record on its own, and the codes against each other.
void CheckAccountFields(const Chart& chart, std::vector<std::string>& problems) {
  // Keeps the first record of each code, since emplace does not replace an entry. If records 3, 7
  // and 9 share a code, both 7 and 9 are reported against 3.
  std::map<std::string, int> firstWithCode;
  for (int r = 2; r <= chart.lastRecord; ++r) {
    const AccountRecord& a = chart.records[static_cast<std::size_t>(r)];
    if (!IsWellFormedCode(a.code)) {
      problems.push_back(AccountsAt(r) + "code " + Q(a.code) +
                         " is not 1 to 4 upper-case letters and digits, left-justified");
    }
    if (!IsAccountType(a.type)) {
      problems.push_back(AccountsAt(r) + "type " + Q(a.type) +
                         " is not one of CA, NA, CL, NL, OE, RV, EX, CN");
    }
    if (a.groupMark != ' ' && a.groupMark != '*' && a.groupMark != '#') {
      problems.push_back(AccountsAt(r) + "group mark " + Q(std::string(1, a.groupMark)) +
                         " is not a blank, \"*\" or \"#\"");
    }
    auto [it, fresh] = firstWithCode.emplace(a.code, r);
    if (!fresh) {
      problems.push_back(AccountsAt(r) + "code " + Q(a.code) + " is also the code of record " +
                         N(it->second));
    }
  }
}

// A8: the code chain. A firstByCode outside the accounts was reported with the header.
void CheckCodeChain(const Chart& chart, std::vector<std::string>& problems) {
  const auto& acc = chart.records;
  // Indexed by record number, hence one element more than lastRecord.
  std::vector<bool> inChain(static_cast<std::size_t>(chart.lastRecord) + 1, false);
  int previous = 0;
  // Starting from 0 skips the walk, and the loop at the end then reports each account as not in
  // the chain.
  const int first = chart.IsAccount(chart.header.firstByCode) ? chart.header.firstByCode : 0;
  // Ends at a nextByCode of 0. Each pass marks a new record or breaks off, so a damaged chain
  // cannot keep the walk going for ever.
  for (int r = first; r != 0; r = acc[static_cast<std::size_t>(r)].nextByCode) {
    const std::string from =
        previous == 0 ? AccountsAt(1) + "firstByCode " : AccountsAt(previous) + "nextByCode ";
    // Must come before the vectors are indexed with r. The problem names the record that holds the
    // bad link, not its target.
    if (!chart.IsAccount(r)) {
      problems.push_back(from + N(r) + " is not an account record" + chart.Range());
      break;
    }
    // With links 2 to 4 and 4 back to 2, the second visit to 2 is reported on record 4, whose
    // nextByCode closes the loop.
    if (inChain[static_cast<std::size_t>(r)]) {
      problems.push_back(from + N(r) + " leads back into the code chain (a loop)");
      break;
    }
    inChain[static_cast<std::size_t>(r)] = true;
    // On the first pass this is the unused slot 0, which exists but takes no part in the
    // comparison.
    const std::string& before = acc[static_cast<std::size_t>(previous)].code;
    const std::string& code = acc[static_cast<std::size_t>(r)].code;
    // Equal codes count as out of order too. The walk goes on, because a wrong order does not make
    // the links unusable.
    if (previous != 0 && CompareCodes(before, code) >= 0) {
      problems.push_back("ACCOUNTS.DAT records " + N(previous) + " and " + N(r) +
                         ": the code chain has " + Q(before) + " before " + Q(code) +
                         ", out of code order");
    }
    previous = r;
  }
  // After a walk that broke off, the accounts behind the break are reported here as well.
  for (int r = 2; r <= chart.lastRecord; ++r) {
    if (!inChain[static_cast<std::size_t>(r)]) {
      problems.push_back(AccountsAt(r) + "account " + Q(acc[static_cast<std::size_t>(r)].code) +
                         " is not in the code chain");
    }
  }
}

// A9: members name a group account of their own type; member counts match.
void CheckGroups(const Chart& chart, std::vector<std::string>& problems) {
  const auto& acc = chart.records;
  const int last = chart.lastRecord;
  std::vector<int> membersNaming(static_cast<std::size_t>(last) + 1, 0);
  // Members are counted in a pass of their own, because a group may have a lower or a higher
  // record number than its members.
  for (int r = 2; r <= last; ++r) {
    const AccountRecord& a = acc[static_cast<std::size_t>(r)];
    if (a.groupMark == '#' && chart.IsAccount(a.groupLink))
      ++membersNaming[static_cast<std::size_t>(a.groupLink)];
  }
  for (int r = 2; r <= last; ++r) {
    const AccountRecord& a = acc[static_cast<std::size_t>(r)];
    // The field's meaning depends on the mark: for "#" it is the record of the group, for "*" the
    // number of members, and otherwise it must be 0.
    const int g = a.groupLink;
    if (a.groupMark == '#') {
      // The account is skipped after this problem, since a link outside the chart cannot be looked
      // up below.
      if (!chart.IsAccount(g) || g == r) {
        problems.push_back(AccountsAt(r) + "member of a group, but its groupLink " + N(g) +
                           " is not another account record" + chart.Range());
        continue;
      }
      const AccountRecord& group = acc[static_cast<std::size_t>(g)];
      if (group.groupMark != '*') {
        problems.push_back(AccountsAt(r) + "groupLink names " + Q(group.code) + " (record " +
                           N(g) + "), which is not a group account");
      } else if (group.type != a.type) {
        problems.push_back(AccountsAt(r) + "type " + Q(a.type) + " differs from the type " +
                           Q(group.type) + " of its group " + Q(group.code) + " (record " +
                           N(g) + ")");
      }
    } else if (a.groupMark == '*') {
      // A group that stores 3 while two "#" accounts name it gets "member count 3, but 2 accounts
      // name it as their group".
      const int naming = membersNaming[static_cast<std::size_t>(r)];
      if (g != naming) {
        problems.push_back(AccountsAt(r) + "member count " + N(g) + ", but " + N(naming) +
                           (naming == 1 ? " account names it as its group"
                                        : " accounts name it as their group"));
      }
    } else if (g != 0) {
      problems.push_back(AccountsAt(r) + "groupLink " + N(g) +
                         " on an account that is neither a group nor a member");
    }
  }
}

// A10: a CN account and its reference account point at each other.
void CheckContraPairs(const Chart& chart, std::vector<std::string>& problems) {
  const auto& acc = chart.records;
  for (int r = 2; r <= chart.lastRecord; ++r) {
    const AccountRecord& a = acc[static_cast<std::size_t>(r)];
    const int x = a.referenceLink;
    const bool contra = a.type == "CN";
    // Members are settled first: they must hold 0, and the contra rules below are not applied to
    // them, not even to one of type CN.
    if (a.groupMark == '#') {
      if (x != 0) {
        problems.push_back(AccountsAt(r) + "member of a group with referenceLink " + N(x) +
                           " (a member carries no reference)");
      }
      continue;
    }
    // No reference is normal for an account of another type, but a CN account needs one.
    if (x == 0) {
      if (contra) {
        problems.push_back(AccountsAt(r) + "contra account " + Q(a.code) +
                           " has no reference account");
      }
      continue;
    }
    // Must hold before x is used as an index; an account that refers to itself is refused as well.
    if (!chart.IsAccount(x) || x == r) {
      problems.push_back(AccountsAt(r) + "referenceLink " + N(x) +
                         " is not another account record" + chart.Range());
      continue;
    }
    const AccountRecord& other = acc[static_cast<std::size_t>(x)];
    const std::string named = Q(other.code) + " (record " + N(x) + ")";
    // The two ends of a pair are judged from their own records. If CN record 6 names ordinary
    // account 3 and record 3 holds 0, the problem comes from record 6 alone, because record 3 has
    // already left at x == 0.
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

// A6 to A10. Reads the accounts into `chart`, for the journal's lines.
void CheckAccountRecords(const FileImage& file, Chart& chart, BooksCheck& check) {
  // With no accounts `records` stays empty, which later lookups allow for by asking IsAccount
  // first.
  if (chart.lastRecord < 2) return;
  // One element more than lastRecord, so that the record number is the index.
  chart.records.resize(static_cast<std::size_t>(chart.lastRecord) + 1);
  // The whole chart is decoded before any check, because the checks follow links forwards and
  // backwards.
  for (int r = 2; r <= chart.lastRecord; ++r)
    chart.records[static_cast<std::size_t>(r)] = AccountRecord::Decode(file.Record(r));
  CheckAccountFields(chart, check.problems);
  CheckCodeChain(chart, check.problems);
  CheckGroups(chart, check.problems);
  CheckContraPairs(chart, check.problems);
}

// ---------------------------------------------------------------------------------------------
// JOURNAL.DAT

// `lastRecord` is 0 when the header gives nothing to look at beyond itself.
struct JournalView {
  JournalHeader header;
  int lastRecord = 0;

  // False for every number while lastRecord is 0 or 1, so an empty journal has no entry records.
  bool IsEntryRecord(int r) const { return r >= 2 && r <= lastRecord; }
  std::string Range() const { return " is outside the entries (records 2 to " + N(lastRecord) + ")"; }
};

// J1 to J4 and J6.
JournalView CheckJournalHeader(const FileImage& file, bool full, BooksCheck& check) {
  auto& problems = check.problems;
  JournalView view;
  view.header = JournalHeader::Decode(file.Record(1));
  const JournalHeader& header = view.header;
  check.journalNew = file.IsNew();
  // lastRecord stays 0 in the view, but the decoded header is kept for CheckChartBesideJournal.
  if (check.journalNew && !full) return view;

  if (!file.WholeRecords()) problems.push_back(LengthProblem(JournalFileName, file));
  if (header.deletionPolicy < 0 || header.deletionPolicy > 2) {
    problems.push_back(JournalAt(1) + "deletionPolicy is " + N(header.deletionPolicy) +
                       ", not 0, 1 or 2");
  }
  if (header.lastRecord < 1) {
    problems.push_back(JournalAt(1) + "lastRecord is " + N(header.lastRecord) +
                       "; even an empty journal has 1");
    // The view's lastRecord is still 0, and CheckJournalRecords does nothing for it.
    return view;
  }
  const int last = header.lastRecord;
  view.lastRecord = last;
  if (last > file.RecordsHeld()) {
    problems.push_back(JournalAt(1) + "lastRecord is " + N(last) + ", but the file holds only " +
                       Plural(file.RecordsHeld(), "record", "records"));
  }
  // In an empty journal both links are 2, the marker record. This case must return before the
  // range tests below, which would refuse 2 when lastRecord is 1.
  if (last == 1) {
    if (header.firstEntry != 2 || header.lastEntry != 2) {
      problems.push_back(JournalAt(1) + "the journal is empty (lastRecord 1), but firstEntry is " +
                         N(header.firstEntry) + " and lastEntry " + N(header.lastEntry) +
                         ", not 2 and 2");
    }
    if (file.RecordsHeld() < 2) {
      problems.push_back(JournalAt(2) +
                         "the journal is empty (lastRecord 1), but the file ends before its "
                         "marker record");
    }
    return view;
  }
  if (!view.IsEntryRecord(header.firstEntry))
    problems.push_back(JournalAt(1) + "firstEntry " + N(header.firstEntry) + view.Range());
  if (!view.IsEntryRecord(header.lastEntry))
    problems.push_back(JournalAt(1) + "lastEntry " + N(header.lastEntry) + view.Range());
  return view;
}

// The records part of the journal, for one check: the file, the chart its lines name, and
// what the walks have found so far.
class EntryCheck {
 public:
  EntryCheck(const FileImage& file, const JournalView& view, const Chart& chart,
             BooksCheck& check)
      : file_(file),
        view_(view),
        chart_(chart),
        check_(check),
        last_(view.lastRecord),
        startsEntry_(static_cast<std::size_t>(last_) + 1, false),
        visited_(static_cast<std::size_t>(last_) + 1, false) {}

  // J7 to J11.
  void Run() {
    // The order is needed: the scan finds where entries start, the walk uses that to judge links
    // and marks what it visits, and the last step looks for starts without a mark.
    ScanLayout();
    WalkDateChain();
    CheckUnreached();
  }

 private:
  EntryHeaderRecord EntryAt(int r) const { return EntryHeaderRecord::Decode(file_.Record(r)); }
  void Problem(std::string text) { check_.problems.push_back(std::move(text)); }

  // J7 for one header: false when the counts cannot even be read (negative).
  bool CheckCounts(int h, const EntryHeaderRecord& e) {
    // A negative count gives no usable size, so neither the next header nor the lines can be
    // located.
    if (e.debitCount < 0 || e.creditCount < 0 || e.commentCount < 0) {
      Problem(JournalAt(h) + "entry header with negative counts (" + N(e.debitCount) +
              " debit, " + N(e.creditCount) + " credit, " + N(e.commentCount) +
              " comment); the records after it cannot be read");
      return false;
    }
    // Reported, yet the result stays true: a wrong but non-negative count still gives a size with
    // which the scan can go on.
    if (!IsPossibleLineCount(e.debitCount, e.creditCount)) {
      Problem(JournalAt(h) + "entry of " +
              Plural(e.debitCount + e.creditCount, "line", "lines") + "; an entry has 2 to 15");
    }
    if (!IsPossibleCommentCount(e.commentCount)) {
      Problem(JournalAt(h) + "entry of " + N(e.commentCount) +
              " comment lines; an entry has 0 to 3");
    }
    return true;
  }

  // J7: the entries lie one after the other from record 2 to lastRecord, deleted ones
  // included. Stops at the first entry whose records cannot be followed.
  void ScanLayout() {
    // Jumps from header to header. An entry of 4 records at record 2 sets scannedTo_ to 5, and the
    // next header is read from record 6.
    for (int h = 2; h <= last_;) {
      const EntryHeaderRecord e = EntryAt(h);
      if (!CheckCounts(h, e)) break;
      const int size = EntryRecordCount(e.debitCount + e.creditCount, e.commentCount);
      // The break comes before the marking, so scannedTo_ stays at the end of the entry before
      // this one.
      if (h + size - 1 > last_) {
        Problem(JournalAt(h) + "the entry's " + N(size) + " records run past lastRecord " +
                N(last_));
        break;
      }
      startsEntry_[static_cast<std::size_t>(h)] = true;
      scannedTo_ = h + size - 1;
      h += size;
    }
  }

  // J11 for one live entry.
  void CheckLines(int h, const EntryHeaderRecord& e) {
    const int lines = e.debitCount + e.creditCount;
    // Up to scannedTo_ the scan has already checked the counts, and checking them again would
    // report the same problem twice.
    if (h > scannedTo_) {
      // Beyond the part of the file whose layout could be followed: check what the header
      // claims on its own.
      if (!CheckCounts(h, e)) return;
      // The lines directly follow the header, so an entry of 3 lines at record 10 needs records 11
      // to 13.
      if (h + lines > last_) {
        Problem(JournalAt(h) + "the entry's lines run past lastRecord " + N(last_));
        return;
      }
    }
    double debits = 0, credits = 0;
    // Debit lines come first: with 2 debits and 1 credit, i = 0 and 1 add to the debits and i = 2
    // to the credits.
    for (int i = 0; i < lines; ++i) {
      const int r = h + 1 + i;
      const EntryLineRecord line = EntryLineRecord::Decode(file_.Record(r));
      const int a = line.accountRecord;
      // Tested before the chart is indexed. The chart's records are loaded by now, because this
      // class runs at Full depth alone.
      if (!chart_.IsAccount(a)) {
        Problem(JournalAt(r) + "line names account record " + N(a) + ", which does not exist");
      } else if (chart_.records[static_cast<std::size_t>(a)].groupMark == '*') {
        Problem(JournalAt(r) + "line names the group account " +
                Q(chart_.records[static_cast<std::size_t>(a)].code) + " (record " + N(a) + ")");
      }
      // The half cent allows for the inexact storage of decimals in a double: 9999999.99 passes
      // and 10000000.00 does not. The sign does not matter.
      if (std::fabs(line.amount) > 9999999.99 + 0.005) {
        Problem(JournalAt(r) + "amount " + Cents(line.amount) + " is above 9999999.99");
      } else if (std::fabs(line.amount * 100 - std::round(line.amount * 100)) > 1e-4) {
        // 123.456 times 100 is 12345.6, which is 0.4 from a whole number and lands here. 0.29
        // times 100 comes out a tiny bit below 29 in a double and stays within the tolerance.
        // RawNumber shows the extra decimals that Cents would round away.
        Problem(JournalAt(r) + "amount " + RawNumber(line.amount) + " has more than two decimals");
      }
      (i < e.debitCount ? debits : credits) += line.amount;
    }
    // Sums of doubles drift slightly, so they are not compared for equality; a real difference is
    // at least one cent, far above the tolerance.
    if (std::fabs(debits - credits) >= 0.0001) {
      Problem(JournalAt(h) + "debits " + Cents(debits) + " and credits " + Cents(credits) +
              " are not equal");
    }
  }

  // J8 to J10: the date chain from firstEntry. A firstEntry outside the entries was reported
  // with the header.
  void WalkDateChain() {
    const JournalHeader& header = view_.header;
    int previous = 0;
    double previousDate = 0;
    // Starting from 0 skips the walk, so live entries found by the scan are reported as unreached.
    int h = view_.IsEntryRecord(header.firstEntry) ? header.firstEntry : 0;
    while (h != 0) {
      const std::string from = StartOfLink(previous);
      // The range comes first because the tests below index the vectors with h. The tests that
      // break off are those after which the link cannot be followed further.
      if (!view_.IsEntryRecord(h)) {
        Problem(from + N(h) + view_.Range());
        break;
      }
      if (visited_[static_cast<std::size_t>(h)]) {
        Problem(from + N(h) + " leads back into the date chain (a loop)");
        break;
      }
      // Judged within the scanned part alone; beyond scannedTo_ it is not known where entries
      // start.
      if (h <= scannedTo_ && !startsEntry_[static_cast<std::size_t>(h)]) {
        Problem(from + N(h) + " does not point at the start of an entry");
        break;
      }
      // Marking the entry before going on is what ends a looping chain at its second visit.
      visited_[static_cast<std::size_t>(h)] = true;
      const EntryHeaderRecord e = EntryAt(h);
      if (e.IsDeleted()) {
        Problem(from + N(h) + " reaches a deleted entry (links 1, 1)");
        break;
      }
      // Counts the live entries the chain reaches, so a walk that breaks off leaves a lower
      // number.
      ++check_.entryCount;
      // For the first entry `previous` is 0, so its prevEntry must be 0 too.
      if (e.prevEntry != previous) {
        Problem(JournalAt(h) + "prevEntry is " + N(e.prevEntry) +
                ", but the entry before it in the date chain is " +
                (previous == 0 ? std::string("none (0)") : N(previous)));
      }
      // An entry with a bad date is not compared with the one before it. Equal dates are in order.
      if (!IsValidStoredDate(e.date)) {
        Problem(JournalAt(h) + "date " + DateForMessage(e.date) + " is not a valid date");
      } else if (previous != 0 && e.date < previousDate) {
        Problem("JOURNAL.DAT records " + N(previous) + " and " + N(h) + ": the date chain has " +
                DateForMessage(previousDate) + " before " + DateForMessage(e.date) +
                ", out of date order");
      }
      CheckLines(h, e);
      previous = h;
      previousDate = e.date;
      h = e.nextEntry;
    }
    // After a break `previous` is the last entry that was accepted. If the chain breaks after
    // entry 6 while the header says 10, this adds that the chain ends at entry 6.
    if (header.lastEntry != previous) {
      Problem(JournalAt(1) + "lastEntry is " + N(header.lastEntry) +
              ", but the date chain ends at " +
              (previous == 0 ? std::string("no entry") : "entry " + N(previous)));
    }
  }

  // The link that led to an entry: firstEntry in the header, or the entry before it.
  static std::string StartOfLink(int previous) {
    return previous == 0 ? JournalAt(1) + "firstEntry " : JournalAt(previous) + "nextEntry ";
  }

  // J9: an entry the chain does not reach must be a deleted one.
  void CheckUnreached() {
    // Goes no further than scannedTo_, since starts of entries are known up to there.
    for (int h = 2; h <= scannedTo_; ++h) {
      if (!startsEntry_[static_cast<std::size_t>(h)] || visited_[static_cast<std::size_t>(h)])
        continue;
      // Deleted entries keep their records in the file but are out of the chain, so they are
      // passed over.
      const EntryHeaderRecord e = EntryAt(h);
      if (!e.IsDeleted()) {
        Problem(JournalAt(h) + "entry of " + DateForMessage(e.date) +
                " is not in the date chain and not marked deleted (links 1, 1)");
      }
    }
  }

  const FileImage& file_;
  const JournalView& view_;
  const Chart& chart_;
  BooksCheck& check_;
  // Must stay declared before the two vectors: members are initialised in the order of
  // declaration, and the vectors take their size from it.
  const int last_;
  std::vector<bool> startsEntry_;
  std::vector<bool> visited_;
  // Starts at 1, the file header, so if the first entry cannot be followed, all entry records
  // count as beyond the scanned part.
  int scannedTo_ = 1;  // every record up to here belongs to a well-laid-out entry
};

// J5 to J11.
void CheckJournalRecords(const FileImage& file, const JournalView& view, const Chart& chart,
                         BooksCheck& check) {
  if (view.lastRecord < 1) return;
  if (view.lastRecord == 1) {
    bool allZero = true;
    // If the file ends before record 2, the record reads as zeros and passes here; the header
    // check has already reported it as absent.
    for (auto b : file.Record(2)) allZero = allZero && b == 0;
    if (!allZero) {
      check.problems.push_back(JournalAt(2) +
                               "the journal is empty (lastRecord 1), but the marker record is "
                               "not all zero");
    }
    return;
  }
  EntryCheck(file, view, chart, check).Run();
}

// B1.
void CheckChartBesideJournal(const JournalView& journal, BooksCheck& check) {
  // Uses lastRecord from the decoded header, not from the view, whose copy stays 0 when the header
  // check returns early. A new chart beside an empty journal (lastRecord 1) is no problem.
  if (check.accountsNew && journal.header.lastRecord >= 2) {
    check.problems.push_back(std::string(AccountsFileName) +
                             ": the file is new, but JOURNAL.DAT holds entries (lastRecord " +
                             N(journal.header.lastRecord) + ") whose lines name accounts");
  }
}

}  // namespace

BooksCheck CheckBooks(const Bytes& accountsFile, const Bytes& journalFile, CheckDepth depth) {
  const bool full = depth == CheckDepth::Full;
  const FileImage accounts{accountsFile, AccountRecordLength};
  const FileImage journal{journalFile, JournalRecordLength};
  BooksCheck check;
  Chart chart = CheckAccountsHeader(accounts, full, check);
  // Must run before the journal's records are checked: it loads the accounts that the journal's
  // lines are looked up in.
  if (full) CheckAccountRecords(accounts, chart, check);
  const JournalView view = CheckJournalHeader(journal, full, check);
  if (full) CheckJournalRecords(journal, view, chart, check);
  CheckChartBesideJournal(view, check);
  return check;
}

}  // namespace shared
