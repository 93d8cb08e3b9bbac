// korvat2 in a real terminal: every report, closing and the next period's starting values.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shared/accounts.h"
#include "shared/journal.h"
#include "shared/mbf.h"
#include "tmux_harness.h"

namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Korvat2FullE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/korvat2-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // RETE 2, CASH 3, SALE 4, RETN 5 (contra of SALE), RENT 6.
  void BuildBook() {
    shared::AccountsFile accounts;
    accounts.Open(Path("ACCOUNTS.DAT"));
    accounts.InitialiseIfNew();
    accounts.AddAccount("CASH", "CA", "Cash", ' ', 0, 0);
    accounts.AddAccount("SALE", "RV", "Sales", ' ', 0, 5);
    accounts.AddAccount("RETN", "CN", "Sales returns", ' ', 0, 4);
    accounts.AddAccount("RENT", "EX", "Rent", ' ', 0, 0);
    shared::JournalFile journal;
    journal.Open(Path("JOURNAL.DAT"));
    journal.InitialiseEmpty(1);
    int last = 0;
    const auto store = [&](double date, std::vector<shared::StoreLine> lines,
                           const std::string& comment) {
      shared::StoreInput in;
      in.date = date;
      in.lines = lines;
      in.lineCount = static_cast<int>(lines.size());
      for (const auto& l : lines) (l.side == 'D' ? in.debitCount : in.creditCount)++;
      in.comments = {comment + std::string(30 - comment.size(), ' ')};
      in.commentLines = 1;
      journal.StoreEntry(in, last);
    };
    store(870115, {{3, 'D', "700", ""}, {4, 'C', "700", ""}}, "January sales");
    store(870120, {{5, 'D', "20", ""}, {3, 'C', "20", ""}}, "Returned goods");
    store(870301, {{6, 'D', "250", "4"}, {3, 'C', "250", ""}}, "Rent");
  }

  std::string dir_;
};

TEST_F(Korvat2FullE2eTest, AllReportsWithClosingAndStartingValues) {
  if (!e2e::TmuxAvailable()) GTEST_SKIP() << "no tmux";
  BuildBook();
  e2e::TmuxSession t(std::string(KORVAT_BIN_DIR) + "/reports/korvat2", dir_);
  ASSERT_TRUE(t.WaitForText("Press any key to continue")) << t.Dump();
  t.Type(" ");
  ASSERT_TRUE(t.WaitForText("ALL (A)")) << t.Dump();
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
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(9, "CLOSE EXPENSE AND REVENUE ACCOUNTS")) << t.Dump();
  t.Type("Y");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(9, "CREATE FILE WITH STARTING VALUES")) << t.Dump();
  t.Type("Y");
  t.Key("Enter");

  ASSERT_EQ(t.WaitForExit(10000), 0) << t.Dump();
  EXPECT_EQ(t.Row(11), "FINANCIAL REPORTS COMPLETED" + std::string(53, ' ')) << t.Dump();

  const std::string income = ReadBytes(Path("INCOME.PRT"));
  EXPECT_NE(income.find("  Less:Sales returns                        20.00 |      680.00 |"),
            std::string::npos)
      << income;
  EXPECT_NE(income.find("         NET INCOME                               |             |      430.00 |\r\n"),
            std::string::npos)
      << income;
  const std::string balance = ReadBytes(Path("BALANCE.PRT"));
  EXPECT_NE(balance.find("    Retained earnings                          |              |       430.00 |\r\n"),
            std::string::npos)
      << balance;
  const std::string journal = ReadBytes(Path("JOURNAL.PRT"));
  EXPECT_NE(journal.find("CLOSE REVENUE ACCOUNTS"), std::string::npos);
  EXPECT_NE(journal.find("CLOSE EXPENSE ACCOUNTS"), std::string::npos);
  const std::string ledger = ReadBytes(Path("LEDGER.PRT"));
  EXPECT_NE(ledger.find("03/31/87      ENDING BALANCE                      700.00     700.00       0.00\r\n"),
            std::string::npos)
      << ledger;

  // The next period's file: 04/01/87 in record 1, the closed accounts at zero.
  const std::string values = ReadBytes(Path("BG040187.DAT"));
  ASSERT_EQ(values.size(), 6u * 8u);
  std::vector<double> read;
  for (std::size_t at = 0; at < values.size(); at += 8) {
    read.push_back(shared::GetMbf(reinterpret_cast<const std::uint8_t*>(values.data() + at)));
  }
  EXPECT_EQ(read, (std::vector<double>{870401, -430, 430, 0, 0, 0}));
  for (const char* name : {"A1.TEM", "J.TEM", "JRL.TEM"}) {
    EXPECT_FALSE(std::filesystem::exists(Path(name))) << name;
  }
}

}  // namespace
