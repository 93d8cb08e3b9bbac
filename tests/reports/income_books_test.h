// Small books for the statement, closing and ledger tests: a temporary directory, an accounts
// file built account by account, balances set straight into A1.TEM, and the printed bytes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "console/screen.h"
#include "console/test_console.h"
#include "reports/korvat2.h"
#include "shared/accounts.h"
#include "shared/dates.h"
#include "shared/journal.h"
#include "shared/mbf.h"

namespace reports_test {

// A fresh directory that the test works in; the old working directory comes back afterwards.
class TempDir {
 public:
  TempDir() {
    old_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "korvat2-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) std::abort();
    dir_ = buffer.data();
    std::filesystem::current_path(dir_);
  }
  ~TempDir() {
    std::filesystem::current_path(old_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

 private:
  std::filesystem::path old_;
  std::filesystem::path dir_;
};

inline std::string ReadFileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& name) { return std::filesystem::exists(name); }

// Lines as a print file holds them: each ends with CR LF.
inline std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

inline std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The report title as the parameter screen keeps it: 70 characters.
inline const std::string Title = Padded("TEST BOOKS", 70);

// ACCOUNTS.DAT of the test, with RETE in record 2.
struct Book {
  shared::AccountsFile accounts;

  Book() {
    accounts.Open();
    accounts.InitialiseIfNew();
  }
  int Add(const std::string& code, const std::string& type, const std::string& description,
          char groupMark = ' ', int groupLink = 0, int referenceLink = 0) {
    return accounts.AddAccount(code, type, Padded(description, 30), groupMark, groupLink,
                               referenceLink);
  }
  // A contra account and the account it reduces, linked both ways.
  int AddContra(const std::string& code, const std::string& description, int reduced) {
    const int contra = Add(code, "CN", description, ' ', 0, reduced);
    shared::AccountRecord account = accounts.ReadAccount(reduced);
    account.referenceLink = static_cast<std::int16_t>(contra);
    accounts.WriteAccount(reduced, account);
    return contra;
  }
  // A group account that will get `members` members.
  int AddGroup(const std::string& code, const std::string& type, const std::string& description,
               int members) {
    return Add(code, type, description, '*', members);
  }
  int LastRecord() const { return accounts.ReadHeader().lastRecord; }
};

// A state as the parameter screen leaves it, over the files of the current directory, with
// A1.TEM created (all balances 0).
inline void PrepareState(reports::Korvat2State& state, const std::string& begin,
                         const std::string& end, int linesPerPage = 66) {
  state.accounts.Open(shared::AccountsFileName, shared::RecordFile::Mode::ReadOnly);
  state.accountsHeader = state.accounts.ReadHeader();
  state.params.reportTitle = Title;
  state.params.beginText = begin;
  state.params.beginValue = shared::ParseDate(begin).value;
  state.params.endText = end;
  state.params.endValue = shared::ParseDate(end).value;
  state.params.linesPerPage = linesPerPage;
  state.needBalances = true;
  state.accountWork.Create(state.accountsHeader.lastRecord);
}

inline void SetBalance(reports::Korvat2State& state, int record, double balance) {
  reports::AccountWorkRecord work = state.accountWork.Read(record);
  work.balance = balance;
  state.accountWork.Write(record, work);
}

inline double Balance(const reports::Korvat2State& state, int record) {
  return state.accountWork.Read(record).balance;
}

// A starting-values file: record 1 the date, then one value per account record.
inline void WriteStartingValues(const std::string& name, shared::DateValue date,
                                const std::vector<double>& values) {
  shared::RecordFile file;
  file.Open(name, reports::StartingValueRecordLength);
  shared::Bytes bytes(8, 0);
  shared::PutMbf(bytes.data(), static_cast<double>(date));
  file.Write(1, bytes);
  for (std::size_t i = 0; i < values.size(); ++i) {
    shared::PutMbf(bytes.data(), values[i]);
    file.Write(static_cast<int>(i) + 2, bytes);
  }
}

inline std::vector<double> ReadStartingValues(const std::string& name) {
  const std::string bytes = ReadFileBytes(name);
  std::vector<double> values;
  for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {
    values.push_back(shared::GetMbf(reinterpret_cast<const std::uint8_t*>(bytes.data() + at)));
  }
  return values;
}

// One journal entry for StoreEntry: lines of (account, side, amount text, number text).
inline int StoreTestEntry(shared::JournalFile& journal, const std::string& date,
                          const std::vector<shared::StoreLine>& lines,
                          const std::string& comment = "") {
  shared::StoreInput input;
  input.date = static_cast<double>(shared::ParseDate(date).value);
  input.lines = lines;
  input.lineCount = static_cast<int>(lines.size());
  for (const auto& line : lines) (line.side == 'D' ? input.debitCount : input.creditCount)++;
  input.comments = {Padded(comment, 30), std::string(30, ' '), std::string(30, ' ')};
  input.commentLines = 3;
  int lastStored = 0;
  return journal.StoreEntry(input, lastStored);
}

}  // namespace reports_test
