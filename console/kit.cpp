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

void NoticeScreen(Screen& screen, std::string_view title, std::span<const std::string_view> lines) {
  // Inside the frame (rows 3 to 21, columns 2 to 78) the text keeps a blank column each side.
  constexpr int FirstTextRow = 6, LastTextRow = 21, TextColumn = 3, TextWidth = 75;
  screen.SetColor(ColorPair::Normal);
  screen.Clear();
  const std::string stars(79, '*');
  screen.PrintAt(2, 1, stars);
  for (int row = 3; row <= 21; ++row) {
    screen.PrintAt(row, 1, "*");
    screen.PrintAt(row, 79, "*");
  }
  screen.PrintAt(22, 1, stars);
  title = title.substr(0, TextWidth);
  const int titleColumn = 1 + (79 - static_cast<int>(title.size())) / 2;
  screen.PrintAt(3, titleColumn, title);
  screen.PrintAt(4, titleColumn, std::string(title.size(), '='));
  int row = FirstTextRow;
  for (std::string_view line : lines) {
    if (row > LastTextRow) break;
    if (!line.empty()) screen.PrintAt(row, TextColumn, line.substr(0, TextWidth));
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
