// korvat-genbook: the books it writes are sound and hold every feature the programs handle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "book_fixture.h"
#include "shared/accounts.h"
#include "shared/dates.h"
#include "shared/journal.h"
#include "shared/invariants.h"
#include "tools/book_check.h"
#include "tools/genbook.h"

namespace {

using tooltest::RunTool;

// Generates books in a temporary directory and reads them back through the record files and the
// checker, or runs korvat-genbook as a program. Seeds are fixed where a test counts features, so
// its limits meet the same book on each run; a change in how the generator draws its random
// numbers can move those counts without any book being wrong.
class GenbookTest : public tooltest::TempDirTest {};

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// What a generated book holds, read back from the files.
struct Features {
  std::set<std::string> types;
  int groupsWithMembers = 0, contraPairs = 0, contraGroupMembers = 0;
  int deleted = 0, sameDate = 0, withComments = 0, blankMiddleComment = 0, numbered = 0;
  int maxLines = 0;
};

// Gathers the counts in three passes: the accounts by record, the journal by record, then the date
// chain. The second pass is needed because deleted entries are not in the chain and can be found
// only by stepping over the records. It relies on entries lying one after another from record 2
// without gaps.
Features ReadFeatures() {
  Features f;
  shared::AccountsFile accounts;
  accounts.Open(shared::AccountsFileName, shared::RecordFile::Mode::ReadOnly);
  const int last = accounts.ReadHeader().lastRecord;
  for (int r = 2; r <= last; ++r) {
    const auto a = accounts.ReadAccount(r);
    f.types.insert(a.type);
    // For a '*' account the link holds the number of members, so a group without members is not
    // counted.
    if (a.groupMark == '*' && a.groupLink > 0) ++f.groupsWithMembers;
    // A contra account that belongs to a group is counted separately below, whether or not it has
    // a reference link.
    if (a.type == "CN" && a.groupMark != '#' && a.referenceLink != 0) ++f.contraPairs;
    if (a.type == "CN" && a.groupMark == '#') ++f.contraGroupMembers;
  }
  shared::JournalFile journal;
  journal.Open(shared::JournalFileName, shared::RecordFile::Mode::ReadOnly);
  const int lastJournal = journal.ReadHeader().lastRecord;
  for (int h = 2; h <= lastJournal;) {
    const auto entry = journal.ReadEntry(h);
    if (entry.header.IsDeleted()) ++f.deleted;
    if (!entry.comments.empty()) ++f.withComments;
    if (entry.header.commentCount == 2 && entry.comments.size() == 2) ++f.blankMiddleComment;
    for (const auto& line : entry.lines) f.numbered += line.number != 0;
    f.maxLines = std::max<int>(f.maxLines, static_cast<int>(entry.lines.size()));
    // Steps to the next header. An entry of two lines and two comments takes 7 records, so from 2
    // the walk goes to 9. A wrong count would make it read a line or comment record as a header.
    h += shared::EntryRecordCount(static_cast<int>(entry.lines.size()), entry.header.commentCount);
  }
  // No date is negative, so the first entry never counts as a repeat. Later ones are compared with
  // their neighbour in the chain: three entries on one date add 2.
  double previous = -1;
  for (int h : journal.DateOrder()) {
    const double date = journal.ReadEntryHeader(h).date;
    f.sameDate += date == previous;
    previous = date;
  }
  return f;
}

// Runs from the smallest book, one account and no entries, up to sizes with many groups and
// entries. The result the generator reports and the counts of the independent checker must both
// match what was asked for.
TEST_F(GenbookTest, BooksOfEverySizeAreSound) {
  const struct {
    int accounts, entries;
    std::uint32_t seed;
  } cases[] = {{1, 0, 1}, {1, 3, 2}, {14, 5, 3}, {40, 200, 4}, {300, 1500, 5}};
  for (const auto& c : cases) {
    tools::GenbookOptions options;
    options.accounts = c.accounts;
    options.entries = c.entries;
    options.seed = c.seed;
    const tools::GenbookResult result = tools::GenerateBook(options);
    EXPECT_EQ(result.accounts, c.accounts);
    EXPECT_EQ(result.entries, c.entries);
    EXPECT_FALSE(result.journalFull);
    const shared::BooksCheck report = tools::CheckBookFiles(".");
    EXPECT_TRUE(report.problems.empty()) << c.accounts << "/" << c.entries << "\n"
                                         << Joined(report.problems);
    EXPECT_EQ(report.accountCount, c.accounts);
    EXPECT_EQ(report.entryCount, c.entries);
    // korvat-genbook refuses to write over existing books, so both files have to go before the
    // next size is generated in the same directory.
    shared::DeleteFile(shared::AccountsFileName);
    shared::DeleteFile(shared::JournalFileName);
  }
}

TEST_F(GenbookTest, HoldsEveryFeatureOfTheBooks) {
  tools::GenbookOptions options;
  options.accounts = 80;
  options.entries = 400;
  options.seed = 9;
  const tools::GenbookResult result = tools::GenerateBook(options);
  const Features f = ReadFeatures();
  EXPECT_EQ(f.types, (std::set<std::string>{"CA", "NA", "CL", "NL", "OE", "RV", "EX", "CN"}));
  EXPECT_GE(f.groupsWithMembers, 2);
  EXPECT_GE(f.contraPairs, 2);
  EXPECT_GE(f.contraGroupMembers, 1);
  // Compares the generator's own count with the one found by walking the records, so a deletion
  // that was reported but not marked in the file would show.
  EXPECT_EQ(f.deleted, result.deleted);
  EXPECT_GT(f.deleted, 0);
  EXPECT_GT(f.sameDate, 0);
  EXPECT_GT(f.withComments, 0);
  EXPECT_GT(f.blankMiddleComment, 0);
  EXPECT_GT(f.numbered, 0);
  EXPECT_GT(f.maxLines, 4);
}

// A series is a run of copies in record order: the same lines and comments, dates a week
// apart or on the same day of following months, each copy after every entry of its date.
TEST_F(GenbookTest, SeriesAreStoredAsTheRecurrenceMenuStoresThem) {
  tools::GenbookOptions options;
  options.accounts = 30;
  options.entries = 300;
  // Half rather than the default share, so that enough weekly and monthly runs turn up for the
  // limits below.
  options.seriesPercent = 50;
  options.seed = 4;
  tools::GenerateBook(options);
  shared::JournalFile journal;
  journal.Open(shared::JournalFileName, shared::RecordFile::Mode::ReadOnly);
  std::vector<shared::StoredEntry> byRecord;
  for (int h = 2; h <= journal.ReadHeader().lastRecord;) {
    byRecord.push_back(journal.ReadEntry(h));
    h += shared::EntryRecordCount(static_cast<int>(byRecord.back().lines.size()),
                                  byRecord.back().header.commentCount);
  }
  // Compares everything a copy takes over and leaves out the date, which is what differs. Amounts
  // are compared exactly, as a copy holds the very same stored value.
  auto sameContent = [](const shared::StoredEntry& a, const shared::StoredEntry& b) {
    if (a.lines.size() != b.lines.size() || a.comments != b.comments) return false;
    for (std::size_t i = 0; i < a.lines.size(); ++i) {
      if (a.lines[i].accountRecord != b.lines[i].accountRecord ||
          a.lines[i].amount != b.lines[i].amount || a.lines[i].number != b.lines[i].number)
        return false;
    }
    return true;
  };
  int weekly = 0, monthly = 0;
  for (std::size_t i = 1; i < byRecord.size(); ++i) {
    // Copies of a series lie next to each other in the file, so comparing each entry with the one
    // before it is enough. A series of four copies gives three pairs.
    if (!sameContent(byRecord[i - 1], byRecord[i])) continue;
    const auto from = shared::ToDateValue(byRecord[i - 1].header.date);
    const auto to = shared::ToDateValue(byRecord[i].header.date);
    // Works on the calendar, not on the digits: a week after 850128 is 850204.
    weekly += shared::AddDays(from, 7) == to;
    // The last two digits of a date value are the day. 850115 and 850215 count, as both end in 15
    // and lie one month apart; a pair whose day changes is not counted.
    monthly += to > from && to % 100 == from % 100 && shared::AddMonths(from, 1) == to;
  }
  EXPECT_GT(weekly, 5);
  EXPECT_GT(monthly, 5);
  // The date chain is the entries in date order, those of one date in the order stored.
  std::vector<std::pair<double, int>> expected;
  for (const auto& e : byRecord) {
    if (!e.header.IsDeleted()) expected.emplace_back(e.header.date, e.headerRecord);
  }
  // The comparison looks at the date alone, and the stable sort keeps entries of one date in
  // record order. Records 2, 9 and 12 dated 850301, 850115 and 850115 give the chain 9, 12, 2.
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<int> chain;
  for (const auto& [date, record] : expected) chain.push_back(record);
  EXPECT_EQ(journal.DateOrder(), chain);
  EXPECT_TRUE(tools::CheckBookFiles(".").problems.empty());
}

// Every text, code, amount and number is one the forms accept: texts of the characters a text
// field takes (none of " ' `), descriptions not blank, codes well formed, amounts of at most
// 9999999.99 with two decimals, "#" numbers of up to 4 digits.
TEST_F(GenbookTest, WritesOnlyWhatTheFormsAccept) {
  tools::GenbookOptions options;
  options.accounts = 300;
  options.entries = 1500;
  options.seed = 8;
  tools::GenerateBook(options);
  // Accepts the characters from blank to '}' apart from the three quotes, so '~' and control
  // characters fail. Bytes above 127 fail whether char is signed or not: they are either negative,
  // hence below the blank, or above '}'.
  auto typable = [](const std::string& text) {
    for (char c : text) {
      if (c < ' ' || c > '}' || c == '"' || c == '\'' || c == '`') return false;
    }
    return true;
  };
  shared::AccountsFile accounts;
  accounts.Open(shared::AccountsFileName, shared::RecordFile::Mode::ReadOnly);
  for (int r = 2; r <= accounts.ReadHeader().lastRecord; ++r) {
    const auto a = accounts.ReadAccount(r);
    EXPECT_TRUE(shared::IsWellFormedCode(a.code)) << r << ": " << a.code;
    EXPECT_TRUE(typable(a.description)) << r << ": " << a.description;
    // Descriptions are stored padded to 30 characters, so an empty one would be 30 blanks and not
    // an empty string.
    EXPECT_NE(a.description, std::string(30, ' ')) << r;
  }
  shared::JournalFile journal;
  journal.Open(shared::JournalFileName, shared::RecordFile::Mode::ReadOnly);
  int punctuated = 0;
  // Follows the date chain, so the texts and amounts of deleted entries are not examined here.
  for (int h : journal.DateOrder()) {
    const auto entry = journal.ReadEntry(h);
    for (const auto& comment : entry.comments) {
      EXPECT_TRUE(typable(comment)) << h << ": " << comment;
      punctuated += comment.find_first_of(",(") != std::string::npos;
    }
    for (const auto& line : entry.lines) {
      // Amounts may be negative, so the limit applies to their size.
      EXPECT_LE(std::fabs(line.amount), 9999999.99) << h;
      // Allows the few last-place steps that binary fractions need: 0.29 * 100 gives
      // 28.999999999999996, not 29. An amount with a third decimal, such as 0.125, is off by half
      // a cent and fails.
      EXPECT_DOUBLE_EQ(line.amount * 100, std::round(line.amount * 100)) << h;
      EXPECT_TRUE(line.number >= 0 && line.number <= 9999) << h << ": " << line.number;
    }
  }
  // Makes sure the comments really include a comma or a parenthesis; without it the character
  // check could pass on texts of letters alone.
  EXPECT_GT(punctuated, 0);
}

// Each book gets its own directory, as an existing one would not be overwritten. The first
// comparison also shows that the directory name leaves no trace in the files, the second that the
// seed has an effect.
TEST_F(GenbookTest, ASeedGivesTheSameBook) {
  auto generate = [](std::uint32_t seed, const std::string& dir) {
    std::filesystem::create_directory(dir);
    tools::GenbookOptions options;
    options.accounts = 50;
    options.entries = 100;
    options.seed = seed;
    options.dir = dir;
    tools::GenerateBook(options);
    return tooltest::ReadBytes(dir + "/ACCOUNTS.DAT") + tooltest::ReadBytes(dir + "/JOURNAL.DAT");
  };
  const std::string first = generate(42, "a");
  EXPECT_EQ(generate(42, "b"), first);
  EXPECT_NE(generate(43, "c"), first);
}

// Each file is written as one change: the disk sees the same few operations (create, rollback
// file, write, sync, remove) for a book of any size.
TEST_F(GenbookTest, WritesEachFileAsOneChange) {
  auto operationsFor = [](int accounts, int entries, const std::string& dir) {
    std::filesystem::create_directory(dir);
    tools::GenbookOptions options;
    options.accounts = accounts;
    options.entries = entries;
    options.dir = dir;
    // The counter is shared by the whole process, so it is set back after the directory is made
    // and read straight after the generator returns.
    shared::disk::ResetOperationCount();
    tools::GenerateBook(options);
    return shared::disk::OperationCount();
  };
  const long long small = operationsFor(20, 10, "small");
  // Ten entries against three thousand: if records were written one by one, the second count would
  // grow with the book.
  EXPECT_EQ(operationsFor(2000, 3000, "large"), small);
  EXPECT_LT(small, 40);
}

TEST_F(GenbookTest, FillsBothFilesToTheirFullSize) {
  tools::GenbookOptions options;
  options.accounts = tools::MaxGeneratedAccounts;
  // More than the record numbers can hold, so the generator has to stop early, say so in
  // journalFull and report how many entries it stored.
  options.entries = 100000;
  const tools::GenbookResult result = tools::GenerateBook(options);
  EXPECT_TRUE(result.journalFull);
  EXPECT_LT(result.entries, options.entries);

  shared::AccountsFile accounts;
  accounts.Open(shared::AccountsFileName, shared::RecordFile::Mode::ReadOnly);
  EXPECT_EQ(accounts.ReadHeader().lastRecord, shared::MaxRecordNumber);
  shared::JournalFile journal;
  journal.Open(shared::JournalFileName, shared::RecordFile::Mode::ReadOnly);
  // Full: the entry that did not fit needed more records than were left.
  EXPECT_GT(journal.ReadHeader().lastRecord, shared::MaxRecordNumber - 40);

  const shared::BooksCheck report = tools::CheckBookFiles(".");
  EXPECT_TRUE(report.problems.empty()) << Joined(report.problems);
  EXPECT_EQ(report.entryCount, result.entries);
}

TEST_F(GenbookTest, ProgramWritesBooksAndNeverOverwritesThem) {
  auto run = RunTool("korvat-genbook", "--accounts 20 --entries 30 --seed 3 " + Dir());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.rfind("ACCOUNTS.DAT: 20 accounts, JOURNAL.DAT: 30 entries, ", 0), 0u)
      << run.out;
  const std::string accounts = tooltest::ReadBytes("ACCOUNTS.DAT");
  const std::string journal = tooltest::ReadBytes("JOURNAL.DAT");

