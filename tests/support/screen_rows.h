// Rows of the 80 x 25 screen as the tests write them: padded texts and runs of one colour,
// for the screen of a run and for the console's snapshots alike.
#pragma once

#include <algorithm>
#include <string>

#include "console/screen.h"
#include "console/test_console.h"

namespace support {

// The text cut or padded with blanks to `width` (a whole row by default).
inline std::string Pad(const std::string& text, std::size_t width = console::ScreenCols) {
  std::string padded = text.substr(0, std::min(text.size(), width));
  padded.resize(width, ' ');
  return padded;
}

// Whether every cell of `row` from column `from` to `to` has the colour pair `color`.
inline bool Colored(const console::Screen& screen, int row, int from, int to,
                    console::ColorPair color) {
  for (int c = from; c <= to; ++c)
    if (screen.At(row, c).color != color) return false;
  return true;
}
inline bool Colored(const console::Snapshot& shot, int row, int from, int to,
                    console::ColorPair color) {
  for (int c = from; c <= to; ++c)
    if (shot.cells[row - 1][c - 1].color != color) return false;
  return true;
}

}  // namespace support
