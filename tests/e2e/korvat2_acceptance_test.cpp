// korvat2 in a real terminal as a user drives it: the refusal, the dialog row by row, the
// break, and the screen left behind when the program has ended.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/book.h"
#include "support/screen_rows.h"
#include "support/temp_dir.h"
#include "tmux_harness.h"

namespace {

// Drives the report program through its questions and compares whole screen rows, with expected
// texts padded so that leftover characters at the end of a row also fail. One test starts without
// books and expects a refusal, one answers every question for two chosen reports, and one
// interrupts the dialog. The final screen is read after the program has exited, so what it leaves
// behind is checked too.
std::string Row80(const std::string& text) { return support::Pad(text); }

// Every test gets its own temporary directory, which holds no books until BuildBook is called. The
// check for tmux is made in each test, as there is no SetUp.
class Korvat2AcceptanceE2e : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string Program() const { return std::string(KORVAT_BIN_DIR) + "/reports/korvat2"; }

  // CASH 3 and SALE 4, two entries in March 1987.
  void BuildBook() {
    support::Book book(1, dir_);
    book.Account("CASH", "CA", "Cash");
    book.Account("SALE", "RV", "Sales");
    // The two dates lie on either side of 3/10/87, the end date typed in the dialog test, so one
    // entry must be reported and the other left out.
    for (const char* date : {"03/05/87", "03/20/87"})
      book.Entry(date, {{"CASH", 'D', "25"}, {"SALE", 'C', "25"}});
  }

  support::TempDir temp_{"korvat2-accept"};
  const std::string dir_ = temp_.Path().string();
};

TEST_F(Korvat2AcceptanceE2e, RefusalStaysOnTheScreenAndRemovesTheEmptyFiles) {
  if (!e2e::TmuxAvailable()) GTEST_SKIP() << "no tmux";
  // BuildBook is deliberately not called: the refusal needs a directory without journal entries.
  e2e::TmuxSession t(Program(), dir_);
  ASSERT_TRUE(t.WaitForText("Press any key to continue")) << t.Dump();
  t.Type(" ");
  // Any exit status will do here; the other two tests demand 0.
  ASSERT_TRUE(t.WaitForExit(10000).has_value()) << t.Dump();
  EXPECT_EQ(t.Row(1), Row80("KORVAT2 v1.20        FINANCIAL REPORTS")) << t.Dump();
  EXPECT_EQ(t.Row(4), Row80("REPORTS CAN NOT BE PRODUCED SINCE THERE ARE NO JOURNAL ENTRIES"));
  EXPECT_EQ(t.Row(5), Row80("** BREAK **"));
  EXPECT_FALSE(std::filesystem::exists(Path("ACCOUNTS.DAT")));
  EXPECT_FALSE(std::filesystem::exists(Path("JOURNAL.DAT")));
}

