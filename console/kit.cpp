// The message line, the waits for a key, the one way out of a program, the notice screen.
#include "console/kit.h"

namespace console {

namespace {

const std::string RowBlanks(79, ' ');

void PutMessage(Screen& screen, const std::string& text, ColorPair textColor) {
  // The row is blanked first, so a shorter message never leaves the tail of a longer one.
  ClearRow(screen, MessageRow);
  screen.SetColor(textColor);
  screen.Print(text);
  screen.SetColor(ColorPair::Normal);
}

}  // namespace

void ShowMessage(Screen& screen, const std::string& text) {
  screen.Beep();
  PutMessage(screen, text, ColorPair::Bright);
}

void ShowMessageQuiet(Screen& screen, const std::string& text) {
  PutMessage(screen, text, ColorPair::Bright);
}

void ShowMessageNormal(Screen& screen, const std::string& text) {
  PutMessage(screen, text, ColorPair::Normal);
}

void ClearRow(Screen& screen, int row) {
  screen.Locate(row, 1);
  screen.SetColor(ColorPair::Normal);
  screen.Print(RowBlanks);
  screen.Locate(row, 1);
}

Key WaitForAnyKey(Screen& screen) { return screen.ReadKey(); }

void DiscardWaitingKeys(Screen& screen) {
  Key key;
  for (int i = 0; i < 100; ++i)
    if (!screen.PollKey(key)) return;
}

void EndProgram(Screen& screen, bool afterBreak) {
  screen.SetColor(ColorPair::Normal);
  screen.Clear();
  if (afterBreak) {
    screen.NewLine();
    screen.Print("** BREAK **");
    screen.NewLine();
  }
  screen.SetColor(ColorPair::Normal);
  screen.Present();
  throw ProgramEnd{afterBreak};
}

namespace {

// Rows 6 to 21, from column 3; every line fits inside the frame (columns 3 to 78).
const char* const NoticeLines[] = {
    "KORVATEL is a double-entry bookkeeping package for one person.",
    "",
    "KORVAT1 keeps the books: journal entries that debit and credit accounts,",
    "and the chart of accounts with its groups and contra accounts.",
    "",
    "KORVAT2 prints the journal, the income statement, the balance sheet and",
    "the general ledger for a period, closes the period and writes the",
    "starting values of the next one.",
    "",
    "Both programs keep their files in the current directory:",
    "ACCOUNTS.DAT and JOURNAL.DAT hold the books; the reports and listings",
    "are added to the .PRT files there.",
    "",
    "Every choice is a letter confirmed with Enter.",
    "Esc goes back one screen; Ctrl-C ends the program at once.",
};

}  // namespace

void NoticeScreen(Screen& screen) {
  screen.SetColor(ColorPair::Normal);
  screen.Clear();
  const std::string stars(79, '*');
  screen.PrintAt(2, 1, stars);
  for (int row = 3; row <= 21; ++row) {
    screen.PrintAt(row, 1, "*");
    screen.PrintAt(row, 79, "*");
  }
  screen.PrintAt(22, 1, stars);
  screen.PrintAt(3, 29, std::string("KORVATEL - Version ") + Version);
  screen.PrintAt(4, 29, std::string(23, '='));
  int row = 6;
  for (const char* line : NoticeLines) {
    if (*line != '\0') screen.PrintAt(row, 3, line);
    ++row;
  }
  // Keys pressed while the program started must not skip the notice.
  DiscardWaitingKeys(screen);
  screen.PrintAt(23, 3, "Press any key to continue...");
  WaitForAnyKey(screen);
}

void PrintReverse(Screen& screen, const std::string& text) {
  screen.SetColor(ColorPair::Reverse);
  screen.Print(text);
  screen.SetColor(ColorPair::Normal);
}

void PrintBrightAt(Screen& screen, int row, int col, const std::string& text) {
  screen.Locate(row, col);
  screen.SetColor(ColorPair::Bright);
  screen.Print(text);
  screen.SetColor(ColorPair::Normal);
}

}  // namespace console
