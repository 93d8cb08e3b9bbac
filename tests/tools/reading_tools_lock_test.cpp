// korvat-check and korvat-export read the books under the shared books' lock: books held by a
// program that changes them, or holding a change that was broken off, are left alone.
#include <gtest/gtest.h>

#include <string>

#include "book_fixture.h"
#include "shared/books_lock.h"
#include "shared/record_file.h"

namespace {

using tooltest::RunTool;

// Runs the two reading tools against books whose lock or rollback file the test itself has put in
// place. SetUp keeps the bytes of both files, so that a test can show afterwards that a refused
// run changed nothing.
class ReadingToolsLockTest : public tooltest::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    tooltest::WriteSmallBook();
    accounts_ = tooltest::ReadBytes("ACCOUNTS.DAT");
    journal_ = tooltest::ReadBytes("JOURNAL.DAT");
  }
  void ExpectBooksUntouched() const {
    EXPECT_EQ(tooltest::ReadBytes("ACCOUNTS.DAT"), accounts_);
    EXPECT_EQ(tooltest::ReadBytes("JOURNAL.DAT"), journal_);
  }

 private:
  std::string accounts_, journal_;
};

// Each refusal message ends in words of the tool's own, held in the third field. The arguments
// keep a trailing blank because the directory is appended to them directly.
const struct {
  const char* program;
  const char* arguments;
  const char* undone;
} Tools[] = {
    {"korvat-check", "", "nothing was checked"},
    {"korvat-export", "", "nothing was written"},
    {"korvat-export", "--format csv ", "nothing was written"},
};

TEST_F(ReadingToolsLockTest, BooksHeldExclusivelyAreInUse) {
  shared::BooksLock writer;
  // Taken by this process while the tools run as separate ones. ASSERT ends the test here on
  // failure, since without the lock the refusals below could not occur.
  ASSERT_TRUE(writer.TryLock(Dir(), shared::BooksLock::Kind::Exclusive));
  for (const auto& tool : Tools) {
    const auto run = RunTool(tool.program, std::string(tool.arguments) + Dir() + " 2>&1");
    EXPECT_EQ(run.status, 2) << tool.program;
    EXPECT_EQ(run.out, std::string(tool.program) + ": the books in " + Dir() +
                           " are in use by another program; " + tool.undone + "\n");
  }
  // The current directory is named as such.
  const auto here = RunTool("korvat-check", "2>&1");
  EXPECT_EQ(here.out,
            "korvat-check: the books in the current directory are in use by another program; "
            "nothing was checked\n");
  ExpectBooksUntouched();
}

TEST_F(ReadingToolsLockTest, AnotherReaderDoesNotStopThem) {
  shared::BooksLock reader;
  ASSERT_TRUE(reader.TryLock(Dir(), shared::BooksLock::Kind::Shared));
  for (const auto& tool : Tools) {
    EXPECT_EQ(RunTool(tool.program, std::string(tool.arguments) + Dir()).status, 0) << tool.program;
  }
  // While the tools read, a program that changes the books cannot start.
  shared::BooksLock writer;
  // The shared lock above is still held and stands for a tool at work. TryLock reports failure at
  // once instead of waiting for it.
  EXPECT_FALSE(writer.TryLock(Dir(), shared::BooksLock::Kind::Exclusive));
}

TEST_F(ReadingToolsLockTest, AnInterruptedChangeStopsThemAndStaysForKorvat1) {
  // A rollback file for either data file is enough to stop the tools, so each is tried alone.
  for (const char* data : {"ACCOUNTS.DAT", "JOURNAL.DAT"}) {
    const std::string rollback = shared::RollbackFileName(data);
    { std::ofstream(rollback) << "old records"; }
    for (const auto& tool : Tools) {
      const auto run = RunTool(tool.program, std::string(tool.arguments) + Dir() + " 2>&1");
      EXPECT_EQ(run.status, 2) << tool.program << " " << rollback;
      EXPECT_EQ(run.out, std::string(tool.program) + ": the books in " + Dir() +
                             " hold an interrupted change, which the next start of korvat1 or "
                             "korvat2 undoes; " +
                             tool.undone + "\n");
    }
    // Undoing the change is left to the programs that write the books; the readers must leave the
    // rollback file in place with its content.
    EXPECT_EQ(tooltest::ReadBytes(rollback), "old records");
    ExpectBooksUntouched();
    // Removed so that the next round meets only the other file's rollback.
    shared::DeleteFile(rollback);
  }
}

}  // namespace
