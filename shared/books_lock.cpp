// The books' lock and the undoing of interrupted changes at start-up.
#include "shared/books_lock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

#include "shared/accounts.h"
#include "shared/journal.h"
#include "shared/record_file.h"

namespace shared {

// Locks a books directory with flock and prepares a program to work in it. EnterBooks changes into
// the directory first, because the data files and their rollback files are opened by relative
// names, then takes the exclusive lock and only then undoes interrupted changes. TryLock gives up
// any lock it holds before trying, so after a refusal the object holds none.
bool BooksLock::TryLock(const std::string& dir, Kind kind) {
  Unlock();
  int fd;
  do {
    fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) ThrowSystemError(dir, "cannot open the books' directory");
  disk::Descriptor held(fd);
  int result;
  do {
    // LOCK_NB makes a conflicting lock fail at once with EWOULDBLOCK, reported as false; other
    // errors throw.
    result = ::flock(fd, (kind == Kind::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    if (errno == EWOULDBLOCK) return false;
    ThrowSystemError(dir, "cannot lock the books");
  }
  // Kept only once the lock is granted, since a flock lasts as long as its open descriptor.
  dir_ = std::move(held);
  return true;
}

std::string BooksInUseText(const std::string& dir) {
  return "the books in " + dir + " are in use by another program";
}

std::vector<std::string> UndoInterruptedChanges() {
  std::vector<std::string> lines;
  if (RestoreFromRollback(AccountsFileName, AccountRecordLength))
    lines.push_back(std::string(AccountsFileName) + ": AN INTERRUPTED CHANGE WAS UNDONE");
  if (RestoreFromRollback(JournalFileName, JournalRecordLength))
    lines.push_back(std::string(JournalFileName) + ": AN INTERRUPTED CHANGE WAS UNDONE");
  return lines;
}

bool HasInterruptedChange() {
  return disk::Exists(RollbackFileName(AccountsFileName)) ||
         disk::Exists(RollbackFileName(JournalFileName));
}

int EnterBooks(const std::string& dir, const char* program, BooksLock& lock,
               std::vector<std::string>& undone) {
  const std::string shown = dir.empty() ? "the current directory" : dir;
  if (!dir.empty()) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      std::fprintf(stderr, "%s: %s: no such directory (the books' directory must exist)\n",
                   program, dir.c_str());
      return 2;
    }
    if (::chdir(dir.c_str()) != 0) {
      std::fprintf(stderr, "%s: %s: cannot enter the directory: %s\n", program, dir.c_str(),
                   std::strerror(errno));
      return 1;
    }
  }
  try {
    // The directory is already current, so "." is right even where `dir` was a relative path.
    if (!lock.TryLock(".", BooksLock::Kind::Exclusive)) {
      std::fprintf(stderr, "%s: %s\n", program, BooksInUseText(shown).c_str());
      return 1;
    }
    // Needs the exclusive lock: without it, a rollback file might belong to a change another
    // program is still making.
    undone = UndoInterruptedChanges();
  } catch (const FileError& error) {
    std::fprintf(stderr, "%s: %s\n", program, error.what());
    return 1;
  }
  return -1;
}

}  // namespace shared
