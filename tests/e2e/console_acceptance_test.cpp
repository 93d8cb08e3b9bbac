// The console kit as a user meets it: korvat1 in a real terminal (tmux, 80 x 25), driven with
// the named keys tmux sends, checked on the screen, the cursor, the colours, the raw bytes the
// program writes (bells and cursor shapes) and the terminal modes it leaves behind. Under each
// of six terminal types only what differs between them: the keys their own terminals send
// otherwise, and the Linux console's sequences.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/tmux_harness.h"
#include "support/book.h"
#include "support/temp_dir.h"

namespace {

using Pos = std::pair<int, int>;

const std::string MainPrompt =
    "KORVAT1 v1.20        MAIN MENU-JOURNAL ENTRIES (J)    UPDATE ACCOUNTS (U): ";
const int MainCell = static_cast<int>(MainPrompt.size()) + 1;

// The colour state capture-pane -e carries from one row to the next: it only writes the
// attributes that change, also across line ends.
struct Attributes {
  int fg = -1, bg = -1;
  bool bold = false, reverse = false;
};

// The colour role of every cell of a row, from capture-pane -e: N normal (7 on 0), R reverse
// (0 on 7), B bright (15 on 0, or 7 bold on 0), D the terminal's default colours, ? anything
// else. tmux leaves out the blanks at the end of a row; when it still writes the attributes of
// such written blanks after the last character, they hold to the end of the row. Other cells
// after the last one tmux reports (never written, or erased in the default colours) are D.
// `a` comes from the rows above.
std::string ColourRoles(const std::string& line, Attributes& a) {
  int& fg = a.fg;
  int& bg = a.bg;
  bool& bold = a.bold;
  bool& reverse = a.reverse;
  std::string roles;
  bool changedAfterLast = false;
  auto role = [&]() {
    int f = reverse ? bg : fg, b = reverse ? fg : bg;
    if (f == -1 && b == -1 && !bold) return 'D';
    if (f == 7 && b == 0) return bold ? 'B' : 'N';
    if (f == 15 && b == 0) return 'B';
    if (f == 0 && b == 7) return 'R';
    return '?';
  };
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
      std::size_t end = line.find('m', i);
      if (end == std::string::npos) break;
      std::vector<int> params;
      std::string body = line.substr(i + 2, end - i - 2);
      if (body.empty()) params.push_back(0);
      for (std::size_t p = 0; p <= body.size();) {
        std::size_t semi = body.find(';', p);
        if (semi == std::string::npos) semi = body.size();
        if (semi > p) params.push_back(std::atoi(body.substr(p, semi - p).c_str()));
        p = semi + 1;
      }
      for (std::size_t k = 0; k < params.size(); ++k) {
        int v = params[k];
        if (v == 0) {
          fg = bg = -1;
          bold = reverse = false;
        } else if (v == 1) {
          bold = true;
        } else if (v == 22) {
          bold = false;
        } else if (v == 7) {
          reverse = true;
        } else if (v == 27) {
          reverse = false;
        } else if (v >= 30 && v <= 37) {
          fg = v - 30;
        } else if (v == 39) {
          fg = -1;
        } else if (v >= 40 && v <= 47) {
          bg = v - 40;
        } else if (v == 49) {
          bg = -1;
        } else if (v >= 90 && v <= 97) {
          fg = v - 90 + 8;
        } else if (v >= 100 && v <= 107) {
          bg = v - 100 + 8;
        } else if ((v == 38 || v == 48) && k + 2 < params.size() && params[k + 1] == 5) {
          (v == 38 ? fg : bg) = params[k + 2];
          k += 2;
        }
      }
      i = end + 1;
      changedAfterLast = true;
      continue;
    }
    // One character; a UTF-8 sequence is one cell.
    unsigned char c = static_cast<unsigned char>(line[i]);
    std::size_t len = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
    roles += role();
    changedAfterLast = false;
    i += len;
  }
  roles.resize(e2e::TmuxSession::ColCount, changedAfterLast ? role() : 'D');
  return roles;
}

// Whether the terminal at `tty` is back in the modes a shell expects.
std::string TtyModes(const std::string& tty) {
  std::string out;
  e2e::detail::RunCommand({"stty", "-a", "-F", tty}, &out);
  return out;
}

