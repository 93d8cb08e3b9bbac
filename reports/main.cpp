// korvat2: the reports program on the terminal.
#include "console/terminal.h"
#include "reports/korvat2.h"

int main() {
  auto terminal = console::OpenTerminal();
  console::Screen screen(*terminal);
  return reports::RunKorvat2(screen);
}
