// korvat1 from its start to the main menu: the notice screen, the dialog that creates a
// missing journal, the main menu, the restart point and the ways out, checked on the screen
// cells and on the bytes of both files.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "books/korvat1.h"
#include "books/korvat1_screens.h"

namespace {

using namespace books_test;
using support::Words;

// ACCOUNTS.DAT as a first start writes it: the header and RETE.
const std::string NewAccounts = Words({2, 2, 2, 0, 0, 0, 0, 0, 0}) + std::string(28, '\0') +
                                "RETE" + "OE" + Pad("Retained earnings", 30) + " " +
                                Words({0, 0, 0}) + "   ";

std::string EmptyJournal(int policy) {
  return Words({1, 2, 2, 0, 0, 0, 0, 0, policy}) + std::string(18, '\0');
}

const std::string NotFound = "JOURNAL.DAT CAN NOT BE FOUND ON DEFAULT DRIVE/DIRECTORY";
const std::string CreatePrompt =
    "PRESS (E) TO EXIT TO SYSTEM OR PRESS (C) TO CREATE JOURNAL.DAT: ";
const std::string PolicyPrompt = "PRESS (P) TO PREVENT DELETIONS OF JOURNAL ENTRIES: ";

using Startup = support::InTempDirTest;

TEST_F(Startup, NoticeScreenHasItsFrameTitleAndPrompt) {
  TestConsole con;
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  ASSERT_EQ(con.Snapshots().size(), 1u);
  const Snapshot& s = con.Snapshots()[0];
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
  EXPECT_FALSE(std::filesystem::exists("ACCOUNTS.DAT"));
  EXPECT_FALSE(std::filesystem::exists("JOURNAL.DAT"));
}

// The two questions of the dialog, answered in lower case, then any key and the main menu.
TEST_F(Startup, CreationDialogAsksTwoQuestionsThenShowsTheMainMenu) {
  TestConsole con;
  con.Type(" c\rp\rx");
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), StillWaiting);
  const auto& shots = con.Snapshots();
  // notice, E/C letter, E/C Enter, D/P letter, D/P Enter, any key, main menu
  ASSERT_EQ(shots.size(), 7u);
  const Snapshot& ask = shots[1];
  EXPECT_EQ(ask.RowText(1), Pad("KORVAT1 v1.20"));
  EXPECT_EQ(ask.RowText(2), Pad(""));
  EXPECT_EQ(ask.RowText(3), Pad(""));
  EXPECT_EQ(ask.RowText(4), Pad(NotFound));
  EXPECT_EQ(ask.RowText(5), Pad(""));
  EXPECT_EQ(ask.RowText(6), Pad(CreatePrompt));
  EXPECT_EQ(ask.RowText(8), Pad(""));
  EXPECT_EQ(ask.cells[5][64].color, ColorPair::Reverse);
  EXPECT_EQ(ask.cells[5][63].color, ColorPair::Normal);
  EXPECT_EQ(ask.row, 6);
  EXPECT_EQ(ask.col, 65);
  const Snapshot& policy = shots[3];
  // The letter is echoed as typed, in the reverse-video cell.
  EXPECT_EQ(policy.RowText(6), Pad(CreatePrompt + "c"));
  EXPECT_EQ(policy.cells[5][64].color, ColorPair::Reverse);
  EXPECT_EQ(policy.RowText(7), Pad(""));
  EXPECT_EQ(policy.RowText(8), Pad("INITIALIZE JOURNAL.DAT"));
  EXPECT_EQ(policy.RowText(9), Pad("PRESS (D) TO ALLOW DELETIONS OF JOURNAL ENTRIES OR"));
  EXPECT_EQ(policy.RowText(10), Pad(PolicyPrompt));
  EXPECT_EQ(policy.row, 10);
  EXPECT_EQ(policy.col, 52);
  const Snapshot& anyKey = shots[5];
  EXPECT_EQ(anyKey.RowText(4), Pad(NotFound));
  EXPECT_EQ(anyKey.RowText(10), Pad(PolicyPrompt + "p"));
  EXPECT_EQ(anyKey.cells[9][51].color, ColorPair::Reverse);
  EXPECT_EQ(anyKey.RowText(11), Pad(""));
  EXPECT_EQ(anyKey.RowText(12), Pad("Press any key to continue"));

  // "x" was the any key; the main menu follows on a cleared screen.
  EXPECT_EQ(screen.RowText(1), Pad(MainPrompt));
  for (int r = 2; r <= 25; ++r) EXPECT_EQ(screen.RowText(r), Pad("")) << r;
  EXPECT_EQ(screen.At(1, 76).color, ColorPair::Reverse);
  EXPECT_TRUE(Colored(screen, 1, 1, 75, ColorPair::Normal));
  EXPECT_EQ(screen.Row(), 1);
  EXPECT_EQ(screen.Col(), 76);
}

struct PolicyCase {
  const char* name;
  const char* keys;  // from the notice to Esc on the main menu
  int policy;        // the ninth word of the new journal's header
};
void PrintTo(const PolicyCase& c, std::ostream* out) { *out << c.name; }

