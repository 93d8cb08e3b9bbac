// The income statement: revenues and expenses with their totals and the net income, appended
// to INCOME.PRT.
#include <string>

#include "reports/korvat2.h"
#include "reports/report_rows.h"
#include "reports/statement_section.h"
#include "shared/numbers.h"

namespace reports {
namespace {

// Columns of the income statement (1-based). Three value columns: the gross value of an
// account with a contra account stands in the label area before the first bar; an account's
// value goes between the first and the second bar; totals and the net income between the
// second and the last.
namespace column {
constexpr int Label = 1;
constexpr int GrossValue = 39;
constexpr int AccountBar = 51;
constexpr int AccountValue = 53;
constexpr int TotalBar = 65;
constexpr int TotalValue = 67;
constexpr int EndBar = 79;
}  // namespace column

constexpr int DigitsBefore = 8;  // "########.##"

StatementLayout IncomeLayout(std::function<void()> pageHeader) {
  return StatementLayout{
      .gross = {0, column::GrossValue, column::AccountBar},
      .account = {column::AccountBar, column::AccountValue, column::TotalBar},
      .total = {column::TotalBar, column::TotalValue, column::EndBar},
      .digitsBefore = DigitsBefore,
      .pageCheck = PageCheck::BeforeEveryRow,
      .ruleUnderContraPair = false,
      .pageHeader = std::move(pageHeader),
  };
}

constexpr StatementSection RevenueSection{"RV", "REVENUES", -1, 6, 2};
constexpr StatementSection ExpenseSection{"EX", "EXPENSES", +1, 9, 2};

// The page header ends with the title row of the section being printed.
void PageHeader(StatementPrint& p, const StatementLayout& layout, const StatementSection& section,
                const std::string& fromText) {
  WriteStatementPageTop(p.out, p.pageNumber, p.state.params.reportTitle);
  p.out.WriteLine(std::string(19, ' ') + "INCOME STATEMENT FOR " + fromText + " TO " +
                  p.state.params.endText);
  p.out.WriteLine("");
  WriteBarsRow(p, layout, section.sectionTitle);
  p.lineCount = 7;
  ++p.pageNumber;
}

void NetIncome(StatementPrint& p, double netIncome) {
  p.out.WriteLine(
      PrintRow{}.At(column::AccountBar, "|").At(column::TotalBar, "| ----------- |").Text());
  p.out.WriteLine(PrintRow{}
                      .At(column::Label, "         NET INCOME")
                      .At(column::AccountBar, "|")
                      .At(column::TotalBar, "| ")
                      .Number(column::TotalValue, netIncome, DigitsBefore)
                      .At(column::EndBar, "|")
                      .Text());
  p.out.WriteLine(
      PrintRow{}.At(column::AccountBar, "|").At(column::TotalBar, "| =========== |").Text());
}

}  // namespace

IncomeTotals IncomeStatement(console::Screen& screen, Korvat2State& state,
                             const std::string& fromText) {
  StatementPrint p{screen, state, state.prints.Of(Report::Income)};
  const StatementSection* section = &RevenueSection;
  const StatementLayout layout =
      IncomeLayout([&] { PageHeader(p, layout, *section, fromText); });
  p.lastRecord = state.accounts.ReadHeader().lastRecord;
  StartPass(state);
  IncomeTotals totals;

  PageHeader(p, layout, *section, fromText);
  PrintSectionAccounts(p, layout, *section);
  WriteSectionTotal(p, layout, *section);
  totals.revenueTotal = p.sectionTotal;

  section = &ExpenseSection;
  p.sectionTotal = 0;
  WriteBarsRow(p, layout);
  ++p.lineCount;
  if (p.lineCount + 11 >= state.params.linesPerPage) {
    PageHeader(p, layout, *section, fromText);
  } else {
    WriteBarsRow(p, layout, section->sectionTitle);
    ++p.lineCount;
  }
  PrintSectionAccounts(p, layout, *section);
  WriteSectionTotal(p, layout, *section);
  totals.expenseTotal = p.sectionTotal;

  NetIncome(p, totals.revenueTotal - totals.expenseTotal);
  EndPass(screen, state);
  p.out.Flush();
  return totals;
}

}  // namespace reports
