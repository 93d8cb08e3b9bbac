// Storing a validated entry: once, reversed, as a monthly or weekly series; the road of one
// entry through the whole program; a full journal.
#include "books/journal_test_support.h"

namespace {

using console::ColorPair;
using console::ExtKey;
using journal_test::FormKeys;
using journal_test::JournalScreenTest;
using journal_test::TypedLine;
using journal_test::TypeKeys;
namespace keys = console::keys;

using ByteList = std::vector<unsigned char>;

ByteList Le16(int value) {
  return {static_cast<unsigned char>(value & 0xff), static_cast<unsigned char>((value >> 8) & 0xff)};
}
ByteList Chars(const std::string& text) { return ByteList(text.begin(), text.end()); }
ByteList Join(std::initializer_list<ByteList> parts) {
  ByteList all;
  for (const ByteList& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class RecurrenceTest : public JournalScreenTest {
 protected:
  void SetUp() override {
    JournalScreenTest::SetUp();
    OpenBooks();
    cash = AddAccount("CASH");
    bank = AddAccount("BANK");
    sale = AddAccount("SALE", "RV");
  }
  int cash = 0, bank = 0, sale = 0;
};

// The overview's road of one entry, through the whole program from its first start.
TEST_F(RecurrenceTest, OneEntryFromTheKeysToTheRecordsOfBothFiles) {
  state.accounts.Close();
  state.journal.Close();
  std::filesystem::remove("JOURNAL.DAT");
  std::filesystem::remove("ACCOUNTS.DAT");
  {
    shared::AccountsFile accounts;
    accounts.Open();
    accounts.InitialiseIfNew();
    ASSERT_EQ(accounts.AddAccount("CASH", "CA", "Cash in hand", ' ', 0, 0), 3);
  }
  con.SetPollTakesKeys(false);
  con.Type(" ");          // notice screen
  con.Type("c\rd\r ");    // create the journal, deletions allowed, any key
  con.Type("j\ri\r");     // main menu J, journal menu I
  TypeKeys(con, "03/15/87\tcash\td\t500.00\t\t");
  TypeKeys(con, "sale\tc\t500.00\t\t");
  con.Press(ExtKey(keys::End));
  TypeKeys(con, "Opening sale to a customer|");
  con.Type("n\rrv\rSales\r");  // SALE does not exist: new, revenue
  con.Type("i\r");             // store once
  con.Type("\x1b\x1b\x1b");    // new form, journal menu, main menu: the program ends
  EXPECT_EQ(books::RunKorvat1(*screen), 0);

  const ByteList journal = journal_test::FileBytes("JOURNAL.DAT");
  const ByteList mbf500 = {0, 0, 0, 0, 0, 0, 0x7a, 0x89};
  const ByteList mbf870315 = {0, 0, 0, 0, 0xb0, 0x7a, 0x54, 0x94};
  const ByteList expectedJournal = Join({
      Le16(6), Le16(2), Le16(2), Le16(0), Le16(0), Le16(0), Le16(0), Le16(0), Le16(1),
      Le16(1), Le16(1), Le16(1), mbf870315, Le16(0), Le16(0),
      Le16(3), mbf500, Le16(0), Chars("DEBIT "),
      Le16(4), mbf500, Le16(0), Chars("CREDIT"),
      Chars("Opening sale to a "),
      Chars("customer    "), Chars("      "),
  });
  EXPECT_EQ(journal, expectedJournal);

  const ByteList expectedSale = Join({Chars("SALE"), Chars("RV"), Chars("Sales"),
                                      ByteList(25, ' '), Chars(" "), Le16(0), Le16(0), Le16(0),
                                      Chars("   ")});
  EXPECT_EQ(journal_test::RecordBytes("ACCOUNTS.DAT", 46, 4), expectedSale);
  const ByteList header = journal_test::RecordBytes("ACCOUNTS.DAT", 46, 1);
  ASSERT_EQ(header.size(), 46u);
  EXPECT_EQ(ByteList(header.begin(), header.begin() + 6), Join({Le16(4), Le16(3), Le16(2)}));
  // RETE (record 2) now leads on to SALE.
  const ByteList rete = journal_test::RecordBytes("ACCOUNTS.DAT", 46, 2);
  ASSERT_EQ(rete.size(), 46u);
  EXPECT_EQ(ByteList(rete.begin() + 41, rete.begin() + 43), Le16(4));
}

TEST_F(RecurrenceTest, InsertStoresOnceAndOpensANewForm) {
  con.Type("i\r");
  TypeKeys(con, FormKeys("04/01/87", {{"CASH", "D", "10", "7"}, {"BANK", "C", "10", ""}}));
  con.Type("i\r");
  ASSERT_FALSE(RunJournal());
  EXPECT_EQ(ChainDates(), (std::vector<std::string>{"04/01/87"}));
  const shared::StoredEntry stored = state.journal.ReadEntry(2);
  ASSERT_EQ(stored.lines.size(), 2u);
  EXPECT_EQ(stored.lines[0].accountRecord, cash);
  EXPECT_EQ(stored.lines[0].number, 7);
  EXPECT_EQ(stored.lines[1].accountRecord, bank);
  EXPECT_EQ(state.journalWork.currentEntry, 2);
  // The form showed three line rows (Tab from line 2 revealed line 3); blank lines are skipped.
  EXPECT_EQ(state.journalWork.lastShownLineCount, 3);
  // A fresh form: blank date, cursor on it.
  EXPECT_EQ(screen->RowText(5).substr(0, 14), "DATE:         ");
  EXPECT_EQ(screen->RowText(6).substr(0, 13), "ACCOUNT:     ");
  EXPECT_EQ(Cursor(), (std::pair<int, int>{5, 7}));
}

TEST_F(RecurrenceTest, ReverseSwapsSidesOnTheScreenAtOnceAndTwiceRestores) {
  struct Case {
    int reversals;
    std::string sides;  // the side boxes of lines 1 to 3 after the reversals
    int debits, credits;
  };
  for (const Case& c : {Case{1, "CCD", 1, 2}, Case{2, "DDC", 2, 1}}) {
    SCOPED_TRACE(c.reversals);
    console::TestConsole script;
    console::Screen reverseScreen(script);
    state.journalWork = books::JournalState{};
    script.Type("i\r");
    TypeKeys(script, FormKeys("05/01/87", {{"CASH", "D", "60", ""}, {"BANK", "D", "40", ""},
                                           {"SALE", "C", "100", ""}}));
    for (int r = 0; r < c.reversals; ++r) script.Type("r\r");
    EXPECT_THROW(books::JournalMenu(reverseScreen, state), console::ScriptExhausted);
    std::string sides;
    for (int row = 6; row <= 8; ++row) {
      sides += reverseScreen.RowText(row)[33];
      EXPECT_EQ(reverseScreen.At(row, 34).color, ColorPair::Reverse);
    }
    EXPECT_EQ(sides, c.sides);
    // The menu is asked again.
    EXPECT_EQ(reverseScreen.RowText(4).substr(0, 10), "INSERT (I)");
    EXPECT_EQ((std::pair<int, int>{reverseScreen.Row(), reverseScreen.Col()}),
              (std::pair<int, int>{4, 57}));
    EXPECT_EQ(state.journalWork.form.debitLineCount, c.debits);
    EXPECT_EQ(state.journalWork.form.creditLineCount, c.credits);
  }
  // Stored after one reversal: one debit (SALE) first, then the two credits.
  con.Type("i\r");
  TypeKeys(con, FormKeys("05/01/87", {{"CASH", "D", "60", ""}, {"BANK", "D", "40", ""},
                                      {"SALE", "C", "100", ""}}));
  con.Type("r\ri\r");
  ASSERT_FALSE(RunJournal());
  const shared::StoredEntry stored = state.journal.ReadEntry(state.journalWork.currentEntry);
  EXPECT_EQ(stored.header.debitCount, 1);
  EXPECT_EQ(stored.header.creditCount, 2);
  ASSERT_EQ(stored.lines.size(), 3u);
  EXPECT_EQ(stored.lines[0].accountRecord, sale);
  EXPECT_EQ(stored.lines[0].side, "DEBIT ");
  EXPECT_EQ(stored.lines[1].accountRecord, cash);
  EXPECT_EQ(stored.lines[2].accountRecord, bank);
  EXPECT_EQ(stored.lines[2].side, "CREDIT");
}

struct SeriesCase {
  std::string choice, from, to;
  std::vector<std::string> dates;
};

TEST_F(RecurrenceTest, SeriesDatesMonthlyFromTheFromDateWeeklyFromTheCopyBefore) {
  const std::vector<SeriesCase> cases = {
      {"w", "01/28/87", "02/28/87", {"01/28/87", "02/04/87", "02/11/87", "02/18/87", "02/25/87"}},
      {"m", "01/31/87", "05/31/87", {"01/31/87", "02/28/87", "03/31/87", "04/30/87", "05/31/87"}},
      {"M", "11/15/87", "2/15/88", {"11/15/87", "12/15/87", "01/15/88", "02/15/88"}},
      {"m", "01/31/87", "03/30/87", {"01/31/87", "02/28/87"}},
      {"m", "11/30/99", "12/31/99", {"11/30/99", "12/30/99"}},
      {"w", "12/20/99", "12/31/99", {"12/20/99", "12/27/99"}},
      {"W", "12/25/99", "12/31/99", {"12/25/99"}},
  };
  for (const SeriesCase& series : cases) {
    SCOPED_TRACE(series.choice + " " + series.from + " " + series.to);
    state.journal.InitialiseEmpty(1);
    console::TestConsole script;
    console::Screen seriesScreen(script);
    state.journalWork = books::JournalState{};
    script.Type("i\r");
    // The form's own date plays no part in a series.
    TypeKeys(script, FormKeys("06/01/87", {{"CASH", "D", "10", ""}, {"BANK", "C", "10", ""}}));
    script.Type(series.choice + "\r" + series.from + "\r" + series.to + "\r");
    EXPECT_THROW(books::JournalMenu(seriesScreen, state), console::ScriptExhausted);
    EXPECT_EQ(ChainDates(), series.dates);
    // The copy stored last is current; a new form follows.
    const std::vector<int> order = state.journal.DateOrder();
    EXPECT_EQ(state.journalWork.currentEntry, order.back());
    EXPECT_EQ(seriesScreen.RowText(5).substr(0, 14), "DATE:         ");
  }
}

TEST_F(RecurrenceTest, SeriesCopiesGoAfterStoredEntriesOfTheSameDate) {
  StoreDirect("01/01/87", {{cash, 'D', "1", ""}, {bank, 'C', "1", ""}});
  const int sameDay = StoreDirect("02/04/87", {{cash, 'D', "2", ""}, {bank, 'C', "2", ""}});
  StoreDirect("03/01/87", {{cash, 'D', "3", ""}, {bank, 'C', "3", ""}});
  con.Type("i\r");
  TypeKeys(con, FormKeys("06/01/87", {{"CASH", "D", "10", ""}, {"BANK", "C", "10", ""}}));
  con.Type("w\r01/28/87\r02/11/87\r");
  ASSERT_FALSE(RunJournal());
  EXPECT_EQ(ChainDates(), (std::vector<std::string>{"01/01/87", "01/28/87", "02/04/87",
                                                    "02/04/87", "02/11/87", "03/01/87"}));
  EXPECT_EQ(state.journal.DateOrder().at(2), sameDay);
  const shared::StoredEntry copy = state.journal.ReadEntry(state.journal.DateOrder().at(3));
  ASSERT_EQ(copy.lines.size(), 2u);
  EXPECT_EQ(copy.lines[0].amount, 10.0);
}

TEST_F(RecurrenceTest, SeriesDialogueRefusesBadDatesAndEscapeStoresNothing) {
  con.Type("i\r");
  TypeKeys(con, FormKeys("06/01/87", {{"CASH", "D", "10", ""}, {"BANK", "C", "10", ""}}));
  con.Type("r\r");            // reversed first
  con.Type("m\r");
  con.Type("13/01/87\r");     // FROM invalid
  con.Type("01/15/87\r");     // FROM valid
  con.Type("01/15/87\r");     // TO not after FROM
  con.Type("01/01/87\r");     // TO before FROM
  con.Type("01/32/87\r");     // TO invalid
  con.Press(ExtKey(keys::Up));  // back to FROM
  con.Type("\r");             // FROM again, unchanged
  con.Type("\x1b");           // Esc in TO: nothing stored
  con.Type("\x1b");           // the journal menu: leave
  ASSERT_TRUE(RunJournal());
  EXPECT_EQ(state.journal.ReadHeader().lastRecord, 1);

  const auto& shots = con.Snapshots();
  auto find = [&shots](std::size_t from, const std::string& start) {
    for (std::size_t i = from; i < shots.size(); ++i)
      if (shots[i].RowText(4).substr(0, start.size()) == start) return i;
    return shots.size();
  };
  const std::size_t dialogue = find(0, "MONTHLY ENTRY FROM ");
  ASSERT_LT(dialogue, shots.size());
  EXPECT_EQ(shots[dialogue].RowText(4), "MONTHLY ENTRY FROM          TO" + std::string(50, ' '));
  EXPECT_EQ(shots[dialogue].cells[3][19].color, ColorPair::Reverse);
  EXPECT_EQ(shots[dialogue].cells[3][38].color, ColorPair::Reverse);
  EXPECT_EQ(shots[dialogue].cells[3][39].color, ColorPair::Normal);
  EXPECT_EQ((std::pair<int, int>{shots[dialogue].row, shots[dialogue].col}),
            (std::pair<int, int>{4, 20}));
  // Waits: 8 keys of the bad FROM and Enter, then the same field again.
  const std::size_t afterBadFrom = dialogue + 9;
  EXPECT_EQ(shots[afterBadFrom].RowText(4).substr(44, 22), "INVALID DATE          ");
  EXPECT_EQ(shots[afterBadFrom].cells[3][44].color, ColorPair::Bright);
  EXPECT_EQ((std::pair<int, int>{shots[afterBadFrom].row, shots[afterBadFrom].col}),
            (std::pair<int, int>{4, 20}));
  const std::size_t onTo = afterBadFrom + 9;
  EXPECT_EQ(shots[onTo].RowText(4).substr(44), std::string(36, ' '));
  EXPECT_EQ((std::pair<int, int>{shots[onTo].row, shots[onTo].col}), (std::pair<int, int>{4, 32}));
  const std::size_t afterEqual = onTo + 9;
  EXPECT_EQ(shots[afterEqual].RowText(4).substr(44, 22), "CHECK DATE RANGE      ");
  EXPECT_EQ(shots[afterEqual].cells[3][44].color, ColorPair::Bright);
  const std::size_t afterBefore = afterEqual + 9;
  EXPECT_EQ(shots[afterBefore].RowText(4).substr(44, 22), "CHECK DATE RANGE      ");
  const std::size_t afterInvalidTo = afterBefore + 9;
  EXPECT_EQ(shots[afterInvalidTo].RowText(4).substr(44, 22), "INVALID DATE          ");
  const std::size_t backOnFrom = afterInvalidTo + 1;
  EXPECT_EQ((std::pair<int, int>{shots[backOnFrom].row, shots[backOnFrom].col}),
            (std::pair<int, int>{4, 20}));
  EXPECT_EQ(shots[backOnFrom].RowText(4).substr(19, 8), "01/15/87");
  EXPECT_EQ(screen->BeepCount(), 0);
}

TEST_F(RecurrenceTest, EscapeOnTheRecurrenceMenuDropsTheEntry) {
  con.Type("i\r");
  TypeKeys(con, FormKeys("06/01/87", {{"CASH", "D", "10", ""}, {"BANK", "C", "10", ""}}));
  con.Type("\x1b\x1b");
  ASSERT_TRUE(RunJournal());
  EXPECT_EQ(state.journal.ReadHeader().lastRecord, 1);
}

TEST_F(RecurrenceTest, AFullJournalStoresNeitherTheEntryNorAnyCopyOfASeries) {
  StoreDirect("01/01/87", {{cash, 'D', "1", ""}, {bank, 'C', "1", ""}});
  shared::JournalHeader header = state.journal.ReadHeader();

  // Room for no entry of three records.
  header.lastRecord = 32765;
  state.journal.WriteHeader(header);
  const ByteList before = journal_test::FileBytes("JOURNAL.DAT");
  con.Type("i\r");
  TypeKeys(con, FormKeys("06/01/87", {{"CASH", "D", "10", ""}, {"BANK", "C", "10", ""}}));
  con.Type("i\r");
  ASSERT_FALSE(RunJournal());
  EXPECT_EQ(journal_test::FileBytes("JOURNAL.DAT"), before);
  EXPECT_EQ(screen->RowText(4),
            "ERROR - JOURNAL FILE IS FULL - ENTRY NOT STORED" + std::string(33, ' '));
  EXPECT_EQ(ColorAt(4, 1), ColorPair::Bright);
  EXPECT_EQ(Cursor(), (std::pair<int, int>{2, 29}));

  // Room for one entry of three records: a series of four copies is refused as a whole.
  header.lastRecord = 32762;
  state.journal.WriteHeader(header);
  console::TestConsole script;
  console::Screen seriesScreen(script);
  script.Type("i\r");
  TypeKeys(script, FormKeys("06/01/87", {{"CASH", "D", "10", ""}, {"BANK", "C", "10", ""}}));
  script.Type("w\r02/01/87\r02/28/87\r");
  EXPECT_THROW(books::JournalMenu(seriesScreen, state), console::ScriptExhausted);
  EXPECT_EQ(seriesScreen.RowText(4),
            "ERROR - JOURNAL FILE IS FULL - SERIES NOT STORED" + std::string(32, ' '));
  EXPECT_EQ(ChainDates(), (std::vector<std::string>{"01/01/87"}));
  EXPECT_EQ(state.journal.ReadHeader().lastRecord, 32762);
}

}  // namespace
