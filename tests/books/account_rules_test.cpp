// The account rules through the form: every rule's message, exactly, in the bright colours
// with one beep, the field the cursor returns to, and an unchanged file; and the changes the
// rules let through.
#include <string>
#include <vector>

#include "books/korvat1_screens.h"
#include "books/screen_rows.h"
#include "console/kit.h"

namespace {

using namespace books_test;

// A chart with one of each kind of account the rules look at.
//  2 RETE OE              8 LAND NA, contra CNG
//  3 CASH CA              9 CNG  CN group, reference LAND
//  4 BANK CA group (1)   10 FULL EX group with 32000 members
//  5 BK1  CA member      11 NAG  NA group
//  6 EQP  NA, contra     12 SALE RV
//  7 DEPR CN -> EQP      13 PL   CA (a two-letter code)
void RuleChart() {
  support::Book book;
  book.Account("CASH", "CA", "Cash");
  book.Group("BANK", "CA", "Banks");
  book.Member("BK1", "CA", "First bank", "BANK");
  book.Account("EQP", "NA", "Equipment");
  book.Contra("DEPR", "Depreciation", "EQP");
  book.Account("LAND", "NA", "Land");
  book.ContraGroup("CNG", "Contra group", "LAND");
  const int full = book.Group("FULL", "EX", "Full group");
  book.SetLinks(full, '*', 32000, 0);
  book.Group("NAG", "NA", "Non-current group");
  book.Account("SALE", "RV", "Sales");
  book.Account("PL", "CA", "Petty cash");
}

struct RuleCase {
  const char* name;
  char mode;  // 'A' add, 'M' modify (the code field loads the account)
  // What is typed into code, type, description, group and reference, each followed by Tab
  // (support::TypeKeys escapes: "~" Right, "|" Del).
  const char* code;
  const char* type;
  const char* description;
  const char* group;
  const char* reference;
  std::string message;
  int cursorColumn;  // code 2, type 9, description 14, group 46, reference 53
};
void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

const RuleCase Rules[] = {
    {"A1 code missing", 'A', "", "CA", "X", "", "", "ERROR - ACCOUNT CODE MISSING", 2},
    {"A2 code with a leading blank", 'A', "~AB", "CA", "X", "", "",
     "ERROR - INVALID ACCOUNT CODE ", 2},
    {"A2 code with an inner blank", 'A', "A~B", "CA", "X", "", "",
     "ERROR - INVALID ACCOUNT CODE ", 2},
    {"A3 code exists, typed in lower case", 'A', "cash", "CA", "X", "", "",
     "ERROR - ACCOUNT CODE ALREADY EXISTS", 2},
    {"A4 no such type", 'A', "NEW", "XX", "X", "", "", "ERROR - INVALID ACCOUNT TYPE ", 9},
    {"A4 one letter", 'A', "NEW", "C", "X", "", "", "ERROR - INVALID ACCOUNT TYPE ", 9},
    {"A5 type changed", 'M', "CASH", "EX", "", "", "", "ERROR - TYPE CANNOT BE CHANGED", 9},
    {"A6 description missing", 'A', "NEW", "CA", "", "", "", "ERROR - DESCRIPTION MISSING", 14},
    {"A7 group account without its group code", 'M', "BANK", "", "", "||||", "",
     "ERROR - THIS IS A GROUP ACCOUNT - GROUP CODE MUST BE \"****\"", 46},
    {"A8 group code with a leading blank", 'A', "NEW", "CA", "X", "~AB", "",
     "ERROR - INVALID GROUP ACCOUNT CODE ", 46},
    {"A8 group code with an inner blank", 'A', "NEW", "CA", "X", "G~R", "",
     "ERROR - INVALID GROUP ACCOUNT CODE ", 46},
    {"A9 group code with a star", 'A', "NEW", "CA", "X", "B*", "",
     "ERROR - INVALID GROUP ACCOUNT CODE", 46},
    {"A10 account made a group", 'M', "CASH", "", "", "****", "",
     "ERROR - ACCOUNT CAN NOT BE CHANGED TO A GROUP ACCOUNT", 46},
    {"A11 no such group", 'A', "NEW", "CA", "X", "NONE", "", "ERROR - GROUP CODE DOES NOT EXIST ",
     46},
    {"A12 group code of a plain account", 'A', "NEW", "CA", "X", "pl", "",
     "ERROR - ACCOUNT \"PL  \" IS NOT A GROUP ACCOUNT", 46},
    {"A13 group of another type", 'A', "NEW", "EX", "X", "BANK", "",
     "ERROR - ACCOUNT \"BANK\" IS TYPE \"CA\" - DOES NOT MATCH", 9},
    {"A14 group full", 'A', "NEW", "EX", "X", "FULL", "",
     "ERROR - MAX NUMBER OF ACCOUNTS IN ONE GROUP EXCEEDED", 46},
    {"A15 group and reference", 'A', "NEW", "CA", "X", "BANK", "EQP",
     "ERROR - BOTH REFERENCE AND GROUP CODES NOT ALLOWED", 53},
    {"A16 reference account into a group", 'M', "EQP", "", "", "NAG", "",
     "ERROR - \"EQP \" IS A REFERENCE ACCOUNT - CAN NOT BE PART OF A GROUP ALSO", 46},
    {"A17 reference with a leading blank", 'A', "NEW", "CN", "X", "", "~AB",
     "ERROR - INVALID REFERENCE CODE ", 53},
    {"A17 reference with an inner blank", 'A', "NEW", "CN", "X", "", "B~K",
     "ERROR - INVALID REFERENCE CODE ", 53},
    {"A18 reference on another type", 'A', "NEW", "CA", "X", "", "CASH",
     "ERROR - REFERENCE CODE ONLY VALID WITH TYPE \"CN\"", 9},
    {"A19 no such reference", 'A', "NEW", "CN", "X", "", "NONE",
     "ERROR - REFERENCE ACCOUNT DOES NOT EXIST ", 53},
    {"A20 reference is a member", 'A', "NEW", "CN", "X", "", "BK1",
     "ERROR - \"BK1 \" IS PART OF A GROUP - CAN NOT BE A REFERENCE ACCOUNT ALSO", 53},
    {"A21 reference is a contra account", 'A', "NEW", "CN", "X", "", "DEPR",
     "ERROR - \"DEPR\" IS A TYPE \"CN\" ACCOUNT - INVALID REFERENCE ACCOUNT", 53},
    {"A21 an account as its own reference", 'M', "DEPR", "", "", "", "DEPR",
     "ERROR - \"DEPR\" IS A TYPE \"CN\" ACCOUNT - INVALID REFERENCE ACCOUNT", 53},
    {"A22 reference taken, typed in lower case", 'A', "NEW", "CN", "X", "", "eqp",
     "ERROR - \"DEPR\" IS CONTRA ACCOUNT OF \"EQP \"  - ONLY ONE ALLOWED", 53},
    {"A23 contra account without reference or group", 'A', "NEW", "CN", "X", "", "",
     "ERROR - REFERENCE OR GROUP CODE MUST BE INCLUDED FOR TYPE \"CN\" ACCOUNT", 53},
    {"A24 contra group account without reference", 'A', "NEW", "CN", "X", "****", "",
     "ERROR - REFERENCE CODE REQUIRED FOR A TYPE \"CN\" ACCOUNT", 53},
    // The classification: a group code "****" on a CN group account skips the group rules, so
    // the missing reference is the fault.
    {"A24 contra group account losing its reference", 'M', "CNG", "", "", "", "||||",
     "ERROR - REFERENCE CODE REQUIRED FOR A TYPE \"CN\" ACCOUNT", 53},
};

class AccountRule : public support::InTempDirTest, public testing::WithParamInterface<RuleCase> {};

TEST_P(AccountRule, ShowsItsMessageAndReturnsToItsField) {
  const RuleCase& c = GetParam();
  RuleChart();
  const std::string before = FileBytes("ACCOUNTS.DAT");
  TestConsole con;
  con.Type(ToAccountsMenu).Type(c.mode == 'A' ? "A\r" : "M\r");
  for (const char* field : {c.code, c.type, c.description, c.group, c.reference}) {
    TypeKeys(con, field);
    con.Type("\t");
  }
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  EXPECT_EQ(screen.RowText(console::MessageRow), Pad(c.message));
  EXPECT_TRUE(Colored(screen, console::MessageRow, 1, static_cast<int>(c.message.size()),
                      ColorPair::Bright));
  EXPECT_EQ(screen.BeepCount(), 1);
  EXPECT_EQ(screen.Row(), books::AccountFormRow);
  EXPECT_EQ(screen.Col(), c.cursorColumn);
  EXPECT_EQ(FileBytes("ACCOUNTS.DAT"), before);
}

INSTANTIATE_TEST_SUITE_P(EveryRule, AccountRule, testing::ValuesIn(Rules),
                         support::CaseName<RuleCase>);

struct AcceptedCase {
  const char* name;
  const char* keys;  // after the accounts menu
};
void PrintTo(const AcceptedCase& c, std::ostream* out) { *out << c.name; }

// The checks that look beyond the first failure: the rules that let a change through.
const AcceptedCase Accepted[] = {
    // A22 does not count the account itself.
    {"renaming a contra account that keeps its reference", "M\rDEPR\t<DPR|\t\t\t\t\t"},
    // The type is upper-cased before A5 compares it.
    {"the same type in lower case", "M\rCASH\tca\tCash box\t\t\t"},
    // A14 looks at the count, which is small.
    {"a member keeping its group", "M\rBK1\t\tBank one\t\t\t"},
    {"a CN member of a CN group needs no reference", "A\rCN1\tcn\tContra member\tcng\t\t"},
};

class AcceptedChange : public support::InTempDirTest,
                       public testing::WithParamInterface<AcceptedCase> {};

// Saved: a new empty form waits in the code field, with no message.
TEST_P(AcceptedChange, PassesEveryRuleAndIsSaved) {
  RuleChart();
  const std::string before = FileBytes("ACCOUNTS.DAT");
  TestConsole con;
  con.Type(ToAccountsMenu);
  TypeKeys(con, GetParam().keys);
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  EXPECT_EQ(screen.RowText(console::MessageRow), Pad(""));
  EXPECT_EQ(screen.Row(), books::AccountFormRow);
  EXPECT_EQ(screen.Col(), 2);
  EXPECT_EQ(screen.RowText(6), Pad(""));
  EXPECT_NE(FileBytes("ACCOUNTS.DAT"), before);
}

INSTANTIATE_TEST_SUITE_P(Changes, AcceptedChange, testing::ValuesIn(Accepted),
                         support::CaseName<AcceptedCase>);

}  // namespace
