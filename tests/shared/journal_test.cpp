/*
 * Drives a journal file of 18-byte records through storing, searching and unlinking entries, and
 * checks both the raw bytes and the two-way date chain. Each test opens a JournalFile and calls
 * InitialiseEmpty before it stores anything. TwoLines builds the usual input, and StoreEntry
 * returns the entry's header record number, which the later reads, searches and unlinks take as
 * their key. The variable lastStored is handed from one store to the next, because MF mode starts
 * its search there. Some tests rewrite the header or the links by hand to reach states that
 * ordinary storing would not give.
 */
#include "shared/journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "shared/mbf.h"
#include "support/file_bytes.h"
#include "temp_dir.h"

namespace shared {
namespace {

using JournalTest = shared_test::TempDirTest;

// A two-line entry (debit account 3, credit account 4) on `date`.
StoreInput TwoLines(double date, SearchMode mode, const std::string& amount = "100.00") {
  // The blank comment takes no records, so such an entry fills three: its header and two lines. In
  // a new journal these are records 2 to 4, the next entry takes 5 to 7, and so on. The counts
  // must agree with the lines or StoreEntry refuses the input.
  StoreInput in;
  in.date = date;
  // The last field is the number as typed text: four blanks are stored as 0 and "12  " as 12.
  in.lines = {{3, 'D', amount, "    "}, {4, 'C', amount, "12  "}};
  in.lineCount = 2;
  in.debitCount = 1;
  in.creditCount = 1;
  in.comments = {std::string(30, ' ')};
  in.commentLines = 1;
  in.mode = mode;
  return in;
}

// The chain walked backwards from lastEntry, in forward order, and checks of the header.
void ExpectChainSound(const JournalFile& j) {
  // DateOrder follows nextEntry and this walk follows prevEntry, so a link that is wrong in one
  // direction only shows up as a difference between the two lists.
  const JournalHeader h = j.ReadHeader();
  const std::vector<int> forward = j.DateOrder();
  std::vector<int> backward;
  // The size limit ends the walk if the prevEntry links form a loop. With three entries forward it
  // stops at four backward, and the comparison below then fails instead of the test hanging.
  for (int r = h.lastEntry; r != 0 && backward.size() <= forward.size(); r = j.ReadEntryHeader(r).prevEntry)
    backward.push_back(r);
  std::reverse(backward.begin(), backward.end());
  EXPECT_EQ(backward, forward);
  // An empty chain has no front or back to compare.
  if (!forward.empty()) {
    EXPECT_EQ(h.firstEntry, forward.front());
    EXPECT_EQ(h.lastEntry, forward.back());
  }
  // Equal dates are allowed here. Their storing order is checked by the tests that know it.
  for (std::size_t i = 1; i < forward.size(); ++i)
    EXPECT_LE(j.ReadEntryHeader(forward[i - 1]).date, j.ReadEntryHeader(forward[i]).date);
}

TEST_F(JournalTest, NewJournalBytes) {
  JournalFile j;
  j.Open();
  j.InitialiseEmpty(2);
  // Two records of 18 bytes: the header and an all-zero marker in record 2.
  std::string expected(36, '\0');
  expected[0] = 1;
  expected[2] = 2;
  expected[4] = 2;
  // The low byte of the deletion policy, the argument of InitialiseEmpty. It goes back to 0 when
  // the last entry is unlinked.
  expected[16] = 2;
  EXPECT_EQ(support::FileBytes(JournalFileName), expected);
  EXPECT_TRUE(j.DateOrder().empty());
}

TEST_F(JournalTest, FirstEntryOverwritesTheMarkerAndHasExactRecords) {
  JournalFile j;
  j.Open();
  j.InitialiseEmpty(1);
  int lastStored = 0;
  // The new file already has two records, yet the entry starts at 2 and not 3, because the marker
  // is replaced.
  EXPECT_EQ(j.StoreEntry(TwoLines(850115, SearchMode::LB, "1234.56"), lastStored), 2);
  EXPECT_EQ(lastStored, 2);
  const JournalHeader h = j.ReadHeader();
  // Header in record 2, debit in 3, credit in 4.
  EXPECT_EQ(h.lastRecord, 4);
  EXPECT_EQ(h.lastEntry, 2);
  EXPECT_EQ(h.firstEntry, 2);
  EXPECT_EQ(h.deletionPolicy, 1);
  const auto bytes = support::FileBytes(JournalFileName);
  ASSERT_EQ(bytes.size(), 4u * 18);
  const MbfBytes date = ToMbf(850115), amount = ToMbf(1234.56);
  // The record is 6 bytes of words, 8 bytes of date and 4 zero bytes, 18 in all. A lone entry has
  // no neighbour, so its links are 0.
  std::vector<unsigned char> header = {1, 0, 1, 0, 0, 0};
  header.insert(header.end(), date.begin(), date.end());
  header.insert(header.end(), {0, 0, 0, 0});
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 18, bytes.begin() + 36), header);
  // A line record is the account (2 bytes), the amount (8), the number (2) and the side as six
  // characters (6). "DEBIT" needs a trailing blank to fill its field; "CREDIT" fits exactly.
  std::vector<unsigned char> debit = {3, 0};
  debit.insert(debit.end(), amount.begin(), amount.end());
  debit.insert(debit.end(), {0, 0, 'D', 'E', 'B', 'I', 'T', ' '});
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 36, bytes.begin() + 54), debit);
  std::vector<unsigned char> credit = {4, 0};
  credit.insert(credit.end(), amount.begin(), amount.end());
  credit.insert(credit.end(), {12, 0, 'C', 'R', 'E', 'D', 'I', 'T'});
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 54, bytes.begin() + 72), credit);
}

