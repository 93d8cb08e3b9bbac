// Every change to ACCOUNTS.DAT and JOURNAL.DAT reaches the disk all or nothing: a crash after
// any operation leaves the books as before or as after the change once they are opened again, a
// full disk at any operation leaves them as before at once (but for the directory's sync after
// the change stood: the change stays and the error says so), and a rollback file cut short is
// never applied.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "crash_harness.h"
#include "shared/accounts.h"
#include "shared/journal.h"
#include "temp_dir.h"

namespace shared {
namespace {

class AllOrNothing : public shared_test::TempDirTest {
 protected:
  void TearDown() override {
    disk::FailAfter(-1);
    disk::FailOnce(0, 0);
    shared_test::TempDirTest::TearDown();
  }
};

StoreInput TwoLines(double date, SearchMode mode) {
  StoreInput in;
  in.date = date;
  in.lines = {{3, 'D', "10.50", "7"}, {4, 'C', "10.50", ""}};
  in.lineCount = 2;
  in.debitCount = 1;
  in.creditCount = 1;
  in.comments = {"A COMMENT OF THIRTY CHARACTERS"};
  in.commentLines = 1;
  in.mode = mode;
  return in;
}

// The journal walks the same both ways, in date order, with its header's ends.
void ExpectJournalSound() {
  if (!FileExists(JournalFileName)) return;
  JournalFile j;
  j.Open(JournalFileName, RecordFile::Mode::ReadOnly);
  const JournalHeader h = j.ReadHeader();
  const std::vector<int> forward = j.DateOrder();
  std::vector<int> backward;
  if (!forward.empty()) {
    for (int r = h.lastEntry; r != 0 && backward.size() <= forward.size(); r = j.ReadEntryHeader(r).prevEntry)
      backward.insert(backward.begin(), r);
    EXPECT_EQ(h.firstEntry, forward.front());
  }
  EXPECT_EQ(backward, forward);
  for (std::size_t i = 1; i < forward.size(); ++i)
    EXPECT_LE(j.ReadEntryHeader(forward[i - 1]).date, j.ReadEntryHeader(forward[i]).date);
  for (int r : forward) EXPECT_FALSE(j.ReadEntryHeader(r).IsDeleted()) << r;
}

// The code chain walks every account once, in code order.
void ExpectChartSound() {
  if (!FileExists(AccountsFileName)) return;
  AccountsFile a;
  a.Open(AccountsFileName, RecordFile::Mode::ReadOnly);
  if (a.ReadHeader().lastRecord == 0) return;  // still new
  const std::vector<int> chain = a.ChainOrder();
  EXPECT_EQ(static_cast<int>(chain.size()), a.ReadHeader().lastRecord - 1);
  for (std::size_t i = 1; i < chain.size(); ++i)
    EXPECT_LT(CompareCodes(a.ReadAccount(chain[i - 1]).code, a.ReadAccount(chain[i]).code), 0);
}

crash_test::Files JournalOf(const std::vector<double>& dates, std::vector<int>* headers = nullptr) {
  JournalFile j;
  j.Open();
  j.InitialiseEmpty(1);
  int lastStored = 0;
  for (double d : dates) {
    const int h = j.StoreEntry(TwoLines(d, SearchMode::LB), lastStored);
    if (headers) headers->push_back(h);
  }
  j.Close();
  return crash_test::Snapshot();
}

struct Kind {
  std::string name;
  std::function<crash_test::Files()> books;  // made in the current directory
  std::function<void()> change;              // opens the files as a program would
  std::function<void()> sound;
};

std::vector<Kind> Kinds() {
  std::vector<Kind> kinds;
  const auto store = [](double date, SearchMode mode) {
    return [date, mode] {
      JournalFile j;
      j.Open();
      int lastStored = j.ReadHeader().lastEntry;
      j.StoreEntry(TwoLines(date, mode), lastStored);
    };
  };
  kinds.push_back({"store into an empty journal", [] { return JournalOf({}); },
                   store(850201, SearchMode::LB), ExpectJournalSound});
  kinds.push_back({"store first", [] { return JournalOf({850201, 850301}); },
                   store(850101, SearchMode::LB), ExpectJournalSound});
  kinds.push_back({"store between", [] { return JournalOf({850101, 850301}); },
                   store(850201, SearchMode::FF), ExpectJournalSound});
  kinds.push_back({"store last", [] { return JournalOf({850101, 850201}); },
                   store(850301, SearchMode::MF), ExpectJournalSound});
  kinds.push_back({"a series of twelve copies in one change", [] { return JournalOf({850101, 851231}); },
                   [] {
                     JournalFile j;
                     j.Open();
                     Change change(j.File());
                     int lastStored = 0;
                     j.StoreEntry(TwoLines(850115, SearchMode::FF), lastStored);
                     for (int m = 2; m <= 12; ++m) j.StoreEntry(TwoLines(850015 + 100 * m, SearchMode::MF), lastStored);
                     change.Commit();
                   },
                   ExpectJournalSound});
  for (int victim : {0, 1, 2}) {
    kinds.push_back({"delete entry " + std::to_string(victim + 1) + " of three",
                     [] { return JournalOf({850101, 850201, 850301}); },
                     [victim] {
                       JournalFile j;
                       j.Open();
                       j.UnlinkEntry(j.DateOrder()[static_cast<std::size_t>(victim)]);
                     },
                     ExpectJournalSound});
  }
  kinds.push_back({"delete the only entry", [] {
                     std::vector<int> h;
                     crash_test::Files files = JournalOf({850101, 850201}, &h);
                     JournalFile j;
                     j.Open();
                     j.UnlinkEntry(h[0]);
                     return crash_test::Snapshot();
                   },
                   [] {
                     JournalFile j;
                     j.Open();
                     j.UnlinkEntry(j.ReadHeader().firstEntry);
                   },
                   ExpectJournalSound});
  // A new file is first created empty (one step that either happened or not), then initialised.
  kinds.push_back({"a new journal", [] { return crash_test::Files{{"JOURNAL.DAT", {}}}; },
                   [] {
                     JournalFile j;
                     j.Open();
                     j.InitialiseEmpty(2);
                   },
                   ExpectJournalSound});
  const auto chart = [] {
    AccountsFile a;
    a.Open();
    a.InitialiseIfNew();
    a.AddAccount("B", "CA", "Bank", ' ', 0, 0);
    a.AddAccount("X", "EX", "Expenses", ' ', 0, 0);
    a.Close();
    return crash_test::Snapshot();
  };
  for (const char* code : {"A", "M", "Z"}) {
    kinds.push_back({std::string("add account ") + code, chart,
                     [code] {
                       AccountsFile a;
                       a.Open();
                       a.AddAccount(code, "CA", "New account", ' ', 0, 0);
                     },
                     ExpectChartSound});
  }
  kinds.push_back({"a new chart", [] { return crash_test::Files{{"ACCOUNTS.DAT", {}}}; },
                   [] {
                     AccountsFile a;
                     a.Open();
                     a.InitialiseIfNew();
                   },
                   ExpectChartSound});
  return kinds;
}

TEST_F(AllOrNothing, ACrashAtEveryOperationLeavesTheBooksBeforeOrAfter) {
  int points = 0;
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    crash_test::Put({});
    const crash_test::Files start = kind.books();
    crash_test::Put(start);
    const crash_test::Outcome outcome = crash_test::EveryCrashPoint(start, kind.change, kind.sound);
    EXPECT_GT(outcome.endedBefore, 0);
    EXPECT_GT(outcome.endedAfter, 0);
    points += outcome.points;
    RecordProperty(std::string("crash points: ") + kind.name, outcome.points);
  }
  EXPECT_GT(points, 100);
  RecordProperty("crashPoints", points);
}

TEST_F(AllOrNothing, AFullDiskAtEveryOperationLeavesTheBooksAsBeforeOrSaysTheyStand) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    crash_test::Put({});
    const crash_test::Files start = kind.books();
    crash_test::Put(start);
    const crash_test::Outcome outcome = crash_test::EveryFullDiskPoint(start, kind.change);
    EXPECT_GT(outcome.endedBefore, 2);
    // The last operation, the directory's sync after the rollback file went: the change stands.
    EXPECT_GT(outcome.endedAfter, 0);
  }
}

