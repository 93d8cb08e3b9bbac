// The rules of the books and CheckBooks: a sound book passes at both depths; each kind of
// damage is named with its records; the Opening depth reads only the headers and lengths,
// tells a new file from a damaged one, and every Opening problem is a Full problem too.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "book_fixture.h"
#include "shared/accounts.h"
#include "shared/dates.h"
#include "shared/invariants.h"
#include "shared/journal.h"
#include "tools/book_check.h"
#include "tools/export.h"
#include "tools/genbook.h"

namespace {

using shared::CheckDepth;
using tooltest::TempDirTest;

// Tests on this fixture open the book files by bare name and pass "." to CheckBookFiles, so both
// must mean the current directory. Each test writes its own book first and relies on nothing left
// by another.
class CheckTest : public TempDirTest {};

// Puts a problem list into a failure message, one problem per line. An empty list gives an empty
// string.
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// Compares whole lines, not parts of them, so a change to the wording, a record number or the
// spacing of a message makes the tests that expect it fail.
bool Holds(const std::vector<std::string>& problems, const std::string& problem) {
  return std::find(problems.begin(), problems.end(), problem) != problems.end();
}

// The journal of the small book has four entry headers, at records 2, 7, 10 and 13, but the one at
// 13 is deleted. The summary therefore says 3 entries: deleted ones are not counted.
TEST_F(CheckTest, SmallBookIsSoundAndCountedAtBothDepths) {
  tooltest::WriteSmallBook();
  const shared::BooksCheck full = tools::CheckBookFiles(".", CheckDepth::Full);
  EXPECT_TRUE(full.problems.empty()) << Joined(full.problems);
  EXPECT_EQ(tools::CheckSummary(full),
            "ACCOUNTS.DAT: 7 accounts, JOURNAL.DAT: 3 entries, 0 problems");
  const shared::BooksCheck opening = tools::CheckBookFiles(".", CheckDepth::Opening);
  EXPECT_TRUE(opening.problems.empty()) << Joined(opening.problems);
  // The Opening depth can get this number without reading an account: the header's lastRecord is 8
  // and record 1 is the header itself, which leaves 7.
  EXPECT_EQ(opening.accountCount, 7);
  EXPECT_FALSE(opening.accountsNew || opening.journalNew);
}

// ---------------------------------------------------------------------------------------------
// Full depth: one kind of damage per row, written into the small book through the files.

struct Damage {
  const char* name;
  // Gets both files already open. A row damages them through their own record types, so everything
  // it does not touch keeps its sound value.
  std::function<void(shared::AccountsFile&, shared::JournalFile&)> apply;
  std::string expected;  // one line of the report
  // When false, the number of problems is simply not checked. Use it where the damage has
  // consequences that are reported too, such as a cut chain that leaves records unreached.
  bool alone;            // the only problem found
};

// The row's name, so that the listing of the tests shows it instead of the row's bytes.
void PrintTo(const Damage& damage, std::ostream* os) { *os << damage.name; }

// Reads the whole record, lets the row change it and writes it back to the same place. Only the
// named field differs afterwards; links in other records are not adjusted, which is how one-sided
// damage arises.
void ChangeAccount(shared::AccountsFile& a, int r,
                   const std::function<void(shared::AccountRecord&)>& change) {
  auto rec = a.ReadAccount(r);
  change(rec);
  a.WriteAccount(r, rec);
}

// Works on the header record of an entry alone. Changed counts do not move or add lines, so the
// header can be made to disagree with the records that follow it.
void ChangeEntry(shared::JournalFile& j, int r,
                 const std::function<void(shared::EntryHeaderRecord&)>& change) {
  auto rec = j.ReadEntryHeader(r);
  change(rec);
  j.WriteEntryHeader(r, rec);
}

// Encodes the changed line and writes it to its one record through the underlying record file. The
// entry's header and its other lines stay as they were, so a changed amount can unbalance the
// entry.
void ChangeLine(shared::JournalFile& j, int r,
                const std::function<void(shared::EntryLineRecord&)>& change) {
  auto rec = j.ReadLine(r);
  change(rec);
  j.File().Write(r, rec.Encode());
}

// The rows depend on the layout of the small book. Accounts are records 2 to 8: CASH in 3, its
// contra ALLW in 4, the group EXPS in 5 with members 6 (RENT) and 7, SALE in 8. The code chain
// runs 4, 3, 5, 6, 2, 8, 7. So record 7 pointing to 5 makes a loop without cutting any account
// off, and 5 pointing to 2 leaves out just record 6. Changing that book means going through these
// numbers again.
const std::vector<Damage>& Damages() {
  using A = shared::AccountsFile;
  using J = shared::JournalFile;
  // In the journal the date chain runs 7 (01/15/85), 2, 10 (both 03/01/85); the deleted entry at
  // 13 has links 1 and 1. Lines directly follow their header: entry 7 has its debit in 8 and its
  // credit in 9. A comment line takes two records, so 4 comments at 13 need 1 + 2 + 8 = 11 records
  // and also run past record 15. Date 850230 in entry 10 is lower than 850301 before it, yet that
  // row stands alone: an invalid date is not also reported as out of order.
  static const std::vector<Damage> table = {
      {"CodeChainLoop",
       [](A& a, J&) { ChangeAccount(a, 7, [](auto& r) { r.nextByCode = 5; }); },
       "ACCOUNTS.DAT record 7: nextByCode 5 leads back into the code chain (a loop)", true},
      {"CodeChainSkipsAccount",
       [](A& a, J&) { ChangeAccount(a, 5, [](auto& r) { r.nextByCode = 2; }); },
       "ACCOUNTS.DAT record 6: account \"RENT\" is not in the code chain", true},
      {"CodeChainOutOfOrder",
       [](A& a, J&) {
         // Turns the start of the chain from 4, 3, 5 into 3, 4, 5. The head and both links have to
         // change together: every account is then still reached exactly once, and the order of the
         // codes is the only problem left.
         auto h = a.ReadHeader();
         h.firstByCode = 3;
         a.WriteHeader(h);
         ChangeAccount(a, 3, [](auto& r) { r.nextByCode = 4; });
         ChangeAccount(a, 4, [](auto& r) { r.nextByCode = 5; });
       },
       "ACCOUNTS.DAT records 3 and 4: the code chain has \"CASH\" before \"ALLW\", out of code "
       "order",
       true},
      {"CodeChainLeavesTheAccounts",
       [](A& a, J&) { ChangeAccount(a, 3, [](auto& r) { r.nextByCode = 30; }); },
       "ACCOUNTS.DAT record 3: nextByCode 30 is not an account record (accounts are records 2 "
       "to 8)",
       false},
      {"FirstByCodeOutsideFile",
       [](A& a, J&) {
         // 99 lies far beyond record 8, so the walk along the codes has no account to start from.
         // That is why this row allows further problems.
         auto h = a.ReadHeader();
         h.firstByCode = 99;
         a.WriteHeader(h);
       },
       "ACCOUNTS.DAT record 1: firstByCode 99 is not an account record (accounts are records 2 "
       "to 8)",
       false},
      {"RetainedEarningsNotRecord2",
       [](A& a, J&) {
         // Record 3 is an existing account, so a mere range check would accept it. The
         // retained-earnings account must be record 2 and no other.
         auto h = a.ReadHeader();
         h.retainedEarningsRecord = 3;
         a.WriteHeader(h);
       },
       "ACCOUNTS.DAT record 1: retainedEarningsRecord is 3, not 2", true},
      {"LastRecordBeyondFile",
       [](A& a, J&) {
         // Only the header is changed; the file keeps its 8 records. A lastRecord of 9 would need
         // 9 * 46 = 414 bytes, but there are 368.
         auto h = a.ReadHeader();
         h.lastRecord = 9;
         a.WriteHeader(h);
       },
       "ACCOUNTS.DAT record 1: lastRecord is 9, but the file holds only 8 records", false},
      {"DuplicateCode",
       [](A& a, J&) { ChangeAccount(a, 8, [](auto& r) { r.code = "CASH"; }); },
       "ACCOUNTS.DAT record 8: code \"CASH\" is also the code of record 3", false},
      {"LowerCaseCode",
       [](A& a, J&) { ChangeAccount(a, 8, [](auto& r) { r.code = "sale"; }); },
       "ACCOUNTS.DAT record 8: code \"sale\" is not 1 to 4 upper-case letters and digits, "
       "left-justified",
       false},
      {"CodeWithLeadingBlank",
       [](A& a, J&) { ChangeAccount(a, 8, [](auto& r) { r.code = " SAL"; }); },
       "ACCOUNTS.DAT record 8: code \" SAL\" is not 1 to 4 upper-case letters and digits, "
       "left-justified",
       false},
      {"UnknownType",
       [](A& a, J&) { ChangeAccount(a, 8, [](auto& r) { r.type = "XX"; }); },
       "ACCOUNTS.DAT record 8: type \"XX\" is not one of CA, NA, CL, NL, OE, RV, EX, CN", true},
      {"BadGroupMark",
       [](A& a, J&) { ChangeAccount(a, 8, [](auto& r) { r.groupMark = '+'; }); },
       "ACCOUNTS.DAT record 8: group mark \"+\" is not a blank, \"*\" or \"#\"", true},
      {"WrongMemberCount",
       [](A& a, J&) { ChangeAccount(a, 5, [](auto& r) { r.groupLink = 3; }); },
       "ACCOUNTS.DAT record 5: member count 3, but 2 accounts name it as their group", true},
      {"MemberOfPlainAccount",
       [](A& a, J&) { ChangeAccount(a, 7, [](auto& r) { r.groupLink = 8; }); },
       "ACCOUNTS.DAT record 7: groupLink names \"SALE\" (record 8), which is not a group account",
       false},
      {"MemberOfItself",
       [](A& a, J&) { ChangeAccount(a, 7, [](auto& r) { r.groupLink = 7; }); },
       "ACCOUNTS.DAT record 7: member of a group, but its groupLink 7 is not another account "
       "record (accounts are records 2 to 8)",
       false},
      {"MemberOfOtherType",
       [](A& a, J&) { ChangeAccount(a, 7, [](auto& r) { r.type = "CA"; }); },
       "ACCOUNTS.DAT record 7: type \"CA\" differs from the type \"EX\" of its group \"EXPS\" "
       "(record 5)",
       true},
      {"PlainAccountWithGroupLink",
       [](A& a, J&) { ChangeAccount(a, 8, [](auto& r) { r.groupLink = 5; }); },
       "ACCOUNTS.DAT record 8: groupLink 5 on an account that is neither a group nor a member",
       true},
      {"OneSidedContraLink",
       [](A& a, J&) { ChangeAccount(a, 3, [](auto& r) { r.referenceLink = 0; }); },
       "ACCOUNTS.DAT record 4: contra account of \"CASH\" (record 3), but record 3 has "
       "referenceLink 0",
       true},
      {"ContraWithoutReference",
       [](A& a, J&) { ChangeAccount(a, 4, [](auto& r) { r.referenceLink = 0; }); },
       "ACCOUNTS.DAT record 4: contra account \"ALLW\" has no reference account", false},
      {"ReferenceToNonContra",
       [](A& a, J&) { ChangeAccount(a, 8, [](auto& r) { r.referenceLink = 3; }); },
       "ACCOUNTS.DAT record 8: referenceLink names \"CASH\" (record 3), which is not a contra "
       "(CN) account",
       true},
      {"MemberWithReference",
       [](A& a, J&) { ChangeAccount(a, 6, [](auto& r) { r.referenceLink = 4; }); },
       "ACCOUNTS.DAT record 6: member of a group with referenceLink 4 (a member carries no "
       "reference)",
       true},
      {"ContraReducingContra",
       [](A& a, J&) { ChangeAccount(a, 3, [](auto& r) { r.type = "CN"; }); },
       "ACCOUNTS.DAT record 4: reference account \"CASH\" (record 3) is itself of type CN", false},
      {"DateOutOfOrder",
       [](A&, J& j) { ChangeEntry(j, 10, [](auto& e) { e.date = 850201; }); },
       "JOURNAL.DAT records 2 and 10: the date chain has 03/01/85 before 02/01/85, out of date "
       "order",
       true},
      {"InvalidDate",
       [](A&, J& j) { ChangeEntry(j, 10, [](auto& e) { e.date = 850230; }); },
       "JOURNAL.DAT record 10: date 850230 is not a valid date", true},
      {"BrokenBackLink",
       [](A&, J& j) { ChangeEntry(j, 2, [](auto& e) { e.prevEntry = 0; }); },
       "JOURNAL.DAT record 2: prevEntry is 0, but the entry before it in the date chain is 7",
       true},
      {"DateChainLoop",
       [](A&, J& j) { ChangeEntry(j, 10, [](auto& e) { e.nextEntry = 7; }); },
       "JOURNAL.DAT record 10: nextEntry 7 leads back into the date chain (a loop)", false},
      {"DateChainLeavesTheEntries",
       [](A&, J& j) { ChangeEntry(j, 2, [](auto& e) { e.nextEntry = 40; }); },
       "JOURNAL.DAT record 2: nextEntry 40 is outside the entries (records 2 to 15)", false},
      {"ChainReachesDeletedEntry",
       [](A&, J& j) {
         // Lengthens the date chain by the deleted entry and moves lastEntry along with it, so
         // that the header agrees with the new end of the chain. What remains wrong is that a
         // chain may not lead to an entry marked by links 1 and 1.
         ChangeEntry(j, 10, [](auto& e) { e.nextEntry = 13; });
         auto h = j.ReadHeader();
         h.lastEntry = 13;
         j.WriteHeader(h);
       },
       "JOURNAL.DAT record 10: nextEntry 13 reaches a deleted entry (links 1, 1)", false},
      {"ChainIntoMiddleOfEntry",
       [](A&, J& j) { ChangeEntry(j, 2, [](auto& e) { e.nextEntry = 3; }); },
       "JOURNAL.DAT record 2: nextEntry 3 does not point at the start of an entry", false},
      {"LastEntryWrong",
       [](A&, J& j) {
         // Entry 2 is in the chain, but entry 10 follows it. The walk must end at the very entry
         // that lastEntry names; being some valid entry is not enough.
         auto h = j.ReadHeader();
         h.lastEntry = 2;
         j.WriteHeader(h);
       },
       "JOURNAL.DAT record 1: lastEntry is 2, but the date chain ends at entry 10", true},
      {"LiveEntryOutsideChain",
       [](A&, J& j) {
         // Takes the deletion mark off the entry at 13 without linking it in. Links of 0 do not
         // mean deleted, so the entry now counts as live, and the scan through the records finds
         // it although no chain leads there.
         ChangeEntry(j, 13, [](auto& e) {
           e.prevEntry = 0;
           e.nextEntry = 0;
         });
       },
       "JOURNAL.DAT record 13: entry of 04/01/85 is not in the date chain and not marked deleted "
       "(links 1, 1)",
       true},
      {"EntryPastLastRecord",
       [](A&, J& j) {
         // A lastRecord below the 15 records in the file is no problem in itself, since space
         // after it is allowed. It becomes one here because the entry at 13 takes records 13 to 15
         // and so crosses the limit.
         auto h = j.ReadHeader();
         h.lastRecord = 14;
         j.WriteHeader(h);
       },
       "JOURNAL.DAT record 13: the entry's 3 records run past lastRecord 14", true},
      {"TooManyComments",
       [](A&, J& j) { ChangeEntry(j, 13, [](auto& e) { e.commentCount = 4; }); },
       "JOURNAL.DAT record 13: entry of 4 comment lines; an entry has 0 to 3", false},
      {"NegativeCounts",
       [](A&, J& j) { ChangeEntry(j, 13, [](auto& e) { e.creditCount = -1; }); },
       "JOURNAL.DAT record 13: entry header with negative counts (1 debit, -1 credit, 0 "
       "comment); the records after it cannot be read",
       true},
      {"OneLineEntry",
       [](A&, J& j) {
         // The deleted entry at 13 keeps its three records: no lines and one comment.
         ChangeEntry(j, 13, [](auto& e) {
           // With no lines, the single comment fills the two records after the header, so the scan
           // still ends exactly at record 15 and finds nothing else wrong.
           e.creditCount = 0;
           e.debitCount = 0;
           e.commentCount = 1;
           // Links of 1 and 1 keep the entry marked as deleted. The row thereby shows that the
           // limits on the number of lines hold for deleted entries as well.
           e.prevEntry = 1;
           e.nextEntry = 1;
         });
       },
       "JOURNAL.DAT record 13: entry of 0 lines; an entry has 2 to 15", true},
      {"LineNamesGroupAccount",
       [](A&, J& j) { ChangeLine(j, 8, [](auto& l) { l.accountRecord = 5; }); },
       "JOURNAL.DAT record 8: line names the group account \"EXPS\" (record 5)", true},
      {"LineNamesMissingAccount",
       [](A&, J& j) { ChangeLine(j, 11, [](auto& l) { l.accountRecord = 40; }); },
       "JOURNAL.DAT record 11: line names account record 40, which does not exist", true},
      {"UnbalancedEntry",
       [](A&, J& j) { ChangeLine(j, 9, [](auto& l) { l.amount = 49.99; }); },
       "JOURNAL.DAT record 7: debits 50.00 and credits 49.99 are not equal", true},
      {"AmountAboveTheFormsLimit",
       [](A&, J& j) {
         // Debit and credit are raised together, so the entry still balances. Both lines are now
         // above the limit, by one cent each, which makes more than one problem.
         ChangeLine(j, 8, [](auto& l) { l.amount = 10000000; });
         ChangeLine(j, 9, [](auto& l) { l.amount = 10000000; });
       },
       "JOURNAL.DAT record 8: amount 10000000.00 is above 9999999.99", false},
      {"AmountWithThreeDecimals",
       [](A&, J& j) {
         // The same amount goes into both lines of the entry, so debits and credits stay equal and
         // the third decimal is what gets reported, for record 3 and again for record 4.
         ChangeLine(j, 3, [](auto& l) { l.amount = 100.005; });
         ChangeLine(j, 4, [](auto& l) { l.amount = 100.005; });
       },
       "JOURNAL.DAT record 3: amount 100.005 has more than two decimals", false},
      {"BadDeletionPolicy",
       [](A&, J& j) {
         // 7 fits the field without trouble; the check accepts 0, 1 and 2 and names any other
         // value.
         auto h = j.ReadHeader();
         h.deletionPolicy = 7;
         j.WriteHeader(h);
       },
       "JOURNAL.DAT record 1: deletionPolicy is 7, not 0, 1 or 2", true},
  };
  // The table is a static local, built on the first call and kept until the program ends, so the
  // returned reference stays valid.
  return table;
}

// Runs each row of Damages() as a test of its own. A failing row does not hide the others, and one
// row's damage cannot reach the next.
class DamageTest : public TempDirTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamageTest, IsReportedWithItsRecords) {
  tooltest::WriteSmallBook();
  {
    // The inner block ends the lifetime of both file objects before CheckBookFiles opens the same
    // files by itself. The check must see what is on disk, not what an open object may still hold.
    shared::AccountsFile accounts;
    accounts.Open();
    shared::JournalFile journal;
    journal.Open();
    GetParam().apply(accounts, journal);
  }
  const shared::BooksCheck report = tools::CheckBookFiles(".", CheckDepth::Full);
  // The expected line may stand anywhere in the report, since one damage can bring several
  // problems and their order does not matter here.
  EXPECT_TRUE(Holds(report.problems, GetParam().expected))
      << "expected: " << GetParam().expected << "\ngot:\n" << Joined(report.problems);
  if (GetParam().alone) {
    EXPECT_EQ(report.problems.size(), 1u) << Joined(report.problems);
  }
}

