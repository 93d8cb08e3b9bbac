// korvat-export [--format hledger|csv] [--century 1900|2000] [DIR]: writes the books of DIR
// to standard output as a plain-text accounting journal or as CSV.
#include <cstdio>
#include <exception>
#include <string>

#include "shared/books_lock.h"
#include "shared/record_file.h"
#include "tools/export.h"
#include "tools/tool_common.h"

namespace {

// Renders the books of one directory as a single text and sends it to standard output. main checks
// the options before the books are touched, EnterBooksToRead then locks the directory and makes it
// current, and ExportBooksText builds the whole text in memory. Writing starts after that has
// succeeded, so an export that fails midway puts no partial text on standard output.
const char* const Usage =
    "Usage: korvat-export [--format hledger|csv] [--century 1900|2000] [DIR]\n"
    "Writes the chart of accounts and every journal entry of the books in DIR\n"
    "(default: the current directory) to standard output.\n"
    "\n"
    "  --format hledger  a plain-text accounting journal (the default)\n"
    "  --format csv      CSV, one row per entry line\n"
    "  --century C       1900 or 2000, added to the two-digit years; without it,\n"
    "                    the later of the two that puts no entry after today's date\n"
    "  --help            show this text\n"
    "  --version         show the version\n"
    "Exit status: 0 written, 1 the books are damaged, 2 usage or file error (the\n"
    "books in use by another program, or holding an interrupted change).\n";

int UsageError(const std::string& text) {
  return tools::UsageError("korvat-export", Usage, text);
}

}  // namespace

int main(int argc, char** argv) {
  tools::ExportOptions options;
  tools::ToolArgs args;
  if (int status =
          tools::ParseToolArgs(argc, argv, "korvat-export", Usage, {"--format", "--century"}, args);
      status >= 0)
    return status;
  for (const auto& [name, value] : args.values) {
    if (name == "--format") {
      if (value == "hledger") {
        options.format = tools::ExportFormat::Hledger;
      } else if (value == "csv") {
        options.format = tools::ExportFormat::Csv;
      } else {
        return UsageError("--format must be hledger or csv, not " + value);
      }
    } else {
      // ParseToolArgs has refused every name outside its list, so what is not --format here is
      // --century.
      if (value == "1900") {
        options.century = 1900;
      } else if (value == "2000") {
        options.century = 2000;
      } else {
        return UsageError("--century must be 1900 or 2000, not " + value);
      }
    }
  }
  shared::BooksLock lock;
  if (int status = tools::EnterBooksToRead(args.dir, "korvat-export", "nothing was written", lock);
      status >= 0)
    return status;
  std::string text;
  try {
    text = tools::ExportBooksText(".", options, tools::Today());
  } catch (const tools::ExportError& error) {
    std::fprintf(stderr, "korvat-export: %s (korvat-check lists every problem)\n",
                 error.what());
    // Status 1 is kept for books that cannot be exported as they stand; other exceptions take the
    // handler below and give 2.
    return tools::ExitProblems;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "korvat-export: %s\n", error.what());
    return tools::ExitUsage;
  }
  // fwrite may do no more than fill the stdio buffer, so the flush is what brings out a late error
  // such as a full disk. Without it a cut-off export could still end with status 0.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::perror("korvat-export: standard output");
    return tools::ExitUsage;
  }
  return tools::ExitOk;
}