bool TtyIsSane(const std::string& modes) {
  std::istringstream words(modes);
  std::vector<std::string> flags;
  for (std::string w; words >> w;) flags.push_back(w);
  auto has = [&](const char* f) { return std::find(flags.begin(), flags.end(), f) != flags.end(); };
  return has("icanon") && has("echo") && has("isig") && has("icrnl") && has("opost") &&
         has("ixon") && has("iexten");
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The last cursor-shape sequence (ESC [ n SP q) in the raw output; empty when there is none.
std::string LastCursorShape(const std::string& raw) {
  for (std::size_t at = raw.rfind(" q"); at != std::string::npos && at > 0;
       at = raw.rfind(" q", at - 1)) {
    std::size_t start = raw.rfind("\x1b[", at);
    if (start == std::string::npos) return "";
    std::string digits = raw.substr(start + 2, at - start - 2);
    if (!digits.empty() && digits.size() <= 2 &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return raw.substr(start, at + 2 - start);
    }
    if (at == 0) break;
  }
  return "";
}

// The last colour sequence (ESC [ ... m) in the raw output; empty when there is none.
std::string LastColourSequence(const std::string& raw) {
  static const std::regex colour("\x1b\\[[0-9;]*m");
  std::string last;
  for (std::sregex_iterator it(raw.begin(), raw.end(), colour), end; it != end; ++it) last = it->str();
  return last;
}

class ConsoleAcceptanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    program_ = std::string(KORVAT_BIN_DIR) + "/books/korvat1";
    if (access(program_.c_str(), X_OK) != 0) GTEST_SKIP() << "korvat1 is not built";
    // Existing books: the program goes from the notice screen straight to the main menu.
    support::Book books(1, dir_);
  }
  void TearDown() override { t_.reset(); }

  // Starts korvat1 under `term`; its whole output, from the first byte, is recorded. With
  // `after`, the shell runs that command once korvat1 has ended (and the exit status is its).
  e2e::TmuxSession& Start(const std::string& term = "xterm", const std::string& after = "") {
    raw_ = dir_ + "/pane.out";
    std::string go = dir_ + "/go";
    const std::string run = after.empty() ? "exec " + e2e::detail::ShellQuote(program_)
                                          : e2e::detail::ShellQuote(program_) + "; " + after;
    t_ = std::make_unique<e2e::TmuxSession>(
        "/bin/sh", dir_,
        std::vector<std::string>{
            "-c", "while [ ! -e " + e2e::detail::ShellQuote(go) + " ]; do sleep 0.02; done; " + run},
        std::vector<std::string>{"TERM=" + term});
    t_->Command({"pipe-pane", "-t", "main", "cat >> " + e2e::detail::ShellQuote(raw_)});
    std::ofstream(go).put('\n');
    t_->Command({"display-message", "-p", "-t", "main", "#{pane_tty}"}, &tty_);
    while (!tty_.empty() && (tty_.back() == '\n' || tty_.back() == '\r')) tty_.pop_back();
    return *t_;
  }

  std::string Raw() { return e2e::detail::ReadWholeFile(raw_); }
  std::size_t Bells() { return Count(Raw(), "\a"); }

  // Waits until the recorded output holds at least `n` bells.
  bool WaitForBells(std::size_t n, int ms = 3000) {
    return t_->WaitUntil([&](const std::vector<std::string>&) { return Bells() >= n; }, ms);
  }
  bool WaitForCursor(Pos p, int ms = 3000) {
    return t_->WaitUntil([&](const std::vector<std::string>&) { return t_->Cursor() == p; }, ms);
  }
  bool WaitForShape(const std::string& shape, int ms = 3000) {
    return t_->WaitUntil([&](const std::vector<std::string>&) { return LastCursorShape(Raw()) == shape; },
                         ms);
  }
  // After the program has ended: waits until its last bytes have reached the recording.
  bool WaitForRawText(const std::string& text, int ms = 3000) {
    return t_->WaitUntil(
        [&](const std::vector<std::string>&) { return Raw().find(text) != std::string::npos; }, ms);
  }
  std::string Roles(int row) {
    auto rows = t_->CaptureWithAttributes();
    Attributes a;
    std::string roles(80, 'D');
    for (int r = 1; r <= static_cast<int>(rows.size()) && r <= row; ++r) {
      roles = ColourRoles(rows[static_cast<std::size_t>(r - 1)], a);
    }
    return roles;
  }
  bool CursorVisible() {
    std::string out;
    t_->Command({"display-message", "-p", "-t", "main", "#{cursor_flag}"}, &out);
    return out.rfind("1", 0) == 0;
  }

  void ToMainMenu() {
    auto& t = *t_;
    ASSERT_TRUE(t.WaitForText("Press any key to continue...")) << t.Dump();
    t.Type(" ");
    ASSERT_TRUE(t.WaitForRow(1, MainPrompt)) << t.Dump();
    ASSERT_TRUE(WaitForCursor({1, MainCell})) << t.Dump();
  }
  void ToJournalForm() {
    ToMainMenu();
    auto& t = *t_;
    t.Type("j");
    t.Key("Enter");
    ASSERT_TRUE(t.WaitForRow(2, "  INSERT (I)    MODIFY (M): ")) << t.Dump();
    t.Type("i");
    t.Key("Enter");
    ASSERT_TRUE(t.WaitForRow(5, "DATE:          ")) << t.Dump();
    ASSERT_TRUE(WaitForCursor({5, 7})) << t.Dump();
  }

  std::string program_;
  support::TempDir temp_{"korvat-console-e2e"};
  const std::string dir_ = temp_.Path().string();
  std::string raw_, tty_;
  std::unique_ptr<e2e::TmuxSession> t_;
};

// ---------------------------------------------------------------------------------------------
// What tmux sends for each named key. It does not depend on the TERM inside the pane; the
// program switches on no keypad or cursor-key mode, so these are the bytes it must decode.

struct KeyBytes {
  const char* name;
  const char* bytes;
};

const KeyBytes TmuxKeys[] = {
    {"Enter", "\r"},           {"Escape", "\x1b"},        {"Tab", "\t"},
    {"BTab", "\x1b[Z"},        {"BSpace", "\x7f"},        {"C-h", "\b"},
    {"C-j", "\n"},             {"C-c", "\x03"},           {"Up", "\x1b[A"},
    {"Down", "\x1b[B"},        {"Right", "\x1b[C"},       {"Left", "\x1b[D"},
    {"Home", "\x1b[1~"},       {"End", "\x1b[4~"},        {"IC", "\x1b[2~"},
    {"DC", "\x1b[3~"},         {"PPage", "\x1b[5~"},      {"NPage", "\x1b[6~"},
    {"F1", "\x1bOP"},          {"F2", "\x1bOQ"},          {"F3", "\x1bOR"},
    {"F4", "\x1bOS"},          {"F5", "\x1b[15~"},        {"F6", "\x1b[17~"},
    {"F7", "\x1b[18~"},        {"F8", "\x1b[19~"},        {"F9", "\x1b[20~"},
    {"F10", "\x1b[21~"},       {"F11", "\x1b[23~"},       {"F12", "\x1b[24~"},
    {"C-Right", "\x1b[1;5C"},  {"C-Left", "\x1b[1;5D"},   {"C-End", "\x1b[1;5F"},
    {"C-Home", "\x1b[1;5H"},   {"C-Up", "\x1b[1;5A"},     {"S-Left", "\x1b[1;2D"},
    {"S-F1", "\x1b[1;2P"},     {"C-F10", "\x1b[21;5~"},   {"M-Left", "\x1b[1;3D"},
    {"C-DC", "\x1b[3;5~"},     {"C-IC", "\x1b[2;5~"},     {"S-End", "\x1b[1;2F"},
    {"KPEnter", "\n"},         {"KP5", "5"},
};

