// The test console: keys from a script, a snapshot of the grid at every wait for a key.
#include "console/test_console.h"

namespace console {

std::string Snapshot::RowText(int r) const {
  std::string text;
  text.reserve(ScreenCols);
  for (const Cell& cell : cells[r - 1]) text.push_back(cell.ch);
  return text;
}

TestConsole& TestConsole::Type(const std::string& text) {
  // Every character is a character key with its own code: "\r" is Enter 13, "\x1b" Esc 27,
  // "\t" Tab 9, "\b" Backspace 8, "\x03" Ctrl-C 3.
  for (char c : text) script_.push_back(CharKey(static_cast<unsigned char>(c)));
  return *this;
}

TestConsole& TestConsole::Press(Key key) {
  script_.push_back(key);
  return *this;
}

TestConsole& TestConsole::Press(Key key, int times) {
  for (int i = 0; i < times; ++i) script_.push_back(key);
  return *this;
}

void TestConsole::Present(const Screen&) {}

Key TestConsole::WaitKey(const Screen& screen) {
  Snapshot snap;
  for (int r = 1; r <= ScreenRows; ++r)
    for (int c = 1; c <= ScreenCols; ++c) snap.cells[r - 1][c - 1] = screen.At(r, c);
  snap.row = screen.Row();
  snap.col = screen.Col();
  snap.cursorVisible = screen.CursorVisible();
  snap.shape = screen.Shape();
  snap.beeps = screen.BeepCount();
  snapshots_.push_back(snap);
  if (script_.empty()) {
    std::string message =
        "the program waits for a key but the key script is empty; screen:\n";
    for (int r = 1; r <= ScreenRows; ++r) message += screen.RowText(r) + "\n";
    throw ScriptExhausted(message);
  }
  Key key = script_.front();
  script_.pop_front();
  return key;
}

bool TestConsole::PollKey(const Screen&, Key& key) {
  if (!pollTakesKeys_ || script_.empty()) return false;
  key = script_.front();
  script_.pop_front();
  return true;
}

}  // namespace console
