// korvat1: the journal and accounts program on the terminal.
#include "books/korvat1.h"
#include "console/terminal.h"

int main() {
  auto terminal = console::OpenTerminal();
  console::Screen screen(*terminal);
  return books::RunKorvat1(screen);
}
