// korvat-import: the books korvat-export writes come back as the same books: the same export,
// the same accounts file, the same journal but for what deleted entries held, and the same
// reports from korvat2.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "book_fixture.h"
#include "e2e/tmux_harness.h"
#include "shared/accounts.h"
#include "shared/invariants.h"
#include "shared/journal.h"
#include "tools/book_check.h"
#include "tools/export.h"
#include "tools/genbook.h"
#include "tools/import.h"

namespace {

using tooltest::Line;
using tooltest::Pad;
using tooltest::ReadBytes;

class ImportRoundTripTest : public tooltest::TempDirTest {};

struct Format {
  tools::ExportFormat exported;
  tools::ImportFormat imported;
  const char* name;
};
const Format Formats[] = {{tools::ExportFormat::Hledger, tools::ImportFormat::Hledger, "hledger"},
                          {tools::ExportFormat::Csv, tools::ImportFormat::Csv, "csv"}};

std::string Export(const std::string& dir, tools::ExportFormat format) {
  return tools::ExportBooksText(dir, {format, 1900}, 20260101);
}

// The journal of `copy` holds the bytes of `original` in every record up to lastRecord, but
// for the lines and comments of deleted entries (their headers included: same size, same
// place, same date).
void ExpectSameJournal(const std::string& original, const std::string& copy) {
  shared::JournalFile journal;
  journal.Open(original + "/JOURNAL.DAT", shared::RecordFile::Mode::ReadOnly);
  const int last = journal.ReadHeader().lastRecord;
  std::vector<bool> free(static_cast<std::size_t>(std::max(last, 1)) + 1, false);
  for (int h = 2; h <= last;) {
    const auto header = journal.ReadEntryHeader(h);
    const int size =
        shared::EntryRecordCount(header.debitCount + header.creditCount, header.commentCount);
    if (header.IsDeleted()) {
      for (int r = h + 1; r < h + size; ++r) free[static_cast<std::size_t>(r)] = true;
    }
    h += size;
  }
  const std::string before = ReadBytes(original + "/JOURNAL.DAT");
  const std::string after = ReadBytes(copy + "/JOURNAL.DAT");
  const std::size_t used = static_cast<std::size_t>(std::max(last, 2)) * 18;
  ASSERT_EQ(after.size(), used);
  ASSERT_GE(before.size(), used);
  for (int r = 1; r * 18 <= static_cast<int>(used); ++r) {
    if (free[static_cast<std::size_t>(r)]) continue;
    EXPECT_EQ(after.substr(static_cast<std::size_t>(r - 1) * 18, 18),
              before.substr(static_cast<std::size_t>(r - 1) * 18, 18))
        << "JOURNAL.DAT record " << r;
  }
}

// Export, import into a new directory, export again; returns the copy's directory.
void ExpectRoundTrip(const std::string& original, const Format& format) {
  SCOPED_TRACE(format.name);
  const std::string copy = original + "-" + format.name;
  std::filesystem::create_directory(copy);
  const std::string text = Export(original, format.exported);
  tools::ImportIntoDirectory(text, format.imported, copy);
  EXPECT_EQ(Export(copy, format.exported), text);
  const shared::BooksCheck check = tools::CheckBookFiles(copy);
  EXPECT_TRUE(check.problems.empty()) << check.problems.front();
  EXPECT_EQ(ReadBytes(copy + "/ACCOUNTS.DAT"), ReadBytes(original + "/ACCOUNTS.DAT"));
  ExpectSameJournal(original, copy);
}

TEST_F(ImportRoundTripTest, GeneratedBooksOfEverySizeComeBackTheSame) {
  const struct {
    int accounts, entries;
    std::uint32_t seed;
    int seriesPercent;
  } cases[] = {
      {1, 0, 1, 0},       {1, 3, 2, 0},
      {14, 5, 3, 0},      {60, 400, 4, 20},
      {300, 1500, 5, 10}, {tools::MaxGeneratedAccounts, 100000, 6, 10},  // both files full
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.accounts) + " accounts, " + std::to_string(c.entries) +
                 " entries");
    tools::GenbookOptions options;
    options.accounts = c.accounts;
    options.entries = c.entries;
    options.seed = c.seed;
    options.seriesPercent = c.seriesPercent;
    options.dir = "books-" + std::to_string(c.seed);
    std::filesystem::create_directory(options.dir);
    const tools::GenbookResult generated = tools::GenerateBook(options);
    if (c.entries >= 400) {
      EXPECT_GT(generated.deleted, 0);
    }
    for (const Format& format : Formats) ExpectRoundTrip(options.dir, format);
  }
}

