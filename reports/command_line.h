// korvat2's command line: the books' directory, and the answers of a run without the dialog.
#pragma once

#include <optional>
#include <string>

namespace reports {

// The answers of `korvat2 --run`, as given; each is checked as its field on the screen is.
struct RunAnswers {
  std::string reports;               // --reports: J, B, I, L, A in any mix
  std::string title;                 // --title
  std::string begin;                 // --begin
  std::string end;                   // --end
  std::optional<std::string> lines;  // --lines; the screen's "66 " when not given
  std::optional<std::string> close;  // --close; a blank answer (N) when not given
  std::optional<std::string> start;  // --start; a blank answer (Y) when not given
  bool fromZero = false;             // --from-zero: Z when the begin date has no file
};

struct CommandLine {
  bool run = false;  // --run: no dialog
  RunAnswers answers;
  std::string dir;  // the books' directory; empty for the current one
};

extern const char* const Usage;

// Reads the command line (getopt_long). --help and --version are answered on standard output
// (status 0), a usage error on standard error (status 2); -1 when the program goes on with
// `line`.
int ParseCommandLine(int argc, char** argv, CommandLine& line);

}  // namespace reports
