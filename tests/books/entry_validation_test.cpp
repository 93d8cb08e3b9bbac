// Validation of a finished journal entry: every rule with its message, its colour and the
// field the cursor returns to; the entries that pass and the accounts they are stored with;
// the account created from the journal, and the ways out of its prompts.
#include <string>
#include <vector>

#include "books/korvat1_screens.h"
#include "shared/accounts.h"

namespace {

using namespace books_test;
using support::Record;
using support::Words;

// Chart: RETE 2, CASH 3, BANK 4, SALE 5, GRP 6 (a CA group), MEMB 7 (its member).
void ChartWithGroup(support::Book& book) {
  book.Account("CASH", "CA", "Cash");
  book.Account("BANK", "CA", "Bank");
  book.Account("SALE", "RV", "Sales");
  book.Group("GRP", "CA", "Group of assets");
  book.Member("MEMB", "CA", "Member", "GRP");
}

const std::string ToNewForm = " J\rI\r";

struct RuleCase {
  const char* name;
  std::vector<TypedLine> lines;
  std::string message;  // the whole message row up to its last character
  int row, col;         // the field the user is sent back to
  ColorPair color = ColorPair::Bright;
};
void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

const std::string TooManyDigits = "ERROR - TOO MANY DIGITS PAST DECIMAL";

const RuleCase Rules[] = {
    {"all lines blank", {}, "ERROR - LESS THAN TWO ENTRIES ", 7, 10},
    {"one line only", {{"CASH", "D", "5", ""}}, "ERROR - LESS THAN TWO ENTRIES ", 7, 10},
    {"code missing", {{"", "D", "5", ""}}, "ERROR - ACCOUNT CODE MISSING", 6, 10,
     ColorPair::Normal},
    {"code with a leading blank", {{"~CAS", "D", "5", ""}}, "ERROR - INVALID ACCOUNT CODE ", 6,
     10},
    {"code with an inner blank", {{"C~AS", "D", "5", ""}}, "ERROR - INVALID ACCOUNT CODE ", 6,
     10},
    // The side is checked before the amount is.
    {"side missing before a bad amount", {{"CASH", "", "1.2.3", ""}}, "ERROR - D OR C MISSING",
     6, 34},
    {"amount missing", {{"CASH", "D", "", "12"}}, "ERROR - AMOUNT MISSING", 6, 41},
    {"two points", {{"CASH", "D", "1.2.3", ""}}, "ERROR - INVALID AMOUNT", 6, 41},
    {"blank between digits", {{"CASH", "D", "1~2", ""}}, "ERROR - INVALID AMOUNT", 6, 41},
    // With p the place of the "." in the 11 cells, a blank must stand in p+1..p+3 while p <= 8.
    {"three decimals", {{"CASH", "D", "1.234", ""}}, TooManyDigits, 6, 41},
    {"four decimals", {{"CASH", "D", "1234.5678", ""}}, TooManyDigits, 6, 41},
    {"three decimals after seven digits", {{"CASH", "D", "1234567.123", ""}}, TooManyDigits, 6,
     41},
    {"three decimals after seven zeros", {{"CASH", "D", "0000000.123", ""}}, TooManyDigits, 6,
     41},
    {"three decimals after seven blanks", {{"CASH", "D", "~~~~~~~.123", ""}}, TooManyDigits, 6,
     41},
    {"too large", {{"CASH", "D", "10000000", ""}}, "ERROR - NUMBER TOO LARGE", 6, 41},
    {"too large negative", {{"CASH", "D", "-10000000", ""}}, "ERROR - NUMBER TOO LARGE", 6, 41},
    // The point in cell 9: no decimal rule, the size rule still applies.
    {"too large with the point in cell 9", {{"CASH", "D", "12345678.12", ""}},
     "ERROR - NUMBER TOO LARGE", 6, 41},
    {"group account on line 2", {{"CASH", "D", "5", ""}, {"GRP", "C", "5", ""}},
     "ERROR - GROUP ACCOUNTS NOT VALID IN JOURNAL ENTRIES", 7, 10},
    {"fault after a blank line",
     {{"CASH", "D", "5", ""}, {"SALE", "C", "5", ""}, {"", "", "", ""}, {"SALE", "", "", ""}},
     "ERROR - D OR C MISSING", 9, 34},
    {"debits not equal to credits", {{"CASH", "D", "100", ""}, {"SALE", "C", "99.5", ""}},
     "ERROR - DEBITS ($ 100 ) AND CREDITS ($ 99.5 ) NOT EQUAL", 6, 41},
    {"off by a cent", {{"CASH", "D", "100.01", ""}, {"SALE", "C", "100", ""}},
     "ERROR - DEBITS ($ 100.01 ) AND CREDITS ($ 100 ) NOT EQUAL", 6, 41},
    {"fractions without a leading zero", {{"CASH", "D", "-.5", ""}, {"SALE", "C", ".5", ""}},
     "ERROR - DEBITS ($-.5 ) AND CREDITS ($ .5 ) NOT EQUAL", 6, 41},
    {"negative totals", {{"CASH", "D", "-5", ""}, {"BANK", "C", "-.25", ""}},
     "ERROR - DEBITS ($-5 ) AND CREDITS ($-.25 ) NOT EQUAL", 6, 41},
};

class ValidationRule : public support::InTempDirTest,
                       public testing::WithParamInterface<RuleCase> {};

// The message replaces row 4 (bright, but for a missing code, and without a beep), the
// cursor goes to the field at fault, and nothing is stored.
TEST_P(ValidationRule, ShowsItsMessageAndSendsTheCursorToItsField) {
  const RuleCase& rule = GetParam();
  support::Book book;
  ChartWithGroup(book);
  TestConsole con;
  con.Type(ToNewForm);
  TypeKeys(con, EntryKeys("03/15/87", rule.lines));
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  EXPECT_EQ(screen.RowText(4), Pad(rule.message));
  const int length = static_cast<int>(rule.message.size());
  EXPECT_TRUE(Colored(screen, 4, 1, length, rule.color));
  EXPECT_TRUE(Colored(screen, 4, length + 1, 80, ColorPair::Normal));
  EXPECT_EQ(screen.Row(), rule.row);
  EXPECT_EQ(screen.Col(), rule.col);
  EXPECT_EQ(screen.BeepCount(), 0);
  EXPECT_EQ(FileBytes("JOURNAL.DAT").size(), 36u);
}

INSTANTIATE_TEST_SUITE_P(EveryRule, ValidationRule, testing::ValuesIn(Rules),
                         support::CaseName<RuleCase>);

struct PassCase {
  const char* name;
  std::vector<TypedLine> lines;
  std::vector<int> stored;  // the account record of each stored line, debits first
};
void PrintTo(const PassCase& c, std::ostream* out) { *out << c.name; }

const PassCase Passes[] = {
    {"zero, point and minus",
     {{"CASH", "D", "0", ""}, {"BANK", "C", ".", ""}, {"BANK", "C", "-", ""}}, {3, 4, 4}},
    {"negative amounts", {{"CASH", "D", "-5", ""}, {"BANK", "C", "-5", ""}}, {3, 4}},
    {"rounding absorbed",
     {{"CASH", "D", "0.1", ""}, {"CASH", "D", "0.2", ""}, {"BANK", "C", "0.3", ""}}, {3, 3, 4}},
    {"two decimals", {{"CASH", "D", "1.23", ""}, {"SALE", "C", "1.23", ""}}, {3, 5}},
    {"largest amount with two decimals",
     {{"CASH", "D", "1234567.89", "1"}, {"BANK", "C", "1234567.89", ""}}, {3, 4}},
    {"largest allowed either way",
     {{"CASH", "D", "9999999.99", ""}, {"BANK", "C", "-9999999.99", ""},
      {"BANK", "C", "9999999.99", ""}, {"CASH", "D", "-9999999.99", ""}},
     {3, 3, 4, 4}},
    {"two decimals with the point in cell 9",
     {{"CASH", "D", "00000001.12", ""}, {"SALE", "C", "00000001.12", ""}}, {3, 5}},
    {"blank line between", {{"CASH", "D", "7", ""}, {"", "", "", ""}, {"BANK", "C", "7", ""}},
     {3, 4}},
    {"12-3 reads as 12", {{"CASH", "D", "12-3", ""}, {"SALE", "C", "12", ""}}, {3, 5}},
    {"member of a group, in lower case", {{"MEMB", "D", "5", ""}, {"sale", "c", "5.", "9999"}},
     {7, 5}},
};

class ValidEntry : public support::InTempDirTest, public testing::WithParamInterface<PassCase> {};

// An entry that passes goes to the recurrence menu; stored once, its lines name the accounts
// their codes were found at.
TEST_P(ValidEntry, GoesToTheRecurrenceMenuAndIsStoredWithItsAccounts) {
  support::Book book;
  ChartWithGroup(book);
  TestConsole con;
  con.Type(ToNewForm);
  TypeKeys(con, EntryKeys("03/15/87", GetParam().lines));
  con.Type("I\r");
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  const auto& shots = con.Snapshots();
  ASSERT_GE(shots.size(), 3u);
  EXPECT_EQ(shots[shots.size() - 3].RowText(4), Pad(RecurrencePrompt));
  const std::vector<int> heads = ChainEntries();
  ASSERT_EQ(heads.size(), 1u);
  // The counts of the sides as typed, in either case; blank lines count for nothing.
  int debits = 0, credits = 0;
  for (const TypedLine& line : GetParam().lines) {
    if (line.side == "D" || line.side == "d") ++debits;
    if (line.side == "C" || line.side == "c") ++credits;
  }
  const std::string journal = FileBytes("JOURNAL.DAT");
  const std::string header = Record(journal, heads[0], 18);
  EXPECT_EQ(support::WordAt(header, 0), debits);
  EXPECT_EQ(support::WordAt(header, 2), credits);
  std::vector<int> stored;
  for (int i = 1; i <= debits + credits; ++i)
    stored.push_back(support::WordAt(Record(journal, heads[0] + i, 18), 0));
  EXPECT_EQ(stored, GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Entries, ValidEntry, testing::ValuesIn(Passes),
                         support::CaseName<PassCase>);

using EntryValidation = support::InTempDirTest;

// A message of a second Finish replaces a longer one completely; the form keeps its texts.
TEST_F(EntryValidation, CorrectingAndFinishingAgain) {
  support::Book book;
  ChartWithGroup(book);
  TestConsole con;
  con.Type(ToNewForm);
  TypeKeys(con, EntryKeys("03/15/87", {{"CASH", "D", "100", ""}, {"SALE", "C", "99.5", ""}}));
  TypeKeys(con, "1.234!");  // not equal: the cursor was on the amount of line 1
  TypeKeys(con, "99.5|!");  // too many digits; then the amount corrected: it passes
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  EXPECT_EQ(screen.RowText(4), Pad(RecurrencePrompt));
  EXPECT_EQ(screen.At(4, 57).color, ColorPair::Reverse);
  EXPECT_TRUE(Colored(screen, 4, 1, 56, ColorPair::Normal));
  EXPECT_EQ(screen.Row(), 4);
  EXPECT_EQ(screen.Col(), 57);
  EXPECT_EQ(screen.RowText(6), Pad(LineRow("CASH", "D", "99.5", "")));
}

const std::string MissingTail = " DOES NOT EXIST PRESS N IF NEW OR PRESS C TO CORRECT: ";

// SALE does not exist: the prompt, N, the type field refusing CN and a type that is none,
// the description refusing blanks; the account is appended and chained, and line 3 finds it.
TEST_F(EntryValidation, NewAccountFromTheJournalWithItsTypeChecks) {
  support::Book book;
  book.Account("CASH", "CA", "Cash");
  book.Account("BANK", "CA", "Bank");
  const std::string accountsBefore = FileBytes("ACCOUNTS.DAT");
  TestConsole con;
  con.Type(ToNewForm);
  TypeKeys(con, EntryKeys("03/15/87", {{"CASH", "D", "500", ""}, {"sale", "C", "500", ""},
                                       {"SALE", "D", "1", ""}, {"BANK", "C", "1", ""}}));
  con.Type("N\r");              // the type field
  con.Type("cn\r");             // refused: CN
  con.Type("XX\r");             // refused: not a type
  con.Type("rv\r");             // the description field
  con.Type("\r");               // blank: a beep
  con.Press(ExtKey(keys::Up));  // Up: asked again
  con.Type("Sales\r");          // the recurrence menu
  con.Type("I\r");
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  const auto& shots = con.Snapshots();
  auto shotsStarting = [&](const std::string& start) {
    std::vector<const Snapshot*> found;
    for (const auto& s : shots)
      if (s.RowText(4).rfind(start, 0) == 0) found.push_back(&s);
    return found;
  };

  // The prompt, the code in reverse video, and a reverse cursor block after it.
  const auto asks = shotsStarting("ACCOUNT CODE SALE");
  ASSERT_FALSE(asks.empty());
  const Snapshot& ask = *asks[0];
  EXPECT_EQ(ask.RowText(4), Pad("ACCOUNT CODE SALE" + MissingTail));
  const int cell = 13 + 4 + static_cast<int>(MissingTail.size()) + 1;
  for (int c = 1; c <= 80; ++c) {
    const bool reverse = (c >= 14 && c <= 17) || c == cell;
    EXPECT_EQ(ask.cells[3][c - 1].color, reverse ? ColorPair::Reverse : ColorPair::Normal) << c;
  }
  EXPECT_EQ(ask.row, 4);
  EXPECT_EQ(ask.col, cell);

  const auto typeShots = shotsStarting("SALE TYPE: ");
  ASSERT_GE(typeShots.size(), 7u);
  const Snapshot& typeField = *typeShots[0];
  EXPECT_EQ(typeField.RowText(4), Pad("SALE TYPE:    CA NA CL NL OE RV EX"));
  EXPECT_EQ(typeField.row, 4);
  EXPECT_EQ(typeField.col, 12);
  for (int c = 1; c <= 34; ++c) {
    const bool reverse = c <= 4 || c == 12 || c == 13;
    EXPECT_EQ(typeField.cells[3][c - 1].color, reverse ? ColorPair::Reverse : ColorPair::Normal)
        << c;
  }
  // The refusals at column 41, bright, each with a beep; the field again with the text typed.
  const Snapshot* cnShot = nullptr;
  const Snapshot* invalidShot = nullptr;
  for (const Snapshot* s : typeShots) {
    const std::string tail = s->RowText(4).substr(40);
    if (!cnShot && tail.rfind("FOR TYPE CN GOTO UPDATE ACCOUNTS", 0) == 0) cnShot = s;
    if (!invalidShot && tail.rfind("INVALID TYPE", 0) == 0) invalidShot = s;
  }
  ASSERT_NE(cnShot, nullptr);
  ASSERT_NE(invalidShot, nullptr);
  EXPECT_EQ(cnShot->RowText(4).substr(0, 13), "SALE TYPE: CN");  // upper-cased
  EXPECT_EQ(cnShot->RowText(4).substr(40), Pad("FOR TYPE CN GOTO UPDATE ACCOUNTS", 40));
  EXPECT_TRUE(Colored(*cnShot, 4, 41, 72, ColorPair::Bright));
  EXPECT_EQ(cnShot->row, 4);
  EXPECT_EQ(cnShot->col, 12);
  EXPECT_EQ(cnShot->beeps, 1);
  // "INVALID TYPE" and 22 blanks cover the longer CN message.
  EXPECT_EQ(invalidShot->RowText(4).substr(0, 13), "SALE TYPE: XX");
  EXPECT_EQ(invalidShot->RowText(4).substr(40), Pad("INVALID TYPE", 40));
  EXPECT_EQ(invalidShot->cells[3][40].color, ColorPair::Bright);
  EXPECT_EQ(invalidShot->beeps, 2);

  const auto descShots = shotsStarting("SALE  RV  DESCRIPTION:");
  ASSERT_GE(descShots.size(), 3u);
  EXPECT_EQ(descShots[0]->RowText(4), Pad("SALE  RV  DESCRIPTION:"));
  for (int c = 1; c <= 80; ++c) {
    const bool reverse = c <= 4 || c == 7 || c == 8 || (c >= 23 && c <= 52);
    EXPECT_EQ(descShots[0]->cells[3][c - 1].color, reverse ? ColorPair::Reverse : ColorPair::Normal)
        << c;
  }
  EXPECT_EQ(descShots[0]->col, 23);
  EXPECT_EQ(descShots[1]->beeps, descShots[0]->beeps + 1);  // blank description
  EXPECT_EQ(descShots[2]->beeps, descShots[1]->beeps);      // Up: asked again, no beep
  EXPECT_EQ(descShots[2]->col, 23);

  // Line 3 found the new account without asking again: the recurrence menu followed.
  const auto menus = shotsStarting(RecurrencePrompt);
  ASSERT_FALSE(menus.empty());
  EXPECT_EQ(menus[0]->beeps, 3);

  // SALE is appended as record 5 and chained after RETE; only the header and RETE change.
  const std::string a = FileBytes("ACCOUNTS.DAT");
  ASSERT_EQ(a.size(), 5u * 46);
  EXPECT_EQ(Record(a, 1, 46), Words({5, 4, 2, 0, 0, 0, 0, 0, 0}) + std::string(28, '\0'));
  EXPECT_EQ(Record(a, 2, 46).substr(0, 43),
            Record(accountsBefore, 2, 46).substr(0, 41) + Words({5}));
  EXPECT_EQ(Record(a, 3, 46), Record(accountsBefore, 3, 46));
  EXPECT_EQ(Record(a, 4, 46), Record(accountsBefore, 4, 46));
  EXPECT_EQ(Record(a, 5, 46), "SALE" + std::string("RV") + Pad("Sales", 30) + " " +
                                  Words({0, 0, 0}) + "   ");
  EXPECT_EQ(ChainCodes(), (std::vector<std::string>{"BANK", "CASH", "RETE", "SALE"}));
  // The stored entry names SALE on both of its lines: CASH, SALE debits, then SALE, BANK.
  const std::string j = FileBytes("JOURNAL.DAT");
  EXPECT_EQ(support::WordAt(Record(j, 3, 18), 0), 3);
  EXPECT_EQ(support::WordAt(Record(j, 4, 18), 0), 5);
  EXPECT_EQ(support::WordAt(Record(j, 5, 18), 0), 5);
  EXPECT_EQ(support::WordAt(Record(j, 6, 18), 0), 4);
}

// C at the prompt: back to the account field of the line, the prompt left standing.
TEST_F(EntryValidation, CorrectReturnsToTheCodeWithThePromptLeftStanding) {
  support::Book book;
  book.Account("CASH", "CA", "Cash");
  const std::string accountsBefore = FileBytes("ACCOUNTS.DAT");
  TestConsole con;
  con.Type(ToNewForm);
  TypeKeys(con, EntryKeys("03/15/87", {{"CASH", "D", "5", ""}, {"CAHS", "C", "5", ""}}));
  con.Type("C\r");
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  EXPECT_EQ(screen.RowText(4), Pad("ACCOUNT CODE CAHS" + MissingTail + "C"));
  EXPECT_EQ(screen.Row(), 7);
  EXPECT_EQ(screen.Col(), 10);
  EXPECT_EQ(FileBytes("ACCOUNTS.DAT"), accountsBefore);
  EXPECT_EQ(FileBytes("JOURNAL.DAT").size(), 36u);
}

struct EscapeCase {
  const char* name;
  const char* answers;  // after the prompt for the missing code
};
void PrintTo(const EscapeCase& c, std::ostream* out) { *out << c.name; }

const EscapeCase Escapes[] = {
    {"at the prompt", "\x1b"},
    {"in the type field", "N\r\x1b"},
    {"after the CN refusal", "N\rcn\r\x1b"},
    {"in the description field", "N\rEX\r\x1b"},
    {"with a description typed", "n\rca\rSome text\x1b"},
};

class EscapeAtTheMissingAccount : public support::InTempDirTest,
                                  public testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeAtTheMissingAccount, AbandonsTheEntryAndCreatesNoAccount) {
  support::Book book;
  book.Account("CASH", "CA", "Cash");
  const std::string accountsBefore = FileBytes("ACCOUNTS.DAT");
  const std::string journalBefore = FileBytes("JOURNAL.DAT");
  TestConsole con;
  con.Type(ToNewForm);
  TypeKeys(con, EntryKeys("03/15/87", {{"CASH", "D", "5", ""}, {"NEWA", "C", "5", ""}}));
  con.Type(GetParam().answers);
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  EXPECT_EQ(FileBytes("ACCOUNTS.DAT"), accountsBefore);
  EXPECT_EQ(FileBytes("JOURNAL.DAT"), journalBefore);
  // Back on the journal menu.
  EXPECT_EQ(screen.RowText(2), Pad(JournalMenuPrompt));
  EXPECT_EQ(screen.RowText(5), Pad(""));
  EXPECT_EQ(screen.Row(), 2);
  EXPECT_EQ(screen.Col(), 29);
}

INSTANTIATE_TEST_SUITE_P(Prompts, EscapeAtTheMissingAccount, testing::ValuesIn(Escapes),
                         support::CaseName<EscapeCase>);

TEST_F(EntryValidation, AFullAccountsFileRefusesTheNewAccountAndWritesNothing) {
  support::Book book;
  book.Account("CASH", "CA", "Cash");
  {
    shared::AccountsFile accounts;
    accounts.Open();
    shared::AccountsHeader header = accounts.ReadHeader();
    header.lastRecord = shared::MaxRecordNumber;
    // A chart that has filled up: its records reach the last record number.
    shared::Change change(accounts.File());
    accounts.WriteHeader(header);
    accounts.File().Write(shared::MaxRecordNumber, shared::Bytes(shared::AccountRecordLength, 0));
    change.Commit();
  }
  const std::string before = FileBytes("ACCOUNTS.DAT");
  TestConsole con;
  con.Type(ToNewForm);
  TypeKeys(con, EntryKeys("03/15/87", {{"CASH", "D", "5", ""}, {"NEW", "C", "5", ""}}));
  con.Type("n\rex\rNew account\r");
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  EXPECT_EQ(FileBytes("ACCOUNTS.DAT"), before);
  EXPECT_EQ(screen.RowText(4).substr(0, 30), "ERROR - ACCOUNTS FILE IS FULL ");
  EXPECT_EQ(screen.Row(), 7);  // the code, to correct it
  EXPECT_EQ(screen.Col(), 10);
  EXPECT_EQ(FileBytes("JOURNAL.DAT").size(), 36u);
}

}  // namespace