// The last argument supplies the test names. GoogleTest requires them to be unique within the
// suite and made of letters, digits and underscores, so a new row's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Books, DamageTest, ::testing::ValuesIn(Damages()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckTest, EmptyJournalIsSoundAndItsMarkerChecked) {
  {
    shared::AccountsFile accounts;
    accounts.Open();
    // A fresh chart holds one account, the one in record 2. That makes it the smallest sound
    // chart, and the summary below must use the singular "1 account".
    accounts.InitialiseIfNew();
    shared::JournalFile journal;
    journal.Open();
    journal.InitialiseEmpty(2);
  }
  shared::BooksCheck report = tools::CheckBookFiles(".");
  EXPECT_TRUE(report.problems.empty()) << Joined(report.problems);
  EXPECT_EQ(tools::CheckSummary(report),
            "ACCOUNTS.DAT: 1 account, JOURNAL.DAT: 0 entries, 0 problems");

  {
    shared::JournalFile journal;
    journal.Open();
    // An empty journal still has a record 2, its marker, which has to be all zero. Writing a date
    // into it leaves the header correct, so the Opening check passes and only the Full check,
    // which reads the record, finds it.
    shared::EntryHeaderRecord marker;
    marker.date = 850101;
    journal.WriteEntryHeader(2, marker);
  }
  EXPECT_TRUE(tools::CheckBookFiles(".", CheckDepth::Opening).problems.empty());
  report = tools::CheckBookFiles(".");
  EXPECT_EQ(report.problems,
            std::vector<std::string>{"JOURNAL.DAT record 2: the journal is empty (lastRecord 1), "
                                     "but the marker record is not all zero"});
}