TEST_F(JournalTest, LinesAreStoredDebitsFirstAndBlankSidesSkipped) {
  JournalFile j;
  j.Open();
  j.InitialiseEmpty(1);
  StoreInput in;
  in.date = 870315;
  // Account 6 has a blank side and takes no record. The lower-case 'c' of account 8 counts as a
  // credit, and its negative amount is kept as it is.
  in.lines = {{5, 'C', "30", ""}, {6, ' ', "99", ""}, {7, 'D', "10", "7"}, {8, 'c', "-20", ""},
              {9, 'D', "40", ""}, {10, 'D', "1", ""}};
  in.lineCount = 5;  // the sixth line is not looked at
  // These count only the lines within lineCount that have a side: 7 and 9 are debits, 5 and 8
  // credits. The debit of account 10 lies beyond lineCount and must not be counted.
  in.debitCount = 2;
  in.creditCount = 2;
  int lastStored = 0;
  const int h = j.StoreEntry(in, lastStored);
  const StoredEntry e = j.ReadEntry(h);
  ASSERT_EQ(e.lines.size(), 4u);
  // Within each side the input order stays: debits 7 and 9 come first, then credits 5 and 8.
  const int accounts[] = {7, 9, 5, 8};
  const double amounts[] = {10, 40, 30, -20};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(e.lines[static_cast<std::size_t>(i)].accountRecord, accounts[i]);
    EXPECT_EQ(e.lines[static_cast<std::size_t>(i)].amount, amounts[i]);
    EXPECT_EQ(e.lines[static_cast<std::size_t>(i)].side, i < 2 ? "DEBIT " : "CREDIT");
  }
  EXPECT_EQ(e.lines[0].number, 7);
  // Header in record 2 and four lines in 3 to 6, so the skipped line leaves no gap.
  EXPECT_EQ(j.ReadHeader().lastRecord, 6);
}

TEST_F(JournalTest, CountsThatDisagreeWithTheLinesAreRefusedBeforeWriting) {
  JournalFile j;
  j.Open();
  j.InitialiseEmpty(1);
  StoreInput in = TwoLines(850101, SearchMode::LB);
  // The input holds one debit line, so a count of 2 cannot be right.
  in.debitCount = 2;
  const auto before = support::FileBytes(JournalFileName);
  int lastStored = 0;
  EXPECT_THROW(j.StoreEntry(in, lastStored), EntryRefused);
  EXPECT_EQ(support::FileBytes(JournalFileName), before);
}

