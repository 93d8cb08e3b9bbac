// EditField: one fixed-width field edited in place, and its character classes.
#pragma once

#include <string>

#include "console/screen.h"

namespace console {

// How a field was left; the caller decides what each one means.
enum ExitCode { ExitEnter = 1, ExitNext = 2, ExitPrevious = 3, ExitEnd = 4, ExitUp = 5,
                ExitDown = 6, ExitFinish = 7, ExitEscape = 8 };

// Which of the moves Previous, Up and Down a field offers, by its place on its screen; Enter,
// Next, End, Finish and Escape leave every field. Known by number too (navigationMode 1 to 11):
// 1 is FormFirst, 2 to 9 (all alike) FormOther, 10 RowFirst and 11 RowOther.
enum class NavigationMode {
  FormFirst,  // the first field of a form of several rows: Down
  FormOther,  // another field of a form of several rows: Previous, Up and Down
  RowFirst,   // a single prompt, or the first field of a one-row form: none of the three
  RowOther,   // another field of a one-row form: Previous
};

struct CharClass {
  char rangeLow;
  char rangeHigh;
  std::string extraChars;
  std::string excludedChars;
};

extern const CharClass DateChars;
extern const CharClass CodeChars;
extern const CharClass SideChars;
extern const CharClass AmountChars;
extern const CharClass DigitChars;
extern const CharClass TextChars;
extern const CharClass LetterChars;
extern const CharClass TypeChars;
extern const CharClass GroupCodeChars;

// Whether the filter accepts the character (excludedChars first, then range, then extras).
bool Accepts(const CharClass& chars, int code);

// Edits `editBuffer` (exactly its width) from the cursor's cell; returns the exitCode.
// The caller has printed the buffer in the reverse colours with the cursor on its first cell.
// Ctrl-C ends the program through EndProgram.
ExitCode EditField(Screen& screen, std::string& editBuffer, NavigationMode navigationMode,
                   const CharClass& chars);
// Prints the buffer in the reverse colours at row, col, puts the cursor on its first cell and
// edits it there.
ExitCode EditFieldAt(Screen& screen, int row, int col, std::string& editBuffer,
                     NavigationMode navigationMode, const CharClass& chars);

bool HasInnerBlank(const std::string& text);
void UpperCaseText(std::string& text);

}  // namespace console
