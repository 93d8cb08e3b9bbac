// The account rules through the form: every rule's message, exactly, the field the cursor
// returns to, and an unchanged file.
#include <string>
#include <vector>

#include "account_test_helpers.h"
#include "books/screen_rows.h"
#include "console/kit.h"

namespace {

using namespace account_tests;
using console::ColorPair;
using console::Screen;
using console::TestConsole;

// A chart with one of each kind of account the rules look at.
//  2 RETE OE             8 CNG  CN group, reference LAND
//  3 CASH CA             9 LAND NA, contra CNG
//  4 BANK CA group (1)  10 FULL EX group with 32000 members
//  5 BK1  CA member     11 NAG  NA group
//  6 DEPR CN -> EQP     12 SALE RV
//  7 EQP  NA, contra    13 PL   CA (a two-letter code)
void MakeRuleChart() {
  MakeEmptyBooks();
  Add("CASH", "CA", "Cash");
  const int bank = Add("BANK", "CA", "Banks", '*', 1);
  Add("BK1", "CA", "First bank", '#', bank);
  const int depr = Add("DEPR", "CN", "Depreciation");
  const int eqp = Add("EQP", "NA", "Equipment", ' ', 0, depr);
  Patch(depr, ' ', 0, eqp);
  const int cng = Add("CNG", "CN", "Contra group", '*', 0);
  const int land = Add("LAND", "NA", "Land", ' ', 0, cng);
  Patch(cng, '*', 0, land);
  Add("FULL", "EX", "Full group", '*', 32000);
  Add("NAG", "NA", "Non-current group", '*', 0);
  Add("SALE", "RV", "Sales");
  Add("PL", "CA", "Petty cash");
}

struct RuleCase {
  char mode;  // 'A' add, 'M' modify (the code field loads the account)
  // What is typed into code, type, description, group and reference, each followed by Tab;
  // "~" is the Right arrow, "|" is Del.
  const char* code;
  const char* type;
  const char* description;
  const char* group;
  const char* reference;
  const char* message;
  int cursorColumn;  // code 2, type 9, description 14, group 46, reference 53
};

const RuleCase Cases[] = {
    {'A', "", "CA", "X", "", "", "ERROR - ACCOUNT CODE MISSING", 2},
    {'A', "~AB", "CA", "X", "", "", "ERROR - INVALID ACCOUNT CODE ", 2},
    {'A', "A~B", "CA", "X", "", "", "ERROR - INVALID ACCOUNT CODE ", 2},
    {'A', "cash", "CA", "X", "", "", "ERROR - ACCOUNT CODE ALREADY EXISTS", 2},
    {'A', "NEW", "XX", "X", "", "", "ERROR - INVALID ACCOUNT TYPE ", 9},
    {'A', "NEW", "C", "X", "", "", "ERROR - INVALID ACCOUNT TYPE ", 9},
    {'M', "CASH", "EX", "", "", "", "ERROR - TYPE CANNOT BE CHANGED", 9},
    {'A', "NEW", "CA", "", "", "", "ERROR - DESCRIPTION MISSING", 14},
    {'M', "BANK", "", "", "||||", "",
     "ERROR - THIS IS A GROUP ACCOUNT - GROUP CODE MUST BE \"****\"", 46},
    {'A', "NEW", "CA", "X", "~AB", "", "ERROR - INVALID GROUP ACCOUNT CODE ", 46},
    {'A', "NEW", "CA", "X", "B*", "", "ERROR - INVALID GROUP ACCOUNT CODE", 46},
    {'M', "CASH", "", "", "****", "", "ERROR - ACCOUNT CAN NOT BE CHANGED TO A GROUP ACCOUNT", 46},
    {'A', "NEW", "CA", "X", "NONE", "", "ERROR - GROUP CODE DOES NOT EXIST ", 46},
    {'A', "NEW", "CA", "X", "pl", "", "ERROR - ACCOUNT \"PL  \" IS NOT A GROUP ACCOUNT", 46},
    {'A', "NEW", "EX", "X", "BANK", "", "ERROR - ACCOUNT \"BANK\" IS TYPE \"CA\" - DOES NOT MATCH",
     9},
    {'A', "NEW", "EX", "X", "FULL", "", "ERROR - MAX NUMBER OF ACCOUNTS IN ONE GROUP EXCEEDED", 46},
    {'A', "NEW", "CA", "X", "BANK", "EQP", "ERROR - BOTH REFERENCE AND GROUP CODES NOT ALLOWED",
     53},
    {'M', "EQP", "", "", "NAG", "",
     "ERROR - \"EQP \" IS A REFERENCE ACCOUNT - CAN NOT BE PART OF A GROUP ALSO", 46},
    {'A', "NEW", "CN", "X", "", "~AB", "ERROR - INVALID REFERENCE CODE ", 53},
    {'A', "NEW", "CA", "X", "", "CASH", "ERROR - REFERENCE CODE ONLY VALID WITH TYPE \"CN\"", 9},
    {'A', "NEW", "CN", "X", "", "NONE", "ERROR - REFERENCE ACCOUNT DOES NOT EXIST ", 53},
    {'A', "NEW", "CN", "X", "", "BK1",
     "ERROR - \"BK1 \" IS PART OF A GROUP - CAN NOT BE A REFERENCE ACCOUNT ALSO", 53},
    {'A', "NEW", "CN", "X", "", "DEPR",
     "ERROR - \"DEPR\" IS A TYPE \"CN\" ACCOUNT - INVALID REFERENCE ACCOUNT", 53},
    {'M', "DEPR", "", "", "", "DEPR",
     "ERROR - \"DEPR\" IS A TYPE \"CN\" ACCOUNT - INVALID REFERENCE ACCOUNT", 53},
    {'A', "NEW", "CN", "X", "", "EQP",
     "ERROR - \"DEPR\" IS CONTRA ACCOUNT OF \"EQP \"  - ONLY ONE ALLOWED", 53},
    {'A', "NEW", "CN", "X", "", "",
     "ERROR - REFERENCE OR GROUP CODE MUST BE INCLUDED FOR TYPE \"CN\" ACCOUNT", 53},
    {'A', "NEW", "CN", "X", "****", "", "ERROR - REFERENCE CODE REQUIRED FOR A TYPE \"CN\" ACCOUNT",
     53},
    // The classification: a group code "****" on a CN group account skips the group rules, so
    // the missing reference is the fault.
    {'M', "CNG", "", "", "", "||||", "ERROR - REFERENCE CODE REQUIRED FOR A TYPE \"CN\" ACCOUNT",
     53},
};

TEST(AccountRules, EachRuleShowsItsMessageAndReturnsToItsField) {
  for (const RuleCase& c : Cases) {
    SCOPED_TRACE(c.message);
    SCOPED_TRACE(c.code);
    TempDir dir;
    MakeRuleChart();
    const std::string before = FileBytes("ACCOUNTS.DAT");
    TestConsole con;
    con.Type(ToAccountsMenu).Type(c.mode == 'A' ? "A\r" : "M\r");
    for (const char* field : {c.code, c.type, c.description, c.group, c.reference}) {
      TypeKeys(con, field);
      con.Type("\t");
    }
    Screen screen(con);
    RunUntilScriptEnds(con, screen);
    EXPECT_EQ(screen.RowText(console::MessageRow), Padded(c.message));
    EXPECT_EQ(screen.At(console::MessageRow, 1).color, ColorPair::Bright);
    EXPECT_EQ(screen.Row(), books::AccountFormRow);
    EXPECT_EQ(screen.Col(), c.cursorColumn);
    EXPECT_EQ(FileBytes("ACCOUNTS.DAT"), before);
  }
}

// The checks that look beyond the first failure: the rules that let a change through.
TEST(AccountRules, AcceptedChangesPassEveryRule) {
  struct Case {
    const char* keys;  // after the accounts menu
    const char* what;
  };
  const Case cases[] = {
      // Renaming a CN account that keeps its reference: A22 does not count the account itself.
      {"M\rDEPR\t<DPR|\t\t\t\t\t", "rename of a contra account"},
      // Lower-case type of the same letters passes A5.
      {"M\rCASH\tca\tCash box\t\t\t", "type in lower case"},
      // A member keeps its group (A14 looks at the count, which is small).
      {"M\rBK1\t\tBank one\t\t\t", "member keeps its group"},
      // A CN member of a CN group needs no reference.
      {"A\rCN1\tcn\tContra member\tcng\t\t", "CN member of a CN group"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    MakeRuleChart();
    const std::string before = FileBytes("ACCOUNTS.DAT");
    TestConsole con;
    con.Type(ToAccountsMenu);
    TypeKeys(con, c.keys);
    Screen screen(con);
    RunUntilScriptEnds(con, screen);
    // Saved: a new empty form waits in the code field, no message.
    EXPECT_EQ(screen.RowText(console::MessageRow), Padded(""));
    EXPECT_EQ(screen.Row(), books::AccountFormRow);
    EXPECT_EQ(screen.Col(), 2);
    EXPECT_EQ(screen.RowText(6).substr(0, 56), std::string(56, ' '));
    EXPECT_NE(FileBytes("ACCOUNTS.DAT"), before);
  }
}

}  // namespace
