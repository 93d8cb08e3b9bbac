// korvat-export: a small book in both formats, text for text; damaged books give no output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "book_fixture.h"
#include "shared/accounts.h"
#include "shared/journal.h"
#include "tools/export.h"

namespace {

using tooltest::Line;
using tooltest::Pad;
using tooltest::RunTool;
using tooltest::Store;

// Builds one small pair of books in a temporary directory; the tests export them by calling the
// library in this process and, in several cases, by running korvat-export on the same files. SetUp
// writes the accounts before the journal, because journal lines refer to accounts by record
// number. Tests of damage reopen a file and overwrite single records. The record numbers quoted in
// the tests follow from the order of the calls in SetUp, so an account or entry added there shifts
// them and the expected texts.
class ExportTest : public tooltest::TempDirTest {
 protected:
  // accounts 2 RETE, 3 CASH (contra 4), 4 ALLW CN, 5 EXPS group, 6 RENT member, 7 SALE;
  // entries 9 and 12 on 01/15/85 (in that order), then 2 on 03/01/85.
  void SetUp() override {
    TempDirTest::SetUp();
    shared::AccountsFile accounts;
    accounts.Open();
    // Puts RETE at record 2, so the AddAccount calls below receive 3, 4, 5 and so on in call
    // order. The journal lines further down use 3, 6 and 7 as plain numbers and rely on that.
    accounts.InitialiseIfNew();
    const int cash = accounts.AddAccount("CASH", "CA", Pad("Cash, petty", 30), ' ', 0, 0);
    const int allw = accounts.AddAccount("ALLW", "CN", Pad("Allowance", 30), ' ', 0, cash);
    auto a = accounts.ReadAccount(cash);
    // The contra link runs both ways. ALLW could name CASH when it was added, but CASH came first
    // and had no record to point to yet, so its half is filled in afterwards.
    a.referenceLink = static_cast<std::int16_t>(allw);
    accounts.WriteAccount(cash, a);
    // For a group marked '*' the number after the mark is its member count, here 1 for RENT. For a
    // member marked '#' the same argument is the record of its group.
    const int exps = accounts.AddAccount("EXPS", "EX", Pad("Expenses", 30), '*', 1, 0);
    accounts.AddAccount("RENT", "EX", Pad("Rent \"office\"", 30), '#', exps, 0);
    // The hex escape ends at '[', so the description holds a real ESC byte followed by "[2J", a
    // terminal control sequence. Both exports must print '?' in place of that byte.
    accounts.AddAccount("SALE", "RV", Pad("Sales\x1b[2J", 30), ' ', 0, 0);

    shared::JournalFile journal;
    journal.Open();
    journal.InitialiseEmpty(1);
    // Stored first although its date is the latest, so record order and date order differ. It
    // takes records 2 to 8: a header, two lines and two records for each of the two comments that
    // have text. The blank middle comment takes none and is missing from the exports.
    Store(journal, 850301, {Line(3, 'D', "1234567.89", "12"), Line(7, 'C', "1234567.89")},
          {"Big sale, cash", "", "paid \"in full\""});
    // Starts at record 9 and, having no comments, ends at 11. The debit and the credit spell the
    // same amount differently, and both must come out as 0.10.
    Store(journal, 850115, {Line(6, 'D', ".1"), Line(3, 'C', "0.10")});
    // Given credit first, yet both exports list the debit first. With one comment it fills records
    // 12 to 16, which makes 16 the last record of the journal.
    Store(journal, 850115, {Line(3, 'C', "-5"), Line(6, 'D', "-5.00")}, {"  Refund"});
  }
};

// The chart is sorted by account code here, so ALLW at record 4 comes before CASH at record 3,
// while the CSV export keeps record order. Amounts are signed the ledger way: a credit is negated,
// so a credit of -5 prints as 5.00. The sign then no longer tells the side, which is why such
// lines carry a side tag.
TEST_F(ExportTest, JournalTextListsChartAndEntriesInOrder) {
  const std::string expected =
      "; KORVATEL books: ACCOUNTS.DAT and JOURNAL.DAT\n"
      "; deletion policy: 1 (entries may be deleted)\n"
      "\n"
      "; Chart of accounts\n"
      "\n"
      "account ALLW\n"
      "    ; Allowance\n"
      "    ; kind: CN, type: A, record: 4, reference: CASH\n"
      "\n"
      "account CASH\n"
      "    ; Cash, petty\n"
      "    ; kind: CA, type: A, record: 3, contra: ALLW\n"
      "\n"
      "account EXPS\n"
      "    ; Expenses\n"
      "    ; kind: EX, type: X, record: 5, members: 1\n"
      "\n"
      "account RENT\n"
      "    ; Rent \"office\"\n"
      "    ; kind: EX, type: X, record: 6, group: EXPS\n"
      "\n"
      "account RETE\n"
      "    ; Retained earnings\n"
      "    ; kind: OE, type: E, record: 2\n"
      "\n"
      "account SALE\n"
      "    ; Sales?[2J\n"
      "    ; kind: RV, type: R, record: 7\n"
      "\n"
      "; Journal entries\n"
      "\n"
      "1985/01/15 (9)\n"
      "    RENT            0.10\n"
      "    CASH           -0.10\n"
      "\n"
      // A comment with a leading blank is a note, kept as it is; a debit of -5 and a credit
      // of -5 say their sides.
      "1985/01/15 (12)\n"
      "    ;   Refund\n"
      "    RENT           -5.00  ; side: DEBIT\n"
      "    CASH            5.00  ; side: CREDIT\n"
      "\n"
      "1985/03/01 (2) Big sale, cash\n"
      "    ; paid \"in full\"\n"
      "    CASH      1234567.89  ; number: 12\n"
      "    SALE     -1234567.89\n";
  EXPECT_EQ(tools::ExportBooksText(".", {tools::ExportFormat::Hledger, 1900}, 20260101), expected);

  // Books of the 1980s stay in the 1900s without --century.
  const auto run = RunTool("korvat-export", Dir());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, expected);
}

