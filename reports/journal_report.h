// The journal report JOURNAL.PRT, printed entry by entry while JournalPass walks the entries.
#pragma once

#include <string>
#include <vector>

#include "reports/korvat2.h"
#include "shared/accounts.h"
#include "shared/journal.h"

namespace reports {

// The page decision for an entry dated `dateText`, and the date waiting for the first row.
void JournalEntryStart(Korvat2State& state, const shared::EntryHeaderRecord& entry,
                       const std::string& dateText);
void JournalLineRow(Korvat2State& state, const shared::EntryLineRecord& line,
                    const shared::AccountRecord& account, bool debit);
// Comment rows (30 characters each), the closing row and the line count.
void JournalEntryEnd(Korvat2State& state, const shared::EntryHeaderRecord& entry,
                     const std::vector<std::string>& comments);

}  // namespace reports