TEST_F(JournalTest, ADateThatIsNoCalendarDateIsRefusedBeforeWriting) {
  JournalFile j;
  j.Open();
  j.InitialiseEmpty(1);
  int lastStored = 0;
  // A valid entry first, so that each mode has a chain to search and MF has an entry to start
  // from.
  j.StoreEntry(TwoLines(850101, SearchMode::LB), lastStored);
  const auto before = support::FileBytes(JournalFileName);
  // Month 00, month 13, February 30, day 00, half a day, a century later, nothing, negative.
  for (double date : {850015.0, 851301.0, 850230.0, 850100.0, 850115.5, 1000101.0, 0.0, -850115.0}) {
    SCOPED_TRACE(date);
    // The refusal must not depend on which search the mode would run.
    for (SearchMode mode : {SearchMode::LB, SearchMode::FF, SearchMode::MF})
      EXPECT_THROW(j.StoreEntry(TwoLines(date, mode), lastStored), EntryRefused);
    EXPECT_EQ(support::FileBytes(JournalFileName), before);
  }
}

TEST_F(JournalTest, OnlyNonBlankCommentsAreStoredInHeadAndTail) {
  JournalFile j;
  j.Open();
  j.InitialiseEmpty(1);
  StoreInput in = TwoLines(850101, SearchMode::LB);
  const std::string first = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  const std::string third = "third line";
  in.comments = {first, std::string(30, ' '), third + std::string(20, ' ')};
  in.commentLines = 3;
  int lastStored = 0;
  const int h = j.StoreEntry(in, lastStored);
  const StoredEntry e = j.ReadEntry(h);
  // The blank middle comment is dropped, so the third one typed becomes the second one stored.
  EXPECT_EQ(e.header.commentCount, 2);
  EXPECT_EQ(e.comments, (std::vector<std::string>{first, third + std::string(20, ' ')}));
  // The header is record 2, the lines are 3 and 4, and each of the two comments takes two records,
  // 5 to 8.
  EXPECT_EQ(j.ReadHeader().lastRecord, 2 + 2 + 4);
  const auto bytes = support::FileBytes(JournalFileName);
  // Records are numbered from 1, so record n starts at byte (n - 1) * 18; record 5 starts at byte
  // 72.
  const auto record = [&](int n) { return std::string(bytes.begin() + (n - 1) * 18, bytes.begin() + n * 18); };
  EXPECT_EQ(record(5), "ABCDEFGHIJKLMNOPQR");
  // A comment has 30 characters: 18 go into the head record and 12 into the tail, which is filled
  // up with blanks.
  EXPECT_EQ(record(6), "STUVWXYZ0123      ");
  EXPECT_EQ(record(7), "third line        ");
  // The tail is written even when it is blank, so a stored comment takes two records whatever its
  // length.
  EXPECT_EQ(record(8), std::string(18, ' '));
}

TEST_F(JournalTest, BackwardStoringOrdersByDate) {
  JournalFile j;
  j.Open();
  j.InitialiseEmpty(1);
  int lastStored = 0;
  const int march = j.StoreEntry(TwoLines(850301, SearchMode::LB), lastStored);
  const int january = j.StoreEntry(TwoLines(850101, SearchMode::LB), lastStored);
  // February goes between two existing entries, so links on both sides have to change. The records
  // are 2 for March, 5 for January and 8 for February, while the chain runs 5, 8, 2.
  const int february = j.StoreEntry(TwoLines(850201, SearchMode::LB), lastStored);
  EXPECT_EQ(j.DateOrder(), (std::vector<int>{january, february, march}));
  const JournalHeader h = j.ReadHeader();
  EXPECT_EQ(h.firstEntry, january);
  EXPECT_EQ(h.lastEntry, march);
  // A link of 0 marks the end of the chain in either direction.
  EXPECT_EQ(j.ReadEntryHeader(january).prevEntry, 0);
  EXPECT_EQ(j.ReadEntryHeader(march).nextEntry, 0);
  ExpectChainSound(j);
}

