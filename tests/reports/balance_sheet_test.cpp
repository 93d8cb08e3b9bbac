// The balance sheet on small books: the five sections, contra rows, the net income shown in
// retained earnings for the print only, and page breaks.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "income_books_test.h"
#include "reports/korvat2.h"

namespace {

using namespace reports_test;

// Members are built in this order and destroyed in reverse: screen is built from con, so con must
// stay above it, and dir comes first so that it outlives the rest.
struct BalanceSheetTest : ::testing::Test {
  TempDir dir;
  console::TestConsole con;
  console::Screen screen{con};
  reports::Korvat2State state;
};

// One source of the net income, with the three rows that depend on it; the other rows are the same
// in both cases.
struct NetIncomeCase {
  const char* name;
  std::optional<reports::IncomeTotals> lastIncomeStatement;
  std::string retainedEarningsRow;
  std::string equityTotalRow;
  std::string grandTotalRow;
};
// GoogleTest finds this through the namespace of its argument; without it a failed case would be
// printed as raw bytes instead of its name.
void PrintTo(const NetIncomeCase& c, std::ostream* out) { *out << c.name; }

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class BalanceNetIncomeTest : public BalanceSheetTest,
                             public ::testing::WithParamInterface<NetIncomeCase> {};

// Debit balances are positive and credit balances negative; the sheet prints both without a sign.
// Assets: 12000 + (10000 - 3000) + 2000 = 21000. Liabilities: 4000 + 8000 = 12000. Equity: 7000
// plus the net income, which the balances give as 5000 - 3000 = 2000, so both halves come to
// 21000.
TEST_P(BalanceNetIncomeTest, PrintsAllSectionsWithNetIncomeInRetainedEarnings) {
  const NetIncomeCase c = GetParam();
  int cash, equp, depr, trck, tdep, pay, loan, sale, wage;
  // These books hold retained earnings as record 2 without an Add call.
  const int rete = 2;
  {
    // The book lives only inside this block, so it is destroyed before PrepareState runs; the
    // record numbers are declared outside because SetBalance needs them afterwards.
    Book book;
    cash = book.Add("CASH", "CA", "Cash");
    equp = book.Add("EQUP", "NA", "Equipment");
    depr = book.AddContra("DEPR", "Accumulated depreciation", equp);
    trck = book.Add("TRCK", "NA", "Truck");
    tdep = book.AddContra("TDEP", "Truck depreciation", trck);
    pay = book.Add("PAY", "CL", "Accounts payable");
    loan = book.Add("LOAN", "NL", "Bank loan");
    sale = book.Add("SALE", "RV", "Sales");
    wage = book.Add("WAGE", "EX", "Wages");
  }
  PrepareState(state, "01/01/87", "03/31/87");
  SetBalance(state, cash, 12000);
  SetBalance(state, equp, 10000);
  // A contra asset has a credit balance. It prints in the left column under the gross 10000.00,
  // and only the difference of 7000.00 goes to the right column, which is the one totalled.
  SetBalance(state, depr, -3000);
  SetBalance(state, trck, 2000);
  SetBalance(state, tdep, 0.0005);  // too small: the truck prints as a plain row
  SetBalance(state, pay, -4000);
  SetBalance(state, loan, -8000);
  SetBalance(state, rete, -7000);
  SetBalance(state, sale, -5000);
  SetBalance(state, wage, 3000);
  // Read after the last SetBalance and before the report, so a difference at the end can only come
  // from BalanceSheet.
  const std::string workBefore = ReadFileBytes(reports::AccountWorkFileName);

  reports::BalanceSheet(screen, state, c.lastIncomeStatement);

  // The whole file is compared, so an extra row or a changed space fails too. SALE and WAGE have
  // no rows of their own and show only through retained earnings. Page 1 leaves the line empty
  // where page 2 prints its number.
  EXPECT_EQ(ReadFileBytes("BALANCE.PRT"), Lines({
      "\f",
      "",
      "",
      "",
      "    TEST BOOKS                                                            ",
      "                          BALANCE SHEET AS OF 03/31/87",
      "",
      "  ********************************** ASSETS **********************************",
      "",
      "  CURRENT ASSETS                               |              |              |",
      "    Cash                                       |              |     12000.00 |",
      "                                               |              | ------------ |",
      "      TOTAL CURRENT ASSETS                     |              |     12000.00 |",
      "                                               |              |              |",
      "  Equipment                                    |     10000.00 |              |",
      "  Less:Accumulated depreciation                |      3000.00 |      7000.00 |",
      "                                               | ------------ |              |",
      "  Truck                                        |              |      2000.00 |",
      "                                               |              | ------------ |",
      "        TOTAL ASSETS                           |              |     21000.00 |",
      "                                               |              | ============ |",
      "",
      "  ************************** LIABILITIES AND EQUITY **************************",
      "",
      "  CURRENT LIABILITIES                          |              |              |",
      "    Accounts payable                           |              |      4000.00 |",
      "                                               |              | ------------ |",
      "      TOTAL CURRENT LIABILITIES                |              |      4000.00 |",
      "                                               |              |              |",
      "  Bank loan                                    |              |      8000.00 |",
      "                                               |              | ------------ |",
      "        TOTAL LIABILITIES                      |              |     12000.00 |",
      "                                               |              |              |",
      "  EQUITY                                       |              |              |",
      c.retainedEarningsRow,
      "                                               |              | ------------ |",
      c.equityTotalRow,
      "                                               |              |              |",
      "                                               |              | ------------ |",
      c.grandTotalRow,
      "                                               |              | ============ |"
  }));
  // The net income is carried into retained earnings for the print only.
  EXPECT_EQ(ReadFileBytes(reports::AccountWorkFileName), workBefore);
}

// SummedFromBalances: 7000 + 5000 - 3000 = 9000, and with liabilities of 12000 the total equals
// the assets. FromIncomeStatement: 7000 + 6000 - 1000 = 12000 and a total of 24000, which differs
// from the assets; a sheet that summed the balances again would print 9000 and fail. The case
// names become part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    NetIncome, BalanceNetIncomeTest,
    ::testing::Values(
        // Without an income statement the revenues 5000 and expenses 3000 are summed quietly.
        NetIncomeCase{"SummedFromBalances", std::nullopt,
                      "    Retained earnings                          |              |      9000.00 |",
                      "      TOTAL EQUITY                             |              |      9000.00 |",
                      "        TOTAL LIABILITIES AND EQUITY           |              |     21000.00 |"},
        // The totals of the last income statement are used as they are.
        NetIncomeCase{"FromIncomeStatement", reports::IncomeTotals{6000, 1000},
                      "    Retained earnings                          |              |     12000.00 |",
                      "      TOTAL EQUITY                             |              |     12000.00 |",
                      "        TOTAL LIABILITIES AND EQUITY           |              |     24000.00 |"}),
    [](const auto& info) { return std::string(info.param.name); });

