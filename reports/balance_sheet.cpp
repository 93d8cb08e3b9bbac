// The balance sheet at the end date: assets, liabilities and equity, appended to BALANCE.PRT.
// The net income not yet carried into equity is shown in the retained-earnings row.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "reports/korvat2.h"
#include "reports/report_rows.h"
#include "reports/statement_section.h"
#include "shared/numbers.h"

namespace reports {
namespace {

// Columns of the balance sheet (1-based). The gross value of an account with a contra account
// and the contra value go between the first and the second bar; an account's value, the net
// value of a contra pair and every total between the second and the last.
namespace column {
constexpr int Label = 1;
constexpr int GrossBar = 48;
constexpr int GrossValue = 50;
constexpr int TotalBar = 63;
constexpr int TotalValue = 65;
constexpr int EndBar = 78;
}  // namespace column

constexpr int DigitsBefore = 9;  // "#########.##"

StatementLayout BalanceLayout(std::function<void()> pageHeader) {
  const ValueColumn values{column::TotalBar, column::TotalValue, column::EndBar};
  return StatementLayout{
      .gross = {column::GrossBar, column::GrossValue, column::TotalBar},
      .account = values,
      .total = values,
      .digitsBefore = DigitsBefore,
      .pageCheck = PageCheck::BeforeEveryAccount,
      .ruleUnderContraPair = true,
      .pageHeader = std::move(pageHeader),
  };
}

// A section of the sheet and the part (assets, or liabilities and equity) it belongs to.
struct BalanceSection {
  StatementSection section;  // its title "*": no title row and no total row
  const char* partTitle;
  int starCount;
};

constexpr const char* AssetsTitle = " ASSETS ";
constexpr const char* LiabilitiesTitle = " LIABILITIES AND EQUITY ";

constexpr BalanceSection CurrentAssets{{"CA", "CURRENT ASSETS ", +1, 6, 4}, AssetsTitle, 34};
constexpr BalanceSection OtherAssets{{"NA", "*", +1, 9, 2}, AssetsTitle, 34};
constexpr BalanceSection CurrentLiabilities{
    {"CL", "CURRENT LIABILITIES", -1, 6, 4}, LiabilitiesTitle, 26};
constexpr BalanceSection OtherLiabilities{{"NL", "*", -1, 9, 2}, LiabilitiesTitle, 26};
constexpr BalanceSection Equity{{"OE", "EQUITY", -1, 9, 4}, LiabilitiesTitle, 26};

bool HasTitle(const BalanceSection& section) {
  return std::string(section.section.sectionTitle) != "*";
}

void SectionTitleRow(StatementPrint& p, const StatementLayout& layout,
                     const BalanceSection& section) {
  WriteBarsRow(p, layout, std::string("  ") + section.section.sectionTitle);
}

void PartHeading(StatementPrint& p, const StatementLayout& layout,
                 const BalanceSection& section) {
  const std::string stars(section.starCount, '*');
  p.out.WriteLine("  " + stars + section.partTitle + stars);
  p.out.WriteLine("");
  if (HasTitle(section)) SectionTitleRow(p, layout, section);
}

void PageHeader(StatementPrint& p, const StatementLayout& layout,
                const BalanceSection& section) {
  WriteStatementPageTop(p.out, p.pageNumber, p.state.params.reportTitle);
  p.out.WriteLine(std::string(26, ' ') + "BALANCE SHEET AS OF " + p.state.params.endText);
  p.out.WriteLine("");
  PartHeading(p, layout, section);
  p.lineCount = 9;
  ++p.pageNumber;
}

// Makes `next` the section in print, its total 0, and starts a new page for it when `room`
// more lines would reach the end of this one. Returns whether it did.
bool StartSection(StatementPrint& p, const StatementLayout& layout,
                  const BalanceSection*& section, const BalanceSection& next, int room) {
  section = &next;
  p.sectionTotal = 0;
  if (p.lineCount + room < p.state.params.linesPerPage) return false;
  PageHeader(p, layout, next);
  return true;
}

// The accounts of a section, and its total when it has a title.
void PrintSection(StatementPrint& p, const StatementLayout& layout,
                  const BalanceSection& section) {
  PrintSectionAccounts(p, layout, section.section);
  if (HasTitle(section)) {
    WriteSectionTotal(p, layout, section.section);
    WriteBarsRow(p, layout);
    ++p.lineCount;
  }
}

// The total rows of the sheet: "TOTAL ASSETS" and the like.
void GrandTotal(StatementPrint& p, const std::string& title, double total) {
  p.out.WriteLine(
      PrintRow{}.At(column::GrossBar, "|").At(column::TotalBar, "| ------------ |").Text());
  p.out.WriteLine(PrintRow{}
                      .At(column::Label, "        " + title)
                      .At(column::GrossBar, "|")
                      .At(column::TotalBar, "| ")
                      .Number(column::TotalValue, total, DigitsBefore)
                      .At(column::EndBar - 1, " |")
                      .Text());
}

// The non-current section of a part (assets, or liabilities), then the total rows of the
// part, which also counts `currentTotal`. Returns the part's total.
double NonCurrentAndPartTotal(StatementPrint& p, const StatementLayout& layout,
                              const BalanceSection*& section, const BalanceSection& nonCurrent,
                              int room, double currentTotal, const std::string& title) {
  StartSection(p, layout, section, nonCurrent, room);
  PrintSection(p, layout, *section);
  const double total = currentTotal + p.sectionTotal;
  GrandTotal(p, title, total);
  return total;
}

void GrandTotalDoubleRule(StatementPrint& p) {
  p.out.WriteLine(
      PrintRow{}.At(column::GrossBar, "|").At(column::TotalBar, "| ============ |").Text());
}

// A section sum of the income statement, without printing it.
double SectionSum(console::Screen& screen, Korvat2State& state, const char* type, int sign,
                  int lastRecord) {
  const Chart& chart = state.ChartOfAccounts();
  double sum = 0;
  for (int record : chart.OfType(TypeIndex(type))) {
    PollKeyboard(screen, state);
    const ChartAccount& account = chart.At(record);
    const double balance = WorkBalance(state, record);
    if (account.groupMark != '#' && std::fabs(balance) >= 0.001) sum += sign * balance;
    if (account.referenceLink != 0) {
      const int contraRecord = CheckedAccountLink(state.accounts, account.referenceLink, lastRecord);
      const double contraBalance = WorkBalance(state, contraRecord);
      if (chart.At(contraRecord).groupMark != '#' && std::fabs(contraBalance) >= 0.001)
        sum += sign * contraBalance;
    }
  }
  return sum;
}

// The revenue and expense totals when no income statement was made in the run.
IncomeTotals SummedIncome(console::Screen& screen, Korvat2State& state, int lastRecord) {
  IncomeTotals totals;
  totals.revenueTotal = SectionSum(screen, state, "RV", -1, lastRecord);
  totals.expenseTotal = SectionSum(screen, state, "EX", +1, lastRecord);
  return totals;
}

// The retained-earnings account and its group, whose balances carry the net income while the
// equity section prints; their records are kept to be written back unchanged.
struct RetainedEarningsAdjustment {
  int record = 0;
  AccountWorkRecord saved;
  int groupRecord = 0;
  AccountWorkRecord groupSaved;
};

RetainedEarningsAdjustment AddNetIncome(Korvat2State& state, int lastRecord, double amount) {
  RetainedEarningsAdjustment adjustment;
  const int retained = state.accounts.ReadHeader().retainedEarningsRecord;
  if (retained == 0) return adjustment;
  adjustment.record = CheckedAccountLink(state.accounts, retained, lastRecord);
  adjustment.saved = state.accountWork.Read(adjustment.record);
  const ChartAccount& account = state.ChartOfAccounts().At(adjustment.record);
  if (account.groupMark == '#') {
    adjustment.groupRecord = CheckedAccountLink(state.accounts, account.groupLink, lastRecord);
    adjustment.groupSaved = state.accountWork.Read(adjustment.groupRecord);
  }
  state.accountWork.AddToBalance(adjustment.record, amount);
  if (adjustment.groupRecord != 0) state.accountWork.AddToBalance(adjustment.groupRecord, amount);
  return adjustment;
}

void UndoNetIncome(Korvat2State& state, const RetainedEarningsAdjustment& adjustment) {
  if (adjustment.record == 0) return;
  state.accountWork.Write(adjustment.record, adjustment.saved);
  if (adjustment.groupRecord != 0) state.accountWork.Write(adjustment.groupRecord, adjustment.groupSaved);
}

}  // namespace

void BalanceSheet(console::Screen& screen, Korvat2State& state,
                  const std::optional<IncomeTotals>& lastIncomeStatement) {
  StatementPrint p{screen, state, state.prints.Of(Report::Balance)};
  const BalanceSection* section = &CurrentAssets;
  const StatementLayout layout = BalanceLayout([&] { PageHeader(p, layout, *section); });
  p.lastRecord = state.accounts.ReadHeader().lastRecord;
  StartPass(state);

  PageHeader(p, layout, *section);
  PrintSection(p, layout, *section);
  const double currentAssets = p.sectionTotal;

  NonCurrentAndPartTotal(p, layout, section, OtherAssets, 12, currentAssets, "TOTAL ASSETS");
  GrandTotalDoubleRule(p);
  p.out.WriteLine("");
  p.lineCount += 4;

  if (!StartSection(p, layout, section, CurrentLiabilities, 12)) {
    PartHeading(p, layout, *section);
    p.lineCount += 3;
  }
  PrintSection(p, layout, *section);
  const double currentLiabilities = p.sectionTotal;

  const double totalLiabilities = NonCurrentAndPartTotal(
      p, layout, section, OtherLiabilities, 11, currentLiabilities, "TOTAL LIABILITIES");
  WriteBarsRow(p, layout);
  p.lineCount += 4;

  const IncomeTotals income =
      lastIncomeStatement ? *lastIncomeStatement : SummedIncome(screen, state, p.lastRecord);

  if (!StartSection(p, layout, section, Equity, 11)) {
    SectionTitleRow(p, layout, *section);
    ++p.lineCount;
  }
  const RetainedEarningsAdjustment adjustment =
      AddNetIncome(state, p.lastRecord, income.expenseTotal - income.revenueTotal);
  try {
    PrintSection(p, layout, *section);
  } catch (...) {
    // A break or a disk error while the equity section prints: the balances go back first.
    UndoNetIncome(state, adjustment);
    throw;
  }
  UndoNetIncome(state, adjustment);
  const double totalEquity = p.sectionTotal;

  GrandTotal(p, "TOTAL LIABILITIES AND EQUITY", totalLiabilities + totalEquity);
  GrandTotalDoubleRule(p);
  EndPass(screen, state);
  p.out.Flush();
}

}  // namespace reports