// Deleting the last live entry must bring the journal back to the empty form with its zero marker.
// If the old header stayed in record 2, the Full check would report it.
TEST_F(CheckTest, DeletingTheOnlyEntryLeavesASoundEmptyJournal) {
  {
    shared::AccountsFile accounts;
    accounts.Open();
    accounts.InitialiseIfNew();
    shared::JournalFile journal;
    journal.Open();
    journal.InitialiseEmpty(1);
    // Both lines name account 2, the only one a fresh chart has, and the amounts are equal, so the
    // entry is sound before it is removed. Store returns the header's record number, which
    // UnlinkEntry takes.
    const int h = tooltest::Store(journal, 850101,
                                  {tooltest::Line(2, 'D', "1.00"), tooltest::Line(2, 'C', "1.00")});
    journal.UnlinkEntry(h);
  }
  const shared::BooksCheck report = tools::CheckBookFiles(".");
  EXPECT_TRUE(report.problems.empty()) << Joined(report.problems);
  EXPECT_EQ(report.entryCount, 0);
}

// Calls CheckBooks on empty byte vectors, without files. The new flags are set at both depths;
// only the problem lists differ, because a program opening the books may still set them up, while
// a full check expects finished ones.
TEST_F(CheckTest, NewFilesAreFlaggedAndAreProblemsOnlyAtFullDepth) {
  // Zero-length files: nothing was ever written into them.
  const shared::BooksCheck full = shared::CheckBooks({}, {}, CheckDepth::Full);
  EXPECT_EQ(full.problems,
            (std::vector<std::string>{
                "ACCOUNTS.DAT record 1: lastRecord is 0, but record 2 must hold the "
                "retained-earnings account",
                "JOURNAL.DAT record 1: lastRecord is 0; even an empty journal has 1"}));
  EXPECT_TRUE(full.accountsNew && full.journalNew);
  const shared::BooksCheck opening = shared::CheckBooks({}, {}, CheckDepth::Opening);
  EXPECT_TRUE(opening.problems.empty()) << Joined(opening.problems);
  EXPECT_TRUE(opening.accountsNew && opening.journalNew);
}

