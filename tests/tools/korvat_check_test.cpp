// korvat-check, the program: a sound book passes untouched, damage is printed with status 1,
// usage and file errors give status 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book_fixture.h"
#include "shared/accounts.h"
#include "shared/journal.h"
#include "tools/genbook.h"

namespace {

using tooltest::RunTool;
using tooltest::TempDirTest;

class CheckProgramTest : public TempDirTest {};

TEST_F(CheckProgramTest, PassesSoundGeneratedBookWithoutChangingIt) {
  tools::GenbookOptions options;
  options.accounts = 60;
  options.entries = 150;
  options.seed = 11;
  tools::GenerateBook(options);
  // The raw bytes are kept and compared after the run, so even a rewrite that leaves the book
  // sound would be noticed.
  const std::string accountsBefore = tooltest::ReadBytes("ACCOUNTS.DAT");
  const std::string journalBefore = tooltest::ReadBytes("JOURNAL.DAT");

  const auto run = RunTool("korvat-check", Dir());
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "ACCOUNTS.DAT: 60 accounts, JOURNAL.DAT: 150 entries, 0 problems\n");
  EXPECT_EQ(tooltest::ReadBytes("ACCOUNTS.DAT"), accountsBefore);
  EXPECT_EQ(tooltest::ReadBytes("JOURNAL.DAT"), journalBefore);

  // The current directory is the default.
  const auto here = RunTool("korvat-check", "");
  // This run names no directory, so it must find the same book in the current one. Equal output
  // also shows that the report does not mention the directory.
  EXPECT_EQ(here.status, 0);
  EXPECT_EQ(here.out, run.out);
}

TEST_F(CheckProgramTest, ReportsDamageWithStatus1) {
  tooltest::WriteSmallBook();
  {
    shared::AccountsFile accounts;
    accounts.Open();
    auto group = accounts.ReadAccount(5);
    // Records 6 and 7 are the two members of this group, so a stored count of 3 contradicts them.
    // One wrong field gives one problem, and the summary must use the singular.
    group.groupLink = 3;
    accounts.WriteAccount(5, group);
  }
  const auto run = RunTool("korvat-check", Dir());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "ACCOUNTS.DAT record 5: member count 3, but 2 accounts name it as their group\n"
            "ACCOUNTS.DAT: 7 accounts, JOURNAL.DAT: 3 entries, 1 problem\n");
}

TEST_F(CheckProgramTest, ReportsADamagedLengthAndHeaderTogether) {
  tooltest::WriteSmallBook();
  {
    shared::JournalFile journal;
    journal.Open();
    auto header = journal.ReadHeader();
    // With no first entry, the date chain is empty. The header's lastEntry and the three live
    // entries then all contradict it, which adds four problems to this one.
    header.firstEntry = 0;
    journal.WriteHeader(header);
  }
  {
    // Appending two bytes gives 8 * 46 + 2 = 370. The complete records before them stay readable,
    // so the summary still counts 7 accounts.
    std::ofstream tail("ACCOUNTS.DAT", std::ios::binary | std::ios::app);
    tail << "xx";
  }
  const auto run = RunTool("korvat-check", Dir());
  EXPECT_EQ(run.status, 1);
  // Expects the length, the header and the consequences in one report: 1 + 1 + 1 + 3 = 6 problems.
  // The count of 0 entries follows from the empty chain, not from the records present.
  EXPECT_EQ(run.out,
            "ACCOUNTS.DAT: file length 370 is not a whole number of 46-byte records\n"
            "JOURNAL.DAT record 1: firstEntry 0 is outside the entries (records 2 to 15)\n"
            "JOURNAL.DAT record 1: lastEntry is 10, but the date chain ends at no entry\n"
            "JOURNAL.DAT record 2: entry of 03/01/85 is not in the date chain and not marked "
            "deleted (links 1, 1)\n"
            "JOURNAL.DAT record 7: entry of 01/15/85 is not in the date chain and not marked "
            "deleted (links 1, 1)\n"
            "JOURNAL.DAT record 10: entry of 03/01/85 is not in the date chain and not marked "
            "deleted (links 1, 1)\n"
            "ACCOUNTS.DAT: 7 accounts, JOURNAL.DAT: 0 entries, 6 problems\n");
}

TEST_F(CheckProgramTest, UsageAndFileErrorsGiveStatus2) {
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
    // Error output is thrown away, so the comparison covers standard output alone. It must stay
    // empty when the status is 2.
    const auto run = RunTool("korvat-check", c.arguments + " 2>/dev/null");
    EXPECT_EQ(run.status, c.status) << c.arguments;
    EXPECT_EQ(run.out, c.out) << c.arguments;
  }
  const auto help = RunTool("korvat-check", "--help");
  EXPECT_EQ(help.status, 0);
  // Searching backwards from position 0 can match only at the very start, so this tests the first
  // line and leaves the rest of the help text free to change.
  EXPECT_EQ(help.out.rfind("Usage: korvat-check [DIR]\n", 0), 0u) << help.out;
}

}  // namespace
