// korvat2 in a real terminal: every report, closing and the next period's starting values.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shared/mbf.h"
#include "support/book.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "tmux_harness.h"

namespace {

using support::FileBytes;

// Runs a small set of books through all the reports, with closing and a file of starting values,
// and checks the figures that come out. The fixture writes five accounts and three entries; the
// test answers the dialog, waits for the program to end and then reads the printed files and the
// binary values file. The same net income of 430 has to turn up in the income report, the balance
// sheet and the next period's values.
class Korvat2FullE2eTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // RETE 2, CASH 3, SALE 4, RETN 5 (contra of SALE), RENT 6.
  void BuildBook() {
    support::Book book(1, dir_);
    book.Account("CASH", "CA", "Cash");
    book.Account("SALE", "RV", "Sales");
    book.Contra("RETN", "Sales returns", "SALE");
    book.Account("RENT", "EX", "Rent");
    // CASH ends at 700 - 20 - 250 = 430, which equals the net income because every entry passes
    // through CASH.
    book.Entry("01/15/87", {{"CASH", 'D', "700"}, {"SALE", 'C', "700"}}, {"January sales"});
    book.Entry("01/20/87", {{"RETN", 'D', "20"}, {"CASH", 'C', "20"}}, {"Returned goods"});
    book.Entry("03/01/87", {{"RENT", 'D', "250", "4"}, {"CASH", 'C', "250"}}, {"Rent"});
  }

  support::TempDir temp_{"korvat2-e2e"};
  const std::string dir_ = temp_.Path().string();
};

TEST_F(Korvat2FullE2eTest, AllReportsWithClosingAndStartingValues) {
  if (!e2e::TmuxAvailable()) GTEST_SKIP() << "no tmux";
  BuildBook();
  e2e::TmuxSession t(std::string(KORVAT_BIN_DIR) + "/reports/korvat2", dir_);
  ASSERT_TRUE(t.WaitForText("Press any key to continue")) << t.Dump();
  t.Type(" ");
  ASSERT_TRUE(t.WaitForText("ALL (A)")) << t.Dump();
  // This single choice leads straight to the title question, with no empty Enter to end the
  // selection.
  t.Type("A");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(9, "TITLE : ")) << t.Dump();
  t.Type("E2E BOOKS");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(9, "BEGIN DATE : ")) << t.Dump();
  t.Type("01/01/87");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForText("REQUIRED FOR STARTING ACCOUNT VALUES")) << t.Dump();
  t.Type("Z");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(9, "END DATE : ")) << t.Dump();
  t.Type("03/31/87");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(9, "LINE PER PAGE : ")) << t.Dump();
  // Enter alone keeps the page length on offer.
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(9, "CLOSE EXPENSE AND REVENUE ACCOUNTS")) << t.Dump();
  t.Type("Y");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(9, "CREATE FILE WITH STARTING VALUES")) << t.Dump();
  t.Type("Y");
  t.Key("Enter");

  ASSERT_EQ(t.WaitForExit(10000), 0) << t.Dump();
  EXPECT_EQ(t.Row(11), "FINANCIAL REPORTS COMPLETED" + std::string(53, ' ')) << t.Dump();

  const std::string income = FileBytes(Path("INCOME.PRT"));
  // The contra account is taken off its revenue account: 700 - 20 = 680.
  EXPECT_NE(income.find("  Less:Sales returns                        20.00 |      680.00 |"),
            std::string::npos)
      << income;
  // The rent comes off the net sales: 680 - 250 = 430.
  EXPECT_NE(income.find("         NET INCOME                               |             |      430.00 |\r\n"),
            std::string::npos)
      << income;
  const std::string balance = FileBytes(Path("BALANCE.PRT"));
  EXPECT_NE(balance.find("    Retained earnings                          |              |       430.00 |\r\n"),
            std::string::npos)
      << balance;
  const std::string journal = FileBytes(Path("JOURNAL.PRT"));
  EXPECT_NE(journal.find("CLOSE REVENUE ACCOUNTS"), std::string::npos);
  EXPECT_NE(journal.find("CLOSE EXPENSE ACCOUNTS"), std::string::npos);
  const std::string ledger = FileBytes(Path("LEDGER.PRT"));
  // This is the SALE account: closing debits the 700 it was credited with, so it ends at zero.
  EXPECT_NE(ledger.find("03/31/87      ENDING BALANCE                      700.00     700.00       0.00\r\n"),
            std::string::npos)
      << ledger;

  // The next period's file: 04/01/87 in record 1, the closed accounts at zero.
  const std::string values = FileBytes(Path("BG040187.DAT"));
  // One 8-byte number for each of records 1 to 6. The check is fatal because the loop below reads
  // 8 bytes at a time and must not run past the end.
  ASSERT_EQ(values.size(), 6u * 8u);
  std::vector<double> read;
  for (std::size_t at = 0; at < values.size(); at += 8) {
    read.push_back(shared::GetMbf(reinterpret_cast<const std::uint8_t*>(values.data() + at)));
  }
  // Record 1 holds the date as year, month, day. Credits are negative, so RETE carries the income
  // as -430 against 430 in CASH, and the values of the accounts add up to zero.
  EXPECT_EQ(read, (std::vector<double>{870401, -430, 430, 0, 0, 0}));
  // The work files must be gone once the program has ended normally.
  for (const char* name : {"A1.TEM", "J.TEM", "JRL.TEM"}) {
    EXPECT_FALSE(std::filesystem::exists(Path(name))) << name;
  }
}

}  // namespace
