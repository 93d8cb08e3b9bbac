// korvat1's journal in a real terminal: record an entry, browse to it, delete it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/tmux_harness.h"
#include "support/temp_dir.h"
#include "shared/accounts.h"
#include "shared/journal.h"

namespace {

// Takes one journal entry through its life in the real program: recorded by keystrokes, found
// again in the modify screen, then deleted. The fixture builds the program's path and skips the
// test when tmux or the executable is not there. The accounts come from the shared library
// beforehand, and after the program has exited the same library reads the journal file, so the
// test checks both the screens and the stored records. Each keystroke that opens a new screen is
// followed by a wait for that screen, since keys sent early could land in the wrong prompt.
class Korvat1JournalE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    program_ = std::string(KORVAT_BIN_DIR) + "/books/korvat1";
    if (access(program_.c_str(), X_OK) != 0) GTEST_SKIP() << "korvat1 is not built";
  }
  std::string program_;
  support::TempDir temp_{"korvat-jrn-e2e"};
  // Must stay below temp_: members are initialised in declaration order, and this one reads temp_.
  const std::string dir_ = temp_.Path().string();
};

TEST_F(Korvat1JournalE2eTest, RecordBrowseAndDeleteAnEntry) {
  int cash = 0, sale = 0;
  {
    // The block ends the life of this object before the program starts on the same file.
    shared::AccountsFile accounts;
    accounts.Open(dir_ + "/ACCOUNTS.DAT");
    accounts.InitialiseIfNew();
    cash = accounts.AddAccount("CASH", "CA", "Cash in hand", ' ', 0, 0);
    sale = accounts.AddAccount("SALE", "RV", "Sales", ' ', 0, 0);
  }
  e2e::TmuxSession t(program_, dir_);
  ASSERT_TRUE(t.WaitForText("Press any key to continue...")) << t.Dump();
  t.Type(" ");
  // Only ACCOUNTS.DAT exists so far, so the program has to ask before it makes a journal.
  ASSERT_TRUE(t.WaitForText("PRESS (E) TO EXIT TO SYSTEM OR PRESS (C) TO CREATE")) << t.Dump();
  t.Type("c");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForText("PRESS (P) TO PREVENT DELETIONS")) << t.Dump();
  t.Type("d");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForText("Press any key to continue")) << t.Dump();
  t.Type(" ");
  ASSERT_TRUE(t.WaitForText("MAIN MENU-JOURNAL ENTRIES (J)")) << t.Dump();
  t.Type("j");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(2, "  INSERT (I)    MODIFY (M):")) << t.Dump();
  t.Type("i");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(5, "DATE: ")) << t.Dump();

  // 03/15/87, CASH D 500.00, SALE C 500.00, finished with F10.
  t.Type("03/15/87");
  t.Key("Tab");
  t.Type("cash");
  t.Key("Tab");
  t.Type("d");
  t.Key("Tab");
  t.Type("500.00");
  t.Key("Tab");
  // The second Tab passes over the "#" field, which stays empty, to reach the next line's account.
  t.Key("Tab");
  t.Type("sale");
  t.Key("Tab");
  t.Type("c");
  t.Key("Tab");
  t.Type("500.00");
  t.Key("F10");
  ASSERT_TRUE(t.WaitForRow(4, "INSERT (I)    MONTHLY (M)    WEEKLY (W)    REVERSE (R):"))
      << t.Dump();
  t.Type("i");
  t.Key("Enter");
  // Stored: a fresh form follows.
  ASSERT_TRUE(t.WaitUntil([](const std::vector<std::string>& rows) {
    // The vector counts from 0, so rows[3] is screen row 4. Blanks after DATE: tell the fresh form
    // from the old one, which still shows 03/15/87.
    return rows[3].find("INSERT (I)    MONTHLY") == std::string::npos &&
           rows[4].rfind("DATE:         ", 0) == 0 && rows[5].rfind("ACCOUNT:     ", 0) == 0;
  })) << t.Dump();
  t.Key("Escape");
  ASSERT_TRUE(t.WaitForRow(2, "  INSERT (I)    MODIFY (M):")) << t.Dump();

  t.Type("m");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForText("ONLY ENTRY")) << t.Dump();
  EXPECT_EQ(t.Row(4).substr(0, 64),
            "DATE (D)   FORWARD (F)   BACKWARD (B)   CHANGE (C)   DELETE (X):");
  EXPECT_EQ(t.Row(5).substr(0, 14), "DATE: 03/15/87");
  EXPECT_EQ(t.Row(6).substr(0, 57), "ACCOUNT: CASH   DEBIT OR CREDIT: D   $: 500           #: ");
  EXPECT_EQ(t.Row(7).substr(0, 57), "ACCOUNT: SALE   DEBIT OR CREDIT: C   $: 500           #: ");
  EXPECT_EQ(t.Cursor(), (std::pair<int, int>{4, 65}));

  t.Type("x");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitUntil([](const std::vector<std::string>& rows) {
    return rows[1].rfind("  INSERT (I)    MODIFY (M):", 0) == 0 &&
           rows[4] == std::string(80, ' ');
  })) << t.Dump();
  t.Type("m");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(4, "NO ENTRIES TO MODIFY")) << t.Dump();
  t.Key("Escape");
  ASSERT_TRUE(t.WaitForText("MAIN MENU-JOURNAL ENTRIES (J)")) << t.Dump();
  t.Key("Escape");
  ASSERT_EQ(t.WaitForExit(), 0) << t.Dump();

  // The journal is empty again; the records of the deleted entry stay as dead records.
  shared::JournalFile journal;
  journal.Open(dir_ + "/JOURNAL.DAT");
  const shared::JournalHeader header = journal.ReadHeader();
  // The entry used record 2 for its header and records 3 and 4 for its lines. Deletion moves
  // lastRecord back to 1 and zeroes the date, but leaves both lines readable.
  EXPECT_EQ(header.lastRecord, 1);
  EXPECT_EQ(header.lastEntry, 2);
  EXPECT_EQ(header.firstEntry, 2);
  EXPECT_EQ(journal.ReadEntryHeader(2).date, 0.0);
  const shared::EntryLineRecord debit = journal.ReadLine(3);
  EXPECT_EQ(debit.accountRecord, cash);
  EXPECT_EQ(debit.amount, 500.0);
  EXPECT_EQ(journal.ReadLine(4).accountRecord, sale);
}

}  // namespace
