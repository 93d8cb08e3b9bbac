// Turns the screen grid into the bytes that show it on a VT/xterm terminal. Pure: the caller
// keeps the state between frames and writes the bytes.
#pragma once

#include <array>
#include <string>

#include "console/screen.h"

namespace console {

using Grid = std::array<std::array<Cell, ScreenCols>, ScreenRows>;

// What one Present shows: the grid, the cursor, and the beeps to sound.
struct Frame {
  Grid cells{};
  int row = 1, col = 1;
  bool cursorVisible = true;
  CursorShape shape = CursorShape::Overtype;
  int beeps = 0;
};

Frame FrameOf(const Screen& screen, int beeps);

// What the terminal shows now, as far as the renderer has drawn it. `valid` false means
// unknown (first frame, after a resize, after the program was continued): the next frame
// clears the terminal and draws everything.
struct RenderState {
  bool valid = false;
  Grid cells{};
  bool cursorVisible = true;
  CursorShape shape = CursorShape::Overtype;
};

// The bytes that bring the terminal from `state` to `frame`: only the cells that changed (all
// of them after a clear when the state is not valid), then the beeps, the cursor position, its
// visibility and its shape. `state` becomes the frame. `linuxConsole` selects the Linux
// console's own cursor-shape and colour sequences.
std::string RenderFrame(RenderState& state, const Frame& frame, bool linuxConsole);

// The last frame on a terminal of `rows` x `cols` smaller than 80 x 25, drawn in place of the
// too-small notice when the program ends: cleared in the normal colours, then the frame's rows
// up to its last used one, each cut at the terminal's width, rows below the terminal's last
// dropped. The cursor stays hidden, as the notice left it.
std::string ClippedFrameBytes(const Frame& frame, int rows, int cols, bool linuxConsole);

// The last row that holds anything but blanks in the normal colours; 0 for an empty grid.
int LastUsedRow(const Grid& cells);

// The bytes that hand the terminal back to the shell: the terminal's default colours (SGR 0,
// the last colour sequence the program sends), the terminal's default cursor shape, the cursor
// shown, the Linux console's bell back to its default, and the cursor at column 1 of the row
// after `lastUsedRow` (row 1 when it is 0), from where the rest of the terminal is erased in
// the default colours. Before anything was drawn (`lastUsedRow` negative) the cursor stays
// where it is and nothing is erased.
std::string RestoreBytes(int lastUsedRow, bool linuxConsole);

// The bytes that set the Linux console's bell to the package's tone (800 Hz, 55 ms).
std::string BellSetupBytes(bool linuxConsole);

// The bytes of the notice shown while the terminal is smaller than 80 x 25.
std::string TooSmallBytes();
constexpr const char* TooSmallMessage = "Please make the terminal at least 80 columns by 25 rows";

}  // namespace console
