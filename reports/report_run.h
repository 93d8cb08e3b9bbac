// What one production run writes, all or nothing: the appended report files, the next
// period's starting-values file and the kept working files.
//
// Before the first byte goes to a report file, the run writes its rollback file REPORTS.RBK:
// the length of each of the four report files (or that it is missing) and the starting-values
// file it will write (and whether one of that name is there already), synced together with
// the directory. The reports are then appended through large buffers. At the end the new
// starting values are written under a temporary name and synced, the report files are synced,
// a starting-values file of the same name is set aside, the new one is renamed into place,
// and the rollback file is removed: from that moment a crash leaves the run standing. Only then
// does the file set aside go.
//
// A break, a damaged file met on the way or a failing disk (up to the last step) undoes the
// run at once, from what was found at its start: every
// report file is cut back to its length (one that was missing is removed), the starting-values
// file of before is put back (or the new one removed), working files begun are removed, and
// last the rollback file goes. A run that is killed leaves the rollback file behind, and the
// next start of korvat2 does the same before anything else (RepairInterruptedRun).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/disk.h"
#include "shared/print_file.h"

namespace reports {

inline constexpr const char* RunRollbackFileName = "REPORTS.RBK";
// The new starting values before they are renamed into place, and the file of the same name
// set aside meanwhile.
inline constexpr const char* StartingValuesNewName = "REPORTS.NEW";
inline constexpr const char* StartingValuesOldName = "REPORTS.OLD";

// The four report files, in the order the rollback file lists them.
enum class Report { Journal, Income, Balance, Ledger };
inline constexpr std::array<const char*, 4> ReportFileNames = {"JOURNAL.PRT", "INCOME.PRT",
                                                               "BALANCE.PRT", "LEDGER.PRT"};

// A report file as it was before the run.
struct ReportFileBefore {
  bool existed = false;
  long long length = 0;
};

// What the run found before it wrote anything: what its rollback file holds.
struct RunBefore {
  std::array<ReportFileBefore, 4> reports{};
  std::string startingValuesName;  // empty when the run writes none
  bool startingValuesExisted = false;
};

// A report file of the run: its lines gathered in one large buffer, which keeps its room, and
// handed to the file (opened for appending, one descriptor for the whole run) a chunk at a
// time.
class ReportOutput {
 public:
  static constexpr std::size_t ChunkBytes = 64 * 1024;

  void Open(const std::string& name);
  bool IsOpen() const { return file_.IsOpen(); }
  void WriteLine(std::string_view text);  // text + CR LF
  void Flush();
  void SyncAndClose();
  // Closes without writing what is gathered.
  void Abandon();

 private:
  shared::PrintFile file_;
  std::string buffer_;
};

// The report files of a run, each opened for appending when first printed to and kept open
// until the run ends.
class RunPrintFiles {
 public:
  ReportOutput& Of(Report report);
  // Writes what the buffers gather (at the end of each report, so that it is on disk).
  void Flush();
  // Flushes and syncs every open file, then closes it.
  void SyncAndClose();
  // Closes without caring for errors: the bytes are about to be cut off again.
  void Abandon();

 private:
  std::array<ReportOutput, 4> files_;
};

// The start of a run: the report files and the starting-values file `startingValuesName` (""
// for none) as they are; a symbolic link or another kind of file in place of one of them is
// refused with FileError before anything is written. Then the rollback file, synced.
RunBefore BeginRun(const std::string& startingValuesName);

// The new starting values, written under the temporary name a part at a time, then synced.
class NewStartingValues {
 public:
  NewStartingValues();  // the temporary file, new
  void Append(const unsigned char* bytes, std::size_t size);
  void Finish();

 private:
  shared::disk::Descriptor file_;
  long long written_ = 0;
};
// The end of a run whose report files have been synced: the new starting values (if any) into
// place, the rollback file removed, the file set aside removed. When it throws, UndoRun still
// puts everything back.
void CommitRun(const RunBefore& before);
// Puts everything back as it was before the run and removes the rollback file; with
// `removeWorkFiles` the working files go too. The first error is thrown once everything that
// could be undone was undone; the rollback file then stays for the next start.
void UndoRun(const RunBefore& before, bool removeWorkFiles);

// What a start of korvat2 does first: a run that was killed is undone from its rollback file.
// Returns the line to show ("INTERRUPTED REPORT RUN UNDONE - PRINT FILES AS BEFORE IT") or
// nothing. A rollback file cut short while it was written (the run had not begun) is only
// removed; so are a temporary starting-values file and a file set aside by a run that stood.
std::optional<std::string> RepairInterruptedRun();

inline constexpr const char* RunUndoneText =
    "INTERRUPTED REPORT RUN UNDONE - PRINT FILES AS BEFORE IT";

}  // namespace reports