// ---------------------------------------------------------------------------------------------
// Every leave key of the journal form, with the keys tmux names: where the cursor goes, what
// beeps.

struct FormStep {
  const char* key;  // tmux key name
  Pos cursor;       // where the cursor is afterwards
  int bells;        // bells this key gives
};

const FormStep LeaveKeySteps[] = {
    // The date field offers neither Previous nor Up.
    {"Up", {5, 7}, 1},
    {"BTab", {5, 7}, 1},
    {"C-Left", {5, 7}, 1},
    {"Left", {5, 7}, 1},
    {"F5", {5, 7}, 1},
    {"F7", {5, 7}, 1},
    // Extended keys the editor does not know beep everywhere.
    {"Home", {5, 7}, 1},
    {"F1", {5, 7}, 1},
    {"F2", {5, 7}, 1},
    {"PPage", {5, 7}, 1},
    {"F11", {5, 7}, 1},
    {"C-Home", {5, 7}, 1},
    // Keys with modifiers are one unknown key each, swallowed whole (no digit of them typed).
    {"S-F1", {5, 7}, 1},
    {"C-F10", {5, 7}, 1},
    {"M-Left", {5, 7}, 1},
    {"S-Up", {5, 7}, 1},
    {"C-DC", {5, 7}, 1},
    {"C-IC", {5, 7}, 1},
    {"S-End", {5, 7}, 1},
    {"C-S-Right", {5, 7}, 1},
    {"C-Space", {5, 7}, 1},  // a NUL byte
    // Enter, Next, End and Down from the date all lead to line 1; back with each Previous/Up.
    {"Enter", {6, 10}, 0},
    {"BTab", {5, 7}, 0},
    {"Tab", {6, 10}, 0},
    {"C-Left", {5, 7}, 0},
    {"C-Right", {6, 10}, 0},
    {"Up", {5, 7}, 0},
    {"Down", {6, 10}, 0},
    {"F7", {5, 7}, 0},
    {"F9", {6, 10}, 0},
    {"Left", {5, 7}, 0},
    {"End", {6, 10}, 0},
    {"F5", {5, 7}, 0},
    {"F8", {6, 10}, 0},
    {"BTab", {5, 7}, 0},
    {"C-j", {6, 10}, 0},  // LF is Enter too
    {"BTab", {5, 7}, 0},
    {"KPEnter", {6, 10}, 0},
    // Along line 1: account, side (one cell: Right leaves), amount, number.
    {"Tab", {6, 34}, 0},
    {"Right", {6, 41}, 0},
    {"F5", {6, 34}, 0},
    {"F6", {6, 41}, 0},
    {"Tab", {6, 58}, 0},
    {"Right", {6, 59}, 0},
    {"F6", {6, 60}, 0},
    {"Left", {6, 59}, 0},
    {"Right", {6, 60}, 0},
    {"Right", {6, 61}, 0},
    {"Right", {7, 10}, 0},
    // Down from line 2 reveals line 3; End goes to comment 1; Up and Previous from there go
    // to the last line shown.
    {"Down", {8, 10}, 0},
    {"F8", {21, 10}, 0},
    {"Up", {8, 10}, 0},
    {"End", {21, 10}, 0},
    {"BTab", {8, 58}, 0},
    // Finish with a blank date: the message, and back on the date field.
    {"F10", {5, 7}, 0},
    {"Tab", {6, 10}, 0},
    {"C-End", {5, 7}, 0},
};

TEST_F(ConsoleAcceptanceTest, EveryLeaveKeyOfTheJournalForm) {
  auto& t = Start();
  ToJournalForm();
  if (HasFatalFailure()) return;
  std::size_t bells = Bells();
  for (const auto& step : LeaveKeySteps) {
    SCOPED_TRACE(step.key);
    t.Key(step.key);
    bells += static_cast<std::size_t>(step.bells);
    ASSERT_TRUE(WaitForBells(bells)) << "bells " << Bells() << " want " << bells;
    ASSERT_TRUE(WaitForCursor(step.cursor))
        << "cursor " << t.Cursor().first << "," << t.Cursor().second << "\n" << t.Dump();
  }
  EXPECT_EQ(t.Row(5), "DATE:" + std::string(75, ' ')) << t.Dump();
  EXPECT_EQ(t.Row(8).substr(0, 33), "ACCOUNT:        DEBIT OR CREDIT: ") << t.Dump();
  EXPECT_EQ(t.Row(9), std::string(80, ' ')) << t.Dump();
  EXPECT_EQ(t.Row(4), "ERROR - INVALID DATE" + std::string(60, ' ')) << t.Dump();
  // Esc leaves the form for the journal menu; Ctrl-C there ends the program.
  t.Key("Escape");
  ASSERT_TRUE(t.WaitForRow(2, "  INSERT (I)    MODIFY (M): ")) << t.Dump();
  ASSERT_TRUE(WaitForCursor({2, 29})) << t.Dump();
  t.Key("C-c");
  ASSERT_EQ(t.WaitForExit(), 0) << t.Dump();
  ASSERT_TRUE(WaitForRawText("** BREAK **"));
  EXPECT_EQ(Bells(), bells) << "no bell beyond the refused keys";
  EXPECT_EQ(t.Row(2).substr(0, 12), "** BREAK ** ") << t.Dump();
  EXPECT_TRUE(TtyIsSane(TtyModes(tty_))) << TtyModes(tty_);
}

// ---------------------------------------------------------------------------------------------
// What differs between terminal types: the bytes their own terminals send for some keys, and
// what the program writes for the Linux console. Every other key and screen is the same under
// every type, and is walked above under xterm only.

// A key as the terminal of a type sends it, typed into the pane byte for byte (tmux's named
// keys are tmux's own bytes whatever the type).
struct OwnKey {
  const char* name;
  const char* bytes;
  Pos cursor;  // where the cursor is afterwards, from the date field of the journal form
  int bells;
};

