/*
 * Sorts the arguments in one pass from left to right, and the first one that answers or refuses
 * ends the pass with an exit status. The caller goes on only when it gets -1.
 */
#include "console/command_line.h"

#include <cstdio>
#include <cstring>

namespace console {

// The operand is stored as soon as it is met, so a later argument may still be refused after
// `operand` has changed; use it only on -1.
int HandleCommandLine(int argc, char** argv, const char* name, const char* version,
                      const char* usage, const char* operandName, std::string* operand) {
  bool optionsEnd = false;
  int operands = 0;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (!optionsEnd && std::strcmp(arg, "--") == 0) {
      optionsEnd = true;
    } else if (!optionsEnd && std::strcmp(arg, "--help") == 0 && argc == 2) {
      std::printf("Usage: %s%s%s%s\n%s", name, operandName ? " [" : "",
                  operandName ? operandName : "", operandName ? "]" : "", usage);
      return 0;
    } else if (!optionsEnd && std::strcmp(arg, "--version") == 0 && argc == 2) {
      std::printf("%s %s\n", name, version);
      return 0;
    } else if (!optionsEnd && arg[0] == '-' && arg[1] != '\0') {
      // --help and --version land here too when they are not the sole argument. A lone "-" does
      // not: it counts as an operand.
      std::fprintf(stderr, "%s: unknown option %s (try --help)\n", name, arg);
      return 2;
    } else if (operandName == nullptr || ++operands > 1) {
      std::fprintf(stderr, "%s: %s (try --help)\n", name,
                   operandName == nullptr ? "takes no arguments" : "takes one directory at most");
      return 2;
    } else if (arg[0] == '\0') {
      // An empty operand would mean the current directory by mistake: it names nothing.
      std::fprintf(stderr, "%s: an empty %s names nothing (try --help)\n", name, operandName);
      return 2;
    } else if (operand != nullptr) {
      *operand = arg;
    }
  }
  // Reached with no arguments as well; `operand` then keeps the value the caller gave it.
  return -1;
}

}  // namespace console
