#include "console/command_line.h"

#include <cstdio>
#include <cstring>

namespace console {

int HandleCommandLine(int argc, char** argv, const char* name, const char* version,
                      const char* usage) {
  if (argc <= 1) return -1;
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::printf("Usage: %s [--help | --version]\n\n%s", name, usage);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s %s\n", name, version);
    return 0;
  }
  std::fprintf(stderr, "%s: takes no arguments (try --help)\n", name);
  return 2;
}

}  // namespace console
