// The real korvat1 in a terminal, killed with SIGKILL in the middle of its changes: a monthly
// series of 120 copies, a deletion, an account added into a group, a rename that moves an
// account to another place and another group. The kill comes at every system call that writes,
// syncs or removes during the change (strace stops the program there), and at moments spread
// over the change. Started again, korvat1 undoes what was interrupted and says so; the books
// are exactly as before the change or as after it, and sound.
// Also: a second program on books in use is refused and touches nothing; the books' directory
// given on the command line holds every file; a symbolic link is never written through.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "e2e/tmux_harness.h"
#include "shared/accounts.h"
#include "shared/books_lock.h"
#include "shared/disk.h"
#include "shared/invariants.h"
#include "shared/journal.h"

namespace {

using Files = std::map<std::string, std::string>;

Files Snapshot(const std::string& dir) {
  Files files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

void Put(const std::string& dir, const Files& files) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(entry.path());
  for (const auto& [name, bytes] : files) std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
}

std::string Korvat1() { return std::string(KORVAT_BIN_DIR) + "/books/korvat1"; }

bool StraceWorks() {
  std::string out;
  return e2e::detail::RunCommand({"strace", "-qq", "-o", "/dev/null", "true"}, &out) == 0;
}

// A chart with two groups and 150 entries over eight years, made through the library's steps.
Files MakeBooks(const std::string& dir) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  {
    shared::AccountsFile accounts;
    accounts.Open();
    accounts.InitialiseIfNew();
    const int cash = accounts.AddAccount("CASH", "CA", "Cash", ' ', 0, 0);
    const int bank = accounts.AddAccountWithLinks("BANK", "CA", "Banks", '*', 0, 0);
    const int bnk1 = accounts.AddAccountWithLinks("BNK1", "CA", "First bank", '#', bank, 0);
    accounts.AddAccountWithLinks("SAVE", "CA", "Savings", '*', 0, 0);
    const int sale = accounts.AddAccount("SALE", "RV", "Sales", ' ', 0, 0);
    shared::JournalFile journal;
    journal.Open();
    journal.InitialiseEmpty(1);
    shared::Change change(journal.File());
    int lastStored = 0;
    for (int i = 0; i < 150; ++i) {
      shared::StoreInput in;
      in.date = 820101 + 10000 * (i % 8) + 100 * (i % 12) + (i % 27);
      in.lines = {{i % 2 ? cash : bnk1, 'D', std::to_string(10 + i) + ".25", ""}, {sale, 'C', std::to_string(10 + i) + ".25", ""}};
      in.lineCount = 2;
      in.debitCount = in.creditCount = 1;
      in.comments = {"Entry " + std::to_string(i)};
      in.commentLines = 1;
      journal.StoreEntry(in, lastStored);
    }
    change.Commit();
  }
  std::filesystem::current_path(previous);
  return Snapshot(dir);
}

void ExpectSound(const std::string& dir) {
  const shared::BooksCheck check =
      shared::CheckBooks(shared::disk::ReadFile(dir + "/ACCOUNTS.DAT", 1LL << 30).value_or(shared::Bytes{}),
                         shared::disk::ReadFile(dir + "/JOURNAL.DAT", 1LL << 30).value_or(shared::Bytes{}),
                         shared::CheckDepth::Full);
  EXPECT_TRUE(check.problems.empty()) << check.problems.front();
}

// One change typed as a user would, each step after the screen it needs. `commit` is the key
// that makes the change; after it the program may be dead at any moment.
struct Scenario {
  const char* name;
  std::function<void(e2e::TmuxSession&)> prepare;
  std::function<void(e2e::TmuxSession&)> commit;
  std::string doneRowText;  // what row 1..25 shows once the change is stored
};

void Enter(e2e::TmuxSession& t, const std::string& text) {
  t.Type(text);
  t.Key("Enter");
}

