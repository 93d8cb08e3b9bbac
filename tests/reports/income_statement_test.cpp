// The income statement on small books: sections, contra pairs, paging, a second statement.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "income_books_test.h"
#include "reports/korvat2.h"

namespace {

using namespace reports_test;

// Checks the income statement byte for byte by building small books, setting balances directly and
// reading back INCOME.PRT. In each test a Book writes the accounts file, PrepareState reads it and
// creates the work file, SetBalance fills that file, and only then does IncomeStatement print. The
// order matters because PrepareState sizes the work file from the last account record. The tests
// share one fixture holding the directory, console, screen and report state, and the paging tests
// rebuild the expected pages to pin the rows at which a section or a contra pair moves.
struct IncomeStatementTest : ::testing::Test {
  // Declared first, so it is built before the other members and destroyed after them: the state is
  // gone before the directory is removed and the old working directory returns.
  TempDir dir;
  console::TestConsole con;
  // Takes a reference to con, which therefore has to be declared above it.
  console::Screen screen{con};
  reports::Korvat2State state;
};

// Credits are negative in the work file and print as positive revenue. Revenues come to 0.01 +
// 950.00 - 50.00 = 900.01, expenses to 120 - 20 + 300 = 400.00, and the net is 500.01.
TEST_F(IncomeStatementTest, PrintsSectionsContraPairsAndNetIncome) {
  int disc, fees, inter, offc, papr, refn, rent, retn, sale, svc;
  {
    // The inner scope ends the book's hold on ACCOUNTS.DAT before PrepareState opens the file
    // read-only.
    Book book;
    sale = book.Add("SALE", "RV", "Sales");
    svc = book.Add("SVC", "RV", "Service");
    fees = book.Add("FEES", "RV", "Fees");
    // Added last of the plain revenues, yet expected as the first row: the rows follow the account
    // codes (INT, SALE, SVC), not the order of the records.
    inter = book.Add("INT", "RV", "Interest");
    retn = book.AddContra("RETN", "Sales returns", sale);
    disc = book.AddContra("DISC", "Discounts", svc);
    offc = book.AddGroup("OFFC", "EX", "Office costs", 1);
    // A member of OFFC with the same 120. It has no row of its own in the expected text and is not
    // added to the total, which would otherwise be 520.00.
    papr = book.Add("PAPR", "EX", "Paper", '#', offc);
    refn = book.Add("REFN", "EX", "Refunds");
    rent = book.Add("RENT", "EX", "Rent");
  }
  PrepareState(state, "01/01/87", "03/31/87");
  SetBalance(state, sale, -1000);
  // A contra to a revenue account carries a debit, so it is positive here and reduces the gross:
  // 1000.00 - 50.00 = 950.00.
  SetBalance(state, retn, 50);
  SetBalance(state, svc, 0);  // the pair still prints: 0.00 gross, -50.00 net
  SetBalance(state, disc, 50);
  SetBalance(state, fees, -0.0004);  // below 0.001: left out
  // Small, but over the 0.001 limit, so it prints as 0.01 and counts in the total.
  SetBalance(state, inter, -0.01);
  SetBalance(state, offc, 120);  // the group carries its member's amount
  SetBalance(state, papr, 120);
  SetBalance(state, refn, -20);  // an expense with a credit balance lowers the total
  SetBalance(state, rent, 300);

  const reports::IncomeTotals totals = reports::IncomeStatement(screen, state, "01/01/87");

  // Compares the whole file, so column widths, trailing blanks and CR LF count too. A contra pair
  // puts its two amounts in the description area and only its net in the first amount column.
  EXPECT_EQ(ReadFileBytes("INCOME.PRT"), Lines({
      "\f",
      "",
      "",
      "",
      "    TEST BOOKS                                                            ",
      "                   INCOME STATEMENT FOR 01/01/87 TO 03/31/87",
      "",
      "REVENUES                                          |             |             |",
      "  Interest                                        |        0.01 |             |",
      "  Sales                                   1000.00 |             |             |",
      "  Less:Sales returns                        50.00 |      950.00 |             |",
      "  Service                                    0.00 |             |             |",
      "  Less:Discounts                            50.00 |      -50.00 |             |",
      "                                                  | ----------- |             |",
      "      TOTAL REVENUES                              |             |      900.01 |",
      "                                                  |             |             |",
      "EXPENSES                                          |             |             |",
      "  Office costs                                    |      120.00 |             |",
      "  Refunds                                         |      -20.00 |             |",
      "  Rent                                            |      300.00 |             |",
      "                                                  | ----------- |             |",
      "      TOTAL EXPENSES                              |             |      400.00 |",
      "                                                  |             | ----------- |",
      "         NET INCOME                               |             |      500.01 |",
      "                                                  |             | =========== |"
  }));
  // The returned totals are both positive: revenue has its sign turned, expenses keep theirs.
  EXPECT_DOUBLE_EQ(totals.revenueTotal, 900.01);
  EXPECT_DOUBLE_EQ(totals.expenseTotal, 400);
}

// Rows of the paging books: revenue accounts of 1.00 each and one expense of 10.00.
std::vector<std::string> PageHeader(int pageNumber, const std::string& sectionTitle) {
  // Eight lines, so the first account row of a page is 8 places after its form feed. The page
  // number line stays empty on page 1, and the section title is repeated when a section runs on.
  return {"\f",
          "",
          "",
          pageNumber > 1 ? std::string(64, ' ') + "PAGE  " + std::to_string(pageNumber) + " " : "",
          "    " + Title,
          "                   INCOME STATEMENT FOR 01/01/87 TO 03/31/87",
          "",
          Padded(sectionTitle, 50) + "|             |             |"};
}

// The leading zero keeps the names equally long: 7 gives "Revenue 07", 12 gives "Revenue 12".
std::string RevenueName(int i) { return (i < 10 ? "Revenue 0" : "Revenue ") + std::to_string(i); }

// One paging case. The row count also sets the expected amounts, since each revenue is 1.00: 28
// rows give a total of 28.00 and a net of 18.00.
struct PagingCase {
  const char* name;
  int revenueRows;
  int revenueBreakBefore;  // the revenue row that starts page 2; 0 when none does
  bool expensesOnNewPage;
};
// GoogleTest finds this by argument type and shows the case name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const PagingCase& c, std::ostream* out) { *out << c.name; }

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in Test a second time.
class IncomePagingTest : public IncomeStatementTest,
                         public ::testing::WithParamInterface<PagingCase> {};

TEST_P(IncomePagingTest, SectionsMoveToANewPageWhenTheReserveIsReached) {
  const PagingCase c = GetParam();
  std::vector<int> revenues;
  int rent = 0;
  {
    Book book;
    for (int i = 1; i <= c.revenueRows; ++i) {
      // The zero in R01 to R09 makes code order equal number order; without it R10 would sort
      // before R2.
      revenues.push_back(book.Add((i < 10 ? "R0" : "R") + std::to_string(i), "RV", RevenueName(i)));
    }
    rent = book.Add("RENT", "EX", "Rent");
  }
  PrepareState(state, "01/01/87", "03/31/87", 50);
  for (int record : revenues) SetBalance(state, record, -1);
  SetBalance(state, rent, 10);

  reports::IncomeStatement(screen, state, "01/01/87");

  // The expected pages are built in printing order, with page counting the headers so far, so a
  // break in either section gets the right number.
  std::vector<std::string> expected = PageHeader(1, "REVENUES");
  int page = 1;
  for (int i = 1; i <= c.revenueRows; ++i) {
    if (i == c.revenueBreakBefore) {
      for (const auto& line : PageHeader(++page, "REVENUES")) expected.push_back(line);
    }
    expected.push_back(Padded("  " + RevenueName(i), 50) + "|        1.00 |             |");
  }
  const std::string total = std::to_string(c.revenueRows) + ".00";
  expected.push_back(std::string(50, ' ') + "| ----------- |             |");
  // Right-aligns the amount in 12 places: "28.00" is 5 long and gets 7 blanks before it.
  expected.push_back(Padded("      TOTAL REVENUES", 50) + "|             |" +
                     std::string(12 - total.size(), ' ') + total + " |");
  expected.push_back(std::string(50, ' ') + "|             |             |");
  if (c.expensesOnNewPage) {
    for (const auto& line : PageHeader(++page, "EXPENSES")) expected.push_back(line);
  } else {
    expected.push_back(Padded("EXPENSES", 50) + "|             |             |");
  }
  expected.push_back(Padded("  Rent", 50) + "|       10.00 |             |");
  expected.push_back(std::string(50, ' ') + "| ----------- |             |");
  expected.push_back(Padded("      TOTAL EXPENSES", 50) + "|             |       10.00 |");
  // Revenue rows less the rent of 10.00. Every case has more than 10 rows, so no negative net has
  // to be formatted.
  const std::string net = std::to_string(c.revenueRows - 10) + ".00";
  expected.push_back(std::string(50, ' ') + "|             | ----------- |");
  expected.push_back(Padded("         NET INCOME", 50) + "|             |" +
                     std::string(12 - net.size(), ' ') + net + " |");
  expected.push_back(std::string(50, ' ') + "|             | =========== |");
  EXPECT_EQ(ReadFileBytes("INCOME.PRT"), Lines(expected));
}

// Lines count from the one after the form feed, so a header takes 7. With 28 rows the expenses
// would start after 7 + 28 + 3 = 38 lines and stay; with 29 it is 39 and they move. A single
// revenue row moves at 7 + 37 = 44, before the 38th. The 3 rows left on page 2 leave ample space
// for the expenses.
INSTANTIATE_TEST_SUITE_P(
    FiftyLines, IncomePagingTest,
    ::testing::Values(PagingCase{"ExpensesFollowAfter28Revenues", 28, 0, false},
                      PagingCase{"ExpensesMoveAfter29Revenues", 29, 0, true},
                      PagingCase{"RevenuesTurnThePageBeforeThe38th", 40, 38, false}),
    [](const auto& info) { return std::string(info.param.name); });

// One contra case, described by the two lines on either side of the page break rather than by the
// full print file.
struct ContraPagingCase {
  const char* name;
  int revenueRows;
  std::string lastLineOfPageOne;
  std::string firstRowOfPageTwo;
};
void PrintTo(const ContraPagingCase& c, std::ostream* out) { *out << c.name; }

class IncomeContraPagingTest : public IncomeStatementTest,
                               public ::testing::WithParamInterface<ContraPagingCase> {};

// A contra pair needs the section's reserve plus its two rows: at 42 lines of 50 it moves.
TEST_P(IncomeContraPagingTest, ContraPairMovesWhenItsTwoRowsPassTheReserve) {
  const ContraPagingCase c = GetParam();
  std::vector<int> revenues;
  int sale = 0, sret = 0, rent = 0;
  {
    Book book;
    for (int i = 1; i <= c.revenueRows; ++i) {
      revenues.push_back(book.Add((i < 10 ? "R0" : "R") + std::to_string(i), "RV", RevenueName(i)));
    }
    sale = book.Add("SALE", "RV", "Sales");
    // Links SALE and SRET both ways, which makes them one pair of two rows that must stay on the
    // same page.
    sret = book.AddContra("SRET", "Sales returns", sale);
    rent = book.Add("RENT", "EX", "Rent");
  }
  PrepareState(state, "01/01/87", "03/31/87", 50);
  for (int record : revenues) SetBalance(state, record, -1);
  SetBalance(state, sale, -1000);
  SetBalance(state, sret, 50);
  SetBalance(state, rent, 10);

  reports::IncomeStatement(screen, state, "01/01/87");

  const std::vector<std::string> lines = SplitLines(ReadFileBytes("INCOME.PRT"));
  // Indexes of the form feed lines, one for each page printed.
  std::vector<std::size_t> pageStarts;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == "\f") pageStarts.push_back(i);
  }
  // Asserted, not expected: the lookups below index pageStarts[1] and would run past the end if
  // there were only one page.
  ASSERT_EQ(pageStarts.size(), 2u);
  ASSERT_LT(pageStarts[1] + 8, lines.size());
  EXPECT_EQ(lines[pageStarts[1] - 1], c.lastLineOfPageOne);
  // Skips the eight header lines to reach the first account row of page 2.
  EXPECT_EQ(lines[pageStarts[1] + 8], c.firstRowOfPageTwo);
}

