// The terminal back end on a pseudo-terminal: keys typed arrive decoded, the screen is drawn,
// and the terminal modes come back as they were on every way out.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/render.h"
#include "console/screen.h"
#include "console/terminal.h"

namespace console {
namespace {

// Guard against a hanging child only; nothing here measures speed.
constexpr int DeadlineMs = 10000;

void SendLine(int fd, const std::string& line) {
  std::string text = line + "\n";
  ssize_t ignored = write(fd, text.data(), text.size());
  (void)ignored;
}

[[noreturn]] void ThrowOutOfEverything() { throw std::runtime_error("out of everything"); }

volatile int neverReached = -1;

// Each call keeps a kilobyte on the stack until the stack runs out.
int Deeper(int depth) {
  volatile char pad[1024];
  pad[0] = static_cast<char>(depth);
  if (depth == neverReached) return 0;
  return Deeper(depth + 1) + pad[0];
}

// The program run in the terminal: shows READY and reports every key on the report pipe.
// "b" beeps, "x" calls exit() with the terminal still open, "t" throws out of everything,
// "s" overflows the stack,
// Ctrl-C ends the normal way (the back end is destroyed); a break from the screen itself
// (Ctrl-C while the terminal is too small) is reported as "break" and ends the same way.
// noexcept: an exception thrown here cannot reach the test framework of the forked copy; it
// ends the program through std::terminate, as in a real program.
[[noreturn]] void ProgramOnTerminal(int report) noexcept {
  setenv("TERM", "xterm", 1);
  auto terminal = OpenTerminal();
  Screen screen(*terminal);
  screen.Clear();
  screen.PrintAt(1, 1, "READY");
  try {
    for (;;) {
      Key key = screen.ReadKey();
      SendLine(report,
               std::string("key ") + (key.extended ? "e " : "c ") + std::to_string(key.code));
      if (key == CharKey('b')) screen.Beep();
      if (key == CharKey('x')) std::exit(0);
      if (key == CharKey('t')) ThrowOutOfEverything();
      if (key == CharKey('s')) Deeper(0);
      if (key == CharKey(keys::CtrlC)) break;
    }
    screen.Clear();
    screen.PrintAt(2, 1, "** BREAK **");
    screen.Present();
  } catch (const ProgramEnd& end) {
    SendLine(report, end.afterBreak ? "break" : "end");
  }
  terminal.reset();
  _exit(0);
}

// One run of the program on a new pseudo-terminal of 80 x 25. The program runs in its own
// foreground process group under a small session leader that reports, on the report pipe,
// "pid N", then "stopped", "exit N" or "signal N" as the program stops or ends.
class PtyRun {
 public:
  PtyRun() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty");
    tcgetattr(slave, &original_);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
    leader_ = fork();
    if (leader_ == 0) {
      close(master_);
      close(pipeFds[0]);
      RunLeader(slave, pipeFds[1]);
    }
    close(slave);
    close(pipeFds[1]);
    report_ = pipeFds[0];
    fcntl(master_, F_SETFL, O_NONBLOCK);
    fcntl(report_, F_SETFL, O_NONBLOCK);
    std::string line = WaitReport("pid ");
    program_ = std::atoi(line.c_str() + 4);
  }

  ~PtyRun() {
    if (program_ > 0) kill(program_, SIGKILL);
    if (leader_ > 0) {
      kill(leader_, SIGKILL);
      waitpid(leader_, nullptr, 0);
    }
    close(master_);
    close(report_);
  }

  void Type(const std::string& bytes) {
    ssize_t ignored = write(master_, bytes.data(), bytes.size());
    (void)ignored;
  }

  // Reads what the program writes and reports until `done` holds; false at the deadline.
  template <typename Done>
  bool PumpUntil(Done done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(DeadlineMs);
    for (;;) {
      Drain();
      if (done()) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      pollfd fds[2] = {{master_, POLLIN, 0}, {report_, POLLIN, 0}};
      poll(fds, 2, 20);
    }
  }

