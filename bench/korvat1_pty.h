// The real korvat1 in a pseudo-terminal: its start-up, a keystroke in the entry form, and its
// peak memory over the screens that hold the most.
#pragma once

#include <string>

#include "bench/books.h"

namespace bench {

// Seconds from the start of the program to its main menu on the screen, one run.
double Korvat1StartUp(const Programs& programs, const std::string& dir);

struct KeystrokeCost {
  double cpuPerKey = 0;     // seconds of the child's CPU per key, median of the pairs
  double writesPerKey = 0;  // write calls per key
  std::string writesCountedBy;  // how the writes were counted
};

// Pairs of runs that open the entry form and end there: one types `keys` keys into the date
// field (a digit, then Backspace, each waited for on the screen), the other none. The CPU of
// a key is the difference of the pair's CPU times (wait4) over the keys. The writes are
// counted by strace -c -e trace=write over one such pair where strace works, else by the
// reads on the master side that returned bytes while the keys were typed.
KeystrokeCost MeasureKeystrokes(const Programs& programs, const std::string& dir, int keys,
                                int pairs);

// Peak resident memory (KiB, wait4) of one session that browses the journal and loads the
// account `code` into the modify form: the screens that build the program's largest tables.
long Korvat1PeakMemory(const Programs& programs, const std::string& dir, const std::string& code);

}  // namespace bench
