// KORVAT2: the reports program. State of one run and the steps of the production run.
#pragma once

#include <optional>
#include <string>

#include "console/screen.h"
#include "reports/work_files.h"
#include "shared/accounts.h"
#include "shared/dates.h"
#include "shared/journal.h"
#include "shared/record_file.h"

namespace reports {

inline constexpr const char* JournalPrintFileName = "JOURNAL.PRT";

// The fixed two-key sequence that keeps the working files when typed during production
// (other keys may come between the two); any extended key does the same at once.
constexpr int KeepFilesFirstKey = '0';
constexpr int KeepFilesSecondKey = '.';

// Whether the working files stay on disk after the run or a break. The keyboard check of
// production moves it on; it never goes back.
enum class KeepWorkFiles {
  No,             // they are deleted
  FirstKeyTyped,  // the first key of the sequence has come, the second has not yet
  Yes,            // they stay
};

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
  std::string entryDateText;     // date of the entry being printed
  bool dateOnRow = false;        // the entry's date waits at column 1 for its first row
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
  int postingsWritten = 0;  // postings in J.TEM so far
  KeepWorkFiles keepWorkFiles = KeepWorkFiles::No;
  JournalReportState journalReport;
  int progressRow = 11;  // row of "PRODUCTION OF FINANCIAL REPORTS IN PROGRESS"
  shared::PrintFile journalPrint;  // JOURNAL.PRT, reopened before each entry
};

// The whole program on a screen: notice, checks, menu, parameters, one production run.
// Returns the exit status. Files are in the current directory.
int RunKorvat2(console::Screen& screen);

// The screens before production. Each returns false where the run does not go on: the
// refusal screen was shown (StartUp, ReportMenu), or Esc led back to the menu (ParameterScreen).
bool StartUp(console::Screen& screen, Korvat2State& state);
bool ReportMenu(console::Screen& screen, Korvat2State& state);
bool ParameterScreen(console::Screen& screen, Korvat2State& state);
// The production run after the last question: the walk over the period, the chosen reports,
// closing and the end of the run, in their fixed order.
void ProductionRun(console::Screen& screen, Korvat2State& state);

// "KORVAT2 v1.20" + 8 blanks + "FINANCIAL REPORTS" (reverse) at row 1, column 1.
void ShowTitleLine(console::Screen& screen);
// The report menu line at row 2, column 2, chosen reports in reverse video.
void ShowReportMenuLine(console::Screen& screen, const ReportSelection& selection);
// The refusal text (bright, row 4) and "** BREAK **" (reverse, row 5) on a cleared screen.
void ShowRefusal(console::Screen& screen, const std::string& text);
inline constexpr const char* NoAccountsText =
    "REPORTS CAN NOT BE PRODUCED SINCE THERE ARE NO ACCOUNT CODES";
inline constexpr const char* NoJournalText =
    "REPORTS CAN NOT BE PRODUCED SINCE THERE ARE NO JOURNAL ENTRIES";

// The entry header at `record` of `journal`, checked: a record outside the file or a date that
// is no DateValue throws shared::FileError naming the file.
shared::EntryHeaderRecord ReadCheckedEntryHeader(shared::JournalFile& journal, int record);

// The parts of the production run, which calls them in its fixed order.
void CreateWorkFiles(Korvat2State& state);
// Walks entries of `journal` from startEntry up to the end date: prints the journal report
// when selected, posts balances and postings. Returns the number of postings in J.TEM after
// the walk.
int JournalPass(console::Screen& screen, Korvat2State& state, shared::JournalFile& journal,
                int startEntry);
void AddStartingValues(Korvat2State& state);
// Ctrl-C ends the program; other keys drive keepWorkFiles.
void PollKeyboard(console::Screen& screen, Korvat2State& state);

// The section totals of an income statement. Those of the last statement of a run give the
// net income that the balance sheet carries into retained earnings.
struct IncomeTotals {
  double revenueTotal = 0;
  double expenseTotal = 0;
};

IncomeTotals IncomeStatement(console::Screen& screen, Korvat2State& state,
                             const std::string& fromText);
// lastIncomeStatement: the totals of the last income statement of the run; without one the
// sheet sums the revenues and expenses itself.
void BalanceSheet(console::Screen& screen, Korvat2State& state,
                  const std::optional<IncomeTotals>& lastIncomeStatement);
void CloseAccounts(console::Screen& screen, Korvat2State& state);
// mainPassPostings: the postings the walk over the period made; later ones were made by the
// walk over the closing journal and are read there.
void GeneralLedger(console::Screen& screen, Korvat2State& state, int mainPassPostings);
void EndOfRun(console::Screen& screen, Korvat2State& state);

// Removes J.TEM, JRL.TEM and A1.TEM unless they are kept (the break path).
void RemoveWorkFiles(Korvat2State& state);

}  // namespace reports
