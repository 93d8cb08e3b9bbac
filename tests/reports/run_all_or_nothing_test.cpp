// A production run writes all or nothing: a break, a full disk at any operation, a crash at any
// operation (then the next start), a symbolic link in place of a file it writes, or a run too
// large for its working files leave every file as it was before the run.
#include <cerrno>
#include <map>

#include "crash_harness.h"
#include "reports/report_run.h"
#include "run_support.h"

namespace {

using crash_test::Files;
using rtest::Book;
using rtest::ProgramRun;

constexpr const char* AllReportsClosingAndStart =
    " A\rSAFE\r01/01/88\rZ\r03/31/88\r\rY\rY\r";

class AllOrNothing : public rtest::InTempDir {
 protected:
  // Books with a quarter of entries, two report files from earlier runs, and an earlier file
  // of the next period's starting values.
  void SetUp() override {
    rtest::InTempDir::SetUp();
    {
      Book b;
      const int cash = b.Account("CASH", "CA", "Cash");
      const int sale = b.Account("SALE", "RV", "Sales");
      const int rent = b.Account("RENT", "EX", "Rent");
      for (int month = 1; month <= 3; ++month) {
        b.Entry(880000 + month * 100 + 5, {{cash, 'D', "100"}, {sale, 'C', "100"}}, {"SALE"});
        b.Entry(880000 + month * 100 + 9, {{rent, 'D', "40", "7"}, {cash, 'C', "40"}});
      }
    }
    rtest::WriteBytes("JOURNAL.PRT", "AN EARLIER JOURNAL\r\n");
    rtest::WriteBytes("LEDGER.PRT", "");
    rtest::WriteBytes("BG040188.DAT", std::string(8, '\x01'));
    start_ = crash_test::Snapshot();
  }

  // The whole run on the test console; `production` keys are kept for its keyboard checks.
  static ProgramRun& Run(ProgramRun& run, const std::string& production = "") {
    run.con.Type(std::string(AllReportsClosingAndStart) + production);
    return run.Go();
  }

  // What a completed run leaves.
  Files After() {
    ProgramRun run;
    Run(run);
    EXPECT_EQ(run.status, 0);
    Files after = crash_test::Snapshot();
    crash_test::Put(start_);
    return after;
  }

