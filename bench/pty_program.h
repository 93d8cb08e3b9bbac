// A program run as a user runs it: in a pseudo-terminal of 80 x 25 (TERM=xterm), keys typed
// into it, its screen read back from what it writes, its end and its resource use taken with
// wait4. For the benchmarks of the real korvat1 and korvat2.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

// The screen as a VT/xterm terminal would show it, kept from the bytes the program writes:
// cursor moves, erases, printable characters. Colours and cursor shapes are dropped.
class ScreenModel {
 public:
  static constexpr int Rows = 25;
  static constexpr int Cols = 80;

  ScreenModel() { Clear(); }
  void Feed(const char* data, std::size_t size);
  std::string Row(int row) const;  // row 1..25, 80 characters
  bool Contains(const std::string& text) const;
  int CursorRow() const { return row_; }
  int CursorCol() const { return col_; }

 private:
  void Clear();
  void EraseBelow();
  void Sequence(char final);

  std::array<std::array<char, Cols>, Rows> cells_{};
  int row_ = 1, col_ = 1;
  enum class State { Text, Escape, Csi } state_ = State::Text;
  std::string params_;
};

// How a child ended, from wait4.
struct ChildEnd {
  int status = -1;           // exit status, 128 + N after signal N, -1 when it could not run
  double seconds = 0;        // from just before the fork to wait4's return
  double cpuSeconds = 0;     // user + system time of the child
  long maxRssKiB = 0;        // peak resident memory of the child
};

// Runs a program without a terminal (standard input from /dev/null, standard output and error
// to `outputFile` and `errorFile` in `dir`, or to /dev/null when empty) in `dir` and waits for
// it.
ChildEnd RunToEnd(const std::vector<std::string>& argv, const std::string& dir,
                  const std::string& outputFile = "", const std::string& errorFile = "");

class PtyProgram {
 public:
  // Starts argv[0] (a path) with its arguments in `dir`. Throws std::runtime_error when the
  // pseudo-terminal cannot be made.
  PtyProgram(const std::vector<std::string>& argv, const std::string& dir);
  ~PtyProgram();  // a child still running is killed
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // Reads what the program writes until `done` holds for the screen; false when `timeoutMs`
  // passes first or the program ends before.
  bool WaitUntil(const std::function<bool(const ScreenModel&)>& done, int timeoutMs);
  bool WaitForText(const std::string& text, int timeoutMs);
  // Row (1..25) starts with `text`.
  bool WaitForRow(int row, const std::string& text, int timeoutMs);
  // Types the bytes as a terminal sends them (Enter is "\r").
  void Type(const std::string& bytes);
  // Reads the output to its end and waits for the program; status -1 after `timeoutMs`
  // (the child is then killed).
  ChildEnd WaitForEnd(int timeoutMs);

  const ScreenModel& Screen() const { return screen_; }
  pid_t Pid() const { return pid_; }
  // Seconds since just before the fork.
  double SecondsSinceStart() const {
    return std::chrono::duration<double>(Clock::now() - started_).count();
  }
  // The reads on the master side that returned bytes, since the start.
  long OutputReads() const { return outputReads_; }
  // For failure messages: the 25 rows with their numbers.
  std::string Dump() const;

 private:
  // Reads what is there, waiting up to `waitMs`; false once the program has closed the
  // terminal.
  bool ReadOutput(int waitMs);

  pid_t pid_ = -1;
  int master_ = -1;
  bool closed_ = false;
  bool ended_ = false;
  Clock::time_point started_;
  ScreenModel screen_;
  long outputReads_ = 0;
};

}  // namespace bench
