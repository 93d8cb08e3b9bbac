// korvat-import, the program: books only into a directory without books, under the books'
// lock, all or nothing; a refusal, a full disk or a crash leave nothing half-made.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "book_fixture.h"
#include "crash_harness.h"
#include "shared/books_lock.h"
#include "shared/disk.h"
#include "shared/invariants.h"
#include "tools/book_check.h"
#include "tools/export.h"
#include "tools/import.h"

namespace {

using tooltest::RunTool;

class ImportDirectoryTest : public tooltest::TempDirTest {
 protected:
  // The small book exported into books.journal; the books themselves in "small".
  void SetUp() override {
    TempDirTest::SetUp();
    std::filesystem::create_directory("small");
    std::filesystem::current_path("small");
    tooltest::WriteSmallBook();
    std::filesystem::current_path("..");
    text_ = tools::ExportBooksText("small", {tools::ExportFormat::Hledger, 1900}, 20260101);
    std::ofstream("books.journal") << text_;
    std::filesystem::create_directory("target");
  }
  std::string text_;
};

TEST_F(ImportDirectoryTest, ImportsIntoTheDirectoryGivenOrTheCurrentOne) {
  auto run = RunTool("korvat-import", "books.journal target");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "ACCOUNTS.DAT: 7 accounts, JOURNAL.DAT: 3 entries, 1 deleted\n");
  EXPECT_EQ(tooltest::ReadBytes("target/ACCOUNTS.DAT"), tooltest::ReadBytes("small/ACCOUNTS.DAT"));
  EXPECT_EQ(RunTool("korvat-export", "--century 1900 target").out, text_);

  // From standard input, the CSV, into the current directory.
  std::filesystem::create_directory("here");
  run = RunTool("korvat-export", "--format csv small | (cd here && " + std::string(KORVAT_BIN_DIR) +
                                     "/tools/korvat-import --format csv -)");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(RunTool("korvat-export", "--century 1900 here").out, text_);
  EXPECT_EQ(RunTool("korvat-check", "here").status, 0);
}

TEST_F(ImportDirectoryTest, RefusedTextLeavesTheDirectoryAsItWas) {
  std::ofstream("bad.journal") << "account CASH  ; kind: CA\n\n2024-01-01 * Sale\n    CASH  1\n";
  const auto run = RunTool("korvat-import", "bad.journal target 2>&1");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "korvat-import: bad.journal:3: a status mark (* or !): the books keep none; nothing "
            "was written\n");
  EXPECT_TRUE(std::filesystem::is_empty("target"));
}

TEST_F(ImportDirectoryTest, ADirectoryHoldingBooksIsRefusedUntouched) {
  for (const char* name : {"ACCOUNTS.DAT", "JOURNAL.DAT", "ACCOUNTS.RBK", "JOURNAL.RBK"}) {
    std::filesystem::remove_all("target");
    std::filesystem::create_directory("target");
    std::ofstream("target/" + std::string(name)) << "kept";
    const auto run = RunTool("korvat-import", "books.journal target 2>&1");
    EXPECT_EQ(run.status, 1) << name;
    EXPECT_EQ(run.out, "korvat-import: target holds " + std::string(name) +
                           " already: books are imported only into a directory without books; "
                           "nothing was written\n");
    std::filesystem::current_path("target");
    EXPECT_EQ(crash_test::Snapshot(), (crash_test::Files{{name, {'k', 'e', 'p', 't'}}})) << name;
    std::filesystem::current_path("..");
  }
}

TEST_F(ImportDirectoryTest, BooksInUseByAnotherProgramAreLeftAlone) {
  shared::BooksLock korvat1;
  ASSERT_TRUE(korvat1.TryLock("target", shared::BooksLock::Kind::Exclusive));
  const auto run = RunTool("korvat-import", "books.journal target 2>&1");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out,
            "korvat-import: the books in target are in use by another program; "
            "nothing was written\n");
  EXPECT_TRUE(std::filesystem::is_empty("target"));
}

