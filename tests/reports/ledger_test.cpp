// The general ledger on small books: blocks in the type order, starting balances from the
// starting-values file, postings, page breaks, closing postings and a damaged posting chain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "income_books_test.h"
#include "reports/korvat2.h"

namespace {

using namespace reports_test;

// The order of the members matters: screen is built on con, so con must come first. Members are
// destroyed in reverse, so state, with its journal and work files, goes before dir.
struct LedgerTest : ::testing::Test {
  TempDir dir;
  console::TestConsole con;
  console::Screen screen{con};
  reports::Korvat2State state;
  // The result of JournalPass, which GeneralLedger takes as an argument. It is fixed before
  // CloseAccounts runs, so closing postings are not part of it.
  int mainPassPostings = 0;

  // The period's walk over JOURNAL.DAT with the ledger selected, as the production run does it.
  void Walk(const std::string& begin, const std::string& end, int linesPerPage = 66) {
    // The ledger must be selected and the work files created before the pass, since the pass
    // collects the postings that GeneralLedger prints later. Tests call this after the block that
    // writes the books has ended, so that the writing objects are gone before the journal is
    // opened again read-only.
    PrepareState(state, begin, end, linesPerPage);
    state.selection.ledger = true;
    state.journal.Open(shared::JournalFileName, shared::RecordFile::Mode::ReadOnly);
    reports::CreateWorkFiles(state);
    mainPassPostings = reports::JournalPass(screen, state, state.journal,
                                            state.journal.ReadHeader().firstEntry);
  }
};

// Amounts are given as text, as in "10.5". An empty number leaves the # column of the ledger row
// blank.
shared::StoreLine Line(int account, char side, const std::string& amount,
                       const std::string& number = "") {
  return shared::StoreLine{account, side, amount, number};
}

TEST_F(LedgerTest, PrintsEveryAccountWithPostingsOrAStartingBalance) {
  int bank, cash, chek, depr, dexp, equp, idle, left, sale;
  {
    Book book;
    cash = book.Add("CASH", "CA", "Cash");
    // BANK is a group without postings or balance of its own, so it gets no block; it shows up
    // only as GROUP:BANK in the header of CHEK.
    bank = book.AddGroup("BANK", "CA", "Bank accounts", 1);
    chek = book.Add("CHEK", "CA", "Checking", '#', bank);
    left = book.Add("LEFT", "CA", "Leftover");
    equp = book.Add("EQUP", "NA", "Equipment");
    idle = book.Add("IDLE", "NA", "Idle");
    // DEPR is created before SALE and DEXP but its block comes last: blocks follow the account
    // types, with CN after EX, and creation order counts only within a type.
    depr = book.AddContra("DEPR", "Depreciation", equp);
    sale = book.Add("SALE", "RV", "Sales");
    dexp = book.Add("DEXP", "EX", "Depreciation expense");
    shared::JournalFile journal;
    journal.Open();
    journal.InitialiseEmpty(1);
    StoreTestEntry(journal, "04/05/87", {Line(cash, 'D', "200", "7"), Line(sale, 'C', "200")},
                   "Cash sale of goods and service");
    // An entry without a comment leaves the comment column blank in both accounts it touches.
    StoreTestEntry(journal, "05/10/87", {Line(chek, 'D', "50"), Line(cash, 'C', "50")});
    StoreTestEntry(journal, "06/30/87", {Line(dexp, 'D', "10.5", "12"), Line(depr, 'C', "10.5")},
                   "Quarterly depreciation");
    // One day past the end of the period. If it were taken in, CASH would show debits of 201.00
    // and SALE credits of 201.00.
    StoreTestEntry(journal, "07/01/87", {Line(cash, 'D', "1"), Line(sale, 'C', "1")});
  }
  // The vector starts at record 2, so the value of an account sits at its record number minus 2.
  // Its sale - 1 elements reach up to the record of SALE.
  std::vector<double> start(sale - 1, 0.0);  // records 2..lastRecord
  start[cash - 2] = 300;
  start[equp - 2] = 1000;
  start[idle - 2] = 100;
  start[left - 2] = 0.00005;  // too small to count: left out
  start[depr - 2] = -400;
  start[sale - 2] = -500;  // dexp, the last record, has no record in the file: 0
  // The name carries the begin date of the period, 04/01/87, as BG040187. The date passed for the
  // contents is a different one, and the balances are still used.
  WriteStartingValues("BG040187.DAT", 870101, start);
  Walk("04/01/87", "06/30/87");
  // Has to be set before GeneralLedger runs. The other tests leave it alone and get starting
  // balances of 0.00.
  state.params.startingValuesSource = 'Y';

  reports::GeneralLedger(screen, state, mainPassPostings);

  // Debits add to the balance and credits subtract: CASH 300 + 200 - 50 = 450.00, SALE -500 - 200
  // = -700.00, DEPR -400 - 10.50 = -410.50. EQUP and IDLE have no postings and are printed for
  // their starting balances alone, with totals of 0.00.
  EXPECT_EQ(ReadFileBytes("LEDGER.PRT"), Lines({
      "\f",
      "",
      "",
      "    TEST BOOKS                                                            ",
      "                    GENERAL LEDGER FOR 04/01/87 TO 06/30/87",
      "",
      "**CASH   Cash                             TYPE:CA",
      "DATE       #  COMMENT                             DEBITS    CREDITS    BALANCE",
      "04/01/87      STARTING BALANCE                                          300.00",
      "04/05/87    7 Cash sale of goods and service      200.00",
      "05/10/87                                                      50.00",
      "                                              ---------- ----------",
      "06/30/87      ENDING BALANCE                      200.00      50.00     450.00",
      "                                              ========== ========== ==========",
      "",
      "**CHEK   Checking                         TYPE:CA    GROUP:BANK",
      "DATE       #  COMMENT                             DEBITS    CREDITS    BALANCE",
      "04/01/87      STARTING BALANCE                                            0.00",
      "05/10/87                                           50.00",
      "                                              ---------- ----------",
      "06/30/87      ENDING BALANCE                       50.00       0.00      50.00",
      "                                              ========== ========== ==========",
      "",
      "**EQUP   Equipment                        TYPE:NA",
      "DATE       #  COMMENT                             DEBITS    CREDITS    BALANCE",
      "04/01/87      STARTING BALANCE                                         1000.00",
      "                                              ---------- ----------",
      "06/30/87      ENDING BALANCE                        0.00       0.00    1000.00",
      "                                              ========== ========== ==========",
      "",
      "**IDLE   Idle                             TYPE:NA",
      "DATE       #  COMMENT                             DEBITS    CREDITS    BALANCE",
      "04/01/87      STARTING BALANCE                                          100.00",
      "                                              ---------- ----------",
      "06/30/87      ENDING BALANCE                        0.00       0.00     100.00",
      "                                              ========== ========== ==========",
      "",
      "**SALE   Sales                            TYPE:RV",
      "DATE       #  COMMENT                             DEBITS    CREDITS    BALANCE",
      "04/01/87      STARTING BALANCE                                         -500.00",
      "04/05/87      Cash sale of goods and service                 200.00",
      "                                              ---------- ----------",
      "06/30/87      ENDING BALANCE                        0.00     200.00    -700.00",
      "                                              ========== ========== ==========",
      "",
      "**DEXP   Depreciation expense             TYPE:EX",
      "DATE       #  COMMENT                             DEBITS    CREDITS    BALANCE",
      "04/01/87      STARTING BALANCE                                            0.00",
      "06/30/87   12 Quarterly depreciation               10.50",
      "                                              ---------- ----------",
      "06/30/87      ENDING BALANCE                       10.50       0.00      10.50",
      "                                              ========== ========== ==========",
      "",
      "**DEPR   Depreciation                     TYPE:CN                 CONTRA:EQUP",
      "DATE       #  COMMENT                             DEBITS    CREDITS    BALANCE",
      "04/01/87      STARTING BALANCE                                         -400.00",
      "06/30/87      Quarterly depreciation                          10.50",
      "                                              ---------- ----------",
      "06/30/87      ENDING BALANCE                        0.00      10.50    -410.50",
      "                                              ========== ========== =========="
  }));
}

TEST_F(LedgerTest, FullPageRepeatsTheAccountHeaderWithoutTheStartingRow) {
  int cash = 0, sale = 0;
  {
    Book book;
    cash = book.Add("CASH", "CA", "Cash");
    sale = book.Add("SALE", "RV", "Sales");
    shared::JournalFile journal;
    journal.Open();
    journal.InitialiseEmpty(1);
    // Each posting carries its own number as the amount, so a printed row shows which posting it
    // is. All entries share one date, so the amount alone tells them apart.
    for (int i = 1; i <= 40; ++i) {
      StoreTestEntry(journal, "04/10/87", {Line(cash, 'D', std::to_string(i)), Line(sale, 'C', std::to_string(i))});
    }
  }
  Walk("04/01/87", "06/30/87", 50);

  reports::GeneralLedger(screen, state, mainPassPostings);

  const std::vector<std::string> lines = SplitLines(ReadFileBytes("LEDGER.PRT"));
  const std::string columns =
      "DATE       #  COMMENT                             DEBITS    CREDITS    BALANCE";
  const std::string cashHeader = "**CASH   Cash                             TYPE:CA";
  // Page 1: 5 header lines, the account header, the starting row and 34 postings (43 lines);
  // the 35th posting would leave less than 7 lines.
  ASSERT_GT(lines.size(), 52u);
  EXPECT_EQ(lines[8], "04/01/87      STARTING BALANCE                                            0.00");
  // Posting n of the first page stands at index 8 + n, right after the starting row, so posting 34
  // is at 42.
  EXPECT_EQ(lines[42], "04/10/87" + std::string(37, ' ') + "      34.00");
  // The second page repeats the page header, the account header and the column titles, then goes
  // straight on with posting 35. A second starting row would suggest that the balance began anew.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 43, lines.begin() + 52),
            (std::vector<std::string>{"\f", "", "", "    " + Title,
                                      "                    GENERAL LEDGER FOR 04/01/87 TO 06/30/87",
                                      "", cashHeader, columns,
                                      "04/10/87" + std::string(37, ' ') + "      35.00"}));
  // The totals cover both pages: 1 + 2 + ... + 40 = 820.
  EXPECT_EQ(lines[58], "06/30/87      ENDING BALANCE                      820.00       0.00     820.00");
  // The sales account with its 40 postings starts a page of its own.
  EXPECT_EQ(lines[60], "\f");
}