  Files start_;
};

std::string Row80(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

TEST_F(AllOrNothing, ABreakDuringProductionLeavesEveryFileAsBefore) {
  // The run's keyboard checks, counted once (the first is the notice's).
  ProgramRun counted;
  Run(counted);
  const int checks = counted.con.polls - 1;
  ASSERT_GT(checks, 10);
  crash_test::Put(start_);

  struct Case {
    const char* name;
    int breakAt;  // the keyboard check that sees Ctrl-C
    bool keep;    // an arrow key first keeps the working files
  };
  const Case cases[] = {{"at the first entry", 1, false},
                        {"half way", checks / 2, false},
                        {"at the last check, in the ledger", checks, false},
                        {"after the keep key", checks / 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    crash_test::Put(start_);
    const int plain = c.breakAt - 1 - (c.keep ? 1 : 0);
    ProgramRun run(static_cast<std::size_t>(c.breakAt));
    run.con.Type(AllReportsClosingAndStart);
    if (c.keep) run.con.Press(console::ExtKey(console::keys::Up));
    run.con.Type(std::string(static_cast<std::size_t>(plain), 'x') + "\x03");
    run.Go();
    ASSERT_FALSE(run.scriptEnded);
    EXPECT_EQ(run.con.KeysLeft(), 0u);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.Row(2).substr(0, 11), "** BREAK **");
    Files now = crash_test::Snapshot();
    if (c.keep) {
      // The working files as the break found them; nothing else changed.
      for (const char* name : {"A1.TEM", "J.TEM"}) EXPECT_EQ(now.erase(name), 1u) << name;
      now.erase("JRL.TEM");
    }
    EXPECT_EQ(now, start_) << crash_test::Describe(now);
  }
}

TEST_F(AllOrNothing, AFullDiskAtAnyOperationEndsTheRunWithEveryFileAsBefore) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "working files kept" : "working files not kept");
    const std::string production = keep ? "0." : "";
    crash_test::Put(start_);
    ProgramRun complete(production.size());
    Run(complete, production);
    ASSERT_EQ(complete.status, 0);
    const Files after = crash_test::Snapshot();
    int failures = 0;
    for (int k = 1;; ++k) {
      SCOPED_TRACE("operation " + std::to_string(k) + " finds the disk full");
      crash_test::Put(start_);
      shared::disk::FailOnce(k, ENOSPC);
      ProgramRun run(production.size());
      Run(run, production);
      shared::disk::FailOnce(0, 0);
      ASSERT_FALSE(run.scriptEnded);
      if (run.status == 0) {
        const Files now = crash_test::Snapshot();
        EXPECT_EQ(now, after) << crash_test::Describe(now) << "\n" << crash_test::Describe(after);
        break;
      }
      ++failures;
      EXPECT_EQ(run.status, 1);
      // The file and the system's reason, on a screen of its own.
      const std::string text = run.Row(1) + run.Row(2);
      EXPECT_NE(text.find(": "), std::string::npos) << text;
      EXPECT_NE(text.find("No space left on device"), std::string::npos) << text;
      const Files now = crash_test::Snapshot();
      EXPECT_EQ(now, start_) << crash_test::Describe(now);
      ASSERT_LT(k, 500) << "the run never completed";
    }
    EXPECT_GT(failures, 10);
  }
}

TEST_F(AllOrNothing, ACrashAtAnyOperationIsUndoneByTheNextStart) {
  const Files after = After();
  int undone = 0;
  for (int k = 0;; ++k) {
    SCOPED_TRACE("the disk stops after operation " + std::to_string(k));
    crash_test::Put(start_);
    shared::disk::FailAfter(k);
    ProgramRun run;
    Run(run);
    shared::disk::FailAfter(-1);
    // A rollback file cut short was never followed by a write: it goes without a word.
    const std::string rollback = rtest::ReadBytes(reports::RunRollbackFileName);
    const bool interrupted = rollback.size() > 4 && rollback.substr(rollback.size() - 4) == "END\n";
    // The next start, before it shows anything.
    const std::optional<std::string> line = reports::RepairInterruptedRun();
    EXPECT_EQ(line.has_value(), interrupted);
    EXPECT_FALSE(rtest::Exists(reports::RunRollbackFileName));
    const Files now = crash_test::Snapshot();
    if (run.status == 0) {
      EXPECT_EQ(now, after);
      break;
    }
    if (interrupted) ++undone;
    EXPECT_TRUE(now == start_ || now == after) << crash_test::Describe(now);
    if (interrupted) {
      EXPECT_EQ(now, start_);
    }
    ASSERT_LT(k, 500) << "the run never completed";
  }
  EXPECT_GT(undone, 10);
}

TEST_F(AllOrNothing, TheNextStartSaysSoOnTheMessageRow) {
  crash_test::Put(start_);
  shared::disk::FailAfter(12);  // well into the run: the rollback file is written
  {
    ProgramRun run;
    Run(run);
  }
  shared::disk::FailAfter(-1);
  ASSERT_TRUE(rtest::Exists(reports::RunRollbackFileName));
  ProgramRun next;
  next.con.Type(" ");
  next.Go();
  ASSERT_TRUE(next.scriptEnded);  // waiting in the report menu
  EXPECT_EQ(next.Row(4), Row80(reports::RunUndoneText));
  EXPECT_EQ(next.screen.At(4, 1).color, console::ColorPair::Bright);
  EXPECT_EQ(next.screen.BeepCount(), 0);
  EXPECT_EQ(crash_test::Snapshot(), start_);
}

