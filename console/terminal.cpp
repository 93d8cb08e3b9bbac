// The terminal back end: raw mode, one write per frame, decoded keys, and the terminal handed
// back on every way out (normal end, signals, an uncaught exception).
#include "console/terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

#include "console/key_decoder.h"
#include "console/render.h"

namespace console {

namespace {

// --- State the signal handlers read: plain data, set up before the handlers are installed. ---

constexpr std::size_t RestoreCapacity = 128;
struct RestoreBuffer {
  char bytes[RestoreCapacity];
  std::size_t length;
};
// Two buffers: the main code fills the one not in use and then switches, so that a handler
// never sees a half-written one.
RestoreBuffer restoreBuffers[2];
volatile sig_atomic_t restoreIndex = 0;
volatile sig_atomic_t rawActive = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;
termios originalModes;
constexpr int InFd = STDIN_FILENO;
constexpr int OutFd = STDOUT_FILENO;
int wakePipe[2] = {-1, -1};

// Signals that end the program: the terminal is restored and the signal raised again with its
// default action, so that the exit status tells how the program ended.
constexpr int FatalSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT,
                                SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int HandledSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGSEGV,
                                  SIGBUS,  SIGFPE, SIGILL, SIGTSTP, SIGCONT, SIGWINCH};
struct sigaction previousActions[sizeof HandledSignals / sizeof HandledSignals[0]];
bool handlersInstalled = false;
// The fatal handlers run on their own stack, so that a stack overflow still restores the
// terminal.
alignas(16) char signalStack[64 * 1024];
bool atexitRegistered = false;
std::terminate_handler previousTerminate = nullptr;

void WriteAll(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, bytes, length);
    if (n > 0) {
      bytes += n;
      length -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // the terminal is gone; nothing more can be shown
    }
  }
}

void Wake() {
  char byte = 1;
  ssize_t ignored = write(wakePipe[1], &byte, 1);
  (void)ignored;
}

// Async-signal-safe: only write and tcsetattr.
void RestoreModes() {
  if (!rawActive) return;
  rawActive = 0;
  const RestoreBuffer& buffer = restoreBuffers[restoreIndex];
  WriteAll(OutFd, buffer.bytes, buffer.length);
  tcsetattr(InFd, TCSADRAIN, &originalModes);
}

void SetRestoreBytes(const std::string& bytes) {
  int next = 1 - restoreIndex;
  std::size_t length = bytes.size() < RestoreCapacity ? bytes.size() : RestoreCapacity;
  std::memcpy(restoreBuffers[next].bytes, bytes.data(), length);
  restoreBuffers[next].length = length;
  restoreIndex = next;
}

void OnFatalSignal(int signal) {
  int savedErrno = errno;
  RestoreModes();
  // The handler was installed with SA_RESETHAND | SA_NODEFER: the default action is back and
  // the signal is not blocked, so this ends the process the way the signal would have.
  raise(signal);
  errno = savedErrno;
}

void InstallHandler(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal, &action, nullptr);
}

void OnStopSignal(int) {
  int savedErrno = errno;
  bool wasRaw = rawActive != 0;
  RestoreModes();
  // Stop now with the default action; execution goes on here after SIGCONT.
  InstallHandler(SIGTSTP, SIG_DFL, 0);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  InstallHandler(SIGTSTP, OnStopSignal, SA_RESTART);
  if (wasRaw) {
    continued = 1;
    Wake();
  }
  errno = savedErrno;
}

void OnContinueSignal(int) {
  int savedErrno = errno;
  continued = 1;
  Wake();
  errno = savedErrno;
}

void OnResizeSignal(int) {
  int savedErrno = errno;
  resized = 1;
  Wake();
  errno = savedErrno;
}

void InstallHandlers() {
  if (handlersInstalled) return;
  stack_t stack {};
  stack.ss_sp = signalStack;
  stack.ss_size = sizeof signalStack;
  sigaltstack(&stack, nullptr);
  for (std::size_t i = 0; i < sizeof HandledSignals / sizeof HandledSignals[0]; ++i) {
    sigaction(HandledSignals[i], nullptr, &previousActions[i]);
  }
  for (int signal : FatalSignals) {
    // A signal the user's shell set to be ignored (e.g. SIGINT for a background job) stays
    // ignored.
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    if (current.sa_handler == SIG_IGN) continue;
    InstallHandler(signal, OnFatalSignal, SA_RESETHAND | SA_NODEFER | SA_ONSTACK);
  }
  InstallHandler(SIGTSTP, OnStopSignal, SA_RESTART);
  InstallHandler(SIGCONT, OnContinueSignal, SA_RESTART);
  InstallHandler(SIGWINCH, OnResizeSignal, SA_RESTART);
  handlersInstalled = true;
}

