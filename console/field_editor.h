// EditField: one fixed-width field edited in place, and its character classes.
#pragma once

#include <string>

#include "console/screen.h"

namespace console {

enum ExitCode { ExitEnter = 1, ExitNext = 2, ExitPrevious = 3, ExitEnd = 4, ExitUp = 5,
                ExitDown = 6, ExitFinish = 7, ExitEscape = 8 };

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
int EditField(Screen& screen, std::string& editBuffer, int navigationMode,
              const CharClass& chars);
// Prints the buffer in the reverse colours at row, col, puts the cursor on its first cell and
// edits it there.
int EditFieldAt(Screen& screen, int row, int col, std::string& editBuffer, int navigationMode,
                const CharClass& chars);

bool HasInnerBlank(const std::string& text);
void UpperCaseText(std::string& text);

}  // namespace console
