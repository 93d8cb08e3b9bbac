// korvat1 from its start to the main menu: the new files, the journal creation dialog, the
// restart point and the ways out.
#include <sys/stat.h>

#include <string>

#include "account_test_helpers.h"
#include "console/kit.h"

namespace {

using account_tests::FileBytes;
using account_tests::TempDir;
using console::ColorPair;
using console::ExtKey;
using console::Screen;
using console::TestConsole;

std::string Words(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) {
    bytes += static_cast<char>(v & 0xff);
    bytes += static_cast<char>((v >> 8) & 0xff);
  }
  return bytes;
}

std::string ExpectedNewAccountsFile() {
  std::string header = Words({2, 2, 2, 0, 0, 0, 0, 0, 0}) + std::string(28, '\0');
  std::string rete = std::string("RETE") + "OE" + "Retained earnings" + std::string(13, ' ') +
                     " " + Words({0, 0, 0}) + "   ";
  return header + rete;
}

std::string ExpectedEmptyJournal(int policy) {
  return Words({1, 2, 2, 0, 0, 0, 0, 0, policy}) + std::string(18, '\0');
}

const std::string MainMenuPrompt =
    "KORVAT1 v1.20        MAIN MENU-JOURNAL ENTRIES (J)    UPDATE ACCOUNTS (U): ";

using account_tests::Padded;

// First start in an empty directory, answered C, D, a key, then Esc on the main menu.
TEST(Startup, FirstStartCreatesBothFilesAndShowsTheDialog) {
  TempDir dir;
  TestConsole con;
  con.Type(" C\rD\r ").Type("\x1b");
  Screen screen(con);
  EXPECT_EQ(account_tests::RunToEnd(con, screen), 0);

  EXPECT_EQ(FileBytes("ACCOUNTS.DAT"), ExpectedNewAccountsFile());
  EXPECT_EQ(FileBytes("JOURNAL.DAT"), ExpectedEmptyJournal(1));

  // Snapshots: notice, E/C prompt, D/P prompt, any key, main menu.
  const auto& shots = con.Snapshots();
  ASSERT_EQ(shots.size(), 7u);
  EXPECT_EQ(shots[0].RowText(23).substr(0, 30), "  Press any key to continue...");
  const auto& dialog = shots[5];
  EXPECT_EQ(dialog.RowText(1), Padded("KORVAT1 v1.20"));
  EXPECT_EQ(dialog.RowText(2), Padded(""));
  EXPECT_EQ(dialog.RowText(3), Padded(""));
  EXPECT_EQ(dialog.RowText(4), Padded("JOURNAL.DAT CAN NOT BE FOUND ON DEFAULT DRIVE/DIRECTORY"));
  EXPECT_EQ(dialog.RowText(6),
            Padded("PRESS (E) TO EXIT TO SYSTEM OR PRESS (C) TO CREATE JOURNAL.DAT: C"));
  EXPECT_EQ(dialog.RowText(7), Padded(""));
  EXPECT_EQ(dialog.RowText(8), Padded("INITIALIZE JOURNAL.DAT"));
  EXPECT_EQ(dialog.RowText(9), Padded("PRESS (D) TO ALLOW DELETIONS OF JOURNAL ENTRIES OR"));
  EXPECT_EQ(dialog.RowText(10), Padded("PRESS (P) TO PREVENT DELETIONS OF JOURNAL ENTRIES: D"));
  EXPECT_EQ(dialog.RowText(11), Padded(""));
  EXPECT_EQ(dialog.RowText(12), Padded("Press any key to continue"));
  // The choice cells are in reverse video: after the C prompt (64 characters) and the P
  // prompt (51 characters).
  EXPECT_EQ(dialog.cells[5][64].color, ColorPair::Reverse);
  EXPECT_EQ(dialog.cells[9][51].color, ColorPair::Reverse);
  EXPECT_EQ(shots[1].row, 6);
  EXPECT_EQ(shots[1].col, 65);

  const auto& menu = shots[6];
  EXPECT_EQ(menu.RowText(1), Padded(MainMenuPrompt));
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(menu.RowText(row), Padded("")) << row;
  EXPECT_EQ(menu.row, 1);
  EXPECT_EQ(menu.col, 76);
  EXPECT_EQ(menu.cells[0][75].color, ColorPair::Reverse);

  // Esc on the main menu: a cleared screen without a message.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen.RowText(row), Padded("")) << row;
}

TEST(Startup, PolicyPIsStoredAsPrevent) {
  TempDir dir;
  TestConsole con;
  con.Type(" c\rp\r\r\x1b");  // lower-case answers; Enter as the "any key"
  Screen screen(con);
  EXPECT_EQ(account_tests::RunToEnd(con, screen), 0);
  EXPECT_EQ(FileBytes("JOURNAL.DAT"), ExpectedEmptyJournal(2));
}

