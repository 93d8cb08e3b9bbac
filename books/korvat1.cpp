// korvat1: the notice, the restart point with its fresh open of both data files, the dialog
// that creates a missing journal, and the main menu.
#include <algorithm>
#include <string>

#include "books/korvat1.h"
#include "books/menu_bars.h"
#include "books/screen_rows.h"
#include "console/choice.h"
#include "console/kit.h"
#include "shared/invariants.h"
#include "shared/package.h"

namespace books {

namespace {

using console::Screen;

// Books that fail the opening check.
class DamagedBooks : public shared::FileError {
 public:
  using FileError::FileError;
};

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

// The main menu; returns after the chosen half has been left with Esc. `notes` go to the message
// row under it, in the bright colours, without a beep.
void MainMenu(Screen& screen, Korvat1State& state, const std::vector<std::string>& notes) {
  screen.Clear();
  for (std::size_t i = 0; i < notes.size(); ++i)
    console::PrintBrightAt(screen, console::MessageRow + static_cast<int>(i), 1, notes[i]);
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

  // The books as they are on disk are checked before a file is created or initialised: a
  // journal whose header points past its end, a chart cut short, a new chart beside a journal of
  // entries (its lines would name the wrong accounts) are refused, and nothing is changed.
  state.accounts.Open(shared::AccountsFileName, shared::RecordFile::Mode::ReadWrite, false);
  state.journal.Open(shared::JournalFileName, shared::RecordFile::Mode::ReadWrite, false);
  const shared::BooksCheck check = shared::CheckBooks(
      state.accounts.File().Image(), state.journal.File().Image(), shared::CheckDepth::Opening);
  if (!check.problems.empty()) throw DamagedBooks(check.problems.front());

  state.accounts.File().CreateIfMissing();
  state.accounts.InitialiseIfNew();

  state.journal.File().CreateIfMissing();
  const shared::JournalHeader header = state.journal.ReadHeader();
  state.journalWork.currentEntry = header.lastEntry != 0 ? header.lastEntry : 2;
  if (header.lastEntry != 0) state.deletionPolicy = header.deletionPolicy;
  if (header.lastRecord == 0) {
    state.deletionPolicy = JournalCreationDialog(screen);
    state.journal.InitialiseEmpty(state.deletionPolicy);
  }
}

int RunKorvat1(Screen& screen, const std::vector<std::string>& undone) {
  Korvat1State state;
  try {
    console::NoticeScreen(screen, shared::NoticeTitle(), shared::NoticeLines);
    for (std::vector<std::string> notes = undone;; notes.clear()) {
      RestartToMainMenu(screen, state);
      MainMenu(screen, state, notes);
    }
  } catch (const console::ProgramEnd&) {
    screen.Present();
    return 0;
  } catch (const shared::FileError& error) {
    // The books stay as the last completed change left them: a change that failed was undone.
    screen.SetColor(console::ColorPair::Normal);
    screen.Clear();
    // The message runs on over as many rows as it needs; the advice goes on the row after it.
    const std::string message = error.what();
    screen.PrintAt(1, 1, message);
    const int messageRows = std::clamp((static_cast<int>(message.size()) + 79) / 80, 1, 24);
    if (dynamic_cast<const DamagedBooks*>(&error) != nullptr)
      screen.PrintAt(1 + messageRows, 1,
                     "The books were left as they are; korvat-check lists every problem.");
    screen.Present();
    return 1;
  }
}

}  // namespace books