void RemoveHandlers() {
  if (!handlersInstalled) return;
  for (std::size_t i = 0; i < sizeof HandledSignals / sizeof HandledSignals[0]; ++i) {
    sigaction(HandledSignals[i], &previousActions[i], nullptr);
  }
  handlersInstalled = false;
}

bool EnterRawMode() {
  termios raw = originalModes;
  // No echo, no line editing, no signals from keys (Ctrl-C arrives as code 3, Ctrl-Z and
  // Ctrl-\ as plain codes), no flow control, CR not turned into LF, all 8 bits kept. Output
  // processing stays as the user has it: the program never sends a bare line feed.
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT |
                                        PARMRK);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(InFd, TCSADRAIN, &raw) != 0) return false;
  rawActive = 1;
  return true;
}

bool LinuxConsole() {
  const char* term = std::getenv("TERM");
  return term && std::strncmp(term, "linux", 5) == 0;
}

void RestoreAtExit() { RestoreTerminal(); }

void RestoreOnTerminate() {
  std::terminate_handler previous = previousTerminate;
  RestoreTerminal();
  if (previous) previous();
  std::abort();
}

class TerminalBackend;
TerminalBackend* openTerminal = nullptr;

class TerminalBackend : public Backend {
 public:
  TerminalBackend() : linux_(LinuxConsole()) {
    ReadSize();
    std::string setup = BellSetupBytes(linux_);
    WriteAll(OutFd, setup.data(), setup.size());
    openTerminal = this;
  }

  ~TerminalBackend() override {
    RestoreTerminal();
    openTerminal = nullptr;
  }

  void Present(const Screen& screen) override {
    HandleSignals();
    int beeps = screen.BeepCount() - beepsSounded_;
    beepsSounded_ = screen.BeepCount();
    frame_ = FrameOf(screen, beeps > 0 ? beeps : 0);
    haveFrame_ = true;
    Show();
  }

