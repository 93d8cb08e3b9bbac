// The income statement and the balance sheet checked against an independent accounting
// program: the same books are exported as a plain-text journal, hledger sums them for the
// same period, and every printed account value, section total and the net income must
// agree to the cent. Books come from the random book generator and from small hand-made
// charts with groups, contra pairs and negative amounts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "run_support.h"
#include "shared/accounts.h"
#include "shared/dates.h"
#include "shared/journal.h"
#include "tools/export.h"
#include "tools/genbook.h"

namespace {

using Cents = long long;

bool HledgerOnPath() { return std::system("command -v hledger >/dev/null 2>&1") == 0; }

std::string Capture(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    status = -1;
    return out;
  }
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  status = pclose(pipe);
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// "-1234.5", "12", "0.05" to cents; nothing for anything else.
std::optional<Cents> ParseCents(std::string text) {
  if (text.empty()) return std::nullopt;
  bool negative = false;
  if (text[0] == '-') {
    negative = true;
    text.erase(0, 1);
  }
  const std::size_t point = text.find('.');
  const std::string whole = text.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  if (whole.empty() || fraction.size() > 2) return std::nullopt;
  for (char c : whole + fraction) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  fraction.resize(2, '0');
  const Cents cents = std::stoll(whole) * 100 + std::stoll(fraction);
  return negative ? -cents : cents;
}

std::string CentsText(Cents cents) {
  const Cents magnitude = cents < 0 ? -cents : cents;
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%s%lld.%02lld", cents < 0 ? "-" : "", magnitude / 100,
                magnitude % 100);
  return buffer;
}

// An amount as a column of `width` shows it: too wide, it is printed in full after "%".
std::string Fit(Cents cents, std::size_t width) {
  const std::string text = CentsText(cents);
  return text.size() > width ? "%" + text : text;
}

// The amounts of a printed row: the row is cut at its bars after the label, so that a number
// too wide for its column (printed in full after "%", pushing the bars on) is read whole. Each
// amount is its two-decimal text, "%" and the text for an overflow, "" for a blank or ruled
// column, or "?" and the raw text for anything else, so that a mismatch shows what was there.
std::vector<std::string> Amounts(const std::string& line, std::size_t labelWidth) {
  std::vector<std::string> amounts;
  if (line.size() <= labelWidth) return amounts;
  std::string segment;
  auto take = [&]() {
    const std::string text = tools::Trim(segment);
    segment.clear();
    if (text.find_first_not_of("-=") == std::string::npos) {
      amounts.push_back("");
    } else if (ParseCents(text) && text.find('.') != std::string::npos) {
      amounts.push_back(text);
    } else if (text[0] == '%' && ParseCents(text.substr(1))) {
      amounts.push_back(text);
    } else {
      amounts.push_back("?" + text);
    }
  };
  for (std::size_t i = labelWidth; i < line.size(); ++i) {
    if (line[i] == '|') {
      take();
    } else {
      segment += line[i];
    }
  }
  if (!tools::Trim(segment).empty()) take();
  return amounts;
}

bool AllBlank(const std::vector<std::string>& amounts) {
  for (const std::string& a : amounts) {
    if (!a.empty()) return false;
  }
  return true;
}

std::string IsoDate(shared::DateValue value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04ld-%02ld-%02ld", 1900 + value / 10000, value / 100 % 100,
                value % 100);
  return buffer;
}

// Balances that hledger reports for one period, debit-positive, by account code.
struct HledgerBalances {
  std::map<std::string, Cents> byAccount;
  Cents total = 0;
};

HledgerBalances AskHledger(shared::DateValue from, shared::DateValue to,
                           const std::string& query = "") {
  const auto after = shared::AddDays(to, 1);
  EXPECT_TRUE(after.has_value());
  const std::string command = "hledger -f books.journal bal -O csv -b " + IsoDate(from) +
                              " -e " + IsoDate(after.value_or(to)) + " " + query + " 2>&1";
  int status = 0;
  const std::string out = Capture(command, status);
  EXPECT_EQ(status, 0) << command << "\n" << out;
  HledgerBalances result;
  bool seenTotal = false;
  for (const std::string& row : Lines(out)) {
    // "account","balance"
    if (row.size() < 5 || row.front() != '"' || row.back() != '"') continue;
    const std::size_t middle = row.find("\",\"");
    if (middle == std::string::npos) continue;
    const std::string account = row.substr(1, middle - 1);
    const std::string amount = row.substr(middle + 3, row.size() - middle - 4);
    if (account == "account") continue;
    const auto cents = ParseCents(amount);
    EXPECT_TRUE(cents.has_value()) << "hledger amount " << amount << " of " << account;
    if (account == "total") {
      result.total = cents.value_or(0);
      seenTotal = true;
    } else {
      result.byAccount[account] = cents.value_or(0);
    }
  }
  EXPECT_TRUE(seenTotal) << command << "\n" << out;
  return result;
}

