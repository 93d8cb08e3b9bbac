// Periods that follow each other through the starting-values file: each run of the real
// program starts from the balances the previous one ended with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "income_books_test.h"
#include "reports/korvat2.h"
#include "run_support.h"

namespace {

using reports_test::Padded;
using reports_test::ReadFileBytes;
using reports_test::ReadStartingValues;
using reports_test::SplitLines;

// Records of the book: RETE 2, CASH 3, BANK 4 (group), CHEK 5 (its member), SALE 6, RENT 7.
constexpr int Cash = 3, Bank = 4, Chek = 5, Sale = 6, Rent = 7;

void BuildBook() {
  rtest::Book book;
  book.Account("CASH", "CA", "Cash");
  book.Account("BANK", "CA", "Bank accounts", '*', 1);
  book.Account("CHEK", "CA", "Checking", '#', Bank);
  book.Account("SALE", "RV", "Sales");
  book.Account("RENT", "EX", "Rent");
  book.Entry(870201, {{Cash, 'D', "1000"}, {Sale, 'C', "1000"}}, {"First quarter sales"});
  book.Entry(870301, {{Rent, 'D', "300"}, {Cash, 'C', "300"}});
  book.Entry(870315, {{Chek, 'D', "200"}, {Cash, 'C', "200"}});
  book.Entry(870410, {{Cash, 'D', "500"}, {Sale, 'C', "500"}});
  book.Entry(870505, {{Rent, 'D', "100"}, {Chek, 'C', "100"}});
  book.Entry(870715, {{Cash, 'D', "50"}, {Sale, 'C', "50"}});
  book.Close();
}

// One run of the program with every report; the print files of earlier runs are removed first.
void RunPeriod(const std::string& begin, const std::string& end, const std::string& close) {
  for (const char* name : {"JOURNAL.PRT", "INCOME.PRT", "BALANCE.PRT", "LEDGER.PRT"}) {
    shared::DeleteFile(name);
  }
  rtest::ProgramRun run;
  run.con.Type(rtest::Dialog("A\r", begin, end, "BOOKS", "\r", close + "\r", "Y\r"));
  run.Go();
  ASSERT_FALSE(run.scriptEnded) << run.Row(4);
  ASSERT_EQ(run.status, 0) << run.Row(1);
  EXPECT_EQ(run.Row(11), Padded("FINANCIAL REPORTS COMPLETED", 80));
}

std::vector<std::string> StatementHeadings() {
  std::vector<std::string> headings;
  for (const std::string& line : SplitLines(ReadFileBytes("INCOME.PRT"))) {
    if (line.find("INCOME STATEMENT FOR") != std::string::npos) headings.push_back(line);
  }
  return headings;
}

bool Has(const std::string& text, const std::string& line) {
  return text.find(line + "\r\n") != std::string::npos;
}

class TwoPeriodTest : public rtest::InTempDir {};

TEST_F(TwoPeriodTest, EachPeriodStartsWhereThePreviousEnded) {
  BuildBook();

  // First quarter from zero, not closed: its revenues and expenses run on into the next file.
  RunPeriod("01/01/87\rZ", "03/31/87", "N");
  EXPECT_EQ(ReadStartingValues("BG040187.DAT"),
            (std::vector<double>{870101, 0, 500, 0, 200, -1000, 300}));
  for (const char* name : {"A1.TEM", "J.TEM", "JRL.TEM"}) EXPECT_FALSE(rtest::Exists(name)) << name;

  // Second quarter from that file, closed at its end.
  RunPeriod("04/01/87", "06/30/87", "Y");
  EXPECT_EQ(StatementHeadings(),
            (std::vector<std::string>{
                "                   INCOME STATEMENT FOR 04/01/87 TO 06/30/87",
                "                   INCOME STATEMENT FOR 01/01/87 TO 06/30/87"}));
  const std::string income = ReadFileBytes("INCOME.PRT");
  EXPECT_TRUE(Has(income, Padded("         NET INCOME", 50) + "|             |      400.00 |"));
  EXPECT_TRUE(Has(income, Padded("         NET INCOME", 50) + "|             |     1100.00 |"));
  const std::string balance = ReadFileBytes("BALANCE.PRT");
  // The group shows its member's balance rebuilt from the file; the equity holds both quarters.
  EXPECT_TRUE(Has(balance, Padded("    Bank accounts", 47) + "|              |       100.00 |"));
  EXPECT_TRUE(Has(balance, Padded("    Retained earnings", 47) + "|              |      1100.00 |"));
  const std::string ledger = ReadFileBytes("LEDGER.PRT");
  EXPECT_TRUE(Has(ledger, "04/01/87      STARTING BALANCE" + std::string(37, ' ') + "     500.00"));
  EXPECT_TRUE(Has(ledger, "04/01/87      STARTING BALANCE" + std::string(37, ' ') + "   -1000.00"));
  EXPECT_TRUE(Has(ledger, "06/30/87      CLOSE REVENUE ACCOUNTS             1500.00"));
  const std::string journal = ReadFileBytes("JOURNAL.PRT");
  EXPECT_NE(journal.find("CLOSE EXPENSE ACCOUNTS"), std::string::npos);
  EXPECT_EQ(ReadStartingValues("BG070187.DAT"),
            (std::vector<double>{870701, -1100, 1000, 0, 100, 0, 0}));

  // Third quarter: closed books start it, so one statement only and the equity carried over.
  RunPeriod("07/01/87", "09/30/87", "N");
  EXPECT_EQ(StatementHeadings(),
            (std::vector<std::string>{"                   INCOME STATEMENT FOR 07/01/87 TO 09/30/87"}));
  const std::string ledger3 = ReadFileBytes("LEDGER.PRT");
  EXPECT_TRUE(Has(ledger3, "07/01/87      STARTING BALANCE" + std::string(37, ' ') + "   -1100.00"));
  EXPECT_TRUE(Has(ledger3, "07/01/87      STARTING BALANCE" + std::string(37, ' ') + "    1000.00"));
  EXPECT_EQ(ReadStartingValues("BG100187.DAT"),
            (std::vector<double>{870701, -1100, 1050, 0, 100, -50, 0}));
}

}  // namespace
