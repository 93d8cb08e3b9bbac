// korvat-import over any text, as a journal and as CSV: books built in memory, or an
// ImportError naming a line, never another way out. Books that are built pass the check (the
// import makes sure), and their export imports again into the same books: the second export
// is the first one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "tools/export.h"
#include "tools/import.h"

namespace fuzz {

void FuzzImport(const std::uint8_t* data, std::size_t size);

namespace {

// The books of `text`, exported; "" when the import refuses the text.
std::string ImportAndExport(const std::string& text, tools::ImportFormat format,
                            const std::string& what) {
  tools::BuiltBooks books;
  try {
    tools::BuildBooksFromText(text, format, books);
  } catch (const tools::ImportError& e) {
    Require(e.Line() >= 0, what + ": an ImportError names line " + std::to_string(e.Line()));
    return "";
  } catch (const std::exception& e) {
    Fail(what + ": the import failed otherwise than by refusing the text: " + e.what());
  }
  try {
    const tools::ExportBooks exported = tools::ReadExportBooks(books.accounts, books.journal);
    const int century = tools::ChooseCentury(exported, 20260101);
    return format == tools::ImportFormat::Csv ? tools::ExportCsvText(exported, century)
                                              : tools::ExportJournalText(exported, century);
  } catch (const std::exception& e) {
    Fail(what + ": the imported books cannot be exported: " + e.what());
  }
}

}  // namespace

void FuzzImport(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (tools::ImportFormat format : {tools::ImportFormat::Hledger, tools::ImportFormat::Csv}) {
    const std::string first = ImportAndExport(text, format, "the text");
    if (first.empty()) continue;
    Require(ImportAndExport(first, format, "its export") == first,
            "the export of the imported books imports into other books");
  }
}

}  // namespace fuzz

KORVAT_FUZZ_ENTRY(fuzz::FuzzImport)