TEST_F(CheckTest, CountsThatRunPastTheFileStopTheScanNotTheCheck) {
  tooltest::WriteSmallBook();
  {
    shared::JournalFile journal;
    journal.Open();
    // The entry has one credit line, so the count becomes 30000 + 1 = 30001 lines, and with the
    // header 30002 records. Both messages must appear: the scan may not follow this count to look
    // for the next header.
    ChangeEntry(journal, 7, [](auto& e) { e.debitCount = 30000; });
  }
  const shared::BooksCheck report = tools::CheckBookFiles(".");
  for (const std::string line : {"JOURNAL.DAT record 7: entry of 30001 lines; an entry has 2 to 15",
                                 "JOURNAL.DAT record 7: the entry's 30002 records run past "
                                 "lastRecord 15"}) {
    EXPECT_TRUE(Holds(report.problems, line)) << line << "\n" << Joined(report.problems);
  }
}

// ---------------------------------------------------------------------------------------------
// Opening depth: one damaged header or length per row, written into the bytes of the small
// book; the Opening check names exactly that problem, and the Full check names it too.

struct Book {
  // The rows work on byte images in memory instead of open files. That lets them cut a file short
  // or give it a length that is not a whole number of records, which writing record by record
  // cannot do.
  shared::Bytes accounts;
  shared::Bytes journal;
};

