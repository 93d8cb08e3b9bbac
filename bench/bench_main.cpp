// korvat-bench: the whole benchmark in one program. Makes the books with korvat-genbook, runs
// the real korvat2 against the I/O floor and two peers, korvat1's actions in process and its
// start-up and keystrokes in a pseudo-terminal, and prints the two tables with the goals.
//
//   korvat-bench [--quick] [--pairs N] [--bin BUILD_DIR] [--work DIR] [--keep]
//                [Google Benchmark flags]
#include <benchmark/benchmark.h>
#include <limits.h>
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/books.h"
#include "bench/korvat1_actions.h"
#include "bench/korvat1_pty.h"
#include "bench/korvat2_runs.h"
#include "bench/stats.h"

namespace {

using namespace bench;

// Parses the options, then makes and measures each korvat2 book in turn. For each korvat1 book,
// start-up and keystrokes are timed straight away, while the in-process actions are only
// registered. Google Benchmark runs those once all the books exist, and a reporter stores their
// times under names by which the second table finds them again. Goals are judged on the last book
// of each list, so a plan must put its largest book last. Errors thrown on the way reach main as
// exceptions, after the temporary directories have been cleaned up.
const char* const Usage =
    "Usage: korvat-bench [--quick] [--pairs N] [--bin BUILD_DIR] [--work DIR] [--keep]\n"
    "                    [Google Benchmark flags]\n"
    "Makes the books with korvat-genbook, runs korvat2 against the I/O floor, ledger and\n"
    "hledger by turns, korvat1's actions, start-up and keystrokes, and prints the tables.\n"
    "\n"
    "  --quick       small books, one pair, no goals judged (a smoke run)\n"
    "  --pairs N     turns of each paired measurement (default 7)\n"
    "  --bin DIR     the build directory with the programs (default: the one of this program)\n"
    "  --work DIR    where the books' directories are made (default: $TMPDIR or /tmp)\n"
    "  --keep        leave the books' directories in place\n";

// Times are in seconds, so 0.005 is 5 ms. The goal column of the second table spells its limits
// out as text ("< 5", "< 0.1", "1"); a change here must be made there too.
constexpr double ActionGoalSeconds = 0.005;
constexpr double KeystrokeCpuGoalSeconds = 0.0001;
constexpr double KeystrokeWritesGoal = 1;
constexpr double Korvat2RatioGoal = 3;
// In KiB, the unit of the RSS figures it is compared with; the goal line printed in Run has its "8
// MiB" as fixed text.
constexpr long PeakMemoryGoalKiB = 8 * 1024;

struct Options {
  bool quick = false;
  bool keep = false;
  int pairs = 7;
  std::string bin;
  std::string work;
  std::vector<std::string> benchmarkFlags;
};

// Goes up two levels from the running executable: BUILD/bench/korvat-bench gives BUILD, the root
// that ProgramsIn expects. If the link cannot be read, "build" under the current directory is
// used.
std::string OwnBuildDir() {
  char path[PATH_MAX];
  // readlink writes no terminating zero, so one byte is held back for it.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "build";
  path[n] = '\0';
  return std::filesystem::path(path).parent_path().parent_path().string();
}

// Returns -1 to go on, or the exit status.
int ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument and moves i past it, so the loop does not read the value as an
    // option. A missing value throws, which main turns into exit status 1, whereas an unknown
    // argument returns 2.
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::runtime_error(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--help") {
      std::fputs(Usage, stdout);
      return 0;
    } else if (arg == "--quick") {
      options.quick = true;
    } else if (arg == "--keep") {
      options.keep = true;
    } else if (arg == "--pairs") {
      // atoi gives 0 for text that is not a number, so the check below refuses that as well.
      options.pairs = std::atoi(value().c_str());
      if (options.pairs < 1) throw std::runtime_error("--pairs must be at least 1");
    } else if (arg == "--bin") {
      options.bin = value();
    } else if (arg == "--work") {
      options.work = value();
    } else if (arg.rfind("--benchmark_", 0) == 0) {
      options.benchmarkFlags.push_back(arg);
    } else {
      std::fprintf(stderr, "korvat-bench: unknown argument %s\n%s", arg.c_str(), Usage);
      return 2;
    }
  }
  // Done after the loop, so that --quick wins over --pairs in whichever order they were given.
  if (options.quick) options.pairs = 1;
  if (options.bin.empty()) options.bin = OwnBuildDir();
  // The programs are started in the books' directories.
  options.bin = std::filesystem::absolute(options.bin).string();
  if (options.work.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    // A TMPDIR that is set but empty counts as unset.
    options.work = tmp && *tmp ? tmp : "/tmp";
  }
  return -1;
}