  // Takes what is waiting on the pty and the report pipe, without waiting.
  void Drain() {
    char buffer[4096];
    ssize_t n;
    while ((n = read(master_, buffer, sizeof buffer)) > 0) output_.append(buffer, n);
    while ((n = read(report_, buffer, sizeof buffer)) > 0) reports_.append(buffer, n);
  }

  bool WaitOutput(const std::string& text) {
    return PumpUntil([&] { return output_.find(text, mark_) != std::string::npos; });
  }

  // READY and the rest of its frame: a full frame ends with the cursor shape. Signals sent
  // before the frame is complete would meet the program in the middle of writing it.
  bool WaitReady() {
    return PumpUntil([&] {
      const std::size_t ready = output_.find("READY", mark_);
      return ready != std::string::npos && output_.find("\x1b[4 q", ready) != std::string::npos;
    });
  }

  // The next report line that starts with `prefix` (earlier other lines are dropped).
  std::string WaitReport(const std::string& prefix) {
    std::string found;
    PumpUntil([&] {
      std::size_t end;
      while ((end = reports_.find('\n')) != std::string::npos) {
        std::string line = reports_.substr(0, end);
        reports_.erase(0, end + 1);
        if (line.rfind(prefix, 0) == 0) {
          found = line;
          return true;
        }
      }
      return false;
    });
    return found;
  }

  // Output from now on is what WaitOutput looks at.
  void Mark() {
    Drain();
    mark_ = output_.size();
  }

  termios Modes() const {
    termios now{};
    tcgetattr(master_, &now);
    return now;
  }
  const termios& Original() const { return original_; }
  pid_t Program() const { return program_; }
  const std::string& Output() const { return output_; }
  std::string OutputSinceMark() const { return output_.substr(mark_); }
  void Resize(int rows, int cols) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &size);
  }
  void Ended() { program_ = 0; }

 private:
  [[noreturn]] static void RunLeader(int slave, int report) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    signal(SIGTTOU, SIG_IGN);
    pid_t program = fork();
    if (program == 0) {
      setpgid(0, 0);
      signal(SIGTTOU, SIG_DFL);
      // Wait until the leader has made this group the terminal's foreground.
      while (tcgetpgrp(slave) != getpgrp()) usleep(1000);
      dup2(slave, 0);
      dup2(slave, 1);
      int devNull = open("/dev/null", O_WRONLY);
      dup2(devNull, 2);
      close(slave);
      ProgramOnTerminal(report);
    }
    setpgid(program, program);
    tcsetpgrp(slave, program);
    SendLine(report, "pid " + std::to_string(program));
    for (;;) {
      int status = 0;
      if (waitpid(program, &status, WUNTRACED) < 0) {
        if (errno == EINTR) continue;
        _exit(1);
      }
      if (WIFSTOPPED(status)) {
        SendLine(report, "stopped " + std::to_string(WSTOPSIG(status)));
      } else if (WIFEXITED(status)) {
        SendLine(report, "exit " + std::to_string(WEXITSTATUS(status)));
        _exit(0);
      } else if (WIFSIGNALED(status)) {
        SendLine(report, "signal " + std::to_string(WTERMSIG(status)));
        _exit(0);
      }
    }
  }

  int master_ = -1;
  int report_ = -1;
  pid_t leader_ = -1;
  pid_t program_ = -1;
  termios original_{};
  std::string output_;
  std::string reports_;
  std::size_t mark_ = 0;
};

// What every way out writes last: CAN, the terminal's own colours (SGR 0), its own cursor
// shape (DECSCUSR 0), the cursor shown, the cursor at column 1 below the last row drawn, and
// from there to the end the terminal erased in its own colours. (The pty's output processing
// turns the line feed into CR LF.)
std::string ExitBytes(int lastRow) {
  return "\x18\x1b[0m\x1b[0 q\x1b[?25h\x1b[" + std::to_string(lastRow) + ";1H\r\r\n\x1b[J";
}

