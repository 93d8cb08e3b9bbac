// korvat1's title and its menu bars: the path taken to a screen, each bar with the chosen
// option in reverse video and the chosen letter after it.
#pragma once

#include <string>

#include "console/screen.h"

namespace books {

// "KORVAT1 v1.20": the start of the title line, and the title of the journal creation dialog.
std::string ProgramTitle();
// The main menu's line as it asks for the choice.
std::string MainMenuPrompt();

// The bars; a choice in lower case gives the same bar as in capitals.
void ShowMainBar(console::Screen& screen, char choice);        // at the cursor (TitleRow, 1)
void ShowJournalBar(console::Screen& screen, char choice);     // MenuRow, column 3
void ShowAccountsBar(console::Screen& screen, char choice);    // MenuRow, column 3
void ShowRecurrenceBar(console::Screen& screen, char choice);  // MessageRow, column 1

}  // namespace books
