// The accounts menu and the account form: drawing, loading an account to modify, the message
// line, the exits.
#include <string>

#include "account_test_helpers.h"
#include "console/kit.h"

namespace {

using namespace account_tests;
using console::ColorPair;
using console::Screen;
using console::TestConsole;

const std::string Heading = " CODE  TYPE  DESCRIPTION                     GROUP  REFERENCE ";

bool IsFieldColumn(int col) {
  return (col >= 2 && col <= 5) || (col >= 9 && col <= 10) || (col >= 14 && col <= 43) ||
         (col >= 46 && col <= 49) || (col >= 53 && col <= 56);
}

TEST(AccountForm, AddFormIsDrawnWithItsFiveFields) {
  TempDir dir;
  MakeEmptyBooks();
  TestConsole con;
  con.Type(ToAccountsMenu).Type("a\r");
  Screen screen(con);
  RunUntilScriptEnds(con, screen);
  EXPECT_EQ(screen.RowText(1).substr(0, 75),
            "KORVAT1 v1.20        MAIN MENU-JOURNAL ENTRIES (J)    UPDATE ACCOUNTS (U): ");
  EXPECT_EQ(screen.RowText(1)[75], 'U');
  EXPECT_EQ(screen.RowText(2), Padded("  ADD (A)    MODIFY (M)    LIST (L): A"));
  EXPECT_EQ(screen.At(2, 3).color, ColorPair::Reverse);   // "ADD (A)"
  EXPECT_EQ(screen.At(2, 10).color, ColorPair::Normal);
  EXPECT_EQ(screen.At(2, 38).color, ColorPair::Reverse);  // the chosen letter
  EXPECT_EQ(screen.RowText(5), Padded(Heading));
  EXPECT_EQ(screen.RowText(6), Padded(""));
  for (int col = 1; col <= 80; ++col)
    EXPECT_EQ(screen.At(6, col).color, IsFieldColumn(col) ? ColorPair::Reverse : ColorPair::Normal)
        << col;
  EXPECT_EQ(screen.Row(), 6);
  EXPECT_EQ(screen.Col(), 2);
}

TEST(AccountForm, ModifyLoadsTheAccountAndShowsTheOriginal) {
  TempDir dir;
  MakeEmptyBooks();
  const int bank = Add("BANK", "CA", "Banks", '*', 1);
  Add("BK1", "CA", "First bank", '#', bank);
  TestConsole con;
  con.Type(ToAccountsMenu).Type("M\rbk1\t");
  Screen screen(con);
  RunUntilScriptEnds(con, screen);
  EXPECT_EQ(screen.RowText(2).substr(0, 38), "  ADD (A)    MODIFY (M)    LIST (L): M");
  EXPECT_EQ(screen.At(2, 13).color, ColorPair::Reverse);  // " MODIFY (M)"
  // The code field keeps what was typed; the others show the stored values.
  EXPECT_EQ(screen.RowText(6), Padded(FormRow("bk1", "CA", "First bank", "BANK")));
  EXPECT_EQ(screen.RowText(8),
            Padded(FormRow("BK1", "CA", "First bank", "BANK") + "   ORIGINAL ACCOUNT"));
  EXPECT_EQ(screen.At(8, 2).color, ColorPair::Reverse);
  EXPECT_EQ(screen.At(8, 53).color, ColorPair::Reverse);
  EXPECT_EQ(screen.At(8, 60).color, ColorPair::Normal);
  EXPECT_EQ(screen.Row(), 6);
  EXPECT_EQ(screen.Col(), 9);  // in the type field
}

TEST(AccountForm, ModifyShowsGroupMarkAndReferenceOfAContraAccount) {
  TempDir dir;
  MakeEmptyBooks();
  const int bank = Add("BANK", "CA", "Banks", '*', 0);
  const int depr = Add("DEPR", "CN", "Depreciation");
  const int eqp = Add("EQP", "NA", "Equipment", ' ', 0, depr);
  Patch(depr, ' ', 0, eqp);
  (void)bank;
  struct Case {
    const char* code;
    const char* group;
    const char* reference;
  };
  const Case cases[] = {{"BANK", "****", "    "}, {"DEPR", "    ", "EQP "}, {"EQP", "    ", "    "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    TestConsole con;
    con.Type(ToAccountsMenu).Type("M\r").Type(c.code).Type("\t");
    Screen screen(con);
    RunUntilScriptEnds(con, screen);
    EXPECT_EQ(screen.RowText(6).substr(45, 4), c.group);
    EXPECT_EQ(screen.RowText(6).substr(52, 4), c.reference);
    EXPECT_EQ(screen.RowText(8).substr(45, 4), c.group);
    EXPECT_EQ(screen.RowText(8).substr(52, 4), c.reference);
  }
}

TEST(AccountForm, LoadRefusesCodesThatNameNoAccount) {
  struct Case {
    const char* keys;
    const char* message;
  };
  const Case cases[] = {
      {"\t", "ERROR - ACCOUNT CODE MISSING"},
      {"~AB\t", "ERROR - INVALID ACCOUNT CODE "},
      {"ZZZ\r", "ERROR - ACCOUNT CODE DOES NOT EXIST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TempDir dir;
    MakeEmptyBooks();
    TestConsole con;
    con.Type(ToAccountsMenu).Type("M\r");
    TypeKeys(con, c.keys);
    Screen screen(con);
    RunUntilScriptEnds(con, screen);
    EXPECT_EQ(screen.RowText(4), Padded(c.message));
    EXPECT_EQ(screen.RowText(8), Padded(""));
    EXPECT_EQ(screen.Row(), 6);
    EXPECT_EQ(screen.Col(), 2);
  }
}

// Leaving the code field again with the same code reloads the stored values.
TEST(AccountForm, ReloadDiscardsChangesInOtherFields) {
  TempDir dir;
  MakeEmptyBooks();
  Add("CASH", "CA", "Cash");
  TestConsole con;
  con.Type(ToAccountsMenu).Type("M\rCASH\t\tChanged\t");
  TypeKeys(con, "<<<\t");  // back to the code field, leave it with the same code
  Screen screen(con);
  RunUntilScriptEnds(con, screen);
  EXPECT_EQ(screen.RowText(6).substr(13, 30), "Cash" + std::string(26, ' '));
  EXPECT_EQ(screen.Col(), 9);
}

// A message stays until the next field is left; clearing it beeps, like every message.
TEST(AccountForm, LeavingAFieldClearsTheMessageWithABeep) {
  TempDir dir;
  MakeEmptyBooks();
  TestConsole con;
  // Five Tabs: A1 fails. Then the code field is left once (clears), and the type field once
  // (nothing to clear).
  con.Type(ToAccountsMenu).Type("A\r\t\t\t\t\tNEW\t\t");
  Screen screen(con);
  RunUntilScriptEnds(con, screen);
  const auto& shots = con.Snapshots();
  ASSERT_GE(shots.size(), 3u);
  const auto& afterFailure = shots[shots.size() - 3];
  const auto& afterCodeField = shots[shots.size() - 2];
  const auto& afterTypeField = shots[shots.size() - 1];
  EXPECT_EQ(afterFailure.RowText(4), Padded("ERROR - ACCOUNT CODE MISSING"));
  EXPECT_EQ(afterCodeField.RowText(4), Padded(""));
  EXPECT_EQ(afterCodeField.beeps, afterFailure.beeps + 1);
  EXPECT_EQ(afterCodeField.col, 9);
  EXPECT_EQ(afterTypeField.beeps, afterCodeField.beeps);
  EXPECT_EQ(afterTypeField.col, 14);
}

// Esc in any field leaves the form without writing; Ctrl-C ends the program.
TEST(AccountForm, EscapeAndBreakWriteNothing) {
  struct Case {
    const char* keys;
    bool breaks;
  };
  const Case cases[] = {
      {"A\rNEW\tCA\tNew account\t\x1b", false},
      {"A\rNEW\tCA\tNew account\t\x03", true},
      {"M\rCASH\tCA\tChanged\x1b", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TempDir dir;
    MakeEmptyBooks();
    Add("CASH", "CA", "Cash");
    const std::string before = FileBytes("ACCOUNTS.DAT");
    TestConsole con;
    con.Type(ToAccountsMenu).Type(c.keys);
    Screen screen(con);
    if (c.breaks) {
      EXPECT_EQ(RunToEnd(con, screen), 0);
      EXPECT_EQ(screen.RowText(2), Padded("** BREAK **"));
    } else {
      RunUntilScriptEnds(con, screen);
      // Back on the accounts menu.
      EXPECT_EQ(screen.RowText(2), Padded("  ADD (A)    MODIFY (M)    LIST (L): "));
      EXPECT_EQ(screen.RowText(5), Padded(""));
      EXPECT_EQ(screen.Col(), 38);
    }
    EXPECT_EQ(FileBytes("ACCOUNTS.DAT"), before);
  }
}

TEST(AccountsMenu, RefusesModifyAndListWithoutAccounts) {
  TempDir dir;
  MakeEmptyBooks();
  {
    shared::AccountsFile accounts;
    accounts.Open();
    shared::AccountRecord none = accounts.ReadAccount(2);
    none.code = "    ";
    accounts.WriteAccount(2, none);
  }
  TestConsole con;
  con.Type(ToAccountsMenu).Type("M\r").Type("l\r");
  Screen screen(con);
  RunUntilScriptEnds(con, screen);
  const auto& shots = con.Snapshots();
  ASSERT_GE(shots.size(), 2u);
  const auto& afterModify = shots[shots.size() - 3];  // waiting for "l"
  EXPECT_EQ(afterModify.RowText(4), Padded("NO ACCOUNTS TO MODIFY"));
  EXPECT_EQ(afterModify.RowText(2), Padded("  ADD (A)    MODIFY (M)    LIST (L): "));
  EXPECT_EQ(afterModify.col, 38);
  EXPECT_EQ(screen.RowText(4), Padded("NO ACCOUNTS TO LIST"));
  EXPECT_EQ(screen.RowText(1).substr(0, 13), "KORVAT1 v1.20");
  EXPECT_EQ(screen.Row(), 2);
  EXPECT_EQ(screen.Col(), 38);
}

}  // namespace