// Forty rows do not fit on a page of 50 lines, so the section is cut in the middle. Page 2 must
// repeat both headings, and the total must still count the rows of page 1.
TEST_F(BalanceSheetTest, FullPageRepeatsPartHeadingAndSectionTitle) {
  std::vector<int> current;
  {
    Book book;
    for (int i = 1; i <= 40; ++i) {
      const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
      current.push_back(book.Add("C" + n, "CA", "Current " + n));
    }
  }
  PrepareState(state, "01/01/87", "03/31/87", 50);
  for (int record : current) SetBalance(state, record, 1);

  reports::BalanceSheet(screen, state, std::nullopt);

  const std::vector<std::string> lines = SplitLines(ReadFileBytes("BALANCE.PRT"));
  std::vector<std::size_t> pageStarts;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == "\f") pageStarts.push_back(i);
  }
  // The first form feed opens page 1, so two of them mean one page break. Another count ends the
  // test here, because pageStarts[1] is read next.
  ASSERT_EQ(pageStarts.size(), 2u);
  const std::size_t p2 = pageStarts[1];
  ASSERT_GT(lines.size(), p2 + 10);
  // Page 1 holds 35 rows: at 44 lines the reserve of 6 reaches the 50 lines.
  EXPECT_EQ(lines[p2 - 1], "    Current 35                                 |              |         1.00 |");
  const std::vector<std::string> header(lines.begin() + p2, lines.begin() + p2 + 11);
  EXPECT_EQ(header, (std::vector<std::string>{
      "\f",
      "",
      "",
      "                                                                PAGE  2 ",
      "    " + Title,
      "                          BALANCE SHEET AS OF 03/31/87",
      "",
      "  ********************************** ASSETS **********************************",
      "",
      "  CURRENT ASSETS                               |              |              |",
      "    Current 36                                 |              |         1.00 |",
  }));
  // Rows 36 to 40 take lines p2 + 10 to p2 + 14 and the rule p2 + 15, so the total stands at p2 +
  // 16. It is 35 + 5 = 40 rows of 1.00.
  EXPECT_EQ(lines[p2 + 16], "      TOTAL CURRENT ASSETS                     |              |        40.00 |");
}