// What only korvat1's changes make: the retained-earnings account renamed and made a member of
// a group added after it, a member whose group was added after it, a contra account whose
// reference was added after it, a journal emptied by deleting its only entry (policy word 0)
// and filled again, a series, a negative debit, a credit of 0, comments with leading blanks
// and a ";", a deleted first entry.
void WriteChangedBook() {
  shared::AccountsFile accounts;
  accounts.Open();
  accounts.InitialiseIfNew();
  const int cash = accounts.AddAccount("CASH", "CA", Pad("Cash", 30), ' ', 0, 0);   // 3
  const int bank = accounts.AddAccount("BANK", "CA", Pad(" Bank", 30), ' ', 0, 0);  // 4
  const int sale = accounts.AddAccountWithLinks("SALE", "RV", Pad("Sales", 30), ' ', 0, 0);
  const int allw = accounts.AddAccountWithLinks("ALLW", "CN", Pad("Allowances", 30), ' ', 0, sale);
  const int ownr = accounts.AddAccount("OWNR", "OE", Pad("Owner", 30), '*', 0, 0);  // 7
  const int fees = accounts.AddAccount("FEES", "RV", Pad("Fees", 30), ' ', 0, 0);   // 8
  const int bnks = accounts.AddAccount("BNKS", "CA", Pad("Banks", 30), '*', 0, 0);  // 9
  auto modify = [&](int record, auto change) {
    shared::AccountRecord a = accounts.ReadAccount(record);
    change(a);
    accounts.WriteAccount(record, a);
  };
  // ALLW now reduces FEES; BANK joins BNKS; RETE, renamed REST (its place in the chain stays),
  // joins OWNR: what the account form's modify writes.
  modify(allw,
         [&](shared::AccountRecord& a) { a.referenceLink = static_cast<std::int16_t>(fees); });
  modify(fees,
         [&](shared::AccountRecord& a) { a.referenceLink = static_cast<std::int16_t>(allw); });
  modify(sale, [](shared::AccountRecord& a) { a.referenceLink = 0; });
  modify(bank, [&](shared::AccountRecord& a) {
    a.groupMark = '#';
    a.groupLink = static_cast<std::int16_t>(bnks);
  });
  modify(bnks, [](shared::AccountRecord& a) { a.groupLink = 1; });
  modify(2, [&](shared::AccountRecord& a) {
    a.code = "REST";
    a.description = Pad("Profit kept", 30);
    a.groupMark = '#';
    a.groupLink = static_cast<std::int16_t>(ownr);
  });
  modify(ownr, [](shared::AccountRecord& a) { a.groupLink = 1; });

  shared::JournalFile journal;
  journal.Open();
  journal.InitialiseEmpty(1);
  std::vector<shared::StoreLine> many;
  for (int i = 0; i < 14; ++i) many.push_back(Line(cash, 'D', "1"));
  many.push_back(Line(sale, 'C', "14"));
  journal.UnlinkEntry(tooltest::Store(journal, 850101, many, {"Gone"}));  // empty: policy 0
  const int first = tooltest::Store(
      journal, 850301, {Line(cash, 'D', "100"), Line(sale, 'C', "100")}, {"Deleted later"});
  tooltest::Store(journal, 850115, {Line(bank, 'D', "-5", "44"), Line(fees, 'C', "-5")},
                  {"  Opening; cash"});
  tooltest::Store(journal, 850301, {Line(sale, 'C', "0"), Line(allw, 'D', "0", "12")},
                  {"First", "", "Third"});
  // A monthly series from 02/01/85: its 03/01/85 copy goes after both entries of that date.
  shared::StoreInput series;
  series.lines = {Line(fees, 'C', "7.5"), Line(cash, 'D', "7.50")};
  series.lineCount = 2;
  series.debitCount = series.creditCount = 1;
  series.comments = {Pad("Monthly fee", 30)};
  series.commentLines = 1;
  int lastStored = 0;
  for (long date : {850201L, 850301L, 850401L}) {
    series.date = static_cast<double>(date);
    series.mode = date == 850201 ? shared::SearchMode::FF : shared::SearchMode::MF;
    journal.StoreEntry(series, lastStored);
  }
  journal.UnlinkEntry(first);
}

