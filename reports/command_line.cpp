// korvat2's command line, read with the system's getopt_long.
#include "reports/command_line.h"

#include <getopt.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "shared/package.h"

namespace reports {

// Goes to standard output for --help and to standard error after a usage error. An option added to
// the Options table has to be described here as well.
const char* const Usage =
    "Usage: korvat2 [DIR]\n"
    "       korvat2 --run --reports JBIL|A --title TEXT --begin MM/DD/YY --end MM/DD/YY\n"
    "               [--lines N] [--close y|n] [--start y|n] [--from-zero] [DIR]\n"
    "Prints the journal, income statement, balance sheet and general ledger of a period from\n"
    "the books in DIR (default: the current directory) into JOURNAL.PRT, INCOME.PRT,\n"
    "BALANCE.PRT and LEDGER.PRT there, closes the period and writes the next period's\n"
    "starting values (BGmmddyy.DAT). Full screen on a terminal of at least 80 x 25; with\n"
    "--run without the dialog, from the answers given, which are checked as on the screen.\n"
    "During production a cursor or function key, or 0 followed later by \".\", keeps the\n"
    "working files A1.TEM, J.TEM and JRL.TEM. Ctrl-C ends the program; a run broken off\n"
    "leaves the print files as they were before it.\n"
    "\n"
    "  --run           produce the reports without the dialog\n"
    "  --reports LIST  J journal, B balance sheet, I income statement, L ledger, A all\n"
    "  --title TEXT    the title of every page, up to 70 characters\n"
    "  --begin DATE    the first day of the period, MM/DD/YY\n"
    "  --end DATE      the last day of the period, MM/DD/YY\n"
    "  --lines N       lines per page, 50 to 999 (default 66)\n"
    "  --close y|n     close the revenue and expense accounts (default n)\n"
    "  --start y|n     write the next period's starting values (default y)\n"
    "  --from-zero     all accounts start at zero when the begin date has no\n"
    "                  starting-values file (without it such a begin date is refused)\n"
    "  --help          show this text\n"
    "  --version       show the version\n"
    "Exit status: 0 done (or Ctrl-C on the screen), 1 damaged books, a disk error, books in use\n"
    "or nothing to report, 2 usage error or an answer refused, 130 --run broken off.\n";

namespace {

// The values getopt_long hands back for the long options. They start at 1 because 0 marks the end
// of the table, and they must stay clear of -1 (no more options), ':' (a value is missing) and '?'
// (not recognised).
enum Option {
  RunOption = 1,
  ReportsOption,
  TitleOption,
  BeginOption,
  EndOption,
  LinesOption,
  CloseOption,
  StartOption,
  FromZeroOption,
  HelpOption,
  VersionOption,
};

// Prints the message with the usage text under it and returns the exit status, so that a caller
// can report and leave in one statement.
int UsageError(const std::string& text) {
  std::fprintf(stderr, "korvat2: %s\n%s", text.c_str(), Usage);
  return 2;
}

}  // namespace

// Fills `line` while it reads, so after a usage error `line` may hold part of the answers. Only
// the form is settled here: which options are present, which go together and how many directories
// are named. The values themselves are stored as text, unexamined.
int ParseCommandLine(int argc, char** argv, CommandLine& line) {
  static const option Options[] = {
      {"run", no_argument, nullptr, RunOption},
      {"reports", required_argument, nullptr, ReportsOption},
      {"title", required_argument, nullptr, TitleOption},
      {"begin", required_argument, nullptr, BeginOption},
      {"end", required_argument, nullptr, EndOption},
      {"lines", required_argument, nullptr, LinesOption},
      {"close", required_argument, nullptr, CloseOption},
      {"start", required_argument, nullptr, StartOption},
      {"from-zero", no_argument, nullptr, FromZeroOption},
      {"help", no_argument, nullptr, HelpOption},
      {"version", no_argument, nullptr, VersionOption},
      {nullptr, 0, nullptr, 0},
  };
  RunAnswers& a = line.answers;
  bool haveReports = false, haveTitle = false, haveBegin = false, haveEnd = false;
  bool answerGiven = false;  // an option that only a run without the dialog takes
  opterr = 0;  // the messages are the program's own
  // optind is a global of the library. Scanning starts at 1 because argv[0] is the program's name.
  optind = 1;
  for (;;) {
    int index = 0;
    // The option string holds no letters, so there are no short options. Its leading colon makes a
    // missing value come back as ':' instead of '?', which lets the two errors have different
    // messages. A unique abbreviation of a long option, such as --ti for --title, is accepted too.
    const int c = getopt_long(argc, argv, ":", Options, &index);
    if (c == -1) break;
    switch (c) {
      case RunOption: line.run = true; break;
      // An option given twice keeps its last value, as each case simply assigns.
      case ReportsOption: a.reports = optarg; haveReports = answerGiven = true; break;
      case TitleOption: a.title = optarg; haveTitle = answerGiven = true; break;
      case BeginOption: a.begin = optarg; haveBegin = answerGiven = true; break;
      case EndOption: a.end = optarg; haveEnd = answerGiven = true; break;
      // The lines, close and start answers have no flag of their own, because a run may omit them:
      // the optional then stays empty, which differs from an empty text given on purpose.
      case LinesOption: a.lines = optarg; answerGiven = true; break;
      case CloseOption: a.close = optarg; answerGiven = true; break;
      case StartOption: a.start = optarg; answerGiven = true; break;
      case FromZeroOption: a.fromZero = answerGiven = true; break;
      // Returns at once, so the arguments after --help are not looked at, while an error before it
      // has already ended the parsing.
      case HelpOption: std::fputs(Usage, stdout); return 0;
      case VersionOption: std::printf("korvat2 %s\n", shared::PackageVersion); return 0;
      // By now optind has moved past the option, so the element before it is the one to name: in
      // `korvat2 --run --title` optind is 3 and argv[2] is "--title".
      case ':': return UsageError(std::string(argv[optind - 1]) + " needs a value");
      default: {
        // An unknown letter inside a group such as -xy is named by itself: optind has not
        // moved past the group yet.
        const std::string unknown =
            optopt > 0 ? std::string("-") + static_cast<char>(optopt) : std::string(argv[optind - 1]);
        return UsageError(unknown + " is not an option of korvat2");
      }
    }
  }
  // What remains from optind on are the arguments that are not options. The increment lets the
  // second test below see a further one: with `korvat2 a b`, "a" becomes the directory and "b" is
  // refused.
  if (optind < argc) {
    line.dir = argv[optind++];
    // An empty DIR would mean the current directory by mistake: it names nothing.
    if (line.dir.empty()) return UsageError("an empty DIR names nothing");
  }
  if (optind < argc) return UsageError("only one directory may be given");
  // Answers without --run are refused, not silently dropped, since the dialog would ask for them
  // again.
  if (!line.run) {
    if (answerGiven) return UsageError("the answers --reports ... --from-zero go with --run");
    return -1;
  }
  // Names the first one missing, in this order: `--run --title X` reports --reports. Presence
  // alone counts, so an empty title passes here.
  for (const auto& [given, name] : {std::pair{haveReports, "--reports"}, {haveTitle, "--title"},
                                    {haveBegin, "--begin"}, {haveEnd, "--end"}}) {
    if (!given) return UsageError(std::string("--run needs ") + name);
  }
  return -1;
}

}  // namespace reports
