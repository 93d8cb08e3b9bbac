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

// A1.TEM, written through to disk on every change.
class AccountWorkFile {
 public:
  // Deletes an existing non-empty file, creates it, writes records 1..lastRecord as zeros.
  void Create(int lastRecord);
  void Close() { file_.Close(); }
  bool IsOpen() const { return file_.IsOpen(); }
  AccountWorkRecord Read(int record) const;
  void Write(int record, const AccountWorkRecord& value);
  void AddToBalance(int record, double amount);

 private:
  shared::RecordFile file_;
};

// J.TEM, written through to disk on every change.
class PostingFile {
 public:
  // Deletes an existing non-empty file and creates it empty.
  void Create();
  void Close() { file_.Close(); }
  bool IsOpen() const { return file_.IsOpen(); }
  PostingRecord Read(int record) const;
  void Write(int record, const PostingRecord& value);

 private:
  shared::RecordFile file_;
};

// "BG" + MM + DD + YY + ".DAT" of a date.
std::string StartingValuesFileName(shared::DateValue date);

// The posting records of an account in chain order, from its firstPosting along nextPosting.
// A link outside 1..postingsWritten or a chain longer than postingsWritten (a loop) throws
// shared::FileError naming J.TEM.
std::vector<int> PostingChain(const AccountWorkFile& accountWork, const PostingFile& postings,
                              int accountRecord, int postingsWritten);

}  // namespace reports
