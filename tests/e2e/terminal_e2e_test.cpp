// The tmux harness itself, checked against small shell commands in a real terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/tmux_harness.h"
#include "support/temp_dir.h"

namespace {

// Checks the tmux harness against short shell commands, and then korvat1's first screens through
// the same harness. The usual course is to start a TmuxSession in the test's temporary directory,
// wait for known text before sending keys or signals, and then read rows, cursor or exit status.
// Tests that start korvat1 use a derived fixture that also needs the built program. The session is
// a local of the test, so its server is killed before temp_ goes away.
class TmuxHarnessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  }
  support::TempDir temp_{"korvat-e2e"};
  const std::string dir_ = temp_.Path().string();
};

TEST_F(TmuxHarnessTest, RunsInWorkDirWithXtermOf80By25AndReportsExitStatus) {
  // stty size prints rows before columns, hence 25 80, and the blank in X=a b shows that the value
  // is quoted on its way through the shell.
  e2e::TmuxSession t("/bin/sh", dir_,
                     {"-c", "echo \"dir=$(pwd) term=$TERM size=$(stty size) x=$X\"; exit 3"},
                     {"X=a b"});
  ASSERT_EQ(t.WaitForExit(), 3) << t.Dump();
  std::string expected = "dir=" + std::filesystem::canonical(dir_).string() +
                         " term=xterm size=25 80 x=a b";
  EXPECT_EQ(t.Row(1), expected + std::string(80 - expected.size(), ' ')) << t.Dump();
  auto rows = t.Rows();
  ASSERT_EQ(rows.size(), 25u);
  for (const auto& r : rows) EXPECT_EQ(r.size(), 80u);
}

TEST_F(TmuxHarnessTest, TypedTextArrivesLiterallyAndTheLastScreenStays) {
  e2e::TmuxSession t("/bin/sh", dir_,
                     {"-c", "printf 'name? '; read name; echo \"got[$name]\"; exit 0"});
  ASSERT_TRUE(t.WaitForText("name?")) << t.Dump();
  // Dash, quotes, semicolon and $HOME could each mean something to tmux or a shell; they must come
  // back unchanged.
  t.Type("-a 'b' \"c\";$HOME");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(2, "got[-a 'b' \"c\";$HOME]")) << t.Dump();
  ASSERT_EQ(t.WaitForExit(), 0);
  // Nothing is written over the program's screen after it ends.
  EXPECT_EQ(t.Row(1).substr(0, 6), "name? ");
  EXPECT_EQ(t.Row(3), std::string(80, ' '));
  EXPECT_EQ(t.Cursor(), (std::pair<int, int>{3, 1}));
}

TEST_F(TmuxHarnessTest, NamedKeysArriveAsXtermSequences) {
  // The shell reads 12 raw bytes and prints them in hex.
  e2e::TmuxSession t("/bin/sh", dir_,
                     {"-c", "stty raw -echo; echo ready; bytes=$(head -c 12 | od -An -tx1); "
                            "stty sane; echo $bytes"});
  ASSERT_TRUE(t.WaitForText("ready")) << t.Dump();
  // In raw mode Ctrl-C is byte 03 and not a signal, and Enter stays 0d. The count of 12 must match
  // the keys: 5 bytes for F10, 3 for Up and 1 for each of the other four.
  t.Keys({"F10", "Up", "Escape", "C-c", "BSpace", "Enter"});
  ASSERT_EQ(t.WaitForExit(), 0) << t.Dump();
  EXPECT_TRUE(t.WaitForText("1b 5b 32 31 7e 1b 5b 41 1b 03 7f 0d", 1000)) << t.Dump();
}

TEST_F(TmuxHarnessTest, WaitsFailAfterTheirTimeout) {
  e2e::TmuxSession t("/bin/sh", dir_, {"-c", "echo here; exec sleep 1000"});
  ASSERT_TRUE(t.WaitForText("here")) << t.Dump();
  EXPECT_FALSE(t.WaitForText("never shown", 100));
  EXPECT_FALSE(t.WaitForRow(1, "there", 100));
  EXPECT_FALSE(t.WaitForExit(100).has_value());
  EXPECT_FALSE(t.Exited());
}

TEST_F(TmuxHarnessTest, ProgramPidTakesSignalsAndTheStatusShowsThem) {
  // exec puts sleep in the shell's own process, so the signal ends the program itself: SIGTERM is
  // 15, which gives status 143.
  e2e::TmuxSession t("/bin/sh", dir_, {"-c", "echo up; exec sleep 1000"});
  ASSERT_TRUE(t.WaitForText("up")) << t.Dump();
  pid_t pid = t.ProgramPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  EXPECT_EQ(t.WaitForExit(), 128 + SIGTERM);
  EXPECT_EQ(t.ProgramPid(), 0);
}

TEST_F(TmuxHarnessTest, MissingWorkDirIsRefusedAtStart) {
  // The constructor checks the directory before it starts tmux, so no server is left behind.
  EXPECT_THROW(e2e::TmuxSession("/bin/true", dir_ + "/missing"), std::runtime_error);
}

}  // namespace

