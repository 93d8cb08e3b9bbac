// The real korvat2 in a pseudo-terminal, killed (SIGKILL) at many moments of a production run
// on a generated book: the next start puts the print files and the starting-values file back
// as they were before the run, says so, and leaves no working file. Ctrl-C typed during
// production does the same at once.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "crash_harness.h"
#include "pty_program.h"
#include "reports/report_run.h"
#include "run_support.h"
#include "tools/genbook.h"

namespace {

namespace fs = std::filesystem;
using crash_test::Files;

const std::string Program = std::string(KORVAT_BIN_DIR) + "/reports/korvat2";
// Every report of the whole journal, closing, the next period's file (BG010196.DAT).
const std::string Answers = "A\rKILLED\r01/01/80\rZ\r12/31/95\r\rY\rY\r";

class RunKillTest : public rtest::InTempDir {
 protected:
  void SetUp() override {
    rtest::InTempDir::SetUp();
    fs::create_directory("start");
    tools::GenbookOptions options;
    options.accounts = 500;
    options.entries = 3000;
    options.seed = 7;
    options.dir = "start";
    tools::GenerateBook(options);
    rtest::WriteBytes("start/JOURNAL.PRT", "AN EARLIER JOURNAL\r\n");
    rtest::WriteBytes("start/LEDGER.PRT", "");
    rtest::WriteBytes("start/BG010196.DAT", std::string(16, '\x02'));
  }

  static Files In(const std::string& dir) {
    const fs::path back = fs::current_path();
    fs::current_path(dir);
    Files files = crash_test::Snapshot();
    fs::current_path(back);
    return files;
  }
  static void Fresh(const std::string& dir) {
    fs::remove_all(dir);
    fs::copy("start", dir);
  }
  // Starts korvat2 in `dir` and types the notice's key and then `keys`.
  static std::unique_ptr<rtest::PtyProgram> Start(const std::string& dir, const std::string& keys) {
    auto program = std::make_unique<rtest::PtyProgram>(Program, fs::absolute(dir).string());
    EXPECT_TRUE(program->WaitFor("Press any key")) << program->Output();
    program->Type(" " + keys);
    return program;
  }
};

TEST_F(RunKillTest, KilledAnywhereInProductionTheNextStartPutsEverythingBack) {
  const Files start = In("start");
  // A run to the end, timed from the answers to the program's end.
  Fresh("after");
  const auto begun = std::chrono::steady_clock::now();
  auto whole = Start("after", Answers);
  ASSERT_EQ(whole->Wait(), 0);
  const auto runTime = std::chrono::steady_clock::now() - begun;
  const Files after = In("after");
  ASSERT_NE(after, start);

  int interrupted = 0;
  constexpr int Moments = 30;
  for (int i = 0; i < Moments; ++i) {
    const auto delay = runTime * i / (Moments - 6);  // the last ones fall after the end
    SCOPED_TRACE("killed after " +
                 std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(delay).count()) +
                 " us");
    Fresh("run");
    auto killed = Start("run", Answers);
    std::this_thread::sleep_for(delay);
    killed->Kill();
    killed->Wait();
    const bool midRun = fs::exists(std::string("run/") + reports::RunRollbackFileName);

    auto next = Start("run", "");
    ASSERT_TRUE(next->WaitFor("ALL (A)")) << next->Output();
    next->Type("\x1b");  // Esc in the report menu ends the program
    EXPECT_EQ(next->Wait(), 0);
    const bool said = next->Output().find(reports::RunUndoneText) != std::string::npos;

    const Files now = In("run");
    EXPECT_TRUE(now == start || now == after) << crash_test::Describe(now);
    for (const char* name : {"A1.TEM", "J.TEM", "JRL.TEM", "REPORTS.RBK", "REPORTS.NEW",
                             "REPORTS.OLD"})
      EXPECT_FALSE(now.count(name)) << name;
    if (midRun) {
      ++interrupted;
      EXPECT_EQ(now, start);
    }
    // Only a whole rollback file is worth a word.
    if (said) {
      EXPECT_TRUE(midRun);
    }
  }
  EXPECT_GT(interrupted, 0) << "no kill fell inside the run";
}

// korvat2 --run stops on SIGINT (Ctrl-C at its terminal) at its next keyboard check, puts the
// files back itself and ends with 130.
TEST_F(RunKillTest, SigintStopsARunWithoutTheDialogWithEveryFileAsBefore) {
  const Files start = In("start");
  const std::vector<std::string> args = {"--run", "--reports", "A", "--title", "KILLED",
                                         "--begin", "01/01/80", "--end", "12/31/95", "--close",
                                         "y", "--from-zero"};
  Fresh("after");
  const auto begun = std::chrono::steady_clock::now();
  rtest::PtyProgram whole(Program, fs::absolute("after").string(), args);
  ASSERT_EQ(whole.Wait(), 0) << whole.Output();
  const auto runTime = std::chrono::steady_clock::now() - begun;
  const Files after = In("after");
  int stopped = 0;
  for (int i = 0; i < 12; ++i) {
    Fresh("run");
    rtest::PtyProgram run(Program, fs::absolute("run").string(), args);
    std::this_thread::sleep_for(runTime * i / 10);
    run.Signal(SIGINT);
    const std::optional<int> status = run.Wait();
    ASSERT_TRUE(status.has_value());
    const Files now = In("run");
    if (*status == 0) {
      EXPECT_EQ(now, after);
    } else {
      EXPECT_EQ(*status, 130) << run.Output();
      EXPECT_EQ(now, start) << crash_test::Describe(now);
      ++stopped;
    }
  }
  EXPECT_GT(stopped, 0);
}

TEST_F(RunKillTest, CtrlCTypedDuringProductionEndsTheRunWithEveryFileAsBefore) {
  const Files start = In("start");
  Fresh("run");
  auto run = Start("run", Answers + "\x03");
  ASSERT_TRUE(run->WaitFor("** BREAK **")) << run->Output();
  EXPECT_EQ(run->Wait(), 0);
  EXPECT_EQ(In("run"), start);
}

}  // namespace