// The chart as the files hold it, with the balances hledger gave to each account's own
// postings; a group carries its members' total, as the reports show it.
struct Chart {
  tools::ExportBooks books;
  std::map<std::string, Cents> own;
  std::map<int, Cents> adjustment;  // added for the print only (retained earnings)

  std::string Code(int r) const { return tools::TrimRight(books.accounts[r].code); }
  Cents Balance(int r) const {
    auto ownOf = [&](int a) {
      auto it = own.find(Code(a));
      return it == own.end() ? 0 : it->second;
    };
    Cents sum = ownOf(r);
    if (books.accounts[r].groupMark == '*') {
      for (int m : books.chain) {
        const auto& a = books.accounts[m];
        if (a.groupMark == '#' && a.groupLink == r) sum += ownOf(m);
      }
    }
    auto it = adjustment.find(r);
    return sum + (it == adjustment.end() ? 0 : it->second);
  }
  std::string Description(int r) const { return tools::TrimRight(books.accounts[r].description); }
};

Chart ReadChart() {
  shared::AccountsFile accounts;
  accounts.Open(shared::AccountsFileName, shared::RecordFile::Mode::ReadOnly);
  shared::JournalFile journal;
  journal.Open(shared::JournalFileName, shared::RecordFile::Mode::ReadOnly);
  Chart chart;
  chart.books = tools::ReadExportBooks(accounts, journal);
  return chart;
}

// One printed row: its text before the amounts, then the amount columns ("" when blank).
std::string Row(const std::string& label, const std::vector<std::string>& amounts) {
  std::string row = tools::TrimRight(label);
  for (const std::string& a : amounts) row += " | " + a;
  return row;
}

// The rows one section prints, and its total, by the rules of the statements: groups show
// their members' total and members are left out, an account with a non-zero contra account
// prints as a pair with the "Less:" row, a zero account is left out.
struct SectionRows {
  std::vector<std::string> rows;
  Cents total = 0;
};

SectionRows ExpectSection(const Chart& chart, const std::string& type, int sign, int indent,
                          bool balanceSheet) {
  SectionRows out;
  const std::string blanks(static_cast<std::size_t>(indent), ' ');
  const std::size_t width = balanceSheet ? 12 : 11;
  auto Shown = [&](Cents cents) { return Fit(cents, width); };
  for (int r : chart.books.chain) {
    const shared::AccountRecord& a = chart.books.accounts[r];
    if (a.type != type || a.groupMark == '#') continue;
    const Cents value = sign * chart.Balance(r);
    if (a.referenceLink != 0) {
      const int c = a.referenceLink;
      const Cents contra = -sign * chart.Balance(c);
      if (contra != 0) {
        const std::string net = Shown(value - contra);
        if (balanceSheet) {
          out.rows.push_back(Row(blanks + chart.Description(r), {Shown(value), ""}));
          out.rows.push_back(Row(blanks + "Less:" + chart.Description(c), {Shown(contra), net}));
        } else {
          out.rows.push_back(Row(blanks + chart.Description(r), {Shown(value), "", ""}));
          out.rows.push_back(
              Row(blanks + "Less:" + chart.Description(c), {Shown(contra), net, ""}));
        }
        out.total += value - contra;
        continue;
      }
    }
    if (value == 0) continue;
    out.rows.push_back(balanceSheet ? Row(blanks + chart.Description(r), {"", Shown(value)})
                                    : Row(blanks + chart.Description(r), {"", Shown(value), ""}));
    out.total += value;
  }
  return out;
}

// The statements of INCOME.PRT by their heading, each as its rows that carry an amount.
std::map<std::string, std::vector<std::string>> PrintedStatements() {
  std::map<std::string, std::vector<std::string>> statements;
  std::string heading;
  for (const std::string& line : Lines(rtest::ReadBytes("INCOME.PRT"))) {
    if (line.find("INCOME STATEMENT FOR ") != std::string::npos) {
      heading = tools::Trim(line);
      continue;
    }
    if (line.find('|') == std::string::npos) continue;
    std::vector<std::string> amounts = Amounts(line, 38);
    if (AllBlank(amounts)) continue;
    if (amounts.size() == 3 || (amounts.size() == 4 && amounts[3].empty())) amounts.resize(3);
    statements[heading].push_back(Row(line.substr(0, 37), amounts));
  }
  return statements;
}