// From the date field: keys the editor does not take beep; End leaves for line 1; the
// previous-field keys go back to the date; Ctrl-Right (where the terminal has it) leaves for
// line 1 again. The last key finishes the blank entry, back on the date.
const std::vector<OwnKey> XtermKeys = {
    {"Home", "\x1b[H", {5, 7}, 1},     {"F1", "\x1bOP", {5, 7}, 1},
    {"F2", "\x1bOQ", {5, 7}, 1},       {"End", "\x1b[F", {6, 10}, 0},
    {"F5", "\x1b[15~", {5, 7}, 0},     {"Ctrl-Right", "\x1b[1;5C", {6, 10}, 0},
    {"Ctrl-Left", "\x1b[1;5D", {5, 7}, 0}, {"Ctrl-End", "\x1b[1;5F", {5, 7}, 0},
};
// GNU screen and tmux: Home and End as VT220 editing keys.
const std::vector<OwnKey> ScreenKeys = {
    {"Home", "\x1b[1~", {5, 7}, 1},    {"F1", "\x1bOP", {5, 7}, 1},
    {"F2", "\x1bOQ", {5, 7}, 1},       {"End", "\x1b[4~", {6, 10}, 0},
    {"F5", "\x1b[15~", {5, 7}, 0},     {"Ctrl-Right", "\x1b[1;5C", {6, 10}, 0},
    {"Ctrl-Left", "\x1b[1;5D", {5, 7}, 0}, {"Ctrl-End", "\x1b[1;5F", {5, 7}, 0},
};
const std::vector<OwnKey> RxvtKeys = {
    {"Home", "\x1b[7~", {5, 7}, 1},    {"F1", "\x1b[11~", {5, 7}, 1},
    {"F2", "\x1b[12~", {5, 7}, 1},     {"End", "\x1b[8~", {6, 10}, 0},
    {"F5", "\x1b[15~", {5, 7}, 0},     {"Ctrl-Right", "\x1bOc", {6, 10}, 0},
    {"Ctrl-Left", "\x1bOd", {5, 7}, 0}, {"Ctrl-End", "\x1b[8^", {5, 7}, 0},
};
// The Linux console: F1 to F5 of its own, no Ctrl-arrows or Ctrl-End (F10 finishes).
const std::vector<OwnKey> LinuxKeys = {
    {"Home", "\x1b[1~", {5, 7}, 1},   {"F1", "\x1b[[A", {5, 7}, 1},
    {"F2", "\x1b[[B", {5, 7}, 1},     {"End", "\x1b[4~", {6, 10}, 0},
    {"F5", "\x1b[[E", {5, 7}, 0},     {"F10", "\x1b[21~", {5, 7}, 0},
};

struct TerminalType {
  const char* term;
  const std::vector<OwnKey>* keys;
  bool linuxConsole;  // the program writes the Linux console's own sequences
};

// Test names: the TERM value with "_" for "-"; printed as the TERM value.
std::string TypeName(const testing::TestParamInfo<TerminalType>& info) {
  std::string name = info.param.term;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}
void PrintTo(const TerminalType& type, std::ostream* out) { *out << "TERM=" << type.term; }

class TerminalTypeTest : public ConsoleAcceptanceTest,
                         public testing::WithParamInterface<TerminalType> {};

// Under every type tmux sends the same bytes for a named key: one walk of the form with named
// keys, under xterm, stands for all of them.
TEST_P(TerminalTypeTest, TmuxSendsTheSameBytesForEveryNamedKey) {
  const std::string term = GetParam().term;
  std::string out = dir_ + "/keys." + term;
  e2e::TmuxSession t("/bin/sh", dir_,
                     {"-c", "stty raw -echo; echo ready; exec cat > " + e2e::detail::ShellQuote(out)},
                     {"TERM=" + term});
  ASSERT_TRUE(t.WaitForText("ready")) << t.Dump();
  std::string expected;
  for (const auto& k : TmuxKeys) {
    t.Key(k.name);
    expected += k.bytes;
    ASSERT_TRUE(t.WaitUntil([&](const std::vector<std::string>&) {
      return e2e::detail::ReadWholeFile(out).size() >= expected.size();
    })) << k.name;
    EXPECT_EQ(e2e::detail::ReadWholeFile(out), expected) << "after " << k.name;
    expected = e2e::detail::ReadWholeFile(out);
  }
  // A UTF-8 letter arrives as its two bytes.
  t.Type("\xc3\xa4");
  expected += "\xc3\xa4";
  ASSERT_TRUE(t.WaitUntil([&](const std::vector<std::string>&) {
    return e2e::detail::ReadWholeFile(out).size() >= expected.size();
  }));
  EXPECT_EQ(e2e::detail::ReadWholeFile(out), expected);
}

TEST_P(TerminalTypeTest, KeysAsItsOwnTerminalSendsThem) {
  auto& t = Start(GetParam().term);
  ToJournalForm();
  if (HasFatalFailure()) return;
  std::size_t bells = Bells();
  for (const OwnKey& key : *GetParam().keys) {
    SCOPED_TRACE(key.name);
    t.Type(key.bytes);
    bells += static_cast<std::size_t>(key.bells);
    ASSERT_TRUE(WaitForBells(bells)) << "bells " << Bells() << " want " << bells;
    ASSERT_TRUE(WaitForCursor(key.cursor))
        << "cursor " << t.Cursor().first << "," << t.Cursor().second << "\n" << t.Dump();
  }
  // Each sequence was one key: nothing of it was typed into a field.
  EXPECT_EQ(t.Row(5), "DATE:" + std::string(75, ' ')) << t.Dump();
  EXPECT_EQ(t.Row(6).substr(0, 13), "ACCOUNT:     ") << t.Dump();
  EXPECT_EQ(t.Row(4), "ERROR - INVALID DATE" + std::string(60, ' ')) << t.Dump();
  EXPECT_EQ(Bells(), bells);
}

