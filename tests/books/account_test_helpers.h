// Helpers of the korvat1 start-up and accounts screen tests: a temporary working directory,
// file bytes, small charts built straight through the accounts file, and a run of korvat1 on
// the test console.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "books/korvat1.h"
#include "console/test_console.h"
#include "shared/accounts.h"
#include "shared/journal.h"

namespace account_tests {

// A fresh directory the test works in; the previous directory is restored afterwards.
class TempDir {
 public:
  TempDir() {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "korvat1-acc-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~TempDir() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

inline std::string FileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Both data files as korvat1 leaves them after a first start: the chart with RETE only and an
// empty journal that allows deletions.
inline void MakeEmptyBooks() {
  shared::AccountsFile accounts;
  accounts.Open();
  accounts.InitialiseIfNew();
  shared::JournalFile journal;
  journal.Open();
  journal.InitialiseEmpty(1);
}

// Adds an account straight through the file (for charts the test does not build on screen).
inline int Add(const std::string& code, const std::string& type, const std::string& description,
               char mark = ' ', int groupLink = 0, int referenceLink = 0) {
  shared::AccountsFile accounts;
  accounts.Open();
  return accounts.AddAccount(shared::PadCode(code), type, description, mark, groupLink,
                             referenceLink);
}

// Sets fields of a stored account (member counts, contra links) for a fixture.
inline void Patch(int record, char mark, int groupLink, int referenceLink) {
  shared::AccountsFile accounts;
  accounts.Open();
  shared::AccountRecord account = accounts.ReadAccount(record);
  account.groupMark = mark;
  account.groupLink = static_cast<std::int16_t>(groupLink);
  account.referenceLink = static_cast<std::int16_t>(referenceLink);
  accounts.WriteAccount(record, account);
}

inline shared::AccountRecord Account(int record) {
  shared::AccountsFile accounts;
  accounts.Open();
  return accounts.ReadAccount(record);
}

inline shared::AccountsHeader Header() {
  shared::AccountsFile accounts;
  accounts.Open();
  return accounts.ReadHeader();
}

// The codes along the code chain.
inline std::vector<std::string> ChainCodes() {
  shared::AccountsFile accounts;
  accounts.Open();
  std::vector<std::string> codes;
  for (int record : accounts.ChainOrder()) codes.push_back(accounts.ReadAccount(record).code);
  return codes;
}

// Types keys; "~" stands for the Right arrow, "|" for Del and "<" for Shift-Tab (characters
// these tests never type as such).
inline void TypeKeys(console::TestConsole& con, const std::string& text) {
  for (char c : text) {
    if (c == '~')
      con.Press(console::ExtKey(console::keys::Right));
    else if (c == '|')
      con.Press(console::ExtKey(console::keys::Del));
    else if (c == '<')
      con.Press(console::ExtKey(console::keys::ShiftTab));
    else
      con.Type(std::string(1, c));
  }
}

inline std::string Padded(const std::string& text) {
  return text + std::string(80 - text.size(), ' ');
}

// A row of the form or a listing line: code, type, description, group and reference at
// columns 2, 9, 14, 46 and 53 (56 characters).
inline std::string FormRow(const std::string& code, const std::string& type,
                           const std::string& description, const std::string& group = "",
                           const std::string& reference = "") {
  auto pad = [](const std::string& text, std::size_t width) {
    return text + std::string(width - text.size(), ' ');
  };
  return " " + pad(code, 4) + "   " + pad(type, 2) + "   " + pad(description, 30) + "  " +
         pad(group, 4) + "   " + pad(reference, 4);
}

// The keys from the start of korvat1 to the accounts menu: the notice, U on the main menu.
inline const char* ToAccountsMenu = " U\r";

// Runs korvat1 on the test console until the script is used up; the screen then shows the
// state in which the program waits for its next key.
inline void RunUntilScriptEnds(console::TestConsole& con, console::Screen& screen) {
  con.SetPollTakesKeys(false);
  EXPECT_THROW(books::RunKorvat1(screen), console::ScriptExhausted);
}

// Runs korvat1 to its end; returns the exit status.
inline int RunToEnd(console::TestConsole& con, console::Screen& screen) {
  con.SetPollTakesKeys(false);
  return books::RunKorvat1(screen);
}

}  // namespace account_tests