const PolicyCase PolicyCases[] = {
    {"D allows deletions", " C\rD\r \x1b", 1},
    {"p prevents them, with Enter as the any key", " c\rp\r\r\x1b", 2},
};

class CreationDialog : public support::InTempDirTest,
                           public testing::WithParamInterface<PolicyCase> {};

TEST_P(CreationDialog, WritesBothFilesWithTheChosenPolicy) {
  TestConsole con;
  con.Type(GetParam().keys);
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), 0);
  EXPECT_EQ(FileBytes("ACCOUNTS.DAT"), NewAccounts);
  EXPECT_EQ(FileBytes("JOURNAL.DAT"), EmptyJournal(GetParam().policy));
}

INSTANTIATE_TEST_SUITE_P(Answers, CreationDialog, testing::ValuesIn(PolicyCases),
                         support::CaseName<PolicyCase>);

struct LeaveCase {
  const char* name;
  const char* keys;
  bool breaks;  // Ctrl-C: "** BREAK **" on row 2
};
void PrintTo(const LeaveCase& c, std::ostream* out) { *out << c.name; }

const LeaveCase LeaveCases[] = {
    {"E", " E\r", false},
    {"Esc on the first question", " \x1b", false},
    {"Esc on the policy question", " C\r\x1b", false},
    {"Ctrl-C on the first question", " \x03", true},
    {"Ctrl-C on the policy question", " C\r\x03", true},
};

class LeavingTheDialog : public support::InTempDirTest,
                             public testing::WithParamInterface<LeaveCase> {};

// Every way out of the dialog ends the program on a cleared screen and leaves the new chart
// and an empty JOURNAL.DAT behind; the next start asks again.
TEST_P(LeavingTheDialog, KeepsAnEmptyJournalAndTheNextStartAsksAgain) {
  {
    TestConsole con;
    con.Type(GetParam().keys);
    Screen screen(con);
    EXPECT_EQ(support::RunKorvat1(con, screen), 0);
    EXPECT_EQ(screen.RowText(1), Pad(""));
    EXPECT_EQ(screen.RowText(2), Pad(GetParam().breaks ? "** BREAK **" : ""));
    for (int r = 3; r <= 25; ++r) EXPECT_EQ(screen.RowText(r), Pad("")) << r;
  }
  EXPECT_EQ(FileBytes("ACCOUNTS.DAT"), NewAccounts);
  ASSERT_TRUE(std::filesystem::exists("JOURNAL.DAT"));
  EXPECT_EQ(std::filesystem::file_size("JOURNAL.DAT"), 0u);

  TestConsole again;
  again.Type(" E\r");
  Screen screen(again);
  EXPECT_EQ(support::RunKorvat1(again, screen), 0);
  ASSERT_EQ(again.Snapshots().size(), 3u);
  EXPECT_EQ(again.Snapshots()[1].RowText(4), Pad(NotFound));
  EXPECT_EQ(FileBytes("ACCOUNTS.DAT"), NewAccounts);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, LeavingTheDialog, testing::ValuesIn(LeaveCases),
                         support::CaseName<LeaveCase>);

// Existing books are taken as they are: no dialog, straight to the main menu; Esc there ends
// the program on a cleared screen, Ctrl-C even after a letter was echoed ends it with the break.
TEST_F(Startup, ExistingBooksGoStraightToTheMainMenuAndItsWaysOut) {
  support::Book book;
  book.Account("CASH", "CA", "Cash");
  const std::string accounts = FileBytes("ACCOUNTS.DAT");
  const std::string journal = FileBytes("JOURNAL.DAT");
  struct Case {
    const char* keys;
    const char* row2;
  };
  for (const Case& c : {Case{" \x1b", ""}, Case{" J\x03", "** BREAK **"}}) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    TestConsole con;
    con.Type(c.keys);
    Screen screen(con);
    EXPECT_EQ(support::RunKorvat1(con, screen), 0);
    ASSERT_GE(con.Snapshots().size(), 2u);
    EXPECT_EQ(con.Snapshots()[1].RowText(1), Pad(MainPrompt));
    EXPECT_EQ(screen.RowText(1), Pad(""));
    EXPECT_EQ(screen.RowText(2), Pad(c.row2));
    for (int r = 3; r <= 25; ++r) EXPECT_EQ(screen.RowText(r), Pad("")) << r;
    EXPECT_EQ(FileBytes("ACCOUNTS.DAT"), accounts);
    EXPECT_EQ(FileBytes("JOURNAL.DAT"), journal);
  }
}