// Counts in 16-bit words from the start of the file, so word 8 is at byte 16. Negative values such
// as -3 are stored as signed numbers and must come back negative in the message.
void SetWord(shared::Bytes& file, int word, int value) {
  shared::PutInt16(file, 2 * word, static_cast<std::int16_t>(value));
}

// Header words: ACCOUNTS.DAT 0 lastRecord, 1 firstByCode, 2 retainedEarningsRecord;
// JOURNAL.DAT 0 lastRecord, 1 lastEntry, 2 firstEntry, 8 deletionPolicy.
struct OpeningDamage {
  const char* name;
  std::function<void(Book&)> apply;
  std::string expected;
};

void PrintTo(const OpeningDamage& damage, std::ostream* os) { *os << damage.name; }

// The empty journal, header and marker, as InitialiseEmpty writes it.
shared::Bytes EmptyJournal() {
  // Two records of 18 zero bytes. The second is the marker and stays zero; only three words of the
  // header are filled in.
  shared::Bytes journal(2 * shared::JournalRecordLength, 0);
  SetWord(journal, 0, 1);
  // Both chain ends name record 2, the marker, although lastRecord is 1. This is the one state in
  // which they may point past lastRecord.
  SetWord(journal, 1, 2);
  SetWord(journal, 2, 2);
  return journal;
}

