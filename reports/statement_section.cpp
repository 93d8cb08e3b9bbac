// The section builder the income statement and the balance sheet share: every row is placed
// by the statement's layout, so the two print exactly their own columns.
#include "reports/statement_section.h"

#include <algorithm>
#include <cmath>

#include "reports/report_rows.h"

namespace reports {
namespace {

constexpr int LabelColumn = 1;

// Every bar of the statement, left to right.
std::vector<int> Bars(const StatementLayout& layout) {
  std::vector<int> bars;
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
                const StatementSection& section, const std::string& description, double value) {
  PrintRow row;
  row.At(LabelColumn, std::string(section.indent, ' ') + description);
  BarsBefore(row, layout, layout.account.openingBar);
  Value(row, layout, layout.account, value);
  row.At(layout.account.closingBar - 1, " |");
  BarsAfter(row, layout, layout.account.closingBar);
  p.out.WriteLine(row.text);
}

// An account with its contra account: the gross value, then the "Less:" row with the contra
// value and the net. Returns false when the contra account has nothing to show (the account
// is then printed as an ordinary one).
bool ContraRows(StatementPrint& p, const StatementLayout& layout, const StatementSection& section,
                const shared::AccountRecord& account, int record) {
  const int contraRecord =
      CheckedAccountLink(p.state.accounts, account.referenceLink, p.lastRecord);
  const double contraValue = -section.sectionSign * WorkBalance(p.state, contraRecord);
  if (std::fabs(contraValue) < 0.001) return false;
  const shared::AccountRecord contra = p.state.accounts.ReadAccount(contraRecord);
  const double value = section.sectionSign * WorkBalance(p.state, record);
  if (RowsReachPageEnd(p, section, 2)) layout.pageHeader();

  const std::string indent(section.indent, ' ');
  const ValueColumn& gross = layout.gross;
  PrintRow first;
  first.At(LabelColumn, indent + account.description);
  Value(first, layout, gross, value);
  first.At(gross.closingBar - 1, " |");
  BarsAfter(first, layout, gross.closingBar);
  p.out.WriteLine(first.text);

  // The net value follows in the account column, which the gross column's bar opens.
  PrintRow less;
  less.At(LabelColumn, indent + "Less:" + contra.description);
  Value(less, layout, gross, contraValue);
  less.At(gross.closingBar - 1, " | ");
  less.Number(layout.account.value, value - contraValue, layout.digitsBefore);
  less.At(layout.account.closingBar - 1, " |");
  BarsAfter(less, layout, layout.account.closingBar);
  p.out.WriteLine(less.text);
  p.lineCount += 2;

  if (layout.ruleUnderContraPair) {
    PrintRow rule;
    rule.At(gross.openingBar, Rule(gross));
    BarsAfter(rule, layout, gross.closingBar);
    p.out.WriteLine(rule.text);
    ++p.lineCount;
  }
  p.sectionTotal += value - contraValue;
  return true;
}

}  // namespace

void PrintSectionAccounts(StatementPrint& p, const StatementLayout& layout,
                          const StatementSection& section) {
  for (int record : p.chain) {
    if (layout.pageCheck == PageCheck::BeforeEveryAccount && RowsReachPageEnd(p, section, 0)) {
      layout.pageHeader();
    }
    const shared::AccountRecord account = p.state.accounts.ReadAccount(record);
    PollKeyboard(p.screen, p.state);
    if (account.type != section.sectionType) continue;
    // A member's amounts are already in its group account's balance.
    if (account.groupMark == '#') continue;
    if (account.referenceLink != 0 && ContraRows(p, layout, section, account, record)) continue;
    const double value = section.sectionSign * WorkBalance(p.state, record);
    if (std::fabs(value) < 0.001) continue;
    if (layout.pageCheck == PageCheck::BeforeEveryRow && RowsReachPageEnd(p, section, 0)) {
      layout.pageHeader();
    }
    AccountRow(p, layout, section, account.description, value);
    p.sectionTotal += value;
    ++p.lineCount;
  }
}

void WriteSectionTotal(StatementPrint& p, const StatementLayout& layout,
                       const StatementSection& section) {
  const ValueColumn& account = layout.account;
  PrintRow rule;
  BarsBefore(rule, layout, account.openingBar);
  rule.At(account.openingBar, Rule(account));
  BarsAfter(rule, layout, account.closingBar);
  p.out.WriteLine(rule.text);

  const ValueColumn& total = layout.total;
  PrintRow row;
  row.At(LabelColumn, std::string("      TOTAL ") + section.sectionTitle);
  BarsBefore(row, layout, total.openingBar);
  Value(row, layout, total, p.sectionTotal);
  row.At(total.closingBar, "|");
  p.out.WriteLine(row.text);
  p.lineCount += 2;
}

void WriteBarsRow(StatementPrint& p, const StatementLayout& layout, const std::string& label) {
  PrintRow row;
  row.At(LabelColumn, label);
  BarsAfter(row, layout, 0);
  p.out.WriteLine(row.text);
}

}  // namespace reports
