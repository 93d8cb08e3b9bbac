// korvat1: the notice, the restart point with its fresh open of both data files, the dialog
// that creates a missing journal, and the main menu.
#include <string>

#include "books/korvat1.h"
#include "books/menu_bars.h"
#include "books/screen_rows.h"
#include "console/choice.h"
#include "console/kit.h"
#include "shared/package.h"

namespace books {

namespace {

using console::Screen;

// Asks whether to create the missing journal and which deletion policy it gets. Esc or E ends
// the program (the empty journal file stays, so the next start asks again).
int JournalCreationDialog(Screen& screen) {
  const std::string name = shared::JournalFileName;
  screen.Clear();
  screen.PrintAt(1, 1, ProgramTitle());
  screen.PrintAt(4, 1, name + " CAN NOT BE FOUND ON DEFAULT DRIVE/DIRECTORY");
  screen.Locate(6, 1);
  const console::ChoiceResult create = console::ShowChoicePrompt(
      screen, "PRESS (E) TO EXIT TO SYSTEM OR PRESS (C) TO CREATE " + name + ": ", "ECec");
  if (create.Escaped() || create.choice == 'E') console::EndProgram(screen, false);

  screen.PrintAt(8, 1, "INITIALIZE " + name);
  screen.PrintAt(9, 1, "PRESS (D) TO ALLOW DELETIONS OF JOURNAL ENTRIES OR");
  screen.Locate(10, 1);
  const console::ChoiceResult policy = console::ShowChoicePrompt(
      screen, "PRESS (P) TO PREVENT DELETIONS OF JOURNAL ENTRIES: ", "DPdp");
  if (policy.Escaped()) console::EndProgram(screen, false);
  const int deletionPolicy = policy.choice == 'P' ? 2 : 1;

  screen.PrintAt(12, 1, "Press any key to continue");
  console::WaitForAnyKey(screen);
  screen.Clear();
  return deletionPolicy;
}

// The main menu; returns after the chosen half has been left with Esc.
void MainMenu(Screen& screen, Korvat1State& state) {
  screen.Clear();
  screen.Locate(TitleRow, 1);
  const console::ChoiceResult menu = console::ShowChoicePrompt(screen, MainMenuPrompt(), "JUju");
  if (menu.Escaped()) console::EndProgram(screen, false);
  state.mainChoice = menu.choice;
  screen.Clear();
  if (menu.choice == 'J')
    JournalMenu(screen, state);
  else
    AccountsMenu(screen, state);
}

}  // namespace

void RestartToMainMenu(Screen& screen, Korvat1State& state) {
  state.accounts.Close();
  state.journal.Close();
  state.mainChoice = 0;
  state.deletionPolicy = 0;
  state.journalWork = {};
  ResetAccountsState(state.accountsWork);

  state.accounts.Open();
  state.accounts.InitialiseIfNew();

  state.journal.Open();
  const shared::JournalHeader header = state.journal.ReadHeader();
  state.journalWork.currentEntry = header.lastEntry != 0 ? header.lastEntry : 2;
  if (header.lastEntry != 0) state.deletionPolicy = header.deletionPolicy;
  if (header.lastRecord == 0) {
    // A journal just created holds at most its header and the empty-journal marker. More than
    // that is a journal whose header was damaged: creating one over it would lose its entries.
    const int records = state.journal.File().RecordCount();
    if (records > 2) {
      shared::ThrowFileError(state.journal.Name(),
                             "damaged file: the header counts no records, but the file holds " +
                                 std::to_string(records) + " records; it is left as it is");
    }
    state.deletionPolicy = JournalCreationDialog(screen);
    state.journal.InitialiseEmpty(state.deletionPolicy);
  }
}

int RunKorvat1(Screen& screen) {
  Korvat1State state;
  try {
    console::NoticeScreen(screen, shared::NoticeTitle(), shared::NoticeLines);
    for (;;) {
      RestartToMainMenu(screen, state);
      MainMenu(screen, state);
    }
  } catch (const console::ProgramEnd&) {
    screen.Present();
    return 0;
  } catch (const shared::FileError& error) {
    screen.SetColor(console::ColorPair::Normal);
    screen.Clear();
    screen.PrintAt(1, 1, error.what());
    screen.Present();
    return 1;
  }
}

}  // namespace books
