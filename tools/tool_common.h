// Small helpers shared by the command-line tools: version, texts, amounts, paths.
#pragma once

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <sys/stat.h>

#include "shared/dates.h"

namespace tools {

inline constexpr const char* ToolVersion = "1.20";

// Exit statuses common to every tool.
constexpr int ExitOk = 0;
constexpr int ExitProblems = 1;
constexpr int ExitUsage = 2;

// Texts read from the data files go out as they are only when printable ASCII; any other
// byte becomes "?", so that a damaged file cannot send control sequences anywhere.
inline std::string PrintableText(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u > 126) c = '?';
  }
  return out;
}

inline std::string TrimRight(const std::string& text) {
  std::string::size_type end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

inline std::string Trim(const std::string& text) {
  std::string::size_type begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return std::string();
  return TrimRight(text.substr(begin));
}

// An amount with exactly two decimals. printf rounds the exact binary value of the stored
// double, so a stored 0.1 prints as 0.10 and 1234567.89 as 1234567.89. A value that rounds
// to zero prints without a sign.
inline std::string FormatCents(double value) {
  if (!std::isfinite(value)) return "?";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  std::string text = buffer;
  if (text == "-0.00") text = "0.00";
  return text;
}

// A file name inside the directory the user gave ("" or "." is the current directory).
inline std::string PathIn(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir == ".") return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// A stored date is a whole DateValue of a real calendar day from 01/01/00 to 12/31/99.
inline bool IsValidStoredDate(double stored) {
  if (!(stored >= 101 && stored <= 991231) || stored != std::floor(stored)) return false;
  long value = static_cast<long>(stored);
  int year = static_cast<int>(value / 10000);
  int month = static_cast<int>(value / 100 % 100);
  int day = static_cast<int>(value % 100);
  return month >= 1 && month <= 12 && day >= 1 && day <= shared::DaysInMonth(year, month);
}

inline bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// "PROGRAM: text" and the usage text on standard error; the usage status.
inline int UsageError(const char* program, const char* usage, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n%s", program, text.c_str(), usage);
  return ExitUsage;
}

// The command line of a tool: options, then at most one directory.
struct ToolArgs {
  std::string dir = ".";
  std::map<std::string, std::string> values;  // the options that take a value, as given
};

// Reads [OPTIONS] [DIR]. --help and --version are answered here; each option named in
// `valueOptions` takes a value, as "--name value" or "--name=value"; "--" ends the options.
// Returns -1 when the program goes on with `args`, otherwise the status to exit with.
inline int ParseToolArgs(int argc, char** argv, const char* program, const char* usage,
                         std::initializer_list<const char*> valueOptions, ToolArgs& args) {
  bool haveDir = false;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (optionsEnded || arg.empty() || arg[0] != '-') {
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
    if (eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    bool known = false;
    for (const char* option : valueOptions) known = known || name == option;
    if (!known) return UsageError(program, usage, "unknown option " + arg);
    if (eq == std::string::npos) {
      if (i + 1 >= argc) return UsageError(program, usage, name + " needs a value");
      value = argv[++i];
    }
    args.values[name] = value;
  }
  if (!IsDirectory(args.dir)) {
    std::fprintf(stderr, "%s: %s: not a directory\n", program, args.dir.c_str());
    return ExitUsage;
  }
  return -1;
}

}  // namespace tools
