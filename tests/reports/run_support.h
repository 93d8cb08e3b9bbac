// Support for KORVAT2 tests: a temporary working directory, small books built through the
// shared data layer, file contents, and runs of the real program on the test console.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "console/test_console.h"
#include "run_console.h"
#include "reports/korvat2.h"
#include "shared/accounts.h"
#include "shared/journal.h"
#include "shared/mbf.h"
#include "shared/numbers.h"

namespace rtest {

// Each test runs in its own empty directory (the program uses fixed names in it).
class InTempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/korvat2-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }

 private:
  std::filesystem::path dir_, previous_;
};

inline bool Exists(const std::string& name) { return std::filesystem::exists(name); }

inline std::string ReadBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// One journal line as the tests write it.
struct Line {
  int account;
  char side;  // 'D' or 'C'
  std::string amount;
  std::string number = "";
};

// A book built with the data layer's own operations.
struct Book {
  shared::AccountsFile accounts;
  shared::JournalFile journal;
  int lastStored = 0;

  Book() {
    accounts.Open();
    accounts.InitialiseIfNew();
    journal.Open();
    journal.InitialiseEmpty(1);
  }

  int Account(const std::string& code, const std::string& type, const std::string& description,
              char groupMark = ' ', int groupLink = 0, int referenceLink = 0) {
    return accounts.AddAccount(code, type, description, groupMark, groupLink, referenceLink);
  }

  int Entry(shared::DateValue date, const std::vector<Line>& lines,
            const std::vector<std::string>& comments = {}) {
    shared::StoreInput in;
    in.date = static_cast<double>(date);
    for (const Line& l : lines) {
      in.lines.push_back({l.account, l.side, l.amount, l.number});
      if (l.side == 'D') ++in.debitCount;
      if (l.side == 'C') ++in.creditCount;
    }
    in.lineCount = static_cast<int>(lines.size());
    for (const std::string& c : comments) in.comments.push_back(c + std::string(30 - c.size(), ' '));
    in.commentLines = static_cast<int>(comments.size());
    in.mode = shared::SearchMode::LB;
    return journal.StoreEntry(in, lastStored);
  }

  void Close() {
    accounts.Close();
    journal.Close();
  }
};

// A large book, built with the same operations in memory and written out by Save(): tens of
// thousands of accounts or a full journal in a moment.
struct MemoryBook {
  shared::AccountsFile accounts;
  shared::JournalFile journal;
  int lastStored = 0;

  MemoryBook() {
    accounts.Open(shared::AccountsFileName, shared::RecordFile::Mode::MemoryOnly);
    accounts.InitialiseIfNew();
    journal.Open(shared::JournalFileName, shared::RecordFile::Mode::MemoryOnly);
    journal.InitialiseEmpty(1);
  }
  int Account(const std::string& code, const std::string& type, const std::string& description) {
    return accounts.AddAccount(code, type, description, ' ', 0, 0);
  }
  // An entry of `debits` (each `amount`) and one credit line that balances them.
  int Entry(shared::DateValue date, const std::vector<int>& debits, int credit,
            const std::string& amount) {
    shared::StoreInput in;
    in.date = static_cast<double>(date);
    for (int account : debits) in.lines.push_back({account, 'D', amount, ""});
    const double total = shared::AmountValue(amount) * static_cast<double>(debits.size());
    in.lines.push_back({credit, 'C', std::to_string(total), ""});
    in.debitCount = static_cast<int>(debits.size());
    in.creditCount = 1;
    in.lineCount = in.debitCount + 1;
    in.mode = shared::SearchMode::LB;
    return journal.StoreEntry(in, lastStored);
  }
  void Save() {
    accounts.File().SaveImage();
    journal.File().SaveImage();
  }
};

// A code of two letters and two digits for the n-th account (n from 0), in code order.
inline std::string NumberedCode(int n) {
  std::string code(4, ' ');
  code[0] = static_cast<char>('A' + n / 2600 % 26);
  code[1] = static_cast<char>('A' + n / 100 % 26);
  code[2] = static_cast<char>('0' + n / 10 % 10);
  code[3] = static_cast<char>('0' + n % 10);
  return code;
}

// A starting-values file: record 1 the date, then one value per account record from 2 on.
inline void WriteStartingValues(const std::string& name, shared::DateValue date,
                                const std::vector<double>& values) {
  shared::RecordFile file;
  file.Open(name, reports::StartingValueRecordLength);
  shared::Bytes b(8, 0);
  shared::PutMbf(b.data(), static_cast<double>(date));
  file.Write(1, b);
  for (std::size_t i = 0; i < values.size(); ++i) {
    shared::PutMbf(b.data(), values[i]);
    file.Write(static_cast<int>(i) + 2, b);
  }
}

inline double Balance(int record) {
  shared::RecordFile file;
  file.Open(reports::AccountWorkFileName, reports::AccountWorkRecordLength,
            shared::RecordFile::Mode::ReadOnly);
  return reports::AccountWorkRecord::Decode(file.Read(record)).balance;
}

// The result of one run of KORVAT2.
struct ProgramRun {
  RunConsole con;
  console::Screen screen{con};
  int status = -1;
  bool scriptEnded = false;

  explicit ProgramRun(std::size_t productionKeys = 0) : con(productionKeys) {}

  // Runs the program on the typed keys; a run that waits for a key after the script has
  // ended stops there (scriptEnded) so the test can look at the screen.
  ProgramRun& Go() {
    try {
      // Every keyboard check of production looks: the keys kept for it are taken in order.
      reports::RunSetup setup;
      setup.keyboard = reports::EveryCheckLooks();
      status = reports::RunKorvat2(screen, setup);
    } catch (const console::ScriptExhausted&) {
      scriptEnded = true;
    }
    return *this;
  }
  std::string Row(int r) const { return screen.RowText(r); }
};

// The keys from the notice screen to the end of the parameters: the notice key, the menu
// choice, then the six answers.
inline std::string Dialog(const std::string& menu, const std::string& begin,
                          const std::string& end, const std::string& title = "BOOKS",
                          const std::string& lines = "\r", const std::string& close = "\r",
                          const std::string& start = "\r") {
  return " " + menu + title + "\r" + begin + "\r" + end + "\r" + lines + close + start;
}

}  // namespace rtest
