// The end of a production run: the next period's starting values, the kept working files, the
// report files synced, the run made to stand; and the progress text turns into the completion
// text.
#include <optional>
#include <string>
#include <vector>

#include "console/kit.h"
#include "reports/korvat2.h"
#include "shared/mbf.h"

namespace reports {
namespace {

// The date from which the revenue and expense balances of the new file have been accumulating.
shared::DateValue AccumulatedFrom(const ReportParameters& params, shared::DateValue nextDay) {
  if (params.closeAccounts == 'Y') return nextDay;
  if (params.startingValuesSource == 'Z') return params.beginValue;
  return params.startingValuesDate;
}

// The next period's starting values, written under the temporary name: record 1 the date from
// AccumulatedFrom, then every account's balance (0 for a group account, whose total is rebuilt
// from its members when the file is read), a part at a time. A balance the format cannot hold
// is refused, never written wrong.
void WriteStartingValues(Korvat2State& state, shared::DateValue accumulatedFrom,
                         const std::string& name) {
  const int lastRecord = state.accounts.ReadHeader().lastRecord;
  const Chart& chart = state.ChartOfAccounts();
  constexpr int PartRecords = 4096;
  std::vector<unsigned char> part(static_cast<std::size_t>(PartRecords) * StartingValueRecordLength);
  NewStartingValues file;
  std::size_t filled = 0;
  for (int record = 1; record <= lastRecord; ++record) {
    double value = 0;
    if (record == 1) {
      value = static_cast<double>(accumulatedFrom);
    } else if (chart.At(record).groupMark != '*') {
      value = state.accountWork.Read(record).balance;
    }
    try {
      shared::PutMbf(part.data() + filled, value);
    } catch (const shared::MbfRangeError&) {
      shared::ThrowFileError(name, "balance of account record " + std::to_string(record) +
                                       " is too large to store");
    }
    filled += StartingValueRecordLength;
    if (filled == part.size() || record == lastRecord) {
      file.Append(part.data(), filled);
      filled = 0;
    }
  }
  file.Finish();
}

}  // namespace

std::string NextStartingValuesName(const ReportParameters& params) {
  if (params.createStartingValues != 'Y') return "";
  const std::optional<shared::DateValue> nextDay = shared::AddDays(params.endValue, 1);
  return nextDay ? StartingValuesFileName(*nextDay) : "";
}

void BeginReportRun(Korvat2State& state) {
  state.run = BeginRun(NextStartingValuesName(state.params));
}

void SaveWorkFiles(Korvat2State& state) {
  if (state.postings.IsOpen()) state.postings.Save();
  if (state.closingJournal.IsOpen()) state.closingJournal.File().SaveImage();
  if (state.accountWork.IsOpen()) state.accountWork.Save();
}

void EndOfRun(console::Screen& screen, Korvat2State& state) {
  if (!state.run) shared::ThrowFileError(RunRollbackFileName, "the report run was not begun");
  const bool keep = state.keepWorkFiles == KeepWorkFiles::Yes;
  // This run's working files were never on disk; files of those names left by an earlier run
  // go as well, unless the files are kept.
  if (!keep) {
    shared::DeleteFile(PostingFileName);
    shared::DeleteFile(ClosingJournalFileName);
  }
  // The file was named when the run began: after the day that follows the end date.
  const std::string& name = state.run->startingValuesName;
  shared::DateValue accumulatedFrom = 0;
  if (!name.empty()) {
    accumulatedFrom = AccumulatedFrom(state.params, *shared::AddDays(state.params.endValue, 1));
    // A1.TEM carries that date in record 1, as the file does.
    AccountWorkRecord first = state.accountWork.Read(1);
    first.balance = static_cast<double>(accumulatedFrom);
    state.accountWork.Write(1, first);
  }
  if (keep) {
    SaveWorkFiles(state);
  } else {
    shared::DeleteFile(AccountWorkFileName);
  }
  if (!name.empty()) WriteStartingValues(state, accumulatedFrom, name);
  state.prints.SyncAndClose();
  CommitRun(*state.run);
  state.run.reset();

  screen.SetColor(console::ColorPair::Normal);
  screen.PrintAt(state.progressRow, 1, "FINANCIAL REPORTS COMPLETED" + std::string(20, ' '));
  if (state.params.createStartingValues == 'Y' && name.empty()) {
    // The two-digit years end with 12/31/99: there is no day to name the file after.
    screen.PrintAt(state.progressRow + 1, 1,
                   "NO STARTING VALUES FILE WRITTEN - NO DAY FOLLOWS " + state.params.endText);
  }
}

}  // namespace reports
