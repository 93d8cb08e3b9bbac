// The balance sheet at the end date: assets, liabilities and equity, appended to BALANCE.PRT.
// The net income not yet carried into equity is shown in the retained-earnings row.
#include <cmath>
#include <string>
#include <vector>

#include "reports/income_rows.h"
#include "reports/korvat2.h"
#include "shared/numbers.h"

namespace reports {
namespace {

struct BalanceSection {
  const char* sectionType;
  const char* sectionTitle;  // "*": no title row and no total row
  int indent;
  int reserveLines;
  int sectionSign;
  const char* partTitle;
  int starCount;
};

constexpr const char* AssetsTitle = " ASSETS ";
constexpr const char* LiabilitiesTitle = " LIABILITIES AND EQUITY ";

constexpr BalanceSection CurrentAssets{"CA", "CURRENT ASSETS ", 4, 6, +1, AssetsTitle, 34};
constexpr BalanceSection OtherAssets{"NA", "*", 2, 9, +1, AssetsTitle, 34};
constexpr BalanceSection CurrentLiabilities{"CL", "CURRENT LIABILITIES", 4, 6, -1, LiabilitiesTitle, 26};
constexpr BalanceSection OtherLiabilities{"NL", "*", 2, 9, -1, LiabilitiesTitle, 26};
constexpr BalanceSection Equity{"OE", "EQUITY", 4, 9, -1, LiabilitiesTitle, 26};

struct BalancePrint {
  console::Screen& screen;
  Korvat2State& state;
  shared::PrintFile out;
  BalanceSection section = CurrentAssets;
  std::vector<int> chain{};  // the code chain, read once for every section
  int lastRecord = 0;
  int lineCount = 0;
  int pageNumber = 1;
  double sectionTotal = 0;
};

bool HasTitle(const BalanceSection& section) { return std::string(section.sectionTitle) != "*"; }

void BarsRow(BalancePrint& p) {
  p.out.WriteLine(PrintRow{}.At(48, "|").At(63, "|").At(78, "|").text);
}

void SectionTitleRow(BalancePrint& p) {
  p.out.WriteLine(PrintRow{}
                      .At(1, std::string("  ") + p.section.sectionTitle)
                      .At(48, "|")
                      .At(63, "|")
                      .At(78, "|")
                      .text);
}

void PartHeading(BalancePrint& p) {
  const std::string stars(p.section.starCount, '*');
  p.out.WriteLine("  " + stars + p.section.partTitle + stars);
  p.out.WriteLine("");
  if (HasTitle(p.section)) SectionTitleRow(p);
}

void PageHeader(BalancePrint& p) {
  WriteStatementPageTop(p.out, p.pageNumber, p.state.params.reportTitle);
  p.out.WriteLine(std::string(26, ' ') + "BALANCE SHEET AS OF " + p.state.params.endText);
  p.out.WriteLine("");
  PartHeading(p);
  p.lineCount = 9;
  ++p.pageNumber;
}

// The total rows of the sheet: "TOTAL ASSETS" and the like.
void GrandTotal(BalancePrint& p, const std::string& title, double total) {
  p.out.WriteLine(PrintRow{}.At(48, "|").At(63, "| ------------ |").text);
  p.out.WriteLine(PrintRow{}
                      .At(1, "        " + title)
                      .At(48, "|")
                      .At(63, "| ")
                      .Number(65, total, 9)
                      .At(77, " |")
                      .text);
}

bool ContraRows(BalancePrint& p, const shared::AccountRecord& account, int record) {
  const int contraRecord = CheckedAccountLink(p.state.accounts, account.referenceLink, p.lastRecord);
  const double contraValue = -p.section.sectionSign * WorkBalance(p.state, contraRecord);
  if (std::fabs(contraValue) < 0.001) return false;
  const shared::AccountRecord contra = p.state.accounts.ReadAccount(contraRecord);
  const double value = p.section.sectionSign * WorkBalance(p.state, record);
  if (p.section.reserveLines + p.lineCount + 2 >= p.state.params.linesPerPage) PageHeader(p);
  const std::string indent(p.section.indent, ' ');
  p.out.WriteLine(PrintRow{}
                      .At(1, indent + account.description)
                      .At(48, "| ")
                      .Number(50, value, 9)
                      .At(62, " |")
                      .At(78, "|")
                      .text);
  p.out.WriteLine(PrintRow{}
                      .At(1, indent + "Less:" + contra.description)
                      .At(48, "| ")
                      .Number(50, contraValue, 9)
                      .At(62, " | ")
                      .Number(65, value - contraValue, 9)
                      .At(77, " |")
                      .text);
  p.out.WriteLine(PrintRow{}.At(48, "| ------------ |").At(78, "|").text);
  p.sectionTotal += value - contraValue;
  p.lineCount += 3;
  return true;
}

void PrintSection(BalancePrint& p) {
  for (int record : p.chain) {
    if (p.section.reserveLines + p.lineCount >= p.state.params.linesPerPage) PageHeader(p);
    const shared::AccountRecord account = p.state.accounts.ReadAccount(record);
    PollKeyboard(p.screen, p.state);
    if (account.type != p.section.sectionType) continue;
    if (account.groupMark == '#') continue;
    if (account.referenceLink != 0 && ContraRows(p, account, record)) continue;
    const double value = p.section.sectionSign * WorkBalance(p.state, record);
    if (std::fabs(value) < 0.001) continue;
    p.out.WriteLine(PrintRow{}
                        .At(1, std::string(p.section.indent, ' ') + account.description)
                        .At(48, "|")
                        .At(63, "| ")
                        .Number(65, value, 9)
                        .At(77, " |")
                        .text);
    p.sectionTotal += value;
    ++p.lineCount;
  }
  if (HasTitle(p.section)) {
    p.out.WriteLine(PrintRow{}.At(48, "|").At(63, "| ------------ |").text);
    p.out.WriteLine(PrintRow{}
                        .At(1, std::string("      TOTAL ") + p.section.sectionTitle)
                        .At(48, "|")
                        .At(63, "| ")
                        .Number(65, p.sectionTotal, 9)
                        .At(78, "|")
                        .text);
    BarsRow(p);
    p.lineCount += 3;
  }
}

// The section sum of the income statement, without printing it.
double SectionSum(console::Screen& screen, Korvat2State& state, const std::vector<int>& chain,
                  const std::string& type, int sign, int lastRecord) {
  double sum = 0;
  for (int record : chain) {
    const shared::AccountRecord account = state.accounts.ReadAccount(record);
    PollKeyboard(screen, state);
    if (account.type != type) continue;
    const double balance = WorkBalance(state, record);
    if (account.groupMark != '#' && std::fabs(balance) >= 0.001) sum += sign * balance;
    if (account.referenceLink != 0) {
      const int contraRecord = CheckedAccountLink(state.accounts, account.referenceLink, lastRecord);
      const shared::AccountRecord contra = state.accounts.ReadAccount(contraRecord);
      const double contraBalance = WorkBalance(state, contraRecord);
      if (contra.groupMark != '#' && std::fabs(contraBalance) >= 0.001) sum += sign * contraBalance;
    }
  }
  return sum;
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
  const shared::AccountRecord account = state.accounts.ReadAccount(adjustment.record);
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

void BalanceSheet(console::Screen& screen, Korvat2State& state) {
  BalancePrint p{screen, state, {}};
  p.lastRecord = state.accounts.ReadHeader().lastRecord;
  const int linesPerPage = state.params.linesPerPage;
  p.out.Open("BALANCE.PRT");

  p.section = CurrentAssets;
  PageHeader(p);
  p.chain = AccountChain(state);
  PrintSection(p);
  const double currentAssets = p.sectionTotal;

  p.section = OtherAssets;
  p.sectionTotal = 0;
  if (p.lineCount + 12 >= linesPerPage) PageHeader(p);
  PrintSection(p);
  const double totalAssets = currentAssets + p.sectionTotal;
  GrandTotal(p, "TOTAL ASSETS", totalAssets);
  p.out.WriteLine(PrintRow{}.At(48, "|").At(63, "| ============ |").text);
  p.out.WriteLine("");
  p.lineCount += 4;

  p.section = CurrentLiabilities;
  p.sectionTotal = 0;
  if (p.lineCount + 12 >= linesPerPage) {
    PageHeader(p);
  } else {
    PartHeading(p);
    p.lineCount += 3;
  }
  PrintSection(p);
  const double currentLiabilities = p.sectionTotal;

  p.section = OtherLiabilities;
  p.sectionTotal = 0;
  if (p.lineCount + 11 >= linesPerPage) PageHeader(p);
  PrintSection(p);
  const double totalLiabilities = currentLiabilities + p.sectionTotal;
  GrandTotal(p, "TOTAL LIABILITIES", totalLiabilities);
  BarsRow(p);
  p.lineCount += 4;

  if (!state.incomeStatementMade) {
    state.revenueTotal = SectionSum(screen, state, p.chain, "RV", -1, p.lastRecord);
    state.expenseTotal = SectionSum(screen, state, p.chain, "EX", +1, p.lastRecord);
  }

  p.section = Equity;
  p.sectionTotal = 0;
  if (p.lineCount + 11 >= linesPerPage) {
    PageHeader(p);
  } else {
    SectionTitleRow(p);
    ++p.lineCount;
  }
  const RetainedEarningsAdjustment adjustment =
      AddNetIncome(state, p.lastRecord, state.expenseTotal - state.revenueTotal);
  try {
    PrintSection(p);
  } catch (...) {
    // A break or a disk error while the equity section prints: the balances go back first.
    UndoNetIncome(state, adjustment);
    throw;
  }
  UndoNetIncome(state, adjustment);
  const double totalEquity = p.sectionTotal;

  GrandTotal(p, "TOTAL LIABILITIES AND EQUITY", totalLiabilities + totalEquity);
  p.out.WriteLine(PrintRow{}.At(48, "|").At(63, "| ============ |").text);
  p.out.Close();
}

}  // namespace reports
