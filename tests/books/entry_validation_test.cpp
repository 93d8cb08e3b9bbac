// Validation of a finished entry: every line rule with its message and field, the totals,
// and the creation of a missing account from the journal.
#include "books/journal_test_support.h"

namespace {

using console::ColorPair;
using console::ExtKey;
using journal_test::FormKeys;
using journal_test::JournalScreenTest;
using journal_test::TypedLine;
using journal_test::TypeKeys;
namespace keys = console::keys;

const std::string RecurrencePrompt = "INSERT (I)    MONTHLY (M)    WEEKLY (W)    REVERSE (R): ";

class EntryValidationTest : public JournalScreenTest {
 protected:
  void SetUp() override {
    JournalScreenTest::SetUp();
    OpenBooks();
    cash = AddAccount("CASH");
    bank = AddAccount("BANK");
    group = AddAccount("GRP", "EX", '*', 1);
    member = AddAccount("MEMB", "EX", '#', group);
  }
  int cash = 0, bank = 0, group = 0, member = 0;
};

struct RuleCase {
  const char* name;
  std::vector<TypedLine> lines;  // ">" leaves a blank cell (Right arrow)
  std::string message;           // the whole message row up to its last character
  ColorPair color;
  std::pair<int, int> cursor;    // the field the user is sent back to
};

TEST_F(EntryValidationTest, EveryRuleShowsItsMessageAndSendsTheCursorToItsField) {
  const std::vector<RuleCase> cases = {
      {"all lines blank", {}, "ERROR - LESS THAN TWO ENTRIES ", ColorPair::Bright, {7, 10}},
      {"one line only", {{"CASH", "D", "5", ""}}, "ERROR - LESS THAN TWO ENTRIES ",
       ColorPair::Bright, {7, 10}},
      {"code missing", {{"", "D", "5", ""}}, "ERROR - ACCOUNT CODE MISSING", ColorPair::Normal,
       {6, 10}},
      {"code with a leading blank", {{">CA", "", "", ""}}, "ERROR - INVALID ACCOUNT CODE ",
       ColorPair::Bright, {6, 10}},
      {"code with an inner blank", {{"C>A", "D", "5", ""}}, "ERROR - INVALID ACCOUNT CODE ",
       ColorPair::Bright, {6, 10}},
      {"side missing", {{"CASH", "", "1.2.3", ""}}, "ERROR - D OR C MISSING",
       ColorPair::Bright, {6, 34}},
      {"amount missing", {{"CASH", "D", "", "12"}}, "ERROR - AMOUNT MISSING",
       ColorPair::Bright, {6, 41}},
      {"two points", {{"CASH", "D", "1.2.3", ""}}, "ERROR - INVALID AMOUNT", ColorPair::Bright,
       {6, 41}},
      {"blank between digits", {{"CASH", "D", "1>2", ""}}, "ERROR - INVALID AMOUNT",
       ColorPair::Bright, {6, 41}},
      {"three decimals", {{"CASH", "D", "1.234", ""}}, "ERROR - TOO MANY DIGITS PAST DECIMAL",
       ColorPair::Bright, {6, 41}},
      {"three decimals late in the box", {{"CASH", "D", ">>>>>>>.123", ""}},
       "ERROR - TOO MANY DIGITS PAST DECIMAL", ColorPair::Bright, {6, 41}},
      {"too large", {{"CASH", "D", "10000000", ""}}, "ERROR - NUMBER TOO LARGE",
       ColorPair::Bright, {6, 41}},
      {"too large negative", {{"CASH", "D", "-10000000", ""}}, "ERROR - NUMBER TOO LARGE",
       ColorPair::Bright, {6, 41}},
      {"group account", {{"GRP", "D", "5", ""}},
       "ERROR - GROUP ACCOUNTS NOT VALID IN JOURNAL ENTRIES", ColorPair::Bright, {6, 10}},
      {"fault on line 2", {{"CASH", "D", "5", ""}, {"BANK", "", "5", ""}},
       "ERROR - D OR C MISSING", ColorPair::Bright, {7, 34}},
      {"debits not equal to credits", {{"CASH", "D", "100", ""}, {"BANK", "C", "99.5", ""}},
       "ERROR - DEBITS ($ 100 ) AND CREDITS ($ 99.5 ) NOT EQUAL", ColorPair::Bright, {6, 41}},
      {"off by a cent", {{"CASH", "d", "100.01", ""}, {"BANK", "c", "100", ""}},
       "ERROR - DEBITS ($ 100.01 ) AND CREDITS ($ 100 ) NOT EQUAL", ColorPair::Bright,
       {6, 41}},
      {"negative totals", {{"CASH", "D", "-5", ""}, {"BANK", "C", "-.25", ""}},
       "ERROR - DEBITS ($-5 ) AND CREDITS ($-.25 ) NOT EQUAL", ColorPair::Bright, {6, 41}},
  };
  for (const RuleCase& rule : cases) {
    SCOPED_TRACE(rule.name);
    console::TestConsole script;
    console::Screen ruleScreen(script);
    state.journalWork = books::JournalState{};
    script.Type("i\r");
    TypeKeys(script, FormKeys("03/15/87", rule.lines));
    EXPECT_THROW(books::JournalMenu(ruleScreen, state), console::ScriptExhausted);
    EXPECT_EQ(ruleScreen.RowText(4),
              rule.message + std::string(80 - rule.message.size(), ' '));
    EXPECT_EQ(ruleScreen.At(4, 1).color, rule.color);
    EXPECT_EQ((std::pair<int, int>{ruleScreen.Row(), ruleScreen.Col()}), rule.cursor);
    EXPECT_EQ(ruleScreen.BeepCount(), 0);
  }
  EXPECT_EQ(state.journal.ReadHeader().lastRecord, 1);
}

TEST_F(EntryValidationTest, EntriesThatPassGoToTheRecurrenceMenu) {
  const std::vector<std::pair<const char*, std::vector<TypedLine>>> cases = {
      {"largest amount", {{"CASH", "D", "1234567.89", "1"}, {"BANK", "C", "1234567.89", ""}}},
      {"largest allowed", {{"CASH", "D", "9999999.99", ""}, {"BANK", "C", "-9999999.99", ""},
                           {"BANK", "C", "9999999.99", ""}, {"CASH", "D", "-9999999.99", ""}}},
      {"zero, point and minus", {{"CASH", "D", "0", ""}, {"BANK", "C", ".", ""},
                                 {"BANK", "C", "-", ""}}},
      {"negative amounts", {{"CASH", "D", "-5", ""}, {"BANK", "C", "-5", ""}}},
      {"rounding absorbed", {{"CASH", "D", "0.1", ""}, {"CASH", "D", "0.2", ""},
                             {"BANK", "C", "0.3", ""}}},
      {"blank line between", {{"CASH", "D", "7", ""}, {"", "", "", ""}, {"BANK", "C", "7", ""}}},
      {"12-3 reads as 12", {{"CASH", "D", "12-3", ""}, {"BANK", "C", "12", ""}}},
      {"member of a group", {{"MEMB", "d", "7", ""}, {"cash", "c", "7", ""}}},
  };
  for (const auto& [name, lines] : cases) {
    SCOPED_TRACE(name);
    console::TestConsole script;
    console::Screen passScreen(script);
    state.journalWork = books::JournalState{};
    script.Type("i\r");
    TypeKeys(script, FormKeys("03/15/87", lines));
    EXPECT_THROW(books::JournalMenu(passScreen, state), console::ScriptExhausted);
    EXPECT_EQ(passScreen.RowText(4).substr(0, RecurrencePrompt.size()), RecurrencePrompt);
    const books::EntryForm& form = state.journalWork.form;
    for (int n = 1; n <= form.shownLines; ++n) {
      EXPECT_TRUE(form.Line(n).side == "D" || form.Line(n).side == "C" ||
                  form.Line(n).side == " ");
    }
  }
  // Line records found by the scan: MEMB and CASH for the last case.
  EXPECT_EQ(state.journalWork.form.Line(1).accountRecord, member);
  EXPECT_EQ(state.journalWork.form.Line(2).accountRecord, cash);
}

TEST_F(EntryValidationTest, MissingAccountCreatedOnTheSpotWithTypeChecks) {
  const int lastBefore = state.accounts.ReadHeader().lastRecord;
  con.Type("i\r");
  TypeKeys(con, FormKeys("03/15/87", {{"CASH", "D", "500", ""}, {"sale", "C", "500", ""},
                                      {"SALE", "D", "1", ""}, {"BANK", "C", "1", ""}}));
  con.Type("n\r");
  con.Type("cn\r");   // refused: CN
  con.Type("zz\r");   // refused: no such type
  con.Type("rv\r");
  con.Type("\r");     // blank description: beep
  con.Press(ExtKey(keys::Up));  // Up: the description again
  con.Type("Sales of goods\r");
  ASSERT_FALSE(RunJournal());

  const auto& shots = con.Snapshots();
  // The prompt, with the code in reverse video.
  const std::string prompt =
      "ACCOUNT CODE SALE DOES NOT EXIST PRESS N IF NEW OR PRESS C TO CORRECT: ";
  std::size_t i = 0;
  while (i < shots.size() && shots[i].RowText(4).substr(0, prompt.size()) != prompt) ++i;
  ASSERT_LT(i, shots.size());
  EXPECT_EQ(shots[i].cells[3][13].color, ColorPair::Reverse);
  EXPECT_EQ(shots[i].cells[3][12].color, ColorPair::Normal);
  EXPECT_EQ(shots[i].cells[3][17].color, ColorPair::Normal);
  // The type row, then each refusal at column 41.
  const console::Snapshot& typeRow = shots.at(i + 2);
  EXPECT_EQ(typeRow.RowText(4), "SALE TYPE:    CA NA CL NL OE RV EX" + std::string(46, ' '));
  EXPECT_EQ(typeRow.cells[3][11].color, ColorPair::Reverse);
  EXPECT_EQ((std::pair<int, int>{typeRow.row, typeRow.col}), (std::pair<int, int>{4, 12}));
  const console::Snapshot& cnRefused = shots.at(i + 5);
  EXPECT_EQ(cnRefused.RowText(4).substr(0, 13), "SALE TYPE: CN");
  EXPECT_EQ(cnRefused.RowText(4).substr(40), "FOR TYPE CN GOTO UPDATE ACCOUNTS" + std::string(8, ' '));
  EXPECT_EQ(cnRefused.cells[3][40].color, ColorPair::Bright);
  EXPECT_EQ(cnRefused.beeps, 1);
  const console::Snapshot& typeRefused = shots.at(i + 8);
  EXPECT_EQ(typeRefused.RowText(4).substr(0, 13), "SALE TYPE: ZZ");
  EXPECT_EQ(typeRefused.RowText(4).substr(40), "INVALID TYPE" + std::string(28, ' '));
  EXPECT_EQ(typeRefused.beeps, 2);
  const console::Snapshot& description = shots.at(i + 11);
  EXPECT_EQ(description.RowText(4).substr(0, 22), "SALE  RV  DESCRIPTION:");
  EXPECT_EQ(description.cells[3][6].color, ColorPair::Reverse);
  EXPECT_EQ(description.cells[3][22].color, ColorPair::Reverse);
  EXPECT_EQ(description.cells[3][51].color, ColorPair::Reverse);
  EXPECT_EQ((std::pair<int, int>{description.row, description.col}),
            (std::pair<int, int>{4, 23}));
  EXPECT_EQ(shots.at(i + 12).beeps, 3);  // the blank description

  // Line 3 found the new account without asking again: the recurrence menu follows.
  EXPECT_EQ(screen->RowText(4).substr(0, RecurrencePrompt.size()), RecurrencePrompt);
  EXPECT_EQ(screen->BeepCount(), 3);

  const shared::AccountsHeader header = state.accounts.ReadHeader();
  ASSERT_EQ(header.lastRecord, lastBefore + 1);
  const shared::AccountRecord sale = state.accounts.ReadAccount(header.lastRecord);
  EXPECT_EQ(sale.code, "SALE");
  EXPECT_EQ(sale.type, "RV");
  EXPECT_EQ(sale.description, "Sales of goods" + std::string(16, ' '));
  EXPECT_EQ(sale.groupMark, ' ');
  EXPECT_EQ(sale.groupLink, 0);
  EXPECT_EQ(sale.referenceLink, 0);
  EXPECT_EQ(state.journalWork.form.Line(2).accountRecord, header.lastRecord);
  EXPECT_EQ(state.journalWork.form.Line(3).accountRecord, header.lastRecord);
  // Linked into the code chain in its place: ... GRP, MEMB, RETE, SALE.
  std::vector<std::string> codes;
  for (int record : state.accounts.ChainOrder()) codes.push_back(state.accounts.ReadAccount(record).code);
  EXPECT_EQ(codes, (std::vector<std::string>{"BANK", "CASH", "GRP ", "MEMB", "RETE", "SALE"}));
}

TEST_F(EntryValidationTest, CorrectReturnsToTheCodeWithThePromptLeftStanding) {
  con.Type("i\r");
  TypeKeys(con, FormKeys("03/15/87", {{"CASH", "D", "5", ""}, {"CAHS", "C", "5", ""}}));
  con.Type("c\r");
  ASSERT_FALSE(RunJournal());
  EXPECT_EQ(screen->RowText(4).substr(0, 17), "ACCOUNT CODE CAHS");
  EXPECT_EQ(Cursor(), (std::pair<int, int>{7, 10}));
}

TEST_F(EntryValidationTest, AFullAccountsFileRefusesTheNewAccountAndWritesNothing) {
  shared::AccountsHeader header = state.accounts.ReadHeader();
  header.lastRecord = shared::MaxRecordNumber;
  state.accounts.WriteHeader(header);
  const std::vector<unsigned char> before = journal_test::FileBytes("ACCOUNTS.DAT");
  con.Type("i\r");
  TypeKeys(con, FormKeys("03/15/87", {{"CASH", "D", "5", ""}, {"NEW", "C", "5", ""}}));
  con.Type("n\rex\rNew account\r");
  ASSERT_FALSE(RunJournal());
  EXPECT_EQ(journal_test::FileBytes("ACCOUNTS.DAT"), before);
  EXPECT_EQ(screen->RowText(4).substr(0, 30), "ERROR - ACCOUNTS FILE IS FULL ");
  EXPECT_EQ(Cursor(), (std::pair<int, int>{7, 10}));  // the code, to correct it
  EXPECT_EQ(state.journal.ReadHeader().lastRecord, 1);
}

TEST_F(EntryValidationTest, EscapeInAnyPromptOfANewAccountAbandonsTheEntry) {
  const std::vector<unsigned char> accountsBefore = journal_test::FileBytes("ACCOUNTS.DAT");
  const std::vector<unsigned char> journalBefore = journal_test::FileBytes("JOURNAL.DAT");
  for (const std::string answers : {"\x1b", "n\r\x1b", "n\rcn\r\x1b", "n\rca\r\x1b",
                                    "n\rca\rSome text\x1b"}) {
    SCOPED_TRACE(testing::PrintToString(answers));
    console::TestConsole script;
    console::Screen escScreen(script);
    state.journalWork = books::JournalState{};
    script.Type("i\r");
    TypeKeys(script, FormKeys("03/15/87", {{"CASH", "D", "5", ""}, {"NEW", "C", "5", ""}}));
    script.Type(answers);
    EXPECT_THROW(books::JournalMenu(escScreen, state), console::ScriptExhausted);
    // Back on the journal menu, nothing written.
    EXPECT_EQ(escScreen.RowText(2).substr(0, 28), "  INSERT (I)    MODIFY (M): ");
    EXPECT_EQ((std::pair<int, int>{escScreen.Row(), escScreen.Col()}),
              (std::pair<int, int>{2, 29}));
  }
  EXPECT_EQ(journal_test::FileBytes("ACCOUNTS.DAT"), accountsBefore);
  EXPECT_EQ(journal_test::FileBytes("JOURNAL.DAT"), journalBefore);
}

}  // namespace
