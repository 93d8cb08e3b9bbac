// INCOME.PRT as printed: sections, contra pairs, totals, net income, page starts and the
// second statement from the date the starting values go back to.
#include "acceptance_support.h"

namespace {

using accept::Cols;
using accept::N11;
using accept::Pad;
using rtest::Book;

// The eight rows at the top of a page. Without a page number the fourth row stays as an empty
// line, so the header is equally long on every page.
std::vector<std::string> Header(const std::string& page, const std::string& from,
                                const std::string& to, const std::string& section) {
  return {"\f",
          "",
          "",
          page.empty() ? "" : Cols({{65, "PAGE " + page}}),
          "    " + accept::TitleText("BOOKS"),
          std::string(19, ' ') + "INCOME STATEMENT FOR " + from + " TO " + to,
          "",
          Cols({{1, section}, {51, "|"}, {65, "|"}, {79, "|"}})};
}

// The value of a plain account goes straight into the inner column at 53, the one that the section
// total adds up.
std::string Row(const std::string& description, const std::string& value) {
  return Cols({{1, "  " + Pad(description, 30)}, {51, "| "}, {53, N11(value)}, {64, " |"},
               {79, "|"}});
}

// The account and its contra stand further left, at column 39, and only the net amount reaches
// column 53. The total therefore counts the pair once.
std::vector<std::string> Pair(const std::string& description, const std::string& value,
                              const std::string& contra, const std::string& contraValue,
                              const std::string& net) {
  return {Cols({{1, "  " + Pad(description, 30)}, {39, N11(value)}, {50, " |"}, {65, "|"},
                {79, "|"}}),
          Cols({{1, "  Less:" + Pad(contra, 30)}, {39, N11(contraValue)}, {50, " | "},
                {53, N11(net)}, {64, " |"}, {79, "|"}})};
}

// The rule closes the inner column and the sum moves to the outer one at 67, where the net income
// is also printed.
std::vector<std::string> Total(const std::string& title, const std::string& total) {
  return {Cols({{51, "| ----------- |"}, {79, "|"}}),
          Cols({{1, "      TOTAL " + title}, {51, "|"}, {65, "| "}, {67, N11(total)}, {79, "|"}})};
}

std::vector<std::string> NetIncome(const std::string& net) {
  return {Cols({{51, "|"}, {65, "| ----------- |"}}),
          Cols({{1, "         NET INCOME"}, {51, "|"}, {65, "| "}, {67, N11(net)}, {79, "|"}}),
          Cols({{51, "|"}, {65, "| =========== |"}})};
}

// A blank row still has its three bars, so the column lines run on without a gap.
std::string RuledEmpty() { return Cols({{51, "|"}, {65, "|"}, {79, "|"}}); }
std::string ExpenseTitle() { return Cols({{1, "EXPENSES"}, {51, "|"}, {65, "|"}, {79, "|"}}); }

void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

class AcceptanceIncome : public rtest::InTempDir {};

TEST_F(AcceptanceIncome, SectionsContraPairsAndNetIncome) {
  {
    Book b;
    const int cash = b.Account("CASH", "CA", "Cash");            // 3
    // The last argument names the partner by record number, and SALE and RETN point at each other
    // as 5 and 4. WAGE with SUBS and GIFT with GRET are linked the same way.
    const int sale = b.Account("SALE", "RV", "Sales", ' ', 0, 5);  // 4
    const int retn = b.Account("RETN", "CN", "Sales returns", ' ', 0, 4);  // 5
    const int fees = b.Account("FEES", "RV", "Fees");            // 6
    const int intr = b.Account("INTR", "RV", "Interest");        // 7
    const int rent = b.Account("RENT", "EX", "Rent");            // 8
    const int wage = b.Account("WAGE", "EX", "Wages", ' ', 0, 10);  // 9
    const int subs = b.Account("SUBS", "CN", "Wage subsidy", ' ', 0, 9);  // 10
    const int gift = b.Account("GIFT", "RV", "Gifts", ' ', 0, 12);  // 11
    const int gret = b.Account("GRET", "CN", "Gifts returned", ' ', 0, 11);  // 12
    // The partner numbers are typed by hand. If an account is added or removed above, this stops
    // the test before wrong pairs give confusing differences in the report.
    ASSERT_EQ(gret, 12);
    b.Entry(870105, {{cash, 'D', "1000"}, {sale, 'C', "1000"}});
    b.Entry(870106, {{retn, 'D', "50"}, {cash, 'C', "50"}});
    b.Entry(870107, {{cash, 'D', "0.01"}, {fees, 'C', "0.01"}});
    // This balance is too small to be shown, so Interest has no row in the expected report, while
    // the 0.01 of Fees does.
    b.Entry(870108, {{cash, 'D', "0.0004"}, {intr, 'C', "0.0004"}});
    b.Entry(870109, {{rent, 'D', "300"}, {cash, 'C', "300"}});
    b.Entry(870110, {{wage, 'D', "200.5"}, {cash, 'C', "200.5"}});
    // A contra balance below 0.001 leaves its account a plain row.
    b.Entry(870111, {{subs, 'D', "0.0005"}, {cash, 'C', "0.0005"}});
    // A revenue account without balance still shows its pair when the contra has one.
    b.Entry(870112, {{gret, 'D', "50"}, {cash, 'C', "50"}});
    (void)gift;
  }
  accept::RunAll({.menu = "I\r\r", .start = "N"});

  // Code order: CASH FEES GIFT GRET INTR RENT RETE RETN SALE SUBS WAGE.
  std::vector<std::string> want = Header("", "01/01/87", "01/31/87", "REVENUES");
  want.push_back(Row("Fees", "0.01"));
  // The contra balance is subtracted even from nothing: 0 - 50 gives -50.00, which lowers the
  // section total.
  Append(want, Pair("Gifts", "0.00", "Gifts returned", "50.00", "-50.00"));
  Append(want, Pair("Sales", "1000.00", "Sales returns", "50.00", "950.00"));
  // 0.01 - 50 + 950 = 900.01. The hidden 0.0004 of Interest would not change the two printed
  // decimals.
  Append(want, Total("REVENUES", "900.01"));
  want.push_back(RuledEmpty());
  want.push_back(ExpenseTitle());
  want.push_back(Row("Rent", "300.00"));
  want.push_back(Row("Wages", "200.50"));
  // 300 + 200.50 = 500.50, and the 0.0005 of the subsidy shows neither here nor as a pair. Net
  // income is then 900.01 - 500.50 = 399.51.
  Append(want, Total("EXPENSES", "500.50"));
  Append(want, NetIncome("399.51"));
  accept::ExpectFile("INCOME.PRT", want);
}

// With 50 lines a page, 29 revenue rows push the expense section onto page 2; 28 do not.
TEST_F(AcceptanceIncome, ExpenseSectionMovesToPageTwoAtFiftyLines) {
  for (int revenues : {28, 29}) {
    SCOPED_TRACE(revenues);
    // Both passes share one directory, so the second must not find the accounts, entries or report
    // of the first.
    for (const char* f : {"INCOME.PRT", "ACCOUNTS.DAT", "JOURNAL.DAT"}) std::filesystem::remove(f);
    {
      Book b;
      const int cash = b.Account("CASH", "CA", "Cash");
      std::vector<int> records;
      for (int k = 1; k <= revenues; ++k) {
        // Padded to three digits, R001 to R029, so that code order is the order in which the
        // expected rows are counted.
        const std::string code = (k < 10 ? "R00" : "R0") + std::to_string(k);
        records.push_back(b.Account(code, "RV", "Revenue " + std::to_string(k)));
      }
      const int rent = b.Account("RENT", "EX", "Rent");
      // The revenues are posted in batches of 14 with one cash debit each. 28 accounts give two
      // full entries; 29 give a third with a single revenue line.
      for (std::size_t from = 0; from < records.size(); from += 14) {
        std::vector<rtest::Line> lines;
        int sum = 0;
        for (std::size_t k = from; k < records.size() && k < from + 14; ++k) {
          lines.push_back({records[k], 'C', "10"});
          sum += 10;
        }
        lines.push_back({cash, 'D', std::to_string(sum)});
        b.Entry(870110, lines);
      }
      b.Entry(870120, {{rent, 'D', "5"}, {cash, 'C', "5"}});
    }
    accept::RunAll({.menu = "I\r\r", .lines = "50", .start = "N"});

    std::vector<std::string> want = Header("", "01/01/87", "01/31/87", "REVENUES");
    for (int k = 1; k <= revenues; ++k) want.push_back(Row("Revenue " + std::to_string(k), "10.00"));
    Append(want, Total("REVENUES", std::to_string(10 * revenues) + ".00"));
    want.push_back(RuledEmpty());
    // Header, revenue rows, the two total rows and the blank row come to 8 + 28 + 2 + 1 = 39
    // lines, or 40 with one more account. At 40 the expense title is replaced by a full header
    // that names the section and page 2.
    if (revenues == 29) {
      Append(want, Header(" 2 ", "01/01/87", "01/31/87", "EXPENSES"));
    } else {
      want.push_back(ExpenseTitle());
    }
    want.push_back(Row("Rent", "5.00"));
    Append(want, Total("EXPENSES", "5.00"));
    // Net income is 280 - 5 = 275 in the first pass and 290 - 5 = 285 in the second.
    Append(want, NetIncome(std::to_string(10 * revenues - 5) + ".00"));
    accept::ExpectFile("INCOME.PRT", want);
  }
}

// The starting values of 04/01/87 go back to 01/01/87: a second statement covers that time,
// starts again at page 1, and its net income is the one the balance sheet carries.
TEST_F(AcceptanceIncome, SecondStatementFromTheStartingValuesDate) {
  {
    Book b;
    const int cash = b.Account("CASH", "CA", "Cash");  // 3
    const int sale = b.Account("SALE", "RV", "Sales");  // 4
    const int rent = b.Account("RENT", "EX", "Rent");  // 5
    b.Entry(870410, {{cash, 'D', "100"}, {sale, 'C', "100"}});
    b.Entry(870420, {{rent, 'D', "30"}, {cash, 'C', "30"}});
  }
  // The values fill the records from 2 on: retained earnings -50, cash 700, SALE -900 and RENT
  // 250, which add up to 0. The name carries the begin date of the run, while the date inside says
  // how far the balances go back.
  rtest::WriteStartingValues("BG040187.DAT", 870101, {-50, 700, -900, 250});
  accept::RunAll({.menu = "I\rB\r\r", .begin = "04/01/87", .zero = false, .end = "04/30/87",
                  .start = "N"});

  // The first statement leaves the starting values out and shows April alone, 100 - 30 = 70.
  std::vector<std::string> want = Header("", "04/01/87", "04/30/87", "REVENUES");
  want.push_back(Row("Sales", "100.00"));
  Append(want, Total("REVENUES", "100.00"));
  want.push_back(RuledEmpty());
  want.push_back(ExpenseTitle());
  want.push_back(Row("Rent", "30.00"));
  Append(want, Total("EXPENSES", "30.00"));
  Append(want, NetIncome("70.00"));
  // An empty page number is expected again, because the second statement does not continue the
  // count of the first.
  Append(want, Header("", "01/01/87", "04/30/87", "REVENUES"));
  // Starting values and April are added: 900 + 100 = 1000 in sales and 250 + 30 = 280 in rent,
  // which leaves 720.
  want.push_back(Row("Sales", "1000.00"));
  Append(want, Total("REVENUES", "1000.00"));
  want.push_back(RuledEmpty());
  want.push_back(ExpenseTitle());
  want.push_back(Row("Rent", "280.00"));
  Append(want, Total("EXPENSES", "280.00"));
  Append(want, NetIncome("720.00"));
  accept::ExpectFile("INCOME.PRT", want);

  // Retained earnings: starting credit 50 plus the net income since 01/01/87.
  const std::string sheet = rtest::ReadBytes("BALANCE.PRT");
  // 50 + 720 = 770. Taking the 70 of the first statement instead would give 120.00 and lose the
  // earlier quarter.
  const std::string rete =
      Cols({{1, "    " + Pad("Retained earnings", 30)}, {48, "|"}, {63, "| "},
            {65, accept::N12("770.00")}, {77, " |"}});
  EXPECT_NE(sheet.find("\r\n" + rete + "\r\n"), std::string::npos) << sheet;
}

}  // namespace