namespace {

// The terminal back end in a real terminal, through the first screen of korvat1.
class TerminalInTmuxTest : public TmuxHarnessTest {
 protected:
  void SetUp() override {
    TmuxHarnessTest::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be tested here before
    // going on.
    if (IsSkipped()) return;
    program_ = std::string(KORVAT_BIN_DIR) + "/books/korvat1";
    if (access(program_.c_str(), X_OK) != 0) GTEST_SKIP() << "korvat1 is not built";
  }
  std::string program_;
};

TEST_F(TerminalInTmuxTest, BreakLeavesItsScreenWithTheCursorBelowIt) {
  e2e::TmuxSession t(program_, dir_);
  ASSERT_TRUE(t.WaitForText("Press any key")) << t.Dump();
  t.Key("Enter");
  // No journal in the directory: the creation question, a one-key choice that takes Ctrl-C.
  ASSERT_TRUE(t.WaitForText("TO CREATE")) << t.Dump();
  t.Key("C-c");
  ASSERT_EQ(t.WaitForExit(), 0) << t.Dump();
  EXPECT_EQ(t.Row(1), std::string(80, ' '));
  EXPECT_EQ(t.Row(2), "** BREAK **" + std::string(69, ' '));
  EXPECT_EQ(t.Cursor(), (std::pair<int, int>{3, 1}));
}

bool BooksFilesExist(const std::string& dir) {
  // One of the two files is enough for true, so a false result means that neither exists.
  return std::filesystem::exists(dir + "/ACCOUNTS.DAT") ||
         std::filesystem::exists(dir + "/JOURNAL.DAT");
}

// The window made smaller than 80 x 25 while the notice screen waits for its key.
void ShrinkOnTheNotice(e2e::TmuxSession& t, int cols, int rows) {
  ASSERT_TRUE(t.WaitForText("Press any key")) << t.Dump();
  t.Resize(cols, rows);
  ASSERT_TRUE(t.WaitForRow(1, "Please make the terminal")) << t.Dump();
}

TEST_F(TerminalInTmuxTest, SmallWindowTakesNoKeyUntilTheSizeIsRight) {
  e2e::TmuxSession t(program_, dir_);
  ShrinkOnTheNotice(t, 70, 25);
  // An ASSERT in the helper only leaves the helper, so the test must stop itself here.
  if (HasFatalFailure()) return;
  // Any key would do on the notice screen, but it cannot be seen: these do nothing.
  t.Type("x");
  t.Keys({"Enter", "Escape", "F1", "Space"});
  EXPECT_FALSE(t.WaitForText("TO CREATE", 300)) << t.Dump();
  EXPECT_FALSE(BooksFilesExist(dir_));
  t.Resize(80, 25);
  ASSERT_TRUE(t.WaitForRow(23, "  Press any key to continue...")) << t.Dump();
  EXPECT_FALSE(BooksFilesExist(dir_)) << "the notice is still waiting for its key";
  t.Type("x");
  ASSERT_TRUE(t.WaitForText("TO CREATE")) << t.Dump();
  // The books are there by the time the question shows, so their absence above confirms that no
  // earlier key got through.
  EXPECT_TRUE(BooksFilesExist(dir_));
}

TEST_F(TerminalInTmuxTest, CtrlCInASmallWindowIsTheBreak) {
  e2e::TmuxSession t(program_, dir_);
  ShrinkOnTheNotice(t, 60, 20);
  if (HasFatalFailure()) return;
  t.Key("C-c");
  ASSERT_EQ(t.WaitForExit(), 0) << t.Dump();
  // The break as anywhere else: its text on a cleared screen, the cursor below it, no file.
  EXPECT_EQ(t.Row(1), std::string(80, ' ')) << t.Dump();
  EXPECT_EQ(t.Row(2), "** BREAK **" + std::string(69, ' ')) << t.Dump();
  // The window has 20 rows here; the harness pads its 60 columns with blanks to 80, so whole rows
  // can be compared.
  for (int r = 3; r <= 20; ++r) EXPECT_EQ(t.Row(r), std::string(80, ' ')) << r << t.Dump();
  EXPECT_EQ(t.Cursor(), (std::pair<int, int>{3, 1}));
  EXPECT_FALSE(BooksFilesExist(dir_));
}

TEST_F(TerminalInTmuxTest, SmallWindowShowsTheNoticeUntilItIsLargeEnough) {
  e2e::TmuxSession t(program_, dir_);
  ASSERT_TRUE(t.WaitForText("Press any key")) << t.Dump();
  t.Resize(70, 25);
  ASSERT_TRUE(t.WaitForRow(1, "Please make the terminal at least 80 columns by 25 rows"))
      << t.Dump();
  t.Resize(80, 25);
  ASSERT_TRUE(t.WaitForText("Press any key")) << t.Dump();
  // The notice that asks for a larger window must be gone from row 1, not only joined by the
  // returned screen.
  EXPECT_EQ(t.Row(1).find("Please make"), std::string::npos);
}

}  // namespace