const std::vector<OpeningDamage>& OpeningDamages() {
  // In each row the damage must give exactly one problem at the Opening depth, so a row changes
  // one header word or one length and otherwise keeps the headers consistent.
  static const std::vector<OpeningDamage> table = {
      {"AccountsLengthNotWholeRecords", [](Book& b) { b.accounts.resize(8 * 46 + 10, 0); },
       "ACCOUNTS.DAT: file length 378 is not a whole number of 46-byte records"},
      {"AccountsLastRecordOne", [](Book& b) { SetWord(b.accounts, 0, 1); },
       "ACCOUNTS.DAT record 1: lastRecord is 1, but record 2 must hold the retained-earnings "
       "account"},
      {"AccountsHeaderOfZeroOverThreeRecords",
       [](Book& b) {
         // Three records are the least that can show this problem. A chart with lastRecord 0 and
         // no more than two records is taken for a new file, as the row NewChartBesideEntries
         // shows; with a third record it is damaged.
         b.accounts.resize(3 * 46);
         SetWord(b.accounts, 0, 0);
       },
       "ACCOUNTS.DAT record 1: lastRecord is 0, but record 2 must hold the retained-earnings "
       "account"},
      {"AccountsLastRecordBeyondFile", [](Book& b) { SetWord(b.accounts, 0, 9); },
       "ACCOUNTS.DAT record 1: lastRecord is 9, but the file holds only 8 records"},
      {"FirstByCodeZero", [](Book& b) { SetWord(b.accounts, 1, 0); },
       "ACCOUNTS.DAT record 1: firstByCode 0 is not an account record (accounts are records 2 "
       "to 8)"},
      {"FirstByCodeBeyondLastRecord", [](Book& b) { SetWord(b.accounts, 1, 9); },
       "ACCOUNTS.DAT record 1: firstByCode 9 is not an account record (accounts are records 2 "
       "to 8)"},
      {"RetainedEarningsBeyondLastRecord", [](Book& b) { SetWord(b.accounts, 2, 9); },
       "ACCOUNTS.DAT record 1: retainedEarningsRecord is 9, not 2"},
      {"RetainedEarningsNegative", [](Book& b) { SetWord(b.accounts, 2, -1); },
       "ACCOUNTS.DAT record 1: retainedEarningsRecord is -1, not 2"},
      {"JournalLengthNotWholeRecords", [](Book& b) { b.journal.resize(15 * 18 + 5, 0); },
       "JOURNAL.DAT: file length 275 is not a whole number of 18-byte records"},
      {"JournalHeaderOfZeroOverThreeRecords",
       [](Book& b) {
         // The same border as for the accounts: two journal records under a zero lastRecord still
         // pass as a new file, three do not.
         b.journal.resize(3 * 18);
         SetWord(b.journal, 0, 0);
       },
       "JOURNAL.DAT record 1: lastRecord is 0; even an empty journal has 1"},
      {"JournalLastRecordNegative", [](Book& b) { SetWord(b.journal, 0, -3); },
       "JOURNAL.DAT record 1: lastRecord is -3; even an empty journal has 1"},
      {"JournalLastRecordBeyondFile", [](Book& b) { SetWord(b.journal, 0, 16); },
       "JOURNAL.DAT record 1: lastRecord is 16, but the file holds only 15 records"},
      {"EmptyJournalWithoutItsMarker",
       [](Book& b) {
         // Starts from a sound empty journal and cuts it to 18 bytes, so that the header is
         // complete and correct and only the marker is missing.
         b.journal = EmptyJournal();
         b.journal.resize(18);
       },
       "JOURNAL.DAT record 2: the journal is empty (lastRecord 1), but the file ends before its "
       "marker record"},
      {"EmptyJournalWithFirstEntryNot2",
       [](Book& b) {
         // The small book's own journal would not do here: the rule that both ends must be 2
         // applies only while lastRecord is 1.
         b.journal = EmptyJournal();
         SetWord(b.journal, 2, 7);
       },
       "JOURNAL.DAT record 1: the journal is empty (lastRecord 1), but firstEntry is 7 and "
       "lastEntry 2, not 2 and 2"},
      {"FirstEntryZero", [](Book& b) { SetWord(b.journal, 2, 0); },
       "JOURNAL.DAT record 1: firstEntry 0 is outside the entries (records 2 to 15)"},
      {"FirstEntryBeyondLastRecord", [](Book& b) { SetWord(b.journal, 2, 16); },
       "JOURNAL.DAT record 1: firstEntry 16 is outside the entries (records 2 to 15)"},
      {"LastEntryOne", [](Book& b) { SetWord(b.journal, 1, 1); },
       "JOURNAL.DAT record 1: lastEntry 1 is outside the entries (records 2 to 15)"},
      {"DeletionPolicyThree", [](Book& b) { SetWord(b.journal, 8, 3); },
       "JOURNAL.DAT record 1: deletionPolicy is 3, not 0, 1 or 2"},
      {"EmptyChartBesideEntries", [](Book& b) { b.accounts.clear(); },
       "ACCOUNTS.DAT: the file is new, but JOURNAL.DAT holds entries (lastRecord 15) whose "
       "lines name accounts"},
      {"NewChartBesideEntries",
       [](Book& b) {
         // Cuts the chart to two records and clears only lastRecord. The other header words and
         // record 2 keep their old contents, yet the file counts as new. That is refused because
         // the journal's lines name accounts that would be gone.
         b.accounts.resize(2 * 46);
         SetWord(b.accounts, 0, 0);
       },
       "ACCOUNTS.DAT: the file is new, but JOURNAL.DAT holds entries (lastRecord 15) whose "
       "lines name accounts"},
  };
  return table;
}

