// A whole KORVAT2 run, closing included, reads the books and never writes them: ACCOUNTS.DAT
// and JOURNAL.DAT keep every byte, and the books still pass every soundness check.
#include <gtest/gtest.h>

#include <string>

#include "run_support.h"
#include "tools/book_check.h"
#include "tools/genbook.h"
#include "tools/tool_common.h"

namespace {

class ReportsLeaveBooksSound : public rtest::InTempDir,
                               public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(ReportsLeaveBooksSound, FullRunWithClosingChangesNoByteOfTheBooks) {
  tools::GenbookOptions options;
  options.seed = GetParam();
  options.accounts = 60;
  options.entries = 400;
  ASSERT_EQ(tools::GenerateBook(options).entries, 400);
  const shared::BooksCheck before = tools::CheckBookFiles(".");
  ASSERT_TRUE(before.problems.empty()) << before.problems.front();
  const std::string accounts = rtest::ReadBytes(shared::AccountsFileName);
  const std::string journal = rtest::ReadBytes(shared::JournalFileName);

  rtest::ProgramRun run;
  run.con.Type(rtest::Dialog("A\r", "03/01/80\rZ", "11/30/80", "SOUND", "\r", "Y\r", "Y\r"));
  run.Go();
  ASSERT_FALSE(run.scriptEnded) << run.Row(4);
  ASSERT_EQ(run.status, 0) << run.Row(1);
  EXPECT_EQ(tools::TrimRight(run.Row(11)), "FINANCIAL REPORTS COMPLETED");
  // The run did close: the closing entries are in the journal report.
  EXPECT_NE(rtest::ReadBytes("JOURNAL.PRT").find("CLOSE REVENUE ACCOUNTS"), std::string::npos);
  EXPECT_TRUE(rtest::Exists("BG120180.DAT"));

  EXPECT_EQ(rtest::ReadBytes(shared::AccountsFileName), accounts);
  EXPECT_EQ(rtest::ReadBytes(shared::JournalFileName), journal);
  const shared::BooksCheck after = tools::CheckBookFiles(".");
  EXPECT_TRUE(after.problems.empty()) << tools::CheckSummary(after);
  EXPECT_EQ(after.entryCount, 400);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReportsLeaveBooksSound, ::testing::Values(5u, 77u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
