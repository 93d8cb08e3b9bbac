// The package's files on top of the POSIX calls, with the test hooks that make an operation fail.
#include "shared/disk.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shared {

// Wraps the POSIX file calls so that they either finish their work or throw a FileError naming the
// file. Opening a data file goes through OpenRaw and CheckRegular, so a caller gets a self-closing
// Descriptor of a regular file. Creating, writing, syncing, cutting, removing and renaming first
// ask Permitted, which counts the operation in process-wide counters and can refuse it with errno
// set, just as a failed system call would. Both kinds of failure then end in ThrowSystemError,
// which reads errno, so nothing that may change errno can run between the failure and that call.
void ThrowSystemError(const std::string& name, const std::string& what) {
  // Saved first, because building the message allocates strings and that may change errno.
  const int err = errno;
  throw FileError(name + ": " + what + ": " + std::strerror(err));
}

void ThrowFileError(const std::string& name, const std::string& what) {
  throw FileError(name + ": " + what);
}

namespace disk {

namespace {

// Operations still allowed: -1 is off, and 0 refuses until FailAfter is called again.
int failAfter = -1;   // see FailAfter
int failOnceAt = 0;   // see FailOnce
int failOnceError = 0;
long long operations = 0;

// Counts one operation that changes the disk; false (with errno set) when a hook makes it fail.
bool Permitted() {
  // Counted before the hooks decide, so a refused operation is in the total too.
  ++operations;
  if (failAfter == 0) {
    errno = EIO;
    return false;
  }
  if (failAfter > 0) --failAfter;
  // FailOnce(2, ENOSPC) goes from 2 to 1 on the next operation and to 0 on the one after, which
  // fails. From then on the countdown is 0, which is also its off state.
  if (failOnceAt > 0 && --failOnceAt == 0) {
    errno = failOnceError;
    return false;
  }
  return true;
}

// Opened without blocking, so that a named pipe or a device in a file's place cannot hold the
// program in open(); CheckRegular refuses those, and a regular file does not block anyway.
int OpenRaw(const std::string& name, int flags, mode_t mode = 0644) {
  int fd;
  // A signal may interrupt open() before it finishes; EINTR means trying again, not a failure.
  do {
    fd = ::open(name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

constexpr const char* NotRegularText = "not a regular file; it is left as it is";

// A descriptor of a regular file, or the reason why not.
Descriptor CheckRegular(int fd, const std::string& name) {
  // Takes ownership at once, so that the throws below also close the descriptor.
  Descriptor file(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0) ThrowSystemError(name, "cannot examine the file");
  if (!S_ISREG(st.st_mode)) ThrowFileError(name, NotRegularText);
  // O_NONBLOCK was needed for the open alone. It is cleared from the flags just read, so that
  // others such as O_APPEND stay set.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    ThrowSystemError(name, "cannot open");
  return file;
}

[[noreturn]] void ThrowOpenError(const std::string& name) {
  // O_NOFOLLOW makes open() report a link as ELOOP. errno must still be the one left by OpenRaw.
  if (errno == ELOOP)
    ThrowFileError(name, "is a symbolic link; the books' files are never written through a "
                         "link (give the program the books' directory instead)");
  // A named pipe without a reader, or a device that is not there, opened for writing.
  if (errno == ENXIO) ThrowFileError(name, NotRegularText);
  ThrowSystemError(name, "cannot open");
}

}  // namespace

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  // Without this test, assigning a descriptor to itself would close the file and lose its number.
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

void Descriptor::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    // A later Close or the destructor then does nothing; the system may have given the same number
    // to another file by that time.
    fd_ = -1;
  }
}

std::optional<Descriptor> OpenExisting(const std::string& name, Access access) {
  const int flags = access == Access::Read ? O_RDONLY
                    : access == Access::Append ? (O_WRONLY | O_APPEND)
                                               : O_RDWR;
  const int fd = OpenRaw(name, flags);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    ThrowOpenError(name);
  }
  return CheckRegular(fd, name);
}

Descriptor OpenOrCreate(const std::string& name, bool append) {
  if (std::optional<Descriptor> existing =
          OpenExisting(name, append ? Access::Append : Access::ReadWrite))
    return std::move(*existing);
  return CreateNew(name, append);  // one that appeared in between is refused, never overwritten
}

Descriptor CreateNew(const std::string& name, bool append) {
  // A creation that succeeds counts as two operations: this one and the directory sync.
  if (!Permitted()) ThrowSystemError(name, "cannot create");
  const int fd = OpenRaw(name, (append ? (O_WRONLY | O_APPEND) : O_RDWR) | O_CREAT | O_EXCL);
  if (fd < 0) ThrowOpenError(name);
  Descriptor file = CheckRegular(fd, name);
  try {
    SyncDirectoryOf(name);
  } catch (const FileError&) {
    ::unlink(name.c_str());  // a new name that may not survive a crash is not left behind
    throw;
  }
  return file;
}

Bytes ReadAll(const Descriptor& file, const std::string& name, long long maxLength) {
  const long long length = Length(file, name);
  if (length > maxLength)
    ThrowFileError(name, "damaged file: it holds " + std::to_string(length) +
                             " bytes, more than the " + std::to_string(maxLength) + " it can hold");
  Bytes bytes(static_cast<std::size_t>(length));
  std::size_t done = 0;
  // pread may return fewer bytes than asked for, so the loop goes on from `done` until the buffer
  // is full or the file ends.
  while (done < bytes.size()) {
    const ssize_t n = ::pread(file.Get(), bytes.data() + done, bytes.size() - done,
                              static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowSystemError(name, "cannot read");
    }
    if (n == 0) break;  // the file shrank while being read: what is there is what counts
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

std::optional<Bytes> ReadFile(const std::string& name, long long maxLength) {
  std::optional<Descriptor> file = OpenExisting(name, Access::Read);
  if (!file) return std::nullopt;
  return ReadAll(*file, name, maxLength);
}

void WriteAt(const Descriptor& file, const std::string& name, const std::uint8_t* data,
             std::size_t size, long long offset) {
  // Asked once per call, so a write that needs several system calls still counts as one operation.
  if (!Permitted()) ThrowSystemError(name, "cannot write");
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n =
        offset < 0 ? ::write(file.Get(), data + done, size - done)
                   : ::pwrite(file.Get(), data + done, size - done,
                              static_cast<off_t>(offset + static_cast<long long>(done)));
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowSystemError(name, "cannot write");
    }
    if (n == 0) {
      // A write that takes no bytes leaves no errno of its own and would repeat without end, so it
      // is turned into an I/O error.
      errno = EIO;
      ThrowSystemError(name, "cannot write");
    }
    done += static_cast<std::size_t>(n);
  }
}

void Sync(const Descriptor& file, const std::string& name) {
  // The hook is asked first; when it refuses, fdatasync is not called and errno is the hook's.
  if (!Permitted() || ::fdatasync(file.Get()) != 0) ThrowSystemError(name, "cannot sync");
}

void Truncate(const Descriptor& file, const std::string& name, long long length) {
  if (!Permitted() || ::ftruncate(file.Get(), static_cast<off_t>(length)) != 0)
    ThrowSystemError(name, "cannot cut back to its length");
}

long long Length(const Descriptor& file, const std::string& name) {
  struct stat st {};
  if (::fstat(file.Get(), &st) != 0) ThrowSystemError(name, "cannot read the file length");
  return static_cast<long long>(st.st_size);
}

void Remove(const std::string& name, bool sync) {
  // A missing file returns before Permitted and is not counted. ENOENT further down covers a file
  // that vanished after this test.
  if (!Exists(name)) return;
  if (!Permitted() || (::unlink(name.c_str()) != 0 && errno != ENOENT))
    ThrowSystemError(name, "cannot delete");
  if (sync) SyncDirectoryOf(name);
}

void Rename(const std::string& from, const std::string& to) {
  if (!Permitted() || ::rename(from.c_str(), to.c_str()) != 0)
    ThrowSystemError(to, "cannot put " + from + " in its place");
  SyncDirectoryOf(to);
}

void SyncDirectoryOf(const std::string& name) {
  const std::string::size_type slash = name.rfind('/');
  // "books/A.DAT" gives "books", "/A.DAT" gives "/", and a bare "A.DAT" gives ".".
  const std::string dirName =
      slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
  const int fd = OpenRaw(dirName, O_RDONLY | O_DIRECTORY);
  if (fd < 0) ThrowSystemError(name, "cannot open its directory");
  Descriptor dir(fd);
  if (!Permitted() || ::fsync(fd) != 0) ThrowSystemError(name, "cannot sync its directory");
}

bool Exists(const std::string& name) {
  struct stat st {};
  return ::lstat(name.c_str(), &st) == 0;
}

long long FileLength(const std::string& name) {
  struct stat st {};
  // Follows a link, unlike Exists, and gives 0 for any failure of stat, not just a missing file.
  if (::stat(name.c_str(), &st) != 0) return 0;
  return static_cast<long long>(st.st_size);
}

void FailAfter(int count) { failAfter = count < 0 ? -1 : count; }

void FailOnce(int operation, int error) {
  failOnceAt = operation > 0 ? operation : 0;
  failOnceError = error;
}

long long OperationCount() { return operations; }
// Clears the count alone; hooks that are set stay set.
void ResetOperationCount() { operations = 0; }

}  // namespace disk
}  // namespace shared
