// korvat2 as a user runs it, the I/O floor, and ledger and hledger, by turns.
#include "bench/korvat2_runs.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "bench/korvat1_pty.h"
#include "bench/pty_program.h"
#include "bench/stats.h"
#include "shared/accounts.h"
#include "shared/dates.h"
#include "shared/journal.h"

namespace bench {

namespace {

constexpr int ScreenTimeoutMs = 30000;
// A whole production run at full size may take long while korvat2 is slow; the benchmark
// waits for it rather than judge a run it cut short.
constexpr int RunTimeoutMs = 60 * 60 * 1000;

const char* const PrintFiles[] = {"JOURNAL.PRT", "INCOME.PRT", "BALANCE.PRT", "LEDGER.PRT"};

// What a run leaves in the directory: print files (appended to, so removed before each run),
// starting-values files and working files.
bool IsRunOutput(const std::string& name) {
  const auto endsWith = [&](const char* tail) {
    const std::string t = tail;
    return name.size() >= t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
  };
  return endsWith(".PRT") || endsWith(".TEM") || (name.rfind("BG", 0) == 0 && endsWith(".DAT"));
}

std::vector<std::string> RunOutputs(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(dir)) {
    const std::string name = item.path().filename().string();
    if (IsRunOutput(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

void RemoveRunOutputs(const std::string& dir) {
  for (const std::string& name : RunOutputs(dir)) std::filesystem::remove(dir + "/" + name);
}

struct Period {
  std::string begin, end;  // MM/DD/YY
};

// From the first entry's date to the last one's: every entry of the book is in the period.
Period WholeBook(const std::string& dir) {
  shared::JournalFile journal;
  journal.Open(dir + "/" + shared::JournalFileName, shared::RecordFile::Mode::ReadOnly);
  const std::vector<int> order = journal.DateOrder();
  if (order.empty()) throw std::runtime_error(dir + ": the book has no entries");
  const shared::DateValue first = shared::ToDateValue(journal.ReadEntryHeader(order.front()).date);
  shared::DateValue last = shared::ToDateValue(journal.ReadEntryHeader(order.back()).date);
  // The end date must come after the begin date.
  if (last <= first) last = shared::AddDays(first, 1).value_or(first);
  return Period{shared::FormatDate(first), shared::FormatDate(last)};
}

void Expect(PtyProgram& program, bool shown, const std::string& what) {
  if (!shown) throw std::runtime_error("korvat2 did not show " + what + ":\n" + program.Dump());
}

// All four reports for the period, starting at zero, 66 lines a page, closing, and the next
// period's starting values; each answer typed once its question is on the screen.
ChildEnd RunKorvat2(const Programs& programs, const std::string& dir, const Period& period) {
  PtyProgram program({programs.korvat2}, dir);
  const auto answer = [&](const std::string& question, const std::string& keys) {
    Expect(program, program.WaitForText(question, ScreenTimeoutMs), "\"" + question + "\"");
    program.Type(keys);
  };
  answer("Press any key to continue", " ");
  answer("ALL (A)", "A\r");
  answer("TITLE : ", "BENCHMARK OF A WHOLE BOOK\r");
  answer("BEGIN DATE : ", period.begin + "\r");
  answer("REQUIRED FOR STARTING ACCOUNT VALUES", "Z\r");
  answer("END DATE : ", period.end + "\r");
  answer("LINE PER PAGE : ", "66\r");
  answer("CLOSE EXPENSE AND REVENUE ACCOUNTS", "Y\r");
  answer("CREATE FILE WITH STARTING VALUES", "Y\r");
  const ChildEnd end = program.WaitForEnd(RunTimeoutMs);
  if (end.status != 0 || !program.Screen().Contains("FINANCIAL REPORTS COMPLETED")) {
    throw std::runtime_error("korvat2 did not complete its run (status " +
                             std::to_string(end.status) + "):\n" + program.Dump());
  }
  return end;
}

// "NAME=BYTES" for every file the run wrote that a user keeps: the print files and the
// starting-values file.
std::vector<std::string> WrittenBytes(const std::string& dir) {
  std::vector<std::string> written;
  for (const std::string& name : RunOutputs(dir)) {
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".TEM") == 0) continue;
    written.push_back(name + "=" + std::to_string(std::filesystem::file_size(dir + "/" + name)));
  }
  return written;
}

double RunFloor(const Programs& programs, const std::string& dir,
                const std::vector<std::string>& written) {
  std::vector<std::string> argv{programs.ioFloor};
  argv.insert(argv.end(), written.begin(), written.end());
  const ChildEnd end = RunToEnd(argv, dir);
  if (end.status != 0) throw std::runtime_error("korvat-io-floor failed in " + dir);
  return end.seconds;
}

// print, balance and register of the same journal file, one after the other, as one unit.
double RunPeer(const std::string& tool, const std::string& dir) {
  const Clock::time_point started = Clock::now();
  for (const char* command : {"print", "balance", "register"}) {
    const ChildEnd end =
        RunToEnd({tool, "-f", "books.journal", command}, dir, tool + ".out", tool + ".errors");
    if (end.status != 0) {
      const Bytes said = ReadBytes(dir + "/" + tool + ".errors");
      throw std::runtime_error(tool + " " + command + " failed in " + dir + ": " +
                               std::string(said.begin(), said.end()));
    }
  }
  return std::chrono::duration<double>(Clock::now() - started).count();
}

// The code of the account at the last record, typed as the user types it (no trailing blanks).
std::string LastAccountCode(const std::string& dir) {
  shared::AccountsFile accounts;
  accounts.Open(dir + "/" + shared::AccountsFileName, shared::RecordFile::Mode::ReadOnly);
  std::string code = accounts.ReadAccount(accounts.ReadHeader().lastRecord).code;
  code.erase(code.find_last_not_of(' ') + 1);
  return code;
}

}  // namespace

Korvat2Row MeasureKorvat2Book(const Programs& programs, const Book& book,
                              const std::string& workDir, const RunSettings& settings) {
  const std::string k2Dir = workDir + "/korvat2", floorDir = workDir + "/floor",
                    peersDir = workDir + "/peers", k1Dir = workDir + "/korvat1";
  for (const std::string& dir : {k2Dir, floorDir, peersDir, k1Dir}) CopyBook(book.dir, dir);
  const Period period = WholeBook(book.dir);
  const ChildEnd exported = RunToEnd({programs.exporter, "--century", "1900", peersDir}, peersDir,
                                     "books.journal", "export-errors.txt");
  if (exported.status != 0) {
    const Bytes said = ReadBytes(peersDir + "/export-errors.txt");
    throw std::runtime_error("korvat-export failed on " + peersDir + " (status " +
                             std::to_string(exported.status) + "): " +
                             std::string(said.begin(), said.end()));
  }

  Korvat2Row row;
  row.label = book.shape.label;
  row.accounts = book.accounts;
  row.journalRecords = book.journalRecords;
  std::vector<double> korvat2, floor, ratio, ledger, hledger;
  std::vector<std::string> written;
  for (int pair = 0; pair < settings.pairs; ++pair) {
    RemoveRunOutputs(k2Dir);
    const ChildEnd run = RunKorvat2(programs, k2Dir, period);
    row.korvat2RssKiB = std::max(row.korvat2RssKiB, run.maxRssKiB);
    const std::vector<std::string> now = WrittenBytes(k2Dir);
    if (pair == 0) written = now;
    if (now != written) throw std::runtime_error("korvat2 wrote other files or sizes in " + k2Dir);

    RemoveRunOutputs(floorDir);
    const double floorSeconds = RunFloor(programs, floorDir, written);
    korvat2.push_back(run.seconds);
    floor.push_back(floorSeconds);
    ratio.push_back(run.seconds / floorSeconds);
    ledger.push_back(RunPeer("ledger", peersDir));
    hledger.push_back(RunPeer("hledger", peersDir));
  }
  row.korvat2 = Median(korvat2);
  row.floor = Median(floor);
  row.ratio = Median(ratio);
  row.ledger = Median(ledger);
  row.hledger = Median(hledger);

  const std::string code = LastAccountCode(book.dir);
  for (int run = 0; run < std::min(settings.pairs, 3); ++run)
    row.korvat1RssKiB = std::max(row.korvat1RssKiB, Korvat1PeakMemory(programs, k1Dir, code));
  return row;
}

}  // namespace bench
