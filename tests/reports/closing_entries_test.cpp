// Closing entries in JRL.TEM: their lines, sides, amounts and comments, the 15-line limit,
// and that they close every revenue and expense account into retained earnings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "income_books_test.h"
#include "reports/korvat2.h"

namespace {

using namespace reports_test;

// The tests keep one order: build the book in its own block, call Prepare, set the balances, run
// CloseAccounts, then read the closing journal and the balances.
struct ClosingTest : ::testing::Test {
  TempDir dir;
  console::TestConsole con;
  console::Screen screen{con};
  reports::Korvat2State state;

  // Creates the postings file because the closing walk posts its entries, and asks for closing
  // with 'Y'. The period's last day, 06/30/87, becomes the date of the closing entries.
  void Prepare() {
    PrepareState(state, "04/01/87", "06/30/87");
    state.postings.Create();
    state.params.closeAccounts = 'Y';
  }
  // The entries of the closing journal, which the run keeps in memory.
  std::vector<shared::StoredEntry> ClosingEntries() {
    const shared::JournalFile& journal = state.closingJournal;
    std::vector<shared::StoredEntry> entries;
    for (int h : journal.DateOrder()) entries.push_back(journal.ReadEntry(h));
    return entries;
  }
};

// The amount is positive on either side; the list a line is in tells debit from credit.
struct ExpectedLine {
  int account;
  double amount;
};

// An entry stores its debits first, then its credits, so the two lists are joined in that order
// and compared by position. The ASSERT macros need a void function, and a failure there leaves
// only this function, not the calling test.
void ExpectLines(const shared::StoredEntry& entry, const std::vector<ExpectedLine>& debits,
                 const std::vector<ExpectedLine>& credits) {
  ASSERT_EQ(entry.header.debitCount, static_cast<int>(debits.size()));
  ASSERT_EQ(entry.header.creditCount, static_cast<int>(credits.size()));
  std::vector<ExpectedLine> all = debits;
  all.insert(all.end(), credits.begin(), credits.end());
  ASSERT_EQ(entry.lines.size(), all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(entry.lines[i].accountRecord, all[i].account) << "line " << i + 1;
    EXPECT_DOUBLE_EQ(entry.lines[i].amount, all[i].amount) << "line " << i + 1;
    EXPECT_EQ(entry.lines[i].number, 0);
  }
}

// Revenues have credit balances and close with debits, their contra account the other way round:
// 700 + 300 = 1000 debit and 20 credit, so 980 is credited to retained earnings, record 2.
TEST_F(ClosingTest, RevenuesWithAContraAccountCloseInOneEntry) {
  int sale = 0, svc = 0, retn = 0;
  {
    Book book;
    sale = book.Add("SALE", "RV", "Sales");
    svc = book.Add("SVC", "RV", "Service");
    retn = book.AddContra("RETN", "Service returns", svc);
  }
  Prepare();
  SetBalance(state, sale, -700);
  SetBalance(state, svc, -300);
  SetBalance(state, retn, 20);
  // The journal report goes on where the period's entries left it: same month, room left.
  state.selection.journal = true;
  state.journalReport.lineCount = 20;
  state.journalReport.previousDateText = "06/15/87";

  reports::CloseAccounts(screen, state);

  const std::vector<shared::StoredEntry> entries = ClosingEntries();
  ASSERT_EQ(entries.size(), 1u);
  const shared::StoredEntry& entry = entries[0];
  EXPECT_EQ(shared::ToDateValue(entry.header.date), 870630);
  ExpectLines(entry, {{sale, 700}, {svc, 300}}, {{retn, 20}, {2, 980}});
  ASSERT_EQ(entry.comments.size(), 1u);
  EXPECT_EQ(entry.comments[0], Padded("CLOSE REVENUE ACCOUNTS", 30));

  // The walk over the closing journal posted the entry.
  EXPECT_EQ(Balance(state, sale), 0);
  EXPECT_EQ(Balance(state, svc), 0);
  EXPECT_EQ(Balance(state, retn), 0);
  EXPECT_DOUBLE_EQ(Balance(state, 2), -980);
  const std::string journal = ReadFileBytes("JOURNAL.PRT");
  // No new page was due, so there is no form feed and the file begins with the entry's date.
  EXPECT_EQ(journal.find('\f'), std::string::npos);
  EXPECT_EQ(journal.substr(0, 8), "06/30/87");
}

// One of an entry's 15 lines goes to retained earnings, which leaves room for 14 accounts: 20
// expenses give entries of 14 and 6. The squares make each amount different, so a line in the
// wrong place shows. They sum to 1015 for 1 to 14 and 1855 for 15 to 20, together 2870.
TEST_F(ClosingTest, TwentyExpenseAccountsGiveTwoEntries) {
  std::vector<int> expenses;
  {
    Book book;
    for (int i = 1; i <= 20; ++i) {
      const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
      expenses.push_back(book.Add("E" + n, "EX", "Expense " + n));
    }
  }
  Prepare();
  for (int i = 1; i <= 20; ++i) SetBalance(state, expenses[i - 1], i * i);

  reports::CloseAccounts(screen, state);

  const std::vector<shared::StoredEntry> entries = ClosingEntries();
  ASSERT_EQ(entries.size(), 2u);
  std::vector<ExpectedLine> first, second;
  for (int i = 1; i <= 14; ++i) first.push_back({expenses[i - 1], double(i * i)});
  for (int i = 15; i <= 20; ++i) second.push_back({expenses[i - 1], double(i * i)});
  ExpectLines(entries[0], {{2, 1015}}, first);
  ExpectLines(entries[1], {{2, 1855}}, second);
  EXPECT_EQ(entries[0].comments[0], Padded("CLOSE EXPENSE ACCOUNTS", 30));
  EXPECT_EQ(entries[1].comments[0], Padded("CLOSE EXPENSE ACCOUNTS - 2", 30));
  EXPECT_DOUBLE_EQ(Balance(state, 2), 2870);
}

// Both balances are below a tenth of a cent and count as nothing to close; they are left as they
// are, not cleared. The empty closing journal still has its header as record 1, with the first and
// last entry both set to 2, just behind it. The 5 postings are a mark that a closing walk would
// change.
TEST_F(ClosingTest, NothingToCloseStoresNoEntryAndPrintsNothing) {
  int sale = 0, rent = 0;
  {
    Book book;
    sale = book.Add("SALE", "RV", "Sales");
    rent = book.Add("RENT", "EX", "Rent");
  }
  Prepare();
  SetBalance(state, sale, -0.0004);
  SetBalance(state, rent, 0.0009);
  state.selection.journal = true;
  state.postingsWritten = 5;

  reports::CloseAccounts(screen, state);

  EXPECT_TRUE(ClosingEntries().empty());
  const shared::JournalHeader header = state.closingJournal.ReadHeader();
  EXPECT_EQ(header.lastRecord, 1);
  EXPECT_EQ(header.firstEntry, 2);
  EXPECT_EQ(header.lastEntry, 2);
  EXPECT_FALSE(Exists("JOURNAL.PRT"));
  EXPECT_EQ(state.postingsWritten, 5);  // no closing walk: nothing posted
  EXPECT_DOUBLE_EQ(Balance(state, sale), -0.0004);
}

// A mixed book: groups, contra accounts on both sides, debit-balance revenues, more lines than
// one entry holds. Whatever the book, the entries balance, the closed accounts end at zero and
// retained earnings takes their net amount.
TEST_F(ClosingTest, ClosingEntriesBalanceAndLeaveClosedAccountsAtZero) {
  struct Account {
    int record;
    double balance;
  };
  std::vector<Account> closed;  // accounts that must end at zero
  std::vector<int> groups;
  int cash = 0, cashContra = 0;
  {
    Book book;
    cash = book.Add("CASH", "CA", "Cash");
    cashContra = book.AddContra("CADJ", "Cash adjustment", cash);  // not closed
    const int revenueGroup = book.AddGroup("RGRP", "RV", "Revenue group", 2);
    groups.push_back(revenueGroup);
    closed.push_back({book.Add("RM1", "RV", "Member 1", '#', revenueGroup), -123.45});
    closed.push_back({book.Add("RM2", "RV", "Member 2", '#', revenueGroup), -0.07});
    // Every fifth revenue, from i = 0 on, has a debit balance and must be credited: i = 0 gives
    // 333.33..., i = 1 gives -(250 + 0.01) = -250.01. Amounts like 1000 / 3 are not whole cents.
    for (int i = 0; i < 24; ++i) {
      const double balance = (i % 5 == 0 ? 1 : -1) * (1000.0 / (i + 3) + 0.01 * i);
      closed.push_back({book.Add("R" + std::to_string(10 + i), "RV", "Revenue"), balance});
    }
    const int sale = book.Add("SALE", "RV", "Sales");
    closed.push_back({sale, -5000.5});
    closed.push_back({book.AddContra("SRET", "Sales returns", sale), 310.1});
    const int wage = book.Add("WAGE", "EX", "Wages");
    closed.push_back({wage, 2200.33});
    // A contra group reducing an expense: its members are closed one by one.
    const int contraGroup = book.AddGroup("WGRP", "CN", "Wage refunds", 2);
    groups.push_back(contraGroup);
    // The link is set by hand and in both directions: the group names the wages account, and the
    // wages account names the group.
    shared::AccountRecord group = book.accounts.ReadAccount(contraGroup);
    group.referenceLink = static_cast<std::int16_t>(wage);
    book.accounts.WriteAccount(contraGroup, group);
    shared::AccountRecord wageRecord = book.accounts.ReadAccount(wage);
    wageRecord.referenceLink = static_cast<std::int16_t>(contraGroup);
    book.accounts.WriteAccount(wage, wageRecord);
    closed.push_back({book.Add("WR1", "CN", "Refund 1", '#', contraGroup), -40.2});
    closed.push_back({book.Add("WR2", "CN", "Refund 2", '#', contraGroup), -9.8});
    for (int i = 0; i < 16; ++i) {
      closed.push_back({book.Add("X" + std::to_string(10 + i), "EX", "Expense"), 77.77 * (i + 1)});
    }
  }
  Prepare();
  SetBalance(state, cash, 900);
  SetBalance(state, cashContra, -15);
  // Only members and single accounts are summed: a group's balance repeats its members' and would
  // count them twice.
  double net = 0;
  for (const Account& a : closed) {
    SetBalance(state, a.record, a.balance);
    net += a.balance;
  }
  // Group balances are the sums of their members: -123.45 - 0.07 and -40.2 - 9.8.
  SetBalance(state, groups[0], -123.52);
  SetBalance(state, groups[1], -50);

  reports::CloseAccounts(screen, state);

  const std::vector<shared::StoredEntry> entries = ClosingEntries();
  // At 14 accounts to an entry, the 28 accounts on the revenue side need two entries and the 19 on
  // the expense side two more.
  ASSERT_GE(entries.size(), 4u);
  for (const shared::StoredEntry& entry : entries) {
    EXPECT_LE(entry.lines.size(), 15u);
    double debits = 0, credits = 0;
    // Debit lines come first, so comparing the index with debitCount tells the side.
    for (int i = 0; i < static_cast<int>(entry.lines.size()); ++i) {
      (i < entry.header.debitCount ? debits : credits) += entry.lines[i].amount;
    }
    EXPECT_NEAR(debits, credits, 1e-9) << entry.comments[0];
  }
  // A closed account must be exactly zero, while a group, reduced by several amounts, may keep a
  // rounding rest of up to 0.001.
  for (const Account& a : closed) EXPECT_EQ(Balance(state, a.record), 0) << "record " << a.record;
  for (int group : groups) EXPECT_NEAR(Balance(state, group), 0, 0.001);
  EXPECT_NEAR(Balance(state, 2), net, 1e-9);
  EXPECT_EQ(Balance(state, cash), 900);
  EXPECT_EQ(Balance(state, cashContra), -15);
}

}  // namespace
