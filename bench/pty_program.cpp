// Programs in a pseudo-terminal, and programs without one, timed from the fork to wait4.
#include "bench/pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace bench {

namespace {

// Starts a child either with its streams redirected or on a pseudo-terminal, and times it from
// just before the fork until wait4 has returned. On the terminal path, bytes from the master
// descriptor pass through ReadOutput into the ScreenModel, and the waiting methods test that
// model, not the raw bytes. Output is consumed only while a wait runs, so a caller alternates Type
// with a wait. Once the master reports its end, closed_ stays set; ended_ marks a child already
// collected, so that the destructor neither kills nor reaps its pid again.
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double CpuSeconds(const rusage& use) {
  // Whole seconds and microseconds are added separately: 1 s + 0 s with 700000 + 600000 us gives 1
  // + 1.3 = 2.3.
  return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
         static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

// Exit code 3 gives 3; death by SIGKILL (9) gives 137, as a shell reports it.
int ShellStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Waits for the child and fills in how it ended.
ChildEnd Reap(pid_t pid, Clock::time_point started, int options = 0) {
  ChildEnd end;
  int status = 0;
  rusage use{};
  pid_t got;
  // A signal handled in this process can interrupt wait4; without the retry the child would stay
  // unreaped and its figures would be lost.
  do {
    got = wait4(pid, &status, options, &use);
  } while (got < 0 && errno == EINTR);
  if (got != pid) return end;
  end.seconds = Seconds(Clock::now() - started);
  end.status = ShellStatus(status);
  end.cpuSeconds = CpuSeconds(use);
  end.maxRssKiB = use.ru_maxrss;
  return end;
}

// Runs in the forked child. It leaves with _exit, because exit would run the parent's atexit
// handlers and flush its copied stdio buffers a second time. The parent sees 126 or 127 as an
// ordinary exit status.
[[noreturn]] void ExecIn(const std::vector<std::string>& argv, const std::string& dir) {
  if (chdir(dir.c_str()) != 0) _exit(126);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

}  // namespace

void ScreenModel::Clear() {
  for (auto& row : cells_) row.fill(' ');
}

void ScreenModel::EraseBelow() {
  // The cursor counts from 1 and the array from 0, hence the subtractions.
  for (int c = col_; c <= Cols; ++c) cells_[row_ - 1][c - 1] = ' ';
  for (int r = row_ + 1; r <= Rows; ++r) cells_[r - 1].fill(' ');
}

void ScreenModel::Sequence(char final) {
  // Parameters "r;c"; a leading "?" or a trailing blank (private modes, cursor shapes) marks
  // sequences that do not change the cells.
  if (!params_.empty() && (params_[0] == '?' || params_.back() == ' ')) return;
  int numbers[2] = {0, 0};
  int count = 0;
  for (char ch : params_) {
    if (ch == ';') {
      // Stops at a third parameter, so the index into `numbers` stays 0 or 1.
      if (++count > 1) break;
    } else if (ch >= '0' && ch <= '9') {
      numbers[count] = numbers[count] * 10 + (ch - '0');
    }
  }
  switch (final) {
    case 'H':
    case 'f':
      // A missing parameter reads as 0 and becomes 1, so a bare "H" goes home; "99;200H" ends at
      // row 25, column 80. The clamp keeps later cell indexes in range.
      row_ = std::min(std::max(numbers[0], 1), Rows);
      col_ = std::min(std::max(numbers[1], 1), Cols);
      break;
    case 'J':
      if (numbers[0] == 2) {
        Clear();
      } else if (numbers[0] == 0) {
        EraseBelow();
      }
      break;
    default:
      break;  // colours and the rest leave the cells alone
  }
}

// The parser state and params_ outlive the call, so an escape sequence split between two reads is
// still recognised.
void ScreenModel::Feed(const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const char ch = data[i];
    switch (state_) {
      case State::Text:
        if (ch == '\x1b') {
          state_ = State::Escape;
        } else if (ch == '\r') {
          col_ = 1;
        } else if (ch == '\n') {
          if (row_ < Rows) ++row_;
        } else if (static_cast<unsigned char>(ch) >= 32 && ch != 127) {
          cells_[row_ - 1][col_ - 1] = ch;
          if (col_ < Cols) ++col_;
        }
        break;
      case State::Escape:
        if (ch == '[') {
          state_ = State::Csi;
          params_.clear();
        } else {
          state_ = State::Text;  // a two-byte sequence (or CAN): nothing to keep
        }
        break;
      case State::Csi:
        if (ch == '\x18' || ch == '\x1a') {
          // CAN or SUB abandons the sequence without acting on it.
          state_ = State::Text;
        } else if (ch >= 0x40 && ch <= 0x7e) {
          Sequence(ch);
          state_ = State::Text;
        } else {
          params_ += ch;
        }
        break;
    }
  }
}

std::string ScreenModel::Row(int row) const {
  if (row < 1 || row > Rows) return std::string(Cols, ' ');
  const auto& cells = cells_[row - 1];
  return std::string(cells.begin(), cells.end());
}

bool ScreenModel::Contains(const std::string& text) const {
  for (int r = 1; r <= Rows; ++r)
    if (Row(r).find(text) != std::string::npos) return true;
  return false;
}

ChildEnd RunToEnd(const std::vector<std::string>& argv, const std::string& dir,
                  const std::string& outputFile, const std::string& errorFile) {
  const Clock::time_point started = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) return ChildEnd{};
  if (pid == 0) {
    const int none = open("/dev/null", O_RDWR);
    // These paths are opened before ExecIn changes directory; a relative `dir` would otherwise be
    // applied twice.
    const auto openIn = [&](const std::string& name) {
      return name.empty() ? none : open((dir + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    };
    const int out = openIn(outputFile);
    const int err = openIn(errorFile);
    if (none < 0 || out < 0 || err < 0) _exit(126);
    dup2(none, 0);
    dup2(out, 1);
    dup2(err, 2);
    ExecIn(argv, dir);
  }
  return Reap(pid, started);
}

PtyProgram::PtyProgram(const std::vector<std::string>& argv, const std::string& dir) {
  winsize size{};
  size.ws_row = ScreenModel::Rows;
  size.ws_col = ScreenModel::Cols;
  started_ = Clock::now();
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    setenv("TERM", "xterm", 1);
    ExecIn(argv, dir);
  }
  // Keeps programs started later from inheriting the master, which would hold this terminal open
  // after it is closed here.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
}

PtyProgram::~PtyProgram() {
  if (!ended_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    Reap(pid_, started_);
  }
  if (master_ >= 0) close(master_);
}

// True means the terminal is still open, not that bytes arrived: a timeout or an interrupted poll
// also gives true, and the callers check their own deadline.
bool PtyProgram::ReadOutput(int waitMs) {
  if (closed_) return false;
  pollfd fd{master_, POLLIN, 0};
  const int ready = poll(&fd, 1, waitMs);
  if (ready <= 0) return true;
  char buffer[65536];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n > 0) {
    ++outputReads_;
    screen_.Feed(buffer, static_cast<std::size_t>(n));
    return true;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  closed_ = true;  // EIO: the program has closed its terminal, it is ending
  return false;
}

bool PtyProgram::WaitUntil(const std::function<bool(const ScreenModel&)>& done, int timeoutMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Tested before the deadline, so a screen that already fits succeeds even with a timeout of 0,
    // and the last read is still judged.
    if (done(screen_)) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0 || closed_) return false;
    ReadOutput(static_cast<int>(left.count()));
  }
}