TEST_F(ImportDirectoryTest, UsageErrorsGiveStatus2) {
  const struct {
    std::string arguments;
    int status;
    std::string out;
  } cases[] = {
      {"", 2, ""},
      {"--format xml books.journal target", 2, ""},
      {"--bogus books.journal target", 2, ""},
      {"books.journal target other", 2, ""},
      {"books.journal /nonexistent/korvat-books", 2, ""},
      {"missing.journal target", 2, ""},
      {"- target < .", 2, ""},          // standard input that cannot be read
      {"- target < /dev/null", 1, ""},  // an empty text: no books
      {"--version", 0, "korvat-import 1.20\n"},
  };
  for (const auto& c : cases) {
    const auto run = RunTool("korvat-import", c.arguments + " 2>/dev/null");
    EXPECT_EQ(run.status, c.status) << c.arguments;
    EXPECT_EQ(run.out, c.out) << c.arguments;
  }
  EXPECT_TRUE(std::filesystem::is_empty("target"));
  const auto help = RunTool("korvat-import", "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: korvat-import [--format hledger|csv] FILE [DIR]\n", 0), 0u)
      << help.out;
}

// A disk that is full at any one operation: the import says so and the directory is empty
// again.
TEST_F(ImportDirectoryTest, AFullDiskLeavesNothing) {
  std::filesystem::current_path("target");
  const crash_test::Outcome outcome = crash_test::EveryFullDiskPoint(
      {}, [&] { tools::ImportIntoDirectory(text_, tools::ImportFormat::Hledger, "."); });
  EXPECT_GT(outcome.endedBefore, 5);
}

// The machine stops at any one operation; the next start of korvat1 or korvat2 undoes the
// change of the file being written. Each file is then absent, empty or whole, and the chart is
// whole only beside a whole journal (the journal, written first, may stand without its chart
// when the stop came between the two files: books that every program refuses).
TEST_F(ImportDirectoryTest, ACrashLeavesNothingHalfMade) {
  std::filesystem::current_path("target");
  tools::ImportIntoDirectory(text_, tools::ImportFormat::Hledger, ".");
  const crash_test::Files whole = crash_test::Snapshot();
  ASSERT_EQ(whole.size(), 2u);
  for (int k = 0;; ++k) {
    SCOPED_TRACE("the disk stops after operation " + std::to_string(k));
    crash_test::Put({});
    shared::disk::FailAfter(k);
    bool completed = true;
    try {
      tools::ImportIntoDirectory(text_, tools::ImportFormat::Hledger, ".");
    } catch (const shared::FileError&) {
      completed = false;
    }
    shared::disk::FailAfter(-1);
    crash_test::Restart();
    const crash_test::Files now = crash_test::Snapshot();
    auto state = [&](const std::string& name) {
      const auto it = now.find(name);
      if (it == now.end() || it->second.empty()) return 0;  // nothing
      return it->second == whole.at(name) ? 2 : 1;          // whole, or half-made
    };
    EXPECT_EQ(now.size(),
              static_cast<std::size_t>(now.count("ACCOUNTS.DAT") + now.count("JOURNAL.DAT")))
        << crash_test::Describe(now);
    EXPECT_NE(state("ACCOUNTS.DAT"), 1) << crash_test::Describe(now);
    EXPECT_NE(state("JOURNAL.DAT"), 1) << crash_test::Describe(now);
    if (state("ACCOUNTS.DAT") == 2) {
      EXPECT_EQ(state("JOURNAL.DAT"), 2);
    }
    if (state("JOURNAL.DAT") == 2 && state("ACCOUNTS.DAT") != 2) {
      const shared::BooksCheck check =
          shared::CheckBooks(shared::disk::ReadFile("ACCOUNTS.DAT", 1LL << 30).value_or(shared::Bytes{}),
                             now.at("JOURNAL.DAT"), shared::CheckDepth::Opening);
      EXPECT_FALSE(check.problems.empty()) << "a journal without its chart must be refused";
    }
    if (completed) {
      EXPECT_EQ(now, whole);
      break;
    }
    ASSERT_LT(k, 1000) << "the import never completed";
  }
}

}  // namespace
