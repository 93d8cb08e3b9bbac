// The account form from the outside: its layout, the account rules with their messages and
// the field each one returns to, and what adding and modifying write into ACCOUNTS.DAT.
#include "acceptance_support.h"

namespace {

using namespace acceptance;

// The row 5 heading sets the columns for the boxes on row 6: code 2-5, type 9-10, description
// 14-43, group 46-49 and reference 53-56. The cursor columns expected throughout these tests (2,
// 9, 14, 46, 53) are the first columns of those boxes.
const std::string Heading = " CODE  TYPE  DESCRIPTION                     GROUP  REFERENCE ";

// One decoded account record. The links are record numbers, with 0 for none. What groupLink holds
// depends on mark: for a group ('*') it is the count of its members, for a member ('#') the record
// number of its group.
struct StoredAccount {
  std::string code, type, description;
  char mark;
  int groupLink, referenceLink, next;
};

// Slices one 46-byte record at fixed offsets: code 0-3, type 4-5, description 6-35, mark 36, then
// three words at 37, 39 and 41. Text keeps its padding blanks, so expected codes must be four
// wide, as in "M1  ".
StoredAccount ReadAccount(const std::string& file, int n) {
  std::string r = Record(file, n, 46);
  return {r.substr(0, 4), r.substr(4, 2), r.substr(6, 30), r[36],
          WordAt(r, 37), WordAt(r, 39), WordAt(r, 41)};
}

// Walks the accounts in their linked order, which is independent of record order. The word at
// offset 2 of record 1 names the first account and a next link of 0 ends the chain.
std::vector<std::string> ChainCodes(const std::string& file) {
  std::vector<std::string> codes;
  int r = WordAt(file, 2);
  // The limit of 100 steps keeps a chain that loops back on itself from hanging the test; it then
  // shows up as a wrong list of codes.
  for (int guard = 0; r != 0 && guard < 100; ++guard) {
    codes.push_back(ReadAccount(file, r).code);
    r = ReadAccount(file, r).next;
  }
  return codes;
}

// The five fields of the form, with Tab after each: the Tab of the reference field validates.
std::string FormKeys(const std::string& code, const std::string& type, const std::string& desc,
                     const std::string& group, const std::string& reference) {
  // An empty argument sends its Tab alone, so the box is left as it was. The five Tabs must all be
  // there, because the last one submits the form.
  return code + "\t" + type + "\t" + desc + "\t" + group + "\t" + reference + "\t";
}

TEST(AcceptAccounts, AddFormLayout) {
  WorkDir dir;
  WriteChart({});
  WriteJournal({});
  TestConsole con;
  con.Type(" U\rA\r");
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  EXPECT_EQ(screen.RowText(1), Pad(MainPrompt + "U"));
  EXPECT_EQ(screen.RowText(2), Pad("  ADD (A)    MODIFY (M)    LIST (L): A"));
  EXPECT_TRUE(Colored(screen, 2, 1, 2, ColorPair::Normal));
  // The highlight marks the chosen menu item, "ADD (A)" in columns 3-9; column 38 is where the
  // typed answer stands.
  EXPECT_TRUE(Colored(screen, 2, 3, 9, ColorPair::Reverse));
  EXPECT_TRUE(Colored(screen, 2, 10, 37, ColorPair::Normal));
  EXPECT_EQ(screen.At(2, 38).color, ColorPair::Reverse);
  EXPECT_EQ(screen.RowText(3), Pad(""));
  EXPECT_EQ(screen.RowText(4), Pad(""));
  EXPECT_EQ(screen.RowText(5), Pad(Heading));
  EXPECT_TRUE(Colored(screen, 5, 1, 80, ColorPair::Normal));
  EXPECT_EQ(screen.RowText(6), Pad(""));
  for (int c = 1; c <= 80; ++c) {
    // Box widths follow the stored fields: 4, 2, 30, 4 and 4 characters. Each column of the row is
    // checked, so a box that is one column too wide or too narrow fails and the message names the
    // column.
    bool box = (c >= 2 && c <= 5) || c == 9 || c == 10 || (c >= 14 && c <= 43) ||
               (c >= 46 && c <= 49) || (c >= 53 && c <= 56);
    EXPECT_EQ(screen.At(6, c).color, box ? ColorPair::Reverse : ColorPair::Normal) << c;
  }
  for (int r = 7; r <= 25; ++r) EXPECT_EQ(screen.RowText(r), Pad("")) << r;
  EXPECT_EQ(screen.Row(), 6);
  EXPECT_EQ(screen.Col(), 2);
}

// Chart: RETE 2, CASH 3, GRP 4 (CA group of 1), MEMB 5 (member of GRP), BANK 6 (paired with
// CNTR), CNTR 7 (CN, reference BANK).
void RulesChart() {
  // The links are written as record numbers. RETE takes record 2, so the first row listed here
  // becomes record 3; inserting or reordering rows means renumbering the links. BANK (6) and CNTR
  // (7) must point at each other to count as a pair.
  WriteChart({{"CASH", "CA", "Cash"},
              {"GRP", "CA", "Asset group", '*', 1, 0},
              {"MEMB", "CA", "Member", '#', 4, 0},
              {"BANK", "CA", "Bank", ' ', 0, 7},
              {"CNTR", "CN", "Contra of bank", ' ', 0, 6}});
}

// Each case breaks one rule and gives the column the cursor must return to. That is not always the
// box last filled in: type EX with the CA group GRP goes back to the type at 9, as does a
// reference given with type CA.
TEST(AcceptAccounts, AddRulesMessagesAndFields) {
  const std::string q = "\"";
  struct Case {
    std::string keys, message;
    int col;
  };
  // Lower-case codes are used on purpose: "cash" must be found as CASH and quoted in capitals. The
  // "bank" case depends on BANK's reference link to CNTR, which is how the message can name the
  // existing contra account.
  const Case cases[] = {
      {FormKeys("", "CA", "x", "", ""), "ERROR - ACCOUNT CODE MISSING", 2},
      {FormKeys("~X", "CA", "x", "", ""), "ERROR - INVALID ACCOUNT CODE ", 2},
      {FormKeys("X~Y", "CA", "x", "", ""), "ERROR - INVALID ACCOUNT CODE ", 2},
      {FormKeys("cash", "CA", "x", "", ""), "ERROR - ACCOUNT CODE ALREADY EXISTS", 2},
      {FormKeys("NEW", "XC", "x", "", ""), "ERROR - INVALID ACCOUNT TYPE ", 9},
      {FormKeys("NEW", "C", "x", "", ""), "ERROR - INVALID ACCOUNT TYPE ", 9},
      {FormKeys("NEW", "CA", "", "", ""), "ERROR - DESCRIPTION MISSING", 14},
      {FormKeys("NEW", "CA", "x", "G~R", ""), "ERROR - INVALID GROUP ACCOUNT CODE ", 46},
      {FormKeys("NEW", "CA", "x", "G*", ""), "ERROR - INVALID GROUP ACCOUNT CODE", 46},
      {FormKeys("NEW", "CA", "x", "NONE", ""), "ERROR - GROUP CODE DOES NOT EXIST ", 46},
      {FormKeys("NEW", "CA", "x", "cash", ""),
       "ERROR - ACCOUNT " + q + "CASH" + q + " IS NOT A GROUP ACCOUNT", 46},
      {FormKeys("NEW", "EX", "x", "GRP", ""),
       "ERROR - ACCOUNT " + q + "GRP " + q + " IS TYPE " + q + "CA" + q + " - DOES NOT MATCH", 9},
      {FormKeys("NEW", "CA", "x", "GRP", "BANK"),
       "ERROR - BOTH REFERENCE AND GROUP CODES NOT ALLOWED", 53},
      {FormKeys("NEW", "CN", "x", "", "B~K"), "ERROR - INVALID REFERENCE CODE ", 53},
      {FormKeys("NEW", "CA", "x", "", "CASH"),
       "ERROR - REFERENCE CODE ONLY VALID WITH TYPE " + q + "CN" + q, 9},
      {FormKeys("NEW", "CN", "x", "", "NONE"), "ERROR - REFERENCE ACCOUNT DOES NOT EXIST ", 53},
      {FormKeys("NEW", "CN", "x", "", "MEMB"),
       "ERROR - " + q + "MEMB" + q + " IS PART OF A GROUP - CAN NOT BE A REFERENCE ACCOUNT ALSO",
       53},
      {FormKeys("NEW", "CN", "x", "", "CNTR"),
       "ERROR - " + q + "CNTR" + q + " IS A TYPE " + q + "CN" + q +
           " ACCOUNT - INVALID REFERENCE ACCOUNT",
       53},
      {FormKeys("NEW", "CN", "x", "", "bank"),
       "ERROR - " + q + "CNTR" + q + " IS CONTRA ACCOUNT OF " + q + "BANK" + q +
           "  - ONLY ONE ALLOWED",
       53},
      {FormKeys("NEW", "CN", "x", "", ""),
       "ERROR - REFERENCE OR GROUP CODE MUST BE INCLUDED FOR TYPE " + q + "CN" + q + " ACCOUNT",
       53},
      {FormKeys("NEW", "CN", "x", "****", ""),
       "ERROR - REFERENCE CODE REQUIRED FOR A TYPE " + q + "CN" + q + " ACCOUNT", 53},
  };
  for (const auto& c : cases) {
    // A new directory and chart for each case, so that no case depends on what an earlier one left
    // behind.
    WorkDir dir;
    RulesChart();
    WriteJournal({});
    // Taken before the program runs, so the comparison at the end proves that a refused form
    // changes no byte of the file.
    std::string before = FileBytes("ACCOUNTS.DAT");
    TestConsole con;
    con.Type(" U\rA\r");
    TypeKeys(con, c.keys);
    Screen screen(con);
    EXPECT_EQ(RunProgram(con, screen), -100) << c.message;
    EXPECT_EQ(screen.RowText(4), Pad(c.message)) << c.message;
    // The length includes a message's trailing blank where it has one, so the bright colour must
    // cover that blank too; the padded text comparison alone could not tell.
    int len = static_cast<int>(c.message.size());
    EXPECT_TRUE(Colored(screen, 4, 1, len, ColorPair::Bright)) << c.message;
    EXPECT_EQ(screen.Row(), 6) << c.message;
    EXPECT_EQ(screen.Col(), c.col) << c.message;
    EXPECT_EQ(screen.BeepCount(), 1) << c.message;
    EXPECT_EQ(FileBytes("ACCOUNTS.DAT"), before) << c.message;
  }
}

// A message stays until the next field is left, which clears it with a beep; F10 validates
// from any field.
TEST(AcceptAccounts, MessageIsClearedWhenTheNextFieldIsLeft) {
  WorkDir dir;
  RulesChart();
  WriteJournal({});
  TestConsole con;
  con.Type(" U\rA\r");
  con.Type("CASH");
  // Only the code has been filled in at this point, so the duplicate code has to be reported ahead
  // of the missing type and description.
  con.Press(ExtKey(keys::F10));   // A3
  con.Type("ZED\t");              // leaving the code field clears the message
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  EXPECT_EQ(screen.RowText(4), Pad(""));
  // One beep for the refusal and one for clearing the message.
  EXPECT_EQ(screen.BeepCount(), 2);
  EXPECT_EQ(screen.Col(), 9);
}

// The order of the forms matters: GRP2 must be stored before M1 and M2 can name it. New accounts
// are appended after RETE 2 and CASH 3, giving GRP2 4, M1 5, M2 6 and CN1 7.
TEST(AcceptAccounts, AddingGroupsMembersAndContraPairs) {
  WorkDir dir;
  WriteChart({{"CASH", "CA", "Cash"}});
  WriteJournal({});
  TestConsole con;
  con.Type(" U\rA\r");
  TypeKeys(con, FormKeys("grp2", "ca", "Group two", "****", ""));
  TypeKeys(con, FormKeys("m1", "CA", "Member one", "grp2", ""));
  TypeKeys(con, FormKeys("M2", "CA", "Member two", "GRP2", ""));
  TypeKeys(con, FormKeys("CN1", "CN", "Contra of cash", "", "CASH"));
  // "****" makes the new account a group itself, so here a reference beside it does not break the
  // rule against having both codes. The form gets as far as the check on M1, which fails because
  // M1 belongs to GRP2.
  TypeKeys(con, FormKeys("CNG", "CN", "Contra group", "****", "M1"));  // A20: member
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  std::string a = FileBytes("ACCOUNTS.DAT");
  // Seven records: the header, RETE, CASH and the four accounts saved. The refused CNG adds none,
  // and the header's first word must agree with the file's length.
  ASSERT_EQ(a.size(), 7u * 46);
  EXPECT_EQ(WordAt(a, 0), 7);
  auto grp = ReadAccount(a, 4);
  EXPECT_EQ(grp.code, "GRP2");
  EXPECT_EQ(grp.type, "CA");
  EXPECT_EQ(grp.mark, '*');
  // The member count, raised from 0 to 2 by storing M1 and M2.
  EXPECT_EQ(grp.groupLink, 2);
  EXPECT_EQ(grp.referenceLink, 0);
  auto m1 = ReadAccount(a, 5);
  EXPECT_EQ(m1.code, "M1  ");
  EXPECT_EQ(m1.description, Pad("Member one", 30));
  EXPECT_EQ(m1.mark, '#');
  EXPECT_EQ(m1.groupLink, 4);
  auto cn1 = ReadAccount(a, 7);
  EXPECT_EQ(cn1.referenceLink, 3);
  EXPECT_EQ(cn1.mark, ' ');
  // Pairing is written on both sides: CN1 (7) points to CASH (3), and CASH, an account already
  // stored, is updated to point back.
  EXPECT_EQ(ReadAccount(a, 3).referenceLink, 7);
  EXPECT_EQ(ChainCodes(a),
            (std::vector<std::string>{"CASH", "CN1 ", "GRP2", "M1  ", "M2  ", "RETE"}));
  EXPECT_EQ(WordAt(a, 2), 3);
  // The last form was refused (A20); a fresh form followed each save.
  EXPECT_EQ(screen.RowText(4).substr(0, 16), "ERROR - \"M1  \" I");
}

// The four accounts become records 4 to 7 in the order typed, and each tests a different
// insertion: 9999 at the tail, A at the head, 1 between RETE and 9999, AB between A and CASH. The
// expected chain also fixes the sort order: letters come before digits, unlike plain ASCII.
TEST(AcceptAccounts, ChainHeadAndTail) {
  WorkDir dir;
  WriteChart({{"CASH", "CA", "Cash"}});
  WriteJournal({});
  TestConsole con;
  con.Type(" U\rA\r");
  TypeKeys(con, FormKeys("9999", "EX", "Last of all", "", ""));
  TypeKeys(con, FormKeys("A", "CA", "First", "", ""));
  TypeKeys(con, FormKeys("1", "EX", "Digit", "", ""));
  TypeKeys(con, FormKeys("AB", "CA", "Second", "", ""));
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  std::string a = FileBytes("ACCOUNTS.DAT");
  EXPECT_EQ(ChainCodes(a),
            (std::vector<std::string>{"A   ", "AB  ", "CASH", "RETE", "1   ", "9999"}));
  EXPECT_EQ(WordAt(a, 2), 5);
  EXPECT_EQ(ReadAccount(a, 4).next, 0);
  EXPECT_EQ(screen.RowText(6), Pad(""));  // a new empty form
  EXPECT_EQ(screen.Col(), 2);
}

// Chart for modify: RETE 2, CASH 3, G1 4 (group of 1), G2 5 (group of 0), MEMB 6 (in G1),
// BANK 7 (paired with CN1), CN1 8 (CN, reference BANK).
void ModifyChart() {
  // As in RulesChart, the links are record numbers counted from 3 for the first row. G1's count of
  // 1 has to match the single member MEMB, whose link 4 names G1.
  WriteChart({{"CASH", "CA", "Cash"},
              {"G1", "CA", "Group one", '*', 1, 0},
              {"G2", "CA", "Group two", '*', 0, 0},
              {"MEMB", "CA", "Member", '#', 4, 0},
              {"BANK", "CA", "Bank", ' ', 0, 8},
              {"CN1", "CN", "Contra", ' ', 0, 7}});
}

TEST(AcceptAccounts, ModifyLoadsTheAccountAndShowsTheOriginal) {
  WorkDir dir;
  ModifyChart();
  WriteJournal({});
  TestConsole con;
  // No form is submitted here: the Tab that leaves the code box is enough to load the account and
  // move on to the type box.
  con.Type(" U\rM\rmemb\t");
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  EXPECT_EQ(screen.RowText(2), Pad("  ADD (A)    MODIFY (M)    LIST (L): M"));
  EXPECT_TRUE(Colored(screen, 2, 3, 12, ColorPair::Normal));
  EXPECT_TRUE(Colored(screen, 2, 13, 23, ColorPair::Reverse));
  std::string row6 = screen.RowText(6);
  // substr counts from 0 and screen columns from 1, so offset 8 is column 9, the type box.
  EXPECT_EQ(row6.substr(8, 2), "CA");
  EXPECT_EQ(row6.substr(13, 30), Pad("Member", 30));
  EXPECT_EQ(row6.substr(45, 4), "G1  ");
  EXPECT_EQ(row6.substr(52, 4), "    ");
  EXPECT_EQ(screen.RowText(8),
            Pad(Pad(" MEMB   CA   " + Pad("Member", 30) + "  G1", 59) + "ORIGINAL ACCOUNT"));
  for (int c = 2; c <= 5; ++c) EXPECT_EQ(screen.At(8, c).color, ColorPair::Reverse);
  EXPECT_TRUE(Colored(screen, 8, 60, 75, ColorPair::Normal));
  EXPECT_EQ(screen.Col(), 9);
}

// The first three cases are refused on leaving the code box, so they need no further keys. The
// others load an account first and then Tab through to the reference box, since those rules are
// checked when the whole form is validated.
TEST(AcceptAccounts, ModifyRulesAndRefusals) {
  const std::string q = "\"";
  struct Case {
    std::string keys, message;
    int col;
  };
  const Case cases[] = {
      {"\t", "ERROR - ACCOUNT CODE MISSING", 2},
      {"NONE\t", "ERROR - ACCOUNT CODE DOES NOT EXIST", 2},
      {"~N\t", "ERROR - INVALID ACCOUNT CODE ", 2},
      {"CASH\tEX\t\t\t\t", "ERROR - TYPE CANNOT BE CHANGED", 9},
      {"CASH\t\t\t****\t\t", "ERROR - ACCOUNT CAN NOT BE CHANGED TO A GROUP ACCOUNT", 46},
      {"BANK\t\t\tG2\t\t",
       "ERROR - " + q + "BANK" + q + " IS A REFERENCE ACCOUNT - CAN NOT BE PART OF A GROUP ALSO",
       46},
  };
  for (const auto& c : cases) {
    WorkDir dir;
    ModifyChart();
    WriteJournal({});
    std::string before = FileBytes("ACCOUNTS.DAT");
    TestConsole con;
    con.Type(" U\rM\r");
    TypeKeys(con, c.keys);
    Screen screen(con);
    EXPECT_EQ(RunProgram(con, screen), -100) << c.message;
    EXPECT_EQ(screen.RowText(4), Pad(c.message)) << c.message;
    EXPECT_EQ(screen.Col(), c.col) << c.message;
    EXPECT_EQ(FileBytes("ACCOUNTS.DAT"), before) << c.message;
  }
  // A group account shows "****"; blanking it is refused by A7.
  WorkDir dir;
  ModifyChart();
  WriteJournal({});
  TestConsole con;
  // Three Tabs pass code, type and description and stop in the group box, where four Dels remove
  // the "****".
  con.Type(" U\rM\rG1\t\t\t");
  con.Press(ExtKey(keys::Del), 4);
  con.Type("\t\t");
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  EXPECT_EQ(screen.RowText(4),
            Pad("ERROR - THIS IS A GROUP ACCOUNT - GROUP CODE MUST BE " + q + "****" + q));
  EXPECT_EQ(screen.Col(), 46);
}

// The edits build on each other within one run: CASH must become ZZ before CN1 can be paired with
// ZZ, and CN1 is renamed only after that pairing.
TEST(AcceptAccounts, ModifySavesMovesAndPairings) {
  WorkDir dir;
  ModifyChart();
  WriteJournal({});
  TestConsole con;
  con.Type(" U\rM\r");
  TypeKeys(con, "MEMB\tca\t\tG2\t\t");          // member moves from G1 to G2
  TypeKeys(con, "CASH\t");                       // load CASH, then back to the code field
  // Going back after the load makes the new code a rename of the loaded account; typed into a
  // fresh form, ZZ would be looked up as an existing account.
  con.Press(ExtKey(keys::ShiftTab));
  con.Press(ExtKey(keys::Del), 4);
  TypeKeys(con, "ZZ\t\tCash renamed\t\t\t");     // rename: the account moves to its place
  TypeKeys(con, "CN1\t\t\t\tZZ");                // the contra pairing moves from BANK to ZZ
  // Typing replaces characters in place, so ZZ over BANK leaves "ZZNK"; two Dels remove the rest.
  con.Press(ExtKey(keys::Del), 2);
  TypeKeys(con, "\t");
  TypeKeys(con, "CN1\t");                        // rename a CN account keeping its reference
  con.Press(ExtKey(keys::ShiftTab));
  con.Press(ExtKey(keys::Del), 4);
  // Saving with the reference untouched must succeed although ZZ already has a contra account,
  // because that contra account is the very one being changed.
  TypeKeys(con, "C2\t\t\t\t\t");
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  EXPECT_EQ(screen.RowText(4), Pad(""));
  std::string a = FileBytes("ACCOUNTS.DAT");
  // Still eight records: modifying rewrites accounts in place, so ZZ keeps record 3 and C2 keeps
  // record 8, and links to them stay valid after a rename.
  ASSERT_EQ(a.size(), 8u * 46);
  // Moving MEMB adjusts both counts, G1 from 1 to 0 and G2 from 0 to 1, as well as MEMB's own
  // link.
  EXPECT_EQ(ReadAccount(a, 4).groupLink, 0);  // G1
  EXPECT_EQ(ReadAccount(a, 5).groupLink, 1);  // G2
  EXPECT_EQ(ReadAccount(a, 6).groupLink, 5);
  EXPECT_EQ(ReadAccount(a, 6).mark, '#');
  auto zz = ReadAccount(a, 3);
  EXPECT_EQ(zz.code, "ZZ  ");
  EXPECT_EQ(zz.description, Pad("Cash renamed", 30));
  EXPECT_EQ(zz.referenceLink, 8);
  // The former partner must be released, or BANK would still count as having a contra account.
  EXPECT_EQ(ReadAccount(a, 7).referenceLink, 0);  // BANK
  EXPECT_EQ(ReadAccount(a, 8).code, "C2  ");
  EXPECT_EQ(ReadAccount(a, 8).referenceLink, 3);
  // Only the chain shows the new places: the account renamed from CASH moves from behind BANK to
  // the end.
  EXPECT_EQ(ChainCodes(a), (std::vector<std::string>{"BANK", "C2  ", "G1  ", "G2  ", "MEMB",
                                                     "RETE", "ZZ  "}));
}

}  // namespace
