// What every screen of a full-screen program on the 80 x 25 screen shares: the message line,
// the waits for a key, the one way out, the notice screen shown at the start.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace console {

// The row of the message line.
constexpr int MessageRow = 4;

// Beep; 79 blanks at column 1 of MessageRow; back to column 1; the text in the bright colours;
// normal colours again.
void ShowMessage(Screen& screen, const std::string& text);
// The same without the beep, for the messages that come without one.
void ShowMessageQuiet(Screen& screen, const std::string& text);
// The same clearing as ShowMessageQuiet, the text in the normal colours (one message is
// written so).
void ShowMessageNormal(Screen& screen, const std::string& text);
// 79 blanks at column 1 of a row, printed in the normal colours; cursor to column 1 of it.
void ClearRow(Screen& screen, int row);

// Prints at the cursor in the reverse (or bright) colours, then returns to the normal ones.
void PrintReverse(Screen& screen, const std::string& text);
void PrintBrightAt(Screen& screen, int row, int col, const std::string& text);

// Waits for a key and takes it (any key, Ctrl-C included).
Key WaitForAnyKey(Screen& screen);
// Reads and discards up to 100 waiting keys.
void DiscardWaitingKeys(Screen& screen);

// Normal colours, clear screen; after a break an empty line and "** BREAK **"; normal
// colours; then throws ProgramEnd{afterBreak}.
[[noreturn]] void EndProgram(Screen& screen, bool afterBreak);

// The notice screen shown once at a program's start: a frame of asterisks (rows 2 to 22,
// columns 1 to 79), the title centred on row 3 and underlined on row 4, the lines from row 6 at
// column 3 (what does not fit inside the frame is left out), the waiting keys thrown away,
// "Press any key to continue..." on row 23, and the wait for a key.
void NoticeScreen(Screen& screen, std::string_view title, std::span<const std::string_view> lines);

}  // namespace console
