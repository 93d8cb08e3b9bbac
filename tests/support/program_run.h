// A whole program on the test console, driven by the key script until it ends or waits for a
// key the script does not have. korvat1_run.h runs korvat1 this way.
#pragma once

#include "console/screen.h"
#include "console/test_console.h"

namespace support {

// What a run gives back when the program still waits for a key: the screen then shows that
// moment, and the console's last snapshot is the same picture.
inline constexpr int StillWaiting = -100;

// Runs `program` (returning an exit status) on the console. The notice screens empty the
// keyboard buffer: the script's keys are typed one by one, never found waiting there.
template <typename Program>
int RunOnTestConsole(console::TestConsole& con, Program program) {
  con.SetPollTakesKeys(false);
  try {
    return program();
  } catch (const console::ScriptExhausted&) {
    return StillWaiting;
  }
}

}  // namespace support
