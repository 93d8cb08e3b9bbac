// Small books for a test, made through the package's own steps: the accounts file's AddAccount
// and AddAccountWithLinks, the journal's InitialiseEmpty and StoreEntry. Each step opens the
// files, changes them and closes them again, so that a program run afterwards finds them as a
// user's books. Accounts get the record numbers 3, 4, ... in the order they are added (RETE is
// record 2); links are given by code.
//
//   support::Book book;                        // RETE alone, an empty journal allowing deletions
//   book.Account("CASH", "CA", "Cash");        // 3
//   book.Group("BANK", "CA", "Banks");         // 4, a group account ("****")
//   book.Member("BK1", "CA", "First", "BANK"); // 5; BANK counts one member more
//   book.Contra("DEP", "Depreciation", "CASH") // 6, type CN; CASH names DEP as its contra
//   book.Entry("03/15/87", {{"CASH", 'D', "500"}, {"RETE", 'C', "500"}}, {"A comment"});
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "shared/accounts.h"
#include "shared/dates.h"
#include "shared/journal.h"

namespace support {

// One line of an entry: the account by its code, 'D' or 'C', the amount and the number as
// they would be typed.
struct BookLine {
  std::string account;
  char side = 'D';
  std::string amount;
  std::string number = "";
};

class Book {
 public:
  // New books in `dir` ("" for the current directory), as korvat1's first start leaves them:
  // ACCOUNTS.DAT with RETE alone and an empty JOURNAL.DAT with the deletion policy (1 allows
  // deletions, 2 prevents them). One Book per test: a second one would empty the journal.
  explicit Book(int deletionPolicy = 1, const std::string& dir = "")
      : accountsName_(InDir(dir, shared::AccountsFileName)),
        journalName_(InDir(dir, shared::JournalFileName)) {
    shared::AccountsFile accounts;
    accounts.Open(accountsName_);
    accounts.InitialiseIfNew();
    shared::JournalFile journal;
    journal.Open(journalName_);
    journal.InitialiseEmpty(deletionPolicy);
  }

  // A plain account; returns its record number.
  int Account(const std::string& code, const std::string& type, const std::string& description) {
    return Add(code, type, description, ' ', 0, 0);
  }
  // A group account without members (group code "****").
  int Group(const std::string& code, const std::string& type, const std::string& description) {
    return Add(code, type, description, '*', 0, 0);
  }
  // A member of the group account `group`, whose member count goes up by one.
  int Member(const std::string& code, const std::string& type, const std::string& description,
             const std::string& group) {
    return Add(code, type, description, '#', RecordOf(group), 0);
  }
  // A contra account (type CN) that reduces `reference`; the pair points both ways.
  int Contra(const std::string& code, const std::string& description,
             const std::string& reference) {
    return Add(code, "CN", description, ' ', 0, RecordOf(reference));
  }
  // A CN group account that reduces `reference` for all its members.
  int ContraGroup(const std::string& code, const std::string& description,
                  const std::string& reference) {
    return Add(code, "CN", description, '*', 0, RecordOf(reference));
  }
  // Sets the marker and the links of a stored account as given: books the account rules would
  // never make (a member count that disagrees with the members, a group of 32000).
  void SetLinks(int record, char groupMark, int groupLink, int referenceLink) {
    shared::AccountsFile accounts;
    accounts.Open(accountsName_);
    shared::AccountRecord account = accounts.ReadAccount(record);
    account.groupMark = groupMark;
    account.groupLink = static_cast<std::int16_t>(groupLink);
    account.referenceLink = static_cast<std::int16_t>(referenceLink);
    accounts.WriteAccount(record, account);
  }
  // The record of the first account with the code (found as korvat1 finds it: by scanning).
  int RecordOf(const std::string& code) const {
    shared::AccountsFile accounts;
    accounts.Open(accountsName_, shared::RecordFile::Mode::ReadOnly);
    const int record = accounts.FindAccountByScan(shared::PadCode(code));
    if (record == 0) throw std::invalid_argument("the book has no account " + code);
    return record;
  }

  // Stores an entry on its date (MM/DD/YY) after the entries of that date, as INSERT does;
  // the comments as typed (blank ones are not stored). Returns its header record.
  int Entry(const std::string& date, const std::vector<BookLine>& lines,
            const std::vector<std::string>& comments = {}) {
    std::string typed = date;
    typed.resize(8, ' ');
    const shared::ParsedDate parsed = shared::ParseDate(typed);
    if (parsed.dateError != 0) throw std::invalid_argument("no date: " + date);
    shared::StoreInput input;
    input.date = static_cast<double>(parsed.value);
    for (const BookLine& line : lines) {
      input.lines.push_back({RecordOf(line.account), line.side, line.amount, line.number});
      (line.side == 'D' ? input.debitCount : input.creditCount)++;
    }
    input.lineCount = static_cast<int>(input.lines.size());
    for (std::string comment : comments) {
      comment.resize(shared::CommentWidth, ' ');
      input.comments.push_back(comment);
    }
    input.commentLines = static_cast<int>(input.comments.size());
    input.mode = shared::SearchMode::LB;
    shared::JournalFile journal;
    journal.Open(journalName_);
    int lastStored = 0;
    return journal.StoreEntry(input, lastStored);
  }

 private:
  static std::string InDir(const std::string& dir, const std::string& name) {
    return dir.empty() ? name : dir + "/" + name;
  }
  int Add(const std::string& code, const std::string& type, const std::string& description,
          char groupMark, int groupRecord, int referenceRecord) {
    shared::AccountsFile accounts;
    accounts.Open(accountsName_);
    return accounts.AddAccountWithLinks(shared::PadCode(code), type, description, groupMark,
                                        groupRecord, referenceRecord);
  }

  std::string accountsName_, journalName_;
};

}  // namespace support