// The rows of BALANCE.PRT that carry an amount.
std::vector<std::string> PrintedBalanceSheet() {
  std::vector<std::string> rows;
  for (const std::string& line : Lines(rtest::ReadBytes("BALANCE.PRT"))) {
    if (line.find('|') == std::string::npos) continue;
    // The bar at column 48 opens the amounts.
    std::vector<std::string> amounts = Amounts(line, 47);
    if (AllBlank(amounts)) continue;
    if (!amounts.empty() && amounts[0].empty()) amounts.erase(amounts.begin());
    if (amounts.size() == 3 && amounts[2].empty()) amounts.resize(2);
    rows.push_back(Row(line.substr(0, 47), amounts));
  }
  return rows;
}

// What the income statement for [from, to] must print, with its net income.
std::vector<std::string> ExpectStatement(Chart& chart, shared::DateValue from,
                                         shared::DateValue to, Cents& netIncome) {
  chart.own = AskHledger(from, to).byAccount;
  chart.adjustment.clear();
  const SectionRows revenues = ExpectSection(chart, "RV", -1, 2, false);
  const SectionRows expenses = ExpectSection(chart, "EX", +1, 2, false);
  std::vector<std::string> rows = revenues.rows;
  rows.push_back(Row("      TOTAL REVENUES", {"", "", Fit(revenues.total, 11)}));
  rows.insert(rows.end(), expenses.rows.begin(), expenses.rows.end());
  rows.push_back(Row("      TOTAL EXPENSES", {"", "", Fit(expenses.total, 11)}));
  netIncome = revenues.total - expenses.total;
  rows.push_back(Row("         NET INCOME", {"", "", Fit(netIncome, 11)}));

  // hledger's own sums over the account classes the export declares.
  EXPECT_EQ(CentsText(revenues.total), CentsText(-AskHledger(from, to, "type:R").total));
  EXPECT_EQ(CentsText(expenses.total), CentsText(AskHledger(from, to, "type:X").total));
  EXPECT_EQ(CentsText(netIncome), CentsText(-AskHledger(from, to, "type:RX").total));
  return rows;
}

// What the balance sheet at `to` must print when the balances run from `from`; the net income
// of the last statement goes into the retained-earnings account for the print.
std::vector<std::string> ExpectBalanceSheet(Chart& chart, shared::DateValue from,
                                            shared::DateValue to, Cents netIncome) {
  chart.own = AskHledger(from, to).byAccount;
  chart.adjustment.clear();
  const int rete = chart.books.accountsHeader.retainedEarningsRecord;
  if (rete != 0) {
    chart.adjustment[rete] -= netIncome;
    const auto& a = chart.books.accounts[rete];
    if (a.groupMark == '#') chart.adjustment[a.groupLink] -= netIncome;
  }
  std::vector<std::string> rows;
  auto append = [&](const SectionRows& s) { rows.insert(rows.end(), s.rows.begin(), s.rows.end()); };
  auto total = [&](const std::string& label, Cents value) {
    rows.push_back(Row(label, {"", Fit(value, 12)}));
  };
  const SectionRows current = ExpectSection(chart, "CA", +1, 4, true);
  append(current);
  total("      TOTAL CURRENT ASSETS", current.total);
  const SectionRows fixed = ExpectSection(chart, "NA", +1, 2, true);
  append(fixed);
  const Cents assets = current.total + fixed.total;
  total("        TOTAL ASSETS", assets);
  const SectionRows currentDebts = ExpectSection(chart, "CL", -1, 4, true);
  append(currentDebts);
  total("      TOTAL CURRENT LIABILITIES", currentDebts.total);
  const SectionRows longDebts = ExpectSection(chart, "NL", -1, 2, true);
  append(longDebts);
  const Cents liabilities = currentDebts.total + longDebts.total;
  total("        TOTAL LIABILITIES", liabilities);
  const SectionRows equity = ExpectSection(chart, "OE", -1, 4, true);
  append(equity);
  total("      TOTAL EQUITY", equity.total);
  total("        TOTAL LIABILITIES AND EQUITY", liabilities + equity.total);

  EXPECT_EQ(CentsText(assets), CentsText(AskHledger(from, to, "type:A").total));
  EXPECT_EQ(CentsText(liabilities), CentsText(-AskHledger(from, to, "type:L").total));
  EXPECT_EQ(CentsText(equity.total), CentsText(-AskHledger(from, to, "type:ERX").total));
  // The books balance, so both sides of the sheet agree.
  EXPECT_EQ(CentsText(assets), CentsText(liabilities + equity.total));
  return rows;
}

