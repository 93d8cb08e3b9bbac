// Small helpers shared by the command-line tools: version, exit statuses, texts, amounts,
// paths and the command line.
#pragma once

#include <initializer_list>
#include <map>
#include <string>

#include "shared/books_lock.h"

namespace tools {

inline constexpr const char* ToolVersion = "1.20";

// Exit statuses common to every tool.
constexpr int ExitOk = 0;
constexpr int ExitProblems = 1;
constexpr int ExitUsage = 2;

// Texts read from the data files go out as they are only when printable ASCII; any other
// byte becomes "?", so that a damaged file cannot send control sequences anywhere.
std::string PrintableText(const std::string& text);

std::string TrimRight(const std::string& text);
std::string Trim(const std::string& text);

// An amount with exactly two decimals. printf rounds the exact binary value of the stored
// double, so a stored 0.1 prints as 0.10 and 1234567.89 as 1234567.89. A value that rounds
// to zero prints without a sign.
std::string FormatCents(double value);

// A file name inside the directory the user gave ("" or "." is the current directory).
std::string PathIn(const std::string& dir, const std::string& name);

bool IsDirectory(const std::string& path);

// "PROGRAM: text" and the usage text on standard error; the usage status.
int UsageError(const char* program, const char* usage, const std::string& text);

// The command line of a tool: options, then a file when the tool reads one, then at most one
// directory.
struct ToolArgs {
  std::string file;
  std::string dir = ".";
  std::map<std::string, std::string> values;  // the options that take a value, as given
};

// Reads [OPTIONS] [DIR], or [OPTIONS] FILE [DIR] when `takesFile`. --help and --version are
// answered here; each option named in `valueOptions` takes a value, as "--name value" or
// "--name=value"; "--" ends the options ("-" alone is a file). Returns -1 when the program goes
// on with `args`, otherwise the status to exit with.
int ParseToolArgs(int argc, char** argv, const char* program, const char* usage,
                  std::initializer_list<const char*> valueOptions, ToolArgs& args,
                  bool takesFile = false);

// What a tool that only reads the books does first: takes the shared lock on `dir` into `lock`
// (held until the tool ends) and makes `dir` the current directory. A program that holds the
// books exclusively, or a change of the books that was broken off (its rollback file waits for
// the next start of korvat1 or korvat2), stops the tool before it reads a byte. Returns -1 when
// the tool goes on, else the status to end with (ExitUsage, as for a file error), after a
// message on standard error that names `program` and says what the tool left `undone`.
int EnterBooksToRead(const std::string& dir, const char* program, const char* undone,
                     shared::BooksLock& lock);

}  // namespace tools
