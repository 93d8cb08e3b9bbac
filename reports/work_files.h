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

// The working files live in memory for the whole run: nothing but the run reads them, and they
// reach the disk only when the user asked to keep them (Save), with exactly their layouts.

// A1.TEM.
class AccountWorkFile {
 public:
  // Removes a non-empty file of that name left by an earlier run; records 1..lastRecord are
  // zeros in memory.
  void Create(int lastRecord);
  void Close() { file_.Close(); }
  bool IsOpen() const { return file_.IsOpen(); }
  AccountWorkRecord Read(int record) const;
  void Write(int record, const AccountWorkRecord& value);
  void AddToBalance(int record, double amount);
  // The file's bytes as they stand.
  const shared::Bytes& Image() const { return file_.Image(); }
  // Writes A1.TEM to disk, replacing a file of that name.
  void Save() const { file_.SaveImage(); }

 private:
  shared::RecordFile file_;
};

// J.TEM.
class PostingFile {
 public:
  // Removes a non-empty file of that name left by an earlier run; starts empty in memory.
  void Create();
  void Close() { file_.Close(); }
  bool IsOpen() const { return file_.IsOpen(); }
  PostingRecord Read(int record) const;
  void Write(int record, const PostingRecord& value);
  const shared::Bytes& Image() const { return file_.Image(); }
  void Save() const { file_.SaveImage(); }

 private:
  shared::RecordFile file_;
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

}  // namespace reports
