// korvat1 from the outside: the notice screen, the journal creation dialog, the main menu and
// the ways out, checked on screen cells and on the bytes of the files.
#include "acceptance_support.h"

namespace {

using namespace acceptance;

const std::string NewAccounts =
    Words({2, 2, 2, 0, 0, 0, 0, 0, 0}) + std::string(28, '\0') + "RETE" + "OE" +
    Pad("Retained earnings", 30) + " " + Words({0, 0, 0}) + "   ";

TEST(AcceptStartup, NoticeScreenHasItsFrameTitleAndPrompt) {
  WorkDir dir;
  TestConsole con;
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  ASSERT_EQ(con.Snapshots().size(), 1u);
  const auto& s = con.Snapshots()[0];
  EXPECT_EQ(s.RowText(1), Pad(""));
  EXPECT_EQ(s.RowText(2), Pad(std::string(79, '*')));
  EXPECT_EQ(s.RowText(22), Pad(std::string(79, '*')));
  for (int r = 3; r <= 21; ++r) {
    EXPECT_EQ(s.RowText(r)[0], '*') << r;
    EXPECT_EQ(s.RowText(r)[78], '*') << r;
    EXPECT_EQ(s.RowText(r)[79], ' ') << r;
  }
  EXPECT_EQ(s.RowText(3).substr(28, 23), "KORVATEL - Version 1.20");
  EXPECT_EQ(s.RowText(4).substr(28, 24), std::string(23, '=') + " ");
  EXPECT_EQ(s.RowText(23), Pad("  Press any key to continue..."));
  EXPECT_EQ(s.RowText(24), Pad(""));
  EXPECT_EQ(s.RowText(25), Pad(""));
  // The data files are opened only after the notice has been answered.
  EXPECT_FALSE(std::filesystem::exists("JOURNAL.DAT"));
}

TEST(AcceptStartup, CreationDialogWithPreventWritesThePolicyAndShowsTheMenu) {
  WorkDir dir;
  TestConsole con;
  con.Type(" c\rp\rx");
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  const auto& shots = con.Snapshots();
  // notice, E/C letter, E/C enter, D/P letter, D/P enter, any key, main menu
  ASSERT_EQ(shots.size(), 7u);
  const auto& ask = shots[1];
  EXPECT_EQ(ask.RowText(1), Pad("KORVAT1 v1.20"));
  EXPECT_EQ(ask.RowText(4), Pad("JOURNAL.DAT CAN NOT BE FOUND ON DEFAULT DRIVE/DIRECTORY"));
  EXPECT_EQ(ask.RowText(5), Pad(""));
  EXPECT_EQ(ask.RowText(6), Pad("PRESS (E) TO EXIT TO SYSTEM OR PRESS (C) TO CREATE JOURNAL.DAT: "));
  EXPECT_EQ(ask.RowText(8), Pad(""));
  EXPECT_EQ(ask.cells[5][64].color, ColorPair::Reverse);
  EXPECT_EQ(ask.cells[5][63].color, ColorPair::Normal);
  EXPECT_EQ(ask.row, 6);
  EXPECT_EQ(ask.col, 65);
  const auto& policy = shots[3];
  // The letter is echoed as typed; only the choice is capitalised.
  EXPECT_EQ(policy.RowText(6),
            Pad("PRESS (E) TO EXIT TO SYSTEM OR PRESS (C) TO CREATE JOURNAL.DAT: c"));
  EXPECT_EQ(policy.cells[5][64].color, ColorPair::Reverse);  // the echo stays reverse
  EXPECT_EQ(policy.RowText(7), Pad(""));
  EXPECT_EQ(policy.RowText(8), Pad("INITIALIZE JOURNAL.DAT"));
  EXPECT_EQ(policy.RowText(9), Pad("PRESS (D) TO ALLOW DELETIONS OF JOURNAL ENTRIES OR"));
  EXPECT_EQ(policy.RowText(10), Pad("PRESS (P) TO PREVENT DELETIONS OF JOURNAL ENTRIES: "));
  EXPECT_EQ(policy.row, 10);
  EXPECT_EQ(policy.col, 52);
  const auto& anyKey = shots[5];
  EXPECT_EQ(anyKey.RowText(10), Pad("PRESS (P) TO PREVENT DELETIONS OF JOURNAL ENTRIES: p"));
  EXPECT_EQ(anyKey.RowText(11), Pad(""));
  EXPECT_EQ(anyKey.RowText(12), Pad("Press any key to continue"));

  // "x" was the any key; the main menu follows.
  EXPECT_EQ(screen.RowText(1), Pad(MainPrompt));
  for (int r = 2; r <= 25; ++r) EXPECT_EQ(screen.RowText(r), Pad("")) << r;
  EXPECT_EQ(screen.At(1, 76).color, ColorPair::Reverse);
  EXPECT_TRUE(Colored(screen, 1, 1, 75, ColorPair::Normal));
  EXPECT_EQ(screen.Row(), 1);
  EXPECT_EQ(screen.Col(), 76);

  EXPECT_EQ(FileBytes("ACCOUNTS.DAT"), NewAccounts);
  EXPECT_EQ(FileBytes("JOURNAL.DAT"), Words({1, 2, 2, 0, 0, 0, 0, 0, 2}) + std::string(18, '\0'));
}

TEST(AcceptStartup, ExitFromTheDialogLeavesAnEmptyJournalAndAsksAgain) {
  WorkDir dir;
  {
    TestConsole con;
    con.Type(" E\r");
    Screen screen(con);
    EXPECT_EQ(RunProgram(con, screen), 0);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(screen.RowText(r), Pad("")) << r;
    EXPECT_EQ(FileBytes("ACCOUNTS.DAT"), NewAccounts);
    ASSERT_TRUE(std::filesystem::exists("JOURNAL.DAT"));
    EXPECT_EQ(std::filesystem::file_size("JOURNAL.DAT"), 0u);
  }
  {
    TestConsole con;
    con.Type(" ").Type("\x1b");  // Esc in the dialog ends the program too
    Screen screen(con);
    EXPECT_EQ(RunProgram(con, screen), 0);
    ASSERT_EQ(con.Snapshots().size(), 2u);
    EXPECT_EQ(con.Snapshots()[1].RowText(4),
              Pad("JOURNAL.DAT CAN NOT BE FOUND ON DEFAULT DRIVE/DIRECTORY"));
    EXPECT_EQ(std::filesystem::file_size("JOURNAL.DAT"), 0u);
    EXPECT_EQ(FileBytes("ACCOUNTS.DAT"), NewAccounts);
  }
}

TEST(AcceptStartup, BreakAndEscEndThePrograms) {
  struct Case {
    std::string keys;
    bool breakText;
    std::size_t journalSize;
  };
  const Case cases[] = {
      {" \x03", true, 0},            // Ctrl-C at the E/C prompt
      {" C\r\x03", true, 0},         // Ctrl-C at the policy prompt
      {" C\rD\r \x1b", false, 36},   // Esc on the main menu
      {" C\rD\r J\x03", true, 36},   // Ctrl-C after the echoed letter on the main menu
  };
  for (const auto& c : cases) {
    WorkDir dir;
    TestConsole con;
    con.Type(c.keys);
    Screen screen(con);
    EXPECT_EQ(RunProgram(con, screen), 0) << c.keys;
    EXPECT_EQ(screen.RowText(1), Pad("")) << c.keys;
    EXPECT_EQ(screen.RowText(2), Pad(c.breakText ? "** BREAK **" : "")) << c.keys;
    for (int r = 3; r <= 25; ++r) EXPECT_EQ(screen.RowText(r), Pad("")) << c.keys << r;
    EXPECT_EQ(std::filesystem::file_size("JOURNAL.DAT"), c.journalSize) << c.keys;
  }
}

TEST(AcceptStartup, MainMenuChoiceNeedsLetterAndEnter) {
  WorkDir dir;
  WriteChart({});
  WriteJournal({});
  TestConsole con;
  // x beeps; Enter first beeps; j echoes, u beeps, Backspace takes j back, u and Enter choose U.
  con.Type(" x\rju\bu\r");
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  const auto& shots = con.Snapshots();
  ASSERT_GE(shots.size(), 8u);
  EXPECT_EQ(shots[1].beeps, 0);
  EXPECT_EQ(shots[2].beeps, 1);                           // after x
  EXPECT_EQ(shots[2].RowText(1), Pad(MainPrompt));        // nothing echoed
  EXPECT_EQ(shots[3].beeps, 2);                           // after Enter as first key
  EXPECT_EQ(shots[4].RowText(1), Pad(MainPrompt + "j"));  // echoed as typed
  EXPECT_EQ(shots[5].beeps, 3);                           // u after j
  EXPECT_EQ(shots[5].RowText(1), Pad(MainPrompt + "j"));
  EXPECT_EQ(shots[6].RowText(1), Pad(MainPrompt));        // Backspace
  EXPECT_EQ(shots[6].col, 76);
  EXPECT_EQ(shots[6].cells[0][75].color, ColorPair::Reverse);
  // Accounts menu: the main bar with UPDATE ACCOUNTS highlighted.
  EXPECT_EQ(screen.RowText(1), Pad(MainPrompt + "U"));
  EXPECT_TRUE(Colored(screen, 1, 1, 13 + 8 + 10 + 23, ColorPair::Normal));
  EXPECT_TRUE(Colored(screen, 1, 55, 73, ColorPair::Reverse));  // "UPDATE ACCOUNTS (U)"
  EXPECT_TRUE(Colored(screen, 1, 74, 75, ColorPair::Normal));
  EXPECT_EQ(screen.At(1, 76).color, ColorPair::Reverse);
  EXPECT_EQ(screen.RowText(2), Pad("  ADD (A)    MODIFY (M)    LIST (L): "));
  EXPECT_EQ(screen.At(2, 38).color, ColorPair::Reverse);
  EXPECT_EQ(screen.Row(), 2);
  EXPECT_EQ(screen.Col(), 38);
}

TEST(AcceptStartup, JournalMenuAndItsBars) {
  WorkDir dir;
  WriteChart({});
  WriteJournal({});
  TestConsole con;
  con.Type(" j\r");
  Screen screen(con);
  EXPECT_EQ(RunProgram(con, screen), -100);
  EXPECT_EQ(screen.RowText(1), Pad(MainPrompt + "J"));
  EXPECT_TRUE(Colored(screen, 1, 1, 31, ColorPair::Normal));
  EXPECT_TRUE(Colored(screen, 1, 32, 50, ColorPair::Reverse));  // "JOURNAL ENTRIES (J)"
  EXPECT_TRUE(Colored(screen, 1, 51, 75, ColorPair::Normal));
  EXPECT_EQ(screen.At(1, 76).color, ColorPair::Reverse);
  EXPECT_EQ(screen.RowText(2), Pad("  INSERT (I)    MODIFY (M): "));
  EXPECT_TRUE(Colored(screen, 2, 1, 28, ColorPair::Normal));
  EXPECT_EQ(screen.At(2, 29).color, ColorPair::Reverse);
  EXPECT_EQ(screen.Row(), 2);
  EXPECT_EQ(screen.Col(), 29);
  for (int r = 3; r <= 25; ++r) EXPECT_EQ(screen.RowText(r), Pad("")) << r;
}

}  // namespace