// After a failed change the file in memory is as before it too, and the next change goes in.
TEST_F(AllOrNothing, AFailedChangeLeavesTheFileInMemoryAsBeforeAndUsable) {
  JournalOf({850101, 850301});
  JournalFile j;
  j.Open();
  const Bytes before = j.File().Image();
  int lastStored = 0;
  disk::FailOnce(4, ENOSPC);  // a data write of the store
  EXPECT_THROW(j.StoreEntry(TwoLines(850201, SearchMode::LB), lastStored), FileError);
  EXPECT_EQ(j.File().Image(), before);
  EXPECT_FALSE(FileExists("JOURNAL.RBK"));
  j.StoreEntry(TwoLines(850201, SearchMode::LB), lastStored);
  EXPECT_EQ(j.DateOrder().size(), 3u);
  j.Close();
  ExpectJournalSound();

  // A file that is created by its first change, and cannot be: the change is given up, and
  // the next one creates it.
  RecordFile f;
  f.Open("NEW.DAT", 4, RecordFile::Mode::ReadWrite, false);
  disk::FailOnce(1, ENOSPC);
  {
    Change change(f);
    f.Write(1, {1, 1, 1, 1});
    EXPECT_THROW(change.Commit(), FileError);
  }
  EXPECT_FALSE(f.InChange());
  EXPECT_FALSE(FileExists("NEW.DAT"));
  f.Write(1, {2, 2, 2, 2});
  f.Close();
  EXPECT_EQ(FileLength("NEW.DAT"), 4);
}

