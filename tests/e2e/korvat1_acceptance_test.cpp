// korvat1 from the outside in a real terminal: the first start in an empty directory, one
// entry whose two accounts are created in-line, the break, and the bytes of both data files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "e2e/tmux_harness.h"
#include "support/file_bytes.h"
#include "support/screen_rows.h"
#include "support/temp_dir.h"

namespace {

using support::Pad;
using support::Words;

// Works through tmux keystrokes: at each new prompt the test waits until the expected text is on
// its row, then types the answer, so input does not run ahead of the program. The fixture locates
// the binary and gives the run a directory of its own, where the program also leaves its data
// files. ACCOUNTS.DAT and JOURNAL.DAT are read only after the exit, and their expected bytes
// follow from the answers typed earlier, down to the order in which the two accounts were created.
class Korvat1AcceptanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    program_ = std::string(KORVAT_BIN_DIR) + "/books/korvat1";
    if (access(program_.c_str(), X_OK) != 0) GTEST_SKIP() << "korvat1 is not built";
  }
  std::string program_;
  support::TempDir temp_{"korvat1-accept"};
  // Members are initialised in declaration order, so this one has to stay below temp_.
  const std::string dir_ = temp_.Path().string();
};

TEST_F(Korvat1AcceptanceTest, FirstEntryWithNewAccountsThenBreak) {
  e2e::TmuxSession t(program_, dir_);
  ASSERT_TRUE(t.WaitForRow(23, "  Press any key to continue...")) << t.Dump();
  EXPECT_EQ(t.Row(2), Pad(std::string(79, '*'), 80));
  t.Type("x");
  ASSERT_TRUE(t.WaitForRow(6, "PRESS (E) TO EXIT TO SYSTEM OR PRESS (C) TO CREATE JOURNAL.DAT: "))
      << t.Dump();
  // Columns count from 1: the prompt is 64 characters long with its trailing space, so the answer
  // goes in column 65.
  EXPECT_EQ(t.Cursor(), std::make_pair(6, 65));
  t.Type("C");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(10, "PRESS (P) TO PREVENT DELETIONS OF JOURNAL ENTRIES: ")) << t.Dump();
  t.Type("D");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(12, "Press any key to continue")) << t.Dump();
  t.Type("q");
  ASSERT_TRUE(t.WaitForRow(1, "KORVAT1 v1.20        MAIN MENU-JOURNAL ENTRIES (J)")) << t.Dump();
  EXPECT_EQ(t.Cursor(), std::make_pair(1, 76));
  t.Type("J");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(2, "  INSERT (I)    MODIFY (M): ")) << t.Dump();
  t.Type("I");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(5, "DATE: ")) << t.Dump();
  EXPECT_EQ(t.Cursor(), std::make_pair(5, 7));

  t.Type("03/15/87");
  t.Key("Enter");
  t.Type("cash");
  t.Key("Tab");
  t.Type("D");
  t.Key("Tab");
  t.Type("500.00");
  t.Key("Enter");  // account of line 2
  t.Type("SALE");
  t.Key("Tab");
  t.Type("c");
  t.Key("Tab");
  t.Type("500.00");
  t.Key("End");    // comment 1
  t.Type("First sale");
  t.Key("F10");
  ASSERT_TRUE(t.WaitForRow(4, "ACCOUNT CODE CASH DOES NOT EXIST PRESS N IF NEW OR PRESS C TO "
                              "CORRECT: "))
      << t.Dump();
  t.Type("n");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(4, "CASH TYPE:    CA NA CL NL OE RV EX")) << t.Dump();
  EXPECT_EQ(t.Cursor(), std::make_pair(4, 12));
  t.Type("ca");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(4, "CASH  CA  DESCRIPTION:")) << t.Dump();
  EXPECT_EQ(t.Cursor(), std::make_pair(4, 23));
  t.Type("Cash in hand");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(4, "ACCOUNT CODE SALE DOES NOT EXIST")) << t.Dump();
  t.Type("N");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(4, "SALE TYPE:")) << t.Dump();
  t.Type("RV");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(4, "SALE  RV  DESCRIPTION:")) << t.Dump();
  t.Type("Sales");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(4, "INSERT (I)    MONTHLY (M)    WEEKLY (W)    REVERSE (R): "))
      << t.Dump();
  EXPECT_EQ(t.Cursor(), std::make_pair(4, 57));
  t.Type("i");
  t.Key("Enter");
  // A fresh form: the date box empty again, the cursor on it.
  ASSERT_TRUE(t.WaitUntil([](const std::vector<std::string>& rows) {
    return rows[5].rfind("ACCOUNT:      ", 0) == 0 && rows[3] == std::string(80, ' ');
  })) << t.Dump();
  EXPECT_EQ(t.Cursor(), std::make_pair(5, 7));

  t.Key("C-c");
  auto status = t.WaitForExit();
  ASSERT_TRUE(status.has_value()) << t.Dump();
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(t.Row(1), std::string(80, ' '));
  EXPECT_EQ(t.Row(2), Pad("** BREAK **", 80));

  // ACCOUNTS.DAT: RETE, CASH (3) and SALE (4), chained CASH, RETE, SALE.
  std::string a = support::FileBytes(dir_ + "/ACCOUNTS.DAT");
  // A wrong size has to stop the test here, because substr throws when its start lies beyond the
  // end of the string.
  ASSERT_EQ(a.size(), 4u * 46);
  // Record n starts at byte (n - 1) * 46. The second word, 3, leads to CASH, and the last word of
  // each account names the next record: 3, 2, 4, then 0 to end the chain.
  EXPECT_EQ(a.substr(0, 18), Words({4, 3, 2, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(a.substr(46, 43), "RETEOE" + Pad("Retained earnings", 30) + " " + Words({0, 0, 4}));
  EXPECT_EQ(a.substr(92, 43), "CASHCA" + Pad("Cash in hand", 30) + " " + Words({0, 0, 2}));
  EXPECT_EQ(a.substr(138, 43), "SALERV" + Pad("Sales", 30) + " " + Words({0, 0, 0}));

  // JOURNAL.DAT: header, the entry at 2 with one debit, one credit and one comment.
  std::string j = support::FileBytes(dir_ + "/JOURNAL.DAT");
  ASSERT_EQ(j.size(), 6u * 18);
  EXPECT_EQ(j.substr(0, 18), Words({6, 2, 2, 0, 0, 0, 0, 0, 1}));
  // 870315 = 0xD47AB: 0.11010100011110101011 (binary) x 2^20.
  const std::string date("\0\0\0\0\xb0\x7a\x54\x94", 8);
  // The last byte, 0x94, is the exponent plus 128, so 20. The leading 1 of the fraction is not
  // stored; the sign bit takes its place, which turns 0xD4 into 0x54.
  EXPECT_EQ(j.substr(18, 18), Words({1, 1, 1}) + date + Words({0, 0}));
  // Exponent 0x89 - 0x80 = 9, and 0x7a with its leading 1 restored is 0xFA, so 250/256 x 512 =
  // 500. The explicit length keeps the zero bytes.
  const std::string amount("\0\0\0\0\0\0\x7a\x89", 8);  // 500
  EXPECT_EQ(j.substr(36, 18), Words({3}) + amount + Words({0}) + "DEBIT ");
  EXPECT_EQ(j.substr(54, 18), Words({4}) + amount + Words({0}) + "CREDIT");
  EXPECT_EQ(j.substr(72, 18), Pad("First sale", 18));
  EXPECT_EQ(j.substr(90, 18), std::string(18, ' '));
}

}  // namespace
