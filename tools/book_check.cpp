// The books of a directory as bytes, the check of them, and korvat-check's summary line.
#include "tools/book_check.h"

#include "shared/accounts.h"
#include "shared/journal.h"
#include "tools/tool_common.h"

namespace tools {

namespace {

// Read in pieces of this many bytes: a record file of this record length reaches every byte
// of any file the check could be given.
constexpr int PieceLength = 64 * 1024;

shared::Bytes ReadWholeFile(const std::string& name) {
  shared::RecordFile file;
  file.Open(name, PieceLength, shared::RecordFile::Mode::ReadOnly);
  const long long length = file.Length();
  shared::Bytes bytes;
  bytes.reserve(static_cast<std::size_t>(length));
  for (int piece = 1; static_cast<long long>(bytes.size()) < length; ++piece) {
    const shared::Bytes read = file.Read(piece);  // zeros past the end, cut below
    bytes.insert(bytes.end(), read.begin(), read.end());
  }
  bytes.resize(static_cast<std::size_t>(length));
  return bytes;
}

std::string Plural(long long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

BookFiles ReadBookFiles(const std::string& dir) {
  BookFiles files;
  files.accounts = ReadWholeFile(PathIn(dir, shared::AccountsFileName));
  files.journal = ReadWholeFile(PathIn(dir, shared::JournalFileName));
  return files;
}

shared::BooksCheck CheckBookFiles(const std::string& dir, shared::CheckDepth depth) {
  const BookFiles files = ReadBookFiles(dir);
  return shared::CheckBooks(files.accounts, files.journal, depth);
}

std::string CheckSummary(const shared::BooksCheck& check) {
  return "ACCOUNTS.DAT: " + Plural(check.accountCount, "account", "accounts") +
         ", JOURNAL.DAT: " + Plural(check.entryCount, "entry", "entries") + ", " +
         Plural(static_cast<long long>(check.problems.size()), "problem", "problems");
}

}  // namespace tools
