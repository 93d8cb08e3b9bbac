// Fixed-length record files and append-only print files on top of the POSIX calls.
#include "shared/record_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shared {

void ThrowSystemError(const std::string& name, const std::string& what) {
  const int err = errno;
  throw FileError(name + ": " + what + ": " + std::strerror(err));
}

void ThrowFileError(const std::string& name, const std::string& what) {
  throw FileError(name + ": " + what);
}

namespace {

// Writes all of `size` bytes at `offset` (or at the end for an O_APPEND descriptor when
// offset is negative), retrying after signals and short writes.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, long long offset) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = offset < 0 ? ::write(fd, data + done, size - done)
                           : ::pwrite(fd, data + done, size - done,
                                      static_cast<off_t>(offset + static_cast<long long>(done)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void CloseDescriptor(int& fd) {
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
}

}  // namespace

RecordFile::~RecordFile() { Close(); }

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(other.fd_), recordLength_(other.recordLength_), name_(std::move(other.name_)) {
  other.fd_ = -1;
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    recordLength_ = other.recordLength_;
    name_ = std::move(other.name_);
    other.fd_ = -1;
  }
  return *this;
}

void RecordFile::Open(const std::string& name, int recordLength, Mode mode) {
  Close();
  name_ = name;
  if (recordLength <= 0) ThrowFileError(name, "invalid record length");
  recordLength_ = recordLength;
  const int flags = mode == Mode::ReadOnly ? (O_RDONLY | O_CLOEXEC) : (O_RDWR | O_CREAT | O_CLOEXEC);
  int fd;
  do {
    fd = ::open(name.c_str(), flags, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) ThrowSystemError(name, "cannot open");
  fd_ = fd;
}

void RecordFile::Close() { CloseDescriptor(fd_); }

namespace {

void CheckRecordNumber(const std::string& name, int record) {
  if (record < 1 || record > MaxRecordNumber)
    ThrowFileError(name, "record number " + std::to_string(record) + " outside 1 to " +
                             std::to_string(MaxRecordNumber));
}

}  // namespace

Bytes RecordFile::Read(int record) const {
  if (fd_ < 0) ThrowFileError(name_, "file is not open");
  CheckRecordNumber(name_, record);
  Bytes bytes(static_cast<std::size_t>(recordLength_), 0);
  const long long offset = static_cast<long long>(record - 1) * recordLength_;
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pread(fd_, bytes.data() + done, bytes.size() - done,
                        static_cast<off_t>(offset + static_cast<long long>(done)));
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowSystemError(name_, "cannot read record " + std::to_string(record));
    }
    if (n == 0) break;  // past the end: the rest stays zero
    done += static_cast<std::size_t>(n);
  }
  return bytes;
}

namespace {

int writesBeforeFailure = -1;  // see FailRecordWritesAfter

}  // namespace

void FailRecordWritesAfter(int writes) { writesBeforeFailure = writes < 0 ? -1 : writes; }

void RecordFile::Write(int record, const Bytes& bytes) {
  if (fd_ < 0) ThrowFileError(name_, "file is not open");
  CheckRecordNumber(name_, record);
  if (writesBeforeFailure == 0)
    ThrowFileError(name_, "cannot write record " + std::to_string(record) + ": simulated failure");
  if (writesBeforeFailure > 0) --writesBeforeFailure;
  Bytes out(static_cast<std::size_t>(recordLength_), 0);
  std::memcpy(out.data(), bytes.data(), std::min(out.size(), bytes.size()));
  const long long offset = static_cast<long long>(record - 1) * recordLength_;
  if (!WriteAll(fd_, out.data(), out.size(), offset))
    ThrowSystemError(name_, "cannot write record " + std::to_string(record));
}

long long RecordFile::Length() const {
  if (fd_ < 0) ThrowFileError(name_, "file is not open");
  struct stat st {};
  if (::fstat(fd_, &st) != 0) ThrowSystemError(name_, "cannot read the file length");
  return static_cast<long long>(st.st_size);
}

int RecordFile::RecordCount() const {
  const long long count = Length() / recordLength_;
  return count > MaxRecordNumber ? MaxRecordNumber : static_cast<int>(count);
}

bool FileExists(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0;
}

long long FileLength(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) return 0;
  return static_cast<long long>(st.st_size);
}

void DeleteFile(const std::string& name) {
  if (::unlink(name.c_str()) != 0 && errno != ENOENT) ThrowSystemError(name, "cannot delete");
}

PrintFile::~PrintFile() { Close(); }

void PrintFile::Open(const std::string& name) {
  Close();
  name_ = name;
  int fd;
  do {
    fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) ThrowSystemError(name, "cannot open");
  fd_ = fd;
}

void PrintFile::Close() { CloseDescriptor(fd_); }

void PrintFile::Write(const std::string& text) {
  if (fd_ < 0) ThrowFileError(name_, "file is not open");
  if (!WriteAll(fd_, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), -1))
    ThrowSystemError(name_, "cannot write");
}

void PrintFile::WriteLine(const std::string& text) { Write(text + "\r\n"); }

std::int16_t GetInt16(const Bytes& b, int offset) {
  // Bytes missing at the end of a short buffer count as zeros, like a record past the end.
  auto at = [&](int i) -> unsigned {
    return i >= 0 && static_cast<std::size_t>(i) < b.size() ? b[static_cast<std::size_t>(i)] : 0u;
  };
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(at(offset) | (at(offset + 1) << 8)));
}

void PutInt16(Bytes& b, int offset, std::int16_t value) {
  if (offset < 0) return;
  if (b.size() < static_cast<std::size_t>(offset) + 2) b.resize(static_cast<std::size_t>(offset) + 2, 0);
  const auto v = static_cast<std::uint16_t>(value);
  b[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(v & 0xff);
  b[static_cast<std::size_t>(offset) + 1] = static_cast<std::uint8_t>(v >> 8);
}

std::string GetText(const Bytes& b, int offset, int width) {
  std::string text(static_cast<std::size_t>(width > 0 ? width : 0), '\0');
  for (int i = 0; i < width; ++i) {
    const long long at = static_cast<long long>(offset) + i;
    if (at >= 0 && static_cast<std::size_t>(at) < b.size())
      text[static_cast<std::size_t>(i)] = static_cast<char>(b[static_cast<std::size_t>(at)]);
  }
  return text;
}

void PutText(Bytes& b, int offset, int width, const std::string& text) {
  if (offset < 0 || width <= 0) return;
  const std::size_t end = static_cast<std::size_t>(offset) + static_cast<std::size_t>(width);
  if (b.size() < end) b.resize(end, 0);
  for (int i = 0; i < width; ++i) {
    const auto idx = static_cast<std::size_t>(i);
    b[static_cast<std::size_t>(offset) + idx] =
        static_cast<std::uint8_t>(idx < text.size() ? text[idx] : ' ');
  }
}

}  // namespace shared
