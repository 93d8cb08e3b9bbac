// The test console: the screen grid only, keys from a script. For screen tests.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/screen.h"

namespace console {

// Thrown when the program waits for a key and the script has none left.
class ScriptExhausted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One picture of the screen as it was when the program waited for a key.
struct Snapshot {
  std::array<std::array<Cell, ScreenCols>, ScreenRows> cells{};
  int row = 1, col = 1;
  bool cursorVisible = true;
  CursorShape shape = CursorShape::Overtype;
  int beeps = 0;  // beeps so far
  std::string RowText(int row) const;
};

class TestConsole : public Backend {
 public:
  TestConsole() = default;

  // Adds keys to the script. Text: every character is a character key, with these escapes:
  // "\r" Enter, "\x1b" Esc, "\t" Tab, "\b" Backspace, "\x03" Ctrl-C.
  TestConsole& Type(const std::string& text);
  TestConsole& Press(Key key);
  TestConsole& Press(Key key, int times);
  // Keys that PollKey sees (production checks) are the same script.
  std::size_t KeysLeft() const { return script_.size(); }

  void Present(const Screen& screen) override;
  Key WaitKey(const Screen& screen) override;
  bool PollKey(const Screen& screen, Key& key) override;

  // One snapshot per WaitKey, taken just before the key is handed out.
  const std::vector<Snapshot>& Snapshots() const { return snapshots_; }
  // When true (the default), PollKey hands out script keys; when false it answers "none".
  void SetPollTakesKeys(bool takes) { pollTakesKeys_ = takes; }

 private:
  std::deque<Key> script_;
  std::vector<Snapshot> snapshots_;
  bool pollTakesKeys_ = true;
};

}  // namespace console
