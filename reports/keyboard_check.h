// When production looks at the keyboard. A look is a system call, so it is not made at every
// entry and account: the first check of each pass looks, and then a check looks only when
// intervalMs have passed since the last look (the clock is read at every stride-th check
// only). At the end of a pass the keyboard is looked at once more when a check was passed over,
// so a key typed during a pass is seen by its end at the latest.
#pragma once

namespace reports {

struct KeyboardCheck {
  // Milliseconds on a clock that never goes back.
  long long (*clock)() = nullptr;  // nullptr: the system's steady clock
  long long intervalMs = 5;
  int stride = 64;

  // Where the run stands.
  bool passStart = true;
  bool passedOver = false;
  int checks = 0;
  long long lastLook = 0;
};

// Every check looks, as at the time of one look per entry and account: the screen tests type
// the keys of production in order and need each one taken at its own check.
KeyboardCheck EveryCheckLooks();

}  // namespace reports
