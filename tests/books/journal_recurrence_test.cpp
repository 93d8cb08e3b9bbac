// The recurrence menu: INSERT, REVERSE, the monthly and weekly series with their date
// dialogue, what ends up in the journal, a full journal; and the road of one entry through
// the whole program from its first start.
#include <string>
#include <vector>

#include "books/korvat1_screens.h"
#include "shared/journal.h"

namespace {

using namespace books_test;
using support::Mbf;
using support::Record;
using support::WordAt;
using support::Words;

// Chart: RETE 2, CASH 3, BANK 4, SALE 5.
void Chart(support::Book& book) {
  book.Account("CASH", "CA", "Cash");
  book.Account("BANK", "CA", "Bank");
  book.Account("SALE", "RV", "Sales");
}

// The keys that bring a new form with CASH D 60, BANK D 40 #7, SALE C 100 on 06/01/87 to the
// recurrence menu.
const std::string ToRecurrenceMenu =
    " J\rI\r" + EntryKeys("06/01/87", {{"CASH", "D", "60", ""}, {"BANK", "D", "40", "7"},
                                       {"SALE", "C", "100", ""}});

// The line records of the entry as typed and as reversed.
const std::string CashDebit = Words({3}) + Mbf(60) + Words({0}) + "DEBIT ";
const std::string BankDebit = Words({4}) + Mbf(40) + Words({7}) + "DEBIT ";
const std::string SaleCredit = Words({5}) + Mbf(100) + Words({0}) + "CREDIT";

struct ReverseCase {
  const char* name;
  const char* keys;
  std::string sides;  // the side boxes of lines 1 to 3
};
void PrintTo(const ReverseCase& c, std::ostream* out) { *out << c.name; }

const ReverseCase Reversals[] = {
    {"once swaps every side", "r\r", "CCD"},
    {"twice gives the entry back", "r\rR\r", "DDC"},
};

class Reverse : public support::InTempDirTest, public testing::WithParamInterface<ReverseCase> {};

// The side boxes change on the screen at once; the menu comes back and nothing is stored.
TEST_P(Reverse, ChangesTheSideBoxesAndAsksAgain) {
  support::Book book;
  Chart(book);
  TestConsole con;
  TypeKeys(con, ToRecurrenceMenu);
  con.Type(GetParam().keys);
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  EXPECT_EQ(screen.RowText(4), Pad(RecurrencePrompt));
  EXPECT_EQ(screen.Row(), 4);
  EXPECT_EQ(screen.Col(), 57);
  const std::string& s = GetParam().sides;
  EXPECT_EQ(screen.RowText(6), Pad(LineRow("CASH", s.substr(0, 1), "60", "")));
  EXPECT_EQ(screen.RowText(7), Pad(LineRow("BANK", s.substr(1, 1), "40", "7")));
  EXPECT_EQ(screen.RowText(8), Pad(LineRow("SALE", s.substr(2, 1), "100", "")));
  for (int r : {6, 7, 8}) EXPECT_TRUE(LineRowColours(screen, r)) << r;
  EXPECT_EQ(FileBytes("JOURNAL.DAT").size(), 36u);
}

INSTANTIATE_TEST_SUITE_P(Reversals, Reverse, testing::ValuesIn(Reversals),
                         support::CaseName<ReverseCase>);

struct InsertCase {
  const char* name;
  const char* keys;
  int debits, credits;
  std::vector<std::string> lines;  // records 3 to 5
};
void PrintTo(const InsertCase& c, std::ostream* out) { *out << c.name; }

const std::string CashCredit = Words({3}) + Mbf(60) + Words({0}) + "CREDIT";
const std::string BankCredit = Words({4}) + Mbf(40) + Words({7}) + "CREDIT";
const std::string SaleDebit = Words({5}) + Mbf(100) + Words({0}) + "DEBIT ";

const InsertCase Inserts[] = {
    {"as typed", "I\r", 2, 1, {CashDebit, BankDebit, SaleCredit}},
    {"reversed: the debit first, then the credits", "R\rI\r", 1, 2,
     {SaleDebit, CashCredit, BankCredit}},
    {"reversed twice", "R\rR\rI\r", 2, 1, {CashDebit, BankDebit, SaleCredit}},
};

class InsertOnce : public support::InTempDirTest, public testing::WithParamInterface<InsertCase> {};

// Stored once on the form's date with the counts of the sides as they stand; then a fresh
// form.
TEST_P(InsertOnce, StoresTheEntryWithItsCountsAndOpensANewForm) {
  support::Book book;
  Chart(book);
  TestConsole con;
  TypeKeys(con, ToRecurrenceMenu);
  con.Type(GetParam().keys);
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  const std::string j = FileBytes("JOURNAL.DAT");
  ASSERT_EQ(j.size(), 5u * 18);
  EXPECT_EQ(Record(j, 1, 18), Words({5, 2, 2, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(Record(j, 2, 18),
            Words({GetParam().debits, GetParam().credits, 0}) + Mbf(870601) + Words({0, 0}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Record(j, 3 + i, 18), GetParam().lines[i]) << i;
  EXPECT_EQ(screen.RowText(4), Pad(""));
  EXPECT_EQ(screen.RowText(5), Pad("DATE: "));
  EXPECT_EQ(screen.RowText(6), Pad(LineRow("", "", "", "")));
  EXPECT_EQ(screen.RowText(8), Pad(""));
  EXPECT_EQ(screen.Row(), 5);
  EXPECT_EQ(screen.Col(), 7);
}

INSTANTIATE_TEST_SUITE_P(Inserts, InsertOnce, testing::ValuesIn(Inserts),
                         support::CaseName<InsertCase>);

struct SeriesCase {
  const char* name;
  const char* keys;
  std::vector<std::string> dates;
};
void PrintTo(const SeriesCase& c, std::ostream* out) { *out << c.name; }

const SeriesCase Series[] = {
    {"weekly, each a week after the copy before", "W\r01/28/87\r02/28/87\r",
     {"01/28/87", "02/04/87", "02/11/87", "02/18/87", "02/25/87"}},
    {"monthly from the 31st, moved back in shorter months", "M\r01/31/87\r05/31/87\r",
     {"01/31/87", "02/28/87", "03/31/87", "04/30/87", "05/31/87"}},
    {"monthly into the next year", "m\r11/15/87\r2/15/88\r",
     {"11/15/87", "12/15/87", "01/15/88", "02/15/88"}},
    {"monthly, ending before the next copy", "M\r01/31/87\r04/29/87\r",
     {"01/31/87", "02/28/87", "03/31/87"}},
    {"weekly to the end of 1999", "w\r12/20/99\r12/31/99\r", {"12/20/99", "12/27/99"}},
    {"monthly to the end of 1999", "M\r11/30/99\r12/31/99\r", {"11/30/99", "12/30/99"}},
};

class SeriesDates : public support::InTempDirTest,
                    public testing::WithParamInterface<SeriesCase> {};

// Each copy is a whole entry of its own, stored in date order one after the other; the date
// typed in the form plays no part.
TEST_P(SeriesDates, StoreACopyOnEachDate) {
  support::Book book;
  Chart(book);
  TestConsole con;
  TypeKeys(con, ToRecurrenceMenu);
  con.Type(GetParam().keys);
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  const std::vector<std::string>& dates = GetParam().dates;
  EXPECT_EQ(ChainDates(), dates);
  const std::string j = FileBytes("JOURNAL.DAT");
  const int copies = static_cast<int>(dates.size());
  EXPECT_EQ(j.size(), static_cast<std::size_t>(1 + 4 * copies) * 18);
  EXPECT_EQ(WordAt(j, 0), 1 + 4 * copies);
  EXPECT_EQ(WordAt(j, 2), 2 + 4 * (copies - 1));
  EXPECT_EQ(WordAt(j, 4), 2);
  for (int k = 0; k < copies; ++k) {
    const int head = 2 + 4 * k;
    EXPECT_EQ(Record(j, head, 18).substr(0, 6), Words({2, 1, 0})) << k;
    EXPECT_EQ(Record(j, head + 1, 18), CashDebit) << k;
    EXPECT_EQ(Record(j, head + 2, 18), BankDebit) << k;
    EXPECT_EQ(Record(j, head + 3, 18), SaleCredit) << k;
  }
  EXPECT_EQ(screen.RowText(5), Pad("DATE: "));
}

INSTANTIATE_TEST_SUITE_P(Series, SeriesDates, testing::ValuesIn(Series),
                         support::CaseName<SeriesCase>);

using Recurrence = support::InTempDirTest;

// A series placed among stored entries: the FROM copy goes after the entries of its date, and
// so does every later copy.
TEST_F(Recurrence, SeriesAmongStoredEntries) {
  support::Book book;
  Chart(book);
  book.Entry("02/15/87", {{"CASH", 'D', "1"}, {"RETE", 'C', "1"}});  // 2
  book.Entry("01/01/87", {{"CASH", 'D', "2"}, {"RETE", 'C', "2"}});  // 5
  book.Entry("03/01/87", {{"CASH", 'D', "3"}, {"RETE", 'C', "3"}});  // 8
  TestConsole con;
  TypeKeys(con, ToRecurrenceMenu);
  con.Type("W\r02/15/87\r03/01/87\r");
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  EXPECT_EQ(ChainDates(), (std::vector<std::string>{"01/01/87", "02/15/87", "02/15/87",
                                                    "02/22/87", "03/01/87", "03/01/87"}));
  // The copies were appended from record 11 on.
  EXPECT_EQ(ChainEntries(), (std::vector<int>{5, 2, 11, 15, 8, 19}));
  EXPECT_EQ(WordAt(FileBytes("JOURNAL.DAT"), 2), 19);
}

TEST_F(Recurrence, SeriesDialogueRefusesBadDatesWithoutABeep) {
  support::Book book;
  Chart(book);
  TestConsole con;
  TypeKeys(con, ToRecurrenceMenu);
  con.Type("M\r");
  con.Type("13/01/87\r");       // invalid FROM
  con.Type("03/01/87\r");       // valid: to TO
  con.Type("03/01/87\r");       // FROM = TO
  con.Type("02/01/87\r");       // TO before FROM
  con.Press(ExtKey(keys::Up));  // back to FROM, text kept
  con.Type("\r");               // FROM again
  con.Type("99/99/99\r");       // invalid TO
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  const auto& shots = con.Snapshots();
  auto rowOf = [](const Snapshot& s) { return s.RowText(4); };
  // The first snapshot of the dialogue: the FROM field.
  std::size_t at = 0;
  while (at < shots.size() && rowOf(shots[at]).rfind("MONTHLY ENTRY FROM ", 0) != 0) ++at;
  ASSERT_LT(at + 37, shots.size());
  const Snapshot& from = shots[at];
  EXPECT_EQ(rowOf(from), Pad("MONTHLY ENTRY FROM " + std::string(8, ' ') + " TO "));
  for (int c = 1; c <= 80; ++c) {
    const bool reverse = (c >= 20 && c <= 27) || (c >= 32 && c <= 39);
    EXPECT_EQ(from.cells[3][c - 1].color, reverse ? ColorPair::Reverse : ColorPair::Normal) << c;
  }
  EXPECT_EQ(from.row, 4);
  EXPECT_EQ(from.col, 20);
  const int beeps = from.beeps;

  const std::string invalid = "INVALID DATE          ";
  const std::string range = "CHECK DATE RANGE      ";
  // After "13/01/87" and Enter (9 keys): FROM again with the message at column 45.
  const Snapshot& badFrom = shots[at + 9];
  EXPECT_EQ(rowOf(badFrom).substr(44, 22), invalid);
  EXPECT_TRUE(Colored(badFrom, 4, 45, 56, ColorPair::Bright));
  EXPECT_EQ(badFrom.col, 20);
  EXPECT_EQ(rowOf(badFrom).substr(19, 8), "13/01/87");
  // A valid FROM: the message wiped, the TO field.
  const Snapshot& to = shots[at + 18];
  EXPECT_EQ(rowOf(to), Pad("MONTHLY ENTRY FROM 03/01/87 TO "));
  EXPECT_EQ(to.col, 32);
  // FROM = TO: CHECK DATE RANGE, TO again.
  const Snapshot& same = shots[at + 27];
  EXPECT_EQ(rowOf(same).substr(44, 22), range);
  EXPECT_TRUE(Colored(same, 4, 45, 60, ColorPair::Bright));
  EXPECT_EQ(same.col, 32);
  // TO before FROM: the same.
  const Snapshot& before = shots[at + 36];
  EXPECT_EQ(rowOf(before).substr(44, 22), range);
  EXPECT_EQ(rowOf(before).substr(31, 8), "02/01/87");
  EXPECT_EQ(before.col, 32);
  // Up: FROM with its text.
  const Snapshot& back = shots[at + 37];
  EXPECT_EQ(back.col, 20);
  EXPECT_EQ(rowOf(back).substr(19, 8), "03/01/87");
  // An invalid TO, after FROM was left with Enter again.
  EXPECT_EQ(screen.RowText(4).substr(44, 22), invalid);
  EXPECT_EQ(screen.Col(), 32);
  EXPECT_EQ(screen.BeepCount(), beeps);  // no beeps in the dialogue
  EXPECT_EQ(FileBytes("JOURNAL.DAT").size(), 36u);
}

// The weekly dialogue's text has two blanks before its first box; a reversed entry stays
// reversed on the screen.
TEST_F(Recurrence, WeeklyDialogueText) {
  support::Book book;
  Chart(book);
  TestConsole con;
  TypeKeys(con, ToRecurrenceMenu);
  con.Type("R\rW\r01/01/87\r");
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  EXPECT_EQ(screen.RowText(4), Pad("WEEKLY ENTRY FROM  01/01/87 TO "));
  EXPECT_EQ(screen.Col(), 32);
  EXPECT_EQ(screen.RowText(6), Pad(LineRow("CASH", "C", "60", "")));
}

struct EscapeCase {
  const char* name;
  const char* keys;
};
void PrintTo(const EscapeCase& c, std::ostream* out) { *out << c.name; }

const EscapeCase Escapes[] = {
    {"on the menu", "\x1b"},
    {"after a reverse", "R\r\x1b"},
    {"in the FROM field", "M\r\x1b"},
    {"in the TO field", "W\r01/01/87\r\x1b"},
    {"in the TO field after a reverse", "R\rW\r01/01/87\r\x1b"},
};

class EscapeAtTheRecurrenceMenu : public support::InTempDirTest,
                                  public testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeAtTheRecurrenceMenu, StoresNothingAndGoesToTheJournalMenu) {
  support::Book book;
  Chart(book);
  TestConsole con;
  TypeKeys(con, ToRecurrenceMenu);
  con.Type(GetParam().keys);
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  EXPECT_EQ(FileBytes("JOURNAL.DAT").size(), 36u);
  EXPECT_EQ(screen.RowText(2), Pad(JournalMenuPrompt));
  EXPECT_EQ(screen.RowText(5), Pad(""));
  EXPECT_EQ(screen.Col(), 29);
}

INSTANTIATE_TEST_SUITE_P(Escapes, EscapeAtTheRecurrenceMenu, testing::ValuesIn(Escapes),
                         support::CaseName<EscapeCase>);

// The road of one entry through the whole program, from its first start: CASH exists, SALE
// is created from the journal, the entry is stored once; then the bytes of both files.
TEST_F(Recurrence, OneEntryFromTheKeysToTheRecordsOfBothFiles) {
  {
    shared::AccountsFile accounts;
    accounts.Open();
    accounts.InitialiseIfNew();
    ASSERT_EQ(accounts.AddAccount("CASH", "CA", "Cash in hand", ' ', 0, 0), 3);
  }
  TestConsole con;
  con.Type(" ");        // the notice screen
  con.Type("c\rd\r ");  // create the journal, deletions allowed, any key
  con.Type("j\ri\r");   // main menu J, journal menu I
  TypeKeys(con, "03/15/87\tcash\td\t500.00\t\tsale\tc\t500.00\t\t^");
  con.Type("Opening sale to a customer");
  TypeKeys(con, "!n\rrv\rSales\r");  // SALE does not exist: new, revenue
  con.Type("i\r");                   // store once
  con.Type("\x1b\x1b\x1b");          // new form, journal menu, main menu: the program ends
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), 0);

  EXPECT_EQ(FileBytes("JOURNAL.DAT"),
            Words({6, 2, 2, 0, 0, 0, 0, 0, 1}) +                                   // header
                Words({1, 1, 1}) + std::string("\0\0\0\0\xb0\x7a\x54\x94", 8) +     // 03/15/87
                Words({0, 0}) +                                                    //
                Words({3}) + std::string("\0\0\0\0\0\0\x7a\x89", 8) + Words({0}) + "DEBIT " +
                Words({4}) + std::string("\0\0\0\0\0\0\x7a\x89", 8) + Words({0}) + "CREDIT" +
                "Opening sale to a " + "customer    " + "      ");
  const std::string a = FileBytes("ACCOUNTS.DAT");
  EXPECT_EQ(Record(a, 4, 46), "SALE" + std::string("RV") + Pad("Sales", 30) + " " +
                                  Words({0, 0, 0}) + "   ");
  EXPECT_EQ(Record(a, 1, 46).substr(0, 6), Words({4, 3, 2}));
  EXPECT_EQ(Record(a, 2, 46).substr(41, 2), Words({4}));  // RETE now leads on to SALE
}

TEST_F(Recurrence, AFullJournalStoresNeitherTheEntryNorAnyCopyOfASeries) {
  support::Book book;
  Chart(book);
  book.Entry("01/01/87", {{"CASH", 'D', "1"}, {"BANK", 'C', "1"}});
  auto setLastRecord = [](int lastRecord) {
    shared::JournalFile journal;
    journal.Open();
    shared::JournalHeader header = journal.ReadHeader();
    header.lastRecord = static_cast<std::int16_t>(lastRecord);
    // The records up to lastRecord are in the file, as in a journal that has filled up.
    shared::Change change(journal.File());
    journal.WriteHeader(header);
    if (journal.File().RecordCount() < lastRecord)
      journal.File().Write(lastRecord, shared::Bytes(shared::JournalRecordLength, 0));
    change.Commit();
  };
  const std::string twoLines =
      " J\rI\r" + EntryKeys("06/01/87", {{"CASH", "D", "10", ""}, {"BANK", "C", "10", ""}});

  // Room for no entry of three records.
  setLastRecord(32765);
  {
    const std::string before = FileBytes("JOURNAL.DAT");
    TestConsole con;
    TypeKeys(con, twoLines + "I\r");
    Screen screen(con);
    EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
    EXPECT_EQ(FileBytes("JOURNAL.DAT"), before);
    EXPECT_EQ(screen.RowText(4), Pad("ERROR - JOURNAL FILE IS FULL - ENTRY NOT STORED"));
    EXPECT_EQ(screen.At(4, 1).color, ColorPair::Bright);
    EXPECT_EQ(screen.Row(), 2);  // the journal menu
    EXPECT_EQ(screen.Col(), 29);
  }
  // Room for one entry of three records: a series of four copies is refused as a whole.
  setLastRecord(32762);
  {
    TestConsole con;
    TypeKeys(con, twoLines + "w\r02/01/87\r02/28/87\r");
    Screen screen(con);
    EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
    EXPECT_EQ(screen.RowText(4), Pad("ERROR - JOURNAL FILE IS FULL - SERIES NOT STORED"));
    EXPECT_EQ(ChainDates(), (std::vector<std::string>{"01/01/87"}));
    EXPECT_EQ(WordAt(FileBytes("JOURNAL.DAT"), 0), 32762);
  }
}

}  // namespace
