// The browse screen: the shown entry, its marks, find by date, skips, change and delete.
#include "books/journal_test_support.h"

namespace {

using console::ColorPair;
using console::ExtKey;
using journal_test::JournalScreenTest;
using journal_test::TypeKeys;
namespace keys = console::keys;

const std::string MenuLine = "DATE (D)   FORWARD (F)   BACKWARD (B)   CHANGE (C)";

class BrowseTest : public JournalScreenTest {
 protected:
  void OpenWithAccounts(int policy = 1) {
    OpenBooks(policy);
    cash = AddAccount("CASH");
    bank = AddAccount("BANK");
    sale = AddAccount("SALE", "RV");
  }
  int Simple(const std::string& date, const std::string& amount = "10") {
    return StoreDirect(date, {{cash, 'D', amount, ""}, {bank, 'C', amount, ""}});
  }
  // Four entries: 01/10/87, two on 02/10/87 (stored in this order), 03/10/87.
  void FourEntries() {
    e1 = Simple("01/10/87", "1");
    e4 = Simple("03/10/87", "4");
    e2 = Simple("02/10/87", "2");
    e3 = Simple("02/10/87", "3");
    state.journalWork.currentEntry = state.journal.ReadHeader().lastEntry;
  }
  // Runs the journal menu on a fresh script; the screen stays for the checks.
  console::Screen& RunScript(const std::string& keysText, int current) {
    scripts.push_back(std::make_unique<console::TestConsole>());
    screens.push_back(std::make_unique<console::Screen>(*scripts.back()));
    TypeKeys(*scripts.back(), keysText);
    state.journalWork.currentEntry = current;
    EXPECT_THROW(books::JournalMenu(*screens.back(), state), console::ScriptExhausted);
    return *screens.back();
  }
  int cash = 0, bank = 0, sale = 0;
  int e1 = 0, e2 = 0, e3 = 0, e4 = 0;
  std::vector<std::unique_ptr<console::TestConsole>> scripts;
  std::vector<std::unique_ptr<console::Screen>> screens;
};

TEST_F(BrowseTest, MenuLineAndFirstLastOnlyMarks) {
  OpenWithAccounts();
  FourEntries();
  con.Type("m\r");      // the latest entry
  con.Type("b\r\r");    // one back: in the middle
  con.Type("b\r9\r");   // nine back: the first
  ASSERT_FALSE(RunJournal());
  const auto& shots = con.Snapshots();
  // Snapshots at the browse choice: after m\r (2), after b\r\r (5), after b\r9\r (9).
  const console::Snapshot& last = shots.at(2);
  EXPECT_EQ(last.RowText(4), MenuLine + "   DELETE (X):" + std::string(4, ' ') + "LAST ENTRY" +
                                 std::string(2, ' '));
  EXPECT_EQ(last.cells[3][64].color, ColorPair::Reverse);
  EXPECT_EQ(last.cells[3][68].color, ColorPair::Bright);
  EXPECT_EQ((std::pair<int, int>{last.row, last.col}), (std::pair<int, int>{4, 65}));
  EXPECT_EQ(last.RowText(5).substr(0, 14), "DATE: 03/10/87");
  const console::Snapshot& middle = shots.at(5);
  EXPECT_EQ(middle.RowText(4).substr(64), std::string(16, ' '));
  EXPECT_EQ(middle.RowText(5).substr(0, 14), "DATE: 02/10/87");
  const console::Snapshot& first = shots.at(9);
  EXPECT_EQ(first.RowText(4).substr(68), "FIRST ENTRY ");
  EXPECT_EQ(first.RowText(5).substr(0, 14), "DATE: 01/10/87");
  // Rows 1 and 2 keep the bars, MODIFY highlighted.
  EXPECT_EQ(first.RowText(2).substr(0, 29), "  INSERT (I)    MODIFY (M): M");
  EXPECT_EQ(first.cells[1][16].color, ColorPair::Reverse);
  EXPECT_EQ(screen->BeepCount(), 0);
}

TEST_F(BrowseTest, OnlyEntryAndDeletionsPreventedRefuseX) {
  OpenWithAccounts(2);
  Simple("03/01/87");
  state.journalWork.currentEntry = state.journal.ReadHeader().lastEntry;
  const std::vector<unsigned char> before = journal_test::FileBytes("JOURNAL.DAT");
  con.Type("m\rx");
  ASSERT_FALSE(RunJournal());
  EXPECT_EQ(screen->RowText(4), MenuLine + ":" + std::string(17, ' ') + "ONLY ENTRY" + "  ");
  EXPECT_EQ(Cursor(), (std::pair<int, int>{4, 52}));
  EXPECT_EQ(ColorAt(4, 52), ColorPair::Reverse);
  EXPECT_EQ(screen->BeepCount(), 1);  // X is not among the keys
  EXPECT_EQ(journal_test::FileBytes("JOURNAL.DAT"), before);
}

TEST_F(BrowseTest, ShownEntryFillsTheFormAndClearsRowsOfTheEntryBefore) {
  OpenWithAccounts();
  StoreDirect("03/01/87",
              {{cash, 'D', "1234.5", "12"}, {bank, 'D', "-5", "0"}, {cash, 'D', "0.25", ""},
               {bank, 'D', "1", ""}, {sale, 'C', "1200", "9999"}, {sale, 'C', "30.75", ""}},
              {"First comment", "Second comment", "Third"});
  Simple("03/02/87");
  state.journalWork.currentEntry = state.journal.ReadHeader().lastEntry;
  con.Type("m\r");       // 03/02/87
  con.Type("b\r\r");     // 03/01/87: six lines, three comments
  con.Type("f\r\r");     // 03/02/87 again
  ASSERT_FALSE(RunJournal());
  const console::Snapshot& six = con.Snapshots().at(5);
  auto lineRow = [](const std::string& account, char side, const std::string& amount,
                    const std::string& number) {
    std::string row = "ACCOUNT: " + account + "   DEBIT OR CREDIT: " + side + "   $: " +
                      amount + std::string(11 - amount.size(), ' ') + "   #: " + number +
                      std::string(4 - number.size(), ' ');
    return row + std::string(80 - row.size(), ' ');
  };
  EXPECT_EQ(six.RowText(6), lineRow("CASH", 'D', "1234.5", "12"));
  EXPECT_EQ(six.RowText(7), lineRow("BANK", 'D', "-5", ""));
  EXPECT_EQ(six.RowText(8), lineRow("CASH", 'D', ".25", ""));
  EXPECT_EQ(six.RowText(10), lineRow("SALE", 'C', "1200", "9999"));
  EXPECT_EQ(six.RowText(11), lineRow("SALE", 'C', "30.75", ""));
  EXPECT_EQ(six.RowText(12), std::string(80, ' '));
  EXPECT_EQ(six.cells[5][40].color, ColorPair::Reverse);  // amount box
  EXPECT_EQ(six.cells[5][50].color, ColorPair::Reverse);
  EXPECT_EQ(six.cells[5][51].color, ColorPair::Normal);
  EXPECT_EQ(six.RowText(23).substr(0, 14), "COMMENT: Third");
  EXPECT_EQ(six.RowText(22).substr(0, 23), "COMMENT: Second comment");

  // The two-line entry after it: rows 8 to 11 and comments 2 and 3 are gone.
  EXPECT_EQ(screen->RowText(6), lineRow("CASH", 'D', "10", ""));
  EXPECT_EQ(screen->RowText(7), lineRow("BANK", 'C', "10", ""));
  for (int row = 8; row <= 11; ++row) EXPECT_EQ(screen->RowText(row), std::string(80, ' '));
  EXPECT_EQ(screen->RowText(21), "COMMENT:" + std::string(72, ' '));
  EXPECT_EQ(ColorAt(21, 39), ColorPair::Reverse);
  EXPECT_EQ(screen->RowText(22), std::string(80, ' '));
  EXPECT_EQ(screen->RowText(23), std::string(80, ' '));
  const books::EntryForm& form = state.journalWork.form;
  EXPECT_EQ(form.shownLines, 2);
  EXPECT_EQ(form.shownComments, 1);
  EXPECT_EQ(form.Line(3).amount, std::string(11, ' '));
  EXPECT_EQ(state.journalWork.lastShownLineCount, 2);
}

TEST_F(BrowseTest, CommentsOneAndThreeAreShownAsTheTwoStored) {
  OpenWithAccounts();
  StoreDirect("03/01/87", {{cash, 'D', "1", ""}, {bank, 'C', "1", ""}}, {"One", "", "Three"});
  state.journalWork.currentEntry = state.journal.ReadHeader().lastEntry;
  con.Type("m\r");
  ASSERT_FALSE(RunJournal());
  EXPECT_EQ(screen->RowText(21).substr(0, 12), "COMMENT: One");
  EXPECT_EQ(screen->RowText(22).substr(0, 14), "COMMENT: Three");
  EXPECT_EQ(screen->RowText(23), std::string(80, ' '));
}

TEST_F(BrowseTest, FindDateTakesTheLatestEntryOnOrBeforeTheDate) {
  OpenWithAccounts();
  FourEntries();
  struct Case { std::string date; int expected; };
  for (const Case& c : {Case{"01/01/87", e1}, Case{"01/10/87", e1}, Case{"2/10/87", e3},
                        Case{"02/15/87", e3}, Case{"03/10/87", e4}, Case{"12/31/99", e4}}) {
    SCOPED_TRACE(c.date);
    console::Screen& shown = RunScript("m\rd\r" + c.date + "\r", e4);
    EXPECT_EQ(state.journalWork.currentEntry, c.expected);
    const std::string date =
        shared::FormatDate(shared::ToDateValue(state.journal.ReadEntryHeader(c.expected).date));
    EXPECT_EQ(shown.RowText(5).substr(0, 14), "DATE: " + date);
    EXPECT_EQ(shown.RowText(4).substr(0, MenuLine.size()), MenuLine);
  }
}

TEST_F(BrowseTest, FindDateRefusesAnInvalidDateAndAsksAgain) {
  OpenWithAccounts();
  FourEntries();
  console::Screen& shown = RunScript("m\rd\r02/30/87\r", e4);
  EXPECT_EQ(shown.RowText(4), "FIND DATE : 02/30/87" + std::string(14, ' ') +
                                  "INVALID DATE" + std::string(34, ' '));
  EXPECT_EQ(shown.At(4, 35).color, ColorPair::Bright);
  EXPECT_EQ(shown.At(4, 13).color, ColorPair::Reverse);
  EXPECT_EQ((std::pair<int, int>{shown.Row(), shown.Col()}), (std::pair<int, int>{4, 13}));
  EXPECT_EQ(shown.BeepCount(), 0);
  EXPECT_EQ(state.journalWork.currentEntry, e4);
}

TEST_F(BrowseTest, SkipsStopAtEitherEnd) {
  OpenWithAccounts();
  FourEntries();
  struct Case { const char* keys; int start; int expected; };
  const std::vector<Case> cases = {
      {"b\r\r", e4, e3},   {"b\r2\r", e4, e2}, {"b\r999\r", e4, e1}, {"f\r\r", e4, e4},
      {"f\r999\r", e1, e4}, {"f\r0\r", e1, e2}, {"B\r1\r", e1, e1},  {"F\r3\r", e1, e4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.keys)));
    RunScript(std::string("m\r") + c.keys, c.start);
    EXPECT_EQ(state.journalWork.currentEntry, c.expected);
  }
  console::Screen& prompt = RunScript("m\rf\r", e1);
  EXPECT_EQ(prompt.RowText(4), "FORWARD SEARCH - NUMBER OF ENTRIES TO SKIP :" + std::string(36, ' '));
  EXPECT_EQ(prompt.At(4, 46).color, ColorPair::Reverse);
  EXPECT_EQ(prompt.At(4, 48).color, ColorPair::Reverse);
  EXPECT_EQ(prompt.At(4, 49).color, ColorPair::Normal);
  EXPECT_EQ((std::pair<int, int>{prompt.Row(), prompt.Col()}), (std::pair<int, int>{4, 46}));
  console::Screen& back = RunScript("m\rb\r", e1);
  EXPECT_EQ(back.RowText(4).substr(0, 45), "BACKWARD SEARCH- NUMBER OF ENTRIES TO SKIP : ");
}