  Key WaitKey(const Screen&) override {
    for (;;) {
      if (Key key; NextKey(key)) return key;
      if (HandleSignals()) Show();
      int timeout = -1;
      if (decoder_.Pending()) {
        timeout = EscWaitMs - MsSinceLastByte();
        if (timeout <= 0) {
          decoder_.Timeout();
          continue;
        }
      }
      pollfd fds[2] = {{InFd, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
      int ready = poll(fds, 2, timeout);
      if (ready < 0) {
        if (errno == EINTR) continue;
        return CharKey(keys::CtrlC);  // the terminal cannot be read: end as after a break
      }
      if (ready == 0) {
        decoder_.Timeout();
        continue;
      }
      if (fds[1].revents & POLLIN) DrainWakePipe();
      if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) ReadInput();
    }
  }

  bool PollKey(const Screen&, Key& key) override {
    if (HandleSignals()) Show();
    pollfd fd = {InFd, POLLIN, 0};
    while (poll(&fd, 1, 0) > 0 && (fd.revents & (POLLIN | POLLHUP | POLLERR))) {
      if (!ReadInput()) break;
    }
    if (decoder_.Pending() && MsSinceLastByte() >= EscWaitMs) decoder_.Timeout();
    return NextKey(key);
  }

  bool Visible() const override { return !TooSmall(); }

  // The program ends on a terminal too small for the screen: the last screen (the break text,
  // say) is drawn in place of the notice, as far as it fits, so that it stays after the end as
  // it does on a terminal of the right size.
  void ShowLastFrame() {
    if (closed_ || !rawActive || !haveFrame_ || !TooSmall()) return;
    std::string out = ClippedFrameBytes(frame_, rows_, cols_, linux_);
    WriteAll(OutFd, out.data(), out.size());
    const int lastRow = LastUsedRow(frame_.cells);
    SetRestoreBytes(RestoreBytes(lastRow < rows_ ? lastRow : rows_, linux_));
  }

  // The terminal is being handed back: the restore bytes must match what it shows now.
  void Closed() { closed_ = true; }

 private:
  bool TooSmall() const { return rows_ > 0 && cols_ > 0 && (rows_ < ScreenRows || cols_ < ScreenCols); }

  void ReadSize() {
    winsize size {};
    if (ioctl(OutFd, TIOCGWINSZ, &size) != 0 && ioctl(InFd, TIOCGWINSZ, &size) != 0) {
      rows_ = cols_ = 0;  // unknown: taken as large enough
      return;
    }
    rows_ = size.ws_row;
    cols_ = size.ws_col;
  }

  // Answers whether the terminal must be drawn again.
  bool HandleSignals() {
    bool redraw = false;
    if (continued) {
      continued = 0;
      // The shell may have changed the modes while the program was stopped.
      if (!closed_) EnterRawMode();
      std::string setup = BellSetupBytes(linux_);
      WriteAll(OutFd, setup.data(), setup.size());
      ReadSize();
      redraw = true;
    }
    if (resized) {
      resized = 0;
      ReadSize();
      redraw = true;
    }
    if (redraw) {
      state_.valid = false;
      showingTooSmall_ = false;
    }
    return redraw && haveFrame_;
  }

  void Show() {
    if (closed_ || !rawActive) return;
    std::string out;
    int lastRow = 0;
    if (TooSmall()) {
      if (!showingTooSmall_) {
        out = TooSmallBytes();
        showingTooSmall_ = true;
        state_.valid = false;
      }
      out.append(static_cast<std::size_t>(frame_.beeps), '\a');
      // On a terminal narrower than the notice it wraps: every row it takes stays at the end.
      const int length = static_cast<int>(std::strlen(TooSmallMessage));
      lastRow = std::min(rows_, (length + cols_ - 1) / cols_);
    } else {
      showingTooSmall_ = false;
      out = RenderFrame(state_, frame_, linux_);
      lastRow = LastUsedRow(frame_.cells);
    }
    frame_.beeps = 0;
    WriteAll(OutFd, out.data(), out.size());
    SetRestoreBytes(RestoreBytes(lastRow, linux_));
  }

  // Reads what is waiting (at least one byte is, or the terminal has hung up). False when the
  // terminal can no longer be read: the program then gets Ctrl-C and ends as after a break.
  bool ReadInput() {
    unsigned char buffer[256];
    ssize_t n = read(InFd, buffer, sizeof buffer);
    if (n > 0) {
      for (ssize_t i = 0; i < n; ++i) decoder_.Feed(buffer[i]);
      lastByte_ = std::chrono::steady_clock::now();
      return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    inputGone_ = true;
    return false;
  }

  bool NextKey(Key& key) {
    while (decoder_.HasKey()) {
      key = decoder_.TakeKey();
      // While the terminal is too small nothing can be seen, so keys are dropped; Ctrl-C
      // still ends the program.
      if (TooSmall() && key != CharKey(keys::CtrlC)) continue;
      return true;
    }
    if (inputGone_) {
      key = CharKey(keys::CtrlC);
      return true;
    }
    return false;
  }

  int MsSinceLastByte() const {
    auto elapsed = std::chrono::steady_clock::now() - lastByte_;
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
  }

  static void DrainWakePipe() {
    char bytes[64];
    while (read(wakePipe[0], bytes, sizeof bytes) > 0) {
    }
  }

  bool linux_;
  int rows_ = 0, cols_ = 0;
  RenderState state_;
  Frame frame_;
  bool haveFrame_ = false;
  bool showingTooSmall_ = false;
  bool closed_ = false;
  bool inputGone_ = false;
  int beepsSounded_ = 0;
  KeyDecoder decoder_;
  std::chrono::steady_clock::time_point lastByte_ = std::chrono::steady_clock::now();
};

}  // namespace

int RequireTerminalInput() {
  if (isatty(InFd)) return -1;
  std::fprintf(stderr, "%s: standard input is not a terminal\n", program_invocation_short_name);
  return 2;
}

std::unique_ptr<Backend> OpenTerminal() {
  if (!isatty(InFd) || tcgetattr(InFd, &originalModes) != 0) {
    std::fprintf(stderr, "%s: standard input is not a terminal\n",
                 program_invocation_short_name);
    std::exit(2);
  }
  if (openTerminal) throw std::logic_error("the terminal is already open");
  if (wakePipe[0] < 0 && pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    std::fprintf(stderr, "%s: cannot set up the terminal: %s\n", program_invocation_short_name,
                 std::strerror(errno));
    std::exit(2);
  }
  // Until the first frame is drawn, handing the terminal back leaves the cursor where it is.
  SetRestoreBytes(RestoreBytes(-1, LinuxConsole()));
  resized = 0;
  continued = 0;
  InstallHandlers();
  if (!EnterRawMode()) {
    RemoveHandlers();
    std::fprintf(stderr, "%s: cannot set up the terminal: %s\n", program_invocation_short_name,
                 std::strerror(errno));
    std::exit(2);
  }
  if (!atexitRegistered) {
    std::atexit(RestoreAtExit);
    atexitRegistered = true;
  }
  previousTerminate = std::set_terminate(RestoreOnTerminate);
  return std::make_unique<TerminalBackend>();
}

void RestoreTerminal() {
  if (openTerminal) openTerminal->ShowLastFrame();
  RestoreModes();
  if (openTerminal) openTerminal->Closed();
  RemoveHandlers();
  if (previousTerminate) {
    std::set_terminate(previousTerminate);
    previousTerminate = nullptr;
  }
}

}  // namespace console
