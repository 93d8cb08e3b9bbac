// The accounts menu and the account form: drawing, loading an account to modify, the message
// line, the exits.
#include <string>

#include "books/korvat1_screens.h"
#include "shared/accounts.h"

namespace {

using namespace books_test;

using AccountForm = support::InTempDirTest;

TEST_F(AccountForm, AddFormIsDrawnWithItsFiveFields) {
  support::Book book;
  TestConsole con;
  con.Type(ToAccountsMenu).Type("A\r");
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  EXPECT_EQ(screen.RowText(1), Pad(MainPrompt + "U"));
  EXPECT_EQ(screen.RowText(2), Pad(AccountsMenuPrompt + "A"));
  EXPECT_TRUE(Colored(screen, 2, 1, 2, ColorPair::Normal));
  EXPECT_TRUE(Colored(screen, 2, 3, 9, ColorPair::Reverse));  // "ADD (A)"
  EXPECT_TRUE(Colored(screen, 2, 10, 37, ColorPair::Normal));
  EXPECT_EQ(screen.At(2, 38).color, ColorPair::Reverse);       // the chosen letter
  EXPECT_EQ(screen.RowText(3), Pad(""));
  EXPECT_EQ(screen.RowText(4), Pad(""));
  EXPECT_EQ(screen.RowText(5), Pad(AccountHeading));
  EXPECT_TRUE(Colored(screen, 5, 1, 80, ColorPair::Normal));
  EXPECT_EQ(screen.RowText(6), Pad(""));
  for (int c = 1; c <= 80; ++c) {
    const bool box = (c >= 2 && c <= 5) || c == 9 || c == 10 || (c >= 14 && c <= 43) ||
                     (c >= 46 && c <= 49) || (c >= 53 && c <= 56);
    EXPECT_EQ(screen.At(6, c).color, box ? ColorPair::Reverse : ColorPair::Normal) << c;
  }
  for (int r = 7; r <= 25; ++r) EXPECT_EQ(screen.RowText(r), Pad("")) << r;
  EXPECT_EQ(screen.Row(), 6);
  EXPECT_EQ(screen.Col(), 2);
}

// The code field keeps what was typed; the other fields and row 8 show the stored values.
TEST_F(AccountForm, ModifyLoadsTheAccountAndShowsTheOriginal) {
  support::Book book;
  book.Group("BANK", "CA", "Banks");
  book.Member("BK1", "CA", "First bank", "BANK");
  TestConsole con;
  con.Type(ToAccountsMenu).Type("M\rbk1\t");
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  EXPECT_EQ(screen.RowText(2), Pad(AccountsMenuPrompt + "M"));
  EXPECT_TRUE(Colored(screen, 2, 3, 12, ColorPair::Normal));
  EXPECT_TRUE(Colored(screen, 2, 13, 23, ColorPair::Reverse));  // " MODIFY (M)"
  EXPECT_EQ(screen.RowText(6), Pad(FormRow("bk1", "CA", "First bank", "BANK")));
  EXPECT_EQ(screen.RowText(8),
            Pad(FormRow("BK1", "CA", "First bank", "BANK") + "   ORIGINAL ACCOUNT"));
  EXPECT_TRUE(Colored(screen, 8, 2, 5, ColorPair::Reverse));
  EXPECT_EQ(screen.At(8, 53).color, ColorPair::Reverse);
  EXPECT_TRUE(Colored(screen, 8, 60, 75, ColorPair::Normal));
  EXPECT_EQ(screen.Row(), 6);
  EXPECT_EQ(screen.Col(), 9);  // in the type field
}

// What the group and reference fields show for a group account, a contra account and the
// account it reduces.
TEST_F(AccountForm, ModifyShowsGroupMarkAndReferenceOfAContraAccount) {
  support::Book book;
  book.Group("BANK", "CA", "Banks");
  book.Account("EQP", "NA", "Equipment");
  book.Contra("DEPR", "Depreciation", "EQP");
  struct Case {
    const char* code;
    const char* group;
    const char* reference;
  };
  for (const Case& c : {Case{"BANK", "****", "    "}, Case{"DEPR", "    ", "EQP "},
                        Case{"EQP", "    ", "    "}}) {
    SCOPED_TRACE(c.code);
    TestConsole con;
    con.Type(ToAccountsMenu).Type("M\r").Type(c.code).Type("\t");
    Screen screen(con);
    EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
    EXPECT_EQ(screen.RowText(6).substr(45, 4), c.group);
    EXPECT_EQ(screen.RowText(6).substr(52, 4), c.reference);
    EXPECT_EQ(screen.RowText(8).substr(45, 4), c.group);
    EXPECT_EQ(screen.RowText(8).substr(52, 4), c.reference);
  }
}

struct LoadCase {
  const char* name;
  const char* keys;  // in the code field of the modify form
  const char* message;
};
void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }

const LoadCase LoadRefusals[] = {
    {"code missing", "\t", "ERROR - ACCOUNT CODE MISSING"},
    {"code with a leading blank", "~AB\t", "ERROR - INVALID ACCOUNT CODE "},
    {"no such account", "ZZZ\r", "ERROR - ACCOUNT CODE DOES NOT EXIST"},
};

class LoadForModify : public support::InTempDirTest,
                      public testing::WithParamInterface<LoadCase> {};

