// korvat1: the journal and accounts program on the terminal.
#include "books/korvat1.h"
#include "console/command_line.h"
#include "console/terminal.h"
#include "shared/package.h"

namespace {

const char* const Usage =
    "Keeps the journal and the chart of accounts in ACCOUNTS.DAT and JOURNAL.DAT of the\n"
    "current directory, full screen on a terminal of at least 80 x 25.\n"
    "Esc goes back one level, Ctrl-C ends the program.\n";

}  // namespace

int main(int argc, char** argv) {
  const int status =
      console::HandleCommandLine(argc, argv, "korvat1", shared::PackageVersion, Usage);
  if (status >= 0) return status;
  auto terminal = console::OpenTerminal();
  console::Screen screen(*terminal);
  return books::RunKorvat1(screen);
}
