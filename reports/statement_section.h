// A section of a statement (the income statement and the balance sheet): its accounts along
// the code chain, each with its value or together with its contra account, and the section
// total. The two statements differ in where their columns are, in their number format and in
// their page header; each passes those in its StatementLayout.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/screen.h"
#include "reports/korvat2.h"
#include "shared/record_file.h"

namespace reports {

// A value column of a statement: "| " at its opening bar and the number two columns on; a
// value row ends it with " |" on its closing bar. A column without an opening bar (0) stands
// in the label area, its number at `value`.
struct ValueColumn {
  int openingBar;
  int value;
  int closingBar;
};

enum class PageCheck {
  BeforeEveryAccount,  // before each account of the chain, printed or not
  BeforeEveryRow,      // before each account row that is printed
};

struct StatementLayout {
  ValueColumn gross;    // an account with a contra account: its value and the contra value
  ValueColumn account;  // an account's value; the net value of a contra pair
  ValueColumn total;    // the section total
  int digitsBefore;     // of the number format: 8 for "########.##", 9 for "#########.##"
  PageCheck pageCheck;  // where the section's reserve of lines is checked
  bool ruleUnderContraPair;
  // Starts a new page: the page header, which sets lineCount.
  std::function<void()> pageHeader;
  mutable std::vector<int> bars{};  // every bar, left to right, once worked out
};

// What a section prints, and how much room it wants left on a page for its next account.
struct StatementSection {
  const char* sectionType;
  const char* sectionTitle;
  int sectionSign;  // +1: debit balances print as positive values; -1: credit balances do
  int reserveLines;
  int indent;  // blanks before an account description
};

// A statement being printed.
struct StatementPrint {
  console::Screen& screen;
  Korvat2State& state;
  ReportOutput& out;
  int lastRecord = 0;
  int lineCount = 0;
  int pageNumber = 1;
  double sectionTotal = 0;
};

// The accounts of the section: every one of its type that is no group member and has a value,
// or a contra account with a value, adds its row or rows and its value to sectionTotal.
void PrintSectionAccounts(StatementPrint& p, const StatementLayout& layout,
                          const StatementSection& section);
// The rule under the account values and "TOTAL " with the section title and sectionTotal.
void WriteSectionTotal(StatementPrint& p, const StatementLayout& layout,
                       const StatementSection& section);
// `label` at column 1 and every bar of the statement.
void WriteBarsRow(StatementPrint& p, const StatementLayout& layout,
                  const std::string& label = "");

}  // namespace reports