// The header's 7 lines plus 34 rows give 41, where the pair still fits. It ends at 43, the three
// total lines bring 46, and page 1 closes with the blank ruled line before the expenses. One more
// row gives 42, so page 1 ends with Revenue 35.
INSTANTIATE_TEST_SUITE_P(
    FiftyLines, IncomeContraPagingTest,
    ::testing::Values(
        // 34 rows: the pair starts at line 41 and fits; the expenses then need a new page.
        ContraPagingCase{"PairFitsAtLine41", 34,
                         std::string(50, ' ') + "|             |             |",
                         Padded("  Rent", 50) + "|       10.00 |             |"},
        // 35 rows: at line 42 the pair goes to page 2.
        ContraPagingCase{"PairMovesAtLine42", 35,
                         Padded("  Revenue 35", 50) + "|        1.00 |             |",
                         Padded("  Sales", 38) + "    1000.00 |             |             |"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both statements use the same state, so this shows that the page count and the totals start
// afresh while the print file grows.
TEST_F(IncomeStatementTest, SecondStatementStartsAtPageOneAndItsTotalsAreKept) {
  int sale = 0, rent = 0;
  {
    Book book;
    sale = book.Add("SALE", "RV", "Sales");
    rent = book.Add("RENT", "EX", "Rent");
  }
  PrepareState(state, "04/01/87", "06/30/87");
  SetBalance(state, sale, -100);
  SetBalance(state, rent, 40);
  reports::IncomeStatement(screen, state, "04/01/87");
  // Kept to prove later that the second statement left these bytes unchanged, and to find where
  // its own text begins.
  const std::string first = ReadFileBytes("INCOME.PRT");
  // The starting values of an earlier quarter are added between the two statements.
  SetBalance(state, sale, -350);
  // SetBalance replaces the value, so the second statement must show 350 and 90, not the sums with
  // the first.
  SetBalance(state, rent, 90);
  // The begin date passed here differs from the 04/01/87 in the state. The heading takes it from
  // this argument and the end date from the state.
  const reports::IncomeTotals totals = reports::IncomeStatement(screen, state, "01/01/87");

  const std::string both = ReadFileBytes("INCOME.PRT");
  // Must hold before the split below: substr throws when its start lies past the end of a shorter
  // file.
  ASSERT_EQ(both.substr(0, first.size()), first);  // appended, the first one kept
  const std::vector<std::string> second = SplitLines(both.substr(first.size()));
  ASSERT_GE(second.size(), 6u);
  EXPECT_EQ(second[3], "");  // page 1 again: no "PAGE " line
  EXPECT_EQ(second[5], "                   INCOME STATEMENT FOR 01/01/87 TO 06/30/87");
  // The last line is the double rule, so the net income is the one before it: 350 - 90 = 260.00.
  EXPECT_EQ(second[second.size() - 2],
            Padded("         NET INCOME", 50) + "|             |      260.00 |");
  EXPECT_DOUBLE_EQ(totals.revenueTotal, 350);
  EXPECT_DOUBLE_EQ(totals.expenseTotal, 90);
}

}  // namespace