TEST_P(TerminalTypeTest, OutputSequencesOfItsType) {
  const bool linuxConsole = GetParam().linuxConsole;
  auto& t = Start(GetParam().term);
  ToJournalForm();
  if (HasFatalFailure()) return;
  const std::string insert = linuxConsole ? "\x1b[?8c" : "\x1b[2 q";
  const std::string overtype = linuxConsole ? "\x1b[?2c" : "\x1b[4 q";
  auto wrote = [&](const std::string& bytes) {
    return t.WaitUntil([&](const std::vector<std::string>&) { return Raw().ends_with(bytes); });
  };
  // Insert mode and back: the cursor shapes.
  t.Key("IC");
  ASSERT_TRUE(wrote(insert)) << testing::PrintToString(Raw());
  t.Key("IC");
  ASSERT_TRUE(wrote(overtype)) << testing::PrintToString(Raw());
  // A message in the bright colours.
  t.Key("F10");
  ASSERT_TRUE(t.WaitForRow(4, "ERROR - INVALID DATE")) << t.Dump();
  const std::string bright = linuxConsole ? "\x1b[0;1;37;40m" : "\x1b[0;97;40m";
  EXPECT_NE(Raw().find(bright + "ERROR - INVALID DATE"), std::string::npos)
      << testing::PrintToString(Raw());
  EXPECT_EQ(Roles(4).substr(0, 20), std::string(20, 'B'));
  t.Key("C-c");
  ASSERT_EQ(t.WaitForExit(), 0) << t.Dump();
  ASSERT_TRUE(WaitForRawText("** BREAK **"));
  // The bell is the package's tone on the Linux console, set at the start and reset at the
  // end; the cursor shape is the terminal's own again.
  const std::string bellSetup = "\x1b[10;800]\x1b[11;55]";
  const std::string handBack =
      linuxConsole ? "\x1b[?0c\x1b[10]\x1b[11]\x1b[?25h" : "\x1b[0 q\x1b[?25h";
  EXPECT_TRUE(t.WaitUntil([&](const std::vector<std::string>&) {
    return Raw().find(handBack) != std::string::npos;
  })) << testing::PrintToString(Raw());
  const std::string raw = Raw();
  EXPECT_EQ(raw.starts_with(bellSetup), linuxConsole)
      << testing::PrintToString(raw.substr(0, 40));
  // Neither kind's sequences reach the other.
  const std::vector<std::string> linuxOnly = {"\x1b[?8c", "\x1b[?2c",   "\x1b[?0c",
                                              bellSetup,   "\x1b[10]",   "\x1b[11]",
                                              "\x1b[0;1;37;40m"};
  const std::vector<std::string> othersOnly = {"\x1b[2 q", "\x1b[4 q", "\x1b[0 q", "\x1b[0;97;40m"};
  for (const std::string& other : linuxConsole ? othersOnly : linuxOnly) {
    EXPECT_EQ(raw.find(other), std::string::npos) << testing::PrintToString(other);
  }
}

INSTANTIATE_TEST_SUITE_P(TerminalTypes, TerminalTypeTest,
                         testing::Values(TerminalType{"xterm", &XtermKeys, false},
                                         TerminalType{"xterm-256color", &XtermKeys, false},
                                         TerminalType{"screen", &ScreenKeys, false},
                                         TerminalType{"tmux-256color", &ScreenKeys, false},
                                         TerminalType{"rxvt-unicode", &RxvtKeys, false},
                                         TerminalType{"linux", &LinuxKeys, true}),
                         TypeName);

// ---------------------------------------------------------------------------------------------
// Editing inside a field: overtype, insert with its cursor shape, Backspace, Del, refused keys.

