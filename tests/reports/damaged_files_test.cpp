// Damaged data files end the run with a message naming the file: never a hang or a crash,
// and no working file left behind.
#include <functional>

#include "crash_harness.h"
#include "run_support.h"

namespace {

using rtest::Book;
using rtest::Exists;
using rtest::ProgramRun;

class DamagedFilesTest : public rtest::InTempDir {};

// Record numbers of what BuildBook writes: the first four belong to the accounts file, e1 to e3
// are the entries' header records in the journal.
struct Records {
  int cash, group, member, sale;
  int e1, e2, e3;
};

// The entries are dated in ascending order, so the date chain runs e1, e2, e3. The book is
// destroyed on return, before a caller opens the files to damage them.
Records BuildBook() {
  Book b;
  Records r;
  r.cash = b.Account("CASH", "CA", "Cash");
  r.group = b.Account("BANK", "CA", "Banks", '*', 1);
  r.member = b.Account("BNK1", "CA", "First bank", '#', r.group);
  r.sale = b.Account("SALE", "RV", "Sales");
  r.e1 = b.Entry(870301, {{r.cash, 'D', "1"}, {r.sale, 'C', "1"}});
  r.e2 = b.Entry(870302, {{r.member, 'D', "2"}, {r.sale, 'C', "2"}}, {"A COMMENT"});
  r.e3 = b.Entry(870303, {{r.cash, 'D', "3"}, {r.sale, 'C', "3"}});
  return r;
}

// Changes one entry header: its other fields are written back as read, and the entry's lines are
// not touched. The journal object is local, so it is gone before the program runs on the file.
void ChangeEntry(int record, const std::function<void(shared::EntryHeaderRecord&)>& change) {
  shared::JournalFile journal;
  journal.Open();
  shared::EntryHeaderRecord entry = journal.ReadEntryHeader(record);
  change(entry);
  journal.WriteEntryHeader(record, entry);
}

TEST_F(DamagedFilesTest, RunEndsWithAMessageNamingTheFile) {
  struct Case {
    const char* name;
    std::function<void(const Records&)> damage;
    const char* keys;  // menu choice; the period is 03/01/87 to 03/31/87
    const char* file;  // the file the message names
  };
  // The second loop runs e2, e3, e2 and leaves out e1, so a check that only watches for the first
  // entry would miss it. Record 1 is inside the file but is no entry. debitCount 15 with one
  // credit makes 16 lines. creditCount -1 with one debit adds up to 0, so checking only the sum of
  // the counts would not be enough.
  const Case cases[] = {
      {"date chain loops",
       [](const Records& r) { ChangeEntry(r.e3, [&](auto& e) { e.nextEntry = r.e1; }); }, "A\r",
       "JOURNAL.DAT"},
      {"date chain loops, journal only",
       [](const Records& r) { ChangeEntry(r.e3, [&](auto& e) { e.nextEntry = r.e2; }); }, "J\r\r",
       "JOURNAL.DAT"},
      {"date chain names a record beyond the file",
       [](const Records& r) { ChangeEntry(r.e2, [](auto& e) { e.nextEntry = 900; }); }, "J\r\r",
       "JOURNAL.DAT"},
      {"date chain names the header record",
       [](const Records& r) { ChangeEntry(r.e2, [](auto& e) { e.nextEntry = 1; }); }, "J\r\r",
       "JOURNAL.DAT"},
      {"more than 15 lines",
       [](const Records& r) { ChangeEntry(r.e2, [](auto& e) { e.debitCount = 15; }); }, "J\r\r",
       "JOURNAL.DAT"},
      {"more than 3 comments",
       [](const Records& r) { ChangeEntry(r.e2, [](auto& e) { e.commentCount = 4; }); }, "B\r\r",
       "JOURNAL.DAT"},
      {"negative count",
       [](const Records& r) { ChangeEntry(r.e1, [](auto& e) { e.creditCount = -1; }); }, "J\r\r",
       "JOURNAL.DAT"},
      {"line names an account beyond the accounts file",
       [](const Records& r) {
         // Writes the encoded line straight through File() to put the impossible account 99 in; e3
         // + 2 lies behind the entry's header record, among its lines.
         shared::JournalFile journal;
         journal.Open();
         shared::EntryLineRecord line = journal.ReadLine(r.e3 + 2);
         line.accountRecord = 99;
         journal.File().Write(r.e3 + 2, line.Encode());
       },
       "J\r\r", "JOURNAL.DAT"},
      {"member names a group beyond the file",
       [](const Records& r) {
         shared::AccountsFile accounts;
         accounts.Open();
         shared::AccountRecord member = accounts.ReadAccount(r.member);
         member.groupLink = 77;
         accounts.WriteAccount(r.member, member);
       },
       "B\r\r", "ACCOUNTS.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one directory, so it is emptied first: files left by an earlier case must
    // not change the result.
    for (const auto& e : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(e);
    const Records r = BuildBook();
    c.damage(r);
    const std::string journalBefore = rtest::ReadBytes("JOURNAL.DAT");
    const std::string accountsBefore = rtest::ReadBytes("ACCOUNTS.DAT");
    ProgramRun run;
    run.con.Type(std::string(" ") + c.keys + "T\r03/01/87\rZ\r03/31/87\r\r\r\r");
    run.Go();
    // scriptEnded tells that the run asked for more keys than were typed; here that would mean the
    // program went on instead of stopping at the damage.
    ASSERT_FALSE(run.scriptEnded);
    EXPECT_EQ(run.status, 1);
    // rfind with position 0 can match only at the start of the row, so this is a starts-with test.
    EXPECT_EQ(run.Row(1).rfind(std::string(c.file) + ": damaged file: ", 0), 0u) << run.Row(1);
    EXPECT_EQ(run.screen.At(1, 1).color, console::ColorPair::Normal);
    for (int row = 3; row <= 25; ++row) EXPECT_EQ(run.Row(row), std::string(80, ' '));
    EXPECT_FALSE(Exists("A1.TEM"));
    EXPECT_FALSE(Exists("J.TEM"));
    EXPECT_FALSE(Exists("JRL.TEM"));
    EXPECT_EQ(rtest::ReadBytes("JOURNAL.DAT"), journalBefore);
    EXPECT_EQ(rtest::ReadBytes("ACCOUNTS.DAT"), accountsBefore);
  }
}

// The begin date lies after all three entries, so the search for it finds no entry to stop at and
// must notice the loop itself.
TEST_F(DamagedFilesTest, LoopMetWhileLookingForTheBeginDate) {
  const Records r = BuildBook();
  ChangeEntry(r.e3, [&](auto& e) { e.nextEntry = r.e1; });
  ProgramRun run;
  run.con.Type(" J\r\rT\r04/01/87\r");
  run.Go();
  ASSERT_FALSE(run.scriptEnded);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.Row(1).rfind("JOURNAL.DAT: damaged file: the date chain loops", 0), 0u)
      << run.Row(1);
}

// CASH follows postings 1, 2, 1 and so on without an end, while SALE starts at 3 with only two
// written. Both must throw, so the chain is tested for repeats and for its range.
TEST_F(DamagedFilesTest, PostingChainThatLoopsOrLeavesTheFile) {
  const Records r = BuildBook();
  reports::AccountWorkFile work;
  work.Create(5);
  reports::PostingFile postings;
  postings.Create();
  reports::PostingRecord p;
  p.nextPosting = 2;
  postings.Write(1, p);
  p.nextPosting = 1;
  postings.Write(2, p);
  reports::AccountWorkRecord w;
  w.firstPosting = 1;
  w.lastPosting = 2;
  w.postingCount = 2;
  work.Write(r.cash, w);
  w.firstPosting = 3;  // beyond the two postings written
  work.Write(r.sale, w);
  for (int account : {r.cash, r.sale}) {
    try {
      reports::PostingChain(work, postings, account, 2);
      ADD_FAILURE() << "no error for account " << account;
    } catch (const shared::FileError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("J.TEM: damaged file: ", 0), 0u) << e.what();
    }
  }
}


// Books whose headers or lengths do not allow a walk are refused when they are opened: a
// message naming the file and what is wrong, status 1, and no file changed or created.
TEST_F(DamagedFilesTest, BooksDamagedAtOpeningAreRefusedBeforeAnythingElse) {
  struct Case {
    const char* name;
    std::function<void()> damage;
    const char* text;  // the start of the message on row 1
  };
  // A header whose lastRecord counts more records than the file holds.
  auto header = [](const char* file, char lastRecord) {
    // lastRecord is the first two bytes of the file, low byte first, so 40 and 0 read as 40. The
    // length stays unchanged, which makes header and length disagree.
    std::string bytes = rtest::ReadBytes(file);
    bytes[0] = lastRecord;
    bytes[1] = '\0';
    rtest::WriteBytes(file, bytes);
  };
  const Case cases[] = {
      {"a journal header beyond the file's end", [&] { header("JOURNAL.DAT", 40); },
       "JOURNAL.DAT record 1: lastRecord is 40, but the file holds only 12 records"},
      {"an accounts header beyond the file's end", [&] { header("ACCOUNTS.DAT", 9); },
       "ACCOUNTS.DAT record 1: lastRecord is 9, but the file holds only 6 records"},
      {"a truncated ACCOUNTS.DAT",
       [] {
         // Six records of 46 bytes are 276; without the last 20 bytes 256 remain, which is 5
         // records and 26 bytes.
         const std::string bytes = rtest::ReadBytes("ACCOUNTS.DAT");
         rtest::WriteBytes("ACCOUNTS.DAT", bytes.substr(0, bytes.size() - 20));
       },
       "ACCOUNTS.DAT: file length 256 is not a whole number of 46-byte records"},
      {"a 0-byte ACCOUNTS.DAT beside a journal of entries",
       [] { rtest::WriteBytes("ACCOUNTS.DAT", ""); },
       "ACCOUNTS.DAT: the file is new, but JOURNAL.DAT holds entries"},
      {"a chart without accounts beside a journal of entries",
       [] { rtest::WriteBytes("ACCOUNTS.DAT", std::string(92, '\0')); },
       "ACCOUNTS.DAT: the file is new, but JOURNAL.DAT holds entries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(e);
    BuildBook();
    c.damage();
    // Taken after the damage and compared after the run, so a newly created file shows as well as
    // a changed book.
    const auto before = crash_test::Snapshot();
    ProgramRun run;
    run.con.Type(" A\r");
    run.Go();
    ASSERT_FALSE(run.scriptEnded) << "the program went on to the menu";
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.Row(1).rfind(c.text, 0), 0u) << run.Row(1);
    for (int row = 3; row <= 25; ++row) EXPECT_EQ(run.Row(row), std::string(80, ' ')) << row;
    EXPECT_EQ(crash_test::Snapshot(), before);
  }
}

// The starting-values file of the begin date is checked before it is used; a wrong one is
// refused on the message row and the begin date is asked again. The chart has records 2 to 501,
// so a whole file is 4,008 bytes; fewer records are normal (accounts added since the file was
// written start at their movements).
TEST_F(DamagedFilesTest, StartingValuesFileOfTheBeginDateIsCheckedFirst) {
  {
    rtest::MemoryBook b;
    std::vector<int> accounts;
    // Record 1 is the header and record 2 retained earnings, so 499 accounts take records 3 to
    // 501.
    for (int n = 0; n < 499; ++n) accounts.push_back(b.Account(rtest::NumberedCode(n), "CA", "Asset"));
    ASSERT_EQ(accounts.back(), 501);
    b.Entry(870305, {accounts[0], accounts[400]}, 2, "5");
    b.Save();
  }
  // Builds a file of 8-byte MBF numbers: the date in record 1, then 100 in each later one. The
  // loop fills whole records only, so with 4001 bytes the last byte stays zero.
  auto values = [](std::size_t bytes, double recordOne) {
    std::string file(bytes, '\0');
    shared::MbfBytes mbf = shared::ToMbf(recordOne);
    for (std::size_t i = 0; i < 8 && i < bytes; ++i) file[i] = static_cast<char>(mbf[i]);
    mbf = shared::ToMbf(100);
    for (std::size_t at = 8; at + 8 <= bytes; at += 8)
      for (std::size_t i = 0; i < 8; ++i) file[at + i] = static_cast<char>(mbf[i]);
    return file;
  };
  struct Case {
    const char* name;
    std::string file;    // BG030187.DAT; empty: none
    bool link;           // a symbolic link to the file instead
    const char* message;  // row 4 after the begin date; empty when the file is taken
  };
  const std::string name = "BG030187.DAT";
  // 2040 / 8 = 255 and 4000 / 8 = 500 are short files and are taken; 4016 / 8 = 502 is one more
  // than the chart's 501. 870230 would be 30 February. The symbolic link leads to a file that
  // would be taken by itself, so only the link can cause the refusal.
  const Case cases[] = {
      {"0 bytes: as if missing", "", false, "BG030187.DAT REQUIRED FOR STARTING ACCOUNT VALUES"},
      {"2,040 bytes: 255 records", values(2040, 861231), false, ""},
      {"4,000 bytes: 500 records", values(4000, 861231), false, ""},
      {"4,008 bytes: the whole chart", values(4008, 861231), false, ""},
      {"4,001 bytes", values(4001, 861231), false,
       "ERROR - BG030187.DAT IS NOT A WHOLE NUMBER OF 8-BYTE RECORDS"},
      {"4,016 bytes: a record more than the chart", values(4016, 861231), false,
       "ERROR - BG030187.DAT HOLDS 502 RECORDS, THE CHART ONLY 501"},
      {"record 1 is no date", values(4008, 870230), false,
       "ERROR - RECORD 1 OF BG030187.DAT IS NO DATE"},
      {"a symbolic link", values(4008, 861231), true,
       "ERROR - BG030187.DAT IS NOT A REGULAR FILE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(name);
    std::filesystem::remove("values");
    if (c.link) {
      rtest::WriteBytes("values", c.file);
      std::filesystem::create_symlink("values", name);
    } else {
      rtest::WriteBytes(name, c.file);
    }
    ProgramRun run;
    run.con.Type(" B\r\rT\r03/01/87\r");
    run.Go();
    // Here the script must run out: after a taken or a refused file the program is still asking,
    // for the end date or the begin date.
    ASSERT_TRUE(run.scriptEnded);
    // An empty message matches any row, so for a taken file the check that counts is the blank row
    // 4 below.
    EXPECT_EQ(run.Row(4).rfind(c.message, 0), 0u) << run.Row(4);
    if (*c.message == '\0') {
      // Taken: the end date is asked next.
      EXPECT_EQ(run.Row(9).rfind("END DATE : ", 0), 0u) << run.Row(9);
      EXPECT_EQ(run.Row(4), std::string(80, ' '));
    } else if (c.file.empty()) {
      EXPECT_FALSE(Exists(name));  // an empty file is removed
    } else {
      EXPECT_EQ(run.screen.At(4, 1).color, console::ColorPair::Bright);
      EXPECT_EQ(run.screen.BeepCount(), 1);
      EXPECT_EQ(run.Row(9).rfind("BEGIN DATE : ", 0), 0u) << run.Row(9);
      EXPECT_EQ(rtest::ReadBytes(c.link ? "values" : name), c.file);
    }
  }
}

// Fewer records than the chart: the accounts beyond them start at their movements.
TEST_F(DamagedFilesTest, AShortStartingValuesFileStartsTheLaterAccountsAtZero) {
  const Records r = BuildBook();
  // Records 2 (RETE) and 3 (CASH) only; the later accounts have no record.
  rtest::WriteStartingValues("BG030187.DAT", 870101, {0, 1000});
  ProgramRun run;
  run.con.Type(" B\r\rT\r03/01/87\r03/31/87\r\r\rY\r");
  run.Go();
  ASSERT_FALSE(run.scriptEnded) << run.Row(4);
  ASSERT_EQ(run.status, 0) << run.Row(1);
  std::vector<double> next;
  // The run writes the starting values for the day after its end date, 04/01/87. The date in
  // record 1 is at index 0, so an account stands at its record number less one, and five accounts
  // make six records.
  const std::string bytes = rtest::ReadBytes("BG040187.DAT");
  for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8)
    next.push_back(shared::GetMbf(reinterpret_cast<const std::uint8_t*>(bytes.data() + at)));
  ASSERT_EQ(next.size(), 6u);
  // CASH has a starting value: 1000 + 1 + 3 = 1004. SALE has none and starts from 0: -(1 + 2 + 3)
  // = -6. BNK1 gets its 2 from e2 alone.
  EXPECT_DOUBLE_EQ(next[r.cash - 1], 1000 + 1 + 3);
  EXPECT_DOUBLE_EQ(next[r.sale - 1], -6);
  EXPECT_DOUBLE_EQ(next[r.member - 1], 2);
}

}  // namespace