// A rollback file that was cut short, or is not one at all, was never followed by a write to
// the data file: it is removed and the file left as it is. A whole one is applied.
TEST_F(AllOrNothing, OnlyAWholeRollbackFileIsApplied) {
  const crash_test::Files start = JournalOf({850101});
  JournalFile j;
  j.Open();
  j.File().BeginChange();
  int lastStored = 0;
  j.StoreEntry(TwoLines(850201, SearchMode::LB), lastStored);
  // Stop right after the rollback file is synced: create, write, sync.
  disk::FailAfter(4);
  EXPECT_THROW(j.File().CommitChange(), FileError);
  disk::FailAfter(-1);
  const crash_test::Files crashed = crash_test::Snapshot();
  ASSERT_EQ(crashed.count("JOURNAL.RBK"), 1u);
  const std::vector<unsigned char> whole = crashed.at("JOURNAL.RBK");
  for (std::size_t cut : {std::size_t{0}, std::size_t{7}, whole.size() / 2, whole.size() - 1}) {
    SCOPED_TRACE(cut);
    crash_test::Files torn = crashed;
    torn["JOURNAL.RBK"].resize(cut);
    crash_test::Put(torn);
    EXPECT_FALSE(RestoreFromRollback(JournalFileName, JournalRecordLength));
    crash_test::Files expected = torn;
    expected.erase("JOURNAL.RBK");
    EXPECT_EQ(crash_test::Snapshot(), expected);
  }
  crash_test::Files wrong = crashed;
  wrong["JOURNAL.RBK"][whole.size() / 2] ^= 1;
  crash_test::Put(wrong);
  EXPECT_FALSE(RestoreFromRollback(JournalFileName, JournalRecordLength));
  // A whole file, its checksum right, whose old length is more than 32,767 records can be:
  // not applied, and the data file is never grown to it.
  crash_test::Files huge = crashed;
  std::vector<unsigned char>& rbk = huge["JOURNAL.RBK"];
  for (int i = 0; i < 8; ++i) rbk[12 + i] = static_cast<unsigned char>((1ull << 42) >> (8 * i));
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a of all but the last 8 bytes
  for (std::size_t i = 0; i + 8 < rbk.size(); ++i) hash = (hash ^ rbk[i]) * 1099511628211ull;
  for (int i = 0; i < 8; ++i) rbk[rbk.size() - 8 + i] = static_cast<unsigned char>(hash >> (8 * i));
  crash_test::Put(huge);
  EXPECT_FALSE(RestoreFromRollback(JournalFileName, JournalRecordLength));
  EXPECT_EQ(FileLength(JournalFileName), static_cast<long long>(crashed.at("JOURNAL.DAT").size()));
  // The whole file, after the data file was written in part (its new last record only).
  crash_test::Files partial = crashed;
  partial["JOURNAL.DAT"].resize(partial["JOURNAL.DAT"].size() + 18, 0x55);
  crash_test::Put(partial);
  EXPECT_TRUE(RestoreFromRollback(JournalFileName, JournalRecordLength));
  EXPECT_EQ(crash_test::Snapshot(), start);
}

// A data or rollback file longer than any such file can be is damaged: refused before it is
// read into memory, and left as it is.
TEST_F(AllOrNothing, AFileLongerThanAnySuchFileIsRefusedUnread) {
  JournalOf({850101});
  for (const char* name : {"JOURNAL.DAT", "JOURNAL.RBK"}) {
    SCOPED_TRACE(name);
    const crash_test::Files start = crash_test::Snapshot();
    std::fclose(std::fopen(name, "ab"));
    ASSERT_EQ(truncate(name, 1LL << 40), 0);  // sparse: takes no room on the disk
    try {
      if (std::string(name) == "JOURNAL.DAT") {
        JournalFile j;
        j.Open();
      } else {
        RestoreFromRollback(JournalFileName, JournalRecordLength);
      }
      ADD_FAILURE() << "read a file of 1 TiB";
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string(name) + ": damaged file: it holds 1099511627776 bytes"),
                std::string::npos)
          << e.what();
    }
    EXPECT_EQ(FileLength(name), 1LL << 40);
    crash_test::Put(start);
    std::remove("JOURNAL.RBK");
  }
}

TEST_F(AllOrNothing, AFileWithAnInterruptedChangeIsNotOpenedUntilItIsUndone) {
  JournalOf({850101});
  crash_test::Files files = crash_test::Snapshot();
  files["JOURNAL.RBK"] = {1, 2, 3};
  crash_test::Put(files);
  JournalFile j;
  try {
    j.Open();
    FAIL() << "opened a file whose change was not undone";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("JOURNAL.RBK"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace shared
