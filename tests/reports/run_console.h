// The test console a whole KORVAT2 run is driven on: keys from a script, and the keyboard check
// of production kept to the last keys. No GoogleTest in here: the output comparison uses it too.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "console/screen.h"
#include "console/test_console.h"

namespace rtest {

// A test console whose keyboard check (PollKey) sees only the last `productionKeys` keys of
// the script, so that the notice screen's key flush leaves the dialog keys alone.
class RunConsole : public console::TestConsole {
 public:
  explicit RunConsole(std::size_t productionKeys = 0) : productionKeys_(productionKeys) {}
  bool PollKey(const console::Screen& screen, console::Key& key) override {
    ++polls;
    // The rows as production shows them (the notice's flush comes before any snapshot).
    if (!Snapshots().empty()) {
      pollRows.clear();
      for (int r = 1; r <= console::ScreenRows; ++r) pollRows.push_back(screen.RowText(r));
    }
    if (KeysLeft() > productionKeys_) return false;
    return TestConsole::PollKey(screen, key);
  }
  std::vector<std::string> pollRows;  // the screen at the last keyboard check
  int polls = 0;                      // keyboard checks made

 private:
  std::size_t productionKeys_;
};

}  // namespace rtest
