// The check, export and import tools over any books. CheckBooks at both depths gives a report
// for any bytes; a Full check reports every problem the Opening check reports, and
// korvat-check's way of reading the files hands it exactly these bytes. The export gives its
// text or an ExportError/FileError; neither tool changes a byte of the books. On books the
// check passes, the export must succeed with one CSV row per entry line, and the import of
// either export either refuses it with a line and a reason (books korvat1 could not have
// made) or builds books whose export is the same text. The import of any other text (the
// files' bytes themselves) ends in books or in an ImportError, nothing else.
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
#include "tools/import.h"

namespace fuzz {

namespace {

// The header row and the entry rows, not the "#" rows of the chart.
std::size_t CsvRows(const std::string& csv) {
  // Rows end with CR LF outside quotes; a quoted field may hold CR LF too.
  std::size_t rows = 0;
  bool quoted = false, chartRow = !csv.empty() && csv[0] == '#';
  for (std::size_t i = 0; i < csv.size(); ++i) {
    if (csv[i] == '"') quoted = !quoted;
    if (!quoted && csv[i] == '\n') {
      if (!chartRow) ++rows;
      chartRow = i + 1 < csv.size() && csv[i + 1] == '#';
    }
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

// Builds books from `text` in memory; returns them, or nothing when the import refuses the
// text. Any other way out is a finding.
std::optional<tools::ExportBooks> ImportedBooks(const std::string& text, tools::ImportFormat format,
                                                tools::BuiltBooks& books, const std::string& name) {
  try {
    tools::BuildBooksFromText(text, format, books);
  } catch (const tools::ImportError&) {
    return std::nullopt;
  } catch (const std::exception& e) {
    Fail(name + ": the import failed otherwise than by refusing the text: " + e.what());
  }
  try {
    return tools::ReadExportBooks(books.accounts, books.journal);
  } catch (const std::exception& e) {
    Fail(name + ": the imported books cannot be exported: " + e.what());
  }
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
      tools::BuiltBooks books;
      if (const auto imported = ImportedBooks(
              text, csv ? tools::ImportFormat::Csv : tools::ImportFormat::Hledger, books, name)) {
        const int century = options.century.value_or(tools::ChooseCentury(*imported, today));
        Require((csv ? tools::ExportCsvText(*imported, century)
                     : tools::ExportJournalText(*imported, century)) == text,
                "the import of the " + name + " exports another text");
      }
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
  for (const auto& file : input.files) {
    if (!file) continue;
    for (tools::ImportFormat format : {tools::ImportFormat::Hledger, tools::ImportFormat::Csv}) {
      tools::BuiltBooks books;
      ImportedBooks(*file, format, books, "the import of a data file's bytes");
    }
  }
  RequireUnchanged(shared::AccountsFileName, input.files[0]);
  RequireUnchanged(shared::JournalFileName, input.files[1]);
}

}  // namespace fuzz

KORVAT_FUZZ_ENTRY(fuzz::FuzzTools)