TEST_F(JournalTest, SameDateEntriesKeepTheirStoringOrderInEveryMode) {
  for (SearchMode mode : {SearchMode::LB, SearchMode::FF, SearchMode::MF}) {
    SCOPED_TRACE(static_cast<int>(mode));
    JournalFile j;
    j.Open("SAME.DAT");
    j.InitialiseEmpty(1);
    int lastStored = 0;
    const int early = j.StoreEntry(TwoLines(850101, SearchMode::LB), lastStored);
    const int late = j.StoreEntry(TwoLines(850301, SearchMode::LB), lastStored);
    lastStored = early;  // MF starts from the entry stored before
    std::vector<int> same;
    for (int i = 0; i < 3; ++i) same.push_back(j.StoreEntry(TwoLines(850201, mode), lastStored));
    // A new entry goes behind those of the same date, whichever way the search came.
    EXPECT_EQ(j.DateOrder(), (std::vector<int>{early, same[0], same[1], same[2], late}));
    ExpectChainSound(j);
    // Each mode starts from a new file, so entries of the previous mode cannot affect the order.
    j.Close();
    DeleteFile("SAME.DAT");
  }
}

TEST_F(JournalTest, SearchesReportWhereTheyStopped) {
  JournalFile j;
  j.Open();
  j.InitialiseEmpty(1);
  int lastStored = 0;
  const int a = j.StoreEntry(TwoLines(850201, SearchMode::LB), lastStored);
  const int b = j.StoreEntry(TwoLines(850301, SearchMode::LB), lastStored);
  // The walk passes b, which is later than the date, and stops at a. The new entry belongs between
  // afterRecord and followingRecord.
  SearchResult r = j.SearchBackward(b, 850215);
  EXPECT_EQ(r.afterRecord, a);
  EXPECT_EQ(r.followingRecord, b);
  EXPECT_EQ(r.position, a);
  EXPECT_EQ(r.visitedDate, 850201);
  r = j.SearchBackward(b, 850101);  // before every entry
  EXPECT_EQ(r.afterRecord, a);
  // Position 0 means the walk ran off the front. Here afterRecord is still a, the last entry
  // visited, so on its own it does not tell that the place is before a.
  EXPECT_EQ(r.position, 0);
  r = j.SearchForward(a, 850215);
  EXPECT_EQ(r.afterRecord, a);
  EXPECT_EQ(r.followingRecord, b);
  r = j.SearchForward(a, 850101);
  EXPECT_EQ(r.afterRecord, a);
  // Again afterRecord is a although the date is earlier. The visited date, 850201 against 850101,
  // shows that the place is in front of it.
  EXPECT_EQ(r.visitedDate, 850201);
  r = j.SearchForward(a, 850401);
  EXPECT_EQ(r.afterRecord, b);
  // No entry follows the last one, hence 0.
  EXPECT_EQ(r.followingRecord, 0);
  // Forward from a later entry than the date: back one entry, then stop.
  r = j.SearchForward(b, 850215);
  EXPECT_EQ(r.afterRecord, a);
  EXPECT_EQ(r.followingRecord, b);
}

