// korvat-check: a sound book passes untouched; each kind of damage is named with its records.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "book_fixture.h"
#include "shared/accounts.h"
#include "shared/journal.h"
#include "shared/mbf.h"
#include "tools/check.h"
#include "tools/export.h"
#include "tools/genbook.h"

namespace {

using tooltest::RunTool;
using tooltest::TempDirTest;

class CheckTest : public TempDirTest {};

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

TEST_F(CheckTest, SmallBookIsSoundAndCounted) {
  tooltest::WriteSmallBook();
  const tools::CheckReport report = tools::CheckBooks(".");
  EXPECT_TRUE(report.problems.empty()) << Joined(report.problems);
  EXPECT_EQ(tools::CheckSummary(report),
            "ACCOUNTS.DAT: 7 accounts, JOURNAL.DAT: 3 entries, 0 problems");
}

TEST_F(CheckTest, ProgramPassesSoundGeneratedBookWithoutChangingIt) {
  tools::GenbookOptions options;
  options.accounts = 60;
  options.entries = 150;
  options.seed = 11;
  tools::GenerateBook(options);
  const std::string accountsBefore = tooltest::ReadBytes("ACCOUNTS.DAT");
  const std::string journalBefore = tooltest::ReadBytes("JOURNAL.DAT");

  const auto run = RunTool("korvat-check", Dir());
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "ACCOUNTS.DAT: 60 accounts, JOURNAL.DAT: 150 entries, 0 problems\n");
  EXPECT_EQ(tooltest::ReadBytes("ACCOUNTS.DAT"), accountsBefore);
  EXPECT_EQ(tooltest::ReadBytes("JOURNAL.DAT"), journalBefore);

  // The current directory is the default.
  const auto here = RunTool("korvat-check", "");
  EXPECT_EQ(here.status, 0);
  EXPECT_EQ(here.out, run.out);
}

struct Damage {
  const char* name;
  std::function<void(shared::AccountsFile&, shared::JournalFile&)> apply;
  std::string expected;  // one line of the report
  bool alone;            // the only problem found
};

void PrintTo(const Damage& damage, std::ostream* os) { *os << damage.name; }

void ChangeAccount(shared::AccountsFile& a, int r,
                   const std::function<void(shared::AccountRecord&)>& change) {
  auto rec = a.ReadAccount(r);
  change(rec);
  a.WriteAccount(r, rec);
}

void ChangeEntry(shared::JournalFile& j, int r,
                 const std::function<void(shared::EntryHeaderRecord&)>& change) {
  auto rec = j.ReadEntryHeader(r);
  change(rec);
  j.WriteEntryHeader(r, rec);
}

void ChangeLine(shared::JournalFile& j, int r,
                const std::function<void(shared::EntryLineRecord&)>& change) {
  auto rec = j.ReadLine(r);
  change(rec);
  j.File().Write(r, rec.Encode());
}