TEST_F(ConsoleAcceptanceTest, EditingTheAccountFieldKeyForKey) {
  auto& t = Start();
  ToJournalForm();
  if (HasFatalFailure()) return;
  t.Key("Tab");
  ASSERT_TRUE(WaitForCursor({6, 10})) << t.Dump();
  auto box = [&]() { return t.Row(6).substr(9, 4); };
  struct Step {
    const char* keys;  // a tmux key name, or text to type when it starts with '='
    const char* field;
    Pos cursor;
    int bells;
    const char* shape;  // the last cursor shape written so far, or nullptr for no check
  };
  const Step steps[] = {
      {"=abcd", "abcd", {6, 13}, 0, nullptr},  // typing stops on the last cell
      {"=e", "abce", {6, 13}, 0, nullptr},     // and replaces the last character there
      {"Left", "abce", {6, 12}, 0, nullptr},
      {"Left", "abce", {6, 11}, 0, nullptr},
      {"IC", "abce", {6, 11}, 0, "\x1b[2 q"},     // insert: block cursor
      {"=X", "aXbc", {6, 12}, 0, "\x1b[2 q"},     // the last character is lost
      {"=Y", "aXYb", {6, 13}, 0, "\x1b[2 q"},
      {"=Z", "aXYZ", {6, 13}, 0, "\x1b[2 q"},     // on the last cell it replaces, stays
      {"Left", "aXYZ", {6, 12}, 0, "\x1b[4 q"},   // a move switches insert off
      {"BSpace", "aYZ ", {6, 11}, 0, nullptr},    // Backspace on cell 3
      {"Left", "aYZ ", {6, 10}, 0, nullptr},
      {"BSpace", "YZ  ", {6, 10}, 0, nullptr},    // Backspace on cell 1 deletes there
      {"=AB", "AB  ", {6, 12}, 0, nullptr},       // overtype again
      {"F3", "AB  ", {6, 12}, 0, "\x1b[2 q"},     // F3 is Ins
      {"=Z", "ABZ ", {6, 13}, 0, "\x1b[2 q"},
      {"Left", "ABZ ", {6, 12}, 0, "\x1b[4 q"},
      {"F3", "ABZ ", {6, 12}, 0, "\x1b[2 q"},
      {"C-h", "AZ  ", {6, 11}, 0, "\x1b[4 q"},    // 0x08 is Backspace too, insert off
      {"DC", "A   ", {6, 11}, 0, nullptr},
      {"=9", "A9  ", {6, 12}, 0, nullptr},
      {"F5", "A9  ", {6, 11}, 0, nullptr},
      {"F4", "A   ", {6, 11}, 0, nullptr},        // F4 is Del
      {"=-", "A   ", {6, 11}, 1, nullptr},        // refused characters beep
      {"=@", "A   ", {6, 11}, 1, nullptr},
      {"=.", "A   ", {6, 11}, 1, nullptr},
      {"=\xc3\xa4", "A   ", {6, 11}, 1, nullptr},          // one UTF-8 letter: one beep
      {"=\xe2\x82\xac", "A   ", {6, 11}, 1, nullptr},      // three bytes: one beep
      {"=\xf0\x9f\x98\x80", "A   ", {6, 11}, 1, nullptr},  // four bytes: one beep
      {"F1", "A   ", {6, 11}, 1, nullptr},
      {"=b", "Ab  ", {6, 12}, 0, nullptr},
      {"F6", "Ab  ", {6, 13}, 0, nullptr},
      {"F6", "Ab  ", {6, 34}, 0, nullptr},        // Right on the last cell: the side field
  };
  std::size_t bells = Bells();
  for (const auto& s : steps) {
    SCOPED_TRACE(s.keys);
    if (s.keys[0] == '=') {
      t.Type(s.keys + 1);
    } else {
      t.Key(s.keys);
    }
    bells += static_cast<std::size_t>(s.bells);
    ASSERT_TRUE(WaitForBells(bells)) << "bells " << Bells() << " want " << bells;
    ASSERT_TRUE(WaitForCursor(s.cursor))
        << "cursor " << t.Cursor().first << "," << t.Cursor().second << "\n" << t.Dump();
    ASSERT_TRUE(t.WaitUntil([&](const std::vector<std::string>& rows) {
      return rows[5].substr(9, 4) == s.field;
    })) << "[" << box() << "] want [" << s.field << "]";
    if (s.shape) {
      EXPECT_TRUE(WaitForShape(s.shape)) << "shape " << LastCursorShape(Raw());
    }
  }
  // The field stays in reverse video; the account is shown in capitals once left.
  EXPECT_EQ(Roles(6).substr(9, 4), "RRRR");
  // The side field takes C and D in either case and nothing else.
  t.Type("x");
  ASSERT_TRUE(WaitForBells(++bells));
  t.Type("d");
  ASSERT_TRUE(t.WaitUntil([](const std::vector<std::string>& rows) { return rows[5][33] == 'd'; }))
      << t.Dump();
  EXPECT_EQ(t.Cursor(), (Pos{6, 34}));
  t.Key("C-c");
  ASSERT_EQ(t.WaitForExit(), 0) << t.Dump();
  ASSERT_TRUE(WaitForRawText("** BREAK **"));
  EXPECT_EQ(Bells(), bells);
}

TEST_F(ConsoleAcceptanceTest, EscFollowedAtOnceByALetterIsEscThenTheLetter) {
  auto& t = Start();
  ToJournalForm();
  if (HasFatalFailure()) return;
  t.Type("12");
  ASSERT_TRUE(WaitForCursor({5, 9})) << t.Dump();
  // One send-keys call: the two keys reach the program together.
  t.Command({"send-keys", "-t", "main", "Escape", "i"});
  ASSERT_TRUE(t.WaitUntil([](const std::vector<std::string>& rows) {
    return rows[1].rfind("  INSERT (I)    MODIFY (M): i", 0) == 0;
  })) << t.Dump();
  ASSERT_TRUE(WaitForCursor({2, 30})) << t.Dump();
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(5, "DATE:          ")) << t.Dump();
  ASSERT_TRUE(WaitForCursor({5, 7})) << t.Dump();
}

// ---------------------------------------------------------------------------------------------
// The colours of the form, the message line and the menu bars.

TEST_F(ConsoleAcceptanceTest, FormAndMessageColours) {
  auto& t = Start();
  ToJournalForm();
  if (HasFatalFailure()) return;
  t.Key("F10");
  ASSERT_TRUE(t.WaitForRow(4, "ERROR - INVALID DATE")) << t.Dump();
  ASSERT_TRUE(WaitForCursor({5, 7})) << t.Dump();
  // Row 1: the main bar with JOURNAL ENTRIES (J) highlighted and the letter after it.
  std::string row1 = std::string(31, 'N') + std::string(19, 'R') + std::string(25, 'N') + "R";
  EXPECT_EQ(Roles(1).substr(0, row1.size()), row1) << t.Row(1);
  EXPECT_EQ(t.Row(1).substr(0, 76),
            "KORVAT1 v1.20        MAIN MENU-JOURNAL ENTRIES (J)    UPDATE ACCOUNTS (U): J");
  std::string row2 = "NN" + std::string(10, 'R') + std::string(16, 'N') + "R";
  EXPECT_EQ(Roles(2).substr(0, row2.size()), row2) << t.Row(2);
  EXPECT_EQ(Roles(4).substr(0, 20), std::string(20, 'B'));
  EXPECT_EQ(Roles(5).substr(0, 14), "NNNNNNRRRRRRRR");
  std::string line = std::string(9, 'N') + "RRRR" + std::string(20, 'N') + "R" +
                     std::string(6, 'N') + std::string(11, 'R') + std::string(6, 'N') + "RRRR";
  EXPECT_EQ(Roles(6).substr(0, line.size()), line);
  EXPECT_EQ(Roles(7).substr(0, line.size()), line);
  EXPECT_EQ(Roles(21).substr(0, 39), std::string(9, 'N') + std::string(30, 'R'));
  EXPECT_TRUE(CursorVisible());
}

// ---------------------------------------------------------------------------------------------
// The one-key choice of the main menu.

