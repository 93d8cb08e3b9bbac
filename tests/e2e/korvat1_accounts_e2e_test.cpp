// korvat1 in a real terminal: first start, a new account through the form, back out with Esc.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/tmux_harness.h"
#include "support/book.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "shared/accounts.h"
#include "shared/journal.h"

namespace {

// Exercises the accounts menu from two starting points: an empty directory, where the program has
// to create its files first, and a book prepared by support::Book, where the creation questions do
// not come up. Both tests answer a prompt only once it is on the screen, end the program with Esc
// or Ctrl-C, and look at its files after the exit. The first reads ACCOUNTS.DAT back through
// shared::AccountsFile and so compares fields, while the second compares the start and the exact
// size of the print file.
class Korvat1AccountsE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  }
  support::TempDir temp_{"korvat1-acc-e2e"};
  const std::string dir_ = temp_.Path().string();
};

TEST_F(Korvat1AccountsE2E, FirstStartAddAnAccountAndLeave) {
  const std::string program = std::string(KORVAT_BIN_DIR) + "/books/korvat1";
  // Unlike a missing tmux, which skips the test, a missing binary fails it.
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  e2e::TmuxSession t(program, dir_);
  ASSERT_TRUE(t.WaitForText("Press any key to continue...")) << t.Dump();
  t.Type(" ");
  ASSERT_TRUE(t.WaitForRow(4, "JOURNAL.DAT CAN NOT BE FOUND ON DEFAULT DRIVE/DIRECTORY"))
      << t.Dump();
  t.Type("C");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(10, "PRESS (P) TO PREVENT DELETIONS OF JOURNAL ENTRIES: ")) << t.Dump();
  t.Type("D");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(12, "Press any key to continue")) << t.Dump();
  t.Type("x");
  ASSERT_TRUE(t.WaitForRow(1, "KORVAT1 v1.20        MAIN MENU-JOURNAL ENTRIES (J)")) << t.Dump();
  t.Type("u");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(2, "  ADD (A)    MODIFY (M)    LIST (L): ")) << t.Dump();
  t.Type("a");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(5, " CODE  TYPE  DESCRIPTION")) << t.Dump();
  t.Type("cash");
  t.Key("Tab");
  t.Type("ca");
  t.Key("Tab");
  t.Type("Cash in hand");
  t.Key("F10");
  // Saved: a new empty form, cursor in the code field.
  ASSERT_TRUE(t.WaitUntil([](const std::vector<std::string>& rows) {
    return rows[5].substr(0, 20) == std::string(20, ' ');
  })) << t.Dump();
  // Leave: the form, the accounts menu, the main menu.
  t.Key("Escape");
  ASSERT_TRUE(t.WaitForRow(2, "  ADD (A)    MODIFY (M)    LIST (L): ")) << t.Dump();
  // The menu text on row 2 does not prove that the form has closed, so the next Esc also waits for
  // row 5, where the headings stood, to go blank.
  ASSERT_TRUE(t.WaitUntil([](const std::vector<std::string>& rows) {
    return rows[4] == std::string(80, ' ');
  })) << t.Dump();
  t.Key("Escape");
  ASSERT_TRUE(t.WaitUntil([](const std::vector<std::string>& rows) {
    return rows[1] == std::string(80, ' ') && rows[0].rfind("KORVAT1 v1.20", 0) == 0;
  })) << t.Dump();
  t.Key("Escape");
  // WaitForExit returns an optional, and an empty one does not equal 0, so a run without an exit
  // status fails here too.
  ASSERT_EQ(t.WaitForExit(), 0) << t.Dump();
  for (const std::string& row : t.Rows()) EXPECT_EQ(row, std::string(80, ' '));

  shared::AccountsFile accounts;
  accounts.Open(dir_ + "/ACCOUNTS.DAT", shared::RecordFile::Mode::ReadOnly);
  // Record 1 is the header and record 2 is RETE, which exists without being typed, so CASH becomes
  // record 3. It also sorts before RETE, hence the same number as first by code.
  EXPECT_EQ(accounts.ReadHeader().lastRecord, 3);
  EXPECT_EQ(accounts.ReadHeader().firstByCode, 3);
  const shared::AccountRecord cash = accounts.ReadAccount(3);
  EXPECT_EQ(cash.code, "CASH");
  EXPECT_EQ(cash.type, "CA");
  // The description comes back at its full width of 30: 12 characters and 18 blanks.
  EXPECT_EQ(cash.description, "Cash in hand" + std::string(18, ' '));
  EXPECT_EQ(cash.nextByCode, 2);
  // Two records of 18 bytes, although no entry was made.
  EXPECT_EQ(std::filesystem::file_size(dir_ + "/JOURNAL.DAT"), 36u);
}

