// The 80 x 25 screen model, the keys, and the back end interface behind them.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace console {

constexpr int ScreenRows = 25;
constexpr int ScreenCols = 80;

enum class ColorPair : std::uint8_t { Normal, Reverse, Bright };

struct Cell {
  char ch = ' ';
  ColorPair color = ColorPair::Normal;
  bool operator==(const Cell&) const = default;
};

enum class CursorShape : std::uint8_t { Overtype, Insert };

// A PC key: a character key by its code, or an extended key by its scan code.
struct Key {
  bool extended = false;
  int code = 0;
  bool operator==(const Key&) const = default;
};

// Character key codes and scan codes the package uses.
namespace keys {
constexpr int CtrlC = 3, Backspace = 8, Tab = 9, Enter = 13, Esc = 27;
constexpr int ShiftTab = 15, F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65,
              F8 = 66, F9 = 67, F10 = 68, Home = 71, Up = 72, PageUp = 73, Left = 75,
              Right = 77, End = 79, Down = 80, PageDown = 81, Ins = 82, Del = 83,
              CtrlLeft = 115, CtrlRight = 116, CtrlEnd = 117;
// A sequence the decoder does not know: an extended key that nothing accepts.
constexpr int Unknown = 255;
}  // namespace keys

constexpr Key CharKey(int code) { return Key{false, code}; }
constexpr Key ExtKey(int scan) { return Key{true, scan}; }

class Screen;

// Where the screen is shown and keys come from: the terminal, or the test console.
class Backend {
 public:
  virtual ~Backend() = default;
  // Shows the grid, the cursor and any pending beeps. Called before every wait for a key
  // and when the program ends.
  virtual void Present(const Screen& screen) = 0;
  // Waits for one key (Present has been called).
  virtual Key WaitKey(const Screen& screen) = 0;
  // Takes a waiting key without blocking; false when none is waiting.
  virtual bool PollKey(const Screen& screen, Key& key) = 0;
  // Whether the screen can be seen. A terminal smaller than 80 x 25 cannot show it: the back
  // end then drops every key but Ctrl-C, and the Ctrl-C it hands out ends the program at once.
  virtual bool Visible() const { return true; }
};

// The grid every drawing operation of the package goes to, with the cursor and the colours
// in force. Rows and columns count from 1.
class Screen {
 public:
  explicit Screen(Backend& backend);

  // Blanks every cell in the normal colours; cursor to row 1, column 1.
  void Clear();
  void Locate(int row, int col);
  int Row() const { return row_; }
  int Col() const { return col_; }
  void SetColor(ColorPair color) { color_ = color; }
  ColorPair Color() const { return color_; }

  // Prints at the cursor in the colours in force; the cursor moves past the text. Past column
  // 80 the text goes on at column 1 of the next row; nothing scrolls (row 25 is the last).
  // Bytes that are not printable ASCII (32..126) are drawn as "?".
  void Print(std::string_view text);
  void PrintAt(int row, int col, std::string_view text) { Locate(row, col); Print(text); }
  // Cursor to column 1 of the next row (the end of a printed line).
  void NewLine();

  void ShowCursor(bool visible) { cursorVisible_ = visible; }
  bool CursorVisible() const { return cursorVisible_; }
  void SetCursorShape(CursorShape shape) { cursorShape_ = shape; }
  CursorShape Shape() const { return cursorShape_; }

  // One tone; counted, and sounded at the next Present.
  void Beep() { ++beepsPending_; ++beepCount_; }
  int BeepCount() const { return beepCount_; }
  int TakePendingBeeps() { int n = beepsPending_; beepsPending_ = 0; return n; }

  // Presents the screen and waits for a key. While the screen cannot be seen no key acts on
  // it: the only key that comes is Ctrl-C, and it ends the program as a break (EndProgram).
  Key ReadKey();
  // A waiting key, without blocking; the same break while the screen cannot be seen.
  bool PollKey(Key& key);
  // Presents the screen (used at the end of the program).
  void Present();

  const Cell& At(int row, int col) const { return cells_[row - 1][col - 1]; }
  // The 80 characters of a row.
  std::string RowText(int row) const;

 private:
  Key Taken(Key key);

  Backend& backend_;
  std::array<std::array<Cell, ScreenCols>, ScreenRows> cells_{};
  int row_ = 1, col_ = 1;
  ColorPair color_ = ColorPair::Normal;
  bool cursorVisible_ = true;
  CursorShape cursorShape_ = CursorShape::Overtype;
  int beepsPending_ = 0;
  int beepCount_ = 0;
  // Set when text ran past the last cell of row 25: further text is dropped until the
  // cursor is placed again.
  bool pastEnd_ = false;
};

// Thrown by EndProgram: the program's main catches it, closes its files, restores the
// terminal and ends (after a break, or by the normal ways out).
struct ProgramEnd {
  bool afterBreak = false;
};

}  // namespace console
