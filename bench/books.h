// The books the benchmarks run on: made with the real korvat-genbook from fixed seeds, copied
// into directories of their own, and put back byte for byte after a run that changed them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

using Bytes = std::vector<std::uint8_t>;

// Where the programs of a build are.
struct Programs {
  std::string korvat1, korvat2, genbook, exporter, ioFloor;
};
Programs ProgramsIn(const std::string& buildDir);

struct BookShape {
  std::string label;     // the column it heads: "2k", "32k", ...
  int accounts = 0;
  // 0: as many entries as the journal holds (the generator stops at the journal's limit).
  // More: that many live entries at most.
  int entries = 0;
  // Records the journal must keep free (for the entries a benchmark stores); the journal is
  // filled up to them.
  int freeRecords = 0;
  std::uint32_t seed = 1;
};

// A book as made: its directory and what it holds.
struct Book {
  BookShape shape;
  std::string dir;
  int accounts = 0;       // accounts in the chart (RETE included)
  int journalRecords = 0; // the journal header's lastRecord
  int liveEntries = 0;
};

// Makes the book in `dir` (which must exist and hold no books). The generator writes into
// `scratchDir` first when one is given (a memory file system: its syncs cost nothing there, and
// the book is the same wherever it is made), then the two files are copied. Throws
// std::runtime_error when the generator fails.
Book MakeBook(const Programs& programs, const BookShape& shape, const std::string& dir,
              const std::string& scratchDir);

// Copies ACCOUNTS.DAT and JOURNAL.DAT of `from` into `to` (made when missing), synced.
void CopyBook(const std::string& from, const std::string& to);

Bytes ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const Bytes& bytes);

// A data file as it was before a benchmark changed it.
struct PristineFile {
  std::string path;
  Bytes bytes;
};
PristineFile Keep(const std::string& path);
// Writes back what differs from the kept bytes, cuts the file to its kept length and syncs it,
// so that the next timed change pays for its own sync only. Returns whether anything differed.
bool Restore(const PristineFile& file);

// A new directory under `parent` (mkdtemp), and its removal with everything in it.
std::string MakeTempDir(const std::string& parent, const std::string& prefix);
void RemoveTree(const std::string& dir);

// Runs a program and returns its standard output and error together; throws std::runtime_error naming it when it
// does not end with status 0.
std::string Output(const std::vector<std::string>& argv);

}  // namespace bench