std::string Heading(shared::DateValue from, shared::DateValue to) {
  return "INCOME STATEMENT FOR " + shared::FormatDate(from) + " TO " + shared::FormatDate(to);
}

// One run of KORVAT2 with every report, no closing, a starting-values file for the next
// period; `zero` answers Z when the begin date has no starting-values file.
void RunReports(shared::DateValue begin, shared::DateValue end, bool zero) {
  for (const char* name : {"JOURNAL.PRT", "INCOME.PRT", "BALANCE.PRT", "LEDGER.PRT"}) {
    shared::DeleteFile(name);
  }
  rtest::ProgramRun run;
  run.con.Type(rtest::Dialog("A\r", shared::FormatDate(begin) + (zero ? "\rZ" : ""),
                             shared::FormatDate(end), "CROSS CHECK", "\r", "N\r", "Y\r"));
  run.Go();
  ASSERT_FALSE(run.scriptEnded) << run.Row(4);
  ASSERT_EQ(run.status, 0) << run.Row(1);
  ASSERT_EQ(tools::TrimRight(run.Row(11)), "FINANCIAL REPORTS COMPLETED");
}

// Two periods that follow each other: the first from zero, the second from the starting
// values the first wrote. Both statements and the sheets are compared with hledger.
void CrossCheckTwoPeriods(shared::DateValue begin1, shared::DateValue end1,
                          shared::DateValue end2) {
  rtest::WriteBytes("books.journal", tools::ExportBooksText(".", {tools::ExportFormat::Hledger, 1900}, tools::Today()));
  Chart chart = ReadChart();
  const shared::DateValue begin2 = *shared::AddDays(end1, 1);

  {
    SCOPED_TRACE("first period " + shared::FormatDate(begin1) + " to " + shared::FormatDate(end1));
    ASSERT_NO_FATAL_FAILURE(RunReports(begin1, end1, true));
    Cents net = 0;
    const auto expected = ExpectStatement(chart, begin1, end1, net);
    const auto printed = PrintedStatements();
    ASSERT_EQ(printed.size(), 1u);
    ASSERT_EQ(printed.count(Heading(begin1, end1)), 1u);
    EXPECT_EQ(printed.at(Heading(begin1, end1)), expected);
    EXPECT_EQ(PrintedBalanceSheet(), ExpectBalanceSheet(chart, begin1, end1, net));
    // A real comparison: the book has printed accounts in both reports.
    EXPECT_GT(expected.size(), 3u);
  }
  {
    SCOPED_TRACE("second period " + shared::FormatDate(begin2) + " to " + shared::FormatDate(end2));
    ASSERT_NO_FATAL_FAILURE(RunReports(begin2, end2, false));
    const auto printed = PrintedStatements();
    ASSERT_EQ(printed.size(), 2u);
    Cents net = 0;
    ASSERT_EQ(printed.count(Heading(begin2, end2)), 1u);
    EXPECT_EQ(printed.at(Heading(begin2, end2)), ExpectStatement(chart, begin2, end2, net));
    // The statement since the first period's begin is the one the balance sheet uses.
    ASSERT_EQ(printed.count(Heading(begin1, end2)), 1u);
    EXPECT_EQ(printed.at(Heading(begin1, end2)), ExpectStatement(chart, begin1, end2, net));
    EXPECT_EQ(PrintedBalanceSheet(), ExpectBalanceSheet(chart, begin1, end2, net));
  }
}

class HledgerCrossCheck : public rtest::InTempDir {
 protected:
  void SetUp() override {
    if (!HledgerOnPath()) GTEST_SKIP() << "hledger is not on PATH";
    rtest::InTempDir::SetUp();
  }
  void TearDown() override {
    if (HledgerOnPath()) rtest::InTempDir::TearDown();
  }
};