TEST_F(BrowseTest, ChangeStoresANewEntryAndKeepsTheOldOne) {
  OpenWithAccounts();
  const int old = StoreDirect("03/01/87", {{cash, 'D', "100", "5"}, {bank, 'C', "100", ""}},
                              {"Rent for March"});
  state.journalWork.currentEntry = old;
  const shared::StoredEntry before = state.journal.ReadEntry(old);
  con.Type("m\rc\r");
  TypeKeys(con, "03/05/87|");
  con.Type("i\r");
  ASSERT_FALSE(RunJournal());

  // On CHANGE: the words in reverse video, editing from the date with the shown texts.
  const console::Snapshot& editing = con.Snapshots().at(4);
  EXPECT_EQ(editing.RowText(4).substr(40, 10), "CHANGE (C)");
  EXPECT_EQ(editing.cells[3][40].color, ColorPair::Reverse);
  EXPECT_EQ(editing.cells[3][49].color, ColorPair::Reverse);
  EXPECT_EQ((std::pair<int, int>{editing.row, editing.col}), (std::pair<int, int>{5, 7}));
  EXPECT_EQ(editing.RowText(5).substr(0, 14), "DATE: 03/01/87");

  EXPECT_EQ(ChainDates(), (std::vector<std::string>{"03/01/87", "03/05/87"}));
  const shared::StoredEntry kept = state.journal.ReadEntry(old);
  EXPECT_EQ(kept.header.date, before.header.date);
  EXPECT_EQ(kept.lines.size(), 2u);
  const int added = state.journal.ReadHeader().lastEntry;
  const shared::StoredEntry copy = state.journal.ReadEntry(added);
  ASSERT_EQ(copy.lines.size(), 2u);
  EXPECT_EQ(copy.lines[0].accountRecord, cash);
  EXPECT_EQ(copy.lines[0].amount, 100.0);
  EXPECT_EQ(copy.lines[0].number, 5);
  ASSERT_EQ(copy.comments.size(), 1u);
  EXPECT_EQ(copy.comments[0], "Rent for March" + std::string(16, ' '));
  // Browsing goes on with the new entry.
  EXPECT_EQ(state.journalWork.currentEntry, added);
  EXPECT_EQ(screen->RowText(5).substr(0, 14), "DATE: 03/05/87");
  EXPECT_EQ(screen->RowText(4).substr(68, 10), "LAST ENTRY");
  EXPECT_EQ(Cursor(), (std::pair<int, int>{4, 65}));
}

