// The journal report JOURNAL.PRT, printed entry by entry while JournalPass walks the entries.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reports/korvat2.h"
#include "shared/accounts.h"
#include "shared/journal.h"

namespace reports {

// One printed row built by columns (1-based). A text goes at its column; when the row has
// already reached past that column (a number too wide for its field, printed in full with
// "%"), the text follows directly. The row ends at its last printed character.
class ReportRow {
 public:
  ReportRow& At(int column, std::string_view text);
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// Before each entry: JOURNAL.PRT is closed and opened again for appending.
void ReopenJournalPrint(Korvat2State& state);
// The page decision for an entry dated `dateText`, and the date waiting for the first row.
void JournalEntryStart(Korvat2State& state, const shared::EntryHeaderRecord& entry,
                       const std::string& dateText);
void JournalLineRow(Korvat2State& state, const shared::EntryLineRecord& line,
                    const shared::AccountRecord& account, bool debit);
// Comment rows (30 characters each), the closing row and the line count.
void JournalEntryEnd(Korvat2State& state, const shared::EntryHeaderRecord& entry,
                     const std::vector<std::string>& comments);

}  // namespace reports