std::vector<Scenario> Scenarios() {
  const auto toMainMenu = [](e2e::TmuxSession& t) {
    ASSERT_TRUE(t.WaitForText("Press any key to continue...")) << t.Dump();
    t.Type(" ");
    ASSERT_TRUE(t.WaitForRow(1, "KORVAT1 v1.20        MAIN MENU")) << t.Dump();
  };
  return {
      {"a monthly series of 120 copies",
       [=](e2e::TmuxSession& t) {
         toMainMenu(t);
         Enter(t, "j");
         ASSERT_TRUE(t.WaitForRow(2, "  INSERT (I)    MODIFY (M): ")) << t.Dump();
         Enter(t, "i");
         ASSERT_TRUE(t.WaitForRow(5, "DATE: ")) << t.Dump();
         t.Type("03/03/83");
         t.Key("Tab");
         t.Type("CASH\tD\t25\t\tSALE\tC\t25\t\t");
         t.Key("F10");
         ASSERT_TRUE(t.WaitForRow(4, "INSERT (I)    MONTHLY (M)")) << t.Dump();
         Enter(t, "m");
         ASSERT_TRUE(t.WaitForRow(4, "MONTHLY ENTRY FROM ")) << t.Dump();
         t.Type("01/15/80");
         t.Key("Tab");
         t.Type("12/15/89");
       },
       [](e2e::TmuxSession& t) { t.Key("Enter"); }, "DATE: "},
      {"an entry deleted",
       [=](e2e::TmuxSession& t) {
         toMainMenu(t);
         Enter(t, "j");
         ASSERT_TRUE(t.WaitForRow(2, "  INSERT (I)    MODIFY (M): ")) << t.Dump();
         Enter(t, "m");
         ASSERT_TRUE(t.WaitForRow(4, "DATE (D)   FORWARD (F)")) << t.Dump();
         Enter(t, "b");
         ASSERT_TRUE(t.WaitForRow(4, "BACKWARD SEARCH- NUMBER OF ENTRIES TO SKIP")) << t.Dump();
         Enter(t, "40");
         ASSERT_TRUE(t.WaitForRow(4, "DATE (D)   FORWARD (F)")) << t.Dump();
         t.Type("x");
       },
       [](e2e::TmuxSession& t) { t.Key("Enter"); }, "DATE (D)   FORWARD (F)"},
      {"an account added into a group",
       [=](e2e::TmuxSession& t) {
         toMainMenu(t);
         Enter(t, "u");
         ASSERT_TRUE(t.WaitForRow(2, "  ADD (A)    MODIFY (M)    LIST (L): ")) << t.Dump();
         Enter(t, "a");
         ASSERT_TRUE(t.WaitForRow(5, " CODE  TYPE  DESCRIPTION")) << t.Dump();
         t.Type("BNK2\tCA\tSecond bank\tBANK");
       },
       [](e2e::TmuxSession& t) { t.Key("F10"); }, " CODE  TYPE  DESCRIPTION"},
      {"a member renamed to another place and moved to another group",
       [=](e2e::TmuxSession& t) {
         toMainMenu(t);
         Enter(t, "u");
         ASSERT_TRUE(t.WaitForRow(2, "  ADD (A)    MODIFY (M)    LIST (L): ")) << t.Dump();
         Enter(t, "m");
         ASSERT_TRUE(t.WaitForRow(5, " CODE  TYPE  DESCRIPTION")) << t.Dump();
         t.Type("BNK1");
         t.Key("Tab");
         ASSERT_TRUE(t.WaitForText("ORIGINAL ACCOUNT")) << t.Dump();
         t.Key("BTab");
         t.Type("ABK1\t\t\tSAVE");
       },
       [](e2e::TmuxSession& t) { t.Key("F10"); }, " CODE  TYPE  DESCRIPTION"},
  };
}

class Korvat1KillE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    char pattern[] = "/tmp/korvat1-kill-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // Runs the scenario in `program` with `args`; returns once the program has ended (killed, or
  // left with Esc after the change).
  void RunScenario(const Scenario& s, const std::string& program,
                   const std::vector<std::string>& args,
                   const std::function<void(e2e::TmuxSession&)>& afterCommit = {}) {
    e2e::TmuxSession t(program, dir_, args);
    s.prepare(t);
    s.commit(t);
    if (afterCommit) afterCommit(t);
    // Alive after the change: leave through the menus.
    t.WaitUntil([&](const std::vector<std::string>&) { return t.Exited(); }, 300);
    for (int i = 0; i < 6 && !t.Exited(); ++i) {
      t.Key("Escape");
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    ASSERT_TRUE(t.WaitForExit(10000).has_value()) << t.Dump();
  }

  // Starts korvat1 on the books once: it undoes an interrupted change first, and says so.
  void Restart(bool expectUndone) {
    e2e::TmuxSession t(Korvat1(), dir_);
    ASSERT_TRUE(t.WaitForText("Press any key to continue...")) << t.Dump();
    t.Type(" ");
    ASSERT_TRUE(t.WaitForRow(1, "KORVAT1 v1.20        MAIN MENU")) << t.Dump();
    if (expectUndone) {
      EXPECT_NE(t.ScreenText().find("AN INTERRUPTED CHANGE WAS UNDONE"), std::string::npos) << t.Dump();
    }
    t.Key("Escape");
    ASSERT_EQ(t.WaitForExit(), 0) << t.Dump();
  }

  std::string dir_;
};

