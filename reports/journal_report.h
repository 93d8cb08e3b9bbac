// The journal report JOURNAL.PRT, printed entry by entry while JournalPass walks the entries.
#pragma once

#include <string>
#include <vector>

#include "reports/korvat2.h"
#include "shared/accounts.h"
#include "shared/journal.h"

namespace reports {

// The page decision for an entry dated `date`, and the date waiting for the first row.
void JournalEntryStart(Korvat2State& state, const shared::EntryHeaderRecord& entry,
                       shared::DateValue date);
// A line of the entry, naming account record `account`.
void JournalLineRow(Korvat2State& state, const shared::EntryLineRecord& line, int account,
                    bool debit);
// The comment rows (the comments' records from firstCommentRecord on, two each), the closing
// row and the line count.
void JournalEntryEnd(Korvat2State& state, const shared::EntryHeaderRecord& entry,
                     shared::JournalFile& journal, int firstCommentRecord);

}  // namespace reports
