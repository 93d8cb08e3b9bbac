// The check and export tools over any books: the check reports problems or a FileError, the
// export gives its text or an ExportError/FileError; neither changes a byte of the books. On
// books the check passes, the export must succeed with one CSV row per entry line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"
#include "shared/accounts.h"
#include "shared/journal.h"
#include "tools/check.h"
#include "tools/export.h"

namespace fuzz {

namespace {

std::size_t CsvRows(const std::string& csv) {
  // Rows end with CR LF outside quotes; comments inside quotes may hold CR LF too.
  std::size_t rows = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < csv.size(); ++i) {
    if (csv[i] == '"') quoted = !quoted;
    if (!quoted && csv[i] == '\n') ++rows;
  }
  return rows;
}

}  // namespace

void FuzzTools(const std::uint8_t* data, std::size_t size) {
  const SplitInput input = Split(data, size, 2);
  InWorkDir dir;
  WriteFiles(input, {shared::AccountsFileName, shared::JournalFileName});
  const int century = (input.options & 0x80) ? 2000 : 1900;
  bool sound = false;
  try {
    const tools::CheckReport report = tools::CheckBooks(".");
    tools::CheckSummary(report);
    sound = report.problems.empty();
  } catch (const shared::FileError&) {
  } catch (const std::exception& e) {
    Fail(std::string("check: unexpected exception: ") + e.what());
  }
  for (tools::ExportFormat format : {tools::ExportFormat::Hledger, tools::ExportFormat::Csv}) {
    const bool csv = format == tools::ExportFormat::Csv;
    const std::string name = csv ? "CSV export" : "journal export";
    try {
      const std::string text = tools::ExportBooksText(".", {format, century});
      if (sound && csv) {
        shared::JournalFile journal;
        journal.Open(shared::JournalFileName, shared::RecordFile::Mode::ReadOnly);
        std::size_t lines = 0;
        for (int h : journal.DateOrder()) lines += journal.ReadEntry(h).lines.size();
        Require(CsvRows(text) == lines + 1, "CSV export of sound books has " +
                                                std::to_string(CsvRows(text)) + " rows for " +
                                                std::to_string(lines) + " entry lines");
      }
    } catch (const tools::ExportError& e) {
      Require(!sound, name + " refused books the check passed: " + e.what());
    } catch (const shared::FileError& e) {
      Require(!sound, name + " failed on books the check passed: " + e.what());
    } catch (const Finding&) {
      throw;
    } catch (const std::exception& e) {
      Fail(name + ": unexpected exception: " + e.what());
    }
  }
  RequireUnchanged(shared::AccountsFileName, input.files[0]);
  RequireUnchanged(shared::JournalFileName, input.files[1]);
}

}  // namespace fuzz

KORVAT_FUZZ_ENTRY(fuzz::FuzzTools)
