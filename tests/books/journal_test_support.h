// What the journal screen tests share: a temporary directory with the two data files, the
// journal half driven through the test console, and small readers of the files written.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "books/korvat1.h"
#include "console/test_console.h"
#include "shared/dates.h"

namespace journal_test {

using console::ExtKey;
namespace keys = console::keys;

// Adds keys to the script: every character is a character key, except ">" for the Right arrow
// (to leave a blank cell in a field) and "|" for F10 (finish the entry).
inline void TypeKeys(console::TestConsole& con, const std::string& text) {
  for (char ch : text) {
    if (ch == '>')
      con.Press(ExtKey(keys::Right));
    else if (ch == '|')
      con.Press(ExtKey(keys::F10));
    else
      con.Type(std::string(1, ch));
  }
}

struct TypedLine {
  std::string account, side, amount, number;
};

// The keys that fill a new form from its date field: the date, then each line field by field
// (Tab moves along a line and from its number field to the next line), then F10.
inline std::string FormKeys(const std::string& date, const std::vector<TypedLine>& lines) {
  std::string keysText = date + "\t";
  for (const TypedLine& line : lines)
    keysText += line.account + "\t" + line.side + "\t" + line.amount + "\t" + line.number + "\t";
  return keysText + "|";
}

inline std::vector<unsigned char> FileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Record n (from 1) of a file of fixed-length records.
inline std::vector<unsigned char> RecordBytes(const std::string& name, int length, int n) {
  std::vector<unsigned char> all = FileBytes(name);
  const std::size_t start = static_cast<std::size_t>(n - 1) * length;
  if (all.size() < start + length) return {};
  return std::vector<unsigned char>(all.begin() + start, all.begin() + start + length);
}

class JournalScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/korvat-journal-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    home_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    screen = std::make_unique<console::Screen>(con);
  }
  void TearDown() override {
    state.accounts.Close();
    state.journal.Close();
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(dir_);
  }

  // Opens (or creates) both files as the program's restart point does.
  void OpenBooks(int policy = 1) {
    state.accounts.Open();
    state.accounts.InitialiseIfNew();
    state.journal.Open();
    if (state.journal.ReadHeader().lastRecord == 0) state.journal.InitialiseEmpty(policy);
    const shared::JournalHeader header = state.journal.ReadHeader();
    state.journalWork = books::JournalState{};
    state.journalWork.currentEntry = header.lastEntry != 0 ? header.lastEntry : 2;
    state.deletionPolicy = policy;
  }

  int AddAccount(const std::string& code, const std::string& type = "CA", char mark = ' ',
                 int groupLink = 0) {
    return state.accounts.AddAccount(code, type, "Test account " + code, mark, groupLink, 0);
  }

  // Stores an entry directly: lines as (account record, side, amount text, number text).
  int StoreDirect(const std::string& date, const std::vector<shared::StoreLine>& lines,
                  const std::vector<std::string>& comments = {}) {
    shared::StoreInput input;
    input.date = static_cast<double>(shared::ParseDate(date).value);
    input.lines = lines;
    input.lineCount = static_cast<int>(lines.size());
    for (const auto& line : lines) (line.side == 'D' ? input.debitCount : input.creditCount)++;
    for (const auto& c : comments) input.comments.push_back(c + std::string(30 - c.size(), ' '));
    input.commentLines = static_cast<int>(input.comments.size());
    input.mode = shared::SearchMode::LB;
    int lastStored = 0;
    return state.journal.StoreEntry(input, lastStored);
  }

  // Runs the journal menu on the script. True when it returned (Esc on the journal menu),
  // false when the script ran out while the program waited for a key.
  bool RunJournal() {
    try {
      books::JournalMenu(*screen, state);
      return true;
    } catch (const console::ScriptExhausted&) {
      return false;
    }
  }

  // The dates of the live entries in date order, as MM/DD/YY.
  std::vector<std::string> ChainDates() {
    std::vector<std::string> dates;
    for (int record : state.journal.DateOrder())
      dates.push_back(shared::FormatDate(
          shared::ToDateValue(state.journal.ReadEntryHeader(record).date)));
    return dates;
  }

  const console::Snapshot& LastSnapshot() const { return con.Snapshots().back(); }
  std::pair<int, int> Cursor() const { return {LastSnapshot().row, LastSnapshot().col}; }
  console::ColorPair ColorAt(int row, int col) const { return screen->At(row, col).color; }
  std::string Text(int row, int col, int width) const {
    return screen->RowText(row).substr(col - 1, width);
  }

  console::TestConsole con;
  std::unique_ptr<console::Screen> screen;
  books::Korvat1State state;

 private:
  std::string dir_;
  std::filesystem::path home_;
};

}  // namespace journal_test