// Random dates stored with every mode end up in date order, equal dates in storing order;
// random deletions keep both directions of the chain in step.
TEST_F(JournalTest, RandomStoresAndDeletionsKeepTheChainSorted) {
  JournalFile j;
  j.Open();
  j.InitialiseEmpty(1);
  // The fixed seed makes a failing step repeatable.
  std::mt19937 rng(1987);
  // Twelve days for up to 300 entries give many equal dates, which is where ordering mistakes
  // would show.
  std::uniform_int_distribution<int> day(1, 12);
  std::vector<std::pair<double, int>> model;  // (date, header record) in chain order
  int lastStored = 0;
  for (int step = 0; step < 300; ++step) {
    if (!model.empty() && rng() % 4 == 0) {
      const std::size_t victim = rng() % model.size();
      const int current = j.UnlinkEntry(model[victim].second);
      model.erase(model.begin() + static_cast<long>(victim));
      if (model.empty()) {
        EXPECT_EQ(current, 2);
        lastStored = 0;
      } else {
        // After the erase, index victim holds the entry that followed. If the victim was the last,
        // the one before it becomes current: of three entries, removing index 1 gives 1, and
        // removing index 2 gives 1 as well.
        const std::size_t next = victim < model.size() ? victim : victim - 1;
        EXPECT_EQ(current, model[next].second);
      }
    } else {
      double date = 850100 + day(rng);
      SearchMode mode = rng() % 2 ? SearchMode::LB : SearchMode::FF;
      // MF continues a series: only forward from an entry that is still there, never earlier.
      const auto stored = std::find_if(model.begin(), model.end(),
                                       [&](const auto& m) { return m.second == lastStored; });
      // The entry in lastStored may have been deleted since. It is then not in the model, and the
      // mode stays LB or FF.
      if (stored != model.end() && rng() % 2) {
        mode = SearchMode::MF;
        // A drawn 850103 after an entry of 850107 is raised to 850107, as MF is not used to go
        // back in time.
        date = std::max(date, stored->first);
      }
      const int h = j.StoreEntry(TwoLines(date, mode), lastStored);
      // upper_bound gives the place behind all equal dates, the same rule the journal has to
      // follow.
      const auto place = std::upper_bound(model.begin(), model.end(), date,
                                          [](double d, const auto& m) { return d < m.first; });
      model.insert(place, {date, h});
    }
    std::vector<int> expected;
    for (const auto& m : model) expected.push_back(m.second);
    // ASSERT stops at the first wrong step, since each later step builds on this chain.
    ASSERT_EQ(j.DateOrder(), expected) << "step " << step;
  }
  ExpectChainSound(j);
}

TEST_F(JournalTest, UnlinkInTheMiddleAndAtBothEnds) {
  JournalFile j;
  j.Open();
  j.InitialiseEmpty(1);
  int lastStored = 0;
  std::vector<int> e;
  for (double d : {850101, 850201, 850301, 850401}) e.push_back(j.StoreEntry(TwoLines(d, SearchMode::LB), lastStored));
  // Taken before the unlinking, to show below that deleting entries does not give their records
  // back.
  const int lastRecord = j.ReadHeader().lastRecord;

  EXPECT_EQ(j.UnlinkEntry(e[1]), e[2]);  // middle: the next becomes current
  EXPECT_TRUE(j.ReadEntryHeader(e[1]).IsDeleted());
  EXPECT_EQ(j.ReadEntryHeader(e[1]).date, 850201);  // its records stay
  EXPECT_EQ(j.ReadEntryHeader(e[0]).nextEntry, e[2]);
  EXPECT_EQ(j.ReadEntryHeader(e[2]).prevEntry, e[0]);

  EXPECT_EQ(j.UnlinkEntry(e[3]), e[2]);  // last: the previous becomes current
  EXPECT_EQ(j.ReadHeader().lastEntry, e[2]);
  EXPECT_EQ(j.ReadEntryHeader(e[2]).nextEntry, 0);

  // With e[1] and e[3] gone, e[2] is the only one left and must become both first and last.
  EXPECT_EQ(j.UnlinkEntry(e[0]), e[2]);  // first
  const JournalHeader h = j.ReadHeader();
  EXPECT_EQ(h.firstEntry, e[2]);
  EXPECT_EQ(h.lastEntry, e[2]);
  EXPECT_EQ(h.lastRecord, lastRecord);
  EXPECT_EQ(j.ReadEntryHeader(e[2]).prevEntry, 0);
  EXPECT_EQ(j.DateOrder(), (std::vector<int>{e[2]}));
  EXPECT_THROW(j.UnlinkEntry(e[1]), FileError);  // already deleted
}

