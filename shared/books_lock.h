// One program at a time on a set of books.
//
// The programs that change the books (korvat1, korvat2) hold an exclusive lock on the books'
// directory for their whole run; the tools that only read them hold a shared one. The lock is
// the system's (flock on the directory), so it goes with the program when the program ends in
// any way, a crash or a kill included: a stale lock is never left behind. No file is created
// for it.
#pragma once

#include <string>
#include <vector>

#include "shared/disk.h"

namespace shared {

class BooksLock {
 public:
  enum class Kind { Exclusive, Shared };

  BooksLock() = default;
  BooksLock(const BooksLock&) = delete;
  BooksLock& operator=(const BooksLock&) = delete;

  // Takes the lock on the directory `dir` without waiting. False when another program holds
  // it (an exclusive lock, or any lock when an exclusive one is asked for); FileError when the
  // directory cannot be opened.
  bool TryLock(const std::string& dir, Kind kind);
  void Unlock() { dir_.Close(); }
  bool Held() const { return dir_.IsOpen(); }

 private:
  disk::Descriptor dir_;
};

// "the books in DIR are in use by another program", for the programs' message.
std::string BooksInUseText(const std::string& dir);

// What a program that holds the exclusive lock does before it opens the books: every change
// that was interrupted (its rollback file left beside a data file) is undone. Returns one line
// per file put back, for the program to show.
std::vector<std::string> UndoInterruptedChanges();

// Whether a data file has an interrupted change waiting (a reader must not use the books then).
bool HasInterruptedChange();

// What a program that changes the books does first: makes `dir` (the books' directory, "" for
// the current one) the current directory, takes the exclusive lock in `lock` and undoes the
// interrupted changes (their lines go to `undone`). Returns the exit status to end with, after
// a message on standard error naming `program`: 2 when `dir` is not a directory, 1 when the
// books are in use or cannot be opened; -1 when the program goes on. Touches no file of the
// books before it holds the lock.
int EnterBooks(const std::string& dir, const char* program, BooksLock& lock,
               std::vector<std::string>& undone);

}  // namespace shared
