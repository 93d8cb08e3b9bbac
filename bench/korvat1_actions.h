// korvat1's actions in process, with Google Benchmark: the real screens of the program driven
// through the test console, or the real lookup the screens make, on a book in a directory of
// its own that is put back byte for byte after every change. Every change syncs to disk as it
// does in the program, and that sync is part of the time.
#pragma once

#include <string>
#include <vector>

#include "bench/books.h"

namespace bench {

struct ActionInfo {
  std::string name;   // benchmark name before "/<book label>"
  std::string text;   // the row of the table
  int perIteration;   // actions one iteration does (the time of one is the time over this)
};

// The actions in the order of the table.
const std::vector<ActionInfo>& Korvat1Actions();

// Registers every action on the book, as "<name>/<label>" with `iterations` iterations and
// `repetitions` repetitions (wall-clock time: a sync waits, it does not compute). Throws
// std::runtime_error when the book lacks what an action needs (room in the journal for the
// entries stored, a free record for the account added).
void RegisterKorvat1Actions(const Book& book, int iterations, int repetitions);

}  // namespace bench
