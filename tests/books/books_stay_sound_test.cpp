// Long sessions of KORVAT1 driven key by key, from the first start on: accounts of every kind,
// renames, group moves and contra re-pairing, entries stored once, as series, reversed,
// changed and deleted, accounts created from the journal. After each session the books must
// pass every soundness check with no problem at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "books/korvat1_screens.h"
#include "shared/accounts.h"
#include "shared/dates.h"
#include "shared/journal.h"
#include "tools/book_check.h"

namespace {

using namespace books_test;
using Codes = std::vector<std::string>;

// A journal form from its date field to F10, with an optional comment after End.
std::string SessionEntry(const std::string& date, const std::vector<TypedLine>& lines,
                         const std::string& comment = "") {
  std::string keys = date + "\t";
  for (const TypedLine& l : lines)
    keys += l.account + "\t" + l.side + "\t" + l.amount + "\t" + l.number + "\t";
  if (!comment.empty()) keys += "^" + comment;
  return keys + "!";
}

shared::AccountRecord AccountByCode(const std::string& code) {
  shared::AccountsFile accounts;
  accounts.Open(shared::AccountsFileName, shared::RecordFile::Mode::ReadOnly);
  const int r = accounts.FindAccountByScan(shared::PadCode(code));
  EXPECT_GT(r, 0) << code;
  return r > 0 ? accounts.ReadAccount(r) : shared::AccountRecord{};
}

int RecordOf(const std::string& code) {
  shared::AccountsFile accounts;
  accounts.Open(shared::AccountsFileName, shared::RecordFile::Mode::ReadOnly);
  return accounts.FindAccountByScan(shared::PadCode(code));
}

// Runs KORVAT1 over the whole script, which must end the program through its menus.
void RunSession(const std::string& keys) {
  TestConsole con;
  TypeKeys(con, keys);
  Screen screen(con);
  const int status = support::RunKorvat1(con, screen);
  if (status == StillWaiting) {
    std::string rows;
    for (int r = 1; r <= 12; ++r) rows += screen.RowText(r) + "\n";
    FAIL() << "the script ran out; the screen shows:\n" << rows;
  }
  EXPECT_EQ(status, 0) << screen.RowText(1);
}

void ExpectSound() {
  const shared::BooksCheck report = tools::CheckBookFiles(".");
  std::string problems;
  for (const std::string& p : report.problems) problems += p + "\n";
  EXPECT_TRUE(report.problems.empty()) << tools::CheckSummary(report) << "\n" << problems;
}

using BooksStaySound = support::InTempDirTest;

// The first start: the notice, the new journal with deletions allowed, any key.
const std::string FirstStart = " c\rd\r ";
// Leaves the add or modify form, the accounts menu and the main menu: the program ends.
const std::string LeaveAccounts = "\x1b\x1b\x1b";

const std::string Chart =
    "U\rA\r" + AccountKeys("CASH", "CA", "Cash in hand") +
    AccountKeys("BANK", "CA", "Bank accounts", "****") +
    AccountKeys("BNK1", "CA", "First bank", "BANK") +
    AccountKeys("BNK2", "CA", "Second bank", "BANK") +
    AccountKeys("SAVE", "CA", "Savings banks", "****") +
    AccountKeys("EQP", "NA", "Equipment") +
    AccountKeys("DEP", "CN", "Depreciation", "", "EQP") +
    AccountKeys("VAN", "NA", "Delivery van") +
    AccountKeys("VDEP", "CN", "Van depreciation", "****", "VAN") +
    AccountKeys("VD1", "CN", "Van depreciation one", "VDEP") +
    AccountKeys("TOOL", "NA", "Tools") +
    AccountKeys("SALE", "RV", "Sales") +
    AccountKeys("RET", "CN", "Returns", "", "SALE") +
    AccountKeys("OFFC", "EX", "Office costs", "****") +
    AccountKeys("PAPR", "EX", "Paper", "OFFC") +
    AccountKeys("LOAN", "NL", "Bank loan") +
    AccountKeys("AP", "CL", "Payables") +
    AccountKeys("CAP", "OE", "Owner capital");

TEST_F(BooksStaySound, AccountsOfEveryKindAndTheirChanges) {
  RunSession(FirstStart + Chart + LeaveAccounts);
  EXPECT_EQ(ChainCodes(), (Codes{"AP  ", "BANK", "BNK1", "BNK2", "CAP ", "CASH", "DEP ", "EQP ",
                                 "LOAN", "OFFC", "PAPR", "RET ", "RETE", "SALE", "SAVE", "TOOL",
                                 "VAN ", "VDEP", "VD1 "}));
  EXPECT_EQ(AccountByCode("BANK").groupLink, 2);
  EXPECT_EQ(AccountByCode("DEP").referenceLink, RecordOf("EQP"));
  ExpectSound();

  RunSession(
      " U\rM\r"
      // Renames that move in the chain: to the head, to the end, a group, a member.
      "BNK2\t<AAB2\t\t\t\t\t" + std::string("CASH\t<ZCSH\t\t\t\t\t") +
      "BANK\t<ZBNK\t\t\t\t\t" + "RET\t<ARET\t\t\t\t\t" +
      // A member moves to another group, another leaves its group.
      "BNK1\t\t\tSAVE\t\t" + "AAB2\t\t\t||||\t\t" +
      // Contra re-pairing: DEP now reduces the tools, then the van's contra group takes it.
      "DEP\t\t\t\tTOOL\t" + "DEP\t\t\tVDEP\t||||\t" +
      // A description only.
      "PAPR\t\tPaper and toner\t\t\t" + LeaveAccounts);
  EXPECT_EQ(ChainCodes(), (Codes{"AAB2", "AP  ", "ARET", "BNK1", "CAP ", "DEP ", "EQP ", "LOAN",
                                 "OFFC", "PAPR", "RETE", "SALE", "SAVE", "TOOL", "VAN ", "VDEP",
                                 "VD1 ", "ZBNK", "ZCSH"}));
  EXPECT_EQ(AccountByCode("ZBNK").groupLink, 0);
  EXPECT_EQ(AccountByCode("SAVE").groupLink, 1);
  EXPECT_EQ(AccountByCode("BNK1").groupLink, RecordOf("SAVE"));
  EXPECT_EQ(AccountByCode("AAB2").groupMark, ' ');
  EXPECT_EQ(AccountByCode("DEP").groupMark, '#');
  EXPECT_EQ(AccountByCode("VDEP").groupLink, 2);
  EXPECT_EQ(AccountByCode("TOOL").referenceLink, 0);
  EXPECT_EQ(AccountByCode("SALE").referenceLink, RecordOf("ARET"));
  ExpectSound();
}

TEST_F(BooksStaySound, EntriesStoredInEveryWayChangedAndDeleted) {
  RunSession(FirstStart + Chart + LeaveAccounts);

  RunSession(
      " J\ri\r" +
      SessionEntry("01/02/87", {{"CASH", "D", "5000", ""}, {"CAP", "C", "5000", ""}},
                "Owner pays in") + "i\r" +
      SessionEntry("01/05/87", {{"BNK1", "D", "1200.50", "7"}, {"BNK2", "D", "300.25", ""},
                             {"CASH", "C", "1500.75", ""}}) + "i\r" +
      // Monthly from January to June, weekly through February.
      SessionEntry("01/10/87", {{"PAPR", "D", "45", ""}, {"CASH", "C", "45", ""}}) +
      "m\r01/31/87\r06/30/87\r" +
      SessionEntry("01/10/87", {{"PAPR", "D", "3.10", ""}, {"BNK1", "C", "3.10", ""}}) +
      "w\r02/02/87\r02/23/87\r" +
      // Typed the wrong way round and reversed before storing.
      SessionEntry("02/14/87", {{"CASH", "D", "99.99", ""}, {"SALE", "C", "99.99", ""}}) +
      "r\ri\r" +
      // Two accounts that do not exist yet, created from the journal.
      SessionEntry("03/01/87", {{"RENT", "D", "800", ""}, {"DEPO", "D", "200", ""},
                             {"CASH", "C", "1000", ""}}) +
      "n\rex\rRent of the shop\rn\rca\rRent deposit\ri\r" +
      SessionEntry("03/03/87", {{"CASH", "D", "2500", ""}, {"SALE", "C", "2500", ""}}) + "i\r" +
      SessionEntry("03/04/87", {{"RET", "D", "120", ""}, {"CASH", "C", "120", ""}}) + "i\r" +
      SessionEntry("03/05/87", {{"VD1", "C", "50", ""}, {"DEP", "C", "25", ""},
                             {"PAPR", "D", "75", ""}}) + "i\r" +
      // Browse from the entry stored last: two back, change its date (a new entry, the old
      // one kept), delete the new one, one back and delete that one too, then change the
      // entry shown into a weekly series.
      "\x1bm\rb\r2\rc\r03/06/87!i\rx\rb\r\rx\rc\r!w\r04/01/87\r04/15/87\r" +
      "\x1b\x1b\x1b");
  EXPECT_EQ(ChainDates(), (std::vector<std::string>{
                              "01/02/87", "01/05/87", "01/31/87", "02/02/87", "02/09/87",
                              "02/14/87", "02/16/87", "02/23/87", "02/28/87", "03/01/87",
                              "03/03/87", "03/04/87", "03/31/87", "04/01/87", "04/08/87",
                              "04/15/87", "04/30/87", "05/31/87", "06/30/87"}));
  EXPECT_EQ(AccountByCode("RENT").type, "EX");
  EXPECT_EQ(AccountByCode("DEPO").type, "CA");
  ExpectSound();
}

// The chart keeps changing after entries name its accounts; the first entry is deleted and
// the program goes back to the main menu and in again between the changes.
TEST_F(BooksStaySound, ChartChangesUnderPostedEntries) {
  RunSession(FirstStart + Chart + LeaveAccounts);
  RunSession(" J\ri\r" +
             SessionEntry("02/01/87", {{"BNK1", "D", "10", ""}, {"CASH", "C", "10", ""}}) + "i\r" +
             SessionEntry("02/02/87", {{"DEP", "C", "5", ""}, {"PAPR", "D", "5", ""}}) + "i\r" +
             SessionEntry("02/03/87", {{"NEWA", "D", "1", ""}, {"SALE", "C", "1", ""}}) +
             "n\rca\rFrom the journal\ri\r\x1b" +
             // Delete the first entry: browse from the last, two back.
             "m\rb\r2\rx\r\x1b\x1b" +
             // Into the accounts: rename posted accounts, move a posted member, re-pair DEP.
             "U\rM\rBNK1\t<ABK1\t\t\tSAVE\t\t" + "NEWA\t<0NEW\t\t\t\t\t" +
             "DEP\t\t\t\tTOOL\t" + "\x1b\x1b" +
             // And an account added after all that, into a group that has members.
             "U\rA\r" + AccountKeys("B3", "CA", "Third bank", "BANK") + LeaveAccounts);
  EXPECT_EQ(ChainDates(), (std::vector<std::string>{"02/02/87", "02/03/87"}));
  EXPECT_EQ(AccountByCode("ABK1").groupLink, RecordOf("SAVE"));
  EXPECT_EQ(AccountByCode("BANK").groupLink, 2);
  EXPECT_EQ(AccountByCode("EQP").referenceLink, 0);
  EXPECT_EQ(AccountByCode("TOOL").referenceLink, RecordOf("DEP"));
  EXPECT_EQ(ChainCodes().back(), "0NEW");
  ExpectSound();
}

// A monthly series of ten years typed into the form of a book of 1,500 earlier entries, from
// 1975 to 1994 in no order: exactly its 120 copies are stored, 01/15/80 to 12/15/89, each at its
// place among the earlier entries, and every earlier entry stays on the date chain.
TEST_F(BooksStaySound, ATenYearMonthlySeriesAmongEarlierEntries) {
  RunSession(FirstStart + "U\rA\r" + AccountKeys("CASH", "CA", "Cash") +
             AccountKeys("SALE", "RV", "Sales") + LeaveAccounts);
  std::vector<std::string> expected;
  {
    shared::JournalFile journal;
    journal.Open();
    const int cash = RecordOf("CASH"), sale = RecordOf("SALE");
    int lastStored = 0;
    unsigned seed = 12345;
    for (int i = 0; i < 1500; ++i) {
      seed = seed * 1103515245u + 12345u;
      const long year = 75 + static_cast<long>(seed >> 16) % 20;
      const long month = 1 + static_cast<long>(seed >> 8) % 12;
      const long day = 1 + static_cast<long>(seed >> 4) % 28;
      shared::StoreInput in;
      in.date = static_cast<double>(year * 10000 + month * 100 + day);
      in.lines = {{cash, 'D', "1", ""}, {sale, 'C', "1", ""}};
      in.lineCount = 2;
      in.debitCount = in.creditCount = 1;
      journal.StoreEntry(in, lastStored);
      expected.push_back(shared::FormatDate(static_cast<shared::DateValue>(in.date)));
    }
  }
  for (int year = 80; year <= 89; ++year)
    for (int month = 1; month <= 12; ++month)
      expected.push_back(shared::FormatDate(year * 10000 + month * 100 + 15));

  RunSession(" J\ri\r" +
             SessionEntry("03/03/83", {{"CASH", "D", "25", ""}, {"SALE", "C", "25", ""}}) +
             "m\r01/15/80\t12/15/89\r" + "\x1b\x1b\x1b");

  std::vector<std::string> dates = ChainDates();
  EXPECT_EQ(dates.size(), 1620u);
  EXPECT_TRUE(std::is_sorted(dates.begin(), dates.end(), [](const auto& a, const auto& b) {
    return a.substr(6) + a.substr(0, 5) < b.substr(6) + b.substr(0, 5);
  }));
  std::sort(dates.begin(), dates.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dates, expected);
  ExpectSound();
}

}  // namespace