bool PtyProgram::WaitForText(const std::string& text, int timeoutMs) {
  return WaitUntil([&](const ScreenModel& s) { return s.Contains(text); }, timeoutMs);
}

bool PtyProgram::WaitForRow(int row, const std::string& text, int timeoutMs) {
  return WaitUntil([&](const ScreenModel& s) { return s.Row(row).compare(0, text.size(), text) == 0; },
                   timeoutMs);
}

void PtyProgram::Type(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A write may take only part of the bytes, so the loop goes on from `done`. Errors other than
    // EINTR end the typing without a report.
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      return;
    }
  }
}

ChildEnd PtyProgram::WaitForEnd(int timeoutMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!closed_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      // The child is reaped straight after the kill, and ended_ is set so that the destructor
      // leaves the pid alone.
      kill(pid_, SIGKILL);
      Reap(pid_, started_);
      ended_ = true;
      return ChildEnd{};
    }
    ReadOutput(static_cast<int>(std::min<long long>(left.count(), 1000)));
  }
  ended_ = true;
  return Reap(pid_, started_);
}

std::string PtyProgram::Dump() const {
  std::string text;
  for (int r = 1; r <= ScreenModel::Rows; ++r) {
    char label[8];
    std::snprintf(label, sizeof label, "%2d|", r);
    text += label + screen_.Row(r) + "|\n";
  }
  return text;
}

}  // namespace bench
