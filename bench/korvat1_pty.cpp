// korvat1 driven key by key in a pseudo-terminal, each key sent once the screen shows that the
// one before has been taken.
#include "bench/korvat1_pty.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "bench/pty_program.h"
#include "bench/stats.h"

namespace bench {

namespace {

// Limits each single wait, not a whole run: every key typed gets its own 30 seconds to show on the
// screen.
constexpr int ScreenTimeoutMs = 30000;
const std::string CtrlC = "\x03";
const std::string Esc = "\x1b";

// Callers pass the result of a wait as `shown`, so the wait is over before this runs. A timeout
// becomes an exception carrying the screen's dump, which stops the measurement at the first step
// that fails.
void Expect(PtyProgram& program, bool shown, const std::string& what) {
  if (!shown) throw std::runtime_error("korvat1 did not show " + what + ":\n" + program.Dump());
}

// Row 2 must be blank across all 80 columns as well. The journal menu has its prompt in that row,
// so one screen can never satisfy both this test and OnJournalMenu.
bool OnMainMenu(const ScreenModel& s) {
  return s.Row(1).find("MAIN MENU-") != std::string::npos && s.Row(2) == std::string(80, ' ');
}

bool OnJournalMenu(const ScreenModel& s) {
  return s.Row(2).rfind("  INSERT (I)    MODIFY (M):", 0) == 0;
}

void ToMainMenu(PtyProgram& program) {
  Expect(program, program.WaitForText("Press any key to continue", ScreenTimeoutMs), "its notice");
  program.Type(" ");
  Expect(program, program.WaitUntil(OnMainMenu, ScreenTimeoutMs), "the main menu");
}

// `end` may be null, and it is filled only when the program ended with status 0; any other status
// throws first.
void EndWithBreak(PtyProgram& program, ChildEnd* end = nullptr) {
  program.Type(CtrlC);
  const ChildEnd ended = program.WaitForEnd(ScreenTimeoutMs);
  if (ended.status != 0) {
    throw std::runtime_error("korvat1 ended with status " + std::to_string(ended.status) + ":\n" +
                             program.Dump());
  }
  if (end) *end = ended;
}

// The empty entry form, the cursor on the first cell of the date.
void ToEntryForm(PtyProgram& program) {
  ToMainMenu(program);
  program.Type("J\r");
  Expect(program, program.WaitUntil(OnJournalMenu, ScreenTimeoutMs), "the journal menu");
  program.Type("I\r");
  Expect(program,
         program.WaitUntil(
             [](const ScreenModel& s) {
               // Screen columns count from 1. The label "DATE: " fills columns 1 to 6, so the
               // first cell of the date is column 7.
               return s.Row(5).rfind("DATE: ", 0) == 0 && s.CursorRow() == 5 && s.CursorCol() == 7;
             },
             ScreenTimeoutMs),
         "the entry form");
}

// A digit into the date field, then Backspace to take it out again: every key redraws the
// field, and the field is as it was after each pair.
void TypeKeys(PtyProgram& program, int keys) {
  // An even count leaves the field blank and an odd one leaves a digit in it: 3 keys are "1",
  // Backspace, "1".
  for (int k = 0; k < keys; ++k) {
    const bool digit = k % 2 == 0;
    program.Type(digit ? "1" : "\x7f");
    Expect(program,
           program.WaitUntil(
               [digit](const ScreenModel& s) {
                 // The row string is indexed from 0 and the cursor from 1, so index 6 is column 7.
                 // A digit moves the cursor on to 8, and Backspace brings it back to 7. Testing
                 // both cell and cursor keeps the next key from being sent before this one is
                 // fully drawn.
                 return s.Row(5)[6] == (digit ? '1' : ' ') && s.CursorCol() == (digit ? 8 : 7);
               },
               ScreenTimeoutMs),
           "the key typed");
  }
}

struct FormRun {
  ChildEnd end;
  long readsWhileTyping = 0;
};

FormRun RunEntryForm(const std::vector<std::string>& argv, const std::string& dir, int keys) {
  PtyProgram program(argv, dir);
  ToEntryForm(program);
  FormRun run;
  // Taken once the form is up, so the output of start-up and menus is not counted as typing.
  const long readsBefore = program.OutputReads();
  TypeKeys(program, keys);
  run.readsWhileTyping = program.OutputReads() - readsBefore;
  EndWithBreak(program, &run.end);
  return run;
}

// The calls of "write" in a summary of strace -c; -1 when there is none.
long StraceWriteCalls(const std::string& summaryFile) {
  std::ifstream in(summaryFile);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> w;
    // The errors column may be absent, so the name is taken from the back and the calls from the
    // front: "100.00 0.000050 2 25 write" has five words and gives 25. A file that cannot be
    // opened yields no lines, hence -1.
    for (std::string word; words >> word;) w.push_back(word);
    // % time, seconds, usecs/call, calls, [errors], syscall
    if (w.size() >= 5 && w.back() == "write") return std::atol(w[3].c_str());
  }
  return -1;
}

bool StraceWorks() {
  return RunToEnd({"strace", "-o", "/dev/null", "true"}, "/").status == 0;
}

}  // namespace

