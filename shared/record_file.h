// Fixed-length record files: the only code that touches a data file on disk.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace shared {

using Bytes = std::vector<std::uint8_t>;

// The highest record number a 16-bit record link can name.
constexpr int MaxRecordNumber = 32767;

// A disk or file-system failure, or a damaged file. The text names the file and, for
// system failures, the system's reason; callers show it and end the program.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws FileError "<name>: <what>: <strerror(errno)>".
[[noreturn]] void ThrowSystemError(const std::string& name, const std::string& what);
// Throws FileError "<name>: <what>" (a damaged file, a limit reached).
[[noreturn]] void ThrowFileError(const std::string& name, const std::string& what);

// A file of fixed-length records numbered from 1 (record n starts at byte (n-1) * length).
// A record beyond the end reads as zeros; writing beyond the end extends the file with zeros.
class RecordFile {
 public:
  enum class Mode { ReadWrite, ReadOnly };

  RecordFile() = default;
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;

  // ReadWrite creates a missing file (empty); ReadOnly throws FileError for a missing file.
  void Open(const std::string& name, int recordLength, Mode mode = Mode::ReadWrite);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Name() const { return name_; }
  int RecordLength() const { return recordLength_; }

  // Record n (1..MaxRecordNumber) as exactly RecordLength() bytes.
  Bytes Read(int record) const;
  // Writes exactly RecordLength() bytes (shorter input is padded with zeros).
  // A record number outside 1..MaxRecordNumber is refused with FileError.
  void Write(int record, const Bytes& bytes);

  long long Length() const;        // bytes
  int RecordCount() const;         // Length() / RecordLength(), capped at MaxRecordNumber

 private:
  int fd_ = -1;
  int recordLength_ = 0;
  std::string name_;
};

// For tests of what a break between two writes leaves behind: after `writes` more successful
// RecordFile writes, every further one fails with FileError as a disk error would.
// A negative value switches this off (the default).
void FailRecordWritesAfter(int writes);

bool FileExists(const std::string& name);
long long FileLength(const std::string& name);  // 0 when missing
// Removes the file; a missing file is not an error.
void DeleteFile(const std::string& name);

// A text file opened for appending (created when missing, never truncated).
// Lines are written with CR LF by WriteLine.
class PrintFile {
 public:
  PrintFile() = default;
  ~PrintFile();
  PrintFile(const PrintFile&) = delete;
  PrintFile& operator=(const PrintFile&) = delete;

  void Open(const std::string& name);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Name() const { return name_; }
  void Write(const std::string& text);      // as is
  void WriteLine(const std::string& text);  // text + "\r\n"

 private:
  int fd_ = -1;
  std::string name_;
};

// Little-endian helpers for the record views.
std::int16_t GetInt16(const Bytes& b, int offset);
void PutInt16(Bytes& b, int offset, std::int16_t value);
// Fixed-width text: `width` bytes from offset as they are.
std::string GetText(const Bytes& b, int offset, int width);
// Writes `text` into `width` bytes, cut or padded with blanks.
void PutText(Bytes& b, int offset, int width, const std::string& text);

}  // namespace shared