TEST_F(AllOrNothing, ASymbolicLinkInPlaceOfAFileTheRunWritesIsRefused) {
  for (const char* name : {"INCOME.PRT", "BG040188.DAT"}) {
    SCOPED_TRACE(name);
    crash_test::Put(start_);
    std::filesystem::remove(name);
    rtest::WriteBytes("target.txt", "NOT A REPORT");
    std::filesystem::create_symlink("target.txt", name);
    ProgramRun run;
    Run(run);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.Row(1).rfind(std::string(name) + ": is a symbolic link", 0), 0u) << run.Row(1);
    EXPECT_TRUE(std::filesystem::is_symlink(name));
    EXPECT_EQ(rtest::ReadBytes("target.txt"), "NOT A REPORT");
    std::filesystem::remove(name);
    std::filesystem::remove("target.txt");
    Files now = crash_test::Snapshot();
    Files expected = start_;
    expected.erase(name);
    EXPECT_EQ(now, expected) << crash_test::Describe(now);
  }
}

// Postings are numbered in 16 bits in J.TEM and A1.TEM, and the closing journal is a journal
// file of at most 32,767 records: a run that would pass either is refused before anything is
// written; one that reaches the limit exactly runs.
class WorkFileLimits : public rtest::InTempDir {};

TEST_F(WorkFileLimits, ARunThatWouldPassThemIsRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    int expenseAccounts;
    int entries;           // 0: as many as the expense accounts need, one line each
    const char* menu;
    const char* refusal;   // empty: the run completes
  };
  // A full journal of 2,047 entries of 15 lines gives 30,705 postings; closing n expense
  // accounts adds n lines and one retained-earnings line for every 14.
  const Case cases[] = {
      {"ledger postings reach 32767", 1924, 2047, "L\r\r", ""},
      {"ledger postings pass 32767", 1925, 2047, "L\r\r",
       "J.TEM: the ledger would list 32768 postings, but the posting file numbers at most 32767"},
      // n accounts closed take 1 + n + 4 * ceil(n / 14) records.
      {"closing journal reaches 32767 records", 25482, 0, "J\r\r", ""},
      {"closing journal passes 32767 records", 25483, 0, "J\r\r",
       "JRL.TEM: the closing entries would take 32768 records, but a journal file holds at "
       "most 32767"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(e);
    {
      rtest::MemoryBook b;
      const int cash = b.Account("CASH", "CA", "Cash");
      std::vector<int> expenses;
      for (int n = 0; n < c.expenseAccounts; ++n)
        expenses.push_back(b.Account(rtest::NumberedCode(n), "EX", "Expense"));
      const int entries = c.entries != 0 ? c.entries : (c.expenseAccounts + 13) / 14;
      std::size_t next = 0;
      for (int e = 0; e < entries; ++e) {
        std::vector<int> debits;
        while (debits.size() < 14 && (c.entries != 0 || next < expenses.size()))
          debits.push_back(expenses[next++ % expenses.size()]);
        b.Entry(880115, debits, cash, "1.00");
      }
      b.Save();
    }
    const Files before = crash_test::Snapshot();
    ProgramRun run;
    run.con.Type(std::string(" ") + c.menu + "T\r01/01/88\rZ\r03/31/88\r\rY\rN\r");
    run.Go();
    ASSERT_FALSE(run.scriptEnded);
    if (*c.refusal == '\0') {
      EXPECT_EQ(run.status, 0) << run.Row(1);
      EXPECT_EQ(run.Row(11).substr(0, 27), "FINANCIAL REPORTS COMPLETED");
      continue;
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ((run.Row(1) + run.Row(2)).rfind(c.refusal, 0), 0u) << run.Row(1) << run.Row(2);
    EXPECT_EQ(crash_test::Snapshot(), before);
  }
}

}  // namespace
