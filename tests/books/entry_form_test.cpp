// The journal menu and the entry form: their layout, where every exit of every field leads,
// the rows that appear, the date test at Finish, the bytes of a stored entry, Escape and
// Ctrl-C.
#include <string>
#include <vector>

#include "books/korvat1_screens.h"

namespace {

using namespace books_test;
using support::Record;
using support::Words;

using EntryForm = support::InTempDirTest;

// The keys from the start to the date field of a new form.
const std::string ToNewForm = " J\rI\r";

TEST_F(EntryForm, JournalMenuAndItsBarsEscapeGoesBackToTheMainMenu) {
  support::Book book;
  TestConsole con;
  con.Type(" j\r\x1b");
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  const auto& shots = con.Snapshots();
  ASSERT_EQ(shots.size(), 5u);
  const Snapshot& menu = shots[3];
  EXPECT_EQ(menu.RowText(1), Pad(MainPrompt + "J"));
  EXPECT_TRUE(Colored(menu, 1, 1, 31, ColorPair::Normal));
  EXPECT_TRUE(Colored(menu, 1, 32, 50, ColorPair::Reverse));  // "JOURNAL ENTRIES (J)"
  EXPECT_TRUE(Colored(menu, 1, 51, 75, ColorPair::Normal));
  EXPECT_EQ(menu.cells[0][75].color, ColorPair::Reverse);
  EXPECT_EQ(menu.RowText(2), Pad(JournalMenuPrompt));
  EXPECT_TRUE(Colored(menu, 2, 1, 28, ColorPair::Normal));
  EXPECT_EQ(menu.cells[1][28].color, ColorPair::Reverse);  // the choice cell at column 29
  EXPECT_EQ(menu.row, 2);
  EXPECT_EQ(menu.col, 29);
  for (int r = 3; r <= 25; ++r) EXPECT_EQ(menu.RowText(r), Pad("")) << r;
  // Esc: the main menu, freshly drawn.
  EXPECT_EQ(screen.RowText(1), Pad(MainPrompt));
  EXPECT_EQ(screen.RowText(2), Pad(""));
  EXPECT_EQ(screen.Col(), 76);
}

TEST_F(EntryForm, NewFormShowsTheDateTwoLinesAndOneComment) {
  support::Book book;
  TestConsole con;
  con.Type(ToNewForm);
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  EXPECT_EQ(screen.RowText(1), Pad(MainPrompt + "J"));
  EXPECT_EQ(screen.RowText(2), Pad(JournalMenuPrompt + "I"));
  EXPECT_TRUE(Colored(screen, 2, 1, 2, ColorPair::Normal));
  EXPECT_TRUE(Colored(screen, 2, 3, 12, ColorPair::Reverse));  // "INSERT (I)"
  EXPECT_TRUE(Colored(screen, 2, 13, 28, ColorPair::Normal));
  EXPECT_EQ(screen.At(2, 29).color, ColorPair::Reverse);
  EXPECT_EQ(screen.RowText(3), Pad(""));
  EXPECT_EQ(screen.RowText(4), Pad(""));
  EXPECT_EQ(screen.RowText(5), Pad("DATE: "));
  EXPECT_TRUE(Colored(screen, 5, 1, 6, ColorPair::Normal));
  EXPECT_TRUE(Colored(screen, 5, 7, 14, ColorPair::Reverse));
  EXPECT_TRUE(Colored(screen, 5, 15, 80, ColorPair::Normal));
  for (int r : {6, 7}) {
    EXPECT_EQ(screen.RowText(r), Pad(LineRow("", "", "", ""))) << r;
    EXPECT_TRUE(LineRowColours(screen, r)) << r;
  }
  for (int r = 8; r <= 20; ++r) EXPECT_EQ(screen.RowText(r), Pad("")) << r;
  EXPECT_EQ(screen.RowText(21), Pad("COMMENT: "));
  EXPECT_TRUE(Colored(screen, 21, 1, 9, ColorPair::Normal));
  EXPECT_TRUE(Colored(screen, 21, 10, 39, ColorPair::Reverse));
  EXPECT_TRUE(Colored(screen, 21, 40, 80, ColorPair::Normal));
  for (int r = 22; r <= 25; ++r) EXPECT_EQ(screen.RowText(r), Pad("")) << r;
  EXPECT_EQ(screen.Row(), 5);
  EXPECT_EQ(screen.Col(), 7);
  EXPECT_EQ(screen.Color(), ColorPair::Reverse);  // the editor types in the box colours
}

// Where each exit of each field leads, with every key that gives the exit.
enum Field { Date, Account, Side, Amount, Number, Comment, Finish };
const char* const FieldNames[] = {"Date", "Account", "Side", "Amount", "Number", "Comment",
                                  "Finish"};

struct NamedKey {
  const char* name;
  console::Key key;
};
const NamedKey Enter{"Enter", console::CharKey(keys::Enter)},
    Tab{"Tab", console::CharKey(keys::Tab)}, ShiftTab{"ShiftTab", ExtKey(keys::ShiftTab)}, End{"End", ExtKey(keys::End)},
    Up{"Up", ExtKey(keys::Up)}, Down{"Down", ExtKey(keys::Down)}, F7{"F7", ExtKey(keys::F7)},
    F8{"F8", ExtKey(keys::F8)}, F9{"F9", ExtKey(keys::F9)}, Left{"Left", ExtKey(keys::Left)},
    Right{"Right", ExtKey(keys::Right)}, CtrlLeft{"CtrlLeft", ExtKey(keys::CtrlLeft)};

struct MoveCase {
  Field from;
  int line;        // the line, or the comment number
  int linesShown;  // lines revealed before the move (2 for a new form)
  NamedKey exit;
  Field to;
  int toLine;
  bool refused = false;  // the exit is not offered: a beep, and the cursor stays
};

std::string MoveName(const testing::TestParamInfo<MoveCase>& info) {
  const MoveCase& m = info.param;
  std::string name = FieldNames[m.from];
  if (m.from != Date) name += std::to_string(m.line) + "Of" + std::to_string(m.linesShown);
  return name + m.exit.name;
}
void PrintTo(const MoveCase& m, std::ostream* out) {
  *out << FieldNames[m.from] << " " << m.line << " of " << m.linesShown << ", " << m.exit.name
       << " -> " << FieldNames[m.to] << " " << m.toLine;
}

const MoveCase Moves[] = {
    {Date, 0, 2, Enter, Account, 1},       {Date, 0, 2, Tab, Account, 1},
    {Date, 0, 2, End, Account, 1},         {Date, 0, 2, Down, Account, 1},
    {Date, 0, 2, Up, Date, 0, true},       {Date, 0, 2, ShiftTab, Date, 0, true},
    {Date, 0, 2, Left, Date, 0, true},     // Left on the first cell is the Previous exit
    {Account, 1, 2, Enter, Account, 2},    {Account, 2, 2, Enter, Account, 3},
    {Account, 15, 15, Enter, Comment, 1},  {Account, 3, 3, Tab, Side, 3},
    {Account, 1, 2, ShiftTab, Date, 0},    {Account, 1, 2, CtrlLeft, Date, 0},
    {Account, 3, 3, ShiftTab, Number, 2},  {Account, 2, 2, End, Comment, 1},
    {Account, 1, 2, F8, Comment, 1},       {Account, 1, 2, Up, Date, 0},
    {Account, 2, 2, Up, Account, 1},       {Account, 2, 2, Down, Account, 3},
    {Account, 2, 2, F9, Account, 3},       {Account, 15, 15, Down, Comment, 1},
    {Side, 2, 2, Enter, Account, 3},       {Side, 15, 15, Enter, Comment, 1},
    {Side, 1, 2, Tab, Amount, 1},          {Side, 1, 2, Right, Amount, 1},  // its only cell
    {Side, 2, 2, ShiftTab, Account, 2},    {Side, 1, 2, Left, Account, 1},
    {Side, 1, 2, End, Comment, 1},         {Side, 1, 2, Up, Date, 0},
    {Side, 3, 3, Up, Side, 2},             {Side, 2, 2, F7, Side, 1},
    {Side, 2, 2, Down, Side, 3},           {Side, 15, 15, Down, Comment, 1},
    {Amount, 1, 2, Enter, Account, 2},     {Amount, 15, 15, Enter, Comment, 1},
    {Amount, 1, 2, Tab, Number, 1},        {Amount, 2, 2, ShiftTab, Side, 2},
    {Amount, 15, 15, End, Comment, 1},     {Amount, 1, 2, Up, Date, 0},
    {Amount, 2, 2, Up, Amount, 1},         {Amount, 2, 2, Down, Amount, 3},
    {Amount, 15, 15, Down, Comment, 1},    {Number, 1, 2, Enter, Account, 2},
    {Number, 15, 15, Enter, Comment, 1},   {Number, 2, 2, Tab, Account, 3},
    {Number, 15, 15, Tab, Comment, 1},     {Number, 1, 2, ShiftTab, Amount, 1},
    {Number, 1, 2, End, Comment, 1},       {Number, 1, 2, Up, Date, 0},
    {Number, 3, 3, Up, Number, 2},         {Number, 2, 2, Down, Number, 3},
    {Number, 15, 15, Down, Comment, 1},    {Comment, 1, 2, Enter, Comment, 2},
    {Comment, 2, 2, Tab, Comment, 3},      {Comment, 2, 2, Down, Comment, 3},
    {Comment, 3, 2, Enter, Finish, 0},     {Comment, 3, 2, Tab, Finish, 0},
    {Comment, 3, 2, Down, Finish, 0},      {Comment, 1, 2, End, Finish, 0},
    {Comment, 2, 2, End, Finish, 0},       {Comment, 1, 2, ShiftTab, Number, 2},
    {Comment, 1, 4, ShiftTab, Number, 4},  {Comment, 1, 4, Up, Account, 4},
    {Comment, 3, 2, ShiftTab, Comment, 2}, {Comment, 2, 2, Up, Comment, 1},
};

std::pair<int, int> PlaceOf(Field field, int line) {
  switch (field) {
    case Date: return {5, 7};
    case Account: return {line + 5, 10};
    case Side: return {line + 5, 34};
    case Amount: return {line + 5, 41};
    case Number: return {line + 5, 58};
    case Comment: return {line + 20, 10};
    case Finish: return {5, 7};  // the blank date fails: back on the date field
  }
  return {0, 0};
}

class FormMove : public support::InTempDirTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(FormMove, GoesToItsField) {
  const MoveCase& move = GetParam();
  support::Book book;
  TestConsole con;
  con.Type(ToNewForm);
  // To the start field with every line up to `linesShown` revealed.
  if (move.from != Date) {
    con.Type("\r");
    const int lowest = move.from == Comment ? move.linesShown : move.line;
    con.Press(ExtKey(keys::Down), lowest - 1);
    if (move.from == Comment) {
      con.Press(ExtKey(keys::End));
      for (int k = 1; k < move.line; ++k) con.Type("\r");
    } else {
      con.Press(ExtKey(keys::Down), move.linesShown - move.line);  // reveal below ...
      con.Press(ExtKey(keys::Up), move.linesShown - move.line);    // ... and come back
      con.Press(console::CharKey(keys::Tab), move.from - Account);
    }
  }
  con.Press(move.exit.key);
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  EXPECT_EQ((std::pair<int, int>{screen.Row(), screen.Col()}), PlaceOf(move.to, move.toLine));
  if (move.to == Finish) {
    EXPECT_EQ(screen.RowText(4), Pad("ERROR - INVALID DATE"));
  } else {
    EXPECT_EQ(screen.RowText(4), Pad(""));
  }
  // The line or comment moved to is on the screen.
  if (move.to >= Account && move.to <= Number) {
    EXPECT_EQ(screen.RowText(move.toLine + 5), Pad(LineRow("", "", "", "")));
  }
  if (move.to == Comment) {
    EXPECT_EQ(screen.RowText(move.toLine + 20), Pad("COMMENT: "));
  }
  EXPECT_EQ(screen.BeepCount(), move.refused ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(EveryExit, FormMove, testing::ValuesIn(Moves), MoveName);

// Down from the date through all 15 lines reveals them in order, each with empty boxes; End
// goes to comment 1, Enter reveals comments 2 and 3.
TEST_F(EntryForm, RevealedRowsAppearInOrderWithEmptyBoxes) {
  support::Book book;
  TestConsole con;
  con.Type(ToNewForm);
  con.Press(ExtKey(keys::Down), 15);  // date -> line 1 ... line 15
  con.Press(ExtKey(keys::End));       // comment 1
  con.Type("\r\r");                   // comment 3
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  const auto& shots = con.Snapshots();
  ASSERT_EQ(shots.size(), 5u + 1 + 15 + 1 + 2);
  for (int n = 1; n <= 15; ++n) {
    const Snapshot& onLine = shots[5 + n];  // after n Downs: on the account of line n
    EXPECT_EQ(onLine.row, n + 5) << n;
    EXPECT_EQ(onLine.col, 10) << n;
    EXPECT_EQ(onLine.RowText(n + 5), Pad(LineRow("", "", "", ""))) << n;
    if (n > 1 && n < 15) {
      EXPECT_EQ(onLine.RowText(n + 6), Pad("")) << n;  // the line below is not shown yet
    }
  }
  for (int r = 6; r <= 20; ++r) {
    EXPECT_EQ(screen.RowText(r), Pad(LineRow("", "", "", ""))) << r;
    EXPECT_TRUE(LineRowColours(screen, r)) << r;
  }
  for (int r = 21; r <= 23; ++r) {
    EXPECT_EQ(screen.RowText(r), Pad("COMMENT: ")) << r;
    EXPECT_TRUE(Colored(screen, r, 10, 39, ColorPair::Reverse)) << r;
  }
  EXPECT_EQ(screen.RowText(24), Pad(""));
  EXPECT_EQ(screen.Row(), 23);
  EXPECT_EQ(screen.Col(), 10);
  EXPECT_EQ(screen.BeepCount(), 0);
}

struct DateCase {
  const char* name;
  const char* date;
};
void PrintTo(const DateCase& c, std::ostream* out) { *out << c.name; }

const DateCase InvalidDates[] = {
    {"blank", ""},
    {"month 13", "13/01/87"},
    {"February 29 of 1987", "02/29/87"},
    {"no year", "1/5"},
    {"four parts", "1/5/8/5"},
};

class InvalidDateAtFinish : public support::InTempDirTest,
                            public testing::WithParamInterface<DateCase> {};

// The date is tested first: bright, no beep, back on the date field with the form as typed
// and nothing stored.
TEST_P(InvalidDateAtFinish, IsShownBrightWithoutBeep) {
  const std::string date = GetParam().date;
  support::Book book;
  book.Account("CASH", "CA", "Cash");
  TestConsole con;
  con.Type(ToNewForm);
  TypeKeys(con, EntryKeys(date, {{"CASH", "D", "5", ""}, {"RETE", "C", "5", ""}}));
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  EXPECT_EQ(screen.RowText(4), Pad("ERROR - INVALID DATE"));
  EXPECT_TRUE(Colored(screen, 4, 1, 20, ColorPair::Bright));
  EXPECT_TRUE(Colored(screen, 4, 21, 80, ColorPair::Normal));
  EXPECT_EQ(screen.Row(), 5);
  EXPECT_EQ(screen.Col(), 7);
  EXPECT_EQ(screen.BeepCount(), 0);
  EXPECT_EQ(screen.RowText(5), Pad("DATE: " + date));
  EXPECT_EQ(screen.RowText(6), Pad(LineRow("CASH", "D", "5", "")));
  EXPECT_EQ(FileBytes("JOURNAL.DAT").size(), 36u);
}

INSTANTIATE_TEST_SUITE_P(Dates, InvalidDateAtFinish, testing::ValuesIn(InvalidDates),
                         support::CaseName<DateCase>);

// Each field takes only its own characters: the others beep and leave the box as it was.
TEST_F(EntryForm, FieldsRefuseCharactersOutsideTheirClass) {
  support::Book book;
  TestConsole con;
  con.Type(ToNewForm);
  // date: a letter; account: "-"; side: "x"; amount: a letter; number: ".".
  TypeKeys(con, "a1/1/87\t-C\tx\tq5\t.7");
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  EXPECT_EQ(screen.BeepCount(), 5);
  EXPECT_EQ(screen.RowText(5), Pad("DATE: 1/1/87"));
  EXPECT_EQ(screen.RowText(6), Pad(LineRow("C", "", "5", "7")));
  EXPECT_EQ(screen.Row(), 6);
  EXPECT_EQ(screen.Col(), 59);
}

// CASH D 500.00 #12, SALE C 500.00 #0 and comments 1 and 3 (2 blank) stored once; the code
// typed in lower case is found as CASH.
TEST_F(EntryForm, StoredEntryBytesAndTheFreshFormAfterIt) {
  support::Book book;
  book.Account("CASH", "CA", "Cash");
  book.Account("SALE", "RV", "Sales");
  TestConsole con;
  con.Type(ToNewForm);
  TypeKeys(con, "3/15/87\r" +
                    LineKeys({{"cash", "d", "500.00", "12"}, {"SALE", "c", "500.00", "0"}}) + "^");
  con.Type("First sale of the year, paid!\r\rthird line\r");  // Enter on comment 3 finishes
  con.Type("I\r");
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);

  const std::string j = FileBytes("JOURNAL.DAT");
  ASSERT_EQ(j.size(), 8u * 18);
  EXPECT_EQ(Record(j, 1, 18), Words({8, 2, 2, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(Record(j, 2, 18), Words({1, 1, 2}) + support::Mbf(870315) + Words({0, 0}));
  EXPECT_EQ(Record(j, 3, 18), Words({3}) + support::Mbf(500) + Words({12}) + "DEBIT ");
  EXPECT_EQ(Record(j, 4, 18), Words({4}) + support::Mbf(500) + Words({0}) + "CREDIT");
  EXPECT_EQ(Record(j, 5, 18), "First sale of the ");
  EXPECT_EQ(Record(j, 6, 18), std::string("year, paid! ") + "      ");
  EXPECT_EQ(Record(j, 7, 18), "third line        ");
  EXPECT_EQ(Record(j, 8, 18), std::string(12, ' ') + "      ");
  // The tests' own encoder: 500 is 0.1111101 (binary) x 2^9.
  EXPECT_EQ(support::Mbf(500), std::string("\0\0\0\0\0\0\x7a\x89", 8));

  // INSERT mode: a fresh blank form follows.
  EXPECT_EQ(screen.RowText(4), Pad(""));
  EXPECT_EQ(screen.RowText(5), Pad("DATE: "));
  EXPECT_EQ(screen.RowText(6), Pad(LineRow("", "", "", "")));
  EXPECT_EQ(screen.RowText(8), Pad(""));
  EXPECT_EQ(screen.RowText(21), Pad("COMMENT: "));
  EXPECT_EQ(screen.RowText(22), Pad(""));
  EXPECT_EQ(screen.RowText(23), Pad(""));
  EXPECT_EQ(screen.Row(), 5);
  EXPECT_EQ(screen.Col(), 7);
}

TEST_F(EntryForm, EscapeStoresNothingAndInsertStartsBlank) {
  support::Book book;
  book.Account("CASH", "CA", "Cash");
  const std::string before = FileBytes("JOURNAL.DAT");
  TestConsole con;
  con.Type(ToNewForm);
  TypeKeys(con, "3/15/87\r" + LineKeys({{"CASH", "D", "5", ""}, {"RETE", "C", "5", ""}}));
  con.Type("\x1b");  // journal menu
  con.Type("I\r");
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  EXPECT_EQ(FileBytes("JOURNAL.DAT"), before);
  EXPECT_EQ(screen.RowText(5), Pad("DATE: "));
  EXPECT_EQ(screen.RowText(6), Pad(LineRow("", "", "", "")));
  EXPECT_EQ(screen.RowText(7), Pad(LineRow("", "", "", "")));
  EXPECT_EQ(screen.RowText(8), Pad(""));
  EXPECT_EQ(screen.Row(), 5);
  EXPECT_EQ(screen.Col(), 7);
}

TEST_F(EntryForm, CtrlCInTheFormEndsTheProgramWithNothingStored) {
  support::Book book;
  const std::string before = FileBytes("JOURNAL.DAT");
  TestConsole con;
  con.Type(ToNewForm).Type("03/15/87\x03");
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), 0);
  EXPECT_EQ(screen.RowText(2), Pad("** BREAK **"));
  EXPECT_EQ(FileBytes("JOURNAL.DAT"), before);
}

}  // namespace