struct BlockPagingCase {
  const char* name;
  int rentEntries;
  std::string accountOnPageTwo;  // the account header row that opens page 2
};
// GoogleTest finds this by the type's namespace and prints the case by name in messages instead of
// dumping its bytes.
void PrintTo(const BlockPagingCase& c, std::ostream* out) { *out << c.name; }

class LedgerBlockPagingTest : public LedgerTest,
                              public ::testing::WithParamInterface<BlockPagingCase> {};

// 13 sales of CASH to SALE and some rent paid from CASH, 50 lines per page: the sales block
// (13 postings) starts a new page exactly when 13 + lineCount + 10 reaches 50.
TEST_P(LedgerBlockPagingTest, AccountBlockStartsAPageAtItsReserve) {
  const BlockPagingCase c = GetParam();
  int cash = 0, sale = 0, rent = 0;
  {
    Book book;
    cash = book.Add("CASH", "CA", "Cash");
    sale = book.Add("SALE", "RV", "Sales");
    rent = book.Add("RENT", "EX", "Rent");
    shared::JournalFile journal;
    journal.Open();
    journal.InitialiseEmpty(1);
    for (int i = 0; i < 13; ++i) {
      StoreTestEntry(journal, "04/10/87", {Line(cash, 'D', "10"), Line(sale, 'C', "10")});
    }
    // Each rent entry also credits CASH, so it lengthens the CASH block by one row and pushes the
    // start of the sales block down. With one entry CASH ends at 5 + 3 + 1 + 14 + 3 = 26: page
    // header, account header, starting row, postings and closing rows.
    for (int i = 0; i < c.rentEntries; ++i) {
      StoreTestEntry(journal, "04/20/87", {Line(rent, 'D', "1"), Line(cash, 'C', "1")});
    }
  }
  Walk("04/01/87", "06/30/87", 50);

  reports::GeneralLedger(screen, state, mainPassPostings);

  const std::vector<std::string> lines = SplitLines(ReadFileBytes("LEDGER.PRT"));
  std::vector<std::size_t> pageStarts;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == "\f") pageStarts.push_back(i);
  }
  ASSERT_EQ(pageStarts.size(), 2u);
  ASSERT_LT(pageStarts[1] + 8, lines.size());
  // A page begins with five header lines, then a blank, the account header and the column titles,
  // which puts the first row of the block at offset 8.
  EXPECT_EQ(lines[pageStarts[1] + 5], "");
  EXPECT_EQ(lines[pageStarts[1] + 6], c.accountOnPageTwo);
  // The whole block moved: its starting row follows, not a posting of a block begun on page 1.
  EXPECT_EQ(lines[pageStarts[1] + 8],
            "04/01/87      STARTING BALANCE" + std::string(37, ' ') + "       0.00");
}

