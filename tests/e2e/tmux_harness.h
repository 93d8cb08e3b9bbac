// A small harness that runs a program in a real terminal (a tmux pane of 80 x 25, TERM=xterm)
// for end-to-end tests. Header-only, no test framework inside.
//
//   e2e::TmuxAvailable()                 true when tmux can be run; skip the test otherwise:
//                                        if (!e2e::TmuxAvailable()) GTEST_SKIP() << "no tmux";
//   e2e::TmuxSession t(program, dir, args = {}, env = {});
//                                        starts `program` (absolute path) with `args` in a new,
//                                        private tmux server (own socket in a temporary
//                                        directory), in working directory `dir`, window 80 x 25,
//                                        no status line, TERM=xterm plus the "NAME=value"
//                                        entries of `env`. Throws std::runtime_error when `dir`
//                                        is not a directory or tmux cannot start. The destructor kills the server (the
//                                        program gets SIGHUP) and removes the socket directory.
//   t.Type("text")                       sends the text literally, byte for byte (no key names).
//   t.Keys({"Enter", "F10", "C-c"})      sends named keys, one after the other: Enter, Escape,
//                                        Tab, BTab (Shift-Tab), BSpace, Up, Down, Left, Right,
//                                        Home, End, IC (Ins), DC (Del), PPage, NPage, F1..F12,
//                                        C-c, C-Right, C-Left, C-End, ... (tmux key names).
//   t.Key("Enter")                       one named key.
//   t.WaitForText("MAIN MENU", ms)       polls the screen until it contains the text anywhere;
//                                        false after `ms` milliseconds (default 5000). Use as
//                                        ASSERT_TRUE(t.WaitForText("X")) << t.Dump();
//   t.WaitForRow(row, "text", ms)        the same for one row (1..25), which must START with text.
//   t.WaitUntil(pred, ms)                polls until pred(t.Rows()) is true.
//   t.Rows()                             the 25 rows of the pane, each padded with blanks to 80
//                                        characters (compare with Screen::RowText).
//   t.Row(r)                             row r (1..25), 80 characters.
//   t.ScreenText()                       the rows joined with "\n".
//   t.Dump()                             the rows with row numbers, for failure messages.
//   t.CaptureWithAttributes()            the pane as tmux shows it with escape sequences for the
//                                        colours (capture-pane -e), one string per row.
//   t.Cursor()                           the cursor as {row, col}, counted from 1.
//   t.ProgramPid()                       the process id of the program (0 once it has ended);
//                                        e.g. to send it SIGTERM.
//   t.WaitForExit(ms)                    waits until the program has ended and returns its exit
//                                        status (a shell status: 128 + N when signal N killed
//                                        it); std::nullopt after `ms` milliseconds. The pane
//                                        stays open after the end with the program's last screen
//                                        untouched, so Rows() still shows it.
//   t.Exited()                           whether the program has ended.
//   t.Resize(cols, rows)                 resizes the window (the program gets SIGWINCH);
//                                        Rows() then still gives 25 rows of 80.
//   t.Command({"pipe-pane", ...}, &out)  runs any other tmux command against this session's
//                                        server (e.g. pipe-pane to record the program's raw
//                                        output, display-message -p for pane formats); returns
//                                        tmux's exit status.
//
// The program runs as the child of a small shell that records its exit status in a file of the
// socket directory and then waits quietly, so nothing is written over the last screen.
// Keys sent one right after the other may reach the program in one read: a test that needs Esc
// to be a key on its own followed by "[" or "O" must wait for the screen in between.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace e2e {

