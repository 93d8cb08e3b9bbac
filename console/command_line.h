// The command line of a full-screen program: --help, --version and at most one operand.
#pragma once

#include <string>

namespace console {

// Answers --help (the usage line "Usage: NAME [OPERAND]", then `usage`: what the program does,
// its options and its exit statuses) and
// --version (`name` and `version`). `operandName` (e.g. "DIR") lets the program take one
// operand, returned in `operand`; a null `operandName` takes none. Anything else is refused
// with a message on standard error and status 2. Returns -1 when the program should go on,
// otherwise the exit status to end with. "--" ends the options.
int HandleCommandLine(int argc, char** argv, const char* name, const char* version,
                      const char* usage, const char* operandName = nullptr,
                      std::string* operand = nullptr);

}  // namespace console
