// korvat2 --run: the same files as the dialog with the same answers, byte for byte, for every
// choice of reports, closing and next period's file; every answer the screens would not take
// refused with their text and status 2; the books' directory; the progress only on a terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "crash_harness.h"
#include "pty_program.h"
#include "run_support.h"
#include "shared/books_lock.h"
#include "tools/genbook.h"

namespace {

namespace fs = std::filesystem;
using crash_test::Files;

// KORVAT_BIN_DIR has to be an absolute path: by the time execv uses this name, the fixture has
// moved into a temporary directory, where a relative one would lead nowhere.
const std::string Program = std::string(KORVAT_BIN_DIR) + "/reports/korvat2";

// Status stays -1 if no pipe could be made, so a run that never started matches neither success
// nor an expected refusal.
struct Ended {
  int status = -1;
  std::string out, err;
};

// The real program with `args`, standard input from /dev/null, in the current directory.
Ended Korvat2(const std::vector<std::string>& args) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    // With /dev/null as standard input, a program that wrongly waits for a key reads end of file
    // at once instead of hanging the test.
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    // execv wants pointers to non-const char but does not change the strings. Program and args
    // both outlive the call, so no copies are needed.
    std::vector<char*> argv{const_cast<char*>(Program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(Program.c_str(), argv.data());
    // Reached only when execv fails. _exit leaves out the exit handlers and buffered output
    // inherited from the test process, and 127 is the shell's code for a command that could not be
    // run.
    _exit(127);
  }
  // The parent must give up its own write ends, or read would never report end of file and the
  // loop below would not finish.
  close(out[1]);
  close(err[1]);
  Ended ended;
  for (auto [fd, text] : {std::pair{out[0], &ended.out}, {err[0], &ended.err}}) {
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
      text->append(buffer, static_cast<std::size_t>(n));
    close(fd);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // An exit code is passed on as it is; death by a signal becomes 128 plus its number, so a
  // segmentation fault (11) gives 139 and cannot be taken for the program's own 1 or 2.
  ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return ended;
}

// Snapshot takes the current directory, so this steps into dir and back again. The result is keyed
// by file name, and comparing two of them compares both the names and the contents.
Files In(const std::string& dir) {
  const fs::path back = fs::current_path();
  fs::current_path(dir);
  Files files = crash_test::Snapshot();
  fs::current_path(back);
  return files;
}

// Gives each test its own generated books in "books", below the temporary directory. The seed is
// fixed, so dates and messages expected below can rely on the same entries every time.
class RunWithoutDialog : public rtest::InTempDir {
 protected:
  void SetUp() override {
    // The base has to come first: it makes and enters the temporary directory in which the
    // relative name "books" is then created.
    rtest::InTempDir::SetUp();
    fs::create_directory("books");
    tools::GenbookOptions options;
    options.accounts = 60;
    options.entries = 400;
    options.seed = 5;
    options.dir = "books";
    tools::GenerateBook(options);
  }
};

// Runs the dialog in this process and --run in a child on equal copies of the books, then compares
// everything the two directories hold.
TEST_F(RunWithoutDialog, WritesWhatTheDialogWritesForEveryChoice) {
  const char* const letters = "JBIL";
  int compared = 0;
  // Each bit of mask picks one letter, bit 0 being J. Mask 5 is binary 0101, giving reports "JI"
  // and menu keys "J\rI\r". Mask 0 is left out because a run without a report is refused.
  for (int mask = 1; mask <= 15; ++mask) {
    std::string reports, menu;
    for (int bit = 0; bit < 4; ++bit) {
      if ((mask >> bit & 1) == 0) continue;
      reports += letters[bit];
      menu += std::string(1, letters[bit]) + "\r";
    }
    // Picking all four one by one starts at once; fewer wait for Enter alone.
    if (mask != 15) menu += "\r";
    for (const char* close : {"n", "y"}) {
      for (const char* start : {"n", "y"}) {
        SCOPED_TRACE(reports + " close " + close + " start " + start);
        // Both copies are made anew for each combination; otherwise print files and starting
        // values left by the previous one would hide a file that this one failed to write.
        for (const char* dir : {"dialog", "run"}) {
          fs::remove_all(dir);
          fs::copy("books", dir);
        }
        // Two periods: the second starts from the first one's file when it was written.
        const std::pair<const char*, const char*> periods[] = {{"01/01/80", "06/30/80"},
                                                               {"07/01/80", "12/31/80"}};
        for (const auto& [begin, end] : periods) {
          // With start "y" the first period has left BG070180.DAT, so the dialog does not ask
          // about starting values in the second. A "Z" typed then would land in the next question,
          // the end date.
          const bool fromFile = std::string(begin) == "07/01/80" && *start == 'y';
          // The dialog works on the current directory, while the child below is given "run" as its
          // DIR argument. Both therefore start from the same parent, which the ".." restores.
          fs::current_path("dialog");
          rtest::ProgramRun dialog;
          dialog.con.Type(" " + menu + "BOOKS 5\r" + begin + "\r" + (fromFile ? "" : "Z\r") +
                          end + "\r50\r" + close + "\r" + start + "\r");
          dialog.Go();
          fs::current_path("..");
          ASSERT_FALSE(dialog.scriptEnded) << dialog.Row(4);
          ASSERT_EQ(dialog.status, 0);
          // --from-zero is passed even when the second period has a starting file. The dialog uses
          // that file, so equal results also show that the option does not override it.
          const Ended run = Korvat2({"--run", "--reports", reports, "--title", "BOOKS 5", "--begin",
                                 begin, "--end", end, "--lines", "50", "--close", close,
                                 "--start", start, "--from-zero", "run"});
          ASSERT_EQ(run.status, 0) << run.err;
          EXPECT_EQ(run.err, "");  // no progress where standard error is no terminal
        }
        const Files dialog = In("dialog"), run = In("run");
        EXPECT_EQ(dialog, run) << crash_test::Describe(dialog) << "\n" << crash_test::Describe(run);
        // Two untouched book files would compare equal as well; more than two proves that the runs
        // wrote something.
        EXPECT_GT(dialog.size(), 2u);
        ++compared;
      }
    }
  }
  // 15 report choices times 2 for closing times 2 for the next file make 60, so no combination was
  // passed over.
  EXPECT_EQ(compared, 60);
}

TEST_F(RunWithoutDialog, RefusesWhatTheScreensWouldNotTake) {
  // 12 bytes is one and a half 8-byte records, which the 02/01/80 case needs. The file is written
  // before the snapshot so that it counts as part of the unchanged books.
  rtest::WriteBytes("books/BG020180.DAT", std::string(12, '\0'));
  const Files before = In("books");
  struct Case {
    std::vector<std::string> args;  // after --run; the books are in "books"
    const char* message;            // the first line on standard error
    int status;
  };
  using V = std::vector<std::string>;
  // A complete, acceptable set of answers from which each case departs in one place. --from-zero
  // must stay last, because one case drops it by ending the range one element early.
  const V ok = {"--reports", "A", "--title", "T", "--begin", "01/01/80", "--end", "06/30/80",
                "--from-zero"};
  // Replaces the value where ok already has the option and appends the pair where it does not:
  // "--title" is changed in place, "--lines" is added at the end.
  auto with = [&](const std::string& option, const std::string& value) {
    V args = ok;
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
      if (args[i] == option) args[i + 1] = value;
    if (std::find(args.begin(), args.end(), option) == args.end()) {
      args.push_back(option);
      args.push_back(value);
    }
    return args;
  };
  // Lengths are tried just past the limit: 71 characters for a title of 70, and 1000 for a field
  // of three. In the title with control characters, Escape and bell come back as "?", so the
  // message cannot drive the terminal, and the first refused character is named by its code, 27.
  const Case cases[] = {
      {with("--reports", ""), "--reports \"\": no report chosen", 2},
      {with("--reports", "JX"), "--reports \"JX\": the menu takes J, B, I, L and A", 2},
      {with("--title", std::string(71, 'T')), "--title \"TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT\": the field holds 70 characters", 2},
      {with("--title", "a`b"), "--title \"a`b\": the field does not take \"`\"", 2},
      {with("--title", "A\x1b]0;x\aB"), "--title \"A?]0;x?B\": the field does not take the character of code 27", 2},
      {with("--begin", "13/45/80"), "--begin \"13/45/80\": ERROR - INVALID DATE", 2},
      {with("--begin", "01/01/1980"), "--begin \"01/01/1980\": the field holds 8 characters", 2},
      {with("--begin", "1-1-80"), "--begin \"1-1-80\": the field does not take \"-\"", 2},
      {with("--begin", "1/1/99"), "--begin \"1/1/99\": ERROR - NO JOURNAL ENTRIES AFTER 1/1/99", 2},
      {with("--begin", "02/01/80"),
       "--begin \"02/01/80\": ERROR - BG020180.DAT IS NOT A WHOLE NUMBER OF 8-BYTE RECORDS", 2},
      {V(ok.begin(), ok.end() - 1),
       "--begin \"01/01/80\": BG010180.DAT REQUIRED FOR STARTING ACCOUNT VALUES (--from-zero "
       "starts every account at zero)", 2},
      {with("--end", "02/30/80"), "--end \"02/30/80\": INVALID DATE", 2},
      {with("--end", "01/01/80"), "--end \"01/01/80\": END DATE MUST BE AFTER BEGIN DATE", 2},
      {with("--end", "1/2/80"), "", 0},  // the first entry's day: entries on it count
      {with("--lines", "49"), "--lines \"49\": INVALID NUMBER OF LINES", 2},
      {with("--lines", "1000"), "--lines \"1000\": the field holds 3 characters", 2},
      {with("--lines", "6x"), "--lines \"6x\": the field does not take \"x\"", 2},
      {with("--close", "x"), "--close \"x\": the field does not take \"x\"", 2},
      {with("--start", "yes"), "--start \"yes\": the field holds 1 characters", 2},
  };
  for (const Case& c : cases) {
    std::string trace;
    // The brackets keep an empty argument visible in the trace, as "[]".
    for (const std::string& a : c.args) trace += " [" + a + "]";
    SCOPED_TRACE(trace);
    V args = {"--run"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back("books");
    const Ended ended = Korvat2(args);
    EXPECT_EQ(ended.status, c.status);
    // Only the first line is compared. If there is no newline, find returns npos and substr keeps
    // the whole text.
    const std::string first = ended.err.substr(0, ended.err.find('\n'));
    if (c.status != 0) {
      EXPECT_EQ(first, std::string("korvat2: ") + c.message);
      // A refused run must leave no trace in the books: no changed byte and no additional file.
      EXPECT_EQ(In("books"), before);
    }
    // The accepted case writes reports into the same directory. Removing what was not there before
    // lets the next refusal be compared with the same snapshot.
    for (const auto& e : fs::directory_iterator("books"))
      if (!before.count(e.path().filename().string())) fs::remove(e.path());
  }
}

TEST_F(RunWithoutDialog, TheCommandLineAndTheBooksAsTheScreenFindsThem) {
  const std::vector<std::string> run = {"--run", "--reports", "J", "--title", "T", "--begin",
                                        "01/01/80", "--end", "06/30/80", "--from-zero"};
  // Adds to a command line that is already complete, so that the directory argument alone decides
  // the outcome.
  auto plus = [&](std::vector<std::string> more) {
    std::vector<std::string> args = run;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  fs::create_directory("empty");
  fs::create_directory("damaged");
  fs::copy("books", "damaged");
  // Only the journal is cut short; the accounts stay whole, so the message has to name
  // JOURNAL.DAT.
  rtest::WriteBytes("damaged/JOURNAL.DAT", rtest::ReadBytes("damaged/JOURNAL.DAT").substr(0, 100));
  struct Case {
    std::vector<std::string> args;
    const char* message;  // the start of the first line on standard error
    int status;
  };
  // Status 2 stands for a command line that cannot be used, status 1 for books that cannot be
  // reported on. "-xy" is read as a group of short options and refused at its first letter.
  const Case cases[] = {
      {{"--help"}, "", 0},
      {{"--frobnicate"}, "korvat2: --frobnicate is not an option of korvat2", 2},
      {{"-xy"}, "korvat2: -x is not an option of korvat2", 2},
      {{"--title", "T", "books"}, "korvat2: the answers --reports ... --from-zero go with --run", 2},
      {{"--run", "--reports", "J", "books"}, "korvat2: --run needs --title", 2},
      {{"--run", "--title"}, "korvat2: --title needs a value", 2},
      {plus({"books", "more"}), "korvat2: only one directory may be given", 2},
      {plus({""}), "korvat2: an empty DIR names nothing", 2},
      {plus({"no-such-dir"}), "korvat2: no-such-dir: no such directory", 2},
      {plus({"empty"}), "korvat2: REPORTS CAN NOT BE PRODUCED SINCE THERE ARE NO JOURNAL ENTRIES", 1},
      {plus({"damaged"}), "korvat2: JOURNAL.DAT", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " ... " + c.args.back());
    const Ended ended = Korvat2(c.args);
    EXPECT_EQ(ended.status, c.status) << ended.err;
    // rfind from position 0 can match only at the start, so this is a prefix test. The empty
    // message of --help matches anything, leaving the status as that case's check.
    EXPECT_EQ(ended.err.rfind(c.message, 0), 0u) << ended.err;
  }
  EXPECT_TRUE(fs::is_empty("empty"));
  // --help: the usage lines, a paragraph, then every option.
  const Ended help = Korvat2({"--help"});
  EXPECT_EQ(help.out.rfind("Usage: korvat2 [DIR]\n       korvat2 --run --reports JBIL|A", 0), 0u);
  // The line break and two blanks before the name, and the blank after it, find the option's own
  // entry and not its mention in the usage lines.
  for (const char* option : {"--run", "--reports", "--title", "--begin", "--end", "--lines",
                             "--close", "--start", "--from-zero", "--help", "--version"})
    EXPECT_NE(help.out.find(std::string("\n  ") + option + " "), std::string::npos) << option;
  EXPECT_EQ(Korvat2({"--version"}).out, "korvat2 1.20\n");

  // The same lock as the screen's: another program on the books refuses the run.
  shared::BooksLock other;
  // Even a shared lock held elsewhere is enough to refuse the run, with status 1 because the
  // command line itself is in order.
  ASSERT_TRUE(other.TryLock("books", shared::BooksLock::Kind::Shared));
  const Ended locked = Korvat2(plus({"books"}));
  EXPECT_EQ(locked.status, 1);
  EXPECT_NE(locked.err.find("in use by another program"), std::string::npos) << locked.err;
}

TEST_F(RunWithoutDialog, ProgressOnlyOnATerminal) {
  // A pseudo-terminal makes standard error a terminal, the counterpart of the piped runs above
  // that expect it empty. No DIR is given, so the program uses the directory it starts in.
  rtest::PtyProgram run(Program, fs::absolute("books").string(),
                        {"--run", "--reports", "B", "--title", "T", "--begin", "01/01/80",
                         "--end", "06/30/80", "--from-zero"});
  EXPECT_EQ(run.Wait(), 0);
  EXPECT_NE(run.Output().find("korvat2: PRODUCTION OF FINANCIAL REPORTS IN PROGRESS"),
            std::string::npos)
      << run.Output();
  EXPECT_NE(run.Output().find("korvat2: FINANCIAL REPORTS COMPLETED"), std::string::npos);
  EXPECT_TRUE(fs::exists("books/BALANCE.PRT"));
}

// The screen works on the books of the directory it is given, wherever it was started.
TEST_F(RunWithoutDialog, TheScreenWorksOnTheBooksOfItsDirectory) {
  fs::create_directory("elsewhere");
  rtest::PtyProgram screen(Program, fs::absolute("elsewhere").string(),
                           {fs::absolute("books").string()});
  ASSERT_TRUE(screen.WaitFor("Press any key")) << screen.Output();
  // The blank answers the notice, "J\r\r" picks the journal alone and goes on, and Z starts the
  // accounts at zero. The last three Enters accept what is offered for lines, closing and next
  // period's file.
  screen.Type(" J\r\rT\r01/01/80\rZ\r06/30/80\r\r\r\r");
  EXPECT_EQ(screen.Wait(), 0);
  EXPECT_TRUE(fs::exists("books/JOURNAL.PRT"));
  // Named for 07/01/80, the day after the end date, and written because the last question was
  // answered by Enter alone.
  EXPECT_TRUE(fs::exists("books/BG070180.DAT"));
  EXPECT_TRUE(fs::is_empty("elsewhere"));
}

}  // namespace
