// The section builder the income statement and the balance sheet share: every row is placed
// by the statement's layout, so the two print exactly their own columns.
#include "reports/statement_section.h"

#include <algorithm>
#include <cmath>

#include "reports/report_rows.h"

namespace reports {
namespace {

constexpr int LabelColumn = 1;

// Every bar of the statement, left to right (worked out once per statement).
const std::vector<int>& Bars(const StatementLayout& layout) {
  std::vector<int>& bars = layout.bars;
  if (!bars.empty()) return bars;
  for (const ValueColumn& column : {layout.gross, layout.account, layout.total}) {
    for (int bar : {column.openingBar, column.closingBar}) {
      if (bar != 0 && std::find(bars.begin(), bars.end(), bar) == bars.end()) bars.push_back(bar);
    }
  }
  std::sort(bars.begin(), bars.end());
  return bars;
}

// "|" at every bar left of `column`, or right of it.
void BarsBefore(PrintRow& row, const StatementLayout& layout, int column) {
  for (int bar : Bars(layout)) {
    if (bar < column) row.At(bar, "|");
  }
}
void BarsAfter(PrintRow& row, const StatementLayout& layout, int column) {
  for (int bar : Bars(layout)) {
    if (bar > column) row.At(bar, "|");
  }
}

// A value in its column, with the opening bar when the column has one.
void Value(PrintRow& row, const StatementLayout& layout, const ValueColumn& column, double value) {
  if (column.openingBar != 0) row.At(column.openingBar, "| ");
  row.Number(column.value, value, layout.digitsBefore);
}

// "| ---- |" from the opening to the closing bar of a column.
std::string Rule(const ValueColumn& column) {
  return "| " + std::string(column.closingBar - column.openingBar - 3, '-') + " |";
}

bool RowsReachPageEnd(const StatementPrint& p, const StatementSection& section, int rows) {
  return section.reserveLines + p.lineCount + rows >= p.state.params.linesPerPage;
}

void AccountRow(StatementPrint& p, const StatementLayout& layout,
                const StatementSection& section, std::string_view description, double value) {
  PrintRow row;
  row.At(LabelColumn + section.indent, description);
  BarsBefore(row, layout, layout.account.openingBar);
  Value(row, layout, layout.account, value);
  row.At(layout.account.closingBar - 1, " |");
  BarsAfter(row, layout, layout.account.closingBar);
  p.out.WriteLine(row.Text());
}

// An account with its contra account: the gross value, then the "Less:" row with the contra
// value and the net. Returns false when the contra account has nothing to show (the account
// is then printed as an ordinary one).
bool ContraRows(StatementPrint& p, const StatementLayout& layout, const StatementSection& section,
                int record) {
  const Chart& chart = p.state.ChartOfAccounts();
  const int contraRecord =
      CheckedAccountLink(p.state.accounts, chart.At(record).referenceLink, p.lastRecord);
  const double contraValue = -section.sectionSign * WorkBalance(p.state, contraRecord);
  if (std::fabs(contraValue) < 0.001) return false;
  const double value = section.sectionSign * WorkBalance(p.state, record);
  if (RowsReachPageEnd(p, section, 2)) layout.pageHeader();

  // The description after `indent` blanks.
  const int label = LabelColumn + section.indent;
  const ValueColumn& gross = layout.gross;
  PrintRow first;
  first.At(label, chart.Description(record));
  Value(first, layout, gross, value);
  first.At(gross.closingBar - 1, " |");
  BarsAfter(first, layout, gross.closingBar);
  p.out.WriteLine(first.Text());

  // The net value follows in the account column, which the gross column's bar opens.
  PrintRow less;
  less.At(label, "Less:").At(label + 5, chart.Description(contraRecord));
  Value(less, layout, gross, contraValue);
  less.At(gross.closingBar - 1, " | ");
  less.Number(layout.account.value, value - contraValue, layout.digitsBefore);
  less.At(layout.account.closingBar - 1, " |");
  BarsAfter(less, layout, layout.account.closingBar);
  p.out.WriteLine(less.Text());
  p.lineCount += 2;

  if (layout.ruleUnderContraPair) {
    PrintRow rule;
    rule.At(gross.openingBar, Rule(gross));
    BarsAfter(rule, layout, gross.closingBar);
    p.out.WriteLine(rule.Text());
    ++p.lineCount;
  }
  p.sectionTotal += value - contraValue;
  return true;
}

}  // namespace

void PrintSectionAccounts(StatementPrint& p, const StatementLayout& layout,
                          const StatementSection& section) {
  const Chart& chart = p.state.ChartOfAccounts();
  const int type = TypeIndex(section.sectionType);
  static const std::vector<int> None;
  const std::vector<int>& accounts = type == NoType ? None : chart.OfType(type);
  const bool everyAccount = layout.pageCheck == PageCheck::BeforeEveryAccount;
  for (int record : accounts) {
    if (everyAccount && RowsReachPageEnd(p, section, 0)) layout.pageHeader();
    PollKeyboard(p.screen, p.state);
    const ChartAccount& account = chart.At(record);
    // A member's amounts are already in its group account's balance.
    if (account.groupMark == '#') continue;
    if (account.referenceLink != 0 && ContraRows(p, layout, section, record)) continue;
    const double value = section.sectionSign * WorkBalance(p.state, record);
    if (std::fabs(value) < 0.001) continue;
    if (!everyAccount && RowsReachPageEnd(p, section, 0)) layout.pageHeader();
    AccountRow(p, layout, section, chart.Description(record), value);
    p.sectionTotal += value;
    ++p.lineCount;
  }
  // The page is checked before each account of the whole chain: accounts of other types after
  // the section's last one check it once more (once is enough: nothing is printed between).
  const std::vector<int>& chain = chart.ChainOrder();
  if (everyAccount && !chain.empty() && (accounts.empty() || chain.back() != accounts.back()) &&
      RowsReachPageEnd(p, section, 0)) {
    layout.pageHeader();
  }
}

void WriteSectionTotal(StatementPrint& p, const StatementLayout& layout,
                       const StatementSection& section) {
  const ValueColumn& account = layout.account;
  PrintRow rule;
  BarsBefore(rule, layout, account.openingBar);
  rule.At(account.openingBar, Rule(account));
  BarsAfter(rule, layout, account.closingBar);
  p.out.WriteLine(rule.Text());

  const ValueColumn& total = layout.total;
  PrintRow row;
  row.At(LabelColumn, std::string("      TOTAL ") + section.sectionTitle);
  BarsBefore(row, layout, total.openingBar);
  Value(row, layout, total, p.sectionTotal);
  row.At(total.closingBar, "|");
  p.out.WriteLine(row.Text());
  p.lineCount += 2;
}

void WriteBarsRow(StatementPrint& p, const StatementLayout& layout, const std::string& label) {
  PrintRow row;
  row.At(LabelColumn, label);
  BarsAfter(row, layout, 0);
  p.out.WriteLine(row.Text());
}

}  // namespace reports
