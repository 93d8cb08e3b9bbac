// KORVAT1: the journal and accounts program. State shared by its two halves.
#pragma once

#include <string>
#include <vector>

#include "books/accounts_state.h"
#include "books/journal_state.h"
#include "console/screen.h"
#include "shared/accounts.h"
#include "shared/journal.h"

namespace books {

inline constexpr const char* AccountsListingFileName = "ACCOUNTS.PRT";

// Everything the program holds in memory; RestartToMainMenu resets it all.
struct Korvat1State {
  shared::AccountsFile accounts;
  shared::JournalFile journal;
  char mainChoice = 0;     // 'J' or 'U'
  int deletionPolicy = 0;  // from the journal header
  JournalState journalWork;    // journal half (entry form, browse position, ...)
  AccountsState accountsWork;  // accounts half (form, listing, print file)
};

// Whether a text holds nothing but blanks (an empty text included).
bool IsBlankText(const std::string& text);

// The whole program on a screen: notice, restart point, main menu, the two halves.
// Returns the exit status. Files are in the current directory. `undone` are the lines that say
// which interrupted changes were undone before the program started; the first main menu shows
// them on the message row.
int RunKorvat1(console::Screen& screen, const std::vector<std::string>& undone = {});

// The restart point: closes both data files, forgets all state, checks the files as they are on
// disk and reopens them (a new accounts file gets "RETE", a new journal file runs the creation
// dialog). Damaged books throw shared::FileError before any file is created or changed. The
// caller then shows the main menu.
void RestartToMainMenu(console::Screen& screen, Korvat1State& state);

// The journal half: the journal menu and everything below it. Returns when the user leaves
// the journal menu with Esc (the caller then restarts to the main menu).
void JournalMenu(console::Screen& screen, Korvat1State& state);

// The accounts half: the accounts menu and everything below it. Returns on Esc in the
// accounts menu.
void AccountsMenu(console::Screen& screen, Korvat1State& state);

}  // namespace books