// A listing of 19 accounts in a real terminal: the page prompt on row 4 with the cursor in its
// cell, Enter as the first answer shows the second page, and the print file gets every line.
TEST_F(Korvat1AccountsE2E, ListingStopsAtThePageEndAndSavesEveryLine) {
  const std::string program = std::string(KORVAT_BIN_DIR) + "/books/korvat1";
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  support::Book book(1, dir_);
  for (int i = 1; i <= 18; ++i) {
    // The leading zero keeps alphabetical order equal to numeric order; without it A10 would sort
    // before A2 and the page checks below would not hold.
    const std::string code = "A" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    book.Account(code, "CA", "Account " + code);
  }
  e2e::TmuxSession t(program, dir_);
  ASSERT_TRUE(t.WaitForText("Press any key to continue...")) << t.Dump();
  t.Type(" ");
  ASSERT_TRUE(t.WaitForRow(1, "KORVAT1 v1.20        MAIN MENU-JOURNAL ENTRIES (J)")) << t.Dump();
  t.Type("U");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(2, "  ADD (A)    MODIFY (M)    LIST (L): ")) << t.Dump();
  t.Type("L");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(5, "LIST BY ALPHABET (A)    GROUP ACCOUNTS (G)    TYPE (T): ")) << t.Dump();
  t.Type("A");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(5, "LIST BY ALPHABET START AT: ")) << t.Dump();
  // With nothing typed as the starting code, the listing begins at the first account, A01.
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForText("SAVE LISTING?   YES(Y)    NO(N): ")) << t.Dump();
  t.Type("Y");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(4, "  MORE (M)    END (E)    CONTINUE WITHOUT STOPPING (C): ")) << t.Dump();
  EXPECT_EQ(t.Row(6).rfind(" CODE  TYPE  DESCRIPTION", 0), 0u) << t.Dump();
  EXPECT_EQ(t.Row(7).rfind(" A01    CA   Account A01", 0), 0u) << t.Dump();
  // Rows 7 to 23 hold 17 accounts, which leaves A18 and RETE for the second page.
  EXPECT_EQ(t.Row(23).rfind(" A17    CA   Account A17", 0), 0u) << t.Dump();
  EXPECT_EQ(t.Cursor(), std::make_pair(4, 57));
  t.Key("Enter");  // Enter as the first key answers M
  // The prompt on row 5 was already shown before the listing, so row 7 is awaited first: A18 in
  // place of A01 proves that the second page is up.
  ASSERT_TRUE(t.WaitForRow(7, " A18    CA   Account A18")) << t.Dump();
  ASSERT_TRUE(t.WaitForRow(5, "LIST BY ALPHABET START AT: ")) << t.Dump();
  EXPECT_EQ(t.Row(8).rfind(" RETE   OE   Retained earnings", 0), 0u) << t.Dump();
  EXPECT_EQ(t.Row(9), std::string(80, ' '));
  EXPECT_EQ(t.Row(4), std::string(80, ' '));
  EXPECT_EQ(t.Cursor(), std::make_pair(5, 28));
  t.Key("C-c");
  ASSERT_EQ(t.WaitForExit(), 0) << t.Dump();
  EXPECT_EQ(t.Row(2).rfind("** BREAK **", 0), 0u) << t.Dump();

  const std::string printed = support::FileBytes(dir_ + "/ACCOUNTS.PRT");
  EXPECT_EQ(printed.rfind("\r\n\r\n CODE  TYPE  DESCRIPTION", 0), 0u);
  // The 19 account lines take 58 bytes each, 1102 in all, after 68 bytes at the top, which makes
  // 1170. A heading repeated for the second page or a saved page prompt would break this sum.
  EXPECT_EQ(printed.size(), 4u + 62 + 2 + 19 * 58);
}

}  // namespace