class OpeningDamageTest : public TempDirTest,
                          public ::testing::WithParamInterface<OpeningDamage> {};

// The small book is written only to be read back as bytes. The damage is done to those copies and
// handed to CheckBooks directly, so the files themselves stay sound.
TEST_P(OpeningDamageTest, IsTheOneOpeningProblemAndAFullOne) {
  tooltest::WriteSmallBook();
  Book book{tooltest::FileBytes("ACCOUNTS.DAT"), tooltest::FileBytes("JOURNAL.DAT")};
  GetParam().apply(book);
  const shared::BooksCheck opening =
      shared::CheckBooks(book.accounts, book.journal, CheckDepth::Opening);
  // Compares the complete list: a second problem at this depth fails the row just as a missing one
  // does.
  EXPECT_EQ(opening.problems, std::vector<std::string>{GetParam().expected});
  const shared::BooksCheck full = shared::CheckBooks(book.accounts, book.journal, CheckDepth::Full);
  EXPECT_TRUE(Holds(full.problems, GetParam().expected)) << Joined(full.problems);
}

INSTANTIATE_TEST_SUITE_P(Headers, OpeningDamageTest, ::testing::ValuesIn(OpeningDamages()),
                         [](const auto& info) { return std::string(info.param.name); });

// Draws the line between new and damaged files: no bytes at all, or two zero records, are new and
// give no problem. A new chart is accepted beside an empty journal, because no line there needs an
// account.
TEST_F(CheckTest, OpeningTakesNewFilesForNewAndLooksNoFurtherThanTheHeaders) {
  tooltest::WriteSmallBook();
  const shared::Bytes accounts = tooltest::FileBytes("ACCOUNTS.DAT");
  const shared::Bytes journal = tooltest::FileBytes("JOURNAL.DAT");
  const shared::Bytes twoZeroRecords(2 * 46, 0), twoZeroJournalRecords(2 * 18, 0);
  const struct {
    const char* name;
    shared::Bytes accounts, journal;
    bool accountsNew, journalNew;
  } cases[] = {
      {"both empty", {}, {}, true, true},
      {"a chart of two zero records", twoZeroRecords, EmptyJournal(), true, false},
      {"a journal of two zero records", accounts, twoZeroJournalRecords, false, true},
      {"a new chart beside an empty journal", {}, EmptyJournal(), true, false},
  };
  for (const auto& c : cases) {
    const shared::BooksCheck opening = shared::CheckBooks(c.accounts, c.journal, CheckDepth::Opening);
    EXPECT_TRUE(opening.problems.empty()) << c.name << "\n" << Joined(opening.problems);
    EXPECT_EQ(opening.accountsNew, c.accountsNew) << c.name;
    EXPECT_EQ(opening.journalNew, c.journalNew) << c.name;
  }

  // Links inside the records are the Full check's business.
  shared::Bytes looping = accounts, loopingJournal = journal;
  // Records count from 1, so record 7 starts at byte 6 * 46 = 276, and its nextByCode is 41 bytes
  // further on, at 317. Likewise entry 10 starts at 9 * 18 = 162 and has nextEntry at 178.
  shared::PutInt16(looping, 6 * 46 + 41, 5);         // record 7: nextByCode 5
  shared::PutInt16(loopingJournal, 9 * 18 + 16, 7);  // record 10: nextEntry 7
  EXPECT_TRUE(shared::CheckBooks(looping, loopingJournal, CheckDepth::Opening).problems.empty());
  const shared::BooksCheck full = shared::CheckBooks(looping, loopingJournal, CheckDepth::Full);
  EXPECT_TRUE(Holds(full.problems,
                    "ACCOUNTS.DAT record 7: nextByCode 5 leads back into the code chain (a loop)"));
  EXPECT_TRUE(Holds(full.problems,
                    "JOURNAL.DAT record 10: nextEntry 7 leads back into the date chain (a loop)"));
}

// ---------------------------------------------------------------------------------------------
// The predicates the programs share.

TEST(Predicates, WellFormedCodes) {
  // A code is exactly four characters: capitals or digits from the first place on, then blanks to
  // the end. "AB" fails for want of its two blanks, "A B " because a blank stands between letters.
  for (const char* code : {"A   ", "RETE", "1000", "B1  ", "Z9Z9"})
    EXPECT_TRUE(shared::IsWellFormedCode(code)) << code;
  for (const char* code : {"    ", " A  ", "A B ", "a   ", "A-  ", "AB", "ABCDE"})
    EXPECT_FALSE(shared::IsWellFormedCode(code)) << code;
}

