// KORVAT2 start-up checks, the refusal screen and the report menu's selection rules.
#include <functional>

#include "run_support.h"

namespace {

using console::ColorPair;
using rtest::Book;
using rtest::Exists;
using rtest::ProgramRun;

// Adds nothing to the base; the name groups the tests, each in an empty directory of its own.
class StartupTest : public rtest::InTempDir {};

// A book with two accounts and one entry.
void SmallBook() {
  // One account besides retained earnings and one journal entry are what the start-up checks ask
  // for, so this book gets a run as far as the menu.
  Book b;
  const int cash = b.Account("CASH", "CA", "Cash");
  const int sale = b.Account("SALE", "RV", "Sales");
  b.Entry(870315, {{cash, 'D', "500"}, {sale, 'C', "500"}});
}

// For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
// For "AB  " it gives 1, and two characters are kept.
std::string Trim(const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

TEST_F(StartupTest, RefusalsShowTheirTextAndKeepUserFiles) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    const char* text;
    // Whether each file should exist after the run. False also covers files that were there but
    // empty, and missing ones that the program must not leave behind newly made.
    bool accountsAfter, journalAfter;
  };
  // Two of these strings make an accounts file of header and one record, in which the header's
  // count is zero.
  const std::string zeros46(46, '\0');
  const Case cases[] = {
      {"both missing", [] {}, reports::NoJournalText, false, false},
      {"both empty",
       [] {
         // Files of no length are treated like missing ones: the refusal is the same and neither
         // remains afterwards.
         rtest::WriteBytes("ACCOUNTS.DAT", "");
         rtest::WriteBytes("JOURNAL.DAT", "");
       },
       reports::NoJournalText, false, false},
      {"accounts missing",
       [] {
         SmallBook();
         std::filesystem::remove("ACCOUNTS.DAT");
       },
       reports::NoAccountsText, false, true},
      {"only retained earnings",
       [] {
         Book b;
         // Record 2 is the retained earnings account that a new book starts with. Posting both
         // sides to it gives the journal an entry while the chart has no account of the user's.
         b.Entry(870315, {{2, 'D', "1"}, {2, 'C', "1"}});
       },
       reports::NoAccountsText, true, true},
      {"journal without entries",
       [] {
         Book b;
         b.Account("CASH", "CA", "Cash");
       },
       reports::NoJournalText, true, true},
      // Beside a journal of entries the same chart is damaged books (damaged_files_test).
      {"accounts header counts no record",
       [zeros46] {
         Book b;
         // The book is closed before its file is replaced, so that it no longer holds ACCOUNTS.DAT
         // open when the zeros are written.
         b.Close();
         rtest::WriteBytes("ACCOUNTS.DAT", zeros46 + zeros46);
       },
       reports::NoAccountsText, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one directory, so the files of the previous case have to go first. remove
    // does not mind a file that is absent.
    std::filesystem::remove("ACCOUNTS.DAT");
    std::filesystem::remove("JOURNAL.DAT");
    c.setUp();
    // A missing file reads as an empty string, so these lines work for every case; the values are
    // used only where the file should remain.
    const std::string accountsBefore = rtest::ReadBytes("ACCOUNTS.DAT");
    const std::string journalBefore = rtest::ReadBytes("JOURNAL.DAT");
    ProgramRun run;
    run.con.Type(" ");
    run.Go();
    // The single key answers the notice. The program then has to end by itself, without waiting
    // for another.
    EXPECT_FALSE(run.scriptEnded);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(Trim(run.Row(1)), "KORVAT2 v1.20        FINANCIAL REPORTS");
    EXPECT_EQ(run.screen.At(1, 1).color, ColorPair::Normal);
    // "FINANCIAL REPORTS" has 17 letters and starts in column 22, so the reverse stretch ends in
    // column 38. Checking 1 and 39 as well catches a stretch that is too long at either side.
    EXPECT_EQ(run.screen.At(1, 22).color, ColorPair::Reverse);
    EXPECT_EQ(run.screen.At(1, 38).color, ColorPair::Reverse);
    EXPECT_EQ(run.screen.At(1, 39).color, ColorPair::Normal);
    EXPECT_EQ(Trim(run.Row(4)), c.text);
    EXPECT_EQ(run.screen.At(4, 1).color, ColorPair::Bright);
    EXPECT_EQ(Trim(run.Row(5)), "** BREAK **");
    EXPECT_EQ(run.screen.At(5, 1).color, ColorPair::Reverse);
    // The colour in force must be back to normal, or whatever is written after the program would
    // appear in reverse.
    EXPECT_EQ(run.screen.Color(), ColorPair::Normal);
    EXPECT_EQ(Exists("ACCOUNTS.DAT"), c.accountsAfter);
    EXPECT_EQ(Exists("JOURNAL.DAT"), c.journalAfter);
    // Whatever stays is unchanged.
    if (c.accountsAfter) {
      EXPECT_EQ(rtest::ReadBytes("ACCOUNTS.DAT"), accountsBefore);
    }
    if (c.journalAfter) {
      EXPECT_EQ(rtest::ReadBytes("JOURNAL.DAT"), journalBefore);
    }
  }
}

// The five items of the menu line, by their first column on row 2.
constexpr int JournalCol = 2, BalanceCol = 17, IncomeCol = 32, LedgerCol = 46, AllCol = 60;

TEST_F(StartupTest, MenuSelectionRules) {
  SmallBook();
  struct Case {
    const char* keys;
    // True when the run gets past the menu to the questions; the five flags after it tell which
    // items are shown in reverse at that point.
    bool toParameters;
    bool journal, balance, income, ledger, all;
  };
  const Case cases[] = {
      {"\r", false, false, false, false, false, false},
      {"J\r", false, true, false, false, false, false},
      {"J\rB\r\r", true, true, true, false, false, false},
      {"j\r\r", true, true, false, false, false, false},
      {"L\rI\rB\rJ\r", true, true, true, true, true, true},
      {"A\r", true, true, true, true, true, true},
      {"I\rI\r\r", true, false, false, true, false, false},
      {"X\r", false, false, false, false, false, false},
      {"B\b\rL\r\r", true, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ProgramRun run;
    run.con.Type(std::string(" ") + c.keys);
    run.Go();
    // The script runs out in every case, either in the menu or at the title question; row 9 tells
    // the two apart.
    ASSERT_TRUE(run.scriptEnded);
    EXPECT_EQ(run.Row(9).rfind("TITLE : ", 0) == 0, c.toParameters);
    EXPECT_EQ(Trim(run.Row(2)),
              " JOURNAL (J)    BALANCE (B)    INCOME (I)    LEDGER (L)    ALL (A):");
    auto color = [](bool on) { return on ? ColorPair::Reverse : ColorPair::Normal; };
    EXPECT_EQ(run.screen.At(2, JournalCol).color, color(c.journal));
    // Column 27 is the closing bracket of "BALANCE (B)", and column 66 below is that of "ALL (A)".
    // Testing the last cell of these two shows that the highlight covers the whole item.
    EXPECT_EQ(run.screen.At(2, BalanceCol + 10).color, color(c.balance));
    EXPECT_EQ(run.screen.At(2, IncomeCol).color, color(c.income));
    EXPECT_EQ(run.screen.At(2, LedgerCol).color, color(c.ledger));
    EXPECT_EQ(run.screen.At(2, AllCol + 6).color, color(c.all));
    EXPECT_EQ(run.screen.At(2, JournalCol + 11).color, ColorPair::Normal);  // the blanks
    EXPECT_EQ(run.screen.At(2, AllCol + 7).color, ColorPair::Normal);       // ": "
  }
}

TEST_F(StartupTest, MenuWaitsInAReverseCellAfterTheLine) {
  SmallBook();
  ProgramRun run;
  run.con.Type(" ");
  run.Go();
  ASSERT_TRUE(run.scriptEnded);
  // The last snapshot is the wait at which the script ran out, here the menu's first one.
  const console::Snapshot& menu = run.con.Snapshots().back();
  EXPECT_EQ(menu.row, 2);
  EXPECT_EQ(menu.col, 69);
  // Cells are counted from 0 and screen positions from 1, so [1][68] is row 2, column 69, where
  // the cursor stands.
  EXPECT_EQ(menu.cells[1][68].color, ColorPair::Reverse);
}

TEST_F(StartupTest, WrongKeyInMenuBeeps) {
  SmallBook();
  ProgramRun run;
  // No Enter follows the X: the beep has to come with the key itself, and the notice key before it
  // must not add one.
  run.con.Type(" X");
  run.Go();
  EXPECT_EQ(run.screen.BeepCount(), 1);
}

TEST_F(StartupTest, EscAndBreakInTheMenuEndTheProgram) {
  SmallBook();
  const std::string journalBefore = rtest::ReadBytes("JOURNAL.DAT");
  {
    ProgramRun run;
    // Esc leaves the whole screen blank, whereas the break key below (code 3) clears it and then
    // leaves its mark on row 2. Both end with status 0.
    run.con.Type(" \x1b");
    run.Go();
    EXPECT_FALSE(run.scriptEnded);
    EXPECT_EQ(run.status, 0);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(Trim(run.Row(r)), "") << r;
  }
  {
    ProgramRun run;
    run.con.Type(" J\x03");
    run.Go();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(Trim(run.Row(1)), "");
    EXPECT_EQ(Trim(run.Row(2)), "** BREAK **");
  }
  EXPECT_EQ(rtest::ReadBytes("JOURNAL.DAT"), journalBefore);
}

TEST_F(StartupTest, EscOnAQuestionReturnsToAnEmptyMenuAndStartsAfresh) {
  SmallBook();
  ProgramRun run;
  // Title typed, then Esc on the begin date; back in the menu J and Enter again.
  run.con.Type(" A\rMY TITLE\r\x1bJ\r\r");
  run.Go();
  ASSERT_TRUE(run.scriptEnded);
  // The first wait on the menu row after the questions began is the menu after Esc: nothing
  // is chosen on it.
  const auto& snaps = run.con.Snapshots();
  // The menu waits on row 2 before the questions too, so the search first goes to the title on row
  // 9 and only then to the next wait on row 2.
  std::size_t i = 0;
  while (i < snaps.size() && snaps[i].row != 9) ++i;
  while (i < snaps.size() && snaps[i].row != 2) ++i;
  // Stops the test if no such wait was recorded, before snaps[i] is read past the end.
  ASSERT_LT(i, snaps.size());
  for (int col : {JournalCol, BalanceCol, IncomeCol, LedgerCol, AllCol})
    EXPECT_EQ(snaps[i].cells[1][col - 1].color, ColorPair::Normal) << col;
  EXPECT_EQ(snaps[i].row, 2);
  // The new visit starts from the initial values: the title is blank again.
  EXPECT_EQ(run.Row(9), "TITLE : " + std::string(70, ' ') + "  ");
  EXPECT_EQ(Trim(run.Row(5)), "");
  // All reports had been chosen on the first visit; only J, picked after Esc, may be lit now.
  EXPECT_EQ(run.screen.At(2, JournalCol).color, ColorPair::Reverse);
  EXPECT_EQ(run.screen.At(2, BalanceCol).color, ColorPair::Normal);
}

}  // namespace
