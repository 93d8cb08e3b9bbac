// JOURNAL.DAT (and the closing journal JRL.TEM): entries and the date chain.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shared/record_file.h"

namespace shared {

inline constexpr const char* JournalFileName = "JOURNAL.DAT";
constexpr int JournalRecordLength = 18;
constexpr int MaxEntryLines = 15;
constexpr int CommentLineCount = 3;
constexpr int CommentWidth = 30;

struct JournalHeader {
  std::int16_t lastRecord = 0;
  std::int16_t lastEntry = 0;
  std::int16_t firstEntry = 0;
  std::array<std::int16_t, 5> reserved{};
  std::int16_t deletionPolicy = 0;  // 1 or 0: deletions allowed; 2: prevented

  static JournalHeader Decode(const Bytes& record);
  static JournalHeader Decode(const std::uint8_t* record);  // JournalRecordLength bytes
  Bytes Encode() const;
};

struct EntryHeaderRecord {
  std::int16_t debitCount = 0;
  std::int16_t creditCount = 0;
  std::int16_t commentCount = 0;
  double date = 0;  // DateValue as MBF double; 0 in the empty-journal marker
  std::int16_t prevEntry = 0;
  std::int16_t nextEntry = 0;

  static EntryHeaderRecord Decode(const Bytes& record);
  static EntryHeaderRecord Decode(const std::uint8_t* record);  // JournalRecordLength bytes
  Bytes Encode() const;
  bool IsDeleted() const { return prevEntry == 1 && nextEntry == 1; }
};

struct EntryLineRecord {
  std::int16_t accountRecord = 0;
  double amount = 0;
  std::int16_t number = 0;
  std::string side = "DEBIT ";  // "DEBIT " or "CREDIT"

  static EntryLineRecord Decode(const Bytes& record);
  static EntryLineRecord Decode(const std::uint8_t* record);  // JournalRecordLength bytes
  Bytes Encode() const;
};

struct CommentHeadRecord {
  std::string text = std::string(18, ' ');  // comment characters 1-18
  static CommentHeadRecord Decode(const Bytes& record);
  Bytes Encode() const;
};

struct CommentTailRecord {
  std::string text = std::string(12, ' ');  // comment characters 19-30; six blanks follow
  static CommentTailRecord Decode(const Bytes& record);
  Bytes Encode() const;
};

enum class SearchMode { LB, FF, MF };

// One line of the entry as the form (or the closing entries) hand it over.
struct StoreLine {
  int accountRecord = 0;
  char side = ' ';          // 'D', 'C' or ' ' (skipped)
  std::string amountText;   // read with AmountValue
  std::string numberText;   // "#" text, rounded to an integer, blank = 0
};

struct StoreInput {
  double date = 0;                    // DateValue
  std::vector<StoreLine> lines;       // the form lines
  int lineCount = 0;                  // how many of `lines` to look at
  int debitCount = 0;
  int creditCount = 0;
  std::vector<std::string> comments;  // 30 characters each
  int commentLines = 0;               // how many of `comments` to look at
  SearchMode mode = SearchMode::LB;
};

struct SearchResult {
  double visitedDate = 0;   // date of the last header read
  int afterRecord = 0;      // the header the search stopped at
  int followingRecord = 0;  // that header's nextEntry
  int position = 0;         // SearchBackward only: R where it stopped, 0 past the first entry
};

// A full entry read back: header, its line records and its comments (30 characters each).
struct StoredEntry {
  int headerRecord = 0;
  EntryHeaderRecord header;
  std::vector<EntryLineRecord> lines;   // debits first, then credits
  std::vector<std::string> comments;    // commentCount texts of 30 characters
};

class JournalFull : public FileError {
 public:
  using FileError::FileError;
};

// An entry StoreEntry will not write (a date that is no calendar date, counts that disagree
// with the lines, a value the file cannot hold); nothing of it is written.
class EntryRefused : public FileError {
 public:
  using FileError::FileError;
};

class JournalFile {
 public:
  void Open(const std::string& name = JournalFileName,
            RecordFile::Mode mode = RecordFile::Mode::ReadWrite, bool createMissing = true);
  void Close() { file_.Close(); }
  bool IsOpen() const { return file_.IsOpen(); }
  const std::string& Name() const { return file_.Name(); }
  RecordFile& File() { return file_; }

  JournalHeader ReadHeader() const;
  void WriteHeader(const JournalHeader& header);
  EntryHeaderRecord ReadEntryHeader(int record) const;
  void WriteEntryHeader(int record, const EntryHeaderRecord& entry);
  EntryLineRecord ReadLine(int record) const;
  // The 30 characters of one comment: its head record at `headRecord`, its tail after it.
  std::string ReadComment(int headRecord) const;
  // Refuses (FileError) an entry whose counts are impossible (IsPossibleEntry).
  StoredEntry ReadEntry(int headerRecord) const;

  // Header 1, 2, 2, 0, 0, 0, 0, 0, policy and an all-zero record 2.
  void InitialiseEmpty(int deletionPolicy);

  SearchResult SearchBackward(int start, double date) const;
  SearchResult SearchForward(int start, double date) const;

  // Appends one entry and links it at its place by date, as one change. `lastStoredEntry` is the
  // start of "MF" and is set to the new header record, which is returned. An entry that would
  // pass MaxRecordNumber throws JournalFull, an
  // entry that cannot be stored as given (its date no real calendar date, its counts not those
  // of its lines) throws EntryRefused; neither writes anything.
  int StoreEntry(const StoreInput& input, int& lastStoredEntry);

  // Deletes the entry whose header is `current`, as one change; returns the entry that becomes
  // current (record 2 when the journal became empty).
  int UnlinkEntry(int current);

  // Record numbers of the live entries from firstEntry along nextEntry. Bounded: a loop
  // throws FileError naming the file.
  std::vector<int> DateOrder() const;

 private:
  RecordFile file_;
};

// Count of records an entry needs: 1 + lines + 2 * non-blank comments.
int EntryRecordCount(int lines, int nonBlankComments);

}  // namespace shared
