// One-key choices (a letter echoed in a reverse cell, confirmed with Enter) and segmented lines.
#include "console/choice.h"

#include "console/kit.h"

namespace console {

namespace {

bool IsAllowed(const std::string& allowedKeys, const Key& key) {
  // Extended keys and codes outside 1..127 are never among the allowed keys.
  if (key.extended || key.code <= 0 || key.code >= 128) return false;
  // The match is case-sensitive: a prompt that takes either case has to list both letters, as in
  // "YyNn".
  return allowedKeys.find(static_cast<char>(key.code)) != std::string::npos;
}

char Capital(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

// Two nested loops: the outer one waits for an allowed letter and echoes it, the inner one waits
// for its confirmation. Taking the letter back returns to the outer loop, so the user can pick
// again any number of times.
ChoiceResult ChooseKey(Screen& screen, const std::string& allowedKeys, char previous) {
  ChoiceResult result;
  // Set before any key is read, so that Esc in either loop returns the caller's old value even
  // after a letter was echoed.
  result.choice = previous;
  screen.SetColor(ColorPair::Reverse);
  for (;;) {
    // First key: the letter (or Enter for the default).
    Key key = screen.ReadKey();
    result.lastKeyCode = key.extended ? 0 : key.code;
    if (!key.extended && key.code == keys::Esc) {
      screen.SetColor(ColorPair::Normal);
      return result;
    }
    if (!key.extended && key.code == keys::CtrlC) EndProgram(screen, true);
    if (!IsAllowed(allowedKeys, key)) {
      screen.Beep();
      continue;
    }
    // Enter has passed IsAllowed by now, so it gives the default only where allowedKeys holds it;
    // elsewhere it beeps like a wrong letter.
    if (key.code == keys::Enter) {
      result.choice = '@';
      screen.SetColor(ColorPair::Normal);
      return result;
    }
    // Taken before the echo moves the cursor, so that the letter can be erased in its own cell.
    const int echoRow = screen.Row(), echoCol = screen.Col();
    const char letter = static_cast<char>(key.code);
    screen.SetColor(ColorPair::Reverse);
    screen.Print(std::string(1, letter));
    screen.SetColor(ColorPair::Normal);

    // Second key: Enter confirms, Backspace or Left takes the letter back.
    for (;;) {
      key = screen.ReadKey();
      result.lastKeyCode = key.extended ? 0 : key.code;
      if (!key.extended && key.code == keys::Esc) {
        screen.SetColor(ColorPair::Normal);
        return result;
      }
      if (!key.extended && key.code == keys::CtrlC) EndProgram(screen, true);
      if ((!key.extended && key.code == keys::Backspace) ||
          (key.extended && key.code == keys::Left)) {
        screen.Locate(echoRow, echoCol);
        screen.SetColor(ColorPair::Reverse);
        screen.Print(" ");
        // Printing the blank moved the cursor on; the next letter must land in the same cell. The
        // colours stay reverse for it.
        screen.Locate(echoRow, echoCol);
        break;
      }
      if (!key.extended && key.code == keys::Enter) {
        // With 'y' then Enter, choice is 'Y' while lastKeyCode is the code of Enter, not of the
        // letter.
        result.choice = Capital(letter);
        screen.SetColor(ColorPair::Normal);
        return result;
      }
      // A second letter does not replace the first; it has to be taken back before another is
      // chosen.
      screen.Beep();
    }
  }
}

ChoiceResult ShowChoicePrompt(Screen& screen, const std::string& prompt,
                              const std::string& allowedKeys, char previous) {
  screen.SetColor(ColorPair::Normal);
  screen.Print(prompt);
  const int cellRow = screen.Row(), cellCol = screen.Col();
  screen.SetColor(ColorPair::Reverse);
  screen.Print(" ");
  screen.Locate(cellRow, cellCol);
  screen.ShowCursor(true);
  screen.SetColor(ColorPair::Normal);
  return ChooseKey(screen, allowedKeys, previous);
}

// Colours go by position, and an empty segment still takes its turn: {"", "Add", " List"} shows
// "Add" reversed and " List" normal.
void PrintSegments(Screen& screen, std::initializer_list<std::string_view> normalReverse) {
  bool reverse = false;
  for (std::string_view segment : normalReverse) {
    screen.SetColor(reverse ? ColorPair::Reverse : ColorPair::Normal);
    screen.Print(segment);
    reverse = !reverse;
  }
  screen.NewLine();
  screen.SetColor(ColorPair::Normal);
}

}  // namespace console
