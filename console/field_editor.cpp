// EditField: one fixed-width field edited in place, overtype and insert, eight leave-keys.
#include "console/field_editor.h"

#include "console/kit.h"

namespace console {

namespace {

// The excluded sets of the character classes.
const char* const SetE1 = ":;<=>?@[\\]^_'`-";
const char* const SetE2 = ":;<=>?@[\\]^_'`";
const char* const SetE3 = "'`";
const char* const SetE4 = "[\\]^_'`-";

}  // namespace

const CharClass DateChars{'0', '9', "/", "%"};
const CharClass CodeChars{'0', 'z', "A", SetE1};
const CharClass SideChars{'C', 'C', "CDcd", SetE1};
const CharClass AmountChars{'0', '9', ".-", SetE2};
const CharClass DigitChars{'0', '9', "1", std::string(SetE1) + "%"};
const CharClass TextChars{'(', '}', " !#$%&", SetE3};
const CharClass LetterChars{'A', 'z', "A", SetE4};
const CharClass TypeChars{'C', 'C', "ACELNORVXacelnorvx", "@"};
const CharClass GroupCodeChars{'0', 'z', "*", SetE1};

bool Accepts(const CharClass& chars, int code) {
  // Only the codes 1 to 127 are characters of the package; anything else (a key of code 0,
  // or a byte above 127) is never accepted.
  if (code <= 0 || code >= 128) return false;
  char c = static_cast<char>(code);
  if (chars.excludedChars.find(c) != std::string::npos) return false;
  if (code >= static_cast<unsigned char>(chars.rangeLow) &&
      code <= static_cast<unsigned char>(chars.rangeHigh))
    return true;
  return chars.extraChars.find(c) != std::string::npos;
}

namespace {

struct Modes {
  bool previous, up, down;
};

Modes ModesOf(NavigationMode navigationMode) {
  switch (navigationMode) {
    case NavigationMode::FormFirst: return {false, false, true};
    case NavigationMode::FormOther: return {true, true, true};
    case NavigationMode::RowOther: return {true, false, false};
    case NavigationMode::RowFirst: break;
  }
  return {false, false, false};
}

// The editor's state in one call. The field's first cell is where the cursor stood when
// the call began; the editor places the cursor relative to it.
struct Editor {
  Screen& screen;
  std::string& buffer;
  int width;
  int startRow, startCol;
  int cursorPosition = 1;
  bool insertMode = false;

  void PlaceCursor() {
    // The field may run past column 80 onto the next row, as the printed text did.
    int offset = startCol - 1 + cursorPosition - 1;
    screen.Locate(startRow + offset / ScreenCols, offset % ScreenCols + 1);
  }

  void SetInsert(bool on) {
    if (on == insertMode) return;
    insertMode = on;
    screen.SetCursorShape(on ? CursorShape::Insert : CursorShape::Overtype);
  }

  // Draws the cells from cursorPosition to the end of the field, then puts the cursor back.
  void RedrawRest() {
    screen.ShowCursor(false);
    PlaceCursor();
    screen.Print(std::string_view(buffer).substr(cursorPosition - 1));
    PlaceCursor();
    screen.ShowCursor(true);
  }

  void DeleteUnderCursor() {
    buffer.erase(cursorPosition - 1, 1);
    buffer.push_back(' ');
    RedrawRest();
  }

  void Type(char c) {
    bool onLastCell = cursorPosition == width;
    if (insertMode && !onLastCell) {
      buffer.insert(buffer.begin() + (cursorPosition - 1), c);
      buffer.pop_back();  // a field cannot grow: the last character is lost
    } else {
      buffer[cursorPosition - 1] = c;
    }
    PlaceCursor();
    screen.Print(std::string(1, c));
    if (insertMode && !onLastCell) {
      ++cursorPosition;
      RedrawRest();
    } else {
      if (!onLastCell) ++cursorPosition;
      PlaceCursor();
    }
  }

  ExitCode Leave(ExitCode exitCode) {
    SetInsert(false);
    screen.SetColor(ColorPair::Normal);
    return exitCode;
  }
};

}  // namespace

ExitCode EditField(Screen& screen, std::string& editBuffer, NavigationMode navigationMode,
                   const CharClass& chars) {
  // An empty buffer would be a field of no cells; give it one so that the editor has a
  // cell to stand on.
  if (editBuffer.empty()) editBuffer.assign(1, ' ');
  Editor ed{screen, editBuffer, static_cast<int>(editBuffer.size()), screen.Row(), screen.Col()};
  const Modes modes = ModesOf(navigationMode);

  screen.SetColor(ColorPair::Reverse);
  screen.ShowCursor(true);
  screen.SetCursorShape(CursorShape::Overtype);

  for (;;) {
    Key key = screen.ReadKey();
    if (!key.extended) {
      switch (key.code) {
        case keys::CtrlC:
          ed.SetInsert(false);
          EndProgram(screen, true);
        case keys::Enter:
          return ed.Leave(ExitEnter);
        case keys::Tab:
          return ed.Leave(ExitNext);
        case keys::Esc:
          return ed.Leave(ExitEscape);
        case keys::Backspace:
          ed.SetInsert(false);
          if (ed.cursorPosition > 1) {
            --ed.cursorPosition;
            ed.PlaceCursor();
          }
          ed.DeleteUnderCursor();
          continue;
        default:
          if (Accepts(chars, key.code)) {
            ed.Type(static_cast<char>(key.code));
          } else {
            screen.Beep();
          }
          continue;
      }
    }

    switch (key.code) {
      case keys::ShiftTab:
      case keys::CtrlLeft:
        if (modes.previous) return ed.Leave(ExitPrevious);
        break;
      case keys::CtrlRight:
        return ed.Leave(ExitNext);
      case keys::End:
      case keys::F8:
        return ed.Leave(ExitEnd);
      case keys::Up:
      case keys::F7:
        if (modes.up) return ed.Leave(ExitUp);
        break;
      case keys::Down:
      case keys::F9:
        if (modes.down) return ed.Leave(ExitDown);
        break;
      case keys::CtrlEnd:
      case keys::F10:
        return ed.Leave(ExitFinish);
      case keys::Del:
      case keys::F4:
        ed.SetInsert(false);
        ed.DeleteUnderCursor();
        continue;
      case keys::Left:
      case keys::F5:
        if (ed.cursorPosition == 1) {
          if (modes.previous) return ed.Leave(ExitPrevious);
          break;
        }
        ed.SetInsert(false);
        --ed.cursorPosition;
        ed.PlaceCursor();
        continue;
      case keys::Right:
      case keys::F6:
        if (ed.cursorPosition == ed.width) return ed.Leave(ExitNext);
        ed.SetInsert(false);
        ++ed.cursorPosition;
        ed.PlaceCursor();
        continue;
      case keys::Ins:
      case keys::F3:
        ed.SetInsert(!ed.insertMode);
        continue;
      default:
        break;
    }
    // An extended key not named above, or a leave-key the mode does not offer.
    screen.Beep();
  }
}

ExitCode EditFieldAt(Screen& screen, int row, int col, std::string& editBuffer,
                     NavigationMode navigationMode, const CharClass& chars) {
  screen.Locate(row, col);
  PrintReverse(screen, editBuffer);
  screen.Locate(row, col);
  return EditField(screen, editBuffer, navigationMode, chars);
}

bool HasInnerBlank(const std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  std::size_t last = text.find_last_not_of(' ');
  return text.find(' ', first) < last;
}

void UpperCaseText(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

}  // namespace console
