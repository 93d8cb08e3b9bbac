// korvat1 checks the books before it trusts them: a damaged file of any kind is refused with a
// message naming the file and what is wrong, the program ends, and no file is created or
// changed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "books/korvat1.h"
#include "console/test_console.h"
#include "crash_harness.h"
#include "shared/accounts.h"
#include "shared/invariants.h"
#include "shared/journal.h"
#include "support/book.h"
#include "support/temp_dir.h"

namespace {

// A chart of two accounts and a journal of 50 entries.
crash_test::Files SoundBooks() {
  support::Book book;
  shared::AccountsFile accounts;
  accounts.Open();
  // The file's first record is its header, and one more account is there besides these two, which
  // is why the truncation case below expects lastRecord to be 4.
  const int cash = accounts.AddAccount("CASH", "CA", "Cash", ' ', 0, 0);
  const int sale = accounts.AddAccount("SALE", "RV", "Sales", ' ', 0, 0);
  shared::JournalFile journal;
  journal.Open();
  // One Change spans all 50 entries and is committed once, before the snapshot is taken.
  shared::Change change(journal.File());
  int lastStored = 0;
  for (int i = 0; i < 50; ++i) {
    shared::StoreInput in;
    // Dates are yymmdd numbers from 870101 to 870128. At i = 28 they start over, so 22 of them
    // occur twice and the entries are not stored in date order.
    in.date = 870101 + i % 28;
    in.lines = {{cash, 'D', "1", ""}, {sale, 'C', "1", ""}};
    in.lineCount = 2;
    in.debitCount = in.creditCount = 1;
    journal.StoreEntry(in, lastStored);
  }
  change.Commit();
  return crash_test::Snapshot();
}

// Writes a 16-bit word low byte first at a byte offset counted from 0: 400 becomes 0x90, 0x01. The
// file must already hold both bytes, since nothing here extends it.
void SetWord(std::vector<unsigned char>& file, int offset, int value) {
  file[static_cast<std::size_t>(offset)] = static_cast<unsigned char>(value & 0xff);
  file[static_cast<std::size_t>(offset) + 1] = static_cast<unsigned char>((value >> 8) & 0xff);
}

TEST(DamagedBooks, AreRefusedNamingTheFileAndLeftAsTheyAre) {
  const struct {
    const char* name;
    std::function<void(crash_test::Files&)> damage;
    const char* message;  // the start of the first row
  } cases[] = {
      {"a journal header beyond the file's end",
       [](crash_test::Files& f) { SetWord(f["JOURNAL.DAT"], 0, 400); },
       "JOURNAL.DAT record 1: lastRecord is 400, but the file holds only"},
      {"a last entry beyond the file",
       [](crash_test::Files& f) { SetWord(f["JOURNAL.DAT"], 2, 9000); },
       "JOURNAL.DAT record 1: lastEntry"},
      {"a truncated ACCOUNTS.DAT",
       [](crash_test::Files& f) { f["ACCOUNTS.DAT"].resize(46 * 3); },
       "ACCOUNTS.DAT record 1: lastRecord is 4, but the file holds only 3 records"},
      {"ACCOUNTS.DAT not a whole number of records",
       [](crash_test::Files& f) { f["ACCOUNTS.DAT"].push_back(0); },
       "ACCOUNTS.DAT: file length"},
      {"a 0-byte ACCOUNTS.DAT beside a journal of entries",
       [](crash_test::Files& f) { f["ACCOUNTS.DAT"].clear(); },
       "ACCOUNTS.DAT"},
      {"no ACCOUNTS.DAT beside a journal of entries",
       [](crash_test::Files& f) { f.erase("ACCOUNTS.DAT"); },
       "ACCOUNTS.DAT"},
      {"a journal header that counts nothing over 50 entries",
       [](crash_test::Files& f) { SetWord(f["JOURNAL.DAT"], 0, 0); },
       "JOURNAL.DAT record 1: lastRecord is 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the books are built, so each case starts in a directory of its own and no
    // damage carries over.
    support::InTempDir dir;
    crash_test::Files books = SoundBooks();
    // The damage is done to the copy in memory; Put then brings it to the disk.
    c.damage(books);
    crash_test::Put(books);
    console::TestConsole con;
    con.SetPollTakesKeys(false);
    con.Type(" ");
    console::Screen screen(con);
    EXPECT_EQ(books::RunKorvat1(screen), 1);
    // The whole problem, over as many rows as it takes, then the advice on the next row.
    const std::string problem =
        shared::CheckBooks(books.count("ACCOUNTS.DAT") ? books.at("ACCOUNTS.DAT") : shared::Bytes{},
                           books.at("JOURNAL.DAT"), shared::CheckDepth::Opening)
            .problems.at(0);
    // The table's text is matched as a prefix, so the expected message does not rest on CheckBooks
    // alone.
    EXPECT_EQ(problem.rfind(c.message, 0), 0u) << problem;
    // Rounds up to whole rows of 80: 80 characters take one row, 81 take two.
    const int rows = static_cast<int>(problem.size() + 79) / 80;
    std::string shown;
    for (int r = 1; r <= rows; ++r) shown += screen.RowText(r);
    // The cut drops the blanks that pad the last row.
    EXPECT_EQ(shown.substr(0, problem.size()), problem);
    EXPECT_EQ(screen.RowText(rows + 1).rfind("The books were left as they are", 0), 0u)
        << screen.RowText(rows + 1);
    // A file created by the run would show up here too, as in the case where ACCOUNTS.DAT is
    // absent.
    EXPECT_EQ(crash_test::Snapshot(), books);
  }
}

}  // namespace
