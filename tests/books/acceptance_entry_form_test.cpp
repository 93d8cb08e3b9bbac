// The journal entry form from the outside: its layout, the moves between fields, the rows
// that appear, the date test at Finish and the bytes of a stored entry.
#include "acceptance_support.h"

namespace {

using namespace acceptance;

void OpenNewForm(TestConsole& con) { con.Type(" J\rI\r"); }

TEST(AcceptEntryForm, NewFormLayout) {
  WorkDir dir;
  WriteChart({});
  WriteJournal({});
  TestConsole con;
  OpenNewForm(con);
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  EXPECT_EQ(screen.RowText(1), Pad(MainPrompt + "J"));
  EXPECT_EQ(screen.RowText(2), Pad("  INSERT (I)    MODIFY (M): I"));
  EXPECT_TRUE(Colored(screen, 2, 1, 2, ColorPair::Normal));
  EXPECT_TRUE(Colored(screen, 2, 3, 12, ColorPair::Reverse));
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

// One key after the other, with the field the cursor must be on afterwards.
TEST(AcceptEntryForm, MovesBetweenFieldsAndRevealedRows) {
  WorkDir dir;
  WriteChart({});
  WriteJournal({});
  TestConsole con;
  OpenNewForm(con);
  struct Step {
    console::Key key;
    int row, col;
    bool beep;
  };
  using console::CharKey;
  const Step steps[] = {
      {ExtKey(keys::Up), 5, 7, true},           // no Up on the date
      {ExtKey(keys::ShiftTab), 5, 7, true},     // no Previous on the date
      {ExtKey(keys::Left), 5, 7, true},         // Left on the first cell is Previous: refused
      {ExtKey(keys::End), 6, 10, false},        // End on the date: line 1
      {CharKey('\t'), 6, 34, false},            // account -> side
      {ExtKey(keys::Right), 6, 41, false},      // Right on the 1-cell side leaves as Next
      {ExtKey(keys::ShiftTab), 6, 34, false},   // amount -> side
      {ExtKey(keys::Left), 6, 10, false},       // Left on the first cell: side -> account
      {ExtKey(keys::CtrlLeft), 5, 7, false},    // account of line 1 -> date
      {CharKey('\r'), 6, 10, false},            // date -> line 1
      {ExtKey(keys::Down), 7, 10, false},       // account 1 -> account 2
      {ExtKey(keys::F9), 8, 10, false},         // account 2 -> account 3, revealed
      {CharKey('\t'), 8, 34, false},            // side 3
      {ExtKey(keys::Up), 7, 34, false},         // side 2
      {ExtKey(keys::F7), 6, 34, false},         // side 1
      {ExtKey(keys::Up), 5, 7, false},          // date
      {ExtKey(keys::Down), 6, 10, false},       // account 1
      {ExtKey(keys::F8), 21, 10, false},        // End: comment 1
      {ExtKey(keys::ShiftTab), 8, 58, false},   // number of the last line shown (3)
      {CharKey('\r'), 9, 10, false},            // Enter on a number: account of line 4
      {ExtKey(keys::End), 21, 10, false},       // comment 1
      {ExtKey(keys::Up), 9, 10, false},         // account of the last line shown (4)
      {ExtKey(keys::End), 21, 10, false},
      {CharKey('\r'), 22, 10, false},           // comment 2, revealed
      {ExtKey(keys::Up), 21, 10, false},
      {ExtKey(keys::Down), 22, 10, false},
      {CharKey('\t'), 23, 10, false},           // comment 3, revealed
      {ExtKey(keys::ShiftTab), 22, 10, false},  // comment 2
  };
  for (const auto& s : steps) con.Press(s.key);
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  const auto& shots = con.Snapshots();
  ASSERT_EQ(shots.size(), 5 + std::size(steps) + 1);
  std::size_t first = 5;  // notice, J, Enter, I, Enter: the date field is snapshot 5
  EXPECT_EQ(shots[first].row, 5);
  EXPECT_EQ(shots[first].col, 7);
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const auto& now = shots[first + 1 + i];
    const auto& before = shots[first + i];
    EXPECT_EQ(now.row, steps[i].row) << "step " << i;
    EXPECT_EQ(now.col, steps[i].col) << "step " << i;
    EXPECT_EQ(now.beeps - before.beeps, steps[i].beep ? 1 : 0) << "step " << i;
  }
  EXPECT_EQ(screen.RowText(8), Pad(LineRow("", "", "", "")));
  EXPECT_EQ(screen.RowText(9), Pad(LineRow("", "", "", "")));
  EXPECT_TRUE(LineRowColours(screen, 9));
  EXPECT_EQ(screen.RowText(10), Pad(""));
  EXPECT_EQ(screen.RowText(22), Pad("COMMENT: "));
  EXPECT_EQ(screen.RowText(23), Pad("COMMENT: "));
  EXPECT_TRUE(Colored(screen, 23, 10, 39, ColorPair::Reverse));
}

// Down through all 15 lines reveals them in order and then reaches comment 1; Enter in the
// amount field of line 15 goes there too.
TEST(AcceptEntryForm, LineFifteenLeadsToTheFirstComment) {
  WorkDir dir;
  WriteChart({});
  WriteJournal({});
  TestConsole con;
  OpenNewForm(con);
  con.Press(ExtKey(keys::Down), 15);  // date -> line 1 ... line 15
  con.Type("\t\t");                   // amount of line 15
  con.Type("\r");                     // -> comment 1
  con.Press(ExtKey(keys::Up));        // -> account of line 15
  con.Press(ExtKey(keys::Down));      // Down on line 15 -> comment 1
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  const auto& shots = con.Snapshots();
  ASSERT_EQ(shots.size(), 6u + 15 + 2 + 1 + 1 + 1);
  EXPECT_EQ(shots[5 + 15].row, 20);
  EXPECT_EQ(shots[5 + 15].col, 10);
  EXPECT_EQ(shots[5 + 17].col, 41);
  EXPECT_EQ(shots[5 + 18].row, 21);
  EXPECT_EQ(shots[5 + 18].col, 10);
  EXPECT_EQ(shots[5 + 19].row, 20);
  EXPECT_EQ(screen.Row(), 21);
  EXPECT_EQ(screen.Col(), 10);
  for (int r = 6; r <= 20; ++r) EXPECT_TRUE(LineRowColours(screen, r)) << r;
  EXPECT_EQ(screen.RowText(21), Pad("COMMENT: "));
  EXPECT_EQ(screen.BeepCount(), 0);
}

TEST(AcceptEntryForm, InvalidDateAtFinishIsShownBrightWithoutBeep) {
  const char* dates[] = {"", "13/01/87", "02/29/87", "1/5", "1/5/8/5"};
  for (const char* date : dates) {
    WorkDir dir;
    WriteChart({{"CASH", "CA", "Cash"}});
    WriteJournal({});
    TestConsole con;
    OpenNewForm(con);
    con.Type(std::string(date) + "\r");
    TypeLines(con, {{"CASH", "D", "5", ""}, {"RETE", "C", "5", ""}});
    Finish(con);
    Screen screen(con);
    EXPECT_EQ(RunProgram(con, screen), -100) << date;
    EXPECT_EQ(screen.RowText(4), Pad("ERROR - INVALID DATE")) << date;
    EXPECT_TRUE(Colored(screen, 4, 1, 20, ColorPair::Bright)) << date;
    EXPECT_EQ(screen.Row(), 5) << date;
    EXPECT_EQ(screen.Col(), 7) << date;
    EXPECT_EQ(screen.BeepCount(), 0) << date;
    EXPECT_EQ(screen.RowText(6), Pad(LineRow("CASH", "D", "5", ""))) << date;
    EXPECT_EQ(FileBytes("JOURNAL.DAT").size(), 36u) << date;
  }
}

// CASH D 500.00 #12, SALE C 500.00 #0 and comments 1 and 3 (2 blank) stored once.
TEST(AcceptEntryForm, StoredEntryBytesAndTheFreshFormAfterIt) {
  WorkDir dir;
  WriteChart({{"CASH", "CA", "Cash"}, {"SALE", "RV", "Sales"}});
  WriteJournal({});
  TestConsole con;
  OpenNewForm(con);
  con.Type("3/15/87\r");
  TypeLines(con, {{"cash", "d", "500.00", "12"}, {"SALE", "c", "500.00", "0"}});
  con.Press(ExtKey(keys::End));
  con.Type("First sale of the year, paid!\r\rthird line\r");  // Enter on comment 3 finishes
  con.Type("I\r");
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);