// Amounts stay as stored, without a sign for credits, because the side column tells them apart.
// Fields with a comma or a quote are quoted and inner quotes doubled. In the #account rows a group
// shows **** where a member shows its group's code, and only the contra account ALLW names its
// partner; the CASH row leaves that field empty.
TEST_F(ExportTest, CsvQuotesAndKeepsExactCents) {
  const std::string expected =
      "date,entry,side,account,description,amount,number,comment1,comment2,comment3\r\n"
      "#deletion policy,1\r\n"
      "#account,2,RETE,OE,Retained earnings,,\r\n"
      "#account,3,CASH,CA,\"Cash, petty\",,\r\n"
      "#account,4,ALLW,CN,Allowance,,CASH\r\n"
      "#account,5,EXPS,EX,Expenses,****,\r\n"
      "#account,6,RENT,EX,\"Rent \"\"office\"\"\",EXPS,\r\n"
      "#account,7,SALE,RV,Sales?[2J,,\r\n"
      "2085-01-15,9,DEBIT,RENT,\"Rent \"\"office\"\"\",0.10,,,,\r\n"
      "2085-01-15,9,CREDIT,CASH,\"Cash, petty\",0.10,,,,\r\n"
      "2085-01-15,12,DEBIT,RENT,\"Rent \"\"office\"\"\",-5.00,,  Refund,,\r\n"
      "2085-01-15,12,CREDIT,CASH,\"Cash, petty\",-5.00,,  Refund,,\r\n"
      "2085-03-01,2,DEBIT,CASH,\"Cash, petty\",1234567.89,12,"
      "\"Big sale, cash\",\"paid \"\"in full\"\"\",\r\n"
      "2085-03-01,2,CREDIT,SALE,Sales?[2J,1234567.89,,"
      "\"Big sale, cash\",\"paid \"\"in full\"\"\",\r\n";
  // A century given by the caller is taken as it is: with 2000 the entries land in 2085, long
  // after the 20260101 passed as today.
  EXPECT_EQ(tools::ExportBooksText(".", {tools::ExportFormat::Csv, 2000}, 20260101), expected);

  // Options may come in either order, and a value may follow a blank or an equals sign.
  for (const char* options : {"--format csv --century 2000", "--century=2000 --format=csv"}) {
    const auto run = RunTool("korvat-export", std::string(options) + " " + Dir());
    EXPECT_EQ(run.status, 0) << options;
    EXPECT_EQ(run.out, expected) << options;
  }
}