TEST_F(ConsoleAcceptanceTest, MainMenuChoiceEchoTakeBackAndBeeps) {
  auto& t = Start();
  ToMainMenu();
  if (HasFatalFailure()) return;
  EXPECT_EQ(Roles(1).substr(0, MainCell), std::string(MainCell - 1, 'N') + "R");
  auto cell = [&]() { return t.Row(1)[MainCell - 1]; };
  struct Step {
    const char* keys;  // tmux key name, or text to type after '='
    char cell;
    int col;
    int bells;
  };
  const Step steps[] = {
      {"=x", ' ', MainCell, 1},             // not offered
      {"F1", ' ', MainCell, 1},             // extended keys never are
      {"Enter", ' ', MainCell, 1},          // no default here
      {"Left", ' ', MainCell, 1},           // nothing to take back yet
      {"=\xc3\xa4", ' ', MainCell, 1},      // a UTF-8 letter: one beep
      {"=j", 'j', MainCell + 1, 0},         // echoed as typed
      {"=u", 'j', MainCell + 1, 1},         // a second letter beeps, the first stays
      {"F10", 'j', MainCell + 1, 1},
      {"Up", 'j', MainCell + 1, 1},
      {"=\xc3\xa4", 'j', MainCell + 1, 1},
      {"BSpace", ' ', MainCell, 0},         // taken back
      {"=u", 'u', MainCell + 1, 0},
      {"Left", ' ', MainCell, 0},           // Left takes back too
      {"=U", 'U', MainCell + 1, 0},
  };
  std::size_t bells = Bells();
  for (const auto& s : steps) {
    SCOPED_TRACE(s.keys);
    if (s.keys[0] == '=') {
      t.Type(s.keys + 1);
    } else {
      t.Key(s.keys);
    }
    bells += static_cast<std::size_t>(s.bells);
    ASSERT_TRUE(WaitForBells(bells)) << "bells " << Bells() << " want " << bells;
    ASSERT_TRUE(WaitForCursor({1, s.col}))
        << "cursor " << t.Cursor().first << "," << t.Cursor().second << "\n" << t.Dump();
    ASSERT_TRUE(t.WaitUntil([&](const std::vector<std::string>&) { return cell() == s.cell; }))
        << "cell [" << cell() << "]";
    EXPECT_EQ(Roles(1)[MainCell - 1], 'R');
  }
  t.Key("Enter");
  ASSERT_TRUE(t.WaitForRow(2, "  ADD (A)    MODIFY (M)    LIST (L): ")) << t.Dump();
  EXPECT_EQ(t.Row(1).substr(0, 76),
            "KORVAT1 v1.20        MAIN MENU-JOURNAL ENTRIES (J)    UPDATE ACCOUNTS (U): U");
  std::string row1 = std::string(54, 'N') + std::string(19, 'R') + "NN" + "R";
  EXPECT_EQ(Roles(1).substr(0, row1.size()), row1) << t.Row(1);
  ASSERT_TRUE(WaitForCursor({2, 38})) << t.Dump();
  // Esc on the accounts menu: the main menu again; Esc there after a letter ends the program
  // on a cleared screen without a word.
  t.Key("Escape");
  ASSERT_TRUE(t.WaitForRow(1, MainPrompt + " ")) << t.Dump();
  ASSERT_TRUE(WaitForCursor({1, MainCell})) << t.Dump();
  t.Type("j");
  ASSERT_TRUE(WaitForCursor({1, MainCell + 1})) << t.Dump();
  t.Key("Escape");
  ASSERT_EQ(t.WaitForExit(), 0) << t.Dump();
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(t.Row(r), std::string(80, ' ')) << r << t.Dump();
  EXPECT_TRUE(TtyIsSane(TtyModes(tty_))) << TtyModes(tty_);
  EXPECT_TRUE(CursorVisible());
  EXPECT_EQ(Bells(), bells);
}

// ---------------------------------------------------------------------------------------------
// Ctrl-C from every kind of wait: "** BREAK **" on a cleared screen, the terminal as it was.