INSTANTIATE_TEST_SUITE_P(
    FiftyLines, LedgerBlockPagingTest,
    ::testing::Values(
        // CASH ends at line 26: 13 + 26 + 10 = 49, the sales follow; the rent moves.
        BlockPagingCase{"SalesFollowOneBelowTheReserve", 1,
                        "**RENT   Rent                             TYPE:EX"},
        // CASH ends at line 27: 13 + 27 + 10 = 50, the sales move.
        BlockPagingCase{"SalesMoveAtTheReserve", 2,
                        "**SALE   Sales                            TYPE:RV"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LedgerTest, ClosingPostingsEndTheRevenueBlockAtZero) {
  int cash = 0, sale = 0;
  {
    Book book;
    cash = book.Add("CASH", "CA", "Cash");
    sale = book.Add("SALE", "RV", "Sales");
    shared::JournalFile journal;
    journal.Open();
    journal.InitialiseEmpty(1);
    StoreTestEntry(journal, "04/05/87", {Line(cash, 'D', "200", "3"), Line(sale, 'C', "200", "3")},
                   "Sale");
  }
  Walk("04/01/87", "06/30/87");
  state.params.closeAccounts = 'Y';
  // Must run after the walk, which supplies the revenue totals to close, and before the ledger,
  // which has to show the closing postings.
  reports::CloseAccounts(screen, state);

  reports::GeneralLedger(screen, state, mainPassPostings);

  const std::string ledger = ReadFileBytes("LEDGER.PRT");
  // The sale credits 200 and the closing entry debits 200 on the last day of the period, so the
  // block ends at 0.00. The closing row has no number, although the sale it closes has number 3.
  const std::string saleBlock = Lines({
      "",
      "**SALE   Sales                            TYPE:RV",
      "DATE       #  COMMENT                             DEBITS    CREDITS    BALANCE",
      "04/01/87      STARTING BALANCE                                            0.00",
      "04/05/87    3 Sale                                           200.00",
      "06/30/87      CLOSE REVENUE ACCOUNTS              200.00",
      "                                              ---------- ----------",
      "06/30/87      ENDING BALANCE                      200.00     200.00       0.00",
      "                                              ========== ========== ==========",
  });
  EXPECT_NE(ledger.find(saleBlock), std::string::npos) << ledger;
  // Here the amount is the last thing in the row and stands in the credit column; in the SALE
  // block the same text has its amount under the debits.
  EXPECT_NE(ledger.find("06/30/87      CLOSE REVENUE ACCOUNTS                         200.00\r\n"),
            std::string::npos);  // retained earnings, credited by the same entry
}

TEST_F(LedgerTest, LoopingPostingChainIsADamagedFile) {
  int cash = 0, sale = 0;
  {
    Book book;
    cash = book.Add("CASH", "CA", "Cash");
    sale = book.Add("SALE", "RV", "Sales");
    shared::JournalFile journal;
    journal.Open();
    journal.InitialiseEmpty(1);
    StoreTestEntry(journal, "04/05/87", {Line(cash, 'D', "1"), Line(sale, 'C', "1")});
    StoreTestEntry(journal, "04/06/87", {Line(cash, 'D', "1"), Line(sale, 'C', "1")});
  }
  Walk("04/01/87", "06/30/87");
  // Postings are numbered in the order of the walk: 1 and 2 are cash and sale of the first entry,
  // 3 and 4 of the second. Record 3 is read first so that only its link changes.
  reports::PostingRecord last = state.postings.Read(3);
  last.nextPosting = 1;  // the cash postings 1, 3 now lead back to 1
  state.postings.Write(3, last);

  try {
    reports::GeneralLedger(screen, state, mainPassPostings);
    // Reached only if the ledger returns normally. Code that just followed the links 1, 3, 1, 3
    // would never come to an end, so the damage has to be noticed during the walk along the chain.
    FAIL() << "no error for a looping chain";
  } catch (const shared::FileError& error) {
    // The message must name the work file that holds the broken chain.
    EXPECT_NE(std::string(error.what()).find("J.TEM"), std::string::npos) << error.what();
  }
}

}  // namespace