TEST_F(JournalTest, UnlinkingTheOnlyEntryResetsTheJournal) {
  JournalFile j;
  j.Open();
  j.InitialiseEmpty(2);
  int lastStored = 0;
  const int first = j.StoreEntry(TwoLines(850101, SearchMode::LB), lastStored);
  const int second = j.StoreEntry(TwoLines(850201, SearchMode::LB), lastStored);
  j.UnlinkEntry(first);
  // The return value is 2 although no entry is left: it is the record where the next one will go.
  EXPECT_EQ(j.UnlinkEntry(second), 2);
  const auto bytes = support::FileBytes(JournalFileName);
  // Only the first two records are reset. The second entry's header in record 5 stays and can
  // still be read as deleted.
  std::vector<unsigned char> expectedStart(36, 0);
  expectedStart[0] = 1;
  expectedStart[2] = 2;
  expectedStart[4] = 2;  // the policy word is 0 now
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 36), expectedStart);
  EXPECT_TRUE(j.ReadEntryHeader(second).IsDeleted());
  EXPECT_TRUE(j.DateOrder().empty());
  // The next entry is written from record 2 again.
  EXPECT_EQ(j.StoreEntry(TwoLines(850301, SearchMode::FF), lastStored), 2);
  EXPECT_EQ(j.DateOrder(), (std::vector<int>{2}));
}

TEST_F(JournalTest, AnEntryBeyondTheLastRecordNumberIsRefused) {
  JournalFile j;
  j.Open();
  j.InitialiseEmpty(1);
  int lastStored = 0;
  j.StoreEntry(TwoLines(850101, SearchMode::LB), lastStored);  // records 2-4
  JournalHeader h = j.ReadHeader();
  // An entry needs three records, so even from MaxRecordNumber - 2 it would end one past the
  // limit.
  for (int lastRecord : {MaxRecordNumber - 2, MaxRecordNumber - 1, MaxRecordNumber}) {
    SCOPED_TRACE(lastRecord);
    h.lastRecord = static_cast<std::int16_t>(lastRecord);
    // Setting lastRecord by hand reaches the limit without storing thousands of entries.
    j.WriteHeader(h);
    const auto full = support::FileBytes(JournalFileName);
    EXPECT_THROW(j.StoreEntry(TwoLines(850201, SearchMode::LB), lastStored), JournalFull);
    EXPECT_EQ(support::FileBytes(JournalFileName), full);
  }
  // The three records are then MaxRecordNumber - 2, - 1 and MaxRecordNumber itself.
  h.lastRecord = MaxRecordNumber - 3;
  j.WriteHeader(h);
  // Exactly up to the last record fits.
  EXPECT_EQ(j.StoreEntry(TwoLines(850201, SearchMode::LB), lastStored), MaxRecordNumber - 2);
  EXPECT_EQ(j.ReadHeader().lastRecord, MaxRecordNumber);
}

TEST_F(JournalTest, ALoopingDateChainGivesAnErrorNotAHang) {
  JournalFile j;
  j.Open();
  j.InitialiseEmpty(1);
  int lastStored = 0;
  const int a = j.StoreEntry(TwoLines(850101, SearchMode::LB), lastStored);
  const int b = j.StoreEntry(TwoLines(850201, SearchMode::LB), lastStored);
  EntryHeaderRecord eb = j.ReadEntryHeader(b);
  eb.nextEntry = static_cast<std::int16_t>(a);  // b -> a -> b -> ...
  j.WriteEntryHeader(b, eb);
  EntryHeaderRecord ea = j.ReadEntryHeader(a);
  ea.prevEntry = static_cast<std::int16_t>(b);
  j.WriteEntryHeader(a, ea);
  EXPECT_THROW(j.DateOrder(), FileError);
  // The date is later than every entry, so no date in the loop can end the search. The backward
  // search below uses an earlier date for the same reason.
  EXPECT_THROW(j.SearchForward(a, 860101), FileError);
  EXPECT_THROW(j.SearchBackward(b, 840101), FileError);
  EXPECT_THROW(j.StoreEntry(TwoLines(860101, SearchMode::FF), lastStored), FileError);
  // A link past lastRecord is an error as well.
  eb.nextEntry = 500;
  // This replaces the loop with a chain from a to b to 500, while the two entries end at record 7.
  j.WriteEntryHeader(b, eb);
  EXPECT_THROW(j.DateOrder(), FileError);
}

}  // namespace
}  // namespace shared

namespace shared {
namespace {

// Every entry reachable forward from firstEntry and backward from lastEntry, each walk
// bounded; a walk that fails counts as damage.
}  // namespace
}  // namespace shared
