// Every change korvat1 makes from its screens reaches the books all or nothing: the disk stops
// (or fills up) at every operation of storing an entry, a series, a deletion, an account added
// with its group count and contra pairing, a rename that moves an account and its group, and an
// account created from the entry form. Opened again, the books are exactly as before or after
// the change, and sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "books/korvat1.h"
#include "console/test_console.h"
#include "crash_harness.h"
#include "shared/disk.h"
#include "shared/invariants.h"
#include "support/keys.h"
#include "support/temp_dir.h"

namespace {

std::string AccountKeys(const std::string& code, const std::string& type,
                        const std::string& description, const std::string& group = "",
                        const std::string& reference = "") {
  return code + "\t" + type + "\t" + description + "\t" + group + "\t" + reference + "\t";
}

struct Line {
  std::string account, side, amount;
};

std::string EntryKeys(const std::string& date, const std::vector<Line>& lines,
                      const std::string& comment = "") {
  std::string keys = date + "\t";
  for (const Line& l : lines) keys += l.account + "\t" + l.side + "\t" + l.amount + "\t\t";
  if (!comment.empty()) keys += "^" + comment;
  return keys + "!";
}

// Runs korvat1 over the whole script. A run that ends on an error of the disk throws it again,
// as the program's own end with the error on its screen.
void RunKorvat1Keys(const std::string& keys) {
  console::TestConsole con;
  con.SetPollTakesKeys(false);
  support::TypeKeys(con, keys);
  console::Screen screen(con);
  if (books::RunKorvat1(screen) == 0) return;
  // The error runs on over the rows it needs: the screen's rows joined give it back whole.
  std::string said = screen.RowText(1) + screen.RowText(2) + screen.RowText(3);
  said.erase(said.find_last_not_of(' ') + 1);
  throw shared::FileError(said);
}

void ExpectSound() {
  const shared::BooksCheck check =
      shared::CheckBooks(shared::disk::ReadFile("ACCOUNTS.DAT", 1LL << 30).value_or(shared::Bytes{}),
                         shared::disk::ReadFile("JOURNAL.DAT", 1LL << 30).value_or(shared::Bytes{}),
                         shared::CheckDepth::Full);
  EXPECT_TRUE(check.problems.empty()) << check.problems.front();
}

const std::string Leave = "\x1b\x1b\x1b";

// A chart with groups and a contra pair, and a few entries.
crash_test::Files Books() {
  RunKorvat1Keys(" c\rd\r U\rA\r" + AccountKeys("CASH", "CA", "Cash") +
      AccountKeys("BANK", "CA", "Banks", "****") + AccountKeys("BNK1", "CA", "First bank", "BANK") +
      AccountKeys("SAVE", "CA", "Savings", "****") + AccountKeys("EQP", "NA", "Equipment") +
      AccountKeys("SALE", "RV", "Sales") + Leave);
  RunKorvat1Keys(" J\ri\r" + EntryKeys("02/01/87", {{"BNK1", "D", "10"}, {"CASH", "C", "10"}}, "First") +
      "i\r" + EntryKeys("03/01/87", {{"CASH", "D", "5"}, {"SALE", "C", "5"}}) + "i\r" + Leave);
  return crash_test::Snapshot();
}

struct Kind {
  const char* name;
  std::string keys;
};

std::vector<Kind> Kinds() {
  return {
      {"an entry stored once",
       " J\ri\r" + EntryKeys("02/15/87", {{"CASH", "D", "7.25"}, {"SALE", "C", "7.25"}}) + "i\r" + Leave},
      {"a monthly series of twelve",
       " J\ri\r" + EntryKeys("01/15/87", {{"CASH", "D", "1"}, {"SALE", "C", "1"}}, "Rent") +
           "m\r01/15/87\t12/15/87\r" + Leave},
      {"an entry deleted", " J\rm\rb\r\rx\r" + Leave},
      {"an account added into a group", " U\rA\r" + AccountKeys("BNK2", "CA", "Second bank", "BANK") + Leave},
      {"a contra account added", " U\rA\r" + AccountKeys("DEP", "CN", "Depreciation", "", "EQP") + Leave},
      {"a posted member renamed to another place and moved to another group",
       " U\rM\rBNK1\t<ABK1\t\t\tSAVE\t\t" + Leave},
      {"an account created from the entry form",
       " J\ri\r" + EntryKeys("04/01/87", {{"NEWA", "D", "1"}, {"SALE", "C", "1"}}) +
           "n\rca\rFrom the journal\r\x1b" + Leave},
  };
}

class AllOrNothingScreens : public ::testing::Test {
 protected:
  void TearDown() override {
    shared::disk::FailAfter(-1);
    shared::disk::FailOnce(0, 0);
  }
  support::InTempDir dir;
};

TEST_F(AllOrNothingScreens, ACrashAtEveryOperationLeavesTheBooksBeforeOrAfter) {
  const crash_test::Files start = Books();
  int points = 0;
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    const crash_test::Outcome outcome =
        crash_test::EveryCrashPoint(start, [&] { RunKorvat1Keys(kind.keys); }, ExpectSound);
    EXPECT_GT(outcome.endedBefore, 0);
    EXPECT_GT(outcome.endedAfter, 0);
    points += outcome.points;
    RecordProperty(std::string("crash points: ") + kind.name, outcome.points);
  }
  EXPECT_GT(points, 40);
}

TEST_F(AllOrNothingScreens, AFullDiskAtEveryOperationLeavesTheBooksAsBeforeOrSaysTheyStand) {
  const crash_test::Files start = Books();
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    const crash_test::Outcome outcome = crash_test::EveryFullDiskPoint(start, [&] { RunKorvat1Keys(kind.keys); });
    EXPECT_GT(outcome.endedBefore, 2);
    EXPECT_GT(outcome.endedAfter, 0);
  }
}

// The program shows the disk's error, naming the file and the system's reason, and ends.
TEST_F(AllOrNothingScreens, AFullDiskIsReportedWithTheFileAndTheReason) {
  const crash_test::Files start = Books();
  console::TestConsole con;
  con.SetPollTakesKeys(false);
  support::TypeKeys(con, Kinds()[1].keys);
  console::Screen screen(con);
  shared::disk::FailOnce(5, ENOSPC);  // the first write to the journal itself
  EXPECT_EQ(books::RunKorvat1(screen), 1);
  EXPECT_EQ(screen.RowText(1).rfind("JOURNAL.DAT: cannot write: No space left on device", 0), 0u)
      << screen.RowText(1);
  shared::disk::FailOnce(0, 0);
  EXPECT_EQ(crash_test::Snapshot(), start);
}

// A series is one change: interrupted anywhere, it is in the journal whole or not at all.
TEST_F(AllOrNothingScreens, AnInterruptedSeriesLeavesAllOrNoneOfItsCopies) {
  const crash_test::Files start = Books();
  for (int k : {3, 5, 7}) {
    SCOPED_TRACE(k);
    crash_test::Put(start);
    shared::disk::FailAfter(k);
    EXPECT_THROW(RunKorvat1Keys(Kinds()[1].keys), shared::FileError);
    shared::disk::FailAfter(-1);
    crash_test::Restart();
    shared::JournalFile journal;
    journal.Open(shared::JournalFileName, shared::RecordFile::Mode::ReadOnly);
    const std::size_t entries = journal.DateOrder().size();
    EXPECT_TRUE(entries == 2 || entries == 14) << entries;
  }
}

}  // namespace
