// The check and export tools over any books. CheckBooks at both depths gives a report for any
// bytes; a Full check reports every problem the Opening check reports, and korvat-check's way
// of reading the files hands it exactly these bytes. The export gives its text or an
// ExportError/FileError; neither tool changes a byte of the books. On books the check passes,
// the export must succeed with one CSV row per entry line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"
#include "shared/accounts.h"
#include "shared/invariants.h"
#include "shared/journal.h"
#include "tools/book_check.h"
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

shared::Bytes AsBytes(const std::optional<std::string>& file) {
  return file ? shared::Bytes(file->begin(), file->end()) : shared::Bytes();
}

// Both depths on the input's bytes; returns the Full report.
shared::BooksCheck CheckBothDepths(const SplitInput& input) {
  const shared::Bytes accounts = AsBytes(input.files[0]);
  const shared::Bytes journal = AsBytes(input.files[1]);
  const shared::BooksCheck opening =
      shared::CheckBooks(accounts, journal, shared::CheckDepth::Opening);
  const shared::BooksCheck full = shared::CheckBooks(accounts, journal, shared::CheckDepth::Full);
  for (const std::string& problem : opening.problems) {
    Require(std::find(full.problems.begin(), full.problems.end(), problem) != full.problems.end(),
            "the Full check misses the Opening problem: " + problem);
  }
  Require(opening.accountsNew == full.accountsNew && opening.journalNew == full.journalNew,
          "the two depths disagree on which file is new");
  Require(opening.accountCount == full.accountCount, "the two depths count other accounts");
  if (input.files[0] && input.files[1]) {
    Require(tools::CheckBookFiles(".").problems == full.problems,
            "checking the files on disk differs from checking their bytes");
  }
  return full;
}

}  // namespace

void FuzzTools(const std::uint8_t* data, std::size_t size) {
  const SplitInput input = Split(data, size, 2);
  InWorkDir dir;
  WriteFiles(input, {shared::AccountsFileName, shared::JournalFileName});
  // A century given, or chosen for a today before or after the books' years.
  tools::ExportOptions options;
  if (input.options & 0x80) options.century = 2000;
  if (input.options & 0x40) options.century = 1900;
  const tools::FullDate today = (input.options & 0x20) ? 19900101 : 20260101;
  bool sound = false;
  try {
    const shared::BooksCheck report = CheckBothDepths(input);
    tools::CheckSummary(report);
    sound = report.problems.empty() && input.files[0] && input.files[1];
  } catch (const shared::FileError&) {
  } catch (const Finding&) {
    throw;
  } catch (const std::exception& e) {
    Fail(std::string("check: unexpected exception: ") + e.what());
  }
  for (tools::ExportFormat format : {tools::ExportFormat::Hledger, tools::ExportFormat::Csv}) {
    const bool csv = format == tools::ExportFormat::Csv;
    const std::string name = csv ? "CSV export" : "journal export";
    options.format = format;
    try {
      const std::string text = tools::ExportBooksText(".", options, today);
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
