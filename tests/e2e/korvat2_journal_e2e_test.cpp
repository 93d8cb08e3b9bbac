// korvat2 in a real terminal: a run that prints the journal only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/tmux_harness.h"
#include "support/book.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace {

using support::FileBytes;

// Runs the real korvat2 program in a tmux pane and checks that choosing the journal alone gives
// the right screens, the right JOURNAL.PRT and no change to the books. SetUp skips the test when
// tmux or the program cannot be run. The test writes a two-account book into dir_, answers the
// prompts one by one, waits for exit status 0, then compares screen rows and files. dir_ is taken
// from temp_, so temp_ must stay declared before it.
class Korvat2JournalE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    program_ = std::string(KORVAT_BIN_DIR) + "/reports/korvat2";
    if (access(program_.c_str(), X_OK) != 0) GTEST_SKIP() << "korvat2 is not built";
  }
  std::string program_;
  support::TempDir temp_{"korvat2-jrn-e2e"};
  const std::string dir_ = temp_.Path().string();
};

TEST_F(Korvat2JournalE2eTest, PrintsTheJournalOnly) {
  {
    support::Book book(1, dir_);
    book.Account("CASH", "CA", "Cash in hand");
    book.Account("SALE", "RV", "Sales");
    book.Entry("03/15/87", {{"CASH", 'D', "500.00"}, {"SALE", 'C', "500.00", "7"}});
  }
  const std::string journalBefore = FileBytes(dir_ + "/JOURNAL.DAT");
  const std::string accountsBefore = FileBytes(dir_ + "/ACCOUNTS.DAT");

  e2e::TmuxSession t(program_, dir_);
  ASSERT_TRUE(t.WaitForText("Press any key to continue...")) << t.Dump();
  t.Type(" ");
  ASSERT_TRUE(t.WaitForRow(2, " JOURNAL (J)    BALANCE (B)    INCOME (I)    LEDGER (L)    ALL (A):"))
      << t.Dump();
  EXPECT_EQ(t.Row(1).substr(0, 38), "KORVAT2 v1.20        FINANCIAL REPORTS");
  t.Type("j");
  t.Key("Enter");
  t.Key("Enter");
  // Most prompts from here on share row 9, so each wait must name the new prompt: typing sooner
  // could put text into the question before.
  ASSERT_TRUE(t.WaitForRow(9, "TITLE : ")) << t.Dump();
  t.Type("MY BOOKS");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(9, "BEGIN DATE : ")) << t.Dump();
  t.Type("03/01/87");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForText("\"Z\" IF ALL ACCOUNTS START AT ZERO :")) << t.Dump();
  // The file name is built from the begin date's digits: 03/01/87 gives BG030187.DAT.
  EXPECT_EQ(t.Row(4).substr(0, 50), "BG030187.DAT REQUIRED FOR STARTING ACCOUNT VALUES ");
  t.Type("z");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(9, "END DATE : ")) << t.Dump();
  t.Type("03/31/87");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(9, "LINE PER PAGE : 66")) << t.Dump();
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(9, "CLOSE EXPENSE AND REVENUE ACCOUNTS [Y/N]: N")) << t.Dump();
  t.Type("n");
  t.Key("Enter");
  // The offered answer is Y; the n typed here gives START N in the summary and leaves
  // BG040187.DAT, named for the day after 03/31/87, unwritten.
  ASSERT_TRUE(t.WaitForRow(9, "CREATE FILE WITH STARTING VALUES FOR NEXT PERIOD [Y/N]: Y"))
      << t.Dump();
  t.Type("n");
  t.Key("Enter");
  const auto status = t.WaitForExit(10000);
  ASSERT_TRUE(status.has_value()) << t.Dump();
  EXPECT_EQ(*status, 0) << t.Dump();
  EXPECT_EQ(t.Row(11).substr(0, 27), "FINANCIAL REPORTS COMPLETED") << t.Dump();
  EXPECT_EQ(t.Row(7).substr(0, 66),
            "FROM 03/01/87 TO 03/31/87    LINES  66           CLOSE N   START N");
  EXPECT_EQ(t.Row(5).substr(0, 12), "    MY BOOKS");

  const std::string rule =
      "         |    |      |                                |           |           |\r\n";
  // The debit row leaves the # column blank, while the credit row shows the 7 given in its Entry
  // line, has no date and indents the account name by two blanks.
  const std::string expected =
      "\f\r\n\r\n\r\n\r\n    MY BOOKS" + std::string(62, ' ') + "\r\n" + std::string(36, ' ') +
      "JOURNAL\r\n\r\n" +
      "Date        #   Code  Entry                            Debit       Credit\r\n" + rule +
      "03/15/87 |    | CASH |Cash in hand                    |     500.00|           |\r\n" +
      "         |   7| SALE |  Sales                         |           |     500.00|\r\n" +
      rule;
  EXPECT_EQ(FileBytes(dir_ + "/JOURNAL.PRT"), expected);
  for (const char* name : {"A1.TEM", "J.TEM", "JRL.TEM", "BG040187.DAT", "INCOME.PRT"})
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/" + name)) << name;
  EXPECT_EQ(FileBytes(dir_ + "/JOURNAL.DAT"), journalBefore);
  EXPECT_EQ(FileBytes(dir_ + "/ACCOUNTS.DAT"), accountsBefore);
}

}  // namespace