// Rounding works on the exact binary value. 2.675 is stored slightly below itself, so it gives
// 2.67; multiplying by 100 first would yield 267.5 and round up to 2.68. Cutting off instead of
// rounding would fail too, as 0.29 * 100 is 28.999999999999996. Values that round to zero lose
// their minus sign: 0.3 - 0.1 - 0.2 is about -2.8e-17 and must print as 0.00.
TEST(ExportAmounts, TwoDecimalsRoundedFromTheStoredValue) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.1, "0.10"},           {0.29, "0.29"},       {1234567.89, "1234567.89"},
      {9999999.99, "9999999.99"}, {-0.01, "-0.01"},  {-0.001, "0.00"},
      {0.3 - 0.1 - 0.2, "0.00"},  {100.005, "100.00"}, {2.675, "2.67"},
      {-1234567.89, "-1234567.89"},
  };
  for (const auto& c : cases) EXPECT_EQ(tools::FormatCents(c.value), c.text) << c.value;
}

// Entry 2 is the last of the date chain, so pointing it back to 9 closes a ring. The export has to
// notice the ring instead of following it for ever, and must print nothing at all, not even the
// chart, which is still sound.
TEST_F(ExportTest, DamagedBooksGiveStatus1AndNoOutput) {
  {
    shared::JournalFile journal;
    journal.Open();
    auto e = journal.ReadEntryHeader(2);
    e.nextEntry = 9;  // 9 -> 12 -> 2 -> 9 ...
    journal.WriteEntryHeader(2, e);
  }
  // RunTool captures standard output only; the message on standard error is dropped here so that
  // it does not clutter the test log.
  auto run = RunTool("korvat-export", Dir() + " 2>/dev/null");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  run = RunTool("korvat-export", "--format csv " + Dir() + " 2>/dev/null");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
}

// The deletion policy and the place and size of every deleted entry go with the books.
class SmallBookExportTest : public tooltest::TempDirTest {};

TEST_F(SmallBookExportTest, PolicyAndDeletedEntriesInBothFormats) {
  tooltest::WriteSmallBook();  // entry 13 deleted
  {
    shared::JournalFile journal;
    journal.Open();
    auto header = journal.ReadHeader();
    header.deletionPolicy = 2;
    journal.WriteHeader(header);
  }
  const std::string text =
      tools::ExportBooksText(".", {tools::ExportFormat::Hledger, 1900}, 20260101);
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(text.rfind("; KORVATEL books: ACCOUNTS.DAT and JOURNAL.DAT\n"
                       "; deletion policy: 2 (deletions are prevented)\n\n",
                       0),
            0u)
      << text;
  const std::string tail =
      "\n; Deleted entries: their records stay in JOURNAL.DAT\n\n"
      "; deleted entry (13) 1985/04/01, debits: 1, credits: 1, comments: 0\n";
  // The deleted entry closes the text, after the live entries. If the export were shorter than the
  // tail, the subtraction would wrap round and substr would throw, which fails the test as well.
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
  const std::string csv = tools::ExportBooksText(".", {tools::ExportFormat::Csv, 1900}, 20260101);
  EXPECT_NE(csv.find("\r\n#deletion policy,2\r\n"), std::string::npos) << csv;
  // One search fixes the order of three parts: the last account, the deleted entry with its counts
  // of debits, credits and comments, then straight away the first dated row.
  EXPECT_NE(csv.find("\r\n#account,8,SALE,RV,Sales,,\r\n#deleted,13,1985-04-01,1,1,0\r\n1985-"),
            std::string::npos)
      << csv;
}

// Runs a shell command and returns what it prints, with standard error mixed in so that a failing
// check shows the program's own message. The status is the raw value from pclose, where 0 means a
// normal exit with code 0; other values are not exit codes as they stand. If the pipe cannot be
// opened, the status keeps the caller's value and the result is empty.
std::string Output(const std::string& command, int& status) {
  std::string out;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  status = ::pclose(pipe);
  return out;
}