TEST_F(ConsoleAcceptanceTest, CtrlCEndsWithBreakAndRestoresTheTerminal) {
  struct Step {
    const char* key;  // tmux key name, or text to type after '='
    Pos cursor;       // where the cursor is once the key has been taken
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;  // after the main menu
  };
  const std::vector<Step> toForm = {
      {"=j", {1, MainCell + 1}}, {"Enter", {2, 29}}, {"=i", {2, 30}}, {"Enter", {5, 7}}};
  auto then = [](std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {"main menu, first key", {}},
      {"main menu, after the letter", {{"=j", {1, MainCell + 1}}}},
      {"date field", toForm},
      {"account field in insert mode", then(toForm, {{"F8", {6, 10}}, {"IC", {6, 10}}, {"=ab", {6, 12}}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& t = Start();
    ToMainMenu();
    if (HasFatalFailure()) return;
    for (const auto& s : c.steps) {
      if (s.key[0] == '=') {
        t.Type(s.key + 1);
      } else {
        t.Key(s.key);
      }
      ASSERT_TRUE(WaitForCursor(s.cursor)) << s.key << "\n" << t.Dump();
    }
    t.Key("C-c");
    ASSERT_EQ(t.WaitForExit(), 0) << t.Dump();
    ASSERT_TRUE(WaitForRawText("** BREAK **"));
    EXPECT_EQ(t.Row(1), std::string(80, ' ')) << t.Dump();
    EXPECT_EQ(t.Row(2), "** BREAK **" + std::string(69, ' ')) << t.Dump();
    for (int r = 3; r <= 25; ++r) EXPECT_EQ(t.Row(r), std::string(80, ' ')) << r << t.Dump();
    EXPECT_EQ(Roles(2).substr(0, 11), std::string(11, 'N'));
    // The shell prompt comes below the text; the user's cursor shape and modes are back.
    EXPECT_GE(t.Cursor().first, 3);
    EXPECT_EQ(t.Cursor().second, 1);
    EXPECT_TRUE(CursorVisible());
    EXPECT_TRUE(TtyIsSane(TtyModes(tty_))) << TtyModes(tty_);
    std::string shape = LastCursorShape(Raw());
    EXPECT_TRUE(shape.empty() || shape == "\x1b[0 q") << "left with cursor shape " << shape.substr(1);
    t_.reset();
  }
}

TEST_F(ConsoleAcceptanceTest, TheShellsLineAfterEveryEndHasTheTerminalsOwnColours) {
  struct Case {
    const char* name;
    bool toForm;     // end on the journal form rather than on the main menu
    const char* key; // the key that ends the program, or nullptr for SIGTERM
    int shellRow;    // the row below the last screen, where the shell goes on
    int promptRow;   // where its prompt is
  };
  const Case cases[] = {
      {"Ctrl-C", false, "C-c", 3, 3},                   // below "** BREAK **"
      {"Esc on the main menu", false, "Escape", 1, 1},  // a cleared screen
      // Below the first comment row the shell first says "Terminated".
      {"SIGTERM on the form", true, nullptr, 22, 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The shell goes on in the same terminal after the program and prints its prompt.
    auto& t = Start("xterm", "printf 'PROMPT$ '");
    if (c.toForm) {
      ToJournalForm();
    } else {
      ToMainMenu();
    }
    if (HasFatalFailure()) return;
    if (c.key) {
      t.Key(c.key);
    } else {
      // korvat1 is the one child of the shell that waits to print the prompt.
      std::istringstream children(e2e::detail::ReadWholeFile(
          "/proc/" + std::to_string(t.ProgramPid()) + "/task/" + std::to_string(t.ProgramPid()) +
          "/children"));
      pid_t program = 0;
      children >> program;
      ASSERT_GT(program, 0);
      ASSERT_EQ(kill(program, SIGTERM), 0);
    }
    ASSERT_TRUE(t.WaitForRow(c.promptRow, "PROMPT$ ")) << t.Dump();
    // No explicit white on black is left behind the prompt (a black strip on a light
    // terminal): the last colour sequence the program sent is SGR 0, its cursor is the
    // terminal's own again.
    for (int r = c.shellRow; r <= c.promptRow; ++r) {
      EXPECT_EQ(Roles(r), std::string(80, 'D'))
          << r << testing::PrintToString(t.CaptureWithAttributes()[r - 1]);
    }
    EXPECT_EQ(LastColourSequence(Raw()), "\x1b[0m");
    EXPECT_TRUE(CursorVisible());
    const std::string shape = LastCursorShape(Raw());
    EXPECT_TRUE(shape.empty() || shape == "\x1b[0 q") << shape.substr(1);
    t_.reset();
  }
}

TEST_F(ConsoleAcceptanceTest, SigtermInInsertModeRestoresTheTerminal) {
  auto& t = Start();
  ToJournalForm();
  if (HasFatalFailure()) return;
  t.Key("IC");
  ASSERT_TRUE(WaitForShape("\x1b[2 q"));
  pid_t pid = t.ProgramPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  auto status = t.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 128 + SIGTERM);
  EXPECT_TRUE(TtyIsSane(TtyModes(tty_))) << TtyModes(tty_);
  EXPECT_TRUE(CursorVisible());
  EXPECT_TRUE(t.WaitUntil([&](const std::vector<std::string>&) {
    return LastCursorShape(Raw()) == "\x1b[0 q";
  })) << LastCursorShape(Raw()).substr(1);
}

// ---------------------------------------------------------------------------------------------
// A window smaller than 80 x 25: the program says so and waits; back at size, the screen as it
// was, and typing goes on where it stopped.

TEST_F(ConsoleAcceptanceTest, TooSmallWindowIsReportedAndTheScreenComesBack) {
  auto& t = Start();
  ToJournalForm();
  if (HasFatalFailure()) return;
  t.Type("12");
  ASSERT_TRUE(WaitForCursor({5, 9})) << t.Dump();
  auto before = t.Rows();
  t.Resize(60, 20);
  ASSERT_TRUE(t.WaitUntil([](const std::vector<std::string>& rows) {
    for (const auto& r : rows) {
      if (r.find("80") != std::string::npos && r.find("25") != std::string::npos) return true;
    }
    return false;
  })) << t.Dump();
  EXPECT_EQ(t.Row(5).find("DATE: 12"), std::string::npos) << t.Dump();
  t.Resize(80, 25);
  ASSERT_TRUE(t.WaitUntil([&](const std::vector<std::string>& rows) { return rows == before; }))
      << t.Dump();
  ASSERT_TRUE(WaitForCursor({5, 9})) << t.Dump();
  EXPECT_EQ(Roles(5).substr(0, 14), "NNNNNNRRRRRRRR");
  t.Type("/");
  ASSERT_TRUE(t.WaitForRow(5, "DATE: 12/     ")) << t.Dump();
  ASSERT_TRUE(WaitForCursor({5, 10})) << t.Dump();
}

TEST_F(ConsoleAcceptanceTest, StartedInASmallWindowWaitsForTheRightSize) {
  raw_ = dir_ + "/pane.out";
  std::string go = dir_ + "/go";
  t_ = std::make_unique<e2e::TmuxSession>(
      "/bin/sh", dir_,
      std::vector<std::string>{"-c", "while [ ! -e " + e2e::detail::ShellQuote(go) +
                                         " ]; do sleep 0.02; done; exec " +
                                         e2e::detail::ShellQuote(program_)});
  auto& t = *t_;
  t.Resize(80, 24);  // tmux's own default size
  std::ofstream(go).put('\n');
  ASSERT_TRUE(t.WaitForText("80")) << t.Dump();
  EXPECT_FALSE(t.WaitForText("Press any key to continue...", 300)) << t.Dump();
  t.Resize(80, 25);
  ASSERT_TRUE(t.WaitForRow(23, "  Press any key to continue...")) << t.Dump();
  EXPECT_EQ(t.Row(2), std::string(79, '*') + " ") << t.Dump();
  t.Type(" ");
  ASSERT_TRUE(t.WaitForRow(1, MainPrompt)) << t.Dump();
  ASSERT_TRUE(WaitForCursor({1, MainCell})) << t.Dump();
}

}  // namespace
