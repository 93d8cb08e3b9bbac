// korvat1 as a whole program on the test console, its files in the current directory.
#pragma once

#include "books/korvat1.h"
#include "console/screen.h"
#include "console/test_console.h"
#include "support/program_run.h"

namespace support {

// Runs korvat1 from its notice screen; its exit status, or StillWaiting.
inline int RunKorvat1(console::TestConsole& con, console::Screen& screen) {
  return RunOnTestConsole(con, [&] { return books::RunKorvat1(screen); });
}

}  // namespace support