// The last colour sequence (CSI ... m) in the output; empty when there is none.
std::string LastColourSequence(const std::string& output) {
  std::string last;
  for (std::size_t at = output.find("\x1b["); at != std::string::npos;
       at = output.find("\x1b[", at + 1)) {
    std::size_t end = output.find_first_not_of("0123456789;", at + 2);
    if (end != std::string::npos && output[end] == 'm') last = output.substr(at, end + 1 - at);
  }
  return last;
}

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The terminal once the program has ended or stopped: its modes as they were, and the output
// ending with the exit bytes, SGR 0 the last colour sequence of all. The pty hands the
// program's last bytes to the master side a moment after they were written, possibly after
// the end was reported: they are waited for.
void ExpectHandedBack(PtyRun& run, int lastRow) {
  EXPECT_TRUE(SameModes(run.Modes(), run.Original()));
  EXPECT_TRUE(run.PumpUntil([&] { return run.Output().ends_with(ExitBytes(lastRow)); }))
      << testing::PrintToString(run.OutputSinceMark());
  EXPECT_EQ(LastColourSequence(run.Output()), "\x1b[0m");
}

bool RawModes(const termios& t) {
  return !(t.c_lflag & (ECHO | ICANON | ISIG)) && !(t.c_iflag & (IXON | ICRNL));
}

TEST(TerminalPtyTest, KeysTypedArriveDecodedAndCtrlCRestoresTheModes) {
  PtyRun run;
  ASSERT_TRUE(run.WaitReady()) << run.Output();
  EXPECT_TRUE(RawModes(run.Modes()));

  const struct {
    const char* bytes;
    const char* report;
  } keysTyped[] = {
      {"\x1b[A", "key e 72"},  {"a", "key c 97"},       {"\x1b[21~", "key e 68"},
      {"\xc3\xa4", "key c 195"}, {"\r", "key c 13"},    {"\x7f", "key c 8"},
      {"\x1bOP", "key e 59"},  {"\x1b[1;5C", "key e 116"}, {"\x1b[99~", "key e 255"},
  };
  for (const auto& k : keysTyped) {
    run.Type(k.bytes);
    EXPECT_EQ(run.WaitReport("key "), k.report) << testing::PrintToString(std::string(k.bytes));
  }
  // A lone Esc becomes the Esc key after the short wait, with no further byte.
  run.Type("\x1b");
  EXPECT_EQ(run.WaitReport("key "), "key c 27");

  run.Mark();
  run.Type("b");
  EXPECT_EQ(run.WaitReport("key "), "key c 98");
  EXPECT_TRUE(run.WaitOutput("\a")) << "the beep is sounded at the next wait for a key";

  run.Type("\x03");
  EXPECT_EQ(run.WaitReport("key "), "key c 3");
  EXPECT_EQ(run.WaitReport("exit"), "exit 0");
  run.Ended();
  ExpectHandedBack(run, 2);
  // The last screen stays (no alternate screen), the prompt goes below its last row.
  EXPECT_NE(run.Output().find("** BREAK **"), std::string::npos);
  EXPECT_EQ(run.Output().find("\x1b[?1049h"), std::string::npos);
}

TEST(TerminalPtyTest, EveryWayOutRestoresTheModes) {
  const struct {
    const char* name;
    int signal;        // sent from outside, or 0
    const char* key;   // typed, or nullptr
    const char* ending;
  } ways[] = {
      {"SIGTERM", SIGTERM, nullptr, "signal 15"},
      {"SIGHUP", SIGHUP, nullptr, "signal 1"},
      {"SIGINT from outside", SIGINT, nullptr, "signal 2"},
      {"SIGQUIT from outside", SIGQUIT, nullptr, "signal 3"},
      {"exit() with the terminal open", 0, "x", "exit 0"},
      {"uncaught exception", 0, "t", "signal 6"},
      {"stack overflow", 0, "s", "signal 11"},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    PtyRun run;
    ASSERT_TRUE(run.WaitReady()) << run.Output();
    ASSERT_TRUE(RawModes(run.Modes()));
    if (way.signal) kill(run.Program(), way.signal);
    if (way.key) run.Type(way.key);
    std::string ending = way.ending;
    EXPECT_EQ(run.WaitReport(ending.substr(0, ending.find(' '))), ending);
    run.Ended();
    ExpectHandedBack(run, 1);
  }
}

