// korvat-check [DIR]: checks the books in DIR read-only and prints every problem found.
#include <cstdio>
#include <exception>
#include <string>

#include "shared/books_lock.h"
#include "shared/invariants.h"
#include "tools/book_check.h"
#include "tools/tool_common.h"

namespace {

// Turns a full check of one directory's books into lines of text and an exit status. Control runs
// straight down main: the arguments are parsed, the directory is entered under a shared lock, the
// files are read, and the report decides both the output and the status. Either of the first two
// steps can end the run with a status of its own.
const char* const Usage =
    "Usage: korvat-check [DIR]\n"
    "Checks ACCOUNTS.DAT and JOURNAL.DAT in DIR (default: the current directory)\n"
    "without changing them, prints every problem found and a one-line summary.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "Exit status: 0 the books are sound, 1 problems found, 2 usage or file error\n"
    "(the books in use by another program, or holding an interrupted change).\n";

}  // namespace

int main(int argc, char** argv) {
  tools::ToolArgs args;
  // ExitOk is 0, so an answered --help ends the run here too; -1 means go on.
  if (int status = tools::ParseToolArgs(argc, argv, "korvat-check", Usage, {}, args);
      status >= 0)
    return status;
  shared::BooksLock lock;
  if (int status = tools::EnterBooksToRead(args.dir, "korvat-check", "nothing was checked", lock);
      status >= 0)
    return status;
  try {
    // The path is "." because EnterBooksToRead has already entered args.dir; a relative "books"
    // used again would mean books/books.
    const tools::BookFiles files = tools::ReadBookFiles(".");
    const shared::BooksCheck report =
        shared::CheckBooks(files.accounts, files.journal, shared::CheckDepth::Full);
    for (const std::string& problem : report.problems) std::printf("%s\n", problem.c_str());
    std::printf("%s\n", tools::CheckSummary(report).c_str());
    return report.problems.empty() ? tools::ExitOk : tools::ExitProblems;
  } catch (const std::exception& error) {  // a file that cannot be opened or read, too
    std::fprintf(stderr, "korvat-check: %s\n", error.what());
    return tools::ExitUsage;
  }
}