TEST_F(Korvat1KillE2E, KilledAtEveryWriteSyncAndRemovalTheBooksComeBackBeforeOrAfter) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
  const Files start = MakeBooks(dir_);
  int kills = 0;
  for (const Scenario& s : Scenarios()) {
    SCOPED_TRACE(s.name);
    // Once without a kill, counting the calls that change the disk.
    Put(dir_, start);
    const std::string log = dir_ + "-strace.log";
    RunScenario(s, "strace", {"-f", "-qq", "-o", log, "-e", "trace=pwrite64,fdatasync,fsync,unlink", Korvat1()});
    std::map<std::string, int> calls;
    {
      std::ifstream in(log);
      for (std::string line; std::getline(in, line);)
        for (const char* name : {"pwrite64", "fdatasync", "fsync", "unlink"})
          if (line.find(std::string(name) + "(") != std::string::npos &&
              line.find(std::string("f") + name + "(") == std::string::npos)
            ++calls[name];
      std::filesystem::remove(log);
    }
    ASSERT_GT(calls["fdatasync"], 1);
    const Files after = Snapshot(dir_);
    ASSERT_NE(after, start);
    ExpectSound(dir_);

    for (const auto& [name, count] : calls) {
      std::set<int> points = {1, 2, 3, count - 1, count};
      for (int n = 1; n <= count; n *= 3) points.insert(n);
      for (int n : points) {
        if (n < 1 || n > count) continue;
        SCOPED_TRACE("killed at " + name + " " + std::to_string(n) + " of " + std::to_string(count));
        Put(dir_, start);
        RunScenario(s, "strace",
                    {"-f", "-qq", "-o", "/dev/null", "-e", "trace=" + name, "-e",
                     "inject=" + name + ":signal=KILL:when=" + std::to_string(n), Korvat1()});
        ++kills;
        // A data file written (in part) beside its rollback file is put back, and the start says
        // so. A rollback file cut short before any write to the data file is only removed; once
        // the rollback file is gone, the change is stored.
        const Files killed = Snapshot(dir_);
        const bool written = killed.at("ACCOUNTS.DAT") != start.at("ACCOUNTS.DAT") ||
                             killed.at("JOURNAL.DAT") != start.at("JOURNAL.DAT");
        const bool rollback = killed.count("ACCOUNTS.RBK") + killed.count("JOURNAL.RBK") == 1;
        Restart(written && rollback);
        if (written && !rollback) {
          EXPECT_EQ(Snapshot(dir_), after);
        }
        const Files now = Snapshot(dir_);
        EXPECT_TRUE(now == start || now == after) << "neither before nor after";
        ExpectSound(dir_);
      }
    }
  }
  RecordProperty("kills", kills);
  EXPECT_GT(kills, 30);
}

// Kills spread over the time a long series takes to store: whatever moment it comes, the
// series is in the journal whole or not at all.
TEST_F(Korvat1KillE2E, KilledAtMomentsSpreadOverALongSeriesItIsWholeOrAbsent) {
  const Files start = MakeBooks(dir_);
  const Scenario series = Scenarios()[0];
  Put(dir_, start);
  RunScenario(series, Korvat1(), {});
  const Files after = Snapshot(dir_);
  int ended[2] = {0, 0};
  for (int delayUs : {0, 200, 500, 1000, 2000, 3000, 5000, 8000, 12000, 20000}) {
    SCOPED_TRACE("killed " + std::to_string(delayUs) + " us after the key");
    Put(dir_, start);
    RunScenario(series, Korvat1(), {}, [&](e2e::TmuxSession& t) {
      const pid_t pid = t.ProgramPid();
      std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
      if (pid > 0) kill(pid, SIGKILL);
    });
    const Files killed = Snapshot(dir_);
    Restart(killed.at("JOURNAL.DAT") != start.at("JOURNAL.DAT") && killed.count("JOURNAL.RBK") == 1);
    const Files now = Snapshot(dir_);
    EXPECT_TRUE(now == start || now == after) << "neither before nor after";
    ++ended[now == after ? 1 : 0];
    ExpectSound(dir_);
  }
  EXPECT_GT(ended[0] + ended[1], 0);
}