TEST(TerminalPtyTest, StopHandsTheTerminalBackAndContinueRedraws) {
  PtyRun run;
  ASSERT_TRUE(run.WaitReady()) << run.Output();
  kill(run.Program(), SIGTSTP);
  EXPECT_EQ(run.WaitReport("stopped"), "stopped " + std::to_string(SIGTSTP));
  ExpectHandedBack(run, 1);

  run.Mark();
  kill(run.Program(), SIGCONT);
  ASSERT_TRUE(run.WaitReady()) << "redrawn from the grid: " << run.OutputSinceMark();
  EXPECT_NE(run.OutputSinceMark().find("\x1b[2J"), std::string::npos);
  EXPECT_TRUE(RawModes(run.Modes()));
  run.Type("z");
  EXPECT_EQ(run.WaitReport("key "), "key c 122");
}

TEST(TerminalPtyTest, TooSmallTerminalShowsTheNoticeAndKeysWaitForTheResize) {
  PtyRun run;
  ASSERT_TRUE(run.WaitReady()) << run.Output();
  run.Mark();
  run.Resize(24, 100);
  ASSERT_TRUE(run.WaitOutput(TooSmallMessage)) << run.OutputSinceMark();
  // Keys typed while the screen cannot be shown are dropped.
  run.Type("q");
  run.Mark();
  run.Resize(30, 80);
  ASSERT_TRUE(run.WaitReady()) << run.OutputSinceMark();
  run.Type("w");
  EXPECT_EQ(run.WaitReport("key "), "key c 119");
}

// On a terminal narrower than the notice, the notice wraps onto a second row; a signal that
// ends the program leaves both rows standing, the prompt below them.
TEST(TerminalPtyTest, ANoticeThatWrapsStaysWholeWhenASignalEndsTheProgram) {
  PtyRun run;
  ASSERT_TRUE(run.WaitReady()) << run.Output();
  run.Mark();
  run.Resize(20, 40);
  ASSERT_TRUE(run.WaitOutput(TooSmallMessage)) << run.OutputSinceMark();
  kill(run.Program(), SIGTERM);
  EXPECT_EQ(run.WaitReport("signal"), "signal 15");
  run.Ended();
  ExpectHandedBack(run, 2);
}

TEST(TerminalPtyTest, CtrlCWhileTooSmallIsABreakAndTheBreakScreenStays) {
  PtyRun run;
  ASSERT_TRUE(run.WaitReady()) << run.Output();
  run.Mark();
  run.Resize(20, 70);
  ASSERT_TRUE(run.WaitOutput(TooSmallMessage)) << run.OutputSinceMark();
  run.Type("q");
  run.Type("\x03");
  // Neither key reaches the program as a key: the q is dropped, the Ctrl-C is the break.
  EXPECT_EQ(run.WaitReport("break"), "break");
  EXPECT_EQ(run.WaitReport("exit"), "exit 0");
  run.Ended();
  ExpectHandedBack(run, 2);
  // The break screen is drawn over the notice, cut to the small terminal, and stays.
  const std::string last = run.OutputSinceMark();
  const std::size_t clear = last.rfind("\x1b[2J");
  ASSERT_NE(clear, std::string::npos);
  EXPECT_EQ(last.substr(clear), "\x1b[2J\x1b[1;1H" + std::string(70, ' ') + "\x1b[2;1H** BREAK **" +
                                    std::string(59, ' ') + ExitBytes(2));
}

TEST(TerminalPtyTest, StandardInputNotATerminalEndsWithStatus2) {
  int errPipe[2];
  ASSERT_EQ(pipe(errPipe), 0);
  pid_t child = fork();
  if (child == 0) {
    int devNull = open("/dev/null", O_RDONLY);
    dup2(devNull, 0);
    dup2(errPipe[1], 2);
    OpenTerminal();
    _exit(0);
  }
  close(errPipe[1]);
  std::string message;
  char buffer[256];
  ssize_t n;
  while ((n = read(errPipe[0], buffer, sizeof buffer)) > 0) message.append(buffer, n);
  close(errPipe[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(message, std::string(program_invocation_short_name) +
                         ": standard input is not a terminal\n");
}

}  // namespace
}  // namespace console
