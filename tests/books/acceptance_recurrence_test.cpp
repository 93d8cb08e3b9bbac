// The recurrence menu from the outside: INSERT, REVERSE, the monthly and weekly series, their
// date dialogue and what ends up in the journal.
#include "acceptance_support.h"

namespace {

using namespace acceptance;

// Chart: RETE 2, CASH 3, BANK 4, SALE 5. The form holds CASH D 60, BANK D 40, SALE C 100 and
// the cursor waits in the recurrence menu.
void EntryAtRecurrenceMenu(TestConsole& con, const std::string& date = "06/01/87") {
  WriteChart({{"CASH", "CA", "Cash"}, {"BANK", "CA", "Bank"}, {"SALE", "RV", "Sales"}});
  WriteJournal({});
  con.Type(" J\rI\r" + date + "\r");
  TypeLines(con, {{"CASH", "D", "60", ""}, {"BANK", "D", "40", "7"}, {"SALE", "C", "100", ""}});
  Finish(con);
}

TEST(AcceptRecurrence, ReverseSwapsSidesOnScreenAndInTheStoredEntry) {
  WorkDir dir;
  TestConsole con;
  EntryAtRecurrenceMenu(con);
  con.Type("r\r");  // reversed; the menu comes back
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  EXPECT_EQ(screen.RowText(4), Pad("INSERT (I)    MONTHLY (M)    WEEKLY (W)    REVERSE (R): "));
  EXPECT_EQ(screen.Row(), 4);
  EXPECT_EQ(screen.Col(), 57);
  EXPECT_EQ(screen.RowText(6), Pad(LineRow("CASH", "C", "60", "")));
  EXPECT_EQ(screen.RowText(7), Pad(LineRow("BANK", "C", "40", "7")));
  EXPECT_EQ(screen.RowText(8), Pad(LineRow("SALE", "D", "100", "")));
  for (int r : {6, 7, 8}) EXPECT_TRUE(LineRowColours(screen, r)) << r;
  EXPECT_EQ(FileBytes("JOURNAL.DAT").size(), 36u);
}

TEST(AcceptRecurrence, InsertAfterReverseStoresTheSwappedCounts) {
  struct Case {
    std::string keys;
    int debits, credits;
  };
  const Case cases[] = {{"I\r", 2, 1}, {"R\rI\r", 1, 2}, {"R\rR\rI\r", 2, 1}};
  for (const auto& c : cases) {
    WorkDir dir;
    TestConsole con;
    EntryAtRecurrenceMenu(con);
    con.Type(c.keys);
    Screen screen(con);
    EXPECT_EQ(RunProgram(con, screen), -100);
    std::string j = FileBytes("JOURNAL.DAT");
    ASSERT_EQ(j.size(), 5u * 18) << c.keys;
    EXPECT_EQ(Record(j, 1, 18), Words({5, 2, 2, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(Record(j, 2, 18), Words({c.debits, c.credits, 0}) + Mbf(870601) + Words({0, 0}));
    if (c.debits == 1) {
      EXPECT_EQ(Record(j, 3, 18), Words({5}) + Mbf(100) + Words({0}) + "DEBIT ");
      EXPECT_EQ(Record(j, 4, 18), Words({3}) + Mbf(60) + Words({0}) + "CREDIT");
      EXPECT_EQ(Record(j, 5, 18), Words({4}) + Mbf(40) + Words({7}) + "CREDIT");
    } else {
      EXPECT_EQ(Record(j, 3, 18), Words({3}) + Mbf(60) + Words({0}) + "DEBIT ");
      EXPECT_EQ(Record(j, 4, 18), Words({4}) + Mbf(40) + Words({7}) + "DEBIT ");
      EXPECT_EQ(Record(j, 5, 18), Words({5}) + Mbf(100) + Words({0}) + "CREDIT");
    }
    // INSERT mode: a fresh form.
    EXPECT_EQ(screen.RowText(5), Pad("DATE: ")) << c.keys;
    EXPECT_EQ(screen.Row(), 5);
  }
}

TEST(AcceptRecurrence, SeriesDates) {
  struct Case {
    std::string keys;
    std::vector<int> dates;
  };
  const Case cases[] = {
      {"W\r01/28/87\r02/28/87\r", {870128, 870204, 870211, 870218, 870225}},
      {"M\r01/31/87\r05/31/87\r", {870131, 870228, 870331, 870430, 870531}},
      {"m\r11/15/87\r2/15/88\r", {871115, 871215, 880115, 880215}},
      {"M\r01/31/87\r04/29/87\r", {870131, 870228, 870331}},
      {"w\r12/20/99\r12/31/99\r", {991220, 991227}},
      {"M\r11/30/99\r12/31/99\r", {991130, 991230}},
  };
  for (const auto& c : cases) {
    WorkDir dir;
    TestConsole con;
    EntryAtRecurrenceMenu(con);
    con.Type(c.keys);
    Screen screen(con);
    EXPECT_EQ(RunProgram(con, screen), -100) << c.keys;
    std::string j = FileBytes("JOURNAL.DAT");
    EXPECT_EQ(ChainDates(j), c.dates) << c.keys;
    // Each copy is a whole entry of 4 records, stored in date order one after the other.
    EXPECT_EQ(j.size(), (1 + 4 * c.dates.size()) * 18) << c.keys;
    EXPECT_EQ(WordAt(j, 0), static_cast<int>(1 + 4 * c.dates.size()));
    EXPECT_EQ(WordAt(j, 4), 2);
    EXPECT_EQ(WordAt(j, 2), static_cast<int>(2 + 4 * (c.dates.size() - 1)));
    for (std::size_t k = 0; k < c.dates.size(); ++k) {
      int h = static_cast<int>(2 + 4 * k);
      EXPECT_EQ(Record(j, h, 18).substr(0, 6), Words({2, 1, 0})) << c.keys;
      EXPECT_EQ(Record(j, h + 1, 18), Words({3}) + Mbf(60) + Words({0}) + "DEBIT ");
      EXPECT_EQ(Record(j, h + 3, 18), Words({5}) + Mbf(100) + Words({0}) + "CREDIT");
    }
    EXPECT_EQ(screen.RowText(5), Pad("DATE: ")) << c.keys;
  }
}

// A series placed among stored entries: the FROM copy goes after the entries of its date.
TEST(AcceptRecurrence, SeriesAmongStoredEntries) {
  WorkDir dir;
  TestConsole con;
  EntryAtRecurrenceMenu(con);
  WriteJournal({{870215, {{3, 1, 0}}, {{2, 1, 0}}, {}},
                {870101, {{3, 2, 0}}, {{2, 2, 0}}, {}},
                {870301, {{3, 3, 0}}, {{2, 3, 0}}, {}}});
  con.Type("W\r02/15/87\r03/01/87\r");
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  std::string j = FileBytes("JOURNAL.DAT");
  EXPECT_EQ(ChainDates(j), (std::vector<int>{870101, 870215, 870215, 870222, 870301, 870301}));
  // The copies were appended from record 11 on; the old 03/01 entry stays before the new one.
  int r = WordAt(j, 4);
  std::vector<int> heads;
  for (int i = 0; i < 6 && r; ++i) {
    heads.push_back(r);
    r = WordAt(j, static_cast<std::size_t>(r - 1) * 18 + 16);
  }
  EXPECT_EQ(heads, (std::vector<int>{5, 2, 11, 15, 8, 19}));
  EXPECT_EQ(WordAt(j, 2), 19);
}

TEST(AcceptRecurrence, SeriesDialogue) {
  WorkDir dir;
  TestConsole con;
  EntryAtRecurrenceMenu(con);
  con.Type("M\r");
  con.Type("13/01/87\r");                 // invalid FROM
  con.Type("03/01/87\r");                 // valid: to TO
  con.Type("03/01/87\r");                 // FROM = TO
  con.Type("02/01/87\r");                 // TO before FROM
  con.Press(ExtKey(keys::Up));            // back to FROM, text kept
  con.Type("\r");                         // FROM again
  con.Type("99/99/99\r");                 // invalid TO
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  const auto& shots = con.Snapshots();
  auto rowOf = [](const console::Snapshot& s) { return s.RowText(4); };
  // The first snapshot of the dialogue: FROM field.
  std::size_t at = 0;
  while (at < shots.size() && rowOf(shots[at]).rfind("MONTHLY ENTRY FROM ", 0) != 0) ++at;
  ASSERT_LT(at, shots.size());
  const auto& from = shots[at];
  EXPECT_EQ(rowOf(from), Pad("MONTHLY ENTRY FROM " + std::string(8, ' ') + " TO "));
  for (int c = 1; c <= 80; ++c) {
    bool reverse = (c >= 20 && c <= 27) || (c >= 32 && c <= 39);
    EXPECT_EQ(from.cells[3][c - 1].color, reverse ? ColorPair::Reverse : ColorPair::Normal) << c;
  }
  EXPECT_EQ(from.row, 4);
  EXPECT_EQ(from.col, 20);
  int beeps = from.beeps;

  const std::string invalid = "INVALID DATE          ";
  const std::string range = "CHECK DATE RANGE      ";
  // After "13/01/87" and Enter (9 keys): FROM again with the message at column 45.
  const auto& badFrom = shots[at + 9];
  EXPECT_EQ(rowOf(badFrom).substr(44, 22), invalid);
  EXPECT_TRUE([&] {
    for (int c = 45; c <= 56; ++c)
      if (badFrom.cells[3][c - 1].color != ColorPair::Bright) return false;
    return true;
  }());
  EXPECT_EQ(badFrom.col, 20);
  EXPECT_EQ(rowOf(badFrom).substr(19, 8), "13/01/87");
  // Valid FROM: the message wiped, TO field.
  const auto& to = shots[at + 18];
  EXPECT_EQ(rowOf(to), Pad("MONTHLY ENTRY FROM 03/01/87 TO "));
  EXPECT_EQ(to.col, 32);
  // FROM = TO: CHECK DATE RANGE, TO again.
  const auto& same = shots[at + 27];
  EXPECT_EQ(rowOf(same).substr(44, 22), range);
  EXPECT_EQ(same.col, 32);
  // TO before FROM: the same.
  const auto& before = shots[at + 36];
  EXPECT_EQ(rowOf(before).substr(44, 22), range);
  EXPECT_EQ(rowOf(before).substr(31, 8), "02/01/87");
  EXPECT_EQ(before.col, 32);
  // Up: FROM with its text.
  const auto& back = shots[at + 37];
  EXPECT_EQ(back.col, 20);
  EXPECT_EQ(rowOf(back).substr(19, 8), "03/01/87");
  // Invalid TO, after FROM was left with Enter again.
  EXPECT_EQ(screen.RowText(4).substr(44, 22), invalid);
  EXPECT_EQ(screen.Col(), 32);
  EXPECT_EQ(screen.BeepCount(), beeps);  // no beeps in the dialogue
  EXPECT_EQ(FileBytes("JOURNAL.DAT").size(), 36u);
}

TEST(AcceptRecurrence, WeeklyDialogueText) {
  WorkDir dir;
  TestConsole con;
  EntryAtRecurrenceMenu(con);
  con.Type("R\rW\r01/01/87\r");
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  EXPECT_EQ(screen.RowText(4), Pad("WEEKLY ENTRY FROM  01/01/87 TO "));
  EXPECT_EQ(screen.Col(), 32);
  EXPECT_EQ(screen.RowText(6), Pad(LineRow("CASH", "C", "60", "")));
}

TEST(AcceptRecurrence, EscapeAnywhereStoresNothing) {
  const char* keys[] = {"\x1b", "R\r\x1b", "M\r\x1b", "W\r01/01/87\r\x1b", "R\rW\r01/01/87\r\x1b"};
  for (const char* k : keys) {
    WorkDir dir;
    TestConsole con;
    EntryAtRecurrenceMenu(con);
    con.Type(k);
    Screen screen(con);
    EXPECT_EQ(RunProgram(con, screen), -100) << k;
    EXPECT_EQ(FileBytes("JOURNAL.DAT").size(), 36u) << k;
    EXPECT_EQ(screen.RowText(2), Pad("  INSERT (I)    MODIFY (M): ")) << k;
    EXPECT_EQ(screen.RowText(5), Pad("")) << k;
  }
}

}  // namespace
