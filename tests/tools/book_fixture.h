// A temporary directory to work in, a small hand-made book with known record numbers, and
// running the built tools.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shared/accounts.h"
#include "shared/journal.h"

namespace tooltest {

// Makes a fresh directory, chdir()s into it and back, and removes it afterwards.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/korvat-tools-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  const std::string& Dir() const { return dir_; }

 private:
  std::string dir_;
  std::filesystem::path old_;
};

inline std::string ReadBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline shared::Bytes FileBytes(const std::string& name) {
  const std::string bytes = ReadBytes(name);
  return shared::Bytes(bytes.begin(), bytes.end());
}

struct ToolRun {
  int status = -1;
  std::string out;
};

// Runs tools/<program> of the build with the arguments (already shell-quoted where needed);
// standard error goes to the test's own.
inline ToolRun RunTool(const std::string& program, const std::string& arguments) {
  const std::string command =
      std::string(KORVAT_BIN_DIR) + "/tools/" + program + " " + arguments;
  ToolRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer{};
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
  const int raw = ::pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string::size_type start = 0, end;
  while ((end = text.find('\n', start)) != std::string::npos) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

inline std::string Pad(const std::string& text, std::size_t width) {
  std::string out = text;
  out.resize(width, ' ');
  return out;
}

inline shared::StoreLine Line(int account, char side, const std::string& amount,
                              const std::string& number = "") {
  return shared::StoreLine{account, side, amount, number};
}

inline int Store(shared::JournalFile& journal, long date, std::vector<shared::StoreLine> lines,
                 std::vector<std::string> comments = {}) {
  shared::StoreInput input;
  input.date = static_cast<double>(date);
  input.lineCount = static_cast<int>(lines.size());
  for (const auto& line : lines) (line.side == 'D' ? input.debitCount : input.creditCount)++;
  input.lines = std::move(lines);
  for (auto& c : comments) c = Pad(c, shared::CommentWidth);
  input.commentLines = static_cast<int>(comments.size());
  input.comments = std::move(comments);
  input.mode = shared::SearchMode::LB;
  int lastStored = 0;
  return journal.StoreEntry(input, lastStored);
}

// The small book in the current directory:
//   accounts  2 RETE OE, 3 CASH CA (its contra is 4), 4 ALLW CN (reduces 3),
//             5 EXPS EX group of 6 and 7, 6 RENT EX, 7 WAGE EX, 8 SALE RV
//   entries   2: 03/01/85 CASH D 100.00 / SALE C 100.00, comment "First sale" (records 2-6)
//             7: 01/15/85 RENT D 50.00 / CASH C 50.00 (records 7-9)
//            10: 03/01/85 WAGE D 20.00 / CASH C 20.00 (records 10-12)
//            13: 04/01/85 RENT D 5.00 / CASH C 5.00, deleted (records 13-15)
//   date chain 7, 2, 10.
inline void WriteSmallBook() {
  shared::AccountsFile accounts;
  accounts.Open();
  accounts.InitialiseIfNew();
  const int cash = accounts.AddAccount("CASH", "CA", Pad("Cash on hand", 30), ' ', 0, 0);
  const int allw = accounts.AddAccount("ALLW", "CN", Pad("Allowance", 30), ' ', 0, cash);
  auto a = accounts.ReadAccount(cash);
  a.referenceLink = static_cast<std::int16_t>(allw);
  accounts.WriteAccount(cash, a);
  const int exps = accounts.AddAccount("EXPS", "EX", Pad("Expenses", 30), '*', 0, 0);
  accounts.AddAccount("RENT", "EX", Pad("Rent", 30), '#', exps, 0);
  accounts.AddAccount("WAGE", "EX", Pad("Wages", 30), '#', exps, 0);
  a = accounts.ReadAccount(exps);
  a.groupLink = 2;
  accounts.WriteAccount(exps, a);
  accounts.AddAccount("SALE", "RV", Pad("Sales", 30), ' ', 0, 0);

  shared::JournalFile journal;
  journal.Open();
  journal.InitialiseEmpty(1);
  Store(journal, 850301, {Line(3, 'D', "100.00"), Line(8, 'C', "100.00")}, {"First sale"});
  Store(journal, 850115, {Line(6, 'D', "50.00"), Line(3, 'C', "50.00")});
  Store(journal, 850301, {Line(7, 'D', "20.00"), Line(3, 'C', "20.00")});
  const int last = Store(journal, 850401, {Line(6, 'D', "5.00"), Line(3, 'C', "5.00")});
  journal.UnlinkEntry(last);
}

}  // namespace tooltest