TEST_F(Korvat2AcceptanceE2e, DialogRowByRowAndTheFinalScreen) {
  if (!e2e::TmuxAvailable()) GTEST_SKIP() << "no tmux";
  BuildBook();
  e2e::TmuxSession t(Program(), dir_);
  ASSERT_TRUE(t.WaitForText("Press any key to continue")) << t.Dump();
  t.Type(" ");
  const std::string menu =
      " JOURNAL (J)    BALANCE (B)    INCOME (I)    LEDGER (L)    ALL (A): ";
  ASSERT_TRUE(t.WaitForRow(2, menu)) << t.Dump();
  // Reports are picked one at a time in either case, and the Enter on an empty answer ends the
  // choice. Journal and balance are picked, so only their two files may exist at the end.
  t.Type("j");
  t.Key("Enter");
  t.Type("B");
  t.Key("Enter");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(9, "TITLE : ")) << t.Dump();
  EXPECT_EQ(t.Row(1), Row80("KORVAT2 v1.20        FINANCIAL REPORTS"));
  EXPECT_EQ(t.Row(2), Row80(menu));
  t.Type("MARCH");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(9, "BEGIN DATE : ")) << t.Dump();
  EXPECT_EQ(t.Row(5), Row80("    MARCH"));
  t.Type("3/1/87");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(10, std::string(29, ' ') + "\"Z\" IF ALL ACCOUNTS START AT ZERO : "))
      << t.Dump();
  // The file name carries the begin date as month, day and year: 3/1/87 gives BG030187.DAT. It
  // does not exist here, so the answer "z" starts all accounts at zero.
  EXPECT_EQ(t.Row(4), Row80("BG030187.DAT REQUIRED FOR STARTING ACCOUNT VALUES"));
  t.Type("z");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(9, "END DATE : ")) << t.Dump();
  EXPECT_EQ(t.Row(7), Row80("FROM 3/1/87"));
  EXPECT_EQ(t.Row(10), Row80(""));
  t.Type("3/10/87");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(9, "LINE PER PAGE : 66")) << t.Dump();
  t.Type("49");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(4, "INVALID NUMBER OF LINES")) << t.Dump();
  t.Type("55");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(9, "CLOSE EXPENSE AND REVENUE ACCOUNTS [Y/N]: N")) << t.Dump();
  EXPECT_EQ(t.Row(4), Row80(""));
  // Enter alone accepts the N on offer, while the next question offers Y and needs a typed "n" to
  // decline.
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(9, "CREATE FILE WITH STARTING VALUES FOR NEXT PERIOD [Y/N]: Y"))
      << t.Dump();
  t.Type("n");
  t.Key("Enter");
  ASSERT_EQ(t.WaitForExit(10000), 0) << t.Dump();
  EXPECT_EQ(t.Row(7), Row80("FROM 3/1/87" + std::string(3, ' ') + "TO 3/10/87" + std::string(5, ' ') +
                         "LINES  55" + std::string(11, ' ') + "CLOSE N   START N"))
      << t.Dump();
  EXPECT_EQ(t.Row(9), Row80(""));
  EXPECT_EQ(t.Row(11), Row80("FINANCIAL REPORTS COMPLETED"));
  EXPECT_TRUE(std::filesystem::exists(Path("JOURNAL.PRT")));
  EXPECT_TRUE(std::filesystem::exists(Path("BALANCE.PRT")));
  EXPECT_FALSE(std::filesystem::exists(Path("INCOME.PRT")));
  EXPECT_FALSE(std::filesystem::exists(Path("LEDGER.PRT")));
  // A file for the next period would be named after the day following the end date: 3/10/87 leads
  // to 031187.
  EXPECT_FALSE(std::filesystem::exists(Path("BG031187.DAT")));
  // Only the entry of 03/05/87 lies in the period.
  const std::string journal = e2e::detail::ReadWholeFile(Path("JOURNAL.PRT"));
  EXPECT_NE(journal.find("03/05/87"), std::string::npos);
  EXPECT_EQ(journal.find("03/20/87"), std::string::npos);
}

TEST_F(Korvat2AcceptanceE2e, CtrlCOnAQuestionEndsWithTheBreakText) {
  if (!e2e::TmuxAvailable()) GTEST_SKIP() << "no tmux";
  BuildBook();
  e2e::TmuxSession t(Program(), dir_);
  ASSERT_TRUE(t.WaitForText("Press any key to continue")) << t.Dump();
  t.Type(" ");
  ASSERT_TRUE(t.WaitForText("ALL (A)")) << t.Dump();
  t.Type("A");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(9, "TITLE : ")) << t.Dump();
  // The interrupt arrives while the title question waits. The program must still end by itself
  // with status 0, having cleared the screen down to the break text.
  t.Key("C-c");
  ASSERT_EQ(t.WaitForExit(10000), 0) << t.Dump();
  EXPECT_EQ(t.Row(1), Row80(""));
  EXPECT_EQ(t.Row(2), Row80("** BREAK **"));
  for (int r = 3; r <= 25; ++r) EXPECT_EQ(t.Row(r), Row80("")) << r;
}

}  // namespace
