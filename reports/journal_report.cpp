// The journal report: one block of rows per entry, a new page at each change of month or year
// and whenever the next entry does not fit.
#include "reports/journal_report.h"

#include "reports/report_rows.h"
#include "shared/numbers.h"

namespace reports {

namespace {

// Columns of the journal report (1-based). Bars part the date, the line's number, the account
// code, the description (or comment), the debit and the credit amount; a credit line's
// description is set in by two columns.
namespace column {
constexpr int Date = 1;
constexpr int NumberBar = 10;
constexpr int Number = 11;
constexpr int NumberHeading = 13;  // "#"
constexpr int CodeBar = 15;
constexpr int Code = 17;
constexpr int EntryBar = 22;
constexpr int DebitDescription = 23;
constexpr int CreditDescription = 25;
constexpr int Comment = 23;          // the 18 characters of a comment's first record
constexpr int CommentSecondPart = 41;  // the first 12 of its second
constexpr int DebitBar = 55;
constexpr int Debit = 56;
constexpr int CreditBar = 67;
constexpr int Credit = 68;
constexpr int EndBar = 79;
}  // namespace column

// The column rules of the report: the whole of an empty ruled row.
void AddRules(PrintRow& row) {
  for (int bar : {column::NumberBar, column::CodeBar, column::EntryBar, column::DebitBar,
                  column::CreditBar, column::EndBar}) {
    row.At(bar, "|");
  }
}

// The first `width` characters of a comment record, read in place (used at once: the view of a
// short last record is only good until the next one).
std::string_view CommentPart(shared::JournalFile& journal, int record, int width) {
  return {reinterpret_cast<const char*>(journal.File().View(record)),
          static_cast<std::size_t>(width)};
}

// The entry's date opens its first row; every later row starts blank.
PrintRow EntryRow(JournalReportState& report) {
  PrintRow row;
  if (report.dateOnRow) {
    row.At(column::Date, report.entryDateText);
    report.dateOnRow = false;
  }
  return row;
}

void PageHeader(Korvat2State& state) {
  ReportOutput& out = state.prints.Of(Report::Journal);
  WritePageStart(out);
  out.WriteLine("");
  out.WriteLine("");
  out.WriteLine("");
  out.WriteLine("    " + state.params.reportTitle);
  out.WriteLine(std::string(36, ' ') + "JOURNAL");
  out.WriteLine("");
  out.WriteLine(PrintRow{}
                    .At(column::Date, "Date")
                    .At(column::NumberHeading, "#")
                    .At(column::Code, "Code")
                    .At(column::DebitDescription, "Entry")
                    .At(column::Debit, "Debit")
                    .At(column::Credit, "Credit")
                    .Text());
  PrintRow ruled;
  AddRules(ruled);
  out.WriteLine(ruled.Text());
  state.journalReport.lineCount = 8;
}

}  // namespace

void JournalEntryStart(Korvat2State& state, const shared::EntryHeaderRecord& entry,
                       shared::DateValue date) {
  JournalReportState& report = state.journalReport;
  const std::string dateText(state.dates.Of(date));
  const std::string& previous = report.previousDateText;
  // Another month or another year (and always the first entry of the run).
  if (previous.size() < 8 || dateText.compare(0, 2, previous, 0, 2) != 0 ||
      dateText.compare(6, 2, previous, 6, 2) != 0) {
    PageHeader(state);
  }
  if (entry.debitCount + entry.creditCount + entry.commentCount + report.lineCount + 5 >
      state.params.linesPerPage) {
    PageHeader(state);
  }
  report.entryDateText = dateText;
  report.dateOnRow = true;
}

void JournalLineRow(Korvat2State& state, const shared::EntryLineRecord& line, int account,
                    bool debit) {
  const Chart& chart = state.ChartOfAccounts();
  PrintRow row = EntryRow(state.journalReport);
  row.At(column::NumberBar, "|");
  if (line.number != 0) row.At(column::Number, shared::FormatInteger(line.number, 4));
  row.At(column::CodeBar, "| ").At(column::Code, chart.Code(account)).At(column::EntryBar, "|");
  row.At(debit ? column::DebitDescription : column::CreditDescription, chart.Description(account));
  row.At(column::DebitBar, "|");
  if (debit) {
    row.Number(column::Debit, line.amount, 8).At(column::CreditBar, "|");
  } else {
    row.At(column::CreditBar, "|").Number(column::Credit, line.amount, 8);
  }
  row.At(column::EndBar, "|");
  state.prints.Of(Report::Journal).WriteLine(row.Text());
}

void JournalEntryEnd(Korvat2State& state, const shared::EntryHeaderRecord& entry,
                     shared::JournalFile& journal, int firstCommentRecord) {
  JournalReportState& report = state.journalReport;
  for (int k = 0; k < entry.commentCount; ++k) {
    const int head = firstCommentRecord + 2 * k;
    PrintRow row = EntryRow(report);
    row.At(column::NumberBar, "|").At(column::CodeBar, "|").At(column::EntryBar, "|");
    row.At(column::Comment, CommentPart(journal, head, 18));
    row.At(column::CommentSecondPart, CommentPart(journal, head + 1, 12));
    row.At(column::DebitBar, "|").At(column::CreditBar, "|").At(column::EndBar, "|");
    state.prints.Of(Report::Journal).WriteLine(row.Text());
  }
  PrintRow closing = EntryRow(report);
  AddRules(closing);
  state.prints.Of(Report::Journal).WriteLine(closing.Text());
  report.lineCount += entry.debitCount + entry.creditCount + entry.commentCount + 1;
  report.previousDateText = report.entryDateText;
}

}  // namespace reports
