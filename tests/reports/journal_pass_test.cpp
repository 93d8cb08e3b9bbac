// The walk over the period: balances with members and groups, the period's limits, posting
// chains, starting values, and the keyboard check that keeps the working files or breaks.
#include "run_support.h"

namespace {

using console::ExtKey;
using reports::AccountWorkRecord;
using reports::PostingRecord;
using rtest::Balance;
using rtest::Book;
using rtest::Exists;
using rtest::ProgramRun;

class JournalPassTest : public rtest::InTempDir {};

// Records: 2 RETE, 3 CASH, 4 BANK (group), 5 BNK1 (member of BANK), 6 SALE, 7 RENT.
struct PeriodBook {
  int cash, bank, bnk1, sale, rent;
  PeriodBook() {
    Book b;
    cash = b.Account("CASH", "CA", "Cash");
    bank = b.Account("BANK", "CA", "Banks", '*', 1);
    bnk1 = b.Account("BNK1", "CA", "First bank", '#', bank);
    sale = b.Account("SALE", "RV", "Sales");
    rent = b.Account("RENT", "EX", "Rent");
    // Stored out of date order: the walk follows the date chain.
    b.Entry(870331, {{cash, 'D', "30"}, {sale, 'C', "30"}});
    b.Entry(870401, {{cash, 'D', "7"}, {sale, 'C', "7"}});
    b.Entry(870301, {{bnk1, 'D', "100"}, {sale, 'C', "100"}});
    b.Entry(870228, {{cash, 'D', "1000"}, {sale, 'C', "1000"}});
    b.Entry(870315, {{rent, 'D', "-50"}, {cash, 'C', "-50"}});
  }
};

// The keys of a whole run for 03/01/87 to 03/31/87, journal only; an arrow key typed during
// production keeps the working files for the test to read.
void RunPeriod(ProgramRun& run, const std::string& start = "\r",
               const std::string& begin = "03/01/87\rZ\r") {
  run.con.Type(" J\r\rBOOKS\r" + begin + "03/31/87\r\r\r" + start);
  run.con.Press(ExtKey(console::keys::Up));
  run.Go();
}

TEST_F(JournalPassTest, BalancesOfThePeriodWithMembersAndNegativeAmounts) {
  PeriodBook book;
  const std::string journalBefore = rtest::ReadBytes("JOURNAL.DAT");
  const std::string accountsBefore = rtest::ReadBytes("ACCOUNTS.DAT");
  ProgramRun run(1);
  RunPeriod(run);
  ASSERT_FALSE(run.scriptEnded);
  EXPECT_EQ(run.con.KeysLeft(), 0u);
  ASSERT_TRUE(Exists("A1.TEM"));
  EXPECT_EQ(rtest::ReadBytes("A1.TEM").size(), 7u * 14u);  // records 1 to lastRecord
  // 02/28 and 04/01 lie outside; 03/01 and 03/31 are the period's own limits.
  EXPECT_DOUBLE_EQ(Balance(book.cash), 50 + 30);
  EXPECT_DOUBLE_EQ(Balance(book.bnk1), 100);
  EXPECT_DOUBLE_EQ(Balance(book.bank), 100);  // the group carries its member
  EXPECT_DOUBLE_EQ(Balance(book.sale), -130);
  EXPECT_DOUBLE_EQ(Balance(book.rent), -50);  // a negative debit lowers the balance
  EXPECT_DOUBLE_EQ(Balance(2), 0);
  // The books are only read.
  EXPECT_EQ(rtest::ReadBytes("JOURNAL.DAT"), journalBefore);
  EXPECT_EQ(rtest::ReadBytes("ACCOUNTS.DAT"), accountsBefore);
}

TEST_F(JournalPassTest, StartingValuesAreAddedToMembersAndTheirGroup) {
  PeriodBook book;
  // Records 2..7; the group's own record is 0, and it gets its member's value when read.
  rtest::WriteStartingValues("BG030187.DAT", 860101, {-5, 10, 0, 5, -20, 3});
  ProgramRun run(1);
  RunPeriod(run, "\r", "03/01/87\r");
  ASSERT_TRUE(Exists("A1.TEM"));
  EXPECT_DOUBLE_EQ(Balance(2), -5);
  EXPECT_DOUBLE_EQ(Balance(book.cash), 90);
  EXPECT_DOUBLE_EQ(Balance(book.bnk1), 105);
  EXPECT_DOUBLE_EQ(Balance(book.bank), 105);
  EXPECT_DOUBLE_EQ(Balance(book.sale), -150);
  EXPECT_DOUBLE_EQ(Balance(book.rent), -47);
}

TEST_F(JournalPassTest, ShortStartingValuesFileLeavesLaterAccountsAtTheirMovements) {
  PeriodBook book;
  rtest::WriteStartingValues("BG030187.DAT", 860101, {0, 10});  // records 2 and 3 only
  ProgramRun run(1);
  RunPeriod(run, "\r", "03/01/87\r");
  EXPECT_DOUBLE_EQ(Balance(book.cash), 90);
  EXPECT_DOUBLE_EQ(Balance(book.bnk1), 100);
  EXPECT_DOUBLE_EQ(Balance(book.sale), -130);
}

TEST_F(JournalPassTest, JournalOnlyWithoutClosingOrStartMakesNoAccountWorkFile) {
  PeriodBook book;
  ProgramRun run(1);
  run.con.Type(" J\r\rBOOKS\r03/01/87\rZ\r03/31/87\r\rn\rn\r");
  run.con.Press(ExtKey(console::keys::F2));
  run.Go();
  EXPECT_FALSE(Exists("A1.TEM"));
  EXPECT_TRUE(Exists("J.TEM"));  // the posting file is always made
  EXPECT_EQ(rtest::ReadBytes("J.TEM").size(), 0u);
}

TEST_F(JournalPassTest, WorkingFilesGoUnlessKept) {
  PeriodBook book;
  // No key during production: nothing of the run stays behind.
  ProgramRun run;
  RunPeriod(run);
  EXPECT_FALSE(Exists("A1.TEM"));
  EXPECT_FALSE(Exists("J.TEM"));
  EXPECT_FALSE(Exists("JRL.TEM"));
}

TEST_F(JournalPassTest, BreakDuringProductionEndsAndRemovesTheWorkingFiles) {
  struct Case {
    std::string keys;  // typed during production, one per entry walked
    bool kept;
  };
  const Case cases[] = {{"\x03", false}, {"x\x03", false}, {"0.\x03", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    for (const auto& e : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(e);
    PeriodBook book;
    const std::string journalBefore = rtest::ReadBytes("JOURNAL.DAT");
    ProgramRun run(c.keys.size());
    run.con.Type(" J\r\rBOOKS\r03/01/87\rZ\r03/31/87\r\r\r\r" + c.keys);
    run.Go();
    EXPECT_FALSE(run.scriptEnded);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.Row(2).substr(0, 11), "** BREAK **");
    EXPECT_EQ(Exists("A1.TEM"), c.kept);
    EXPECT_EQ(Exists("J.TEM"), c.kept);
    EXPECT_EQ(rtest::ReadBytes("JOURNAL.DAT"), journalBefore);
  }
}

// The walk called directly, with the ledger's posting lists.
struct DirectPass {
  console::TestConsole con;
  console::Screen screen{con};
  reports::Korvat2State state;

  DirectPass() {
    state.accounts.Open(shared::AccountsFileName, shared::RecordFile::Mode::ReadOnly);
    state.journal.Open(shared::JournalFileName, shared::RecordFile::Mode::ReadOnly);
    state.accountsHeader = state.accounts.ReadHeader();
    state.selection.ledger = true;
    state.needBalances = true;
    state.params.endValue = 991231;
    reports::CreateWorkFiles(state);
    reports::JournalPass(screen, state, state.journal, state.journal.ReadHeader().firstEntry);
  }
};

TEST_F(JournalPassTest, PostingChainsFollowTheWalk) {
  int x, y, z, g, m, e1, e2, e3, e4;
  {
    Book b;
    x = b.Account("XXXX", "CA", "X");
    y = b.Account("YYYY", "CA", "Y");
    z = b.Account("ZZZZ", "CA", "Z");
    g = b.Account("GRP", "CA", "Group", '*', 1);
    m = b.Account("MEMB", "CA", "Member", '#', g);
    e3 = b.Entry(870303, {{z, 'D', "2"}, {x, 'C', "2"}});
    e1 = b.Entry(870301, {{x, 'D', "10"}, {y, 'C', "10"}});
    e4 = b.Entry(870304, {{m, 'D', "100"}, {x, 'C', "100"}});
    e2 = b.Entry(870302, {{y, 'D', "4"}, {x, 'C', "4"}});
  }
  DirectPass pass;
  reports::Korvat2State& s = pass.state;
  EXPECT_EQ(s.postingsWritten, 8);

  const AccountWorkRecord wx = s.accountWork.Read(x);
  EXPECT_EQ(wx.firstPosting, 1);
  EXPECT_EQ(wx.lastPosting, 8);
  EXPECT_EQ(wx.postingCount, 4);
  EXPECT_EQ(reports::PostingChain(s.accountWork, s.postings, x, s.postingsWritten),
            (std::vector<int>{1, 4, 6, 8}));
  EXPECT_EQ(reports::PostingChain(s.accountWork, s.postings, y, s.postingsWritten),
            (std::vector<int>{2, 3}));
  // A member's postings are listed under the member only; the group has its balance.
  EXPECT_EQ(reports::PostingChain(s.accountWork, s.postings, m, s.postingsWritten),
            (std::vector<int>{7}));
  EXPECT_EQ(s.accountWork.Read(g).postingCount, 0);
  EXPECT_EQ(s.accountWork.Read(g).firstPosting, 0);
  EXPECT_DOUBLE_EQ(s.accountWork.Read(g).balance, 100);

  struct Expected {
    int n, next, line, entry;
    char side;
  };
  const Expected postings[] = {{1, 4, e1 + 1, e1, 'D'}, {4, 6, e2 + 2, e2, 'C'},
                               {6, 8, e3 + 2, e3, 'C'}, {8, 0, e4 + 2, e4, 'C'},
                               {7, 0, e4 + 1, e4, 'D'}, {3, 0, e2 + 1, e2, 'D'}};
  for (const Expected& e : postings) {
    SCOPED_TRACE(e.n);
    const PostingRecord p = s.postings.Read(e.n);
    EXPECT_EQ(p.nextPosting, e.next);
    EXPECT_EQ(p.lineRecord, e.line);
    EXPECT_EQ(p.entryRecord, e.entry);
    EXPECT_EQ(p.postingSide, e.side);
  }
  // The file as it is kept: 8 bytes each, the spare byte 0.
  s.postings.Save();
  const std::string bytes = rtest::ReadBytes("J.TEM");
  ASSERT_EQ(bytes.size(), 8u * 8u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x04\x00", 2) +
                                    std::string(1, static_cast<char>(e1 + 1)) + '\0' +
                                    std::string(1, static_cast<char>(e1)) + '\0' + "D" + '\0');
}

TEST_F(JournalPassTest, ChainOfOneAccountWithPostingsOneFourSix) {
  int x, y, z;
  {
    Book b;
    x = b.Account("XXXX", "CA", "X");
    y = b.Account("YYYY", "CA", "Y");
    z = b.Account("ZZZZ", "CA", "Z");
    b.Entry(870301, {{x, 'D', "10"}, {y, 'C', "10"}});
    b.Entry(870302, {{y, 'D', "4"}, {x, 'C', "4"}});
    b.Entry(870303, {{z, 'D', "2"}, {x, 'C', "2"}});
  }
  DirectPass pass;
  const AccountWorkRecord wx = pass.state.accountWork.Read(x);
  EXPECT_EQ(wx.firstPosting, 1);
  EXPECT_EQ(wx.lastPosting, 6);
  EXPECT_EQ(wx.postingCount, 3);
  EXPECT_EQ(pass.state.postings.Read(1).nextPosting, 4);
  EXPECT_EQ(pass.state.postings.Read(4).nextPosting, 6);
  EXPECT_EQ(pass.state.postings.Read(6).nextPosting, 0);
  EXPECT_DOUBLE_EQ(wx.balance, 4);
}

TEST_F(JournalPassTest, AccountWorkRecordLayout) {
  AccountWorkRecord r;
  r.balance = 100;
  r.firstPosting = 1;
  r.lastPosting = 0x0203;
  r.postingCount = -1;
  const shared::Bytes b = r.Encode();
  ASSERT_EQ(b.size(), 14u);
  const shared::MbfBytes mbf = shared::ToMbf(100);
  EXPECT_TRUE(std::equal(mbf.begin(), mbf.end(), b.begin()));
  EXPECT_EQ((shared::Bytes(b.begin() + 8, b.end())),
            (shared::Bytes{0x01, 0x00, 0x03, 0x02, 0xff, 0xff}));
  const AccountWorkRecord back = AccountWorkRecord::Decode(b);
  EXPECT_EQ(back.balance, 100);
  EXPECT_EQ(back.lastPosting, 0x0203);
  EXPECT_EQ(back.postingCount, -1);
}

TEST(StartingValuesName, MonthDayYearWithLeadingZeros) {
  EXPECT_EQ(reports::StartingValuesFileName(870105), "BG010587.DAT");
  EXPECT_EQ(reports::StartingValuesFileName(871231), "BG123187.DAT");
  EXPECT_EQ(reports::StartingValuesFileName(101), "BG010100.DAT");
}

TEST(PollKeyboard, KeepsTheWorkingFilesAfterTheSequenceOrAnExtendedKey) {
  using reports::KeepWorkFiles;
  struct Case {
    const char* name;
    std::vector<console::Key> keys;
    KeepWorkFiles keep;
  };
  using console::CharKey;
  const Case cases[] = {
      {"no key", {}, KeepWorkFiles::No},
      {"sequence", {CharKey('0'), CharKey('.')}, KeepWorkFiles::Yes},
      {"other keys between", {CharKey('0'), CharKey('x'), CharKey('5'), CharKey('.')},
       KeepWorkFiles::Yes},
      {"wrong order", {CharKey('.'), CharKey('0')}, KeepWorkFiles::FirstKeyTyped},
      {"first key only", {CharKey('0')}, KeepWorkFiles::FirstKeyTyped},
      {"other keys", {CharKey('x'), CharKey('\r')}, KeepWorkFiles::No},
      {"arrow", {ExtKey(console::keys::Up)}, KeepWorkFiles::Yes},
      {"function key after the first", {CharKey('0'), ExtKey(console::keys::F10)},
       KeepWorkFiles::Yes},
      {"kept stays kept", {CharKey('0'), CharKey('.'), CharKey('0')}, KeepWorkFiles::Yes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console::TestConsole con;
    for (const console::Key& k : c.keys) con.Press(k);
    console::Screen screen(con);
    reports::Korvat2State state;
    state.keyboard = reports::EveryCheckLooks();
    // One key per check; a check with no key waiting returns at once.
    for (std::size_t i = 0; i <= c.keys.size(); ++i) reports::PollKeyboard(screen, state);
    EXPECT_EQ(state.keepWorkFiles, c.keep);
    EXPECT_EQ(con.KeysLeft(), 0u);
    EXPECT_TRUE(con.Snapshots().empty());  // never waits
  }
}

// The checks of a pass look at the keyboard at its first check, then only once the interval has
// passed on the clock (read at every stride-th check), and once more at its end when a check
// was passed over: a key typed during a pass is never missed, and a look is not made for every
// entry and account.
long long testNow = 0;
long long TestClock() { return testNow; }

TEST(KeyboardCheck, LooksAtThePassStartAfterTheIntervalAndAtItsEnd) {
  struct Case {
    const char* name;
    int stride;
    long long step;   // ms the clock moves at each check
    int checks;
    int looks;        // during the pass, its start included
    bool endLook;     // one more at its end
  };
  const Case cases[] = {
      {"a clock that stands still", 1, 0, 100, 1, true},
      {"a millisecond a check", 1, 1, 22, 5, true},  // at 0, 5, 10, 15 and 20 ms
      {"the interval at every check", 1, 5, 10, 10, false},
      {"the clock read every 4th check", 4, 5, 12, 3, true},  // the 1st, 5th and 9th
      {"a single check", 1, 0, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console::TestConsole con;
    con.Type(std::string(200, 'x'));
    console::Screen screen(con);
    reports::Korvat2State state;
    state.keyboard.clock = TestClock;
    state.keyboard.intervalMs = 5;
    state.keyboard.stride = c.stride;
    testNow = 1000;
    reports::StartPass(state);
    for (int i = 0; i < c.checks; ++i) {
      reports::PollKeyboard(screen, state);
      testNow += c.step;
    }
    EXPECT_EQ(200 - con.KeysLeft(), static_cast<std::size_t>(c.looks));
    reports::EndPass(screen, state);
    EXPECT_EQ(200 - con.KeysLeft(), static_cast<std::size_t>(c.looks + (c.endLook ? 1 : 0)));
    // The next pass looks at its first check again.
    reports::StartPass(state);
    reports::PollKeyboard(screen, state);
    EXPECT_EQ(200 - con.KeysLeft(), static_cast<std::size_t>(c.looks + (c.endLook ? 1 : 0) + 1));
  }
}

TEST(PollKeyboard, CtrlCEndsWithTheBreakText) {
  console::TestConsole con;
  con.Type("\x03");
  console::Screen screen(con);
  reports::Korvat2State state;
  bool ended = false;
  try {
    reports::PollKeyboard(screen, state);
  } catch (const console::ProgramEnd& end) {
    ended = end.afterBreak;
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(screen.RowText(2).substr(0, 11), "** BREAK **");
}

}  // namespace
