// The screen table, the message line, the waits for a key, the program exit, the notice.
#pragma once

#include <string>

#include "console/screen.h"

namespace console {

// The screen table both programs share.
constexpr int MaxEntryLines = 15;
constexpr int CommentLineCount = 3;
constexpr int DateRow = 5;
constexpr int FirstLineRow = 6;
constexpr int FirstCommentRow = 21;
constexpr int ParkRow = 24;
constexpr int TitleRow = 1;
constexpr int MenuRow = 2;
constexpr int MessageRow = 4;
constexpr int AccountHeadingRow = 5;
constexpr int AccountFormRow = 6;
constexpr int ListMenuRow = 5;
constexpr int ReportTitleRow = 5;
constexpr int ReportPromptRow = 9;

inline constexpr const char* Version = "1.20";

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

// The notice screen shown once at each program start: frame, "KORVATEL - Version 1.20",
// the notice text, the key flush and "Press any key to continue...", then the wait.
void NoticeScreen(Screen& screen);

}  // namespace console