TEST(Predicates, PossibleEntriesFitTheFormAndTheFile) {
  auto entry = [](int debits, int credits, int comments) {
    shared::EntryHeaderRecord e;
    e.debitCount = static_cast<std::int16_t>(debits);
    e.creditCount = static_cast<std::int16_t>(credits);
    e.commentCount = static_cast<std::int16_t>(comments);
    return e;
  };
  // Each refused case breaks one rule while the file has room, except the second, where room is
  // the point. The largest entry takes 1 header, 15 lines and 3 * 2 comment records, 22 in all, so
  // from record 2 it ends at 23.
  const struct {
    shared::EntryHeaderRecord entry;
    int header, last;
    bool possible;
  } cases[] = {
      {entry(1, 1, 0), 2, 4, true},     // ends at lastRecord
      {entry(1, 1, 0), 2, 3, false},    // one record past it
      {entry(8, 7, 3), 2, 23, true},    // the largest entry
      {entry(8, 8, 0), 2, 100, false},  // 16 lines
      {entry(1, 0, 0), 2, 100, false},  // 1 line
      {entry(2, -1, 0), 2, 100, false},
      {entry(1, 1, 4), 2, 100, false},
      {entry(1, 1, -1), 2, 100, false},
      {entry(1, 1, 0), 1, 100, false},  // record 1 is the header of the file
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shared::IsPossibleEntry(c.entry, c.header, c.last), c.possible)
        << c.entry.debitCount << "+" << c.entry.creditCount << " lines, " << c.entry.commentCount
        << " comments at " << c.header << " of " << c.last;
  }
}

TEST(Predicates, RealStoredDates) {
  // Stored dates are numbers of the form YYMMDD without leading zeros: 101 is 1 January of year
  // 00, and 229 is 29 February of that year, which counts as a leap year.
  for (double d : {101.0, 991231.0, 840229.0, 229.0, 850131.0})
    EXPECT_TRUE(shared::IsValidStoredDate(d)) << d;
  // These fail on a month or day of 0, month 13, 31 April, 29 February in a common year, a
  // fraction, a seventh digit or a negative sign.
  for (double d : {0.0, 100.0, 850229.0, 850431.0, 851301.0, 850100.0, 850101.5, 1000101.0, -850101.0})
    EXPECT_FALSE(shared::IsValidStoredDate(d)) << d;
}

// Random bytes written over a sound book: both depths always finish with a report, every
// Opening problem is a Full problem, and the export either succeeds or refuses with its own
// error; none of them crashes or loops.
TEST_F(CheckTest, RandomDamageIsReportedNeverFatal) {
  // A fixed seed makes the damage the same on each run, so the round number in a failure message
  // is enough to find the case again.
  std::mt19937 random(5);
  for (int round = 0; round < 40; ++round) {
    // Both files are removed so that GenerateBook starts from nothing and no damage from the round
    // before is carried over.
    shared::DeleteFile(shared::AccountsFileName);
    shared::DeleteFile(shared::JournalFileName);
    tools::GenbookOptions options;
    options.accounts = 25;
    options.entries = 40;
    options.seed = static_cast<std::uint32_t>(round);
    tools::GenerateBook(options);
    for (const char* name : {shared::AccountsFileName, shared::JournalFileName}) {
      shared::RecordFile file;
      // The record length must suit the file, 46 bytes for accounts and 18 for the journal. Making
      // one name a std::string compares the characters and not two addresses.
      file.Open(name, name == std::string(shared::AccountsFileName) ? 46 : 18);
      const long long length = file.Length();
      for (int k = 0; k < 6; ++k) {
        // Headers are hit more often: they steer every walk.
        const long long at = random() % 3 == 0 ? random() % 18 : random() % length;
        const int record = static_cast<int>(at / file.RecordLength()) + 1;
        // Reads the record, replaces one byte and writes it back whole, so the length of the file
        // never changes. Damaged lengths are covered by the Opening rows instead.
        shared::Bytes bytes = file.Read(record);
        bytes[static_cast<std::size_t>(at % file.RecordLength())] =
            static_cast<std::uint8_t>(random());
        file.Write(record, bytes);
      }
    }
    const shared::BooksCheck opening = tools::CheckBookFiles(".", CheckDepth::Opening);
    const shared::BooksCheck full = tools::CheckBookFiles(".", CheckDepth::Full);
    // A program that refuses books on opening must be able to send the user to the full check, so
    // that check may not miss anything the quick one has named.
    for (const std::string& problem : opening.problems)
      EXPECT_TRUE(Holds(full.problems, problem)) << round << ": " << problem;
    // An ExportError is an accepted refusal and ends the attempt quietly; its handler has to stand
    // before the general one. Any other standard exception fails the round, but the remaining
    // rounds still run.
    try {
      tools::ExportBooksText(".", {tools::ExportFormat::Csv, 1900}, 20260101);
    } catch (const tools::ExportError&) {
    } catch (const std::exception& error) {
      ADD_FAILURE() << round << ": " << error.what();
    }
  }
}

}  // namespace
