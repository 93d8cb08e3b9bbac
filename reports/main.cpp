// korvat2: the reports program, on the terminal or (--run) without the dialog.
#include "console/terminal.h"
#include "reports/command_line.h"
#include "reports/korvat2.h"
#include "reports/run_without_dialog.h"
#include "shared/books_lock.h"

int main(int argc, char** argv) {
  reports::CommandLine line;
  if (int status = reports::ParseCommandLine(argc, argv, line); status >= 0) return status;
  // On the screen, standard input must be a terminal: refused before the books are touched.
  if (!line.run) {
    if (const int status = console::RequireTerminalInput(); status >= 0) return status;
  }
  // The books' lock for the whole run, and the interrupted changes of the books undone, before
  // anything else.
  shared::BooksLock lock;
  reports::RunSetup setup;
  if (int status = shared::EnterBooks(line.dir, "korvat2", lock, setup.undone); status >= 0)
    return status;
  if (line.run) return reports::RunWithoutDialog(line.answers, setup);
  auto terminal = console::OpenTerminal();
  console::Screen screen(*terminal);
  return reports::RunKorvat2(screen, setup);
}