const std::vector<Damage>& Damages() {
  using A = shared::AccountsFile;
  using J = shared::JournalFile;
  static const std::vector<Damage> table = {
      {"CodeChainLoop",
       [](A& a, J&) { ChangeAccount(a, 7, [](auto& r) { r.nextByCode = 5; }); },
       "ACCOUNTS.DAT record 7: nextByCode 5 leads back into the code chain (a loop)", true},
      {"CodeChainSkipsAccount",
       [](A& a, J&) { ChangeAccount(a, 5, [](auto& r) { r.nextByCode = 2; }); },
       "ACCOUNTS.DAT record 6: account \"RENT\" is not in the code chain", true},
      {"CodeChainOutOfOrder",
       [](A& a, J&) {
         auto h = a.ReadHeader();
         h.firstByCode = 3;
         a.WriteHeader(h);
         ChangeAccount(a, 3, [](auto& r) { r.nextByCode = 4; });
         ChangeAccount(a, 4, [](auto& r) { r.nextByCode = 5; });
       },
       "ACCOUNTS.DAT records 3 and 4: the code chain has \"CASH\" before \"ALLW\", out of code "
       "order",
       true},
      {"FirstByCodeOutsideFile",
       [](A& a, J&) {
         auto h = a.ReadHeader();
         h.firstByCode = 99;
         a.WriteHeader(h);
       },
       "ACCOUNTS.DAT record 1: firstByCode 99 is not an account record (accounts are records 2 "
       "to 8)",
       false},
      {"RetainedEarningsNotRecord2",
       [](A& a, J&) {
         auto h = a.ReadHeader();
         h.retainedEarningsRecord = 3;
         a.WriteHeader(h);
       },
       "ACCOUNTS.DAT record 1: retainedEarningsRecord is 3, not 2", true},
      {"LastRecordBeyondFile",
       [](A& a, J&) {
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
       [](A& a, J&) {
         ChangeAccount(a, 3, [](auto& r) { r.type = "CN"; });
       },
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
      {"ChainReachesDeletedEntry",
       [](A&, J& j) {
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
         auto h = j.ReadHeader();
         h.lastEntry = 2;
         j.WriteHeader(h);
       },
       "JOURNAL.DAT record 1: lastEntry is 2, but the date chain ends at entry 10", true},
      {"LiveEntryOutsideChain",
       [](A&, J& j) {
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
         auto h = j.ReadHeader();
         h.lastRecord = 14;
         j.WriteHeader(h);
       },
       "JOURNAL.DAT record 13: the entry's 3 records run past lastRecord 14", true},
      {"TooManyComments",
       [](A&, J& j) { ChangeEntry(j, 13, [](auto& e) { e.commentCount = 4; }); },
       "JOURNAL.DAT record 13: entry of 4 comment lines; an entry has 0 to 3", false},
      {"OneLineEntry",
       [](A&, J& j) {
         // The deleted entry at 13 keeps its three records: no lines and one comment.
         ChangeEntry(j, 13, [](auto& e) {
           e.creditCount = 0;
           e.debitCount = 0;
           e.commentCount = 1;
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
      {"AmountWithThreeDecimals",
       [](A&, J& j) {
         ChangeLine(j, 3, [](auto& l) { l.amount = 100.005; });
         ChangeLine(j, 4, [](auto& l) { l.amount = 100.005; });
       },
       "JOURNAL.DAT record 3: amount 100.005 has more than two decimals", false},
      {"BadDeletionPolicy",
       [](A&, J& j) {
         auto h = j.ReadHeader();
         h.deletionPolicy = 7;
         j.WriteHeader(h);
       },
       "JOURNAL.DAT record 1: deletionPolicy is 7, not 0, 1 or 2", true},
  };
  return table;
}

class DamageTest : public TempDirTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamageTest, IsReportedWithItsRecords) {
  tooltest::WriteSmallBook();
  {
    shared::AccountsFile accounts;
    accounts.Open();
    shared::JournalFile journal;
    journal.Open();
    GetParam().apply(accounts, journal);
  }
  const tools::CheckReport report = tools::CheckBooks(".");
  EXPECT_NE(std::find(report.problems.begin(), report.problems.end(), GetParam().expected),
            report.problems.end())
      << "expected: " << GetParam().expected << "\ngot:\n" << Joined(report.problems);
  if (GetParam().alone) {
    EXPECT_EQ(report.problems.size(), 1u) << Joined(report.problems);
  }
}

INSTANTIATE_TEST_SUITE_P(Books, DamageTest, ::testing::ValuesIn(Damages()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckTest, ProgramReportsDamageWithStatus1) {
  tooltest::WriteSmallBook();
  {
    shared::AccountsFile accounts;
    accounts.Open();
    ChangeAccount(accounts, 5, [](auto& r) { r.groupLink = 3; });
  }
  const auto run = RunTool("korvat-check", Dir());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "ACCOUNTS.DAT record 5: member count 3, but 2 accounts name it as their group\n"
            "ACCOUNTS.DAT: 7 accounts, JOURNAL.DAT: 3 entries, 1 problem\n");
}

TEST_F(CheckTest, EmptyJournalIsSoundAndItsMarkerChecked) {
  {
    shared::AccountsFile accounts;
    accounts.Open();
    accounts.InitialiseIfNew();
    shared::JournalFile journal;
    journal.Open();
    journal.InitialiseEmpty(2);
  }
  tools::CheckReport report = tools::CheckBooks(".");
  EXPECT_TRUE(report.problems.empty()) << Joined(report.problems);
  EXPECT_EQ(tools::CheckSummary(report),
            "ACCOUNTS.DAT: 1 account, JOURNAL.DAT: 0 entries, 0 problems");

  {
    shared::JournalFile journal;
    journal.Open();
    shared::EntryHeaderRecord marker;
    marker.date = 850101;
    journal.WriteEntryHeader(2, marker);
  }
  report = tools::CheckBooks(".");
  ASSERT_EQ(report.problems.size(), 1u) << Joined(report.problems);
  EXPECT_EQ(report.problems[0],
            "JOURNAL.DAT record 2: the journal is empty (lastRecord 1), but the marker record is "
            "not all zero");
}

TEST_F(CheckTest, DeletingTheOnlyEntryLeavesASoundEmptyJournal) {
  {
    shared::AccountsFile accounts;
    accounts.Open();
    accounts.InitialiseIfNew();
    shared::JournalFile journal;
    journal.Open();
    journal.InitialiseEmpty(1);
    const int h = tooltest::Store(journal, 850101,
                                  {tooltest::Line(2, 'D', "1.00"), tooltest::Line(2, 'C', "1.00")});
    journal.UnlinkEntry(h);
  }
  const tools::CheckReport report = tools::CheckBooks(".");
  EXPECT_TRUE(report.problems.empty()) << Joined(report.problems);
  EXPECT_EQ(report.entryCount, 0);
}

TEST_F(CheckTest, UninitialisedFilesAreProblemsNotCrashes) {
  // Zero-length files: nothing was ever written into them.
  { std::ofstream a("ACCOUNTS.DAT"), j("JOURNAL.DAT"); }
  const tools::CheckReport report = tools::CheckBooks(".");
  EXPECT_EQ(report.problems,
            (std::vector<std::string>{
                "ACCOUNTS.DAT record 1: lastRecord is 0, but record 2 must hold the "
                "retained-earnings account",
                "JOURNAL.DAT record 1: lastRecord is 0; even an empty journal has 1"}));
}

TEST_F(CheckTest, CountsThatRunPastTheFileStopTheScanNotTheCheck) {
  tooltest::WriteSmallBook();
  {
    shared::JournalFile journal;
    journal.Open();
    ChangeEntry(journal, 7, [](auto& e) { e.debitCount = 30000; });
  }
  const tools::CheckReport report = tools::CheckBooks(".");
  const std::vector<std::string> expected = {
      "JOURNAL.DAT record 7: entry of 30001 lines; an entry has 2 to 15",
      "JOURNAL.DAT record 7: the entry's 30002 records run past lastRecord 15",
  };
  for (const auto& line : expected) {
    EXPECT_NE(std::find(report.problems.begin(), report.problems.end(), line),
              report.problems.end())
        << line << "\n" << Joined(report.problems);
  }
}

TEST_F(CheckTest, ProgramUsageAndFileErrorsGiveStatus2) {
  struct Case {
    std::string arguments;
    int status;
    std::string out;
  };
  const std::vector<Case> cases = {
      {"/nonexistent/korvat-books", 2, ""},
      {Dir(), 2, ""},  // an empty directory: no ACCOUNTS.DAT
      {"--frobnicate", 2, ""},
      {"-x", 2, ""},
      {Dir() + " " + Dir(), 2, ""},
      {"--version", 0, "korvat-check 1.20\n"},
  };
  for (const auto& c : cases) {
    const auto run = RunTool("korvat-check", c.arguments + " 2>/dev/null");
    EXPECT_EQ(run.status, c.status) << c.arguments;
    EXPECT_EQ(run.out, c.out) << c.arguments;
  }
  const auto help = RunTool("korvat-check", "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: korvat-check [DIR]\n", 0), 0u) << help.out;
}

}  // namespace

namespace {

// Random bytes written over a sound book: the check always finishes with a report, and the
// export either succeeds or refuses with its own error; neither crashes nor loops.
TEST_F(CheckTest, RandomDamageIsReportedNeverFatal) {
  std::mt19937 random(5);
  for (int round = 0; round < 40; ++round) {
    shared::DeleteFile(shared::AccountsFileName);
    shared::DeleteFile(shared::JournalFileName);
    tools::GenbookOptions options;
    options.accounts = 25;
    options.entries = 40;
    options.seed = static_cast<std::uint32_t>(round);
    tools::GenerateBook(options);
    for (const char* name : {shared::AccountsFileName, shared::JournalFileName}) {
      shared::RecordFile file;
      file.Open(name, name == std::string(shared::AccountsFileName) ? 46 : 18);
      const long long length = file.Length();
      for (int k = 0; k < 6; ++k) {
        // Headers are hit more often: they steer every walk.
        const long long at = random() % 3 == 0 ? random() % 18 : random() % length;
        const int record = static_cast<int>(at / file.RecordLength()) + 1;
        shared::Bytes bytes = file.Read(record);
        bytes[static_cast<std::size_t>(at % file.RecordLength())] =
            static_cast<std::uint8_t>(random());
        file.Write(record, bytes);
      }
    }
    EXPECT_NO_THROW(tools::CheckBooks(".")) << round;
    try {
      tools::ExportBooksText(".", {tools::ExportFormat::Csv, 1900});
    } catch (const tools::ExportError&) {
    } catch (const std::exception& error) {
      ADD_FAILURE() << round << ": " << error.what();
    }
  }
}

}  // namespace