namespace detail {

// Runs a program with the given arguments (no shell), standard input from /dev/null; returns
// its exit status (-1 when it could not run) and collects its standard output.
inline int RunCommand(const std::vector<std::string>& argv, std::string* output = nullptr) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  pid_t pid = fork();
  if (pid < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    return -1;
  }
  if (pid == 0) {
    int devNull = open("/dev/null", O_RDWR);
    if (devNull >= 0) {
      dup2(devNull, 0);
      dup2(devNull, 2);
    }
    dup2(pipeFds[1], 1);
    close(pipeFds[0]);
    close(pipeFds[1]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(pipeFds[1]);
  std::string collected;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n > 0) {
      collected.append(buffer, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  close(pipeFds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (output) *output = std::move(collected);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Quotes a text for a POSIX shell command line.
inline std::string ShellQuote(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace detail

inline bool TmuxAvailable() {
  std::string out;
  return detail::RunCommand({"tmux", "-V"}, &out) == 0 && out.rfind("tmux", 0) == 0;
}

class TmuxSession {
 public:
  static constexpr int RowCount = 25;
  static constexpr int ColCount = 80;

  TmuxSession(const std::string& program, const std::string& workDir,
              const std::vector<std::string>& args = {},
              const std::vector<std::string>& env = {}) {
    struct stat info {};
    if (stat(workDir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      throw std::runtime_error("tmux harness: no directory " + workDir);
    }
    socket_ = dir_ + "/socket";
    statusFile_ = dir_ + "/status";
    std::string config = dir_ + "/tmux.conf";
    {
      // status off: the whole 80 x 25 window is the pane. No user configuration is read.
      std::ofstream conf(config);
      conf << "set -g status off\n"
              "set -g default-terminal xterm\n"
              "set -g escape-time 0\n"
              "set -g remain-on-exit off\n"
              "set -g history-limit 0\n";
    }
    std::string command = "TERM=xterm; export TERM; ";
    for (const auto& item : env) {
      auto eq = item.find('=');
      if (eq == std::string::npos) continue;
      command += item.substr(0, eq) + "=" + detail::ShellQuote(item.substr(eq + 1)) + "; export " +
                 item.substr(0, eq) + "; ";
    }
    command += detail::ShellQuote(program);
    for (const auto& a : args) command += " " + detail::ShellQuote(a);
    // The status goes to a file written under another name first, so that a reader never
    // sees half of it; then the shell waits without touching the screen.
    command += "; echo $? > " + detail::ShellQuote(statusFile_ + ".new") + " && mv " +
               detail::ShellQuote(statusFile_ + ".new") + " " + detail::ShellQuote(statusFile_) +
               "; exec sleep 100000";
    int rc = Tmux({"-f", config, "new-session", "-d", "-s", "main", "-x", std::to_string(ColCount),
                   "-y", std::to_string(RowCount), "-c", workDir, "/bin/sh", "-c", command});
    if (rc != 0) throw std::runtime_error("tmux harness: tmux could not start " + program);
    std::string pid;
    Tmux({"display-message", "-p", "-t", "main", "#{pane_pid}"}, &pid);
    panePid_ = std::atoi(pid.c_str());
  }

  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  ~TmuxSession() { Tmux({"kill-server"}); }

  void Type(std::string_view text) {
    if (text.empty()) return;
    Tmux({"send-keys", "-t", "main", "-l", "--", std::string(text)});
  }

  void Keys(std::initializer_list<std::string_view> names) {
    for (auto name : names) Key(name);
  }

  void Key(std::string_view name) { Tmux({"send-keys", "-t", "main", std::string(name)}); }

  std::vector<std::string> Rows() {
    std::string out;
    Tmux({"capture-pane", "-p", "-t", "main"}, &out);
    return SplitRows(out);
  }

  std::string Row(int row) {
    auto rows = Rows();
    return (row >= 1 && row <= RowCount) ? rows[static_cast<std::size_t>(row - 1)] : std::string();
  }

  std::string ScreenText() {
    std::string text;
    for (const auto& r : Rows()) text += r + "\n";
    return text;
  }

  std::string Dump() {
    std::string text = "screen:\n";
    int n = 1;
    for (const auto& r : Rows()) {
      char label[16];
      std::snprintf(label, sizeof label, "%2d|", n++);
      text += label + r + "|\n";
    }
    return text;
  }

  std::vector<std::string> CaptureWithAttributes() {
    std::string out;
    Tmux({"capture-pane", "-p", "-e", "-t", "main"}, &out);
    std::vector<std::string> rows;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    return rows;
  }

  std::pair<int, int> Cursor() {
    std::string out;
    Tmux({"display-message", "-p", "-t", "main", "#{cursor_y} #{cursor_x}"}, &out);
    int y = 0, x = 0;
    std::istringstream(out) >> y >> x;
    return {y + 1, x + 1};
  }

  bool WaitUntil(const std::function<bool(const std::vector<std::string>&)>& done,
                 int timeoutMs = 5000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      if (done(Rows())) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
  }

  bool WaitForText(std::string_view text, int timeoutMs = 5000) {
    return WaitUntil(
        [&](const std::vector<std::string>& rows) {
          for (const auto& r : rows) {
            if (r.find(text) != std::string::npos) return true;
          }
          return false;
        },
        timeoutMs);
  }

  bool WaitForRow(int row, std::string_view text, int timeoutMs = 5000) {
    return WaitUntil(
        [&](const std::vector<std::string>& rows) {
          return row >= 1 && row <= RowCount &&
                 rows[static_cast<std::size_t>(row - 1)].compare(0, text.size(), text) == 0;
        },
        timeoutMs);
  }

  void Resize(int cols, int rows) {
    Tmux({"resize-window", "-t", "main", "-x", std::to_string(cols), "-y", std::to_string(rows)});
  }

  int Command(std::vector<std::string> args, std::string* output = nullptr) {
    return Tmux(std::move(args), output);
  }

  bool Exited() { return access(statusFile_.c_str(), F_OK) == 0; }

  std::optional<int> WaitForExit(int timeoutMs = 5000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!Exited()) {
      if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::atoi(detail::ReadWholeFile(statusFile_).c_str());
  }

  // The program is the child of the pane's shell, until the shell execs its final sleep.
  pid_t ProgramPid() {
    if (Exited() || panePid_ <= 0) return 0;
    DIR* proc = opendir("/proc");
    if (!proc) return 0;
    pid_t found = 0;
    while (dirent* item = readdir(proc)) {
      pid_t pid = std::atoi(item->d_name);
      if (pid <= 0) continue;
      std::string stat = detail::ReadWholeFile("/proc/" + std::string(item->d_name) + "/stat");
      // The fields after the command name (which may hold blanks) start after the last ")".
      auto close = stat.rfind(')');
      if (close == std::string::npos) continue;
      std::istringstream fields(stat.substr(close + 1));
      std::string state;
      int parent = 0;
      fields >> state >> parent;
      if (parent == panePid_) {
        found = pid;
        break;
      }
    }
    closedir(proc);
    return found;
  }

 private:
  int Tmux(std::vector<std::string> args, std::string* output = nullptr) {
    args.insert(args.begin(), {"tmux", "-S", socket_});
    return detail::RunCommand(args, output);
  }

  static std::vector<std::string> SplitRows(const std::string& text) {
    std::vector<std::string> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line) && rows.size() < RowCount;) {
      line.resize(ColCount, ' ');
      rows.push_back(line);
    }
    while (rows.size() < RowCount) rows.emplace_back(ColCount, ' ');
    return rows;
  }

  // The server's socket, its configuration and the exit status, under /tmp so that the
  // socket's path stays short; removed after the server has been killed.
  support::TempDir temp_{"korvat-tmux", "/tmp"};
  std::string dir_ = temp_.Path().string();
  std::string socket_, statusFile_;
  pid_t panePid_ = 0;
};

}  // namespace e2e
