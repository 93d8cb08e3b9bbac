// KORVAT2: the reports program. State of one run and the steps of the production run.
#pragma once

#include <string>

#include "console/screen.h"
#include "reports/work_files.h"
#include "shared/accounts.h"
#include "shared/dates.h"
#include "shared/journal.h"
#include "shared/record_file.h"

namespace reports {

struct ReportSelection {
  bool journal = false;
  bool balance = false;
  bool income = false;
  bool ledger = false;
  bool all = false;
};

struct ReportParameters {
  std::string reportTitle = std::string(70, ' ');
  std::string beginText = std::string(8, ' ');
  shared::DateValue beginValue = 0;
  std::string endText = std::string(8, ' ');
  shared::DateValue endValue = 0;
  int linesPerPage = 66;
  char closeAccounts = 'N';
  char createStartingValues = 'Y';
  char startingValuesSource = 'Z';
  shared::DateValue startingValuesDate = 0;
  int firstPeriodEntry = 0;
};

// The journal report's own page state, kept across the closing walk.
struct JournalReportState {
  int lineCount = 0;
  std::string previousDateText;  // empty at the start of the run
};

struct Korvat2State {
  shared::AccountsFile accounts;
  shared::JournalFile journal;        // JOURNAL.DAT, opened read-only once it exists
  shared::JournalFile closingJournal; // JRL.TEM while closing
  ReportSelection selection;
  ReportParameters params;
  shared::AccountsHeader accountsHeader;  // read at menu time
  bool needBalances = false;
  AccountWorkFile accountWork;
  PostingFile postings;
  int postingsWritten = 0;
  int mainPassPostings = 0;
  int keepWorkFiles = 0;
  JournalReportState journalReport;
  double revenueTotal = 0;
  double expenseTotal = 0;
  bool incomeStatementMade = false;
  int progressRow = 11;  // row of "PRODUCTION OF FINANCIAL REPORTS IN PROGRESS"
};

// The whole program on a screen: notice, checks, menu, parameters, one production run.
// Returns the exit status. Files are in the current directory.
int RunKorvat2(console::Screen& screen);

// Production steps (the run calls them in its fixed order).
void CreateWorkFiles(Korvat2State& state);
// Walks entries of `journal` from startEntry up to the end date: prints the journal report
// when selected, posts balances and postings.
void JournalPass(console::Screen& screen, Korvat2State& state, shared::JournalFile& journal,
                 int startEntry);
void AddStartingValues(Korvat2State& state);
// Ctrl-C ends the program; other keys drive keepWorkFiles.
void PollKeyboard(console::Screen& screen, Korvat2State& state);

void IncomeStatement(console::Screen& screen, Korvat2State& state, const std::string& fromText);
void BalanceSheet(console::Screen& screen, Korvat2State& state);
void CloseAccounts(console::Screen& screen, Korvat2State& state);
void GeneralLedger(console::Screen& screen, Korvat2State& state);
void EndOfRun(console::Screen& screen, Korvat2State& state);

// Removes J.TEM, JRL.TEM and A1.TEM unless keepWorkFiles is 2 (the break path).
void RemoveWorkFiles(Korvat2State& state);

}  // namespace reports