// The ways out of the dialog leave an empty JOURNAL.DAT behind; the next start asks again.
TEST(Startup, LeavingTheDialogKeepsAnEmptyJournal) {
  struct Case {
    const char* keys;
    bool afterBreak;
  };
  const Case cases[] = {
      {" E\r", false},      // E
      {" \x1b", false},     // Esc on the first prompt
      {" C\r\x1b", false},  // Esc on the policy prompt
      {" \x03", true},      // Ctrl-C on the first prompt
      {" C\r\x03", true},   // Ctrl-C on the policy prompt
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TempDir dir;
    {
      TestConsole con;
      con.Type(c.keys);
      Screen screen(con);
      EXPECT_EQ(account_tests::RunToEnd(con, screen), 0);
      EXPECT_EQ(screen.RowText(1), Padded(""));
      EXPECT_EQ(screen.RowText(2), Padded(c.afterBreak ? "** BREAK **" : ""));
    }
    EXPECT_EQ(FileBytes("ACCOUNTS.DAT"), ExpectedNewAccountsFile());
    EXPECT_TRUE(std::filesystem::exists("JOURNAL.DAT"));
    EXPECT_EQ(FileBytes("JOURNAL.DAT"), "");

    TestConsole again;
    again.Type(" E\r");
    Screen screen(again);
    EXPECT_EQ(account_tests::RunToEnd(again, screen), 0);
    ASSERT_EQ(again.Snapshots().size(), 3u);
    EXPECT_EQ(again.Snapshots()[1].RowText(4).substr(0, 55),
              "JOURNAL.DAT CAN NOT BE FOUND ON DEFAULT DRIVE/DIRECTORY");
  }
}

// An existing chart and journal are taken as they are: no dialog, straight to the main menu.
TEST(Startup, ExistingFilesGoStraightToTheMainMenu) {
  TempDir dir;
  account_tests::MakeEmptyBooks();
  account_tests::Add("CASH", "CA", "Cash");
  const std::string accountsBefore = FileBytes("ACCOUNTS.DAT");
  TestConsole con;
  con.Type(" \x1b");
  Screen screen(con);
  EXPECT_EQ(account_tests::RunToEnd(con, screen), 0);
  ASSERT_EQ(con.Snapshots().size(), 2u);
  EXPECT_EQ(con.Snapshots()[1].RowText(1), Padded(MainMenuPrompt));
  EXPECT_EQ(FileBytes("ACCOUNTS.DAT"), accountsBefore);
}

TEST(Startup, MainMenuKeysAndRestart) {
  TempDir dir;
  account_tests::MakeEmptyBooks();
  TestConsole con;
  // x beeps; j then u beeps on u; Backspace, u, Enter: the accounts menu; Esc: back through
  // the restart point to the main menu; j Enter: the journal menu; Esc; Esc ends.
  con.Type(" xju\bu\r\x1bj\r\x1b\x1b");
  Screen screen(con);
  EXPECT_EQ(account_tests::RunToEnd(con, screen), 0);
  const auto& shots = con.Snapshots();
  ASSERT_EQ(shots.size(), 12u);
  EXPECT_EQ(shots[2].beeps, 1);  // after x
  EXPECT_EQ(shots[4].beeps, 2);  // after u on the echoed j
  EXPECT_EQ(shots[4].RowText(1), Padded(MainMenuPrompt + "j"));  // echoed as typed
  // The accounts menu under the main bar with UPDATE ACCOUNTS highlighted.
  EXPECT_EQ(shots[7].RowText(1).substr(0, 75), MainMenuPrompt);
  EXPECT_EQ(shots[7].RowText(2).substr(0, 37), "  ADD (A)    MODIFY (M)    LIST (L): ");
  EXPECT_EQ(shots[7].cells[0][54].color, ColorPair::Reverse);  // "UPDATE ACCOUNTS (U)"
  EXPECT_EQ(shots[7].cells[0][31].color, ColorPair::Normal);   // "JOURNAL ENTRIES (J)"
  // Back on the main menu, freshly drawn.
  EXPECT_EQ(shots[8].RowText(1), Padded(MainMenuPrompt));
  EXPECT_EQ(shots[8].RowText(2), Padded(""));
  // The journal menu under the main bar with JOURNAL ENTRIES highlighted.
  EXPECT_EQ(shots[10].RowText(2).substr(0, 28), "  INSERT (I)    MODIFY (M): ");
  EXPECT_EQ(shots[10].cells[0][31].color, ColorPair::Reverse);
}

