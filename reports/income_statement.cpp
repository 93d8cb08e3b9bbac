// The income statement: revenues and expenses with their totals and the net income, appended
// to INCOME.PRT.
#include <cmath>
#include <string>
#include <vector>

#include "reports/income_rows.h"
#include "reports/korvat2.h"
#include "shared/numbers.h"

namespace reports {
namespace {

struct IncomeSection {
  const char* sectionTitle;
  const char* sectionType;
  int sectionSign;
  int reserveLines;
};

constexpr IncomeSection RevenueSection{"REVENUES", "RV", -1, 6};
constexpr IncomeSection ExpenseSection{"EXPENSES", "EX", +1, 9};

struct IncomePrint {
  console::Screen& screen;
  Korvat2State& state;
  const std::string& fromText;
  shared::PrintFile out;
  IncomeSection section = RevenueSection;
  std::vector<int> chain{};  // the code chain, read once for both sections
  int lastRecord = 0;
  int lineCount = 0;
  int pageNumber = 1;
  double sectionTotal = 0;
};

void SectionTitleRow(IncomePrint& p) {
  p.out.WriteLine(PrintRow{}.At(1, p.section.sectionTitle).At(51, "|").At(65, "|").At(79, "|").text);
}

void PageHeader(IncomePrint& p) {
  WriteStatementPageTop(p.out, p.pageNumber, p.state.params.reportTitle);
  p.out.WriteLine(std::string(19, ' ') + "INCOME STATEMENT FOR " + p.fromText + " TO " +
                  p.state.params.endText);
  p.out.WriteLine("");
  SectionTitleRow(p);
  p.lineCount = 7;
  ++p.pageNumber;
}

// An account with its contra account: the gross value, then the "Less:" row with the net.
// Returns false when the contra account has nothing to show (the account is then printed as
// an ordinary one).
bool ContraPair(IncomePrint& p, const shared::AccountRecord& account, int record) {
  const int contraRecord = CheckedAccountLink(p.state.accounts, account.referenceLink, p.lastRecord);
  const double contraValue = -p.section.sectionSign * WorkBalance(p.state, contraRecord);
  if (std::fabs(contraValue) < 0.001) return false;
  const shared::AccountRecord contra = p.state.accounts.ReadAccount(contraRecord);
  const double value = p.section.sectionSign * WorkBalance(p.state, record);
  if (p.section.reserveLines + p.lineCount + 2 >= p.state.params.linesPerPage) PageHeader(p);
  p.out.WriteLine(PrintRow{}
                      .At(1, "  " + account.description)
                      .Number(39, value, 8)
                      .At(50, " |")
                      .At(65, "|")
                      .At(79, "|")
                      .text);
  p.out.WriteLine(PrintRow{}
                      .At(1, "  Less:" + contra.description)
                      .Number(39, contraValue, 8)
                      .At(50, " | ")
                      .Number(53, value - contraValue, 8)
                      .At(64, " |")
                      .At(79, "|")
                      .text);
  p.sectionTotal += value - contraValue;
  p.lineCount += 2;
  return true;
}

void PrintSection(IncomePrint& p) {
  for (int record : p.chain) {
    const shared::AccountRecord account = p.state.accounts.ReadAccount(record);
    PollKeyboard(p.screen, p.state);
    if (account.type != p.section.sectionType) continue;
    // A member's amounts are already in its group account's balance.
    if (account.groupMark == '#') continue;
    if (account.referenceLink != 0 && ContraPair(p, account, record)) continue;
    const double balance = WorkBalance(p.state, record);
    if (std::fabs(balance) < 0.001) continue;
    if (p.section.reserveLines + p.lineCount >= p.state.params.linesPerPage) PageHeader(p);
    const double value = p.section.sectionSign * balance;
    p.out.WriteLine(PrintRow{}
                        .At(1, "  " + account.description)
                        .At(51, "| ")
                        .Number(53, value, 8)
                        .At(64, " |")
                        .At(79, "|")
                        .text);
    p.sectionTotal += value;
    ++p.lineCount;
  }
}

void SectionTotal(IncomePrint& p) {
  p.out.WriteLine(PrintRow{}.At(51, "| ----------- |").At(79, "|").text);
  p.out.WriteLine(PrintRow{}
                      .At(1, std::string("      TOTAL ") + p.section.sectionTitle)
                      .At(51, "|")
                      .At(65, "| ")
                      .Number(67, p.sectionTotal, 8)
                      .At(79, "|")
                      .text);
  p.lineCount += 2;
}

}  // namespace

void IncomeStatement(console::Screen& screen, Korvat2State& state, const std::string& fromText) {
  IncomePrint p{screen, state, fromText, {}};
  p.lastRecord = state.accounts.ReadHeader().lastRecord;
  p.out.Open("INCOME.PRT");
  state.revenueTotal = state.expenseTotal = 0;

  p.section = RevenueSection;
  PageHeader(p);
  p.chain = AccountChain(state);
  PrintSection(p);
  SectionTotal(p);
  state.revenueTotal = p.sectionTotal;

  p.section = ExpenseSection;
  p.sectionTotal = 0;
  p.out.WriteLine(PrintRow{}.At(51, "|").At(65, "|").At(79, "|").text);
  ++p.lineCount;
  if (p.lineCount + 11 >= state.params.linesPerPage) {
    PageHeader(p);
  } else {
    SectionTitleRow(p);
    ++p.lineCount;
  }
  PrintSection(p);
  SectionTotal(p);
  state.expenseTotal = p.sectionTotal;

  p.out.WriteLine(PrintRow{}.At(51, "|").At(65, "| ----------- |").text);
  p.out.WriteLine(PrintRow{}
                      .At(1, "         NET INCOME")
                      .At(51, "|")
                      .At(65, "| ")
                      .Number(67, state.revenueTotal - state.expenseTotal, 8)
                      .At(79, "|")
                      .text);
  p.out.WriteLine(PrintRow{}.At(51, "|").At(65, "| =========== |").text);
  p.out.Close();
  state.incomeStatementMade = true;
}

}  // namespace reports