struct GeneratedCase {
  std::uint32_t seed;
  int accounts;
  int entries;
};
void PrintTo(const GeneratedCase& c, std::ostream* out) {
  *out << "seed " << c.seed << ", " << c.accounts << " accounts, " << c.entries << " entries";
}

class GeneratedBooks : public HledgerCrossCheck,
                       public ::testing::WithParamInterface<GeneratedCase> {};

TEST_P(GeneratedBooks, StatementAndSheetAgreeWithHledger) {
  tools::GenbookOptions options;
  options.seed = GetParam().seed;
  options.accounts = GetParam().accounts;
  options.entries = GetParam().entries;
  const tools::GenbookResult made = tools::GenerateBook(options);
  ASSERT_EQ(made.entries, options.entries);
  // The generated journal starts on 01/01/80 and runs for more than a year; the first period
  // leaves out its first month, so that entries before the begin date are not counted.
  CrossCheckTwoPeriods(800201, 800531, 801231);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedBooks,
                         ::testing::Values(GeneratedCase{3, 40, 300}, GeneratedCase{17, 80, 400},
                                           GeneratedCase{101, 25, 250},
                                           GeneratedCase{2024, 120, 500}),
                         [](const auto& info) {
                           return "Seed" + std::to_string(info.param.seed) + "With" +
                                  std::to_string(info.param.accounts) + "Accounts";
                         });

// Records 3 on, in this order.
enum HandRecord {
  Cash = 3, Bank, Chk1, Chk2, Equp, Depr, Sale, Retn, Fees, Fret, Offc, Papr, Pens, Loan, Van,
  Dgrp, Dva1, Dva2, Cap
};

void Pair(rtest::Book& book, int account, int contra) {
  shared::AccountRecord a = book.accounts.ReadAccount(account);
  a.referenceLink = static_cast<std::int16_t>(contra);
  book.accounts.WriteAccount(account, a);
}

// A small chart with every arrangement the statements treat apart: a group with members on
// both sides of the books, contra pairs on an asset, a revenue and a zero revenue, a contra
// group, and negative amounts on debit and credit lines.
void BuildHandBook() {
  rtest::Book book;
  book.Account("CASH", "CA", "Cash");
  book.Account("BANK", "CA", "Bank accounts", '*', 2);
  book.Account("CHK1", "CA", "Checking one", '#', Bank);
  book.Account("CHK2", "CA", "Checking two", '#', Bank);
  book.Account("EQUP", "NA", "Equipment");
  book.Account("DEPR", "CN", "Depreciation equipment", ' ', 0, Equp);
  Pair(book, Equp, Depr);
  book.Account("SALE", "RV", "Sales");
  book.Account("RETN", "CN", "Returns", ' ', 0, Sale);
  Pair(book, Sale, Retn);
  book.Account("FEES", "RV", "Fees earned");
  book.Account("FRET", "CN", "Fee refunds", ' ', 0, Fees);
  Pair(book, Fees, Fret);
  book.Account("OFFC", "EX", "Office costs", '*', 2);
  book.Account("PAPR", "EX", "Paper", '#', Offc);
  book.Account("PENS", "EX", "Pens", '#', Offc);
  book.Account("LOAN", "NL", "Bank loan");
  book.Account("VAN", "NA", "Delivery van");
  book.Account("DGRP", "CN", "Van depreciation", '*', 2, Van);
  Pair(book, Van, Dgrp);
  book.Account("DVA1", "CN", "Van depreciation 1986", '#', Dgrp);
  book.Account("DVA2", "CN", "Van depreciation 1987", '#', Dgrp);
  book.Account("CAP", "OE", "Owner capital");

  // Before the first period: left out when the accounts start at zero.
  book.Entry(861215, {{Cash, 'D', "9999.99"}, {Cap, 'C', "9999.99"}});
  // First period.
  book.Entry(870105, {{Cash, 'D', "5000"}, {Cap, 'C', "5000"}}, {"Owner pays in"});
  book.Entry(870110, {{Chk1, 'D', "1200.50"}, {Chk2, 'D', "300.25"}, {Cash, 'C', "1500.75"}});
  book.Entry(870115, {{Equp, 'D', "4000"}, {Loan, 'C', "4000"}});
  book.Entry(870131, {{Cash, 'D', "2500.10"}, {Sale, 'C', "2500.10"}});
  book.Entry(870201, {{Retn, 'D', "120.05"}, {Cash, 'C', "120.05"}});
  book.Entry(870205, {{Papr, 'D', "45.67"}, {Pens, 'D', "12.34"}, {Chk1, 'C', "58.01"}});
  // A correction by negative amounts: the debit of -20 lowers the expense.
  book.Entry(870210, {{Papr, 'D', "-20"}, {Chk1, 'C', "-20"}});
  book.Entry(870215, {{Fret, 'D', "75"}, {Cash, 'C', "75"}});
  book.Entry(870220, {{Van, 'D', "8000"}, {Cash, 'C', "3000"}, {Loan, 'C', "5000"}});
  book.Entry(870228, {{Depr, 'C', "333.33"}, {Dva1, 'C', "150"}, {Papr, 'D', "483.33"}});
  // Second period.
  book.Entry(870305, {{Cash, 'D', "-10.01"}, {Sale, 'C', "-10.01"}});
  book.Entry(870310, {{Chk2, 'D', "800"}, {Fees, 'C', "800"}});
  book.Entry(870320, {{Fees, 'D', "800"}, {Chk2, 'C', "800"}}, {"Fees taken back"});
  book.Entry(870325, {{Dva2, 'C', "99.99"}, {Pens, 'D', "99.99"}});
  book.Entry(870331, {{Cap, 'D', "250"}, {Cash, 'C', "250"}});
  book.Entry(870401, {{Cash, 'D', "1"}, {Sale, 'C', "1"}});  // after both periods
  book.Close();
}

