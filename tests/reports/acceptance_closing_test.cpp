// Closing the revenue and expense accounts into retained earnings, and the starting-values
// file for the next period, as the journal report, the ledger and the BG file show them.
#include "acceptance_support.h"

namespace {

using accept::Cols;
using accept::StartingValue;
using rtest::Book;
using namespace accept::journal;

// Adds a group of rows behind those already in to, so a whole report can be built in print order
// and compared as one list.
void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// A starting-values file is a run of 8-byte records, so its size gives the count: 48 bytes are 6
// records. The division drops a remainder, so a partial record at the end would go unnoticed here.
std::size_t RecordCount(const std::string& file) { return rtest::ReadBytes(file).size() / 8; }

class AcceptanceClosing : public rtest::InTempDir {};

// Revenues 700 and 300, a contra account reducing the second with 20.
TEST_F(AcceptanceClosing, OneRevenueEntryWithTheContraLineAndStartingValues) {
  {
    // The inner block ends the Book's life before RunAll starts, so the test no longer holds the
    // data it wrote when the reports are made.
    Book b;
    // New accounts get records from 3 upward, because record 1 of the starting values is a date
    // and record 2 is retained earnings. The numbers noted here are the ones passed to
    // StartingValue below, so inserting an account shifts every later check.
    const int cash = b.Account("CASH", "CA", "Cash");                        // 3
    const int sal1 = b.Account("SAL1", "RV", "Sales one");                   // 4
    // The last argument is the record of the partner account. SAL2 names 6 before that record
    // exists and RET2 points back to 5, so these two must stay next to each other in this order.
    const int sal2 = b.Account("SAL2", "RV", "Sales two", ' ', 0, 6);        // 5
    const int ret2 = b.Account("RET2", "CN", "Returns two", ' ', 0, 5);      // 6
    b.Entry(870610, {{cash, 'D', "700"}, {sal1, 'C', "700"}});
    b.Entry(870611, {{cash, 'D', "300"}, {sal2, 'C', "300"}});
    b.Entry(870612, {{ret2, 'D', "20"}, {cash, 'C', "20"}});
  }
  accept::RunAll({.menu = "A\r", .begin = "06/01/87", .end = "06/30/87", .close = "Y"});

  std::vector<std::string> want = PageHeader();
  // Each revenue account is debited with its balance and the contra account credited, which leaves
  // 700 + 300 - 20 = 980 as the credit to retained earnings. No second page header is expected,
  // because the end date lies in the same month as the entries.
  Append(want, {DebitRow("06/10/87", "", "CASH", "Cash", "700.00"),
                CreditRow("", "", "SAL1", "Sales one", "700.00"), Ruled(),
                DebitRow("06/11/87", "", "CASH", "Cash", "300.00"),
                CreditRow("", "", "SAL2", "Sales two", "300.00"), Ruled(),
                DebitRow("06/12/87", "", "RET2", "Returns two", "20.00"),
                CreditRow("", "", "CASH", "Cash", "20.00"), Ruled(),
                // The closing entry continues the page.
                DebitRow("06/30/87", "", "SAL1", "Sales one", "700.00"),
                DebitRow("", "", "SAL2", "Sales two", "300.00"),
                CreditRow("", "", "RET2", "Returns two", "20.00"),
                CreditRow("", "", "RETE", "Retained earnings", "980.00"),
                CommentRow("CLOSE REVENUE ACCOUNTS"), Ruled()});
  accept::ExpectFile("JOURNAL.PRT", want);

  // BG070187.DAT: the day after the end date, one record per account record.
  ASSERT_TRUE(rtest::Exists("BG070187.DAT"));
  // The date, retained earnings and the four accounts make six records.
  EXPECT_EQ(RecordCount("BG070187.DAT"), 6u);
  // Dates are stored as the number yymmdd. After a closing the balances count from the new
  // period's first day, so this is 870701 and not the begin date.
  EXPECT_DOUBLE_EQ(StartingValue("BG070187.DAT", 1), 870701);
  // Debit balances are positive and credit balances negative, so retained earnings is -980 while
  // cash is 700 + 300 - 20 = 980. The closed accounts that follow are 0, and the records add up to
  // 0.
  EXPECT_DOUBLE_EQ(StartingValue("BG070187.DAT", 2), -980);
  EXPECT_DOUBLE_EQ(StartingValue("BG070187.DAT", 3), 980);
  for (int r = 4; r <= 6; ++r) EXPECT_NEAR(StartingValue("BG070187.DAT", r), 0, 1e-9) << r;
  // The work files of the run must be gone once it ends.
  for (const char* f : {"A1.TEM", "J.TEM", "JRL.TEM"}) EXPECT_FALSE(rtest::Exists(f)) << f;

  // The ledger shows the closing postings, dated the end date with the closing comment.
  const std::string ledger = rtest::ReadBytes("LEDGER.PRT");
  // Column 46 holds debits, column 57 credits and column 68 the balance. Closing SAL1 is a debit,
  // so its amount stands in column 46.
  const std::string closing = Cols({{1, "06/30/87      " + accept::Pad("CLOSE REVENUE ACCOUNTS", 30)},
                                    {46, accept::N11("700.00")}});
  // SAL1 was credited with 700 by the sale and debited with 700 by the closing, so both totals are
  // equal and the balance is 0.00.
  const std::string sal1End = Cols({{1, "06/30/87"}, {15, "ENDING BALANCE"}, {46, accept::N11("700.00")},
                                    {57, accept::N11("700.00")}, {68, accept::N11("0.00")}});
  const std::string reteClosing =
      Cols({{1, "06/30/87      " + accept::Pad("CLOSE REVENUE ACCOUNTS", 30)},
            {57, accept::N11("980.00")}});
  const std::string reteEnd = Cols({{1, "06/30/87"}, {15, "ENDING BALANCE"}, {46, accept::N11("0.00")},
                                    {57, accept::N11("980.00")}, {68, accept::N11("-980.00")}});
  // The line ends on both sides make each search match a complete line, so extra text before or
  // after the expected columns fails the test.
  for (const std::string& line : {closing, sal1End, reteClosing, reteEnd}) {
    EXPECT_NE(ledger.find("\r\n" + line + "\r\n"), std::string::npos) << "[" << line << "]";
  }
  // Closing comes after the balance sheet, which still shows the net income in equity.
  const std::string sheet = rtest::ReadBytes("BALANCE.PRT");
  // The sheet prints equity with its sign turned: the same credit that the ledger shows as -980.00
  // appears here as 980.00.
  EXPECT_NE(sheet.find(Cols({{1, "    " + accept::Pad("Retained earnings", 30)}, {48, "|"},
                             {63, "| "}, {65, accept::N12("980.00")}, {77, " |"}})),
            std::string::npos);
}

// Twenty expense accounts: 14 lines and the retained-earnings debit, then the other 6 under
// "- 2"; the end date in a later month puts the closing entries on a new page.
TEST_F(AcceptanceClosing, TwentyExpenseAccountsGiveTwoEntries) {
  // Declared outside the block because the expected rows need the codes after the Book is gone.
  std::vector<std::string> codes;
  {
    Book b;
    const int cash = b.Account("CASH", "CA", "Cash");
    std::vector<int> records;
    for (int k = 1; k <= 20; ++k) {
      // The leading zero keeps text order equal to number order. EX9 would sort behind EX10, and
      // the expected closing rows run from 1 to 20.
      codes.push_back((k < 10 ? "EX0" : "EX") + std::to_string(k));
      records.push_back(b.Account(codes.back(), "EX", "Expense " + std::to_string(k)));
    }
    // Two entries of ten expenses each: 1 to 10 add up to 55 on 06/15/87, and 11 to 20 add up to
    // 155 on 06/16/87.
    for (int half = 0; half < 2; ++half) {
      std::vector<rtest::Line> lines;
      int sum = 0;
      for (int k = half * 10; k < half * 10 + 10; ++k) {
        lines.push_back({records[k], 'D', std::to_string(k + 1)});
        sum += k + 1;
      }
      lines.push_back({cash, 'C', std::to_string(sum)});
      b.Entry(870615 + half, lines);
    }
  }
  accept::RunAll({.menu = "J\r\r", .begin = "06/01/87", .end = "07/31/87", .close = "y",
                  .start = "N"});

  std::vector<std::string> want = PageHeader();
  for (int half = 0; half < 2; ++half) {
    int sum = 0;
    for (int k = half * 10; k < half * 10 + 10; ++k) {
      // Only the first row of an entry carries the date; the rows after it leave that column
      // blank.
      want.push_back(DebitRow(k == half * 10 ? "06/1" + std::to_string(5 + half) + "/87" : "", "",
                              codes[k], "Expense " + std::to_string(k + 1),
                              std::to_string(k + 1) + ".00"));
      sum += k + 1;
    }
    want.push_back(CreditRow("", "", "CASH", "Cash", std::to_string(sum) + ".00"));
    want.push_back(Ruled());
  }
  Append(want, PageHeader());
  // Each closing entry balances by itself. Expenses 1 to 14 add up to 105, and so do 15 to 20,
  // which is why both debits show the same amount; together they are the 210 posted in June.
  want.push_back(DebitRow("07/31/87", "", "RETE", "Retained earnings", "105.00"));
  for (int k = 0; k < 14; ++k) {
    want.push_back(CreditRow("", "", codes[k], "Expense " + std::to_string(k + 1),
                             std::to_string(k + 1) + ".00"));
  }
  want.push_back(CommentRow("CLOSE EXPENSE ACCOUNTS"));
  want.push_back(Ruled());
  want.push_back(DebitRow("07/31/87", "", "RETE", "Retained earnings", "105.00"));
  for (int k = 14; k < 20; ++k) {
    want.push_back(CreditRow("", "", codes[k], "Expense " + std::to_string(k + 1),
                             std::to_string(k + 1) + ".00"));
  }
  want.push_back(CommentRow("CLOSE EXPENSE ACCOUNTS - 2"));
  want.push_back(Ruled());
  accept::ExpectFile("JOURNAL.PRT", want);
  // The day after the end date would give this name, but the starting-values question was answered
  // with N.
  EXPECT_FALSE(rtest::Exists("BG080187.DAT"));
}

// SALE never gets a posting, so there is no revenue or expense balance to close although closing
// is requested.
TEST_F(AcceptanceClosing, NothingToCloseLeavesTheJournalReportAlone) {
  {
    Book b;
    const int cash = b.Account("CASH", "CA", "Cash");
    const int loan = b.Account("LOAN", "CL", "Loan");
    b.Account("SALE", "RV", "Sales");
    b.Entry(870610, {{cash, 'D', "700"}, {loan, 'C', "700"}});
  }
  accept::RunAll({.menu = "J\r\r", .begin = "06/01/87", .end = "06/30/87", .close = "Y"});
  std::vector<std::string> want = PageHeader();
  Append(want, {DebitRow("06/10/87", "", "CASH", "Cash", "700.00"),
                CreditRow("", "", "LOAN", "Loan", "700.00"), Ruled()});
  accept::ExpectFile("JOURNAL.PRT", want);
  // The date moves on to the new period even when no closing entry was made, and retained earnings
  // stays at 0.
  EXPECT_DOUBLE_EQ(StartingValue("BG070187.DAT", 1), 870701);
  EXPECT_DOUBLE_EQ(StartingValue("BG070187.DAT", 2), 0);
}

// A quarter without closing: BG040187.DAT dates back to 01/01/87 and carries the revenue and
// expense balances; group accounts get 0 and are rebuilt from their members when read.
TEST_F(AcceptanceClosing, QuarterWithoutClosingFeedsTheNextQuarter) {
  {
    Book b;
    const int cash = b.Account("CASH", "CA", "Cash");                       // 3
    const int sale = b.Account("SALE", "RV", "Sales");                      // 4
    b.Account("COST", "EX", "Costs", '*', 2, 0);                            // 5
    // RENT and HEAT carry the group's record number, 5, so COST must be added directly after SALE.
    const int rent = b.Account("RENT", "EX", "Rent", '#', 5, 0);            // 6
    const int heat = b.Account("HEAT", "EX", "Heating", '#', 5, 0);         // 7
    b.Entry(870115, {{cash, 'D', "1000"}, {sale, 'C', "1000"}});
    b.Entry(870220, {{rent, 'D', "300"}, {cash, 'C', "300"}});
    b.Entry(870320, {{heat, 'D', "50"}, {cash, 'C', "50"}});
    b.Entry(870410, {{cash, 'D', "200"}, {sale, 'C', "200"}});
    b.Entry(870415, {{heat, 'D', "25"}, {cash, 'C', "25"}});
  }
  accept::RunAll({.menu = "J\r\r", .begin = "01/01/87", .end = "03/31/87"});
  ASSERT_EQ(RecordCount("BG040187.DAT"), 7u);
  // Cash is 1000 - 300 - 50 = 650. The group's record 5 stays 0, since storing 350 there as well
  // would count its members twice. The entries of April lie after the end date and are left out.
  const double want[] = {870101, 0, 650, -1000, 0, 300, 50};
  for (int r = 1; r <= 7; ++r) EXPECT_DOUBLE_EQ(StartingValue("BG040187.DAT", r), want[r - 1]) << r;

  // The next quarter finds the file (no zero question) and prints a second statement.
  accept::RunAll({.menu = "I\r\r", .begin = "04/01/87", .zero = false, .end = "06/30/87"});
  const std::string income = rtest::ReadBytes("INCOME.PRT");
  EXPECT_NE(income.find("INCOME STATEMENT FOR 04/01/87 TO 06/30/87\r\n"), std::string::npos);
  // The second period begins at the date in record 1 of the file, not at the begin date typed for
  // this run.
  const auto second = income.find("INCOME STATEMENT FOR 01/01/87 TO 06/30/87\r\n");
  ASSERT_NE(second, std::string::npos) << income;
  // Revenues 1000 + 200 less costs 300 + 50 + 25 give 825. The first statement has only 200 - 25 =
  // 175, so the searches below start at the second title.
  const std::string net = Cols({{1, "         NET INCOME"}, {51, "|"}, {65, "| "},
                                {67, accept::N11("825.00")}, {79, "|"}});
  const std::string costs = Cols({{1, "  " + accept::Pad("Costs", 30)}, {51, "| "},
                                  {53, accept::N11("375.00")}, {64, " |"}, {79, "|"}});
  EXPECT_NE(income.find(net, second), std::string::npos) << income.substr(second);
  EXPECT_NE(income.find(costs, second), std::string::npos) << income.substr(second);
  // Its record 1 keeps the date the balances go back to.
  EXPECT_DOUBLE_EQ(StartingValue("BG070187.DAT", 1), 870101);
  // The group is written as 0 again, while HEAT carries 50 + 25 = 75 into the next file.
  EXPECT_DOUBLE_EQ(StartingValue("BG070187.DAT", 5), 0);
  EXPECT_DOUBLE_EQ(StartingValue("BG070187.DAT", 7), 75);
}

}  // namespace
