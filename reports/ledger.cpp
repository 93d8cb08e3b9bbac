// The general ledger: per account its starting balance, the postings of the period (closing
// postings included) and the totals with the ending balance, appended to LEDGER.PRT.
#include <cmath>
#include <string>

#include "reports/report_rows.h"
#include "reports/korvat2.h"
#include "shared/dates.h"
#include "shared/mbf.h"
#include "shared/numbers.h"

namespace reports {
namespace {

// Columns of the ledger (1-based). The account header names the account; each posting row has
// its date, the line's number, the entry's comment and the amount in the debit or the credit
// column; the balance column holds the starting and the ending balance. The three amount
// columns are ruled off under their last ten columns, and their headings end where they end.
namespace column {
constexpr int Code = 1;  // "**" and the account code
constexpr int Description = 10;
constexpr int Type = 43;
constexpr int Group = 54;
constexpr int Contra = 67;

constexpr int Date = 1;
constexpr int Number = 10;
constexpr int NumberHeading = 10;  // "  # "
constexpr int Comment = 14;        // a blank, then the comment
constexpr int Label = 15;          // "COMMENT", "STARTING BALANCE", "ENDING BALANCE"
constexpr int Debit = 46;
constexpr int DebitHeading = 51;
constexpr int Credit = 57;
constexpr int CreditHeading = 61;
constexpr int Balance = 68;
constexpr int BalanceHeading = 72;
constexpr int RuleOffset = 1;  // a rule leaves out the first column of its amount
}  // namespace column

struct LedgerPrint {
  console::Screen& screen;
  Korvat2State& state;
  ReportOutput& out;
  const Chart& chart;
  shared::RecordFile startingValues;  // open when the balances started from a file
  int mainPassPostings = 0;  // later postings belong to the closing journal
  int lastRecord = 0;
  int lineCount = 0;
  // The rows every account block has, made once.
  std::string headings{};
  std::string rules{};
  std::string doubleRules{};
  std::vector<int> postings{};  // the postings of the account in print
};

void MakeFixedRows(LedgerPrint& p) {
  p.headings = std::string(PrintRow{}
                   .At(column::Date, "DATE")
                   .At(column::NumberHeading, "  # ")
                   .At(column::Label, "COMMENT")
                   .At(column::DebitHeading, "DEBITS")
                   .At(column::CreditHeading, "CREDITS")
                   .At(column::BalanceHeading, "BALANCE")
                   .Text());
  const std::string rule(10, '-');
  const std::string doubleRule(10, '=');
  p.rules = std::string(PrintRow{}
                .At(column::Debit + column::RuleOffset, rule)
                .At(column::Credit + column::RuleOffset, rule)
                .Text());
  p.doubleRules = std::string(PrintRow{}
                      .At(column::Debit + column::RuleOffset, doubleRule)
                      .At(column::Credit + column::RuleOffset, doubleRule)
                      .At(column::Balance + column::RuleOffset, doubleRule)
                      .Text());
}

void PageHeader(LedgerPrint& p) {
  WritePageStart(p.out);
  p.out.WriteLine("");
  p.out.WriteLine("");
  p.out.WriteLine("    " + p.state.params.reportTitle);
  p.out.WriteLine(std::string(20, ' ') + "GENERAL LEDGER FOR " + p.state.params.beginText + " TO " +
                  p.state.params.endText);
  p.lineCount = 5;
}

void AccountHeader(LedgerPrint& p, int record) {
  const Chart& chart = p.chart;
  const ChartAccount& account = chart.At(record);
  p.out.WriteLine("");
  PrintRow row;
  row.At(column::Code, "**").At(column::Code + 2, chart.Code(record))
      .At(column::Description, chart.Description(record))
      .At(column::Type, "TYPE:").At(column::Type + 5, chart.TypeCode(record));
  if (account.groupMark == '#') {
    const int group = CheckedAccountLink(p.state.accounts, account.groupLink, p.lastRecord);
    row.At(column::Group, "GROUP:").At(column::Group + 6, chart.Code(group));
  }
  if (account.type == ContraType && account.referenceLink != 0) {
    const int reduced = CheckedAccountLink(p.state.accounts, account.referenceLink, p.lastRecord);
    row.At(column::Contra, "CONTRA:").At(column::Contra + 7, chart.Code(reduced));
  }
  p.out.WriteLine(row.Text());
  p.out.WriteLine(p.headings);
  p.lineCount += 3;
}

double StartingBalance(const LedgerPrint& p, int record) {
  if (!p.startingValues.IsOpen() || record > p.startingValues.RecordCount()) return 0;
  return shared::GetMbf(p.startingValues.Read(record).data());
}

double ZeroWhenTiny(double value) { return std::fabs(value) < 0.001 ? 0.0 : value; }

// The comment of an entry as the ledger shows it, after a blank: the 18 characters of its first
// comment record and the first 12 of the record after it, read in place.
void FirstComment(PrintRow& row, shared::JournalFile& journal, int entryRecord,
                  const shared::EntryHeaderRecord& entry) {
  const int head = entryRecord + entry.debitCount + entry.creditCount + 1;
  row.At(column::Comment, " ");
  row.At(column::Comment + 1,
         std::string_view(reinterpret_cast<const char*>(journal.File().View(head)), 18));
  row.At(column::Comment + 19,
         std::string_view(reinterpret_cast<const char*>(journal.File().View(head + 1)), 12));
}

void AccountBlock(LedgerPrint& p, int record) {
  Korvat2State& state = p.state;
  const double startingBalance = StartingBalance(p, record);
  const AccountWorkRecord work = state.accountWork.Read(record);
  if (work.postingCount == 0 && std::fabs(startingBalance) < 0.0001) return;

  if (work.postingCount + p.lineCount + 10 >= state.params.linesPerPage) PageHeader(p);
  AccountHeader(p, record);
  p.out.WriteLine(PrintRow{}
                      .At(column::Date, state.params.beginText)
                      .At(column::Label, "STARTING BALANCE")
                      .Number(column::Balance, startingBalance, 8)
                      .Text());
  ++p.lineCount;

  // Postings made by the walk over the closing journal come after those of the period; without
  // closing every posting belongs to JOURNAL.DAT.
  const bool closingDone = state.params.closeAccounts == 'Y';
  shared::JournalFile* journal = &state.journal;
  double debitTotal = 0;
  double creditTotal = 0;
  PostingChain(state.accountWork, state.postings, record, state.postingsWritten, p.postings);
  for (int posting : p.postings) {
    if (closingDone && posting > p.mainPassPostings && journal == &state.journal) {
      journal = &state.closingJournal;
    }
    const PostingRecord entryPosting = state.postings.Read(posting);
    if (p.lineCount + 7 >= state.params.linesPerPage) {
      PageHeader(p);
      AccountHeader(p, record);
    }
    const shared::EntryHeaderRecord entry = ReadCheckedEntryHeader(*journal, entryPosting.entryRecord);
    const shared::EntryLineRecord line = journal->ReadLine(entryPosting.lineRecord);
    PrintRow row;
    row.At(column::Date, state.dates.Of(shared::ToDateValue(entry.date))).At(column::Date + 8, " ");
    row.At(column::Number, line.number != 0 ? shared::FormatInteger(line.number) : "    ");
    if (entry.commentCount != 0) FirstComment(row, *journal, entryPosting.entryRecord, entry);
    if (entryPosting.postingSide == 'D') {
      row.Number(column::Debit, line.amount, 8);
      debitTotal += line.amount;
    } else {
      row.Number(column::Credit, line.amount, 8);
      creditTotal += line.amount;
    }
    p.out.WriteLine(row.Text());
    ++p.lineCount;
  }

  const double endingBalance = ZeroWhenTiny(startingBalance - creditTotal + debitTotal);
  p.out.WriteLine(p.rules);
  p.out.WriteLine(PrintRow{}
                      .At(column::Date, state.params.endText)
                      .At(column::Label, "ENDING BALANCE")
                      .Number(column::Debit, ZeroWhenTiny(debitTotal), 8)
                      .Number(column::Credit, ZeroWhenTiny(creditTotal), 8)
                      .Number(column::Balance, endingBalance, 8)
                      .Text());
  p.out.WriteLine(p.doubleRules);
  p.lineCount += 3;
}

}  // namespace

void GeneralLedger(console::Screen& screen, Korvat2State& state, int mainPassPostings) {
  LedgerPrint p{screen, state, state.prints.Of(Report::Ledger), state.ChartOfAccounts(), {}};
  MakeFixedRows(p);
  p.mainPassPostings = mainPassPostings;
  p.lastRecord = state.accounts.ReadHeader().lastRecord;
  if (!state.journal.IsOpen()) {
    state.journal.Open(shared::JournalFileName, shared::RecordFile::Mode::ReadOnly);
  }
  if (state.params.startingValuesSource == 'Y') {
    p.startingValues.Open(StartingValuesFileName(state.params.beginValue),
                          StartingValueRecordLength, shared::RecordFile::Mode::ReadOnly);
  }
  p.lineCount = state.params.linesPerPage;
  StartPass(state);

  for (int type = 0; type < static_cast<int>(shared::AccountTypes.size()); ++type) {
    for (int record : p.chart.OfType(type)) {
      PollKeyboard(screen, state);
      if (p.chart.At(record).groupMark == '*') continue;
      AccountBlock(p, record);
    }
  }
  EndPass(screen, state);
  p.out.Flush();
}

}  // namespace reports