// Retained earnings is a member of a group here and has no row, so the net income must show in the
// group's row: 100 + 250.25 = 350.25. The work file comparison covers the member's record and the
// group's.
TEST_F(BalanceSheetTest, RetainedEarningsInAGroupAdjustsTheGroupAndIsRestored) {
  int equity = 0, sale = 0;
  {
    Book book;
    equity = book.AddGroup("EQTY", "OE", "Owners equity", 1);
    // The account exists already, so it is read, changed and written back, which keeps its other
    // fields. groupLink needs the group's record number, hence the AddGroup call first.
    shared::AccountRecord rete = book.accounts.ReadAccount(2);
    rete.groupMark = '#';
    rete.groupLink = static_cast<std::int16_t>(equity);
    book.accounts.WriteAccount(2, rete);
    sale = book.Add("SALE", "RV", "Sales");
  }
  PrepareState(state, "01/01/87", "03/31/87");
  SetBalance(state, 2, -100);
  SetBalance(state, equity, -100);
  SetBalance(state, sale, -250.25);
  const std::string workBefore = ReadFileBytes(reports::AccountWorkFileName);

  reports::BalanceSheet(screen, state, std::nullopt);

  const std::string sheet = ReadFileBytes("BALANCE.PRT");
  EXPECT_NE(sheet.find("    Owners equity                              |              |       350.25 |\r\n"),
            std::string::npos);
  EXPECT_EQ(sheet.find("Retained earnings"), std::string::npos);  // a member: in its group
  EXPECT_EQ(ReadFileBytes(reports::AccountWorkFileName), workBefore);
}

}  // namespace

namespace {

using namespace reports_test;

// A row of the right column: the description, then the value at 65-76.
std::string SheetRow(const std::string& description, const std::string& value) {
  // The parts before the value are 47 + 1 + 14 + 2 = 64 characters wide. The value must not exceed
  // 12 characters: the subtraction is unsigned and would wrap round to a huge width.
  return Padded(description, 47) + "|              | " + Padded("", 12 - value.size()) + value + " |";
}
std::string SheetTitle(const std::string& title) {
  return Padded("  " + title, 47) + "|              |              |";
}
const std::string SheetBars = std::string(47, ' ') + "|              |              |";

// The counts set how many lines come before the place under test. The two cases of a pair differ
// by one account, which is enough to turn "follows" into "moves".
struct SheetPagingCase {
  const char* name;
  int currentAssets;      // "Asset nn", 1.00 each
  bool contraPair;        // then "Building" 100.00 less 40.00
  int otherAssets;        // "Equipment n", 10.00 each
  int currentLiabilities; // "Payable n", 5.00 each
  int otherLiabilities;   // "Loan n", 3.00 each
  // Per page from the second on: the last line of the page before it, and the line after its
  // part heading's empty line (the section title row, or the first account row).
  std::vector<std::pair<std::string, std::string>> pageStarts;
};
void PrintTo(const SheetPagingCase& c, std::ostream* out) { *out << c.name; }

class BalancePagingTest : public BalanceSheetTest,
                          public ::testing::WithParamInterface<SheetPagingCase> {};

// 50 lines per page: each section start and each contra pair is tested on both sides of its
// reserve, where lineCount + reserve reaches the page length exactly.
TEST_P(BalancePagingTest, SectionsAndContraPairsMoveAtTheirReserve) {
  const SheetPagingCase c = GetParam();
  // Record numbers are known while the book is built, but balances are set after PrepareState, so
  // the pairs wait here in between.
  std::vector<std::pair<int, double>> balances;
  {
    Book book;
    const auto two = [](int i) { return (i < 10 ? "0" : "") + std::to_string(i); };
    for (int i = 1; i <= c.currentAssets; ++i) {
      balances.push_back({book.Add("A" + two(i), "CA", "Asset " + two(i)), 1});
    }
    if (c.contraPair) {
      const int building = book.Add("B", "CA", "Building");
      balances.push_back({building, 100});
      balances.push_back({book.AddContra("BDEP", "Depreciation", building), -40});
    }
    for (int i = 1; i <= c.otherAssets; ++i) {
      balances.push_back({book.Add("E" + std::to_string(i), "NA", "Equipment " + std::to_string(i)), 10});
    }
    // The loans get lower record numbers than the payables, yet the sheet prints the payables
    // first: the type, CL or NL, decides the section.
    for (int i = 1; i <= c.otherLiabilities; ++i) {
      balances.push_back({book.Add("L" + std::to_string(i), "NL", "Loan " + std::to_string(i)), -3});
    }
    for (int i = 1; i <= c.currentLiabilities; ++i) {
      balances.push_back({book.Add("P" + std::to_string(i), "CL", "Payable " + std::to_string(i)), -5});
    }
  }
  PrepareState(state, "01/01/87", "03/31/87", 50);
  for (const auto& [record, balance] : balances) SetBalance(state, record, balance);
  SetBalance(state, 2, -2);

  reports::BalanceSheet(screen, state, std::nullopt);

  const std::vector<std::string> lines = SplitLines(ReadFileBytes("BALANCE.PRT"));
  std::vector<std::pair<std::string, std::string>> pageStarts;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i] != "\f") continue;
    ASSERT_LT(i + 9, lines.size());
    // Counted from the form feed at i, the part heading is at i + 7 and its empty line at i + 8,
    // so i + 9 is the first line of content.
    pageStarts.push_back({lines[i - 1], lines[i + 9]});
  }
  // The full list is compared, so a break too many or too few fails as well; the empty list of
  // EquityFollows asks for a single page.
  EXPECT_EQ(pageStarts, c.pageStarts);
}