// The main menu takes a letter and Enter; each sub-menu, left with Esc, comes back through
// the restart point to a freshly drawn main menu.
TEST_F(Startup, MainMenuChoiceAndTheWayBackThroughTheRestartPoint) {
  support::Book book;
  TestConsole con;
  // x beeps; Enter as the first key beeps; j echoes, u beeps, Backspace takes j back, u and
  // Enter choose U; Esc: the main menu again; j Enter: the journal menu; Esc; Esc ends.
  con.Type(" x\rju\bu\r\x1bj\r\x1b\x1b");
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), 0);
  const auto& shots = con.Snapshots();
  ASSERT_EQ(shots.size(), 13u);
  EXPECT_EQ(shots[1].beeps, 0);
  EXPECT_EQ(shots[2].beeps, 1);                           // after x
  EXPECT_EQ(shots[2].RowText(1), Pad(MainPrompt));        // nothing echoed
  EXPECT_EQ(shots[3].beeps, 2);                           // after Enter as the first key
  EXPECT_EQ(shots[4].RowText(1), Pad(MainPrompt + "j"));  // echoed as typed
  EXPECT_EQ(shots[5].beeps, 3);                           // u after j
  EXPECT_EQ(shots[5].RowText(1), Pad(MainPrompt + "j"));
  EXPECT_EQ(shots[6].RowText(1), Pad(MainPrompt));        // Backspace
  EXPECT_EQ(shots[6].col, 76);
  EXPECT_EQ(shots[6].cells[0][75].color, ColorPair::Reverse);
  // The accounts menu under the main bar with UPDATE ACCOUNTS highlighted.
  const Snapshot& accounts = shots[8];
  EXPECT_EQ(accounts.RowText(1), Pad(MainPrompt + "U"));
  EXPECT_TRUE(Colored(accounts, 1, 1, 54, ColorPair::Normal));
  EXPECT_TRUE(Colored(accounts, 1, 55, 73, ColorPair::Reverse));  // "UPDATE ACCOUNTS (U)"
  EXPECT_TRUE(Colored(accounts, 1, 74, 75, ColorPair::Normal));
  EXPECT_EQ(accounts.cells[0][75].color, ColorPair::Reverse);
  EXPECT_EQ(accounts.RowText(2), Pad(AccountsMenuPrompt));
  EXPECT_EQ(accounts.cells[1][37].color, ColorPair::Reverse);
  EXPECT_EQ(accounts.row, 2);
  EXPECT_EQ(accounts.col, 38);
  // Back on the main menu, freshly drawn.
  EXPECT_EQ(shots[9].RowText(1), Pad(MainPrompt));
  EXPECT_EQ(shots[9].RowText(2), Pad(""));
  // The journal menu under the main bar with JOURNAL ENTRIES highlighted.
  EXPECT_EQ(shots[11].RowText(2), Pad(JournalMenuPrompt));
  EXPECT_EQ(shots[11].cells[0][31].color, ColorPair::Reverse);
  EXPECT_EQ(shots[12].RowText(1), Pad(MainPrompt));
  // Esc on the main menu: a cleared screen without a message.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen.RowText(row), Pad("")) << row;
}

// The restart point forgets everything and reads the journal header again.
TEST_F(Startup, RestartResetsStateAndRereadsTheJournalHeader) {
  support::Book book;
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
TEST_F(Startup, FileErrorIsShownOnRowOneWithStatusOne) {
  ASSERT_EQ(mkdir("ACCOUNTS.DAT", 0755), 0);
  TestConsole con;
  con.Type(" ");
  Screen screen(con);
  EXPECT_EQ(support::RunKorvat1(con, screen), 1);
  EXPECT_NE(screen.RowText(1).find("ACCOUNTS.DAT"), std::string::npos) << screen.RowText(1);
  EXPECT_EQ(screen.At(1, 1).color, ColorPair::Normal);
  EXPECT_EQ(screen.RowText(3), Pad(""));
}

// A file whose header counts nothing but that holds more than a new file's two records was
// damaged, not just created: it is refused and left byte for byte, never initialised over.
TEST_F(Startup, DamagedHeaderIsRefusedAndTheFileKept) {
  const std::string entries = Words({0, 0, 0, 0, 0, 0, 0, 0, 1}) + std::string(18 * 3, 'x');
  const std::string chart = Words({0, 0, 0, 0, 0, 0, 0, 0, 0}) + std::string(28 + 46 * 2, 'y');
  for (const std::string file : {"ACCOUNTS.DAT", "JOURNAL.DAT"}) {
    SCOPED_TRACE(file);
    support::InTempDir dir;
    const std::string damaged = file == "ACCOUNTS.DAT" ? chart : entries;
    support::WriteFile(file, damaged);
    if (file == "JOURNAL.DAT") support::WriteFile("ACCOUNTS.DAT", NewAccounts);
    TestConsole con;
    con.Type(" ");
    Screen screen(con);
    EXPECT_EQ(support::RunKorvat1(con, screen), 1);
    EXPECT_EQ(screen.RowText(1).rfind(file + " record 1: lastRecord is 0", 0), 0u)
        << screen.RowText(1);
    // The advice follows on the row after the problem, however many rows that takes.
    int advice = 2;
    while (advice < 25 && screen.RowText(advice).rfind("The books were left as they are", 0) != 0)
      ++advice;
    EXPECT_LT(advice, 25);
    EXPECT_NE(screen.RowText(advice - 1), Pad(""));
    EXPECT_EQ(FileBytes(file), damaged);
  }
}

}  // namespace
