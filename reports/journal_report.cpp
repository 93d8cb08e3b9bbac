// The journal report: one block of rows per entry, a new page at each change of month or year
// and whenever the next entry does not fit.
#include "reports/journal_report.h"

#include "reports/income_rows.h"
#include "shared/numbers.h"

namespace reports {

namespace {

// The column rules of the report: the whole of an empty ruled row.
void AddRules(PrintRow& row) {
  row.At(10, "|").At(15, "|").At(22, "|").At(55, "|").At(67, "|").At(79, "|");
}

// The entry's date opens its first row; every later row starts blank.
PrintRow EntryRow(JournalReportState& report) {
  PrintRow row;
  if (report.dateOnRow) {
    row.At(1, report.entryDateText);
    report.dateOnRow = false;
  }
  return row;
}

void PageHeader(Korvat2State& state) {
  shared::PrintFile& out = state.journalPrint;
  WritePageStart(out);
  out.WriteLine("");
  out.WriteLine("");
  out.WriteLine("");
  out.WriteLine("    " + state.params.reportTitle);
  out.WriteLine(std::string(36, ' ') + "JOURNAL");
  out.WriteLine("");
  PrintRow headings;
  headings.At(1, "Date").At(13, "#").At(17, "Code").At(23, "Entry").At(56, "Debit").At(68,
                                                                                     "Credit");
  out.WriteLine(headings.text);
  PrintRow ruled;
  AddRules(ruled);
  out.WriteLine(ruled.text);
  state.journalReport.lineCount = 8;
}

}  // namespace

void ReopenJournalPrint(Korvat2State& state) {
  state.journalPrint.Close();
  state.journalPrint.Open(JournalPrintFileName);
}

void JournalEntryStart(Korvat2State& state, const shared::EntryHeaderRecord& entry,
                       const std::string& dateText) {
  JournalReportState& report = state.journalReport;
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

void JournalLineRow(Korvat2State& state, const shared::EntryLineRecord& line,
                    const shared::AccountRecord& account, bool debit) {
  PrintRow row = EntryRow(state.journalReport);
  row.At(10, "|");
  if (line.number != 0) row.At(11, shared::FormatInteger(line.number, 4));
  row.At(15, "| ").At(17, account.code).At(22, "|");
  row.At(debit ? 23 : 25, account.description);
  row.At(55, "|");
  if (debit) {
    row.Number(56, line.amount, 8).At(67, "|");
  } else {
    row.At(67, "|").Number(68, line.amount, 8);
  }
  row.At(79, "|");
  state.journalPrint.WriteLine(row.text);
}

void JournalEntryEnd(Korvat2State& state, const shared::EntryHeaderRecord& entry,
                     const std::vector<std::string>& comments) {
  JournalReportState& report = state.journalReport;
  for (const std::string& comment : comments) {
    std::string text = comment;
    text.resize(30, ' ');
    PrintRow row = EntryRow(report);
    row.At(10, "|").At(15, "|").At(22, "|");
    row.At(23, text.substr(0, 18)).At(41, text.substr(18, 12));
    row.At(55, "|").At(67, "|").At(79, "|");
    state.journalPrint.WriteLine(row.text);
  }
  PrintRow closing = EntryRow(report);
  AddRules(closing);
  state.journalPrint.WriteLine(closing.text);
  report.lineCount += entry.debitCount + entry.creditCount + entry.commentCount + 1;
  report.previousDateText = report.entryDateText;
}

}  // namespace reports
