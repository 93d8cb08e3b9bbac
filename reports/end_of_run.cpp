// The end of a production run: the working files go, the starting-values file of the next
// period is written, and the progress text turns into the completion text.
#include <optional>
#include <string>

#include "console/kit.h"
#include "reports/korvat2.h"
#include "shared/mbf.h"

namespace reports {
namespace {

// Writes the next period's starting values: record 1 the date from which the revenue and
// expense balances have been accumulating, then every account's balance (0 for a group account,
// whose total is rebuilt from its members when the file is read).
void WriteStartingValues(Korvat2State& state, shared::DateValue nextDay) {
  const ReportParameters& params = state.params;
  shared::DateValue accumulatedFrom = params.startingValuesDate;
  if (params.closeAccounts == 'Y') {
    accumulatedFrom = nextDay;
  } else if (params.startingValuesSource == 'Z') {
    accumulatedFrom = params.beginValue;
  }
  AccountWorkRecord first = state.accountWork.Read(1);
  first.balance = static_cast<double>(accumulatedFrom);
  state.accountWork.Write(1, first);

  const std::string name = StartingValuesFileName(nextDay);
  const int lastRecord = state.accounts.ReadHeader().lastRecord;
  shared::DeleteFile(name);
  try {
    shared::RecordFile file;
    file.Open(name, StartingValueRecordLength);
    for (int record = 1; record <= lastRecord; ++record) {
      double value = 0;
      if (record == 1) {
        value = static_cast<double>(accumulatedFrom);
      } else if (state.accounts.ReadAccount(record).groupMark != '*') {
        value = state.accountWork.Read(record).balance;
      }
      shared::Bytes bytes(StartingValueRecordLength, 0);
      shared::PutMbf(bytes.data(), value);
      file.Write(record, bytes);
    }
    file.Close();
  } catch (...) {
    // A half-written file would start the next period from wrong balances.
    shared::DeleteFile(name);
    throw;
  }
}

}  // namespace

void EndOfRun(console::Screen& screen, Korvat2State& state) {
  const bool removeWorkFiles = state.keepWorkFiles != KeepWorkFiles::Yes;
  if (removeWorkFiles) {
    state.postings.Close();
    state.closingJournal.Close();
    shared::DeleteFile(PostingFileName);
    shared::DeleteFile(ClosingJournalFileName);
  }
  bool noNextDay = false;
  if (state.params.createStartingValues == 'Y') {
    const std::optional<shared::DateValue> nextDay = shared::AddDays(state.params.endValue, 1);
    if (nextDay) {
      WriteStartingValues(state, *nextDay);
    } else {
      noNextDay = true;
    }
  }
  if (removeWorkFiles) {
    state.accountWork.Close();
    shared::DeleteFile(AccountWorkFileName);
  }
  screen.SetColor(console::ColorPair::Normal);
  screen.PrintAt(state.progressRow, 1, "FINANCIAL REPORTS COMPLETED" + std::string(20, ' '));
  if (noNextDay) {
    // The two-digit years end with 12/31/99: there is no day to name the file after.
    screen.PrintAt(state.progressRow + 1, 1,
                   "NO STARTING VALUES FILE WRITTEN - NO DAY FOLLOWS " + state.params.endText);
  }
}

}  // namespace reports
