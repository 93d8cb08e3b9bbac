// Making, copying and putting back the benchmarks' books.
#include "bench/books.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "shared/accounts.h"
#include "shared/journal.h"

namespace bench {

namespace {

// Makes books by running the generator as a child process, then reads their headers back to learn
// what they really hold. A book is just the two files named here, which are copied and restored as
// whole byte images. Keep must take its image before a benchmark changes the file, and Restore
// later compares the file with that image. Most failures of system calls and child programs
// surface as std::runtime_error.
const char* const DataFiles[] = {shared::AccountsFileName, shared::JournalFileName};

// O_CLOEXEC keeps the descriptor out of the programs started later. The mode 0644 matters only
// when flags include O_CREAT.
int OpenOrFail(const std::string& path, int flags) {
  const int fd = open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error(path + ": " + std::strerror(errno));
  return fd;
}

// Also works on a directory, where the sync makes the names of newly created files durable.
void SyncPath(const std::string& path) {
  const int fd = OpenOrFail(path, O_RDONLY);
  fsync(fd);
  close(fd);
}

void PwriteAll(int fd, const std::string& path, const std::uint8_t* data, std::size_t size,
               off_t offset) {
  // pwrite may write less than asked, so the loop moves on by what was written until nothing is
  // left.
  while (size > 0) {
    const ssize_t n = pwrite(fd, data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error(path + ": " + std::strerror(errno));
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
}

// The live entries of a generator's report "ACCOUNTS.DAT: a accounts, JOURNAL.DAT: n entries".
int ReportedEntries(const std::string& report) {
  const std::string mark = "JOURNAL.DAT: ";
  const std::size_t at = report.find(mark);
  if (at == std::string::npos) throw std::runtime_error("korvat-genbook said: " + report);
  // atoi stops at the space after the number: "JOURNAL.DAT: 120 entries" gives 120.
  return std::atoi(report.c_str() + at + mark.size());
}

std::string Generate(const Programs& programs, const BookShape& shape, int entries,
                     const std::string& dir) {
  std::filesystem::create_directories(dir);
  return Output({programs.genbook, "--accounts", std::to_string(shape.accounts), "--entries",
                 std::to_string(entries), "--seed", std::to_string(shape.seed), dir});
}

Book Describe(const BookShape& shape, const std::string& dir) {
  Book book;
  book.shape = shape;
  book.dir = dir;
  shared::AccountsFile accounts;
  accounts.Open(dir + "/" + shared::AccountsFileName, shared::RecordFile::Mode::ReadOnly);
  // Record 1 is the header, so a lastRecord of 2001 means 2000 accounts. The journal's lastRecord
  // below is kept as it is, because MakeBook subtracts it from the highest record number to find
  // the free records.
  book.accounts = accounts.ReadHeader().lastRecord - 1;
  shared::JournalFile journal;
  journal.Open(dir + "/" + shared::JournalFileName, shared::RecordFile::Mode::ReadOnly);
  book.journalRecords = journal.ReadHeader().lastRecord;
  book.liveEntries = static_cast<int>(journal.DateOrder().size());
  return book;
}

}  // namespace

Programs ProgramsIn(const std::string& buildDir) {
  Programs p;
  p.korvat1 = buildDir + "/books/korvat1";
  p.korvat2 = buildDir + "/reports/korvat2";
  p.genbook = buildDir + "/tools/korvat-genbook";
  p.exporter = buildDir + "/tools/korvat-export";
  p.ioFloor = buildDir + "/bench/korvat-io-floor";
  return p;
}

// The book is generated in a directory of its own below the scratch directory, or below dir when
// there is none, then copied into dir and removed. The result is described from the copy, not from
// what was asked for.
Book MakeBook(const Programs& programs, const BookShape& shape, const std::string& dir,
              const std::string& scratchDir) {
  const std::string base = scratchDir.empty() ? dir : scratchDir;
  // The generator stops at the journal's limit when asked for more than fits.
  constexpr int AllThatFit = 1000000;
  std::string made;
  if (shape.freeRecords == 0) {
    made = base + "/" + shape.label;
    Generate(programs, shape, shape.entries > 0 ? shape.entries : AllThatFit, made);
  } else {
    // The full journal tells how many entries fit; a book of fewer entries from the same seed
    // is the same book cut short, so dropping entries from the end frees their records.
    const std::string probe = base + "/" + shape.label + "-probe";
    const int fitted = ReportedEntries(Generate(programs, shape, AllThatFit, probe));
    RemoveTree(probe);
    // The number of entries dropped doubles until enough records are free. If each entry took
    // three records, dropping 8 would free 24 and 16 would free 48, both short of 64, while 32
    // would free 96 and end the search. The room can therefore exceed freeRecords. The entries
    // field of the shape is not used on this path.
    for (int drop = 8;; drop *= 2) {
      made = base + "/" + shape.label + "-" + std::to_string(drop);
      Generate(programs, shape, std::max(fitted - drop, 1), made);
      const Book book = Describe(shape, made);
      // The second condition ends the search when the drop has reached the whole journal and the
      // book is down to a request for one entry, even if the room is still too small.
      if (shared::MaxRecordNumber - book.journalRecords >= shape.freeRecords || drop >= fitted) break;
      RemoveTree(made);
    }
  }
  if (made != dir) {
    CopyBook(made, dir);
    RemoveTree(made);
  }
  return Describe(shape, dir);
}

void CopyBook(const std::string& from, const std::string& to) {
  std::filesystem::create_directories(to);
  for (const char* name : DataFiles) {
    WriteBytes(to + "/" + name, ReadBytes(from + "/" + name));
  }
  // The files were synced as they were written; this covers their directory entries.
  SyncPath(to);
}

Bytes ReadBytes(const std::string& path) {
  const int fd = OpenOrFail(path, O_RDONLY);
  Bytes bytes;
  std::uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  close(fd);
  return bytes;
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  // Truncating first means that no tail of a longer old file remains.
  const int fd = OpenOrFail(path, O_WRONLY | O_CREAT | O_TRUNC);
  PwriteAll(fd, path, bytes.data(), bytes.size(), 0);
  fsync(fd);
  close(fd);
}

PristineFile Keep(const std::string& path) { return PristineFile{path, ReadBytes(path)}; }

bool Restore(const PristineFile& file) {
  const Bytes now = ReadBytes(file.path);
  // The comparison includes the length, so a file that has only grown also counts as changed. An
  // equal file is not opened for writing or synced.
  if (now == file.bytes) return false;
  // Opened without O_TRUNC, since the blocks that still match are to stay as they are.
  const int fd = OpenOrFail(file.path, O_WRONLY);
  // Only the blocks that differ are written: a change touches a few records.
  constexpr std::size_t Block = 4096;
  for (std::size_t at = 0; at < file.bytes.size(); at += Block) {
    // The last block may be short: 10000 bytes make blocks of 4096, 4096 and 1808.
    const std::size_t size = std::min(Block, file.bytes.size() - at);
    // The length test comes first so that memcmp never reads past the end of a file that has
    // become shorter. With 4000 bytes left of 10000, all three blocks are written again.
    if (at + size <= now.size() &&
        std::memcmp(now.data() + at, file.bytes.data() + at, size) == 0)
      continue;
    PwriteAll(fd, file.path, file.bytes.data() + at, size, static_cast<off_t>(at));
  }
  // Cuts off what was appended beyond the kept length, which the loop above does not look at.
  if (ftruncate(fd, static_cast<off_t>(file.bytes.size())) != 0)
    throw std::runtime_error(file.path + ": " + std::strerror(errno));
  fsync(fd);
  close(fd);
  return true;
}

std::string MakeTempDir(const std::string& parent, const std::string& prefix) {
  std::string pattern = parent + "/" + prefix + "-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error(parent + ": cannot make a directory: " + std::strerror(errno));
  return pattern;
}

void RemoveTree(const std::string& dir) {
  // The error_code form reports failures without throwing; Run calls this from a destructor, where
  // an exception would end the program.
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

std::string Output(const std::vector<std::string>& argv) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(pipeFds[1], 1);
    dup2(pipeFds[1], 2);
    close(pipeFds[0]);
    close(pipeFds[1]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails. _exit leaves the stdio buffers inherited from the parent
    // unflushed, so its pending output is not printed twice.
    _exit(127);
  }
  // While the parent held the write end open, its own read would never see the end of the output.
  close(pipeFds[1]);
  std::string out;
  char buffer[65536];
  // The pipe is emptied before waitpid: a child with more output than the pipe holds would
  // otherwise block while the parent waited for it.
  for (;;) {
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeFds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal has not exited in this sense and counts as failed too.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::string command;
    for (const std::string& a : argv) command += (command.empty() ? "" : " ") + a;
    throw std::runtime_error(command + " failed (status " + std::to_string(WEXITSTATUS(status)) +
                             "): " + out);
  }
  return out;
}

}  // namespace bench
