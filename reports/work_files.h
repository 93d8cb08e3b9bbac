// KORVAT2's working files: A1.TEM (balances and posting lists per account) and J.TEM (postings),
// and the starting-values files "BGmmddyy.DAT".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/dates.h"
#include "shared/record_file.h"

namespace reports {

inline constexpr const char* AccountWorkFileName = "A1.TEM";
inline constexpr const char* PostingFileName = "J.TEM";
inline constexpr const char* ClosingJournalFileName = "JRL.TEM";
constexpr int AccountWorkRecordLength = 14;
constexpr int PostingRecordLength = 8;
constexpr int StartingValueRecordLength = 8;

struct AccountWorkRecord {
  double balance = 0;  // debit-positive
  std::int16_t firstPosting = 0;
  std::int16_t lastPosting = 0;
  std::int16_t postingCount = 0;

  static AccountWorkRecord Decode(const shared::Bytes& record);
  shared::Bytes Encode() const;
};

struct PostingRecord {
  std::int16_t nextPosting = 0;
  std::int16_t lineRecord = 0;
  std::int16_t entryRecord = 0;
  char postingSide = 'D';  // 'D' or 'C'; the spare byte is 0

  static PostingRecord Decode(const shared::Bytes& record);
  shared::Bytes Encode() const;
};

// The working files live in memory for the whole run, as plain records: nothing but the run
// reads them, and they reach the disk only when the user asked to keep them (Save), with
// exactly their layouts. A record beyond the last one written reads as zeros, as in the file.

// A1.TEM.
class AccountWorkFile {
 public:
  // Removes a non-empty file of that name left by an earlier run; records 1..lastRecord are
  // zeros.
  void Create(int lastRecord);
  void Close();
  bool IsOpen() const { return open_; }
  AccountWorkRecord Read(int record) const {
    if (record >= 1 && static_cast<std::size_t>(record) < records_.size())
      return records_[static_cast<std::size_t>(record)];
    return ReadOutside(record);
  }
  // A balance the file's format cannot hold is refused with FileError, never kept wrong.
  void Write(int record, const AccountWorkRecord& value);
  void AddToBalance(int record, double amount) {
    if (record >= 1 && static_cast<std::size_t>(record) < records_.size()) {
      AccountWorkRecord& r = records_[static_cast<std::size_t>(record)];
      const double balance = r.balance + amount;
      if (FitsTheFile(balance)) {
        r.balance = balance;
        return;
      }
    }
    AccountWorkRecord r = Read(record);
    r.balance += amount;
    Write(record, r);
  }
  double Balance(int record) const { return Read(record).balance; }
  // What an MBF double holds: 0, or a magnitude from 2^-128 up to (not including) 2^127.
  static bool FitsTheFile(double balance) {
    const double magnitude = balance < 0 ? -balance : balance;
    return balance == 0.0 || (magnitude >= 0x1p-128 && magnitude < 0x1p127);
  }
  // The file's bytes as they stand.
  shared::Bytes Image() const;
  // Writes A1.TEM to disk, replacing a file of that name.
  void Save() const;

 private:
  AccountWorkRecord ReadOutside(int record) const;
  AccountWorkRecord& Slot(int record);
  bool open_ = false;
  std::vector<AccountWorkRecord> records_;  // by record number; [0] unused
};

// J.TEM.
class PostingFile {
 public:
  // Removes a non-empty file of that name left by an earlier run; starts empty.
  void Create();
  void Close();
  bool IsOpen() const { return open_; }
  PostingRecord Read(int record) const {
    if (record >= 1 && static_cast<std::size_t>(record) < records_.size())
      return records_[static_cast<std::size_t>(record)];
    return ReadOutside(record);
  }
  void Write(int record, const PostingRecord& value);
  shared::Bytes Image() const;
  void Save() const;

 private:
  PostingRecord ReadOutside(int record) const;
  bool open_ = false;
  std::vector<PostingRecord> records_;  // by record number; [0] unused
};

// "BG" + MM + DD + YY + ".DAT" of a date.
std::string StartingValuesFileName(shared::DateValue date);

// The starting-values file of a begin date as the parameter screen finds it.
struct StartingValuesFile {
  bool present = false;     // there, and not empty
  shared::DateValue date = 0;  // its record 1
  std::string problem;      // why it cannot be used (the message-row text); empty when it can
};
// Looks at the file `name` for a chart whose last record is `lastRecord`: a whole number of
// 8-byte records, record 1 a real date, no more records than the chart (fewer is normal:
// accounts added since start at their movements). A file of 0 bytes counts as missing and is
// removed; a symbolic link or another kind of file in its place is a problem, left as it is.
StartingValuesFile FindStartingValues(const std::string& name, int lastRecord);

// The posting records of an account in chain order, from its firstPosting along nextPosting.
// A link outside 1..postingsWritten or a chain longer than postingsWritten (a loop) throws
// shared::FileError naming J.TEM.
std::vector<int> PostingChain(const AccountWorkFile& accountWork, const PostingFile& postings,
                              int accountRecord, int postingsWritten);
// The same into `chain`, whose room is used again.
void PostingChain(const AccountWorkFile& accountWork, const PostingFile& postings,
                  int accountRecord, int postingsWritten, std::vector<int>& chain);

}  // namespace reports
