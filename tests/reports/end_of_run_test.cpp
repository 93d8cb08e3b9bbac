// The end of a run: the starting-values file of the next period, the removal of the working
// files and the completion text.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "income_books_test.h"
#include "reports/korvat2.h"

namespace {

using namespace reports_test;

// Members are built in declaration order and destroyed in reverse: screen takes con in its
// initialiser, so con has to stay above it, and dir outlives the rest.
struct EndOfRunTest : ::testing::Test {
  TempDir dir;
  console::TestConsole con;
  console::Screen screen{con};
  reports::Korvat2State state;
  int group = 0, member = 0, sale = 0;

  // Balances are signed, debit positive and credit negative: checking at 640.5 and sales at -640.5
  // cancel out. The group repeats its one member's 640.5, so counting it as well would double the
  // amount.
  void Prepare(const std::string& begin, const std::string& end) {
    {
      // The block ends the Book's lifetime before PrepareState sets up the state.
      Book book;
      group = book.AddGroup("BANK", "CA", "Bank accounts", 1);
      member = book.Add("CHEK", "CA", "Checking", '#', group);
      sale = book.Add("SALE", "RV", "Sales");
    }
    PrepareState(state, begin, end);
    state.postings.Create();
    SetBalance(state, group, 640.5);
    SetBalance(state, member, 640.5);
    SetBalance(state, sale, -640.5);
  }
};

struct RecordOneCase {
  const char* name;
  char closeAccounts;
  char startingValuesSource;
  // Dates are numbers in year, month, day order: 860701 is 07/01/86.
  shared::DateValue startingValuesDate;
  shared::DateValue expected;  // record 1 of BG040187.DAT
};
// GoogleTest finds this overload by argument-dependent lookup and shows the case name in its
// messages instead of the raw bytes.
void PrintTo(const RecordOneCase& c, std::ostream* out) { *out << c.name; }

class EndOfRunRecordOneTest : public EndOfRunTest,
                              public ::testing::WithParamInterface<RecordOneCase> {};

TEST_P(EndOfRunRecordOneTest, WritesTheNextPeriodsFile) {
  const RecordOneCase c = GetParam();
  Prepare("01/01/87", "03/31/87");
  state.params.closeAccounts = c.closeAccounts;
  state.params.startingValuesSource = c.startingValuesSource;
  state.params.startingValuesDate = c.startingValuesDate;
  // A file of the same name from an earlier run is replaced, not extended.
  WriteStartingValues("BG040187.DAT", 1, std::vector<double>(10, 9.0));

  reports::BeginReportRun(state);
  reports::EndOfRun(screen, state);

  // Record 1 the date the revenue and expense balances run from; a group account 0; every
  // other account its balance.
  EXPECT_EQ(ReadStartingValues("BG040187.DAT"),
            (std::vector<double>{double(c.expected), 0, 0, 640.5, -640.5}));
  for (const char* name : {"A1.TEM", "J.TEM", "JRL.TEM", "REPORTS.RBK", "REPORTS.NEW",
                           "REPORTS.OLD"})
    EXPECT_FALSE(Exists(name)) << name;
  EXPECT_EQ(screen.RowText(11), Padded("FINANCIAL REPORTS COMPLETED", 80));
  EXPECT_EQ(screen.At(11, 1).color, console::ColorPair::Normal);
}

// The period ends 03/31/87, so all cases write BG040187.DAT, named after the next day. Closing
// gives 870401 even though an earlier date, 860101, is set; without closing, Z gives the begin
// date 870101 and Y keeps 860701.
INSTANTIATE_TEST_SUITE_P(
    RecordOne, EndOfRunRecordOneTest,
    ::testing::Values(RecordOneCase{"ClosedTheNextDay", 'Y', 'Y', 860101, 870401},
                      RecordOneCase{"FromZeroTheBeginDate", 'N', 'Z', 0, 870101},
                      RecordOneCase{"CarriedTheEarlierDate", 'N', 'Y', 860701, 860701}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndOfRunTest, KeptWorkFilesStayAndNoFileWithoutStart) {
  Prepare("01/01/87", "03/31/87");
  state.params.createStartingValues = 'N';
  state.keepWorkFiles = reports::KeepWorkFiles::Yes;
  {
    // CloseAccounts is not called here, so an empty closing journal is made by hand; the block
    // ends before the run starts.
    shared::JournalFile closing;
    closing.Open(reports::ClosingJournalFileName);
    closing.InitialiseEmpty(0);
  }

  reports::BeginReportRun(state);
  reports::EndOfRun(screen, state);

  for (const char* name : {"A1.TEM", "J.TEM", "JRL.TEM"}) EXPECT_TRUE(Exists(name)) << name;
  EXPECT_FALSE(Exists("BG040187.DAT"));
  EXPECT_EQ(screen.RowText(11), Padded("FINANCIAL REPORTS COMPLETED", 80));
}

TEST_F(EndOfRunTest, NoDayAfterTheLastDateWritesNoFileAndSaysSo) {
  Prepare("10/01/99", "12/31/99");

  reports::BeginReportRun(state);
  reports::EndOfRun(screen, state);

  // With no following day there is no file name to look for, so every entry is checked for the BG
  // prefix.
  for (const auto& file : std::filesystem::directory_iterator(".")) {
    EXPECT_NE(file.path().filename().string().substr(0, 2), "BG") << file.path();
  }
  EXPECT_FALSE(Exists("A1.TEM"));
  EXPECT_EQ(screen.RowText(11), Padded("FINANCIAL REPORTS COMPLETED", 80));
  EXPECT_EQ(screen.RowText(12),
            Padded("NO STARTING VALUES FILE WRITTEN - NO DAY FOLLOWS 12/31/99", 80));
}

// Closing, then the file: June's file starts July from zero revenues and the closed net amount
// in retained earnings.
TEST_F(EndOfRunTest, AfterClosingTheFileHoldsTheClosedBalances) {
  Prepare("04/01/87", "06/30/87");
  state.params.closeAccounts = 'Y';
  state.params.startingValuesSource = 'Z';

  // Closing has to come before EndOfRun, which writes the balances as it finds them.
  reports::CloseAccounts(screen, state);
  reports::BeginReportRun(state);
  reports::EndOfRun(screen, state);

  // The second value is retained earnings: closing moves the -640.5 of sales there and leaves
  // sales at 0, while checking keeps 640.5, so the balances still sum to zero.
  EXPECT_EQ(ReadStartingValues("BG070187.DAT"),
            (std::vector<double>{870701, -640.5, 0, 640.5, 0}));
  EXPECT_FALSE(Exists("JRL.TEM"));
}

}  // namespace
