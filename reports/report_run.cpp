// The report run's files, all or nothing, through its rollback file REPORTS.RBK.
#include "reports/report_run.h"

#include <cctype>
#include <optional>
#include <sstream>

#include "reports/work_files.h"
#include "shared/disk.h"

namespace reports {

namespace {

// The rollback file is text, one item a line, ended by a line "END": a file that does not end
// so was cut short while it was written, before the run wrote anything.
//   KORVAT2 REPORT RUN
//   JOURNAL.PRT 1234        (the length before the run, or "-" for a missing file)
//   INCOME.PRT -
//   BALANCE.PRT 0
//   LEDGER.PRT 88
//   BG070180.DAT NEW        (OLD when a file of that name was there; the line NONE when the
//                            run writes no starting values)
//   END
constexpr const char* RollbackTitle = "KORVAT2 REPORT RUN";
constexpr const char* RollbackEnd = "END";
// Seven short lines; anything much longer is not a run's rollback file.
constexpr long long RunRollbackMostBytes = 4096;

std::string EncodeRollback(const RunBefore& before) {
  std::string text = std::string(RollbackTitle) + "\n";
  for (std::size_t i = 0; i < ReportFileNames.size(); ++i) {
    const ReportFileBefore& r = before.reports[i];
    text += std::string(ReportFileNames[i]) + " " +
            (r.existed ? std::to_string(r.length) : std::string("-")) + "\n";
  }
  if (before.startingValuesName.empty()) {
    text += "NONE\n";
  } else {
    text += before.startingValuesName + (before.startingValuesExisted ? " OLD\n" : " NEW\n");
  }
  return text + RollbackEnd + "\n";
}

// "BG", six digits, ".DAT": the only names of starting-values files.
bool IsStartingValuesName(const std::string& name) {
  if (name.size() != 12 || name.compare(0, 2, "BG") != 0 || name.compare(8, 4, ".DAT") != 0)
    return false;
  for (std::size_t i = 2; i < 8; ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

enum class Parsed { Whole, CutShort, Damaged };

Parsed DecodeRollback(const std::string& text, RunBefore& before) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (lines.empty() || lines.back() != RollbackEnd || text.back() != '\n') return Parsed::CutShort;
  if (lines.size() != 7 || lines[0] != RollbackTitle) return Parsed::Damaged;
  for (std::size_t i = 0; i < ReportFileNames.size(); ++i) {
    const std::string prefix = std::string(ReportFileNames[i]) + " ";
    const std::string& line = lines[i + 1];
    if (line.compare(0, prefix.size(), prefix) != 0) return Parsed::Damaged;
    const std::string value = line.substr(prefix.size());
    ReportFileBefore& r = before.reports[i];
    if (value == "-") continue;
    if (value.empty() || value.size() > 15 ||
        value.find_first_not_of("0123456789") != std::string::npos)
      return Parsed::Damaged;
    r.existed = true;
    r.length = std::stoll(value);
  }
  const std::string& start = lines[5];
  if (start != "NONE") {
    const std::string name = start.substr(0, 12);
    const std::string kind = start.size() > 13 ? start.substr(13) : "";
    if (!IsStartingValuesName(name) || start.size() != 16 || start[12] != ' ' ||
        (kind != "NEW" && kind != "OLD"))
      return Parsed::Damaged;
    before.startingValuesName = name;
    before.startingValuesExisted = kind == "OLD";
  }
  return Parsed::Whole;
}

// Runs one step of putting things back; the first error is kept and the other steps still run.
template <typename Step>
void Attempt(std::optional<shared::FileError>& firstError, Step step) {
  try {
    step();
  } catch (const shared::FileError& error) {
    if (!firstError) firstError = error;
  }
}

// A report file back to its length before the run; one that was missing is removed.
void CutBack(const std::string& name, const ReportFileBefore& before) {
  if (!before.existed) {
    shared::disk::Remove(name, true);
    return;
  }
  // One the run did not lengthen is not opened at all: a report file that may not be written
  // (one the run did not choose, say) then never keeps the undo from finishing.
  if (shared::disk::FileLength(name) <= before.length) return;
  std::optional<shared::disk::Descriptor> file =
      shared::disk::OpenExisting(name, shared::disk::Access::ReadWrite);
  if (!file || shared::disk::Length(*file, name) <= before.length) return;
  shared::disk::Truncate(*file, name, before.length);
  shared::disk::Sync(*file, name);
}

// The starting-values file of before back in place: the one set aside, or none.
void StartingValuesBack(const RunBefore& before) {
  shared::disk::Remove(StartingValuesNewName, true);
  if (before.startingValuesName.empty()) return;
  if (shared::disk::Exists(StartingValuesOldName)) {
    shared::disk::Rename(StartingValuesOldName, before.startingValuesName);
  } else if (!before.startingValuesExisted) {
    shared::disk::Remove(before.startingValuesName, true);
  }
}

void PutBack(const RunBefore& before, bool removeWorkFiles) {
  std::optional<shared::FileError> firstError;
  for (std::size_t i = 0; i < ReportFileNames.size(); ++i)
    Attempt(firstError, [&] { CutBack(ReportFileNames[i], before.reports[i]); });
  Attempt(firstError, [&] { StartingValuesBack(before); });
  if (removeWorkFiles) {
    for (const char* name : {ClosingJournalFileName, PostingFileName, AccountWorkFileName})
      Attempt(firstError, [&] { shared::disk::Remove(name, true); });
  }
  // Only when everything is back may the rollback file go.
  if (firstError) throw *firstError;
  shared::disk::Remove(RunRollbackFileName, true);
}

}  // namespace

void ReportOutput::Open(const std::string& name) {
  // The file writes each chunk at once: the gathering is done here.
  file_.Open(name, 0);
  buffer_.clear();
  buffer_.reserve(ChunkBytes + 256);
}

void ReportOutput::WriteLine(std::string_view text) {
  buffer_.append(text);
  buffer_.append("\r\n", 2);
  if (buffer_.size() >= ChunkBytes) Flush();
}

void ReportOutput::Flush() {
  if (buffer_.empty() || !file_.IsOpen()) return;
  file_.Write(buffer_);
  buffer_.clear();
}

void ReportOutput::SyncAndClose() {
  if (!file_.IsOpen()) return;
  Flush();
  file_.Sync();
  file_.Close();
}

void ReportOutput::Abandon() {
  buffer_.clear();
  try {
    file_.Close();
  } catch (const shared::FileError&) {
    // What did not reach the file is cut off anyway.
  }
}

ReportOutput& RunPrintFiles::Of(Report report) {
  ReportOutput& file = files_[static_cast<std::size_t>(report)];
  if (!file.IsOpen()) file.Open(ReportFileNames[static_cast<std::size_t>(report)]);
  return file;
}

void RunPrintFiles::Flush() {
  for (ReportOutput& file : files_) file.Flush();
}

void RunPrintFiles::SyncAndClose() {
  for (ReportOutput& file : files_) file.SyncAndClose();
}

void RunPrintFiles::Abandon() {
  for (ReportOutput& file : files_) file.Abandon();
}

RunBefore BeginRun(const std::string& startingValuesName) {
  RunBefore before;
  for (std::size_t i = 0; i < ReportFileNames.size(); ++i) {
    const std::string name = ReportFileNames[i];
    if (std::optional<shared::disk::Descriptor> file =
            shared::disk::OpenExisting(name, shared::disk::Access::Read)) {
      before.reports[i] = {true, shared::disk::Length(*file, name)};
    }
  }
  if (!startingValuesName.empty()) {
    before.startingValuesName = startingValuesName;
    before.startingValuesExisted =
        shared::disk::OpenExisting(startingValuesName, shared::disk::Access::Read).has_value();
  }
  const std::string text = EncodeRollback(before);
  try {
    shared::disk::Descriptor file = shared::disk::CreateNew(RunRollbackFileName);
    shared::disk::WriteAt(file, RunRollbackFileName,
                          reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), 0);
    shared::disk::Sync(file, RunRollbackFileName);
  } catch (const shared::FileError&) {
    // Nothing else was written yet; a rollback file begun goes again (or, cut short, at the
    // next start).
    try {
      shared::disk::Remove(RunRollbackFileName, true);
    } catch (const shared::FileError&) {
    }
    throw;
  }
  return before;
}

NewStartingValues::NewStartingValues() {
  shared::disk::Remove(StartingValuesNewName);
  file_ = shared::disk::CreateNew(StartingValuesNewName);
}

void NewStartingValues::Append(const unsigned char* bytes, std::size_t size) {
  shared::disk::WriteAt(file_, StartingValuesNewName, bytes, size, written_);
  written_ += static_cast<long long>(size);
}

void NewStartingValues::Finish() { shared::disk::Sync(file_, StartingValuesNewName); }

void CommitRun(const RunBefore& before) {
  if (!before.startingValuesName.empty()) {
    if (shared::disk::Exists(before.startingValuesName))
      shared::disk::Rename(before.startingValuesName, StartingValuesOldName);
    shared::disk::Rename(StartingValuesNewName, before.startingValuesName);
  }
  // After a crash the run stands from here; in this process a failure of what follows is still
  // undone from what BeginRun found.
  shared::disk::Remove(RunRollbackFileName, true);
  // The file set aside goes without a sync: should a crash bring it back, the next start finds
  // it without a rollback file and removes it.
  shared::disk::Remove(StartingValuesOldName);
}

void UndoRun(const RunBefore& before, bool removeWorkFiles) { PutBack(before, removeWorkFiles); }

std::optional<std::string> RepairInterruptedRun() {
  const std::optional<shared::Bytes> saved = shared::disk::ReadFile(RunRollbackFileName, RunRollbackMostBytes);
  if (!saved) {
    // Left by a run that stood, or by one that did not begin: nothing refers to them.
    shared::disk::Remove(StartingValuesNewName, true);
    shared::disk::Remove(StartingValuesOldName, true);
    return std::nullopt;
  }
  RunBefore before;
  switch (DecodeRollback(std::string(saved->begin(), saved->end()), before)) {
    case Parsed::CutShort:
      // Cut short while it was written: the run had not written anything yet.
      shared::disk::Remove(RunRollbackFileName, true);
      shared::disk::Remove(StartingValuesNewName, true);
      return std::nullopt;
    case Parsed::Damaged:
      shared::ThrowFileError(RunRollbackFileName,
                             "damaged file: it does not say how the print files were before the "
                             "interrupted report run; it is left as it is");
    case Parsed::Whole:
      break;
  }
  PutBack(before, true);
  return std::string(RunUndoneText);
}

}  // namespace reports
