// One production run: the journal walk, then the reports, closing and the end of the run, in
// their fixed order.
#include <optional>

#include "console/kit.h"
#include "reports/korvat2.h"
#include "reports/screen_rows.h"

namespace reports {

void ProductionRun(console::Screen& screen, Korvat2State& state) {
  ReportParameters& p = state.params;
  const ReportSelection& s = state.selection;
  p.beginText = shared::FormatDate(p.beginValue);
  p.endText = shared::FormatDate(p.endValue);

  state.needBalances = s.income || s.balance || s.ledger || p.closeAccounts == 'Y' ||
                       p.createStartingValues == 'Y';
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
