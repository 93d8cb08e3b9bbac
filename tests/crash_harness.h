// Proof that a change reaches the books all or nothing: the change is run again and again from
// the same books, with the disk stopping after the k-th operation (a crash, or a machine that
// loses power), for every k until the change completes; each time the books are opened again as
// a starting program opens them, and must be exactly as before the change or exactly as after
// it. The same with the k-th operation failing once for lack of space: then the books must be
// exactly as before, without a restart.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "shared/disk.h"
#include "shared/record_file.h"

namespace crash_test {

// Every regular file of the current directory with its bytes.
using Files = std::map<std::string, std::vector<unsigned char>>;

inline Files Snapshot() {
  Files files;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] =
        std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// Makes the current directory hold exactly these files.
inline void Put(const Files& files) {
  for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path());
  for (const auto& [name, bytes] : files) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
}

// What a starting program does before it trusts the books: undo an interrupted change.
inline void Restart() {
  shared::RestoreFromRollback("ACCOUNTS.DAT", 46);
  shared::RestoreFromRollback("JOURNAL.DAT", 18);
}

inline std::string Describe(const Files& files) {
  std::string text;
  for (const auto& [name, bytes] : files) text += name + " (" + std::to_string(bytes.size()) + " bytes) ";
  return text;
}

struct Outcome {
  int points = 0;        // failure points tried
  int endedBefore = 0;   // of them, the books came back as before the change
  int endedAfter = 0;    // ... as after it
};

// The disk stops after k operations, for k = 0, 1, ... until the change completes.
// `change` opens what it needs itself (a crash leaves nothing in memory); `sound` checks the
// books (called with the current directory holding them).
inline Outcome EveryCrashPoint(const Files& start, const std::function<void()>& change,
                               const std::function<void()>& sound) {
  Outcome outcome;
  Put(start);
  change();
  const Files after = Snapshot();
  EXPECT_NE(after, start) << "the change changed nothing";
  for (int k = 0; k < 100000; ++k) {
    SCOPED_TRACE("the disk stops after operation " + std::to_string(k));
    Put(start);
    shared::disk::FailAfter(k);
    bool completed = true;
    try {
      change();
    } catch (const shared::FileError&) {
      completed = false;
    }
    shared::disk::FailAfter(-1);
    Restart();
    const Files now = Snapshot();
    ++outcome.points;
    if (now == start) {
      ++outcome.endedBefore;
    } else if (now == after) {
      ++outcome.endedAfter;
    } else {
      ADD_FAILURE() << "the books are neither as before nor as after the change: " << Describe(now);
      return outcome;
    }
    sound();
    if (completed) {
      EXPECT_EQ(now, after) << "the change completed, yet the books are not as after it";
      return outcome;
    }
  }
  ADD_FAILURE() << "the change never completed";
  return outcome;
}

// The k-th operation fails once with ENOSPC, for k = 1, 2, ... until the change completes: the
// change must report the failure, and leave the books exactly as before, at once.
inline Outcome EveryFullDiskPoint(const Files& start, const std::function<void()>& change) {
  Put(start);
  change();
  const Files after = Snapshot();
  Outcome outcome;
  for (int k = 1; k < 100000; ++k) {
    SCOPED_TRACE("operation " + std::to_string(k) + " finds the disk full");
    Put(start);
    shared::disk::FailOnce(k, ENOSPC);
    bool completed = true;
    std::string said;
    try {
      change();
    } catch (const shared::FileError& error) {
      completed = false;
      said = error.what();
      EXPECT_NE(said.find("No space left on device"), std::string::npos) << said;
    }
    shared::disk::FailOnce(0, 0);
    ++outcome.points;
    if (completed) return outcome;
    // Only the sync of the directory after a change failed: that file's change stands (and no
    // rollback file is left); every other file is as before or after.
    const std::string mark = "; the change to ", stored = " is stored";
    const std::size_t at = said.find(mark);
    if (at != std::string::npos && said.size() >= stored.size() &&
        said.compare(said.size() - stored.size(), stored.size(), stored) == 0) {
      const std::string name = said.substr(at + mark.size(), said.size() - stored.size() - at - mark.size());
      const Files now = Snapshot();
      if (now.count(name) == 0) {
        ADD_FAILURE() << "the file called stored is missing: " << said;
        continue;
      }
      EXPECT_EQ(now.at(name), after.at(name)) << "a change called stored is not";
      for (const auto& [file, bytes] : now) {
        EXPECT_EQ(file.find(".RBK"), std::string::npos) << file << " left";
        if (file == name) continue;
        EXPECT_TRUE((start.count(file) && start.at(file) == bytes) ||
                    (after.count(file) && after.at(file) == bytes))
            << file;
      }
      ++outcome.endedAfter;
      continue;
    }
    EXPECT_EQ(Snapshot(), start) << "a failed change left the books changed";
    ++outcome.endedBefore;
  }
  ADD_FAILURE() << "the change never completed";
  return outcome;
}

}  // namespace crash_test