TEST_F(BrowseTest, ChangeStoredAsASeriesBrowsesTheLastCopyAndEscapeStoresNothing) {
  OpenWithAccounts();
  Simple("03/01/87");
  console::Screen& series = RunScript("m\rc\r|w\r03/02/87\r03/20/87\r", 2);
  EXPECT_EQ(ChainDates(), (std::vector<std::string>{"03/01/87", "03/02/87", "03/09/87",
                                                    "03/16/87"}));
  EXPECT_EQ(series.RowText(5).substr(0, 14), "DATE: 03/16/87");
  EXPECT_EQ(series.RowText(4).substr(0, MenuLine.size()), MenuLine);

  const std::vector<unsigned char> before = journal_test::FileBytes("JOURNAL.DAT");
  console::Screen& dropped = RunScript("m\rc\r03/31/87\t\x1b", 2);
  EXPECT_EQ(journal_test::FileBytes("JOURNAL.DAT"), before);
  EXPECT_EQ(dropped.RowText(2).substr(0, 28), "  INSERT (I)    MODIFY (M): ");
}

TEST_F(BrowseTest, DeleteInTheMiddleShowsTheNextAndAtTheEndThePrevious) {
  OpenWithAccounts();
  FourEntries();
  const int lastRecord = state.journal.ReadHeader().lastRecord;
  RunScript("m\rb\r\rx\r", e4);  // on e3, delete it: e4 shown
  EXPECT_EQ(state.journalWork.currentEntry, e4);
  const shared::EntryHeaderRecord dead = state.journal.ReadEntryHeader(e3);
  EXPECT_EQ(dead.prevEntry, 1);
  EXPECT_EQ(dead.nextEntry, 1);
  EXPECT_EQ(state.journal.DateOrder(), (std::vector<int>{e1, e2, e4}));
  EXPECT_EQ(state.journal.ReadHeader().lastRecord, lastRecord);

  console::Screen& shown = RunScript("m\rx\r", e4);  // the last one: the previous is shown
  EXPECT_EQ(state.journalWork.currentEntry, e2);
  EXPECT_EQ(state.journal.DateOrder(), (std::vector<int>{e1, e2}));
  EXPECT_EQ(shown.RowText(5).substr(0, 14), "DATE: 02/10/87");
  EXPECT_EQ(shown.RowText(4).substr(68, 10), "LAST ENTRY");
}

TEST_F(BrowseTest, DeletingTheOnlyEntryEmptiesTheJournalAndReturnsToTheMenu) {
  OpenWithAccounts();
  Simple("03/01/87");
  con.Type("m\rx\r");   // delete: straight to the journal menu, no message
  con.Type("m\r");      // MODIFY now finds nothing
  ASSERT_FALSE(RunJournal());
  const auto& shots = con.Snapshots();
  const console::Snapshot& menuAfterDelete = shots.at(4);
  EXPECT_EQ(menuAfterDelete.RowText(2).substr(0, 28), "  INSERT (I)    MODIFY (M): ");
  EXPECT_EQ(menuAfterDelete.RowText(4), std::string(80, ' '));
  EXPECT_EQ(screen->RowText(4).substr(0, 21), "NO ENTRIES TO MODIFY ");
  EXPECT_EQ(state.journalWork.currentEntry, 2);

  using ByteList = std::vector<unsigned char>;
  const ByteList header = journal_test::RecordBytes("JOURNAL.DAT", 18, 1);
  EXPECT_EQ(header, (ByteList{1, 0, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(journal_test::RecordBytes("JOURNAL.DAT", 18, 2), ByteList(18, 0));
}

}  // namespace
