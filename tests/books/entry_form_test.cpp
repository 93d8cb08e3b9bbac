// The journal menu and the entry form: layout, the moves between fields, Finish and Escape.
#include "books/journal_test_support.h"
#include "console/kit.h"

namespace {

using journal_test::JournalScreenTest;
using journal_test::TypeKeys;
using console::ColorPair;
using console::ExtKey;
namespace keys = console::keys;

class EntryFormTest : public JournalScreenTest {};

TEST_F(EntryFormTest, JournalMenuRowsAndEscapeReturns) {
  OpenBooks();
  con.Type("\x1b");
  ASSERT_TRUE(RunJournal());
  const console::Snapshot& menu = con.Snapshots().at(0);
  EXPECT_EQ(menu.RowText(1).substr(0, 9), "KORVAT1 v");
  EXPECT_EQ(menu.cells[0][31].color, ColorPair::Reverse);  // "JOURNAL ENTRIES (J)"
  EXPECT_EQ(menu.RowText(2), "  INSERT (I)    MODIFY (M):" + std::string(53, ' '));
  EXPECT_EQ(menu.cells[1][28].color, ColorPair::Reverse);  // the choice cell at column 29
  EXPECT_EQ((std::pair<int, int>{menu.row, menu.col}), (std::pair<int, int>{2, 29}));
}

TEST_F(EntryFormTest, ModifyOnAnEmptyJournalSaysSoOnceWithoutBeep) {
  OpenBooks();
  con.Type("m\r");  // MODIFY: empty journal, back to the menu with the message
  con.Type("i\r\x1b");  // INSERT, then Esc in the date field: the menu again, no message
  con.Type("\x1b");
  ASSERT_TRUE(RunJournal());
  const auto& shots = con.Snapshots();
  const console::Snapshot& withMessage = shots.at(2);
  EXPECT_EQ(withMessage.RowText(4), "NO ENTRIES TO MODIFY" + std::string(60, ' '));
  EXPECT_EQ(withMessage.cells[3][0].color, ColorPair::Bright);
  EXPECT_EQ(withMessage.beeps, 0);
  EXPECT_EQ(shots.back().RowText(4), std::string(80, ' '));
}

TEST_F(EntryFormTest, NewFormShowsDateTwoLinesAndOneComment) {
  OpenBooks();
  con.Type("i\r");
  ASSERT_FALSE(RunJournal());
  EXPECT_EQ(screen->RowText(2).substr(0, 29), "  INSERT (I)    MODIFY (M): I");
  EXPECT_EQ(ColorAt(2, 3), ColorPair::Reverse);   // "INSERT (I)" highlighted
  EXPECT_EQ(ColorAt(2, 13), ColorPair::Normal);
  EXPECT_EQ(screen->RowText(5), "DATE:" + std::string(75, ' '));
  const std::string line =
      "ACCOUNT:     " "   DEBIT OR CREDIT:  " "   $:            " "   #:     ";
  EXPECT_EQ(screen->RowText(6), line + std::string(80 - line.size(), ' '));
  EXPECT_EQ(screen->RowText(7), screen->RowText(6));
  EXPECT_EQ(screen->RowText(8), std::string(80, ' '));
  EXPECT_EQ(screen->RowText(21).substr(0, 9), "COMMENT: ");
  EXPECT_EQ(screen->RowText(22), std::string(80, ' '));
  // Boxes in reverse video, labels normal.
  struct Box { int row, first, last; };
  for (Box box : {Box{5, 7, 14}, Box{6, 10, 13}, Box{6, 34, 34}, Box{6, 41, 51}, Box{6, 58, 61},
                  Box{21, 10, 39}}) {
    EXPECT_EQ(ColorAt(box.row, box.first - 1), ColorPair::Normal) << box.row << "," << box.first;
    for (int c = box.first; c <= box.last; ++c)
      EXPECT_EQ(ColorAt(box.row, c), ColorPair::Reverse) << box.row << "," << c;
    EXPECT_EQ(ColorAt(box.row, box.last + 1), ColorPair::Normal) << box.row << "," << box.last;
  }
  EXPECT_EQ(Cursor(), (std::pair<int, int>{5, 7}));
}

// Where each exit of each field leads. The form is reached from the date field by Enter
// (account of line 1), Down (the next line) and Tab (along the line); comments by End from
// the account field and Enter from comment to comment.
enum Field { Date, Account, Side, Amount, Number, Comment, Finish };
struct Move {
  Field from;
  int line;          // line, or comment number
  int linesShown;    // lines revealed before the move (2 for a new form)
  console::Key exit;
  Field to;
  int toLine;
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

TEST_F(EntryFormTest, MovesAfterEveryExitOfEveryField) {
  const console::Key enter = console::CharKey(13), next = console::CharKey(9),
                     previous = ExtKey(keys::ShiftTab), end = ExtKey(keys::End),
                     up = ExtKey(keys::Up), down = ExtKey(keys::Down);
  const std::vector<Move> moves = {
      {Date, 0, 2, enter, Account, 1},     {Date, 0, 2, next, Account, 1},
      {Date, 0, 2, end, Account, 1},       {Date, 0, 2, down, Account, 1},
      {Account, 1, 2, enter, Account, 2},  {Account, 2, 2, enter, Account, 3},
      {Account, 15, 15, enter, Comment, 1}, {Account, 3, 3, next, Side, 3},
      {Account, 1, 2, previous, Date, 0},  {Account, 3, 3, previous, Number, 2},
      {Account, 2, 2, end, Comment, 1},    {Account, 1, 2, up, Date, 0},
      {Account, 2, 2, up, Account, 1},     {Account, 2, 2, down, Account, 3},
      {Account, 15, 15, down, Comment, 1}, {Side, 2, 2, enter, Account, 3},
      {Side, 15, 15, enter, Comment, 1},   {Side, 1, 2, next, Amount, 1},
      {Side, 2, 2, previous, Account, 2},  {Side, 1, 2, end, Comment, 1},
      {Side, 1, 2, up, Date, 0},           {Side, 3, 3, up, Side, 2},
      {Side, 2, 2, down, Side, 3},         {Side, 15, 15, down, Comment, 1},
      {Amount, 1, 2, enter, Account, 2},   {Amount, 15, 15, enter, Comment, 1},
      {Amount, 1, 2, next, Number, 1},     {Amount, 2, 2, previous, Side, 2},
      {Amount, 15, 15, end, Comment, 1},   {Amount, 1, 2, up, Date, 0},
      {Amount, 2, 2, up, Amount, 1},       {Amount, 2, 2, down, Amount, 3},
      {Amount, 15, 15, down, Comment, 1},  {Number, 1, 2, enter, Account, 2},
      {Number, 15, 15, enter, Comment, 1}, {Number, 2, 2, next, Account, 3},
      {Number, 15, 15, next, Comment, 1},  {Number, 1, 2, previous, Amount, 1},
      {Number, 1, 2, end, Comment, 1},     {Number, 1, 2, up, Date, 0},
      {Number, 3, 3, up, Number, 2},       {Number, 2, 2, down, Number, 3},
      {Number, 15, 15, down, Comment, 1},  {Comment, 1, 2, enter, Comment, 2},
      {Comment, 2, 2, next, Comment, 3},   {Comment, 2, 2, down, Comment, 3},
      {Comment, 3, 2, enter, Finish, 0},   {Comment, 3, 2, next, Finish, 0},
      {Comment, 3, 2, down, Finish, 0},    {Comment, 1, 2, end, Finish, 0},
      {Comment, 2, 2, end, Finish, 0},     {Comment, 1, 2, previous, Number, 2},
      {Comment, 1, 4, previous, Number, 4}, {Comment, 1, 4, up, Account, 4},
      {Comment, 3, 2, previous, Comment, 2}, {Comment, 2, 2, up, Comment, 1},
  };
  for (const Move& move : moves) {
    SCOPED_TRACE(testing::Message() << "from " << move.from << " line " << move.line
                                    << " shown " << move.linesShown << " exit "
                                    << move.exit.code);
    console::TestConsole script;
    console::Screen moveScreen(script);
    books::Korvat1State moveState;
    moveState.journalWork.currentEntry = 2;
    script.Type("i\r");
    // To the start field with every line up to `linesShown` revealed.
    if (move.from != Date) {
      script.Type("\r");
      const int lowest = move.from == Comment ? move.linesShown : move.line;
      script.Press(ExtKey(keys::Down), lowest - 1);
      if (move.from == Comment) {
        script.Press(ExtKey(keys::End));
        for (int k = 1; k < move.line; ++k) script.Type("\r");
      } else {
        script.Press(ExtKey(keys::Down), move.linesShown - move.line);  // reveal below ...
        script.Press(ExtKey(keys::Up), move.linesShown - move.line);    // ... and come back
        script.Press(console::CharKey(9), move.from - Account);
      }
    }
    script.Press(move.exit);
    EXPECT_THROW(books::JournalMenu(moveScreen, moveState), console::ScriptExhausted);
    EXPECT_EQ((std::pair<int, int>{moveScreen.Row(), moveScreen.Col()}),
              PlaceOf(move.to, move.toLine));
    if (move.to == Finish) {
      EXPECT_EQ(moveScreen.RowText(4).substr(0, 21), "ERROR - INVALID DATE ");
    } else {
      EXPECT_EQ(moveScreen.RowText(4), std::string(80, ' '));
    }
    // The line or comment moved to is on the screen.
    if (move.to >= Account && move.to <= Number) {
      EXPECT_EQ(moveScreen.RowText(move.toLine + 5).substr(0, 9), "ACCOUNT: ");
    }
    if (move.to == Comment) {
      EXPECT_EQ(moveScreen.RowText(move.toLine + 20).substr(0, 9), "COMMENT: ");
    }
    EXPECT_EQ(moveScreen.BeepCount(), 0);
  }
}

TEST_F(EntryFormTest, RevealedRowsAppearInOrderWithEmptyBoxes) {
  OpenBooks();
  con.Type("i\r\r");
  con.Press(ExtKey(keys::Down), 14);  // line 15
  con.Press(ExtKey(keys::End));       // comment 1
  con.Type("\r\r");                   // comment 3
  ASSERT_FALSE(RunJournal());
  for (int row = 6; row <= 20; ++row) EXPECT_EQ(screen->RowText(row).substr(0, 9), "ACCOUNT: ");
  for (int row = 21; row <= 23; ++row) EXPECT_EQ(screen->RowText(row).substr(0, 9), "COMMENT: ");
  EXPECT_EQ(ColorAt(23, 39), ColorPair::Reverse);
  EXPECT_EQ(screen->RowText(24), std::string(80, ' '));
  EXPECT_EQ(Cursor(), (std::pair<int, int>{23, 10}));
}

TEST_F(EntryFormTest, InvalidOrBlankDateAtFinishIsRefusedBrightWithoutBeep) {
  OpenBooks();
  for (const std::string date : {"", "2/30/87", "13/1/87", "1/5"}) {
    SCOPED_TRACE(date);
    console::TestConsole script;
    console::Screen dateScreen(script);
    script.Type("i\r");
    TypeKeys(script, date + "|");
    EXPECT_THROW(books::JournalMenu(dateScreen, state), console::ScriptExhausted);
    EXPECT_EQ(dateScreen.RowText(4), "ERROR - INVALID DATE" + std::string(60, ' '));
    EXPECT_EQ(dateScreen.At(4, 1).color, ColorPair::Bright);
    EXPECT_EQ(dateScreen.BeepCount(), 0);
    EXPECT_EQ((std::pair<int, int>{dateScreen.Row(), dateScreen.Col()}),
              (std::pair<int, int>{5, 7}));
    // The typed text stays in the box.
    EXPECT_EQ(dateScreen.RowText(5).substr(6, 8), date + std::string(8 - date.size(), ' '));
  }
}

TEST_F(EntryFormTest, EscapeAbandonsTheEntryAndInsertStartsBlank) {
  OpenBooks();
  const std::vector<unsigned char> journalBefore = journal_test::FileBytes("JOURNAL.DAT");
  con.Type("i\r");
  TypeKeys(con, "03/15/87\tCASH\tD\t500\t\t");
  con.Type("\x1b");  // Esc in the account field of line 2
  con.Type("i\r");
  ASSERT_FALSE(RunJournal());
  EXPECT_EQ(journal_test::FileBytes("JOURNAL.DAT"), journalBefore);
  EXPECT_EQ(screen->RowText(5).substr(0, 14), "DATE:         ");
  EXPECT_EQ(screen->RowText(6).substr(0, 13), "ACCOUNT:     ");
  EXPECT_EQ(state.journalWork.form.Line(1).account, "    ");
  EXPECT_EQ(state.journalWork.form.entryDate, "        ");
  EXPECT_EQ(Cursor(), (std::pair<int, int>{5, 7}));
}

TEST_F(EntryFormTest, AccountCodeIsUpperCasedInTheForm) {
  OpenBooks();
  con.Type("i\r");
  TypeKeys(con, "03/15/87\tcash\t");
  ASSERT_FALSE(RunJournal());
  EXPECT_EQ(state.journalWork.form.Line(1).account, "CASH");
  EXPECT_EQ(Cursor(), (std::pair<int, int>{6, 34}));
}

TEST_F(EntryFormTest, FieldsRefuseCharactersOutsideTheirClass) {
  OpenBooks();
  con.Type("i\r");
  // date: letters beep; account: "-" beeps; side: "x" beeps; amount: letters beep;
  // number: "." beeps.
  TypeKeys(con, "a1/1/87\t-C\tx\tq5\t.7");
  ASSERT_FALSE(RunJournal());
  EXPECT_EQ(screen->BeepCount(), 5);
  const books::EntryForm& form = state.journalWork.form;
  EXPECT_EQ(form.entryDate, "1/1/87  ");
  EXPECT_EQ(form.Line(1).account, "C   ");
  EXPECT_EQ(form.Line(1).side, " ");
  EXPECT_EQ(form.Line(1).amount, "5          ");
}

TEST_F(EntryFormTest, CtrlCInTheFormEndsTheProgramWithNothingStored) {
  OpenBooks();
  const std::vector<unsigned char> before = journal_test::FileBytes("JOURNAL.DAT");
  con.Type("i\r03/15/87\x03");
  EXPECT_THROW(books::JournalMenu(*screen, state), console::ProgramEnd);
  EXPECT_EQ(screen->RowText(2).substr(0, 11), "** BREAK **");
  EXPECT_EQ(journal_test::FileBytes("JOURNAL.DAT"), before);
}

}  // namespace
