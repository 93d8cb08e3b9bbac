// Browsing the journal: the browse line and its marks, the entry shown in the form's layout,
// find by date, skips, change and delete, checked on the screen and on the journal's bytes.
#include <string>
#include <vector>

#include "books/korvat1_screens.h"

namespace {

using namespace books_test;
using support::Record;
using support::WordAt;
using support::Words;

const std::string BrowseLine = "DATE (D)   FORWARD (F)   BACKWARD (B)   CHANGE (C)";
const std::string WithDelete = BrowseLine + "   DELETE (X):";
const std::string ToBrowse = " J\rM\r";

// RETE 2, CASH 3, SALE 4. Entries (header records): 03/01/87 at 2, 01/15/87 (6 lines) at 7,
// 03/01/87 at 14, 03/20/87 (3 comments) at 17. The date chain: 7, 2, 14, 17.
void FourEntries(int policy = 1) {
  support::Book book(policy);
  book.Account("CASH", "CA", "Cash");
  book.Account("SALE", "RV", "Sales");
  book.Entry("03/01/87", {{"CASH", 'D', "500", "12"}, {"SALE", 'C', "500"}}, {"Opening"});
  book.Entry("01/15/87", {{"CASH", 'D', "0.5", "1"}, {"CASH", 'D', "2"},
                          {"CASH", 'D', "1234567.89"}, {"SALE", 'C', "0.5"}, {"SALE", 'C', "2"},
                          {"SALE", 'C', "1234567.89", "9999"}});
  book.Entry("03/01/87", {{"CASH", 'D', "-5"}, {"SALE", 'C', "-5"}});
  book.Entry("03/20/87", {{"CASH", 'D', "12.5", "42"}, {"SALE", 'C', "12.5"}},
             {"First comment line", "second one, a bit longer: 30c", "third"});
}

// One entry of 03/01/87: CASH D 5, RETE C 5.
void OneEntry(int policy = 1) {
  support::Book book(policy);
  book.Account("CASH", "CA", "Cash");
  book.Entry("03/01/87", {{"CASH", 'D', "5"}, {"RETE", 'C', "5"}}, {"note"});
}

// The mark at row 4, column 69: bright, the rest of the row blank.
void ExpectMark(const Screen& screen, const std::string& mark) {
  EXPECT_EQ(screen.RowText(4).substr(68), Pad(mark, 12));
  EXPECT_TRUE(Colored(screen, 4, 69, 68 + static_cast<int>(mark.size()), ColorPair::Bright));
}

using JournalBrowse = support::InTempDirTest;

TEST_F(JournalBrowse, FreshStartShowsTheLatestEntry) {
  FourEntries();
  TestConsole con;
  con.Type(ToBrowse);
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  EXPECT_EQ(screen.RowText(1), Pad(MainPrompt + "J"));
  EXPECT_EQ(screen.RowText(2), Pad(JournalMenuPrompt + "M"));
  EXPECT_TRUE(Colored(screen, 2, 3, 15, ColorPair::Normal));    // "INSERT (I)   "
  EXPECT_TRUE(Colored(screen, 2, 16, 26, ColorPair::Reverse));  // " MODIFY (M)"
  EXPECT_TRUE(Colored(screen, 2, 27, 28, ColorPair::Normal));
  EXPECT_EQ(screen.At(2, 29).color, ColorPair::Reverse);
  EXPECT_EQ(screen.RowText(4).substr(0, 68), Pad(WithDelete, 68));
  EXPECT_TRUE(Colored(screen, 4, 1, 64, ColorPair::Normal));
  EXPECT_EQ(screen.At(4, 65).color, ColorPair::Reverse);
  ExpectMark(screen, "LAST ENTRY");
  EXPECT_EQ(screen.Row(), 4);
  EXPECT_EQ(screen.Col(), 65);
  EXPECT_EQ(screen.RowText(5), Pad("DATE: 03/20/87"));
  EXPECT_TRUE(Colored(screen, 5, 1, 6, ColorPair::Normal));
  EXPECT_TRUE(Colored(screen, 5, 7, 14, ColorPair::Reverse));
  EXPECT_EQ(screen.RowText(6), Pad(LineRow("CASH", "D", "12.5", "42")));
  EXPECT_EQ(screen.RowText(7), Pad(LineRow("SALE", "C", "12.5", "")));
  EXPECT_TRUE(LineRowColours(screen, 6));
  EXPECT_TRUE(LineRowColours(screen, 7));
  for (int r = 8; r <= 20; ++r) EXPECT_EQ(screen.RowText(r), Pad("")) << r;
  EXPECT_EQ(screen.RowText(21), Pad("COMMENT: First comment line"));
  EXPECT_EQ(screen.RowText(22), Pad("COMMENT: second one, a bit longer: 30c"));
  EXPECT_EQ(screen.RowText(23), Pad("COMMENT: third"));
  EXPECT_TRUE(Colored(screen, 23, 10, 39, ColorPair::Reverse));
  EXPECT_TRUE(Colored(screen, 23, 40, 80, ColorPair::Normal));
  EXPECT_EQ(screen.BeepCount(), 0);
}

// The prompts of both skips; one step back shows the middle entry without a mark and clears
// the comment rows of the entry before.
TEST_F(JournalBrowse, SkipPromptsAndOneStepBack) {
  FourEntries();
  for (const std::string prompt : {"FORWARD SEARCH - NUMBER OF ENTRIES TO SKIP : ",
                                   "BACKWARD SEARCH- NUMBER OF ENTRIES TO SKIP : "}) {
    SCOPED_TRACE(prompt);
    TestConsole con;
    con.Type(ToBrowse).Type(prompt.substr(0, 1) + "\r");
    Screen screen(con);
    EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
    EXPECT_EQ(screen.RowText(4), Pad(prompt));
    EXPECT_EQ(screen.Row(), 4);
    EXPECT_EQ(screen.Col(), 46);
    EXPECT_TRUE(Colored(screen, 4, 46, 48, ColorPair::Reverse));
    EXPECT_TRUE(Colored(screen, 4, 49, 80, ColorPair::Normal));
    EXPECT_EQ(screen.RowText(5), Pad("DATE: 03/20/87"));  // the entry stays while asking
  }
  TestConsole con;
  con.Type(ToBrowse).Type("B\r\r");  // a blank count: one back
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  EXPECT_EQ(screen.RowText(4).substr(0, 68), Pad(WithDelete, 68));
  ExpectMark(screen, "");
  EXPECT_EQ(screen.RowText(5), Pad("DATE: 03/01/87"));
  EXPECT_EQ(screen.RowText(6), Pad(LineRow("CASH", "D", "-5", "")));
  EXPECT_EQ(screen.RowText(7), Pad(LineRow("SALE", "C", "-5", "")));
  EXPECT_EQ(screen.RowText(21), Pad("COMMENT: "));
  EXPECT_TRUE(Colored(screen, 21, 10, 39, ColorPair::Reverse));
  EXPECT_EQ(screen.RowText(22), Pad(""));
  EXPECT_EQ(screen.RowText(23), Pad(""));
  EXPECT_TRUE(Colored(screen, 22, 1, 80, ColorPair::Normal));
}

struct ShownCase {
  const char* name;
  std::string keys;   // after MODIFY, which shows the latest entry (03/20/87)
  std::string date;   // the entry then shown
  std::string line1;  // its first line row
  std::string mark;
};
void PrintTo(const ShownCase& c, std::ostream* out) { *out << c.name; }

const std::string FirstLine = LineRow("CASH", "D", ".5", "1");      // 01/15/87
const std::string OpeningLine = LineRow("CASH", "D", "500", "12");  // 03/01/87, stored first
const std::string NegativeLine = LineRow("CASH", "D", "-5", "");    // 03/01/87, stored second
const std::string LastLine = LineRow("CASH", "D", "12.5", "42");    // 03/20/87

const ShownCase Skips[] = {
    {"back 999 stops at the first", "B\r999\r", "01/15/87", FirstLine, "FIRST ENTRY"},
    {"back exactly to the first", "B\r3\r", "01/15/87", FirstLine, "FIRST ENTRY"},
    {"back 2", "B\r2\r", "03/01/87", OpeningLine, ""},
    {"back 0 is back 1", "B\r0\r", "03/01/87", NegativeLine, ""},
    {"forward at the last stays there", "F\r\r", "03/20/87", LastLine, "LAST ENTRY"},
    {"forward blank is forward 1", "B\r999\rF\r\r", "03/01/87", OpeningLine, ""},
    {"forward 0 is forward 1", "B\r999\rF\r0\r", "03/01/87", OpeningLine, ""},
    {"forward 999 stops at the last", "B\r999\rF\r999\r", "03/20/87", LastLine, "LAST ENTRY"},
    {"back at the first stays there", "B\r999\rB\r\r", "01/15/87", FirstLine, "FIRST ENTRY"},
};

const ShownCase Finds[] = {
    {"before all: the earliest", "D\r01/01/87\r", "01/15/87", FirstLine, "FIRST ENTRY"},
    {"the date of the first", "D\r01/15/87\r", "01/15/87", FirstLine, "FIRST ENTRY"},
    {"between two dates", "D\r2/1/87\r", "01/15/87", FirstLine, "FIRST ENTRY"},
    {"a date two entries share: the last of them", "D\r03/01/87\r", "03/01/87", NegativeLine, ""},
    {"after a shared date: the last of them", "D\r03/19/87\r", "03/01/87", NegativeLine, ""},
    {"the date of the last", "D\r03/20/87\r", "03/20/87", LastLine, "LAST ENTRY"},
    {"after all: the latest", "D\r12/31/99\r", "03/20/87", LastLine, "LAST ENTRY"},
};

class ShownEntry : public support::InTempDirTest, public testing::WithParamInterface<ShownCase> {};

// The browse screen comes back on the entry reached, in the form's layout, with its mark.
TEST_P(ShownEntry, IsTheOneReached) {
  FourEntries();
  TestConsole con;
  con.Type(ToBrowse + GetParam().keys);
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  EXPECT_EQ(screen.RowText(4).substr(0, 64), WithDelete);
  ExpectMark(screen, GetParam().mark);
  EXPECT_EQ(screen.RowText(5), Pad("DATE: " + GetParam().date));
  EXPECT_EQ(screen.RowText(6), Pad(GetParam().line1));
  const int lines = GetParam().date == "01/15/87" ? 6 : 2;
  for (int r = 6; r < 6 + lines; ++r) EXPECT_TRUE(LineRowColours(screen, r)) << r;
  for (int r = 6 + lines; r <= 20; ++r) EXPECT_EQ(screen.RowText(r), Pad("")) << r;
  EXPECT_EQ(screen.Row(), 4);
  EXPECT_EQ(screen.Col(), 65);
  EXPECT_EQ(screen.BeepCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Skips, ShownEntry, testing::ValuesIn(Skips), support::CaseName<ShownCase>);
INSTANTIATE_TEST_SUITE_P(FindDate, ShownEntry, testing::ValuesIn(Finds),
                         support::CaseName<ShownCase>);

// The 6-line entry, then a 2-line one: rows 8 to 11 are blanked.
TEST_F(JournalBrowse, ShorterEntryBlanksTheRowsOfTheLongerOne) {
  FourEntries();
  TestConsole con;
  con.Type(ToBrowse).Type("B\r999\rF\r\r");
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  // The snapshot at the F prompt shows the 6-line entry.
  const Snapshot* six = nullptr;
  for (const auto& s : con.Snapshots())
    if (s.RowText(5) == Pad("DATE: 01/15/87") && s.RowText(4).rfind("DATE (D)", 0) == 0) six = &s;
  ASSERT_NE(six, nullptr);
  EXPECT_EQ(six->RowText(6), Pad(LineRow("CASH", "D", ".5", "1")));
  EXPECT_EQ(six->RowText(7), Pad(LineRow("CASH", "D", "2", "")));
  EXPECT_EQ(six->RowText(8), Pad(LineRow("CASH", "D", "1234567.89", "")));
  EXPECT_EQ(six->RowText(9), Pad(LineRow("SALE", "C", ".5", "")));
  EXPECT_EQ(six->RowText(10), Pad(LineRow("SALE", "C", "2", "")));
  EXPECT_EQ(six->RowText(11), Pad(LineRow("SALE", "C", "1234567.89", "9999")));
  EXPECT_EQ(six->RowText(21), Pad("COMMENT: "));

  EXPECT_EQ(screen.RowText(5), Pad("DATE: 03/01/87"));
  EXPECT_EQ(screen.RowText(6), Pad(LineRow("CASH", "D", "500", "12")));
  EXPECT_EQ(screen.RowText(7), Pad(LineRow("SALE", "C", "500", "")));
  for (int r = 8; r <= 20; ++r) {
    EXPECT_EQ(screen.RowText(r), Pad("")) << r;
    EXPECT_TRUE(Colored(screen, r, 1, 80, ColorPair::Normal)) << r;
  }
  EXPECT_EQ(screen.RowText(21), Pad("COMMENT: Opening"));
}

// A blank comment between two is not stored: the entry shows the two on rows 21 and 22.
TEST_F(JournalBrowse, CommentsOneAndThreeAreShownAsTheTwoStored) {
  support::Book book;
  book.Account("CASH", "CA", "Cash");
  book.Entry("03/01/87", {{"CASH", 'D', "1"}, {"RETE", 'C', "1"}}, {"One", "", "Three"});
  TestConsole con;
  con.Type(ToBrowse);
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  EXPECT_EQ(screen.RowText(21), Pad("COMMENT: One"));
  EXPECT_EQ(screen.RowText(22), Pad("COMMENT: Three"));
  EXPECT_EQ(screen.RowText(23), Pad(""));
}

TEST_F(JournalBrowse, FindDatePromptAndInvalidDate) {
  FourEntries();
  TestConsole con;
  con.Type(ToBrowse).Type("D\r2/30/87\r");
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  const auto& shots = con.Snapshots();
  const Snapshot& ask = shots[shots.size() - 9];  // before the 8 keys of the date
  EXPECT_EQ(ask.RowText(4), Pad("FIND DATE : "));
  EXPECT_TRUE(Colored(ask, 4, 13, 20, ColorPair::Reverse));
  EXPECT_EQ(ask.cells[3][20].color, ColorPair::Normal);
  EXPECT_EQ(ask.col, 13);
  EXPECT_EQ(screen.RowText(4), Pad("FIND DATE : 2/30/87" + std::string(15, ' ') + "INVALID DATE"));
  EXPECT_TRUE(Colored(screen, 4, 35, 46, ColorPair::Bright));
  EXPECT_EQ(screen.At(4, 13).color, ColorPair::Reverse);
  EXPECT_EQ(screen.Row(), 4);
  EXPECT_EQ(screen.Col(), 13);
  EXPECT_EQ(screen.BeepCount(), 0);
  EXPECT_EQ(screen.RowText(5), Pad("DATE: 03/20/87"));  // still the entry shown before
}

// With deletions prevented the browse line ends in ":" and X is not among the keys; the only
// entry is marked.
TEST_F(JournalBrowse, PreventedDeletionsEndTheLineWithAColonAndRefuseX) {
  OneEntry(2);
  const std::string before = FileBytes("JOURNAL.DAT");
  TestConsole con;
  con.Type(ToBrowse).Type("X");
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  EXPECT_EQ(screen.RowText(4), Pad(BrowseLine + ":" + std::string(17, ' ') + "ONLY ENTRY"));
  EXPECT_TRUE(Colored(screen, 4, 69, 78, ColorPair::Bright));
  EXPECT_EQ(screen.At(4, 52).color, ColorPair::Reverse);
  EXPECT_EQ(screen.At(4, 52).ch, ' ');
  EXPECT_EQ(screen.Row(), 4);
  EXPECT_EQ(screen.Col(), 52);
  EXPECT_EQ(screen.BeepCount(), 1);  // X refused
  EXPECT_EQ(FileBytes("JOURNAL.DAT"), before);
}

// prevEntry and nextEntry of an entry header.
std::vector<int> Links(const std::string& j, int head) {
  const std::size_t at = static_cast<std::size_t>(head - 1) * 18;
  return {WordAt(j, at + 14), WordAt(j, at + 16)};
}

// Deleting the last entry shows the one before it; deleting one in the middle shows the one
// after it. The records stay; the deleted header is marked 1, 1.
TEST_F(JournalBrowse, DeleteTheLastAndAMiddleEntry) {
  {
    support::InTempDir dir;
    FourEntries();
    const std::string before = FileBytes("JOURNAL.DAT");
    TestConsole con;
    con.Type(ToBrowse).Type("x\r");
    Screen screen(con);
    EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
    const std::string j = FileBytes("JOURNAL.DAT");
    EXPECT_EQ(j.size(), before.size());
    EXPECT_EQ(Links(j, 17), (std::vector<int>{1, 1}));
    EXPECT_EQ(Links(j, 14), (std::vector<int>{2, 0}));
    EXPECT_EQ(Record(j, 1, 18), Words({25, 14, 7, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(ChainDates(), (std::vector<std::string>{"01/15/87", "03/01/87", "03/01/87"}));
    EXPECT_EQ(screen.RowText(5), Pad("DATE: 03/01/87"));
    ExpectMark(screen, "LAST ENTRY");
    EXPECT_EQ(screen.RowText(21), Pad("COMMENT: "));
    EXPECT_EQ(screen.RowText(22), Pad(""));
  }
  {
    support::InTempDir dir;
    FourEntries();
    TestConsole con;
    con.Type(ToBrowse).Type("D\r03/01/87\rX\r");  // the second 03/01/87 entry (14)
    Screen screen(con);
    EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
    const std::string j = FileBytes("JOURNAL.DAT");
    EXPECT_EQ(Links(j, 14), (std::vector<int>{1, 1}));
    EXPECT_EQ(Links(j, 2), (std::vector<int>{7, 17}));
    EXPECT_EQ(Links(j, 17), (std::vector<int>{2, 0}));
    EXPECT_EQ(Record(j, 1, 18), Words({25, 17, 7, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(screen.RowText(5), Pad("DATE: 03/20/87"));  // the former next entry
    ExpectMark(screen, "LAST ENTRY");
  }
}

// Deleting the only entry empties the journal and goes to the journal menu without a
// message; MODIFY then finds no entries.
TEST_F(JournalBrowse, DeletingTheOnlyEntryEmptiesTheJournal) {
  OneEntry();
  const std::string before = FileBytes("JOURNAL.DAT");
  TestConsole con;
  con.Type(ToBrowse).Type("X\rM\r");
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  const std::string j = FileBytes("JOURNAL.DAT");
  EXPECT_EQ(Record(j, 1, 18), Words({1, 2, 2, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Record(j, 2, 18), std::string(18, '\0'));
  EXPECT_EQ(j.substr(36), before.substr(36));  // the later records stay
  const auto& shots = con.Snapshots();
  ASSERT_GE(shots.size(), 3u);
  const Snapshot& menu = shots[shots.size() - 3];  // after the delete, waiting for M
  EXPECT_EQ(menu.RowText(2), Pad(JournalMenuPrompt));
  EXPECT_EQ(menu.RowText(4), Pad(""));
  EXPECT_EQ(menu.RowText(5), Pad(""));
  EXPECT_EQ(screen.RowText(4), Pad("NO ENTRIES TO MODIFY"));
  EXPECT_TRUE(Colored(screen, 4, 1, 20, ColorPair::Bright));
  EXPECT_EQ(screen.RowText(2), Pad(JournalMenuPrompt));
  EXPECT_EQ(screen.Row(), 2);
  EXPECT_EQ(screen.Col(), 29);
  EXPECT_EQ(screen.BeepCount(), 0);
}

// On an empty journal MODIFY goes back to the journal menu with the message, without a
// beep; the message is shown once.
TEST_F(JournalBrowse, ModifyOnAnEmptyJournalSaysSoOnceWithoutBeep) {
  support::Book book;
  TestConsole con;
  con.Type(ToBrowse).Type("I\r\x1b");  // then INSERT, and Esc in the date field
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  const auto& shots = con.Snapshots();
  ASSERT_EQ(shots.size(), 9u);
  const Snapshot& withMessage = shots[5];  // the journal menu again, waiting for I
  EXPECT_EQ(withMessage.RowText(4), Pad("NO ENTRIES TO MODIFY"));
  EXPECT_TRUE(Colored(withMessage, 4, 1, 20, ColorPair::Bright));
  EXPECT_EQ(withMessage.RowText(2), Pad(JournalMenuPrompt));
  EXPECT_EQ(withMessage.row, 2);
  EXPECT_EQ(withMessage.col, 29);
  EXPECT_EQ(screen.RowText(2), Pad(JournalMenuPrompt));
  EXPECT_EQ(screen.RowText(4), Pad(""));
  EXPECT_EQ(screen.BeepCount(), 0);
}

// CHANGE edits the shown entry from its date; stored, it is a new entry and the old one stays
// as it was but for its link to the next. Browsing goes on with the new one, without the rows
// the form showed beyond its lines.
TEST_F(JournalBrowse, ChangeStoresANewEntryAndKeepsTheOldOne) {
  support::Book book;
  book.Account("CASH", "CA", "Cash");
  book.Entry("03/01/87", {{"CASH", 'D', "100", "5"}, {"RETE", 'C', "100"}}, {"Rent for March"});
  const std::string before = FileBytes("JOURNAL.DAT");
  TestConsole con;
  con.Type(ToBrowse).Type("C\r");
  // The new date, then down to line 3, which is revealed blank and not stored.
  TypeKeys(con, "03/05/87\r");
  con.Press(ExtKey(keys::Down), 2);
  TypeKeys(con, "!I\r");
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);

  // On CHANGE: the words in reverse video, editing from the date with the shown texts.
  const Snapshot* editing = nullptr;
  for (const auto& s : con.Snapshots())
    if (!editing && s.row == 5 && s.col == 7) editing = &s;
  ASSERT_NE(editing, nullptr);
  EXPECT_EQ(editing->RowText(4).substr(0, 64), WithDelete);
  EXPECT_TRUE(Colored(*editing, 4, 41, 50, ColorPair::Reverse));
  EXPECT_EQ(editing->RowText(5), Pad("DATE: 03/01/87"));
  EXPECT_EQ(editing->RowText(6), Pad(LineRow("CASH", "D", "100", "5")));
  const Snapshot& onLine3 = con.Snapshots()[con.Snapshots().size() - 4];  // before F10
  EXPECT_EQ(onLine3.row, 8);
  EXPECT_EQ(onLine3.RowText(8), Pad(LineRow("", "", "", "")));

  // The old entry (records 2 to 6) is kept, linked on to the new one at record 7, which holds
  // the same lines and comment under its own date.
  const std::string j = FileBytes("JOURNAL.DAT");
  EXPECT_EQ(ChainDates(), (std::vector<std::string>{"03/01/87", "03/05/87"}));
  EXPECT_EQ(Record(j, 2, 18), Record(before, 2, 18).substr(0, 16) + Words({7}));
  EXPECT_EQ(j.substr(2 * 18, 4 * 18), before.substr(2 * 18, 4 * 18));
  EXPECT_EQ(Record(j, 7, 18), Words({1, 1, 1}) + support::Mbf(870305) + Words({2, 0}));
  EXPECT_EQ(j.substr(7 * 18, 4 * 18), before.substr(2 * 18, 4 * 18));
  // Browsing goes on with the new entry.
  EXPECT_EQ(screen.RowText(4).substr(0, 64), WithDelete);
  ExpectMark(screen, "LAST ENTRY");
  EXPECT_EQ(screen.RowText(5), Pad("DATE: 03/05/87"));
  EXPECT_EQ(screen.RowText(6), Pad(LineRow("CASH", "D", "100", "5")));
  EXPECT_EQ(screen.RowText(7), Pad(LineRow("RETE", "C", "100", "")));
  EXPECT_EQ(screen.RowText(8), Pad(""));  // the form's third line is gone
  EXPECT_EQ(screen.RowText(21), Pad("COMMENT: Rent for March"));
  EXPECT_EQ(screen.Row(), 4);
  EXPECT_EQ(screen.Col(), 65);
}

// An amount is shown as it was typed, also where its nearest double has no short 16-digit
// form (750.18 is 750.17999999999995...): CHANGE then stores the entry unedited but for the
// date, the same amounts in the same bytes.
TEST_F(JournalBrowse, AmountsAreShownAsTypedSoThatChangeStoresThemAgain) {
  support::Book book;
  book.Account("CASH", "CA", "Cash");
  book.Entry("03/01/87", {{"CASH", 'D', "750.18"}, {"CASH", 'D', "66.01"}, {"RETE", 'C', "816.19"}});
  const std::string before = FileBytes("JOURNAL.DAT");
  TestConsole con;
  con.Type(ToBrowse);
  TypeKeys(con, "C\r03/05/87\r!I\r");
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  EXPECT_EQ(ChainDates(), (std::vector<std::string>{"03/01/87", "03/05/87"}));
  EXPECT_EQ(screen.RowText(6), Pad(LineRow("CASH", "D", "750.18", "")));
  EXPECT_EQ(screen.RowText(7), Pad(LineRow("CASH", "D", "66.01", "")));
  EXPECT_EQ(screen.RowText(8), Pad(LineRow("RETE", "C", "816.19", "")));
  // The new entry's lines (records 7 to 9) are the old one's (3 to 5), byte for byte.
  const std::string j = FileBytes("JOURNAL.DAT");
  EXPECT_EQ(j.substr(6 * 18, 3 * 18), before.substr(2 * 18, 3 * 18));
}

TEST_F(JournalBrowse, ChangeStoredAsASeriesBrowsesTheLastCopyAndEscapeStoresNothing) {
  {
    support::InTempDir dir;
    OneEntry();
    TestConsole con;
    con.Type(ToBrowse).Type("C\r");
    TypeKeys(con, "!W\r03/02/87\r03/20/87\r");
    Screen screen(con);
    EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
    EXPECT_EQ(ChainDates(),
              (std::vector<std::string>{"03/01/87", "03/02/87", "03/09/87", "03/16/87"}));
    EXPECT_EQ(screen.RowText(5), Pad("DATE: 03/16/87"));
    EXPECT_EQ(screen.RowText(4).substr(0, 64), WithDelete);
  }
  {
    support::InTempDir dir;
    OneEntry();
    const std::string before = FileBytes("JOURNAL.DAT");
    TestConsole con;
    con.Type(ToBrowse).Type("C\r03/31/87\t\x1b");
    Screen screen(con);
    EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
    EXPECT_EQ(FileBytes("JOURNAL.DAT"), before);
    EXPECT_EQ(screen.RowText(2), Pad(JournalMenuPrompt));
  }
}

// The browse position lasts while the journal menu is visited, and is reset by the restart.
TEST_F(JournalBrowse, PositionLastsUntilTheRestart) {
  struct Case {
    std::string keys, shown;
  };
  for (const Case& c : {Case{"B\r999\r\x1bM\r", "01/15/87"},
                        Case{"B\r999\r\x1b\x1bJ\rM\r", "03/20/87"}}) {
    SCOPED_TRACE(c.shown);
    support::InTempDir dir;
    FourEntries();
    TestConsole con;
    con.Type(ToBrowse + c.keys);
    Screen screen(con);
    EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
    EXPECT_EQ(screen.RowText(5), Pad("DATE: " + c.shown));
  }
}

}  // namespace