// Revenues with a debit balance, an expense with a credit balance and a contra pair whose
// contra account nets to zero, so the account prints plain, a pair that nets to zero; the net
// income is a loss.
void BuildLossBook() {
  constexpr int Cash = 3, Sale = 4, Disc = 5, Rent = 6, Rbat = 7, Ap = 8, Comm = 9, Cret = 10;
  rtest::Book book;
  book.Account("CASH", "CA", "Cash");
  book.Account("SALE", "RV", "Sales");
  book.Account("DISC", "CN", "Discounts", ' ', 0, Sale);
  Pair(book, Sale, Disc);
  book.Account("RENT", "EX", "Rent");
  book.Account("RBAT", "EX", "Rent rebate");
  book.Account("AP", "CL", "Payables");
  book.Account("COMM", "RV", "Commissions");
  book.Account("CRET", "CN", "Commissions returned", ' ', 0, Comm);
  Pair(book, Comm, Cret);
  book.Entry(870102, {{Sale, 'D', "300"}, {Cash, 'C', "300"}});
  book.Entry(870103, {{Disc, 'D', "40"}, {Cash, 'C', "40"}});
  book.Entry(870104, {{Cash, 'D', "40"}, {Disc, 'C', "40"}});
  book.Entry(870105, {{Rent, 'D', "700.70"}, {Ap, 'C', "700.70"}});
  book.Entry(870106, {{Cash, 'D', "55.55"}, {Rbat, 'C', "55.55"}});
  // The contra account takes back all of the commissions, in two parts whose binary sum is
  // not exactly the whole: the pair nets to nothing.
  book.Entry(870110, {{Cash, 'D', "0.30"}, {Comm, 'C', "0.30"}});
  book.Entry(870111, {{Cret, 'D', "0.10"}, {Cash, 'C', "0.10"}});
  book.Entry(870112, {{Cret, 'D', "0.20"}, {Cash, 'C', "0.20"}});
  book.Entry(870205, {{Cash, 'D', "0.01"}, {Sale, 'C', "0.01"}});
  book.Entry(870206, {{Rent, 'D', "-0.02"}, {Ap, 'C', "-0.02"}});
  book.Close();
}

TEST_F(HledgerCrossCheck, HandMadeBookWithGroupsContrasAndNegativeAmounts) {
  BuildHandBook();
  CrossCheckTwoPeriods(870101, 870228, 870331);
  // The comparison covered the pairs: the sheet printed the contra group under the van.
  const std::string sheet = rtest::ReadBytes("BALANCE.PRT");
  EXPECT_NE(sheet.find("  Less:Van depreciation"), std::string::npos);
  EXPECT_NE(rtest::ReadBytes("INCOME.PRT").find("  Less:Fee refunds"), std::string::npos);
}

TEST_F(HledgerCrossCheck, LossWithDebitRevenuesAndAZeroContra) {
  BuildLossBook();
  CrossCheckTwoPeriods(870101, 870131, 870228);
  EXPECT_EQ(rtest::ReadBytes("INCOME.PRT").find("Less:Discounts"), std::string::npos);
}

}  // namespace