double Korvat1StartUp(const Programs& programs, const std::string& dir) {
  PtyProgram program({programs.korvat1}, dir);
  ToMainMenu(program);
  // Read before the break is sent, so the program's ending is not part of the time.
  const double seconds = program.SecondsSinceStart();
  EndWithBreak(program);
  return seconds;
}

KeystrokeCost MeasureKeystrokes(const Programs& programs, const std::string& dir, int keys,
                                int pairs) {
  KeystrokeCost cost;
  std::vector<double> cpu, reads;
  for (int p = 0; p < pairs; ++p) {
    const FormRun typed = RunEntryForm({programs.korvat1}, dir, keys);
    const FormRun none = RunEntryForm({programs.korvat1}, dir, 0);
    // Start-up, menus and ending occur in both runs and cancel out: 0.30 s against 0.10 s over 100
    // keys is 0.002 s a key. `keys` must be above zero, as it divides here.
    cpu.push_back((typed.end.cpuSeconds - none.end.cpuSeconds) / keys);
    reads.push_back(static_cast<double>(typed.readsWhileTyping) / keys);
  }
  cost.cpuPerKey = Median(cpu);

  if (StraceWorks()) {
    const std::string summary = dir + "/strace-writes.txt";
    // Index 0 is the run without keys, index 1 the run with them.
    long calls[2] = {-1, -1};
    for (int typed = 0; typed < 2; ++typed) {
      RunEntryForm({"strace", "-c", "-e", "trace=write", "-o", summary, programs.korvat1}, dir,
                   typed ? keys : 0);
      calls[typed] = StraceWriteCalls(summary);
      // Removed after each run so that the second cannot pick up the first one's counts.
      unlink(summary.c_str());
    }
    // Zero is a valid count; only -1 means that no write line was found. The difference needs both
    // runs, otherwise the reads counted above are used.
    if (calls[0] >= 0 && calls[1] >= 0) {
      cost.writesPerKey = static_cast<double>(calls[1] - calls[0]) / keys;
      cost.writesCountedBy = "strace -c -e trace=write";
      return cost;
    }
  }
  cost.writesPerKey = Median(reads);
  cost.writesCountedBy = "reads on the master side";
  return cost;
}

long Korvat1PeakMemory(const Programs& programs, const std::string& dir, const std::string& code) {
  PtyProgram program({programs.korvat1}, dir);
  ToMainMenu(program);
  program.Type("J\r");
  Expect(program, program.WaitUntil(OnJournalMenu, ScreenTimeoutMs), "the journal menu");
  program.Type("M\r");
  Expect(program, program.WaitForRow(4, "DATE (D)", ScreenTimeoutMs), "the browse screen");
  // A lone Esc is taken as Esc once no other byte follows it for a moment.
  program.Type(Esc);
  // Waiting here keeps the two Esc keys apart, so that each is taken as a lone one.
  Expect(program, program.WaitUntil(OnJournalMenu, ScreenTimeoutMs), "the journal menu again");
  program.Type(Esc);
  Expect(program, program.WaitUntil(OnMainMenu, ScreenTimeoutMs), "the main menu again");
  program.Type("U\r");
  Expect(program, program.WaitForRow(2, "  ADD (A)", ScreenTimeoutMs), "the accounts menu");
  program.Type("M\r");
  Expect(program, program.WaitForText(" CODE  TYPE  DESCRIPTION", ScreenTimeoutMs), "the modify form");
  program.Type(code + "\r");
  // The break must not come before the account is loaded, or the peak would miss the memory that
  // loading takes.
  Expect(program, program.WaitForText("ORIGINAL ACCOUNT", ScreenTimeoutMs), "the account loaded");
  ChildEnd end;
  EndWithBreak(program, &end);
  return end.maxRssKiB;
}

}  // namespace bench