// Asks the shell, whose "command -v" exits with 0 if it finds the program. The name goes into the
// command line unquoted, so it must be a plain word.
bool OnPath(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// Both formats as hledger and ledger read them: the tags of the deleted entries, the sides and
// the policy take nothing away; ledger reads each tag, also a side on the line below a number.
TEST_F(SmallBookExportTest, HledgerAndLedgerReadBothFormats) {
  if (!OnPath("hledger") || !OnPath("ledger")) GTEST_SKIP() << "hledger or ledger is not on PATH";
  tooltest::WriteSmallBook();
  {
    shared::JournalFile journal;
    journal.Open();
    // Negative amounts force side tags, and the debit has a number as well, so one line carries
    // two tags. The leading blanks make the comment a note in the hledger text, where its
    // semicolon must do no harm.
    Store(journal, 850501, {Line(6, 'D', "-7.25", "31"), Line(3, 'C', "-7.25")}, {"  Refund; late"});
  }
  // Each stream is a temporary that closes its file at the end of the statement, so the files are
  // complete before the commands below read them.
  std::ofstream("books.journal")
      << tools::ExportBooksText(".", {tools::ExportFormat::Hledger, 1900}, 20260101);
  std::ofstream("books.csv") << tools::ExportBooksText(".", {tools::ExportFormat::Csv, 1900}, 20260101);
  // The rules of korvat-export(1).
  std::ofstream("books.csv.rules")
      << "skip 1\n"
         "fields date, entry, side, account, accountname, stored, number, comment1, comment2, "
         "comment3\n"
         "if ^#\n  skip\n"
         "code %entry\ndescription %comment1\naccount1 %account\namount1 %stored\n"
         "account2 entry:%entry\n"
         "if %side CREDIT\n  amount1 -%stored\n";
  // Starts as a failure, so a pipe that never opened is not taken for success.
  int status = -1;
  const std::string balances = Output("hledger -f books.journal bal -N --flat", status);
  EXPECT_EQ(status, 0) << balances;
  // The refund added above is included: its debit of -7.25 lowers RENT from 50.00 to 42.75, and
  // its credit of -7.25 raises CASH from 30.00 to 37.25. The four balances add up to zero.
  EXPECT_EQ(balances,
            "               37.25  CASH\n"
            "               42.75  RENT\n"
            "             -100.00  SALE\n"
            "               20.00  WAGE\n");
  // hledger finds the rules by itself from the name books.csv.rules. They turn each row into a
  // transaction of its own, balanced against an account entry:N, and negate credits, since the CSV
  // holds unsigned sides. Leaving out the entry: accounts must give the same balances as the
  // journal text.
  EXPECT_EQ(Output("hledger -f books.csv bal -N --flat not:entry:", status), balances);
  EXPECT_EQ(status, 0);
  const std::string sides = Output(
      "ledger -f books.journal reg --format '%(account) %(tag(\"side\")) %(tag(\"number\"))\\n'",
      status);
  EXPECT_EQ(status, 0) << sides;
  // The credit has no number, so its line ends in the blank that the format puts before the empty
  // tag.
  EXPECT_NE(sides.find("RENT DEBIT 31\nCASH CREDIT \n"), std::string::npos) << sides;
  // Converts with an empty journal, so ledger has only the CSV to go by. Each converted
  // transaction shows one star; a row of the chart or of the policy taken for a transaction would
  // raise the count.
  const std::string converted = Output("ledger -f /dev/null convert books.csv", status);
  EXPECT_EQ(status, 0) << converted;
  EXPECT_EQ(std::count(converted.begin(), converted.end(), '*'), 8) << converted;  // 8 rows
}

TEST_F(ExportTest, LineNamingNoAccountIsRefused) {
  {
    shared::JournalFile journal;
    journal.Open();
    auto line = journal.ReadLine(10);
    line.accountRecord = 99;
    // Record 10 is the first line of entry 9. Writing the encoded record straight to the file
    // changes this one link and leaves the chain and the counts intact, so no other check can fail
    // first.
    journal.File().Write(10, line.Encode());
  }
  shared::AccountsFile accounts;
  accounts.Open(shared::AccountsFileName, shared::RecordFile::Mode::ReadOnly);
  shared::JournalFile journal;
  journal.Open(shared::JournalFileName, shared::RecordFile::Mode::ReadOnly);
  // Caught by hand rather than with EXPECT_THROW because the message matters: it has to name the
  // file, the record and the missing account.
  try {
    tools::ReadExportBooks(accounts, journal);
    ADD_FAILURE() << "no error";
  } catch (const tools::ExportError& error) {
    EXPECT_STREQ(error.what(),
                 "JOURNAL.DAT record 10: line names account record 99, which does not exist");
  }
}

// Every record from 2 to lastRecord belongs to an entry of the date chain or to a deleted one.
TEST_F(ExportTest, AnEntryOutsideTheChainAndNotDeletedIsRefused) {
  {
    shared::JournalFile journal;
    journal.Open();
    auto header = journal.ReadHeader();
    header.lastRecord = 19;  // records 17 to 19: zeros, an entry of no lines
    journal.WriteHeader(header);
    // The records have to exist in the file once the header counts them, so that the complaint is
    // about their content. The journal ended at 16, which makes 17 the first header the chain does
    // not reach.
    for (int r = 17; r <= 19; ++r) journal.File().Write(r, shared::Bytes(18, 0));
  }
  try {
    tools::ExportBooksText(".", {tools::ExportFormat::Hledger, 1900}, 20260101);
    ADD_FAILURE() << "no error";
  } catch (const tools::ExportError& error) {
    EXPECT_STREQ(error.what(), "JOURNAL.DAT record 17: the entry's counts do not fit the journal");
  }
  {
    shared::JournalFile journal;
    journal.Open();
    // Now the header counts two lines and no comments, so with itself it fills 17 to 19 exactly
    // and the count check passes. What remains is that no entry links to it and it is not marked
    // deleted.
    journal.File().Write(17, shared::EntryHeaderRecord{1, 1, 0, 850101, 0, 0}.Encode());
  }
  try {
    tools::ExportBooksText(".", {tools::ExportFormat::Csv, 1900}, 20260101);
    ADD_FAILURE() << "no error";
  } catch (const tools::ExportError& error) {
    EXPECT_STREQ(error.what(),
                 "JOURNAL.DAT record 17: the entry is neither in the date chain nor marked deleted");
  }
}

// Status 2 stands for a wrong command line or a directory that cannot be used, as against 1 for
// damaged books. The cases without a directory run beside the sound books of SetUp, so their
// failure can come only from the arguments.
TEST_F(ExportTest, UsageErrorsGiveStatus2) {
  const struct {
    std::string arguments;
    int status;
    std::string out;
  } cases[] = {
      {"--format xml", 2, ""},
      {"--century 1800", 2, ""},
      {"--format", 2, ""},
      {"--bogus", 2, ""},
      {"/nonexistent/korvat-books", 2, ""},
      {"--version", 0, "korvat-export 1.20\n"},
  };
  for (const auto& c : cases) {
    const auto run = RunTool("korvat-export", c.arguments + " 2>/dev/null");
    EXPECT_EQ(run.status, c.status) << c.arguments;
    EXPECT_EQ(run.out, c.out) << c.arguments;
  }
  const auto help = RunTool("korvat-export", "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--format hledger|csv"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("no entry after today's date"), std::string::npos) << help.out;
}

// One century for the whole book: the later of 1900 and 2000 that puts no entry after today.
TEST(ExportCentury, TheLaterCenturyThatPutsNoEntryAfterToday) {
  const struct {
    const char* name;
    std::vector<long> dates;  // the entries' DateValues, in date order
    tools::FullDate today;
    int century;
  } cases[] = {
      {"books typed in the 1980s", {850115, 851231, 870301}, 20261224, 1900},
      {"books begun in 2026", {260102, 260215}, 20261224, 2000},
      {"an entry dated today", {260102, 261224}, 20261224, 2000},
      {"an entry dated tomorrow", {260102, 261225}, 20261224, 1900},
      // 00 to 99 is one run of dates: 2099 lies ahead, so all of them stay in the 1900s.
      {"years 01 and 99 in one book", {10101, 991231}, 20261224, 1900},
      {"an empty journal", {}, 20261224, 2000},
      {"a clock set before every date", {850115}, 19800101, 1900},
  };
  for (const auto& c : cases) {
    tools::ExportBooks books;
    for (long date : c.dates) {
      shared::StoredEntry entry;
      // Only the date is filled in, as the choice of century needs nothing else. The year 01 is
      // written 10101 in the table because a leading zero would make the number octal.
      entry.header.date = static_cast<double>(date);
      books.entries.push_back(entry);
    }
    // Worked from the table: 261225 would be 2026-12-25, one day after 20261224, so the book falls
    // back to 1900. If even the 1900s lie ahead of the clock, 1900 is still the answer, and with
    // no entries nothing lies ahead, so it is 2000.
    EXPECT_EQ(tools::ChooseCentury(books, c.today), c.century) << c.name;
  }
}

class CenturyTest : public tooltest::TempDirTest {};

TEST_F(CenturyTest, BooksOfThisCenturyExportWithItUnlessOverridden) {
  {
    shared::AccountsFile accounts;
    accounts.Open();
    accounts.InitialiseIfNew();
    const int cash = accounts.AddAccount("CASH", "CA", Pad("Cash", 30), ' ', 0, 0);
    shared::JournalFile journal;
    journal.Open();
    journal.InitialiseEmpty(1);
    // Without comments the first entry takes records 2 to 4, so the second one starts at 5; these
    // are the entry numbers in the expected rows.
    Store(journal, 200115, {Line(cash, 'D', "1.00"), Line(2, 'C', "1.00")});
    Store(journal, 200201, {Line(cash, 'D', "2.00"), Line(2, 'C', "2.00")});
  }
  const std::string csv2020 =
      "date,entry,side,account,description,amount,number,comment1,comment2,comment3\r\n"
      "#deletion policy,1\r\n"
      "#account,2,RETE,OE,Retained earnings,,\r\n"
      "#account,3,CASH,CA,Cash,,\r\n"
      "2020-01-15,2,DEBIT,CASH,Cash,1.00,,,,\r\n"
      "2020-01-15,2,CREDIT,RETE,Retained earnings,1.00,,,,\r\n"
      "2020-02-01,5,DEBIT,CASH,Cash,2.00,,,,\r\n"
      "2020-02-01,5,CREDIT,RETE,Retained earnings,2.00,,,,\r\n";
  const tools::ExportOptions chosen{tools::ExportFormat::Csv, std::nullopt};
  // Today equals the date of the last entry, the latest case in which the 2000s still hold.
  EXPECT_EQ(tools::ExportBooksText(".", chosen, 20200201), csv2020);
  // The day before the last entry the 2000s would put it in the future: both entries go back
  // to the 1900s together.
  const std::string csv1920 = tools::ExportBooksText(".", chosen, 20200131);
  EXPECT_NE(csv1920.find("\r\n1920-01-15,2,"), std::string::npos) << csv1920;
  EXPECT_NE(csv1920.find("\r\n1920-02-01,5,"), std::string::npos) << csv1920;

  // The program takes today from the clock (any day since 2020); --century still decides.
  EXPECT_EQ(RunTool("korvat-export", "--format csv " + Dir()).out, csv2020);
  const auto given = RunTool("korvat-export", "--format csv --century 1900 " + Dir());
  EXPECT_EQ(given.status, 0);
  EXPECT_NE(given.out.find("\r\n1920-01-15,2,"), std::string::npos) << given.out;
}

TEST_F(ExportTest, EmptyJournalExportsTheChartOnly) {
  shared::JournalFile journal;
  journal.Open();
  // Replaces the three entries that SetUp stored with an empty journal; the accounts stay.
  journal.InitialiseEmpty(1);
  const std::string csv = tools::ExportBooksText(".", {tools::ExportFormat::Csv, 1900}, 20260101);
  const std::string chart = "#account,7,SALE,RV,Sales?[2J,,\r\n";
  EXPECT_EQ(csv.substr(csv.size() - chart.size()), chart) << csv;
  const std::string text =
      tools::ExportBooksText(".", {tools::ExportFormat::Hledger, 1900}, 20260101);
  // The heading, 19 characters with its line breaks, is written even when no entry follows it.
  EXPECT_EQ(text.substr(text.size() - 19), "\n; Journal entries\n");
}

}  // namespace
