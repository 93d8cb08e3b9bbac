// A whole KORVAT2 run over any books: every report, closing and the next period's file. The
// run ends with status 0 or 1 (or waits for a key the script does not have, when the books
// make it ask a question again), never changes a byte of ACCOUNTS.DAT or JOURNAL.DAT, and on
// sound books with entries in the period it completes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/screen.h"
#include "console/test_console.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"
#include "reports/korvat2.h"
#include "reports/work_files.h"
#include "shared/accounts.h"
#include "shared/journal.h"
#include "tools/book_check.h"

namespace fuzz {

namespace {

struct Period {
  const char* begin;
  const char* end;
  shared::DateValue beginValue;
  shared::DateValue endValue;
};

constexpr Period Periods[] = {
    {"01/01/80", "12/31/80", 800101, 801231},
    {"01/01/80", "03/31/80", 800101, 800331},
    {"02/15/80", "03/15/80", 800215, 800315},
    {"01/01/00", "12/31/99", 101, 991231},
};

// Sound books with an entry inside the period: the run has to complete.
bool MustComplete(const Period& period, bool startingValuesGiven) {
  if (startingValuesGiven) return false;
  try {
    if (!tools::CheckBookFiles(".").problems.empty()) return false;
    shared::AccountsFile accounts;
    accounts.Open(shared::AccountsFileName, shared::RecordFile::Mode::ReadOnly);
    if (accounts.ReadHeader().lastRecord <= 2) return false;  // refused: only RETE
    shared::JournalFile journal;
    journal.Open(shared::JournalFileName, shared::RecordFile::Mode::ReadOnly);
    for (int h : journal.DateOrder()) {
      const double date = journal.ReadEntryHeader(h).date;
      if (date >= period.beginValue && date <= period.endValue) return true;
    }
  } catch (const shared::FileError&) {
  }
  return false;
}

}  // namespace

void FuzzKorvat2(const std::uint8_t* data, std::size_t size) {
  const SplitInput input = Split(data, size, 3);
  const Period& period = Periods[input.options >> 6];
  const std::string startingValues = reports::StartingValuesFileName(period.beginValue);
  InWorkDir dir;
  WriteFiles(input, {shared::AccountsFileName, shared::JournalFileName, startingValues});
  const bool startingValuesGiven = input.files[2] && !input.files[2]->empty();
  const bool mustComplete = MustComplete(period, startingValuesGiven);

  console::TestConsole con;
  con.SetPollTakesKeys(false);
  // Notice, ALL, title, begin date (Z when there is no starting-values file), end date,
  // 66 lines, closing, next period's file.
  con.Type(std::string(" A\rBOOKS\r") + period.begin + "\r" + (startingValuesGiven ? "" : "Z\r") +
           period.end + "\r\rY\rY\r");
  console::Screen screen(con);
  const auto [status, waiting] = RunWholeProgram([&] { return reports::RunKorvat2(screen); });
  RequireUnchanged(shared::AccountsFileName, input.files[0]);
  RequireUnchanged(shared::JournalFileName, input.files[1]);
  if (mustComplete) {
    Require(!waiting && status == 0,
            "the run on sound books did not complete: " + screen.RowText(1) + " | " +
                screen.RowText(4));
    Require(screen.RowText(11).rfind("FINANCIAL REPORTS COMPLETED", 0) == 0,
            "the run on sound books did not say it completed: " + screen.RowText(1));
  }
}

}  // namespace fuzz

KORVAT_FUZZ_ENTRY(fuzz::FuzzKorvat2)
