// The journal half's memory: the entry form and the browse position.
#pragma once

namespace books {

struct JournalState {
  int currentEntry = 2;       // set from the journal header at every restart
  int lastStoredEntry = 0;
  int lastShownLineCount = 0;
  bool noEntriesFlag = false;
};

}  // namespace books
