// KORVAT2's working files A1.TEM and J.TEM, and the name of a starting-values file.
#include "reports/work_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "shared/mbf.h"

namespace reports {

// Bytes 0 to 7 hold the balance as an MBF double, and bytes 8, 10 and 12 start the three 16-bit
// integers. Encode writes the same offsets, so a change of layout has to be made in both, and in
// AccountWorkRecordLength. The balance is read through a bare pointer, so the caller must pass a
// full record.
AccountWorkRecord AccountWorkRecord::Decode(const shared::Bytes& record) {
  AccountWorkRecord r;
  r.balance = shared::GetMbf(record.data());
  r.firstPosting = shared::GetInt16(record, 8);
  r.lastPosting = shared::GetInt16(record, 10);
  r.postingCount = shared::GetInt16(record, 12);
  return r;
}

shared::Bytes AccountWorkRecord::Encode() const {
  shared::Bytes b(AccountWorkRecordLength, 0);
  shared::PutMbf(b.data(), balance);
  shared::PutInt16(b, 8, firstPosting);
  shared::PutInt16(b, 10, lastPosting);
  shared::PutInt16(b, 12, postingCount);
  return b;
}

// Three 16-bit links at bytes 0, 2 and 4, then the side as one character at byte 6. Byte 7 is not
// read; Encode writes it as 0 to fill the 8 bytes.
PostingRecord PostingRecord::Decode(const shared::Bytes& record) {
  PostingRecord r;
  r.nextPosting = shared::GetInt16(record, 0);
  r.lineRecord = shared::GetInt16(record, 2);
  r.entryRecord = shared::GetInt16(record, 4);
  r.postingSide = static_cast<char>(record[6]);
  return r;
}

shared::Bytes PostingRecord::Encode() const {
  shared::Bytes b(PostingRecordLength, 0);
  shared::PutInt16(b, 0, nextPosting);
  shared::PutInt16(b, 2, lineRecord);
  shared::PutInt16(b, 4, entryRecord);
  b[6] = static_cast<std::uint8_t>(postingSide);
  b[7] = 0;
  return b;
}

namespace {

// A working file left on disk by an earlier run goes; this run's starts in memory.
void RemoveStale(const char* name) {
  if (shared::FileLength(name) > 0) shared::DeleteFile(name);
}

void CheckRecordNumber(const char* name, int record) {
  if (record < 1 || record > shared::MaxRecordNumber) {
    shared::ThrowFileError(name, "record number " + std::to_string(record) + " outside 1 to " +
                                     std::to_string(shared::MaxRecordNumber));
  }
}

// Writes a working file as its bytes, replacing a file of that name.
void SaveBytes(const char* name, const shared::Bytes& bytes) {
  // The old file goes first, so a shorter image cannot leave the tail of a longer one behind it.
  shared::disk::Remove(name);
  shared::disk::Descriptor file = shared::disk::CreateNew(name);
  if (!bytes.empty()) shared::disk::WriteAt(file, name, bytes.data(), bytes.size(), 0);
  shared::disk::Sync(file, name);
}

}  // namespace

void AccountWorkFile::Create(int lastRecord) {
  RemoveStale(AccountWorkFileName);
  // One slot more than the records, because slot 0 is unused: a lastRecord of 120 gives 121 slots.
  // A negative lastRecord counts as 0.
  records_.assign(static_cast<std::size_t>(std::max(lastRecord, 0)) + 1, AccountWorkRecord{});
  open_ = true;
}

// The records are dropped without being written, so a file to be kept needs its Save before this.
void AccountWorkFile::Close() {
  open_ = false;
  records_.clear();
  records_.shrink_to_fit();
}

// Read comes here for a number that has no slot. Within 1 to MaxRecordNumber it yields zeros
// without growing the file; outside that range it throws.
AccountWorkRecord AccountWorkFile::ReadOutside(int record) const {
  CheckRecordNumber(AccountWorkFileName, record);
  return {};  // beyond the last record written: zeros
}

// A number past the end grows the file, with zero records in the gap. The reference holds only
// until the records grow again or are closed.
AccountWorkRecord& AccountWorkFile::Slot(int record) {
  CheckRecordNumber(AccountWorkFileName, record);
  if (static_cast<std::size_t>(record) >= records_.size())
    records_.resize(static_cast<std::size_t>(record) + 1, AccountWorkRecord{});
  return records_[static_cast<std::size_t>(record)];
}

// AddToBalance also ends here when its sum does not fit, so the refusal is raised in one place.
// The balance is tested before Slot, so a refused one neither changes a record nor grows the file.
void AccountWorkFile::Write(int record, const AccountWorkRecord& value) {
  // A balance the file format cannot hold is refused rather than kept wrong.
  if (!FitsTheFile(value.balance)) {
    shared::ThrowFileError(AccountWorkFileName,
                           "balance of account record " + std::to_string(record) +
                               " is too large to store");
  }
  Slot(record) = value;
}

shared::Bytes AccountWorkFile::Image() const {
  shared::Bytes bytes;
  // After Close there is not even slot 0, and size() - 1 would wrap round to a huge unsigned
  // number.
  bytes.reserve(records_.empty() ? 0 : (records_.size() - 1) * AccountWorkRecordLength);
  // Starting at 1 puts record r at byte (r - 1) * 14: record 3 begins at byte 28.
  for (std::size_t r = 1; r < records_.size(); ++r) {
    const shared::Bytes record = records_[r].Encode();
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

void AccountWorkFile::Save() const { SaveBytes(AccountWorkFileName, Image()); }

void PostingFile::Create() {
  RemoveStale(PostingFileName);
  // With slot 0 taken, the first posting is number 1, which leaves 0 free to mean the end of a
  // chain.
  records_.assign(1, PostingRecord{});
  open_ = true;
}

void PostingFile::Close() {
  open_ = false;
  records_.clear();
  records_.shrink_to_fit();
}

PostingRecord PostingFile::ReadOutside(int record) const {
  CheckRecordNumber(PostingFileName, record);
  // Spelled out because a default PostingRecord has the side 'D', which would not be a zero byte.
  return {0, 0, 0, '\0'};  // beyond the last record written: zeros
}

void PostingFile::Write(int record, const PostingRecord& value) {
  CheckRecordNumber(PostingFileName, record);
  if (static_cast<std::size_t>(record) >= records_.size())
    records_.resize(static_cast<std::size_t>(record) + 1, PostingRecord{0, 0, 0, '\0'});
  records_[static_cast<std::size_t>(record)] = value;
}

shared::Bytes PostingFile::Image() const {
  shared::Bytes bytes;
  bytes.reserve(records_.empty() ? 0 : (records_.size() - 1) * PostingRecordLength);
  for (std::size_t r = 1; r < records_.size(); ++r) {
    const shared::Bytes record = records_[r].Encode();
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

void PostingFile::Save() const { SaveBytes(PostingFileName, Image()); }

// The date is taken apart as year * 10000 + month * 100 + day: 870331 gives 87, 3 and 31, hence
// "BG033187.DAT".
std::string StartingValuesFileName(shared::DateValue date) {
  const long year = date / 10000;
  const long month = date / 100 % 100;
  const long day = date % 100;
  char name[32];
  std::snprintf(name, sizeof name, "BG%02ld%02ld%02ld.DAT", month, day, year);
  return name;
}

StartingValuesFile FindStartingValues(const std::string& name, int lastRecord) {
  StartingValuesFile found;
  std::error_code error;
  // symlink_status does not follow a link, so a link is refused below even when it leads to a
  // regular file. With the error argument a failed query does not throw; it counts as not there.
  const std::filesystem::file_status status = std::filesystem::symlink_status(name, error);
  if (!std::filesystem::exists(status)) return found;
  if (!std::filesystem::is_regular_file(status)) {
    found.problem = "ERROR - " + name + " IS NOT A REGULAR FILE";
    return found;
  }
  const std::optional<shared::Bytes> bytes = shared::disk::ReadFile(
      name, static_cast<long long>(shared::MaxRecordNumber) * StartingValueRecordLength);
  if (!bytes || bytes->empty()) {
    shared::DeleteFile(name);
    return found;
  }
  const std::size_t records = bytes->size() / StartingValueRecordLength;
  // This test comes first: a non-empty whole number of records guarantees the 8 bytes that GetMbf
  // reads for record 1. A file of 20 bytes leaves a remainder of 4 and is refused.
  if (bytes->size() % StartingValueRecordLength != 0) {
    found.problem = "ERROR - " + name + " IS NOT A WHOLE NUMBER OF 8-BYTE RECORDS";
  } else if (!shared::IsValidStoredDate(shared::GetMbf(bytes->data()))) {
    found.problem = "ERROR - RECORD 1 OF " + name + " IS NO DATE";
  } else if (records > static_cast<std::size_t>(lastRecord)) {
    found.problem = "ERROR - " + name + " HOLDS " + std::to_string(records) +
                    " RECORDS, THE CHART ONLY " + std::to_string(lastRecord);
  } else {
    // Set only once every test has passed. When present is false, an empty problem means there is
    // no file to use, and a text means there is one that must not be used.
    found.present = true;
    found.date = shared::ToDateValue(shared::GetMbf(bytes->data()));
  }
  return found;
}

void PostingChain(const AccountWorkFile& accountWork, const PostingFile& postings,
                  int accountRecord, int postingsWritten, std::vector<int>& chain) {
  chain.clear();
  int n = accountWork.Read(accountRecord).firstPosting;
  while (n != 0) {
    // Checked before reading, since Read answers zeros beyond the last record: a bad link would
    // otherwise pass for a last posting.
    if (n < 1 || n > postingsWritten) {
      shared::ThrowFileError(PostingFileName, "damaged file: posting " + std::to_string(n) +
                                                  " of account record " +
                                                  std::to_string(accountRecord) +
                                                  " lies beyond the file");
    }
    // Only postingsWritten different numbers exist, so one more link must repeat one. With 3
    // written and the links 1, 2, 1, 2, the fourth step throws.
    if (static_cast<int>(chain.size()) >= postingsWritten) {
      shared::ThrowFileError(PostingFileName, "damaged file: the postings of account record " +
                                                  std::to_string(accountRecord) +
                                                  " form a loop");
    }
    chain.push_back(n);
    n = postings.Read(n).nextPosting;
  }
}

std::vector<int> PostingChain(const AccountWorkFile& accountWork, const PostingFile& postings,
                              int accountRecord, int postingsWritten) {
  std::vector<int> chain;
  PostingChain(accountWork, postings, accountRecord, postingsWritten, chain);
  return chain;
}

}  // namespace reports
