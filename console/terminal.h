// The real terminal back end: raw mode, buffered VT/xterm output, decoded keys.
#pragma once

#include <memory>

#include "console/screen.h"

namespace console {

// Creates the terminal back end over standard input and output. When standard input is not
// a terminal it prints a clear message to standard error and exits with status 2.
// The terminal is restored when the back end is destroyed, and on every signal or exception
// that ends the program.
std::unique_ptr<Backend> OpenTerminal();

// -1 when standard input is a terminal; otherwise the message OpenTerminal gives, on standard
// error, and the exit status 2. Lets a program refuse before it touches anything.
int RequireTerminalInput();

// Restores the terminal now (idempotent); moves the cursor below the last drawn row.
void RestoreTerminal();

}  // namespace console
