// Small helpers shared by the command-line tools.
#include "tools/tool_common.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "shared/disk.h"

namespace tools {

// Gives the command-line tools their text cleaning, amount and path formatting, argument parsing
// and locked entry to the books. A tool calls ParseToolArgs first, and one that only reads the
// books then hands the parsed directory to EnterBooksToRead; both return -1 to go on or a status
// to exit with. The latter changes the current directory of the whole process, so a relative path
// from the command line no longer means the same afterwards.
std::string PrintableText(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u > 126) c = '?';
  }
  return out;
}

// Strips spaces only, so tabs and line ends stay. For "ab  " the last other character is at 1, and
// substr(0, 2) keeps "ab".
std::string TrimRight(const std::string& text) {
  const std::string::size_type end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string Trim(const std::string& text) {
  const std::string::size_type begin = text.find_first_not_of(' ');
  // An all-space text must leave here, since substr with npos as its start throws
  // std::out_of_range.
  if (begin == std::string::npos) return std::string();
  return TrimRight(text.substr(begin));
}

std::string FormatCents(double value) {
  if (!std::isfinite(value)) return "?";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  std::string text = buffer;
  if (text == "-0.00") text = "0.00";
  return text;
}

std::string PathIn(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir == ".") return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int UsageError(const char* program, const char* usage, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n%s", program, text.c_str(), usage);
  return ExitUsage;
}

int ParseToolArgs(int argc, char** argv, const char* program, const char* usage,
                  std::initializer_list<const char*> valueOptions, ToolArgs& args,
                  bool takesFile) {
  bool haveFile = false, haveDir = false;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Operands may stand between options, and after "--" even "-x" is one. The empty test comes
    // before the look at arg[0].
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      if (takesFile && !haveFile) {
        args.file = arg;
        haveFile = true;
        continue;
      }
      if (haveDir) return UsageError(program, usage, "only one directory may be given");
      args.dir = arg;
      haveDir = true;
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help") {
      std::fputs(usage, stdout);
      return ExitOk;
    }
    if (arg == "--version") {
      std::printf("%s %s\n", program, ToolVersion);
      return ExitOk;
    }
    std::string name = arg, value;
    const auto eq = arg.find('=');
    // The first '=' splits, so "--format=a=b" has the value "a=b". "--format=" has an empty value
    // and takes no further argument, because eq and not the value is tested below.
    if (eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    bool known = false;
    for (const char* option : valueOptions) known = known || name == option;
    if (!known) return UsageError(program, usage, "unknown option " + arg);
    if (eq == std::string::npos) {
      if (i + 1 >= argc) return UsageError(program, usage, name + " needs a value");
      // The next argument is taken whatever it looks like: "--format --help" gives the value
      // "--help".
      value = argv[++i];
    }
    // A repeated option overwrites the earlier value, so the last one counts.
    args.values[name] = value;
  }
  if (takesFile && !haveFile) return UsageError(program, usage, "no file given");
  if (!IsDirectory(args.dir)) {
    std::fprintf(stderr, "%s: %s: not a directory\n", program, args.dir.c_str());
    return ExitUsage;
  }
  return -1;
}

int EnterBooksToRead(const std::string& dir, const char* program, const char* undone,
                     shared::BooksLock& lock) {
  const std::string shown = dir.empty() || dir == "." ? "the current directory" : dir;
  // Entered first, then locked: the lock is then the one of the directory read, even should
  // its name be given to another one meanwhile.
  if (!dir.empty() && ::chdir(dir.c_str()) != 0) {
    std::fprintf(stderr, "%s: %s: cannot enter the directory: %s\n", program, dir.c_str(),
                 std::strerror(errno));
    return ExitUsage;
  }
  try {
    if (!lock.TryLock(".", shared::BooksLock::Kind::Shared)) {
      std::fprintf(stderr, "%s: %s; %s\n", program, shared::BooksInUseText(shown).c_str(), undone);
      return ExitUsage;
    }
  } catch (const shared::FileError& error) {
    std::fprintf(stderr, "%s: %s\n", program, error.what());
    return ExitUsage;
  }
  // Asked only under the lock, so that a program still holding the books exclusively is reported
  // above as using them, not as a change broken off.
  if (shared::HasInterruptedChange()) {
    std::fprintf(stderr,
                 "%s: the books in %s hold an interrupted change, which the next start of "
                 "korvat1 or korvat2 undoes; %s\n",
                 program, shown.c_str(), undone);
    return ExitUsage;
  }
  return -1;
}

}  // namespace tools