TEST_F(ImportRoundTripTest, BooksMadeByKorvat1sChangesComeBackTheSame) {
  std::filesystem::create_directory("changed");
  std::filesystem::current_path("changed");
  WriteChangedBook();
  std::filesystem::current_path("..");
  const shared::BooksCheck original = tools::CheckBookFiles("changed");
  ASSERT_TRUE(original.problems.empty()) << original.problems.front();
  const std::string text = Export("changed", tools::ExportFormat::Hledger);
  EXPECT_NE(text.find("; deletion policy: 0 "), std::string::npos) << text;
  EXPECT_NE(
      text.find(
          "account REST\n    ; Profit kept\n    ; kind: OE, type: E, record: 2, group: OWNR\n"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("    ;   Opening; cash\n"), std::string::npos) << text;
  for (const Format& format : Formats) ExpectRoundTrip("changed", format);
}

// korvat2 prints every report, the closing entries and the next period's starting values from
// the imported books exactly as from the original ones. The runs go side by side, each in a
// terminal of its own.
TEST_F(ImportRoundTripTest, Korvat2PrintsTheSameReportsFromTheImportedBooks) {
  if (!e2e::TmuxAvailable()) GTEST_SKIP() << "no tmux";
  tools::GenbookOptions options;
  options.accounts = 40;
  options.entries = 120;
  options.seed = 12;
  options.seriesPercent = 20;
  options.dir = Dir() + "/books";
  std::filesystem::create_directory(options.dir);
  ASSERT_GT(tools::GenerateBook(options).deleted, 0);
  std::vector<std::string> dirs = {options.dir};
  for (const Format& format : Formats) {
    const std::string copy = options.dir + "-" + format.name;
    std::filesystem::create_directory(copy);
    tools::ImportIntoDirectory(Export(options.dir, format.exported), format.imported, copy);
    dirs.push_back(copy);
  }
  std::vector<std::unique_ptr<e2e::TmuxSession>> runs;
  for (const std::string& dir : dirs)
    runs.push_back(
        std::make_unique<e2e::TmuxSession>(std::string(KORVAT_BIN_DIR) + "/reports/korvat2", dir));
  const struct {
    const char* question;
    const char* answer;
  } dialog[] = {{"ALL (A)", "A"},
                {"TITLE : ", "IMPORTED"},
                {"BEGIN DATE : ", "01/01/80"},
                {"REQUIRED FOR STARTING ACCOUNT VALUES", "Z"},
                {"END DATE : ", "12/31/85"},
                {"LINE PER PAGE : ", ""},
                {"CLOSE EXPENSE AND REVENUE ACCOUNTS", "Y"},
                {"CREATE FILE WITH STARTING VALUES", "Y"}};
  for (auto& t : runs) {
    ASSERT_TRUE(t->WaitForText("Press any key to continue")) << t->Dump();
    t->Type(" ");
  }
  for (const auto& step : dialog) {
    for (auto& t : runs) {
      ASSERT_TRUE(t->WaitForText(step.question)) << t->Dump();
      t->Type(step.answer);
      t->Key("Enter");
    }
  }
  for (auto& t : runs) ASSERT_EQ(t->WaitForExit(120000), 0) << t->Dump();
  for (const char* report :
       {"JOURNAL.PRT", "INCOME.PRT", "BALANCE.PRT", "LEDGER.PRT", "BG010186.DAT"}) {
    const std::string printed = ReadBytes(dirs[0] + "/" + report);
    EXPECT_FALSE(printed.empty()) << report;
    for (std::size_t i = 1; i < dirs.size(); ++i)
      EXPECT_EQ(ReadBytes(dirs[i] + "/" + report), printed) << report << " of " << dirs[i];
  }
}

}  // namespace
