// Fixed-length record files: the only code that reads or writes a data file.
//
// How a data file is kept
// -----------------------
// A RecordFile holds the whole file in memory: it is read once when the file is opened, every
// read is served from memory, and every write goes into memory first. One program at a time
// works on the books (the books' lock), so nobody else can tell the difference.
//
// A change (storing an entry, a whole series, adding or modifying an account, ...) reaches the
// disk all or nothing, in this order:
//   1. the old bytes of every record the change touches, and the file's old length, are written
//      to the rollback file beside the data file (JOURNAL.DAT -> JOURNAL.RBK), which is synced
//      together with its directory;
//   2. the changed records are written to the data file, which is synced;
//   3. the rollback file is removed and the directory synced: the change is now stored.
// A program that is killed between 1 and 3 leaves the rollback file behind; the next program to
// open the books puts the old records and length back first (RestoreFromRollback), so the file
// is exactly as it was before the change. A rollback file cut short was never followed by a
// write to the data file and is simply removed. When a write or a sync fails (a full disk, an
// I/O error), the change is undone at once in the same way and the error names the file and
// the system's reason.
//
// A write outside a change is a change of its own. A change begun while another is open belongs
// to the open one: only the outermost change writes, or discards, what all of them did.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "shared/disk.h"
#include "shared/print_file.h"

namespace shared {

// The highest record number a 16-bit record link can name.
constexpr int MaxRecordNumber = 32767;

// A file of fixed-length records numbered from 1 (record n starts at byte (n-1) * length).
// A record beyond the end reads as zeros; writing beyond the end extends the file with zeros.
class RecordFile {
 public:
  // ReadWrite: a data file, created empty when missing, changed all or nothing.
  // ReadOnly: a missing file is an error; writes are refused.
  // MemoryOnly: a working file kept in memory only, starting empty; SaveImage writes it out.
  enum class Mode { ReadWrite, ReadOnly, MemoryOnly };

  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;

  // A data file that has a rollback file waiting is refused: RestoreFromRollback first.
  // ReadWrite creates a missing file at once, unless `createMissing` is false: then the file
  // reads as empty and is created by CreateIfMissing or by the first change written.
  void Open(const std::string& name, int recordLength, Mode mode = Mode::ReadWrite,
            bool createMissing = true);
  // Creates the file, empty, when Open left it missing.
  void CreateIfMissing();
  // A change still open is discarded.
  void Close();
  bool IsOpen() const { return open_; }
  const std::string& Name() const { return name_; }
  int RecordLength() const { return recordLength_; }

  // Record n (1..MaxRecordNumber) as exactly RecordLength() bytes.
  Bytes Read(int record) const;
  // The RecordLength() bytes of record n in memory (zeros past the end), valid until the next
  // write. Checks the record number as Read does.
  const std::uint8_t* View(int record) const;
  // Writes exactly RecordLength() bytes (shorter input is padded with zeros).
  // A record number outside 1..MaxRecordNumber is refused with FileError.
  void Write(int record, const Bytes& bytes);

  long long Length() const { return static_cast<long long>(image_.size()); }  // bytes
  int RecordCount() const;  // Length() / RecordLength(), capped at MaxRecordNumber
  // The file's whole content as it stands (uncommitted writes included).
  const Bytes& Image() const { return image_; }
  // Counts the writes: a cache built from the records is stale once it has changed.
  std::uint64_t Generation() const { return generation_; }

  bool InChange() const { return inChange_; }
  void BeginChange();
  // Writes the change to disk as described at the top of this file.
  void CommitChange();
  // Forgets every write of the open change: the file is as before it.
  void DiscardChange();

  // MemoryOnly: writes the image to the file of its name, replacing that file.
  void SaveImage() const;

 private:
  void CheckWritable() const;
  void Restore();
  void EndChange();

  bool open_ = false;
  Mode mode_ = Mode::ReadOnly;
  std::string name_;
  int recordLength_ = 0;
  disk::Descriptor fd_;
  Bytes image_;
  long long committedLength_ = 0;       // the file's length on disk
  bool inChange_ = false;
  std::map<int, Bytes> before_;         // old bytes of the records the change has touched
  std::set<int> dirty_;                 // records the change has written
  std::uint64_t generation_ = 0;
  bool broken_ = false;                 // a change could not be finished or undone
  bool missing_ = false;                // ReadWrite, not created yet
  mutable Bytes scratch_;               // a short last record, padded for View
};

// A change over one record file: begun on construction unless the file is in a change already
// (then it belongs to that one), discarded on destruction unless committed.
class Change {
 public:
  explicit Change(RecordFile& file);
  ~Change();
  Change(const Change&) = delete;
  Change& operator=(const Change&) = delete;
  void Commit();

 private:
  RecordFile& file_;
  bool owner_ = false;
  bool done_ = false;
};

// A commit's error when the change was stored and only the sync of the directory after it
// failed. Its text is the disk's error, then "; the change to <file> is stored".
class ChangeStoredError : public FileError {
 public:
  ChangeStoredError(const std::string& cause, const std::string& dataFileName)
      : FileError(cause + "; the change to " + dataFileName + " is stored"), cause_(cause) {}
  const std::string& Cause() const { return cause_; }  // the disk's error alone

 private:
  std::string cause_;
};

// The rollback file of a data file: the same name with the extension ".RBK".
std::string RollbackFileName(const std::string& dataFileName);
// Puts a data file back as it was before an interrupted change, when its rollback file is
// there: the old records and length, synced, then the rollback file removed. Returns whether
// it restored anything (a rollback file cut short is only removed).
bool RestoreFromRollback(const std::string& dataFileName, int recordLength);

bool FileExists(const std::string& name);
long long FileLength(const std::string& name);  // 0 when missing
// Removes the file; a missing file is not an error.
void DeleteFile(const std::string& name);

// A record view decoded from a buffer that may be short: the bytes it has, then zeros, as a
// record past the end of its file reads.
template <typename View>
View DecodeRecord(const Bytes& record, int recordLength) {
  if (record.size() >= static_cast<std::size_t>(recordLength)) return View::Decode(record.data());
  Bytes padded = record;
  padded.resize(static_cast<std::size_t>(recordLength), 0);
  return View::Decode(padded.data());
}

// Little-endian helpers for the record views.
std::int16_t GetInt16(const Bytes& b, int offset);
void PutInt16(Bytes& b, int offset, std::int16_t value);
inline std::int16_t GetInt16(const std::uint8_t* b, int offset) {
  return static_cast<std::int16_t>(
      static_cast<std::uint16_t>(b[offset] | (static_cast<unsigned>(b[offset + 1]) << 8)));
}
// Fixed-width text: `width` bytes from offset as they are.
std::string GetText(const Bytes& b, int offset, int width);
inline std::string GetText(const std::uint8_t* b, int offset, int width) {
  return std::string(reinterpret_cast<const char*>(b + offset), static_cast<std::size_t>(width));
}
// Writes `text` into `width` bytes, cut or padded with blanks.
void PutText(Bytes& b, int offset, int width, const std::string& text);

}  // namespace shared
