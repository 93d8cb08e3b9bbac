// Damaged data files end the run with a message naming the file: never a hang or a crash,
// and no working file left behind.
#include <functional>

#include "run_support.h"

namespace {

using rtest::Book;
using rtest::Exists;
using rtest::ProgramRun;

class DamagedFilesTest : public rtest::InTempDir {};

struct Records {
  int cash, group, member, sale;
  int e1, e2, e3;
};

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
    for (const auto& e : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(e);
    const Records r = BuildBook();
    c.damage(r);
    const std::string journalBefore = rtest::ReadBytes("JOURNAL.DAT");
    const std::string accountsBefore = rtest::ReadBytes("ACCOUNTS.DAT");
    ProgramRun run;
    run.con.Type(std::string(" ") + c.keys + "T\r03/01/87\rZ\r03/31/87\r\r\r\r");
    run.Go();
    ASSERT_FALSE(run.scriptEnded);
    EXPECT_EQ(run.status, 1);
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

}  // namespace