  std::string j = FileBytes("JOURNAL.DAT");
  ASSERT_EQ(j.size(), 8u * 18);
  EXPECT_EQ(Record(j, 1, 18), Words({8, 2, 2, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(Record(j, 2, 18), Words({1, 1, 2}) + Mbf(870315) + Words({0, 0}));
  EXPECT_EQ(Record(j, 3, 18), Words({3}) + Mbf(500) + Words({12}) + "DEBIT ");
  EXPECT_EQ(Record(j, 4, 18), Words({4}) + Mbf(500) + Words({0}) + "CREDIT");
  EXPECT_EQ(Record(j, 5, 18), "First sale of the ");
  EXPECT_EQ(Record(j, 6, 18), std::string("year, paid! ") + "      ");
  EXPECT_EQ(Record(j, 7, 18), "third line        ");
  EXPECT_EQ(Record(j, 8, 18), std::string(12, ' ') + "      ");
  // The fixture encoder itself: 500 is 0.1111101 (binary) x 2^9.
  EXPECT_EQ(Mbf(500), std::string("\0\0\0\0\0\0\x7a\x89", 8));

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

TEST(AcceptEntryForm, EscapeStoresNothingAndInsertStartsBlank) {
  WorkDir dir;
  WriteChart({{"CASH", "CA", "Cash"}});
  WriteJournal({});
  std::string before = FileBytes("JOURNAL.DAT");
  TestConsole con;
  OpenNewForm(con);
  con.Type("3/15/87\r");
  TypeLines(con, {{"CASH", "D", "5", ""}, {"RETE", "C", "5", ""}});
  con.Type("\x1b");  // journal menu
  con.Type("I\r");
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  EXPECT_EQ(FileBytes("JOURNAL.DAT"), before);
  EXPECT_EQ(screen.RowText(5), Pad("DATE: "));
  EXPECT_EQ(screen.RowText(6), Pad(LineRow("", "", "", "")));
  EXPECT_EQ(screen.RowText(7), Pad(LineRow("", "", "", "")));
}

}  // namespace
