// korvat1: the journal and accounts program on the terminal.
#include <string>
#include <vector>

#include "books/korvat1.h"
#include "console/command_line.h"
#include "console/terminal.h"
#include "shared/books_lock.h"
#include "shared/package.h"

namespace {

// Starts the program in stages, each of which can end it: the command line, the terminal check,
// the entry into the books, and only then the screen and RunKorvat1. In the first three a status
// of zero or more is the exit status, and a negative one means go on.
const char* const Usage =
    "Keeps the journal and the chart of accounts in ACCOUNTS.DAT and JOURNAL.DAT of the books\n"
    "in DIR (default: the current directory; it must exist), full screen on a terminal of at\n"
    "least 80 x 25. Esc goes back one level, Ctrl-C ends the program. One program at a time\n"
    "works on a set of books: a second one is refused.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "Exit status: 0 done (or Ctrl-C), 1 damaged books, a disk error or books in use,\n"
    "2 usage error, DIR not a directory, or standard input not a terminal.\n";

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  if (const int status = console::HandleCommandLine(argc, argv, "korvat1", shared::PackageVersion,
                                                    Usage, "DIR", &dir);
      status >= 0)
    return status;
  if (const int status = console::RequireTerminalInput(); status >= 0) return status;
  // Declared before the terminal and the screen: locals are destroyed in reverse order, so the
  // lock is still held until both of those are gone.
  shared::BooksLock lock;
  std::vector<std::string> undone;
  if (const int status = shared::EnterBooks(dir, "korvat1", lock, undone); status >= 0)
    return status;
  auto terminal = console::OpenTerminal();
  console::Screen screen(*terminal);
  return books::RunKorvat1(screen, undone);
}