// The books. Full size: the two books of korvat2's run, and the three of korvat1's actions,
// whose journals are filled to within room for the entries the actions store (a full journal
// takes no entry) and whose largest chart keeps one record for the account added.
struct BookPlan {
  std::vector<BookShape> korvat2Books, actionBooks;
};

// The numbers after each label are accounts, entries, free records and seed. The quick books name
// their entry count; the full ones give 0 entries, which fills the journal, less the free records
// if there are some. The 32766 accounts of the large korvat2 book end at record 32767, the header
// being record 1; the 32765 of the action book end one record earlier.
BookPlan Plan(bool quick) {
  // Twelve entries of three records each make 36, which leaves 28 of the 64 to spare.
  constexpr int ActionRoom = 64;  // a series of 12 two-line entries takes 36 records
  if (quick) {
    return {{{"40", 40, 150, 0, 1}, {"200", 200, 400, 0, 1}},
            {{"50", 50, 200, 0, 1}, {"100", 100, 200, 0, 1}, {"200", 200, 200, 0, 1}}};
  }
  return {{{"2k", 2000, 0, 0, 1}, {"32k", 32766, 0, 0, 1}},
          {{"1k", 1000, 0, ActionRoom, 1},
           {"8k", 8000, 0, ActionRoom, 1},
           {"32k", 32765, 0, ActionRoom, 1}}};
}

// Collects the medians (or, with one repetition, the one run) of the in-process actions.
class Collector : public benchmark::ConsoleReporter {
 public:
  // No colour codes in a log.
  Collector() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
  std::map<std::string, double> seconds;  // per iteration, by "<action>/<label>"
  std::vector<std::string> errors;