TEST_P(LoadForModify, RefusesACodeThatNamesNoAccount) {
  support::Book book;
  book.Account("CASH", "CA", "Cash");
  const std::string before = FileBytes("ACCOUNTS.DAT");
  TestConsole con;
  con.Type(ToAccountsMenu).Type("M\r");
  TypeKeys(con, GetParam().keys);
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  EXPECT_EQ(screen.RowText(4), Pad(GetParam().message));
  EXPECT_EQ(screen.RowText(8), Pad(""));
  EXPECT_EQ(screen.Row(), 6);
  EXPECT_EQ(screen.Col(), 2);
  EXPECT_EQ(FileBytes("ACCOUNTS.DAT"), before);
}

INSTANTIATE_TEST_SUITE_P(Codes, LoadForModify, testing::ValuesIn(LoadRefusals),
                         support::CaseName<LoadCase>);

// Leaving the code field again with the same code reloads the stored values.
TEST_F(AccountForm, ReloadDiscardsChangesInOtherFields) {
  support::Book book;
  book.Account("CASH", "CA", "Cash");
  TestConsole con;
  con.Type(ToAccountsMenu).Type("M\rCASH\t\tChanged\t");
  TypeKeys(con, "<<<\t");  // back to the code field, leave it with the same code
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  EXPECT_EQ(screen.RowText(6).substr(13, 30), Pad("Cash", 30));
  EXPECT_EQ(screen.Col(), 9);
}

// F10 validates from any field; the message stays until the next field is left, which clears
// it with a beep, like every message; leaving a field with nothing to clear does not beep.
TEST_F(AccountForm, LeavingAFieldClearsTheMessageWithABeep) {
  support::Book book;
  book.Account("CASH", "CA", "Cash");
  TestConsole con;
  con.Type(ToAccountsMenu).Type("A\r");
  TypeKeys(con, "CASH!");   // F10 in the code field: A3 fails
  con.Type("ZED\t\t");      // the code field is left (clears), then the type field
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  const auto& shots = con.Snapshots();
  ASSERT_GE(shots.size(), 6u);
  const Snapshot& afterFailure = shots[shots.size() - 6];  // waiting for Z
  const Snapshot& afterCodeField = shots[shots.size() - 2];
  const Snapshot& afterTypeField = shots[shots.size() - 1];
  EXPECT_EQ(afterFailure.RowText(4), Pad("ERROR - ACCOUNT CODE ALREADY EXISTS"));
  EXPECT_EQ(afterFailure.beeps, 1);
  EXPECT_EQ(afterFailure.col, 2);
  EXPECT_EQ(afterCodeField.RowText(4), Pad(""));
  EXPECT_EQ(afterCodeField.beeps, 2);
  EXPECT_EQ(afterCodeField.col, 9);
  EXPECT_EQ(afterTypeField.beeps, 2);
  EXPECT_EQ(afterTypeField.col, 14);
}

// Esc in any field leaves the form without writing; Ctrl-C ends the program.
TEST_F(AccountForm, EscapeAndBreakWriteNothing) {
  struct Case {
    const char* keys;
    bool breaks;
  };
  for (const Case& c : {Case{"A\rNEW\tCA\tNew account\t\x1b", false},
                        Case{"A\rNEW\tCA\tNew account\t\x03", true},
                        Case{"M\rCASH\tCA\tChanged\x1b", false}}) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    support::InTempDir dir;
    support::Book book;
    book.Account("CASH", "CA", "Cash");
    const std::string before = FileBytes("ACCOUNTS.DAT");
    TestConsole con;
    con.Type(ToAccountsMenu).Type(c.keys);
    Screen screen(con);
    if (c.breaks) {
      EXPECT_EQ(support::RunKorvat1(con, screen), 0);
      EXPECT_EQ(screen.RowText(2), Pad("** BREAK **"));
    } else {
      EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
      // Back on the accounts menu.
      EXPECT_EQ(screen.RowText(2), Pad(AccountsMenuPrompt));
      EXPECT_EQ(screen.RowText(5), Pad(""));
      EXPECT_EQ(screen.Col(), 38);
    }
    EXPECT_EQ(FileBytes("ACCOUNTS.DAT"), before);
  }
}

// While record 2 has a blank code the file holds no account: MODIFY and LIST are refused and
// the menu asks again, on the same screen.
TEST(AccountsMenu, RefusesModifyAndListWithoutAccounts) {
  support::InTempDir dir;
  support::Book book;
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
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  const auto& shots = con.Snapshots();
  ASSERT_GE(shots.size(), 3u);
  const Snapshot& afterModify = shots[shots.size() - 3];  // waiting for "l"
  EXPECT_EQ(afterModify.RowText(4), Pad("NO ACCOUNTS TO MODIFY"));
  EXPECT_EQ(afterModify.RowText(2), Pad(AccountsMenuPrompt));
  EXPECT_EQ(afterModify.col, 38);
  EXPECT_EQ(screen.RowText(4), Pad("NO ACCOUNTS TO LIST"));
  EXPECT_EQ(screen.RowText(1), Pad(MainPrompt + "U"));
  EXPECT_EQ(screen.Row(), 2);
  EXPECT_EQ(screen.Col(), 38);
}

}  // namespace
