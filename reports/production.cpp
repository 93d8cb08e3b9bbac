// One production run: the journal walk, then the reports, closing and the end of the run, in
// their fixed order.
#include <optional>
#include <string>

#include "console/kit.h"
#include "reports/korvat2.h"
#include "reports/report_rows.h"
#include "reports/screen_rows.h"

namespace reports {

namespace {

// The most the closing entries can need, from the chart alone: a line for every account that
// may be closed (revenue, expense and contra accounts but groups), and for each entry of at
// most 14 of them a retained-earnings line; an entry takes its lines, its header and the two
// records of its comment.
struct ClosingBound {
  long lines = 0;
  long records = 0;
};

ClosingBound MostClosingNeeds(Korvat2State& state) {
  const Chart& chart = state.ChartOfAccounts();
  long accounts = 0;
  for (const char* type : {"RV", "EX", "CN"}) {
    for (int record : chart.OfType(TypeIndex(type)))
      if (chart.At(record).groupMark != '*') ++accounts;
  }
  const long entries = accounts / 14 + 2;  // two stages, each with a part-filled last entry
  ClosingBound bound;
  bound.lines = accounts + entries;
  bound.records = 1 + bound.lines + 3 * entries;
  return bound;
}

}  // namespace

void CheckRunFitsWorkFiles(Korvat2State& state) {
  const bool ledger = state.selection.ledger;
  const bool closing = state.params.closeAccounts == 'Y';
  if (!ledger && !closing) return;
  // Most runs fit by far; only one near the limits is worked out exactly.
  const ClosingBound most = closing ? MostClosingNeeds(state) : ClosingBound{};
  const long periodLines =
      ledger ? PeriodLineCount(state, state.journal, state.params.firstPeriodEntry) : 0;
  if ((!ledger || periodLines + most.lines <= shared::MaxRecordNumber) &&
      most.records <= shared::MaxRecordNumber)
    return;
  PeriodForecast forecast = ForecastPeriod(state, state.journal, state.params.firstPeriodEntry);
  long postings = forecast.lines;
  if (closing) {
    if (state.params.startingValuesSource == 'Y') {
      ForEachStartingValue(state, [&](int record, double value, int group) {
        forecast.balances[static_cast<std::size_t>(record)] += value;
        if (group != 0) forecast.balances[static_cast<std::size_t>(group)] += value;
      });
    }
    const std::vector<shared::StoreInput> entries = ClosingEntries(
        state, [&](int record) { return forecast.balances[static_cast<std::size_t>(record)]; });
    const int records = ClosingJournalRecords(entries);
    if (records > shared::MaxRecordNumber) {
      shared::ThrowFileError(ClosingJournalFileName,
                             "the closing entries would take " + std::to_string(records) +
                                 " records, but a journal file holds at most " +
                                 std::to_string(shared::MaxRecordNumber) +
                                 "; nothing was printed (run it without closing)");
    }
    for (const shared::StoreInput& entry : entries) postings += entry.debitCount + entry.creditCount;
  }
  if (ledger && postings > shared::MaxRecordNumber) {
    shared::ThrowFileError(PostingFileName,
                           "the ledger would list " + std::to_string(postings) +
                               " postings, but the posting file numbers at most " +
                               std::to_string(shared::MaxRecordNumber) +
                               "; nothing was printed (choose a shorter period)");
  }
}

void ProductionRun(console::Screen& screen, Korvat2State& state) {
  ReportParameters& p = state.params;
  const ReportSelection& s = state.selection;
  p.beginText = shared::FormatDate(p.beginValue);
  p.endText = shared::FormatDate(p.endValue);

  state.needBalances = s.income || s.balance || s.ledger || p.closeAccounts == 'Y' ||
                       p.createStartingValues == 'Y';
  // Nothing is written before the run is known to fit; then the rollback file comes first.
  CheckRunFitsWorkFiles(state);
  BeginReportRun(state);
  CreateWorkFiles(state);

  // The cursor is at the cleared prompt row; two lines further down goes the progress text.
  screen.SetColor(console::ColorPair::Normal);
  screen.Locate(ReportPromptRow, 1);
  screen.NewLine();
  screen.NewLine();
  state.progressRow = screen.Row();
  screen.Print("PRODUCTION OF FINANCIAL REPORTS IN PROGRESS");

  const int mainPassPostings = JournalPass(screen, state, state.journal, p.firstPeriodEntry);

  const bool fromStartingValues = p.startingValuesSource == 'Y';
  std::optional<IncomeTotals> lastIncomeStatement;
  if (s.income) lastIncomeStatement = IncomeStatement(screen, state, p.beginText);
  if (state.needBalances && fromStartingValues) AddStartingValues(state);
  if (s.income && fromStartingValues && p.startingValuesDate != p.beginValue) {
    // From the date the starting values have been accumulating since.
    lastIncomeStatement =
        IncomeStatement(screen, state, shared::FormatDate(p.startingValuesDate));
  }
  if (s.balance) BalanceSheet(screen, state, lastIncomeStatement);
  if (p.closeAccounts == 'Y') CloseAccounts(screen, state);
  if (s.ledger) GeneralLedger(screen, state, mainPassPostings);
  EndOfRun(screen, state);
}

}  // namespace reports