TEST_F(Korvat1KillE2E, ASecondProgramOnBooksInUseIsRefusedAndTouchesNothing) {
  const Files start = MakeBooks(dir_);
  shared::BooksLock held;
  ASSERT_TRUE(held.TryLock(dir_, shared::BooksLock::Kind::Exclusive));
  e2e::TmuxSession t(Korvat1(), dir_);
  EXPECT_EQ(t.WaitForExit(), 1);
  EXPECT_NE(t.ScreenText().find("korvat1: the books in the current directory are in use by another program"),
            std::string::npos)
      << t.Dump();
  EXPECT_EQ(Snapshot(dir_), start);
  held.Unlock();
  // Two real programs: the second, on the same books by another path, is refused.
  e2e::TmuxSession first(Korvat1(), dir_);
  ASSERT_TRUE(first.WaitForText("Press any key to continue...")) << first.Dump();
  e2e::TmuxSession second(Korvat1(), "/", {dir_ + "/."});
  EXPECT_EQ(second.WaitForExit(), 1) << second.Dump();
  EXPECT_NE(second.ScreenText().find("are in use by another program"), std::string::npos) << second.Dump();
  first.Type(" ");
  ASSERT_TRUE(first.WaitForRow(1, "KORVAT1 v1.20        MAIN MENU")) << first.Dump();
  first.Key("Escape");
  EXPECT_EQ(first.WaitForExit(), 0);
  EXPECT_EQ(Snapshot(dir_), start);
}

TEST_F(Korvat1KillE2E, TheBooksDirectoryHoldsEveryFileAndAMissingOneIsRefused) {
  const std::string books = dir_ + "/books";
  const std::string elsewhere = dir_ + "/elsewhere";
  std::filesystem::create_directory(books);
  std::filesystem::create_directory(elsewhere);
  {
    e2e::TmuxSession t(Korvat1(), elsewhere, {books});
    ASSERT_TRUE(t.WaitForText("Press any key to continue...")) << t.Dump();
    t.Type(" ");
    ASSERT_TRUE(t.WaitForRow(4, "JOURNAL.DAT CAN NOT BE FOUND")) << t.Dump();
    Enter(t, "c");
    ASSERT_TRUE(t.WaitForRow(10, "PRESS (P) TO PREVENT")) << t.Dump();
    Enter(t, "d");
    ASSERT_TRUE(t.WaitForRow(12, "Press any key to continue")) << t.Dump();
    t.Type(" ");
    ASSERT_TRUE(t.WaitForRow(1, "KORVAT1 v1.20        MAIN MENU")) << t.Dump();
    Enter(t, "u");
    ASSERT_TRUE(t.WaitForRow(2, "  ADD (A)    MODIFY (M)    LIST (L): ")) << t.Dump();
    Enter(t, "l");
    ASSERT_TRUE(t.WaitForRow(5, "LIST BY ALPHABET (A)")) << t.Dump();
    Enter(t, "a");
    t.Key("Enter");
    ASSERT_TRUE(t.WaitForText("SAVE LISTING?")) << t.Dump();
    Enter(t, "y");
    ASSERT_TRUE(t.WaitForText("Retained earnings")) << t.Dump();
    for (int i = 0; i < 4; ++i) t.Key("Escape");
    ASSERT_EQ(t.WaitForExit(), 0) << t.Dump();
  }
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(books)) names.insert(entry.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"ACCOUNTS.DAT", "ACCOUNTS.PRT", "JOURNAL.DAT"}));
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));

  e2e::TmuxSession missing(Korvat1(), elsewhere, {dir_ + "/no-such-books"});
  EXPECT_EQ(missing.WaitForExit(), 2);
  EXPECT_NE(missing.ScreenText().find("no-such-books: no such directory"), std::string::npos)
      << missing.Dump();
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/no-such-books"));
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

TEST_F(Korvat1KillE2E, ASymbolicLinkInPlaceOfADataFileIsNeverWrittenThrough) {
  const std::string books = dir_ + "/books";
  std::filesystem::create_directory(books);
  std::ofstream(dir_ + "/precious") << "not a journal";
  std::filesystem::create_symlink(dir_ + "/precious", books + "/JOURNAL.DAT");
  e2e::TmuxSession t(Korvat1(), books);
  ASSERT_TRUE(t.WaitForText("Press any key to continue...")) << t.Dump();
  t.Type(" ");
  EXPECT_EQ(t.WaitForExit(), 1) << t.Dump();
  EXPECT_NE(t.ScreenText().find("JOURNAL.DAT: is a symbolic link"), std::string::npos) << t.Dump();
  std::ifstream in(dir_ + "/precious");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a journal");
  EXPECT_FALSE(std::filesystem::exists(books + "/ACCOUNTS.DAT"));
}

}  // namespace
