// One-key choices and the menu bars of the journal and accounts program.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace console {

struct ChoiceResult {
  char choice = 0;      // the key typed, capitalised; '@' for Enter as the first key
  int lastKeyCode = 0;  // 27 after Esc; 0 for an extended key
  bool Escaped() const { return lastKeyCode == 27; }
};

// `allowedKeys` may end with "\r": Enter as the first key then gives '@'.
// `previous` is the value `choice` keeps after an Esc.
ChoiceResult ChooseKey(Screen& screen, const std::string& allowedKeys, char previous = 0);
// Prints the prompt in the normal colours at the cursor, one reverse blank, cursor back on it,
// then ChooseKey.
ChoiceResult ShowChoicePrompt(Screen& screen, const std::string& prompt,
                              const std::string& allowedKeys, char previous = 0);

// Prints segments alternating normal and reverse colours from the cursor; starts with a normal
// segment; ends with NewLine and the normal colours.
void PrintSegments(Screen& screen, std::initializer_list<std::string_view> normalReverse);

// The menu bars (the chosen option in reverse video, the chosen letter after it).
void ShowMainBar(Screen& screen, char choice);        // at the cursor (row 1, column 1)
void ShowJournalBar(Screen& screen, char choice);     // MenuRow, column 3
void ShowAccountsBar(Screen& screen, char choice);    // MenuRow, column 3
void ShowRecurrenceBar(Screen& screen, char choice);  // MessageRow, column 1

}  // namespace console
