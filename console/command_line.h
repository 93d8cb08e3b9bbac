// A full-screen program takes no arguments beyond --help and --version.
#pragma once

namespace console {

// Answers --help (with `usage`) and --version (`name` and `version`), refuses anything else
// with status 2. Returns -1 when the program should go on (no arguments), otherwise the exit
// status to end with.
int HandleCommandLine(int argc, char** argv, const char* name, const char* version,
                      const char* usage);

}  // namespace console
