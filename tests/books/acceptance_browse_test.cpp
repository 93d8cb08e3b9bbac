// Browsing the journal from the outside: the browse line and its marks, the entry display,
// find, skip, change and delete, checked on the screen and on the journal's bytes.
#include "acceptance_support.h"

namespace {

using namespace acceptance;

// The browse line is 50 characters, so CHANGE (C) fills columns 41 to 50. With DELETE and its
// colon the line is 64 long and the answer cell is column 65; with a bare colon it is 51 long and
// the cell is column 52. Rewording either text moves the column numbers used in the tests below.
const std::string BrowseLine = "DATE (D)   FORWARD (F)   BACKWARD (B)   CHANGE (C)";
const std::string WithDelete = BrowseLine + "   DELETE (X):";

// RETE 2, CASH 3, SALE 4. Entries (header records): 03/01/87 at 2, 01/15/87 (6 lines) at 7,
// 03/01/87 at 14, 03/20/87 (3 comments) at 17. Chain: 7, 2, 14, 17.
void FourEntries(int policy = 1) {
  WriteChart({{"CASH", "CA", "Cash"}, {"SALE", "RV", "Sales"}});
  WriteJournal({{870301, {{3, 500, 12}}, {{4, 500, 0}}, {"Opening"}},
                {870115,
                 {{3, 0.5, 1}, {3, 2, 0}, {3, 1234567.89, 0}},
                 {{4, 0.5, 0}, {4, 2, 0}, {4, 1234567.89, 9999}},
                 {}},
                {870301, {{3, -5, 0}}, {{4, -5, 0}}, {}},
                {870320,
                 {{3, 12.5, 42}},
                 {{4, 12.5, 0}},
                 {"First comment line", "second one, a bit longer: 30c", "third"}}},
               policy);
}

// The mark owns columns 69 to 80. Padding it to 12 makes leftovers of a longer mark fail, so an
// empty mark demands twelve blanks. The brightness test covers just the letters of the mark and
// does nothing when there are none.
void ExpectMark(const Screen& screen, const std::string& mark) {
  EXPECT_EQ(screen.RowText(4).substr(68), Pad(mark, 12));
  for (int c = 69; c < 69 + static_cast<int>(mark.size()); ++c)
    EXPECT_EQ(screen.At(4, c).color, ColorPair::Bright) << c;
}

TEST(AcceptBrowse, FreshStartShowsTheLatestEntry) {
  WorkDir dir;
  FourEntries();
  TestConsole con;
  // The blank leaves the opening notice, J and Enter open the journal menu, M and Enter start
  // browsing. The script then runs out at the browse line, and -100 is the result expected for a
  // run that stops this way.
  con.Type(" J\rM\r");
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  EXPECT_EQ(screen.RowText(1), Pad(MainPrompt + "J"));
  EXPECT_EQ(screen.RowText(2), Pad("  INSERT (I)    MODIFY (M): M"));
  EXPECT_TRUE(Colored(screen, 2, 3, 15, ColorPair::Normal));     // "INSERT (I)   "
  EXPECT_TRUE(Colored(screen, 2, 16, 26, ColorPair::Reverse));   // " MODIFY (M)"
  EXPECT_TRUE(Colored(screen, 2, 27, 28, ColorPair::Normal));
  EXPECT_EQ(screen.At(2, 29).color, ColorPair::Reverse);
  EXPECT_EQ(screen.RowText(4).substr(0, 68), Pad(WithDelete, 68));
  EXPECT_TRUE(Colored(screen, 4, 1, 64, ColorPair::Normal));
  EXPECT_EQ(screen.At(4, 65).color, ColorPair::Reverse);
  ExpectMark(screen, "LAST ENTRY");
  EXPECT_EQ(screen.Row(), 4);
  EXPECT_EQ(screen.Col(), 65);
  EXPECT_EQ(screen.RowText(5), Pad("DATE: 03/20/87"));
  EXPECT_TRUE(Colored(screen, 5, 7, 14, ColorPair::Reverse));
  EXPECT_TRUE(Colored(screen, 5, 1, 6, ColorPair::Normal));
  EXPECT_EQ(screen.RowText(6), Pad(LineRow("CASH", "D", "12.5", "42")));
  EXPECT_EQ(screen.RowText(7), Pad(LineRow("SALE", "C", "12.5", "")));
  EXPECT_TRUE(LineRowColours(screen, 6));
  EXPECT_TRUE(LineRowColours(screen, 7));
  // Rows 6 to 20 are the room for an entry's lines, 15 at most. This entry has two, so the
  // remaining rows must be blank.
  for (int r = 8; r <= 20; ++r) EXPECT_EQ(screen.RowText(r), Pad("")) << r;
  EXPECT_EQ(screen.RowText(21), Pad("COMMENT: First comment line"));
  EXPECT_EQ(screen.RowText(22), Pad("COMMENT: second one, a bit longer: 30c"));
  EXPECT_EQ(screen.RowText(23), Pad("COMMENT: third"));
  // The comment box is 30 cells wide whatever the text: "third" fills 5 of them, yet columns 10 to
  // 39 are all in reverse.
  EXPECT_TRUE(Colored(screen, 23, 10, 39, ColorPair::Reverse));
  EXPECT_TRUE(Colored(screen, 23, 40, 80, ColorPair::Normal));
}

// Walk through all four entries with skips, checking the display and the mark of each.
TEST(AcceptBrowse, SkipsAndTheEntryDisplay) {
  WorkDir dir;
  FourEntries();
  TestConsole con;
  con.Type(" J\rM\r");
  // An Enter on the empty count moves by one entry, here from the entry at 17 to the one at 14.
  // Its amount of -5 tells it from the other 03/01/87 entry, which has 500.
  con.Type("B\r\r");     // back 1: 03/01/87 (second), middle
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  // There is one snapshot before each key and one after the last, so the second from the end shows
  // the screen just before the final Enter, while the count is still being asked.
  const auto& shots = con.Snapshots();
  // The skip prompt.
  const auto& prompt = shots[shots.size() - 2];
  EXPECT_EQ(prompt.RowText(4), Pad("BACKWARD SEARCH- NUMBER OF ENTRIES TO SKIP : "));
  EXPECT_EQ(prompt.row, 4);
  EXPECT_EQ(prompt.col, 46);
  // The cells of a snapshot are indexed from 0 while rows and columns are counted from 1, so
  // cells[3][45] is row 4, column 46. The count box has three cells, 46 to 48.
  for (int c = 46; c <= 48; ++c) EXPECT_EQ(prompt.cells[3][c - 1].color, ColorPair::Reverse);
  EXPECT_EQ(prompt.cells[3][48].color, ColorPair::Normal);
  EXPECT_EQ(prompt.RowText(5), Pad("DATE: 03/20/87"));  // the entry stays while asking

  EXPECT_EQ(screen.RowText(4).substr(0, 68), Pad(WithDelete, 68));
  ExpectMark(screen, "");
  EXPECT_EQ(screen.RowText(5), Pad("DATE: 03/01/87"));
  EXPECT_EQ(screen.RowText(6), Pad(LineRow("CASH", "D", "-5", "")));
  EXPECT_EQ(screen.RowText(7), Pad(LineRow("SALE", "C", "-5", "")));
  // An entry without comments still shows the first comment row with its empty box; rows 22 and 23
  // appear only for comments that exist.
  EXPECT_EQ(screen.RowText(21), Pad("COMMENT: "));
  EXPECT_TRUE(Colored(screen, 21, 10, 39, ColorPair::Reverse));
  EXPECT_EQ(screen.RowText(22), Pad(""));
  EXPECT_EQ(screen.RowText(23), Pad(""));
  EXPECT_TRUE(Colored(screen, 22, 1, 80, ColorPair::Normal));
}

TEST(AcceptBrowse, SkipTable) {
  struct Case {
    std::string keys;
    std::string date, mark;
    // Number of account lines of the entry shown. With 6, rows 6 to 11 must have the line colours
    // and rows 12 to 20 must be blank.
    int lines;
  };
  // Browsing starts at 17, the latest entry. A count that goes too far stops at the end of the
  // chain: 3 back goes 17, 14, 2, 7 and 999 ends at 7 as well. A count of 0 still leaves 03/20/87.
  // A move forward from the last entry or back from the first stays where it is, with the mark
  // unchanged.
  const Case cases[] = {
      {"B\r999\r", "01/15/87", "FIRST ENTRY", 6},
      {"B\r3\r", "01/15/87", "FIRST ENTRY", 6},
      {"B\r2\r", "03/01/87", "", 2},
      {"B\r0\r", "03/01/87", "", 2},
      {"F\r\r", "03/20/87", "LAST ENTRY", 2},
      {"B\r999\rF\r\r", "03/01/87", "", 2},
      {"B\r999\rF\r999\r", "03/20/87", "LAST ENTRY", 2},
      {"B\r999\rB\r\r", "01/15/87", "FIRST ENTRY", 6},
  };
  for (const auto& c : cases) {
    WorkDir dir;
    FourEntries();
    TestConsole con;
    con.Type(" J\rM\r" + c.keys);
    Screen screen(con);
    EXPECT_EQ(RunProgram(con, screen), -100) << c.keys;
    EXPECT_EQ(screen.RowText(5), Pad("DATE: " + c.date)) << c.keys;
    ExpectMark(screen, c.mark);
    EXPECT_EQ(screen.Col(), 65) << c.keys;
    for (int r = 6; r < 6 + c.lines; ++r) EXPECT_TRUE(LineRowColours(screen, r)) << c.keys << r;
    for (int r = 6 + c.lines; r <= 20; ++r) EXPECT_EQ(screen.RowText(r), Pad("")) << c.keys << r;
  }
}

// The 6-line entry, then a 2-line one: rows 8 to 11 are blanked.
TEST(AcceptBrowse, ShorterEntryBlanksTheRowsOfTheLongerOne) {
  WorkDir dir;
  FourEntries();
  TestConsole con;
  con.Type(" J\rM\rB\r999\rF\r\r");
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  const auto& shots = con.Snapshots();
  // The snapshot at the F prompt shows the 6-line entry.
  const console::Snapshot* six = nullptr;
  // The entry stays on screen while the skip count is asked, so its date alone would also match
  // those snapshots; the start of row 4 rules them out. The loop does not stop at a match and so
  // keeps the latest one, in which F is typed but not yet confirmed.
  for (const auto& s : shots)
    if (s.RowText(5) == Pad("DATE: 01/15/87") && s.RowText(4).rfind("DATE (D)", 0) == 0) six = &s;
  ASSERT_NE(six, nullptr);
  // An amount below one is shown without a leading zero, so 0.5 appears as .5.
  EXPECT_EQ(six->RowText(6), Pad(LineRow("CASH", "D", ".5", "1")));
  EXPECT_EQ(six->RowText(7), Pad(LineRow("CASH", "D", "2", "")));
  EXPECT_EQ(six->RowText(8), Pad(LineRow("CASH", "D", "1234567.89", "")));
  EXPECT_EQ(six->RowText(9), Pad(LineRow("SALE", "C", ".5", "")));
  EXPECT_EQ(six->RowText(11), Pad(LineRow("SALE", "C", "1234567.89", "9999")));
  EXPECT_EQ(six->RowText(21), Pad("COMMENT: "));

  EXPECT_EQ(screen.RowText(5), Pad("DATE: 03/01/87"));
  EXPECT_EQ(screen.RowText(6), Pad(LineRow("CASH", "D", "500", "12")));
  EXPECT_EQ(screen.RowText(7), Pad(LineRow("SALE", "C", "500", "")));
  for (int r = 8; r <= 20; ++r) {
    EXPECT_EQ(screen.RowText(r), Pad("")) << r;
    // Blank text is not enough here: the longer entry drew reverse boxes on rows 8 to 11, and a
    // row whose text alone was erased would still show them.
    EXPECT_TRUE(Colored(screen, r, 1, 80, ColorPair::Normal)) << r;
  }
  EXPECT_EQ(screen.RowText(21), Pad("COMMENT: Opening"));
}

TEST(AcceptBrowse, FindDate) {
  struct Case {
    std::string date, shown, mark;
  };
  // The search shows the last entry dated on or before the wanted day, and the earliest entry when
  // there is none. For 2/1/87 that is 01/15/87, although 03/01/87 is nearer.
  const Case cases[] = {
      {"01/01/87", "01/15/87", "FIRST ENTRY"},   // before all: the earliest
      {"12/31/87", "03/20/87", "LAST ENTRY"},    // after all: the latest
      {"2/1/87", "01/15/87", "FIRST ENTRY"},
      {"03/19/87", "03/01/87", ""},              // the last of the two 03/01/87 entries
      {"03/20/87", "03/20/87", "LAST ENTRY"},
  };
  for (const auto& c : cases) {
    WorkDir dir;
    FourEntries();
    TestConsole con;
    con.Type(" J\rM\rD\r" + c.date + "\r");
    Screen screen(con);
    EXPECT_EQ(RunProgram(con, screen), -100) << c.date;
    EXPECT_EQ(screen.RowText(5), Pad("DATE: " + c.shown)) << c.date;
    ExpectMark(screen, c.mark);
    // Both 03/01/87 entries show the same date and no mark, so the amount has to prove which was
    // found: -5 belongs to the later one at 14, 500 to the one at 2.
    if (c.date == "03/19/87") {
      EXPECT_EQ(screen.RowText(6), Pad(LineRow("CASH", "D", "-5", "")));
    }
  }
}

TEST(AcceptBrowse, FindDatePromptAndInvalidDate) {
  WorkDir dir;
  FourEntries();
  TestConsole con;
  con.Type(" J\rM\rD\r");
  con.Type("2/30/87\r");
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  const auto& shots = con.Snapshots();
  // The rejected date takes 8 keys, 7 characters and Enter. Counting back 9 from the end therefore
  // gives the prompt before the first of them, with the box still empty. A date of another length
  // needs another offset.
  const auto& ask = shots[shots.size() - 9];
  EXPECT_EQ(ask.RowText(4), Pad("FIND DATE : "));
  for (int c = 13; c <= 20; ++c) EXPECT_EQ(ask.cells[3][c - 1].color, ColorPair::Reverse);
  EXPECT_EQ(ask.cells[3][20].color, ColorPair::Normal);
  EXPECT_EQ(ask.col, 13);
  // The refused text stays in its box and the cursor goes back to the first cell, column 13. The
  // prompt and the date make 19 characters, and 15 blanks bring the message to column 35.
  EXPECT_EQ(screen.RowText(4), Pad("FIND DATE : 2/30/87" + std::string(15, ' ') + "INVALID DATE"));
  for (int c = 35; c <= 46; ++c) EXPECT_EQ(screen.At(4, c).color, ColorPair::Bright) << c;
  EXPECT_EQ(screen.Col(), 13);
  EXPECT_EQ(screen.BeepCount(), 0);
}

TEST(AcceptBrowse, PreventedDeletionsEndTheLineWithAColon) {
  WorkDir dir;
  FourEntries(2);
  TestConsole con;
  con.Type(" J\rM\rX");
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  // The mark does not move when DELETE is missing: 50 characters, the colon and 17 blanks make 68,
  // so it still starts in column 69.
  EXPECT_EQ(screen.RowText(4), Pad(BrowseLine + ":" + std::string(17, ' ') + "LAST ENTRY"));
  EXPECT_EQ(screen.At(4, 52).color, ColorPair::Reverse);
  EXPECT_EQ(screen.Col(), 52);
  // The X is refused as it is typed, without Enter: one beep, and the answer cell stays blank.
  EXPECT_EQ(screen.BeepCount(), 1);  // X refused
  EXPECT_EQ(screen.At(4, 52).ch, ' ');
}

// Gives the previous and the next header record of the entry at head, in that order; 0 means there
// is none. Records have 18 bytes and are counted from 1, so head 14 starts at byte 234 and its
// links are the words at 248 and 250. A head below 1 is not allowed.
std::vector<int> Links(const std::string& j, int head) {
  std::size_t at = static_cast<std::size_t>(head - 1) * 18;
  return {WordAt(j, at + 14), WordAt(j, at + 16)};
}

TEST(AcceptBrowse, DeleteTheLastAndAMiddleEntry) {
  {
    WorkDir dir;
    FourEntries();
    std::string before = FileBytes("JOURNAL.DAT");
    TestConsole con;
    con.Type(" J\rM\rx\r");
    Screen screen(con);
    EXPECT_EQ(RunProgram(con, screen), -100);
    std::string j = FileBytes("JOURNAL.DAT");
    EXPECT_EQ(j.size(), before.size());
    // Deletion does not shrink the file or move any record. The entry is taken out of the chain
    // and both its links are set to 1, which cannot be a real link because record 1 is the control
    // record.
    EXPECT_EQ(Links(j, 17), (std::vector<int>{1, 1}));
    EXPECT_EQ(Links(j, 14), (std::vector<int>{2, 0}));
    // The control record starts with the last record used, the last entry of the chain and the
    // first one. Only the second changes here, from 17 to 14; 25 stays, so the space of the
    // deleted entry is not given back.
    EXPECT_EQ(Record(j, 1, 18), Words({25, 14, 7, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(ChainDates(j), (std::vector<int>{870115, 870301, 870301}));
    EXPECT_EQ(screen.RowText(5), Pad("DATE: 03/01/87"));
    ExpectMark(screen, "LAST ENTRY");
    // With no next entry the previous one is shown. It has no comments, so the three comments of
    // the deleted entry must be gone from rows 21 to 23.
    EXPECT_EQ(screen.RowText(21), Pad("COMMENT: "));
    EXPECT_EQ(screen.RowText(22), Pad(""));
  }
  {
    WorkDir dir;
    FourEntries();
    TestConsole con;
    con.Type(" J\rM\rD\r03/01/87\rX\r");  // the second 03/01/87 entry (14)
    Screen screen(con);
    EXPECT_EQ(RunProgram(con, screen), -100);
    std::string j = FileBytes("JOURNAL.DAT");
    EXPECT_EQ(Links(j, 14), (std::vector<int>{1, 1}));
    // The neighbours are joined over the gap: 2 now leads on to 17, and 17 points back to 2. The
    // first and last entries of the control record are unaffected.
    EXPECT_EQ(Links(j, 2), (std::vector<int>{7, 17}));
    EXPECT_EQ(Links(j, 17), (std::vector<int>{2, 0}));
    EXPECT_EQ(Record(j, 1, 18), Words({25, 17, 7, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(screen.RowText(5), Pad("DATE: 03/20/87"));  // the former next entry
    ExpectMark(screen, "LAST ENTRY");
  }
}

TEST(AcceptBrowse, TheOnlyEntryIsMarked) {
  WorkDir dir;
  WriteChart({{"CASH", "CA", "Cash"}});
  // Account 2 is RETE, which the chart has without being listed in WriteChart; the accounts given
  // there start at 3.
  WriteJournal({{870301, {{3, 5, 0}}, {{2, 5, 0}}, {"note"}}});
  TestConsole con;
  con.Type(" J\rM\r");
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  // A single entry is both first and last in the chain, and has a mark of its own instead of
  // either of those.
  ExpectMark(screen, "ONLY ENTRY");
}

TEST(AcceptBrowse, DeletingTheOnlyEntryThenModifyShowsNoEntries) {
  WorkDir dir;
  WriteChart({{"CASH", "CA", "Cash"}});
  WriteJournal({{870301, {{3, 5, 0}}, {{2, 5, 0}}, {"note"}}});
  std::string before = FileBytes("JOURNAL.DAT");
  TestConsole con;
  con.Type(" J\rM\rX\r");
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  std::string j = FileBytes("JOURNAL.DAT");
  // Removing the last remaining entry resets the journal instead of unlinking: the last record
  // used falls back to 1, first and last entry both become 2, and the final word, 1 while there
  // are entries, becomes 0. The header is zeroed rather than given links of 1, and the bytes from
  // record 3 on are left behind.
  EXPECT_EQ(Record(j, 1, 18), Words({1, 2, 2, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Record(j, 2, 18), std::string(18, '\0'));
  EXPECT_EQ(j.substr(36), before.substr(36));  // later records stay
  // The journal menu, without a message.
  EXPECT_EQ(screen.RowText(2), Pad("  INSERT (I)    MODIFY (M): "));
  EXPECT_EQ(screen.RowText(4), Pad(""));
  EXPECT_EQ(screen.RowText(5), Pad(""));
}

TEST(AcceptBrowse, ModifyOnAnEmptyJournal) {
  struct Case {
    const char* keys;
    bool oneEntry;  // deleted first
  };
  // The second script empties the journal through the program itself. Deleting the only entry
  // leads back to the journal menu, so its second M is typed there and must be answered like one
  // on a journal that never had an entry.
  const Case cases[] = {{" J\rM\r", false}, {" J\rM\rX\rM\r", true}};
  for (const auto& [keys, oneEntry] : cases) {
    WorkDir dir;
    WriteChart({{"CASH", "CA", "Cash"}});
    if (oneEntry)
      WriteJournal({{870301, {{3, 5, 0}}, {{2, 5, 0}}, {}}});
    else
      WriteJournal({});
    TestConsole con;
    con.Type(keys);
    Screen screen(con);
    EXPECT_EQ(RunProgram(con, screen), -100) << keys;
    EXPECT_EQ(screen.RowText(4), Pad("NO ENTRIES TO MODIFY")) << keys;
    EXPECT_TRUE(Colored(screen, 4, 1, 20, ColorPair::Bright)) << keys;
    EXPECT_EQ(screen.RowText(2), Pad("  INSERT (I)    MODIFY (M): ")) << keys;
    EXPECT_EQ(screen.Row(), 2);
    EXPECT_EQ(screen.Col(), 29);
    EXPECT_EQ(screen.BeepCount(), 0) << keys;
  }
}

TEST(AcceptBrowse, ChangeMarksTheMenuAndEditsTheDate) {
  WorkDir dir;
  WriteChart({{"CASH", "CA", "Cash"}});
  WriteJournal({{870301, {{3, 5, 0}}, {{2, 5, 0}}, {}}});
  TestConsole con;
  con.Type(" J\rM\rC\r");
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  // The comparison stops at 64 characters to leave out the answer cell in column 65, which is not
  // compared.
  EXPECT_EQ(screen.RowText(4).substr(0, 64), WithDelete);
  EXPECT_TRUE(Colored(screen, 4, 41, 50, ColorPair::Reverse));
  EXPECT_EQ(screen.Row(), 5);
  EXPECT_EQ(screen.Col(), 7);
}

TEST(AcceptBrowse, ChangeThenInsertBrowsesTheNewEntry) {
  WorkDir dir;
  WriteChart({{"CASH", "CA", "Cash"}});
  WriteJournal({{870301, {{3, 5, 0}}, {{2, 5, 0}}, {}}});
  std::string before = FileBytes("JOURNAL.DAT");
  TestConsole con;
  con.Type(" J\rM\rC\r03/05/87");
  con.Press(ExtKey(keys::F10));
  con.Type("I\r");
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  std::string j = FileBytes("JOURNAL.DAT");
  // The original entry occupies records 2 to 4, bytes 18 to 71. Only the links in its header may
  // differ: the first 14 bytes stay, the links become 0 and 5 because the new entry starts at
  // record 5, and both line records are untouched.
  EXPECT_EQ(j.substr(18, 54), before.substr(18, 54).substr(0, 14) + Words({0, 5}) +
                                  before.substr(36, 36));
  EXPECT_EQ(ChainDates(j), (std::vector<int>{870301, 870305}));
  EXPECT_EQ(screen.RowText(4).substr(0, 64), WithDelete);
  ExpectMark(screen, "LAST ENTRY");
  EXPECT_EQ(screen.RowText(5), Pad("DATE: 03/05/87"));
  EXPECT_EQ(screen.RowText(6), Pad(LineRow("CASH", "D", "5", "")));
  EXPECT_EQ(screen.RowText(7), Pad(LineRow("RETE", "C", "5", "")));
}

// The browse position lasts while the journal menu is visited, and is reset by the restart.
TEST(AcceptBrowse, PositionLastsUntilTheRestart) {
  struct Case {
    std::string keys, shown;
  };
  // One Escape leads to the journal menu, and M returns to the entry left there. Two lead to the
  // main menu, and J and M then begin at the latest entry again. In these strings a hex escape
  // swallows any hex digits that follow, so a key from A to F directly after \x1b would need a
  // string of its own.
  const Case cases[] = {
      {"B\r999\r\x1bM\r", "01/15/87"},
      {"B\r999\r\x1b\x1bJ\rM\r", "03/20/87"},
  };
  for (const auto& c : cases) {
    WorkDir dir;
    FourEntries();
    TestConsole con;
    con.Type(" J\rM\r" + c.keys);
    Screen screen(con);
    EXPECT_EQ(RunProgram(con, screen), -100) << c.shown;
    EXPECT_EQ(screen.RowText(5), Pad("DATE: " + c.shown));
  }
}

}  // namespace
