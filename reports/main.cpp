// korvat2: the reports program on the terminal.
#include "console/command_line.h"
#include "console/terminal.h"
#include "reports/korvat2.h"
#include "shared/books_lock.h"
#include "shared/package.h"

namespace {

const char* const Usage =
    "Prints the journal, income statement, balance sheet and general ledger of a period from\n"
    "ACCOUNTS.DAT and JOURNAL.DAT of the current directory into JOURNAL.PRT, INCOME.PRT,\n"
    "BALANCE.PRT and LEDGER.PRT, closes the period and writes the next period's starting\n"
    "values (BGmmddyy.DAT). Full screen on a terminal of at least 80 x 25.\n"
    "During production, a cursor or function key, or 0 followed later by \".\", keeps the\n"
    "working files A1.TEM, J.TEM and JRL.TEM. Ctrl-C ends the program.\n";

}  // namespace

int main(int argc, char** argv) {
  if (int status = console::HandleCommandLine(argc, argv, "korvat2",
                                              shared::PackageVersion, Usage); status >= 0)
    return status;
  // The books' lock for the whole run, and the interrupted changes of the books undone, before
  // the terminal is taken.
  shared::BooksLock lock;
  reports::RunSetup setup;
  if (int status = shared::EnterBooks("", "korvat2", lock, setup.undone); status >= 0)
    return status;
  auto terminal = console::OpenTerminal();
  console::Screen screen(*terminal);
  return reports::RunKorvat2(screen, setup);
}