  // Asks for other sizes than the first run, so an overwrite could not leave the bytes the same by
  // chance.
  run = RunTool("korvat-genbook", "--accounts 5 --entries 5 " + Dir() + " 2>/dev/null");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(tooltest::ReadBytes("ACCOUNTS.DAT"), accounts);
  EXPECT_EQ(tooltest::ReadBytes("JOURNAL.DAT"), journal);
  EXPECT_EQ(RunTool("korvat-check", Dir()).status, 0);
}

// Covers each option left out, counts below and above their range, text after a number, an unknown
// option and a percentage over 100. Each must be refused with status 2 and nothing on standard
// output.
TEST_F(GenbookTest, ProgramRefusesBadArguments) {
  const struct {
    std::string arguments;
    int status;
    std::string out;
  } cases[] = {
      {"--entries 5", 2, ""},
      {"--accounts 5", 2, ""},
      {"--accounts 0 --entries 5", 2, ""},
      {"--accounts 32767 --entries 5", 2, ""},
      {"--accounts 5x --entries 5", 2, ""},
      {"--accounts 5 --entries -1", 2, ""},
      {"--accounts 5 --entries 5 --colour", 2, ""},
      {"--accounts 5 --entries 5 --series 101", 2, ""},
      {"--accounts 5 --entries 5 /nonexistent/korvat-books", 2, ""},
      {"--version", 0, "korvat-genbook 1.20\n"},
  };
  for (const auto& c : cases) {
    const auto run = RunTool("korvat-genbook", c.arguments + " 2>/dev/null");
    EXPECT_EQ(run.status, c.status) << c.arguments;
    EXPECT_EQ(run.out, c.out) << c.arguments;
  }
  // The cases that name no directory would have written here, so a refusal has to come before a
  // file is created.
  EXPECT_FALSE(shared::FileExists("ACCOUNTS.DAT"));
  EXPECT_EQ(RunTool("korvat-genbook", "--help").status, 0);
}

}  // namespace