  // Hands the runs on to the base class, which still prints them, after picking one figure for
  // each benchmark. With several repetitions only the "median" aggregate is taken; the single runs
  // and the other aggregates are passed over. With one repetition the plain run is taken.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name = run.run_name.function_name;
      if (run.error_occurred) {
        errors.push_back(name + ": " + run.error_message);
      } else if (run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median"
                                                   : run.repetitions <= 1) {
        // The adjusted time is per iteration but in the run's own unit, so dividing by the
        // multiplier gives seconds: 2 ms is 2 / 1000 = 0.002. The key must equal the action's
        // name, "/" and the book's label, as Run looks it up.
        seconds[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

// The processors this program may run on, as nproc counts them.
long ProcessorCount() {
  cpu_set_t set;
  // The affinity mask respects a limit such as taskset's; the count of online processors is only
  // the fallback when the call fails.
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  return sysconf(_SC_NPROCESSORS_ONLN);
}

std::string Mib(long kib) { return Fixed(static_cast<double>(kib) / 1024.0, 1); }

// A smoke run yields "not judged" whatever its figures, as its books are too small for the goals.
std::string Verdict(bool judged, bool met) {
  if (!judged) return "not judged";
  return met ? "met" : "NOT met";
}

// The figures of one korvat1 book, a column of the second table. The label is also the second half
// of the key into the Collector's times.
struct ActionColumn {
  std::string label;
  int accounts = 0;
  double startUp = 0;
  KeystrokeCost keystroke;
};

int Run(const Options& options) {
  const Programs programs = ProgramsIn(options.bin);
  const BookPlan plan = Plan(options.quick);
  const bool judged = !options.quick;
  const std::string root = MakeTempDir(options.work, "korvat-bench");
  std::string scratch;
  // Without a writable /dev/shm, scratch stays empty and MakeBook generates on the work
  // directory's own file system.
  if (access("/dev/shm", W_OK) == 0) scratch = MakeTempDir("/dev/shm", "korvat-bench-books");
  // A destructor does the removal, so it also happens when a measurement throws. --keep spares
  // only the books under root; the scratch directory goes in either case.
  struct Cleanup {
    std::string root, scratch;
    bool keep;
    ~Cleanup() {
      if (!scratch.empty()) RemoveTree(scratch);
      if (!keep) RemoveTree(root);
    }
  } cleanup{root, scratch, options.keep};

  std::printf("korvat-bench: %s, %d pair%s, nproc %ld, books in %s\n",
              options.quick ? "quick smoke run" : "full size", options.pairs,
              options.pairs == 1 ? "" : "s", ProcessorCount(), root.c_str());
  // Standard output is block-buffered when it is a file or a pipe; the flush shows each progress
  // line before the long step it announces.
  std::fflush(stdout);

  RunSettings settings;
  settings.pairs = options.pairs;
  settings.quick = options.quick;
  std::vector<Korvat2Row> korvat2Rows;
  for (const BookShape& shape : plan.korvat2Books) {
    const std::string dir = root + "/korvat2-" + shape.label;
    const Book book = MakeBook(programs, shape, dir + "/book", scratch);
    std::printf("korvat2 book %s: %d accounts, %d journal records; running...\n",
                shape.label.c_str(), book.accounts, book.journalRecords);
    std::fflush(stdout);
    korvat2Rows.push_back(MeasureKorvat2Book(programs, book, dir, settings));
  }

  const int keys = options.quick ? 100 : 400;
  const int iterations = options.quick ? 2 : 10;
  // A single repetition has no median to report, which is why the Collector also accepts a lone
  // run.
  const int repetitions = options.quick ? 1 : options.pairs;
  std::vector<ActionColumn> columns;
  for (const BookShape& shape : plan.actionBooks) {
    // This book must stay in place after the loop turn ends, because its actions do not run until
    // RunSpecifiedBenchmarks.
    const Book book = MakeBook(programs, shape, root + "/korvat1-" + shape.label, scratch);
    std::printf("korvat1 book %s: %d accounts, %d journal records; start-up and keys...\n",
                shape.label.c_str(), book.accounts, book.journalRecords);
    std::fflush(stdout);
    ActionColumn column;
    column.label = shape.label;
    column.accounts = book.accounts;
    std::vector<double> startUps;
    // At least three start-ups are timed, even with one pair, so that the median can discard an
    // outlier.
    for (int run = 0; run < std::max(options.pairs, 3); ++run)
      startUps.push_back(Korvat1StartUp(programs, book.dir));
    column.startUp = Median(startUps);
    column.keystroke = MeasureKeystrokes(programs, book.dir, keys, options.pairs);
    columns.push_back(column);
    RegisterKorvat1Actions(book, iterations, repetitions);
  }

  // Initialize expects an argv, so the first element stands for the program name. The pointers
  // below point into these strings; adding to flags after they are taken could move the strings
  // and leave the pointers dangling.
  std::vector<std::string> flags{"korvat-bench"};
  flags.insert(flags.end(), options.benchmarkFlags.begin(), options.benchmarkFlags.end());
  std::vector<char*> flagPointers;
  for (std::string& f : flags) flagPointers.push_back(f.data());
  int flagCount = static_cast<int>(flagPointers.size());
  benchmark::Initialize(&flagCount, flagPointers.data());
  Collector collector;
  // Runs what the loop above registered, with the Collector in place of the usual console
  // reporter.
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  // The first table: korvat2's whole run.
  Table first({"book", "korvat2 ms", "floor ms", "ratio", "ledger ms", "hledger ms",
               "korvat2 MiB", "korvat1 MiB"});
  for (const Korvat2Row& row : korvat2Rows) {
    first.Add({std::to_string(row.accounts) + " accounts, " + std::to_string(row.journalRecords) +
                   " journal records",
               Millis(row.korvat2), Millis(row.floor), Fixed(row.ratio, 1), Millis(row.ledger),
               Millis(row.hledger), Mib(row.korvat2RssKiB), Mib(row.korvat1RssKiB)});
  }
  // The last row belongs to the largest book of the plan, the one the korvat2 goals are judged on.
  const Korvat2Row& full = korvat2Rows.back();
  std::printf("\nkorvat2: a whole production run (all four reports, closing, starting values, "
              "66 lines a page), medians of %d pair%s; peak memory is the largest max RSS\n%s",
              options.pairs, options.pairs == 1 ? "" : "s", first.Text().c_str());
  std::printf("goal: korvat2 within %.0f times the I/O floor at full size (ratio %s): %s\n",
              Korvat2RatioGoal, Fixed(full.ratio, 1).c_str(),
              Verdict(judged, full.ratio <= Korvat2RatioGoal).c_str());
  std::printf("goal: peak memory under 8 MiB at full size (korvat2 %s MiB, korvat1 %s MiB): %s\n",
              Mib(full.korvat2RssKiB).c_str(), Mib(full.korvat1RssKiB).c_str(),
              Verdict(judged, full.korvat2RssKiB < PeakMemoryGoalKiB &&
                                  full.korvat1RssKiB < PeakMemoryGoalKiB)
                  .c_str());

  // The second table: korvat1's actions, the goals judged on the largest book.
  std::vector<std::string> heading{"korvat1 action (ms; medians)"};
  for (const ActionColumn& c : columns) heading.push_back(c.label + " (" + std::to_string(c.accounts) + ")");
  heading.push_back("goal");
  heading.push_back("at full size");
  Table second(heading);
  // Becomes true once an action lacks a time for at least one book, and then counts towards the
  // exit status.
  bool missing = false;
  for (const ActionInfo& action : Korvat1Actions()) {
    std::vector<std::string> row{action.text};
    double last = 0;
    bool have = true;
    for (const ActionColumn& c : columns) {
      const auto found = collector.seconds.find(action.name + "/" + c.label);
      if (found == collector.seconds.end()) {
        row.push_back("-");
        have = false;
        continue;
      }
      // An iteration may perform the action several times. With 0.036 s an iteration and a
      // perIteration of 12, one action takes 0.003 s, shown as 3 ms and within the goal. After the
      // loop, last holds the figure of the largest book.
      last = found->second / action.perIteration;
      row.push_back(Millis(last));
    }
    missing = missing || !have;
    row.push_back("< 5");
    // One gap in the row, even on a small book, gives "not measured" instead of a verdict.
    row.push_back(have ? Verdict(judged, last < ActionGoalSeconds) : "not measured");
    second.Add(row);
  }
  // Adds a row for a figure held in the columns themselves: value is called for each column, met
  // for the last one only.
  const auto addRow = [&](const std::string& text, auto value, const std::string& goal,
                          auto met) {
    std::vector<std::string> row{text};
    for (const ActionColumn& c : columns) row.push_back(value(c));
    row.push_back(goal);
    row.push_back(Verdict(judged, met(columns.back())));
    second.Add(row);
  };
  addRow("start-up to the main menu (real program, pty)",
         [](const ActionColumn& c) { return Millis(c.startUp); }, "< 5",
         [](const ActionColumn& c) { return c.startUp < ActionGoalSeconds; });
  addRow("keystroke in the entry form: CPU per key",
         [](const ActionColumn& c) { return Millis(c.keystroke.cpuPerKey); }, "< 0.1",
         [](const ActionColumn& c) { return c.keystroke.cpuPerKey < KeystrokeCpuGoalSeconds; });
  // A count among milliseconds, hence the note in its text. The limit is inclusive here: exactly
  // one write per key meets it.
  addRow("keystroke in the entry form: write calls per key (count, not ms)",
         [](const ActionColumn& c) { return Fixed(c.keystroke.writesPerKey, 2); }, "1",
         [](const ActionColumn& c) { return c.keystroke.writesPerKey <= KeystrokeWritesGoal; });
  std::printf("\nkorvat1: actions in process (Google Benchmark, %d repetition%s of %d "
              "iterations, medians), start-up and keystrokes of the real program in a "
              "pseudo-terminal (medians of %d); %d keys a run, writes counted by %s\n%s",
              repetitions, repetitions == 1 ? "" : "s", iterations, options.pairs, keys,
              columns.back().keystroke.writesCountedBy.c_str(), second.Text().c_str());

  for (const std::string& error : collector.errors)
    std::fprintf(stderr, "korvat-bench: %s\n", error.c_str());
  // A filter of Google Benchmark's leaves actions out on purpose.
  const bool filtered = !options.benchmarkFlags.empty();
  // A goal that is not met does not change the exit status; only benchmark errors and missing
  // figures do. The presence of a --benchmark_ flag, whichever it is, waives the check for missing
  // figures but not the one for errors.
  return collector.errors.empty() && (!missing || filtered) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  try {
    // Zero and above are exit statuses, so --help ends here with 0, before a directory is made.
    if (const int status = ParseOptions(argc, argv, options); status >= 0) return status;
    return Run(options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "korvat-bench: %s\n", error.what());
    return 1;
  }
}