// The restart point forgets everything and reads the journal header again.
TEST(Startup, RestartResetsStateAndRereadsTheJournalHeader) {
  TempDir dir;
  account_tests::MakeEmptyBooks();
  {
    shared::JournalFile journal;
    journal.Open();
    shared::JournalHeader header = journal.ReadHeader();
    header.lastRecord = 9;
    header.lastEntry = 5;
    header.firstEntry = 2;
    header.deletionPolicy = 2;
    shared::Change change(journal.File());
    journal.WriteHeader(header);
    journal.File().Write(9, shared::Bytes(shared::JournalRecordLength, 0));
    change.Commit();
  }
  TestConsole con;
  Screen screen(con);
  books::Korvat1State state;
  state.mainChoice = 'U';
  state.journalWork.currentEntry = 77;
  state.journalWork.lastStoredEntry = 12;
  state.accountsWork.accountsChoice = 'L';
  state.accountsWork.form.formCode = "CASH";
  state.accountsWork.listing.startCode = "B   ";
  state.accountsWork.listingFile.Open("ACCOUNTS.PRT");
  books::RestartToMainMenu(screen, state);
  EXPECT_EQ(state.mainChoice, 0);
  EXPECT_EQ(state.journalWork.currentEntry, 5);
  EXPECT_EQ(state.journalWork.lastStoredEntry, 0);
  EXPECT_EQ(state.deletionPolicy, 2);
  EXPECT_EQ(state.accountsWork.accountsChoice, 0);
  EXPECT_EQ(state.accountsWork.form.formCode, "    ");
  EXPECT_EQ(state.accountsWork.listing.startCode, "    ");
  EXPECT_FALSE(state.accountsWork.listingFile.IsOpen());
  EXPECT_TRUE(state.accounts.IsOpen());
  EXPECT_TRUE(state.journal.IsOpen());
  EXPECT_TRUE(con.Snapshots().empty());  // no dialog for an existing journal

  // An empty journal (lastEntry 2) makes record 2 current.
  state.journal.InitialiseEmpty(1);
  state.journalWork.currentEntry = 40;
  books::RestartToMainMenu(screen, state);
  EXPECT_EQ(state.journalWork.currentEntry, 2);
  EXPECT_EQ(state.deletionPolicy, 1);
}

// A file that cannot be opened: the reason on row 1 of a cleared screen, status 1.
TEST(Startup, FileErrorIsShownOnRowOneWithStatusOne) {
  TempDir dir;
  ASSERT_EQ(mkdir("ACCOUNTS.DAT", 0755), 0);
  TestConsole con;
  con.Type(" ");
  Screen screen(con);
  EXPECT_EQ(account_tests::RunToEnd(con, screen), 1);
  EXPECT_NE(screen.RowText(1).find("ACCOUNTS.DAT"), std::string::npos) << screen.RowText(1);
  EXPECT_EQ(screen.At(1, 1).color, ColorPair::Normal);
  EXPECT_EQ(screen.RowText(3), Padded(""));
}

// A file whose header counts nothing but that holds more than a new file's two records was
// damaged, not just created: it is refused and left byte for byte, never initialised over.
TEST(Startup, DamagedHeaderIsRefusedAndTheFileKept) {
  const std::string entries = Words({0, 0, 0, 0, 0, 0, 0, 0, 1}) + std::string(18 * 3, 'x');
  const std::string chart = Words({0, 0, 0, 0, 0, 0, 0, 0, 0}) + std::string(28 + 46 * 2, 'y');
  for (const char* file : {"ACCOUNTS.DAT", "JOURNAL.DAT"}) {
    SCOPED_TRACE(file);
    TempDir dir;
    const bool accounts = std::string(file) == "ACCOUNTS.DAT";
    const std::string damaged = accounts ? chart : entries;
    {
      FILE* f = fopen(file, "wb");
      ASSERT_NE(f, nullptr);
      fwrite(damaged.data(), 1, damaged.size(), f);
      fclose(f);
    }
    if (!accounts) {
      FILE* f = fopen("ACCOUNTS.DAT", "wb");
      const std::string sound = ExpectedNewAccountsFile();
      fwrite(sound.data(), 1, sound.size(), f);
      fclose(f);
    }
    TestConsole con;
    con.Type(" ");
    Screen screen(con);
    EXPECT_EQ(account_tests::RunToEnd(con, screen), 1);
    EXPECT_EQ(screen.RowText(1).rfind(std::string(file) + " record 1: lastRecord is 0", 0), 0u)
        << screen.RowText(1);
    EXPECT_EQ(screen.RowText(2).rfind("The books were left as they are", 0), 0u);
    EXPECT_EQ(FileBytes(file), damaged);
  }
}

}  // namespace
