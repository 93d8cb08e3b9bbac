// The screen grid: printing, the cursor, and the hand-over to the back end.
#include "console/screen.h"

#include <algorithm>

#include "console/kit.h"

namespace console {

Screen::Screen(Backend& backend) : backend_(backend) {}

void Screen::Clear() {
  for (auto& row : cells_) row.fill(Cell{' ', ColorPair::Normal});
  row_ = 1;
  col_ = 1;
  pastEnd_ = false;
}

void Screen::Locate(int row, int col) {
  // The cursor always stays on the grid. A row below the last one is past the end of the
  // screen: what is printed there is dropped rather than written over row 25.
  pastEnd_ = row > ScreenRows;
  row_ = std::clamp(row, 1, ScreenRows);
  col_ = std::clamp(col, 1, ScreenCols);
}

void Screen::Print(std::string_view text) {
  for (char c : text) {
    if (pastEnd_) return;  // nothing scrolls: text past the end of row 25 is dropped
    unsigned char byte = static_cast<unsigned char>(c);
    // Only printable ASCII reaches the grid, so that no text can send sequences to the
    // terminal.
    char shown = (byte >= 32 && byte <= 126) ? c : '?';
    cells_[row_ - 1][col_ - 1] = Cell{shown, color_};
    if (col_ < ScreenCols) {
      ++col_;
    } else if (row_ < ScreenRows) {
      col_ = 1;
      ++row_;
    } else {
      pastEnd_ = true;
    }
  }
}

void Screen::NewLine() {
  col_ = 1;
  if (row_ < ScreenRows) {
    ++row_;
  } else {
    pastEnd_ = true;
  }
}

Key Screen::ReadKey() {
  backend_.Present(*this);
  return Taken(backend_.WaitKey(*this));
}

bool Screen::PollKey(Key& key) {
  if (!backend_.PollKey(*this, key)) return false;
  key = Taken(key);
  return true;
}

Key Screen::Taken(Key key) {
  // A screen the user cannot see takes no key, not even as "any key": the Ctrl-C the back end
  // lets through is the break, wherever the program waits.
  if (!backend_.Visible() && key == CharKey(keys::CtrlC)) EndProgram(*this, true);
  return key;
}

void Screen::Present() { backend_.Present(*this); }

std::string Screen::RowText(int row) const {
  std::string text;
  text.reserve(ScreenCols);
  for (const Cell& cell : cells_[row - 1]) text.push_back(cell.ch);
  return text;
}

}  // namespace console
