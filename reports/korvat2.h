// KORVAT2: the reports program. State of one run and the steps of the production run.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "reports/chart.h"
#include "reports/keyboard_check.h"
#include "reports/report_run.h"
#include "reports/work_files.h"
#include "shared/accounts.h"
#include "shared/dates.h"
#include "shared/journal.h"
#include "shared/record_file.h"

namespace reports {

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

// The date texts of a run (FormatDate), each made once and kept, by year, month and day: the
// journal and the ledger print the same dates again and again.
class DateTexts {
 public:
  std::string_view Of(shared::DateValue date);

 private:
  // The days of one year that has come up, months 0-12 and days 0-31, 8 characters each (all
  // blanks until made).
  static constexpr int DaysOfYear = 13 * 32;
  std::vector<std::string> years_ = std::vector<std::string>(100);
  std::string other_;  // the text of a value outside them (a damaged file)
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
  shared::JournalFile closingJournal; // JRL.TEM, in memory from closing to the end of the run
  ReportSelection selection;
  ReportParameters params;
  shared::AccountsHeader accountsHeader;  // read at menu time
  Chart chart;  // see ChartOfAccounts
  DateTexts dates;
  bool needBalances = false;
  AccountWorkFile accountWork;
  PostingFile postings;
  int postingsWritten = 0;  // postings in J.TEM so far
  KeepWorkFiles keepWorkFiles = KeepWorkFiles::No;
  KeyboardCheck keyboard;
  JournalReportState journalReport;
  int progressRow = 11;  // row of "PRODUCTION OF FINANCIAL REPORTS IN PROGRESS"
  RunPrintFiles prints;  // the report files the run appends to
  std::optional<RunBefore> run;  // set once the run has begun writing (its rollback file)
  // Lines for the message row of the first screen after the notice: what was undone at the
  // start (interrupted changes of the books, an interrupted report run).
  std::vector<std::string> startMessages;

  // The chart, decoded from ACCOUNTS.DAT the first time a run needs it (the file does not
  // change while the program runs).
  const Chart& ChartOfAccounts() {
    if (!chart.Built()) chart.Build(accounts);
    return chart;
  }
};

// What a start of the program brings along.
struct RunSetup {
  // The lines of the interrupted changes of the books undone before (shared::EnterBooks),
  // shown after the notice.
  std::vector<std::string> undone;
  KeyboardCheck keyboard;
};

// The whole program on a screen: notice, checks, menu, parameters, one production run.
// Returns the exit status. Files are in the current directory.
int RunKorvat2(console::Screen& screen, const RunSetup& setup = {});

// The lines of Korvat2State::startMessages, bright, one a row from `row` on (without a beep);
// they are shown once.
void ShowStartMessages(console::Screen& screen, Korvat2State& state, int row);

// The opening check found the books damaged: one text for each problem, naming the file.
class BooksDamaged : public shared::FileError {
 public:
  explicit BooksDamaged(std::vector<std::string> found)
      : shared::FileError(found.empty() ? std::string() : found.front()),
        problems(std::move(found)) {}
  std::vector<std::string> problems;
};

// Opens ACCOUNTS.DAT and JOURNAL.DAT read-only and checks them: the refusal text when there is
// nothing to report on, empty when the run can go on. Damaged books throw BooksDamaged.
std::string OpenBooks(Korvat2State& state);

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
// Each record 2.. of the starting-values file of the begin date: its account record, its value
// and the account's group (0 for none).
void ForEachStartingValue(Korvat2State& state,
                          const std::function<void(int record, double value, int group)>& add);
// What the walk over the period will post, worked out beforehand without writing anything and
// with the walk's own checks: each account's balance (its group's included) and the number of
// lines posted.
struct PeriodForecast {
  std::vector<double> balances;  // by account record
  int lines = 0;
};
PeriodForecast ForecastPeriod(Korvat2State& state, shared::JournalFile& journal,
                              int startEntry);
// The number of lines the walk over the period will post, from the entries' headers.
int PeriodLineCount(Korvat2State& state, shared::JournalFile& journal, int startEntry);
// Before anything is written: the run must fit its working files, whose record numbers are 16
// bits. Throws FileError naming J.TEM when the ledger's postings (the period's lines and the
// closing entries' lines) would pass 32,767, or JRL.TEM when the closing entries would.
void CheckRunFitsWorkFiles(Korvat2State& state);
// The keyboard check made for every entry and account a pass visits (keyboard_check.h says
// when it looks): Ctrl-C ends the program; other keys drive keepWorkFiles.
void PollKeyboard(console::Screen& screen, Korvat2State& state);
// A pass over the entries or the accounts begins (its first check looks) and ends (a look when
// a check was passed over).
void StartPass(Korvat2State& state);
void EndPass(console::Screen& screen, Korvat2State& state);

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
// The closing entries for the balances `balance` gives by account record, as StoreEntry takes
// them, in the order they are stored; and the records they fill in the closing journal.
std::vector<shared::StoreInput> ClosingEntries(Korvat2State& state,
                                               const std::function<double(int)>& balance);
int ClosingJournalRecords(const std::vector<shared::StoreInput>& entries);
// mainPassPostings: the postings the walk over the period made; later ones were made by the
// walk over the closing journal and are read there.
void GeneralLedger(console::Screen& screen, Korvat2State& state, int mainPassPostings);
void EndOfRun(console::Screen& screen, Korvat2State& state);

// Removes J.TEM, JRL.TEM and A1.TEM unless they are kept (the break path).
void RemoveWorkFiles(Korvat2State& state);
// A run that ends before it stands (a break, a damaged file, a failing disk) takes back what it
// wrote. The working files are written out when they are kept (`mayKeep`: the run ends by a
// break); otherwise none is left.
void EndRunEarly(Korvat2State& state, bool mayKeep);
// Closes the report files (without writing what they gather) and the data files.
void CloseRunFiles(Korvat2State& state);
// Writes the working files the run has made to disk (they are kept).
void SaveWorkFiles(Korvat2State& state);
// Begins the run's writing: the rollback file with the report files and the starting-values
// file as they are (see report_run.h).
void BeginReportRun(Korvat2State& state);
// The name of the starting-values file the run will write; empty when it writes none.
std::string NextStartingValuesName(const ReportParameters& params);

}  // namespace reports
