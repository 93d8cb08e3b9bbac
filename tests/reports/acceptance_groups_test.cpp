// Group accounts and contra groups through every report and the closing, typed dates in their
// short form, and starting-values files that are empty or shorter than the chart.
#include "acceptance_support.h"

namespace {

using accept::Cols;
using accept::N11;
using accept::N12;
using accept::Pad;
using accept::StartingValue;
using rtest::Book;
using namespace accept::journal;

bool HasLine(const std::string& file, const std::string& line) {
  return rtest::ReadBytes(file).find("\r\n" + line + "\r\n") != std::string::npos;
}

class AcceptanceGroups : public rtest::InTempDir {};

// SALE is reduced by the contra group RETG, whose members RT01 and RT02 carry no reference.
TEST_F(AcceptanceGroups, ContraGroupReducesItsAccountAndItsMembersAreClosed) {
  {
    Book b;
    const int cash = b.Account("CASH", "CA", "Cash");                     // 3
    const int sale = b.Account("SALE", "RV", "Sales", ' ', 0, 5);         // 4
    b.Account("RETG", "CN", "Returns", '*', 2, 4);                        // 5
    const int rt01 = b.Account("RT01", "CN", "Returns north", '#', 5, 0);  // 6
    const int rt02 = b.Account("RT02", "CN", "Returns south", '#', 5, 0);  // 7
    b.Entry(870105, {{cash, 'D', "1000"}, {sale, 'C', "1000"}});
    b.Entry(870106, {{rt01, 'D', "30"}, {cash, 'C', "30"}});
    b.Entry(870107, {{rt02, 'D', "20"}, {cash, 'C', "20"}});
  }
  accept::RunAll({.menu = "A\r", .close = "Y"});

  EXPECT_TRUE(HasLine("INCOME.PRT", Cols({{1, "  " + Pad("Sales", 30)}, {39, N11("1000.00")},
                                          {50, " |"}, {65, "|"}, {79, "|"}})));
  EXPECT_TRUE(HasLine("INCOME.PRT",
                      Cols({{1, "  Less:" + Pad("Returns", 30)}, {39, N11("50.00")},
                            {50, " | "}, {53, N11("950.00")}, {64, " |"}, {79, "|"}})));
  EXPECT_TRUE(HasLine("INCOME.PRT", Cols({{1, "         NET INCOME"}, {51, "|"}, {65, "| "},
                                          {67, N11("950.00")}, {79, "|"}})));

  // The closing entry: the revenue debit, the two members credited, retained earnings 950.
  const std::string journal = rtest::ReadBytes("JOURNAL.PRT");
  const std::string closing = accept::Join(
      {DebitRow("01/31/87", "", "SALE", "Sales", "1000.00"),
       CreditRow("", "", "RT01", "Returns north", "30.00"),
       CreditRow("", "", "RT02", "Returns south", "20.00"),
       CreditRow("", "", "RETE", "Retained earnings", "950.00"),
       CommentRow("CLOSE REVENUE ACCOUNTS"), Ruled()});
  ASSERT_GE(journal.size(), closing.size());
  EXPECT_EQ(journal.substr(journal.size() - closing.size()), closing);

  // Members are listed under their group in the ledger; the group itself has no block.
  EXPECT_TRUE(HasLine("LEDGER.PRT", Cols({{1, "**RT01"}, {10, Pad("Returns north", 30)},
                                          {43, "TYPE:CN"}, {54, "GROUP:RETG"}})));
  EXPECT_FALSE(HasLine("LEDGER.PRT", Cols({{1, "**RETG"}, {10, Pad("Returns", 30)},
                                           {43, "TYPE:CN"}})));
  EXPECT_EQ(rtest::ReadBytes("LEDGER.PRT").find("**RETG"), std::string::npos);

  const double want[] = {870201, -950, 950, 0, 0, 0, 0};
  for (int r = 1; r <= 7; ++r) EXPECT_NEAR(StartingValue("BG020187.DAT", r), want[r - 1], 1e-9) << r;
}

// Without the income statement the balance sheet sums revenues itself; a contra balance counts
// even when the account it reduces has none, as in the income statement's pair.
TEST_F(AcceptanceGroups, BalanceSheetSumsContraBalancesOfZeroAccounts) {
  {
    Book b;
    const int cash = b.Account("CASH", "CA", "Cash");                    // 3
    b.Account("GIFT", "RV", "Gifts", ' ', 0, 5);                         // 4
    const int gret = b.Account("GRET", "CN", "Gifts returned", ' ', 0, 4);  // 5
    const int capi = b.Account("CAPI", "OE", "Capital");                 // 6
    b.Entry(870105, {{cash, 'D', "100"}, {capi, 'C', "100"}});
    b.Entry(870106, {{gret, 'D', "50"}, {cash, 'C', "50"}});
  }
  accept::RunAll({.menu = "B\r\r", .start = "N"});
  EXPECT_TRUE(HasLine("BALANCE.PRT", Cols({{1, "    " + Pad("Retained earnings", 30)}, {48, "|"},
                                           {63, "| "}, {65, N12("-50.00")}, {77, " |"}})))
      << rtest::ReadBytes("BALANCE.PRT");
  EXPECT_TRUE(HasLine("BALANCE.PRT", Cols({{1, "        TOTAL LIABILITIES AND EQUITY"}, {48, "|"},
                                           {63, "| "}, {65, N12("50.00")}, {77, " |"}})));
}

// Dates typed short are printed in full; the starting-values file is looked up by the date.
TEST_F(AcceptanceGroups, ShortDatesAndAShortStartingValuesFile) {
  {
    Book b;
    const int cash = b.Account("CASH", "CA", "Cash");  // 3
    const int sale = b.Account("SALE", "RV", "Sales");  // 4
    b.Entry(870105, {{cash, 'D', "10"}, {sale, 'C', "10"}});
  }
  // Only RETE and CASH have a record: SALE starts at 0.
  rtest::WriteStartingValues("BG010187.DAT", 861001, {0, 40});
  accept::RunAll({.menu = "I\rL\r\r", .begin = "1/1/87", .zero = false, .end = "1/31/87",
                  .start = "N"});
  EXPECT_TRUE(HasLine("INCOME.PRT", std::string(19, ' ') +
                                        "INCOME STATEMENT FOR 01/01/87 TO 01/31/87"));
  EXPECT_TRUE(HasLine("INCOME.PRT", std::string(19, ' ') +
                                        "INCOME STATEMENT FOR 10/01/86 TO 01/31/87"));
  EXPECT_TRUE(HasLine("LEDGER.PRT", std::string(20, ' ') +
                                        "GENERAL LEDGER FOR 01/01/87 TO 01/31/87"));
  EXPECT_TRUE(HasLine("LEDGER.PRT", Cols({{1, "01/01/87"}, {15, "STARTING BALANCE"},
                                          {68, N11("40.00")}})));
  EXPECT_TRUE(HasLine("LEDGER.PRT", Cols({{1, "01/31/87"}, {15, "ENDING BALANCE"},
                                          {46, N11("0.00")}, {57, N11("10.00")},
                                          {68, N11("-10.00")}})));
}

TEST_F(AcceptanceGroups, AnEmptyStartingValuesFileIsAskedForAndRemoved) {
  {
    Book b;
    const int cash = b.Account("CASH", "CA", "Cash");
    const int sale = b.Account("SALE", "RV", "Sales");
    b.Entry(870105, {{cash, 'D', "10"}, {sale, 'C', "10"}});
  }
  rtest::WriteBytes("BG010187.DAT", "");
  rtest::ProgramRun run;
  run.con.Type(" J\r\rT\r01/01/87\r");
  run.Go();
  ASSERT_TRUE(run.scriptEnded);
  EXPECT_EQ(run.Row(4), Pad("BG010187.DAT REQUIRED FOR STARTING ACCOUNT VALUES ", 80));
  EXPECT_FALSE(rtest::Exists("BG010187.DAT"));
}

}  // namespace
