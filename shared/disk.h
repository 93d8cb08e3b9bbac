// The one place where the package's files meet the operating system. Every call that changes
// what is on disk (creating, writing, syncing, truncating, removing, renaming) passes through
// here, so that tests can make the k-th of them fail as a crash or a full disk would.
//
// Every file the package creates, appends to or writes is opened without following a symbolic
// link and must be a regular file: the books are never written through a link into some other
// file.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace shared {

using Bytes = std::vector<std::uint8_t>;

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

namespace disk {

// An open file descriptor that closes itself.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Descriptor& operator=(Descriptor&& other) noexcept;
  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  void Close();

 private:
  int fd_ = -1;
};

enum class Access { Read, ReadWrite, Append };

// Opens an existing regular file (never through a symbolic link). nullopt when it is missing;
// FileError for a link, a directory or any other failure.
std::optional<Descriptor> OpenExisting(const std::string& name, Access access);
// Opens a regular file for writing, creating it empty when it is missing (and then syncing its
// directory, so that the new name survives a crash). `append` opens it for appending.
Descriptor OpenOrCreate(const std::string& name, bool append);
// Creates a new empty file (and syncs its directory), replacing nothing: a file of that name
// must not exist. `append` opens it for appending.
Descriptor CreateNew(const std::string& name, bool append = false);

// The whole content of a file opened for reading. A file longer than `maxLength`, the most a
// file of its kind can hold, is damaged: FileError, nothing read.
Bytes ReadAll(const Descriptor& file, const std::string& name, long long maxLength);
// The whole content of a regular file; nullopt when it is missing.
std::optional<Bytes> ReadFile(const std::string& name, long long maxLength);

// Writes all bytes at `offset`, or at the end for a file opened for appending (offset < 0).
void WriteAt(const Descriptor& file, const std::string& name, const std::uint8_t* data,
             std::size_t size, long long offset);
// Data and length on disk before it returns.
void Sync(const Descriptor& file, const std::string& name);
void Truncate(const Descriptor& file, const std::string& name, long long length);
long long Length(const Descriptor& file, const std::string& name);
// Removes a file; a missing file is not an error. `sync` also syncs the directory, so that the
// removal survives a crash.
void Remove(const std::string& name, bool sync = false);
// Moves `from` over `to` in one step and syncs the directory.
void Rename(const std::string& from, const std::string& to);
// Syncs the directory that holds `name`: names created, removed or renamed in it survive a
// crash.
void SyncDirectoryOf(const std::string& name);

bool Exists(const std::string& name);     // any kind of file, a link included
long long FileLength(const std::string& name);  // 0 when missing

// Test hooks. Every operation that changes the disk counts as one: a write, a sync, a
// truncation, a removal, a rename, the creation of a file.
// After `operations` more of them succeed, every further one fails with an I/O error and does
// nothing, as if the machine had stopped there (a crash). Negative: off (the default).
void FailAfter(int operations);
// The `operation`-th next one (1 = the next) fails once with `error` (ENOSPC for a full disk);
// the others succeed. 0: off.
void FailOnce(int operation, int error);
// Operations since the last ResetOperationCount.
long long OperationCount();
void ResetOperationCount();

}  // namespace disk
}  // namespace shared