// The traces start from 9, the lineCount under the first section title. OtherAssetsFollow: 9 + 25
// rows + 3 lines for rule, total and bars = 37, and 37 + 12 = 49 stays below 50; a 26th row makes
// it 50 and the section moves. ContraPairFits: 9 + 32 = 41, and 41 + 6 + 2 = 49 fits; its three
// lines bring lineCount to 44, and 44 + 6 sends the total to the next page. ContraPairMoves: 42 +
// 8 = 50, so the pair moves as a whole.
INSTANTIATE_TEST_SUITE_P(
    FiftyLines, BalancePagingTest,
    ::testing::Values(
        // Non-current assets: lineCount + 12 against 50 after the current assets' total.
        SheetPagingCase{"OtherAssetsFollow", 25, false, 1, 1, 1,
                        {{"", SheetTitle("CURRENT LIABILITIES")}}},
        SheetPagingCase{"OtherAssetsMove", 26, false, 1, 1, 1,
                        {{SheetBars, SheetRow("  Equipment 1", "10.00")}}},
        // Current liabilities: lineCount + 12 after "TOTAL ASSETS".
        SheetPagingCase{"CurrentLiabilitiesFollow", 20, false, 1, 1, 1,
                        {{SheetBars, SheetRow("  Loan 1", "3.00")}}},
        SheetPagingCase{"CurrentLiabilitiesMove", 20, false, 2, 1, 1,
                        {{"", SheetTitle("CURRENT LIABILITIES")}}},
        // Non-current liabilities: lineCount + 11 after the current liabilities' total.
        SheetPagingCase{"OtherLiabilitiesFollow", 10, false, 1, 5, 1,
                        {{SheetBars, SheetTitle("EQUITY")}}},
        SheetPagingCase{"OtherLiabilitiesMove", 10, false, 1, 6, 1,
                        {{SheetBars, SheetRow("  Loan 1", "3.00")}}},
        // Equity: lineCount + 11 after "TOTAL LIABILITIES".
        SheetPagingCase{"EquityFollows", 5, false, 1, 4, 2, {}},
        SheetPagingCase{"EquityMoves", 5, false, 1, 4, 3, {{SheetBars, SheetTitle("EQUITY")}}},
        // A contra pair needs its reserve plus two lines.
        SheetPagingCase{"ContraPairFits", 32, true, 1, 1, 1,
                        {{std::string(47, ' ') + "| ------------ |              |",
                          SheetTitle("CURRENT ASSETS ")}}},
        SheetPagingCase{"ContraPairMoves", 33, true, 1, 1, 1,
                        {{SheetRow("    Asset 33", "1.00"), SheetTitle("CURRENT ASSETS ")}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
