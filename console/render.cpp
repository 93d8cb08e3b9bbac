// The grid to terminal bytes: changed cells in runs, one colour sequence per change of colour.
#include "console/render.h"

#include <algorithm>

namespace console {

namespace {

// Unchanged cells between two changed ones are sent again when that is shorter than moving
// the cursor over them.
constexpr int MaxGapRewrite = 6;

const Cell BlankCell{' ', ColorPair::Normal};
// Stands for a cell whose content the terminal does not know yet; never on the grid.
const Cell UnsentCell{'\0', ColorPair::Normal};

const char* ColorSequence(ColorPair color, bool linuxConsole) {
  switch (color) {
    case ColorPair::Reverse:
      return "\x1b[0;30;47m";
    case ColorPair::Bright:
      // The Linux console knows bright white as bold white; xterm and its kin as colour 97.
      return linuxConsole ? "\x1b[0;1;37;40m" : "\x1b[0;97;40m";
    case ColorPair::Normal:
      break;
  }
  return "\x1b[0;37;40m";
}

void MoveTo(std::string& out, int row, int col) {
  out += "\x1b[";
  out += std::to_string(row);
  out += ';';
  out += std::to_string(col);
  out += 'H';
}

char Shown(char c) {
  unsigned char byte = static_cast<unsigned char>(c);
  return (byte >= 32 && byte <= 126) ? c : '?';
}

const char* ShapeSequence(CursorShape shape, bool linuxConsole) {
  if (linuxConsole) return shape == CursorShape::Insert ? "\x1b[?8c" : "\x1b[?2c";
  return shape == CursorShape::Insert ? "\x1b[2 q" : "\x1b[4 q";
}

}  // namespace

Frame FrameOf(const Screen& screen, int beeps) {
  Frame frame;
  for (int r = 1; r <= ScreenRows; ++r)
    for (int c = 1; c <= ScreenCols; ++c) frame.cells[r - 1][c - 1] = screen.At(r, c);
  frame.row = screen.Row();
  frame.col = screen.Col();
  frame.cursorVisible = screen.CursorVisible();
  frame.shape = screen.Shape();
  frame.beeps = beeps;
  return frame;
}

std::string RenderFrame(RenderState& state, const Frame& frame, bool linuxConsole) {
  std::string out;
  bool full = !state.valid;
  if (full) {
    // Clear in the normal colours, then draw every cell: an erase gives blank cells only the
    // background colour, so blanks are written out to carry the normal foreground as well.
    out += ColorSequence(ColorPair::Normal, linuxConsole);
    out += "\x1b[H\x1b[2J";
    for (auto& row : state.cells) row.fill(UnsentCell);
  }

  std::string cellBytes;
  bool colorKnown = full;
  ColorPair color = ColorPair::Normal;
  for (int r = 0; r < ScreenRows; ++r) {
    const auto& was = state.cells[r];
    const auto& now = frame.cells[r];
    int c = 0;
    while (c < ScreenCols) {
      if (was[c] == now[c]) {
        ++c;
        continue;
      }
      // A run of changed cells, taking in short gaps of unchanged ones.
      int end = c + 1;
      for (int look = end; look < ScreenCols && look - end <= MaxGapRewrite; ++look) {
        if (was[look] != now[look]) end = look + 1;
      }
      MoveTo(cellBytes, r + 1, c + 1);
      for (int k = c; k < end; ++k) {
        if (!colorKnown || now[k].color != color) {
          cellBytes += ColorSequence(now[k].color, linuxConsole);
          color = now[k].color;
          colorKnown = true;
        }
        cellBytes += Shown(now[k].ch);
      }
      c = end;
    }
  }
  if (colorKnown && color != ColorPair::Normal) {
    // Leave the terminal in the normal colours between frames.
    cellBytes += ColorSequence(ColorPair::Normal, linuxConsole);
  }

  // The cursor is hidden while cells are drawn, so that it is not seen running over them.
  bool hidden = !cellBytes.empty() && (full || state.cursorVisible);
  if (hidden) out += "\x1b[?25l";
  out += cellBytes;
  out.append(static_cast<std::size_t>(frame.beeps > 0 ? frame.beeps : 0), '\a');
  MoveTo(out, frame.row, frame.col);
  bool visibleNow = hidden ? false : state.cursorVisible;
  if (full || visibleNow != frame.cursorVisible) {
    out += frame.cursorVisible ? "\x1b[?25h" : "\x1b[?25l";
  }
  if (full || frame.shape != state.shape) out += ShapeSequence(frame.shape, linuxConsole);

  state.valid = true;
  state.cells = frame.cells;
  state.cursorVisible = frame.cursorVisible;
  state.shape = frame.shape;
  return out;
}

std::string ClippedFrameBytes(const Frame& frame, int rows, int cols, bool linuxConsole) {
  std::string out = ColorSequence(ColorPair::Normal, linuxConsole);
  out += "\x1b[H\x1b[2J";
  ColorPair color = ColorPair::Normal;
  const int lastRow = std::min(LastUsedRow(frame.cells), rows);
  const int width = std::min(cols, ScreenCols);
  for (int r = 0; r < lastRow; ++r) {
    MoveTo(out, r + 1, 1);
    for (int c = 0; c < width; ++c) {
      const Cell& cell = frame.cells[r][c];
      if (cell.color != color) {
        out += ColorSequence(cell.color, linuxConsole);
        color = cell.color;
      }
      out += Shown(cell.ch);
    }
  }
  if (color != ColorPair::Normal) out += ColorSequence(ColorPair::Normal, linuxConsole);
  return out;
}

int LastUsedRow(const Grid& cells) {
  for (int r = ScreenRows; r >= 1; --r) {
    for (const Cell& cell : cells[r - 1]) {
      if (cell != BlankCell) return r;
    }
  }
  return 0;
}

std::string RestoreBytes(int lastUsedRow, bool linuxConsole) {
  // CAN first: it ends any sequence a frame cut short by a signal left unfinished. Then the
  // terminal's own colours (the last colour sequence of the program) and its own cursor.
  std::string out = "\x18\x1b[0m";
  out += linuxConsole ? "\x1b[?0c\x1b[10]\x1b[11]" : "\x1b[0 q";
  out += "\x1b[?25h";
  if (lastUsedRow < 0) {
    return out;  // nothing drawn yet: the cursor stays where the shell left it
  }
  if (lastUsedRow == 0) {
    out += "\x1b[H";
  } else {
    // Row 25 of a 25-row terminal has no row below it: the line feed scrolls one up.
    MoveTo(out, lastUsedRow, 1);
    out += "\r\n";
  }
  // The rows below the last screen were cleared in the normal colours, which are explicit
  // white on black; erased again in the terminal's own colours, the shell's lines there do not
  // carry a black strip on a light terminal.
  out += "\x1b[J";
  return out;
}

std::string BellSetupBytes(bool linuxConsole) {
  return linuxConsole ? "\x1b[10;800]\x1b[11;55]" : "";
}

std::string TooSmallBytes() {
  std::string out = "\x1b[0;37;40m\x1b[H\x1b[2J";
  out += TooSmallMessage;
  out += "\x1b[?25l";
  return out;
}

}  // namespace console
