// The checks of the menu's and the parameter screen's answers, with the screen's texts.
#include "reports/parameter_checks.h"

#include "shared/numbers.h"

namespace reports {

namespace {

// The first entry dated on or after the begin date; 0 when the chain ends first.
int FindFirstPeriodEntry(Korvat2State& state, shared::DateValue beginValue) {
  shared::JournalFile& journal = state.journal;
  // Links that loop would never reach 0, so the guard is stepped once for each entry, with the
  // file's record count to measure against.
  shared::ChainGuard guard(journal.Name(), journal.File().RecordCount(), "date chain");
  int h = journal.ReadHeader().firstEntry;
  while (h != 0) {
    guard.Step();
    const shared::EntryHeaderRecord entry = ReadCheckedEntryHeader(journal, h);
    // The margin lets an entry dated on the begin day itself count: for begin 100, an entry at 100
    // gives 100.001 > 100. Stopping at the first hit relies on the chain running in date order.
    if (entry.date + 0.001 > static_cast<double>(beginValue)) return h;
    h = entry.nextEntry;
  }
  return 0;
}

}  // namespace

// Nothing in the range, only the four letters.
const console::CharClass YesNoChars{'\x01', '\x00', "NYny", ""};

std::string MenuRefusal(Korvat2State& state) {
  // Kept in the state because CheckBeginDate later takes lastRecord from it, so this check has to
  // run first.
  state.accountsHeader = state.accounts.ReadHeader();
  if (state.accountsHeader.lastRecord <= 2) return NoAccountsText;  // only retained earnings
  if (state.journal.ReadEntryHeader(2).date == 0) return NoJournalText;  // the empty marker
  return "";
}

std::string CheckBeginDate(Korvat2State& state, const std::string& text, BeginDateFound& found) {
  const shared::ParsedDate parsed = shared::ParseDate(text);
  if (parsed.dateError != 0) return "ERROR - INVALID DATE";
  found.value = parsed.value;
  found.firstPeriodEntry = FindFirstPeriodEntry(state, parsed.value);
  if (found.firstPeriodEntry == 0) return "ERROR - NO JOURNAL ENTRIES AFTER " + text;
  found.startingValuesName = StartingValuesFileName(parsed.value);
  found.startingValues =
      FindStartingValues(found.startingValuesName, state.accountsHeader.lastRecord);
  // By now found is filled even if a problem is returned; callers use it only when the text is
  // empty.
  return found.startingValues.problem;
}

std::string MissingStartingValuesText(const std::string& fileName) {
  return fileName + " REQUIRED FOR STARTING ACCOUNT VALUES ";
}

std::string CheckEndDate(Korvat2State& state, const std::string& text, shared::DateValue& end) {
  const ReportParameters& p = state.params;
  const shared::ParsedDate parsed = shared::ParseDate(text);
  if (parsed.dateError != 0) return "INVALID DATE";
  const double endValue = static_cast<double>(parsed.value);
  // The end must be a later day: with begin 100, end 100 is refused and 101 passes.
  if (!(static_cast<double>(p.beginValue) + 0.0001 < endValue))
    return "END DATE MUST BE AFTER BEGIN DATE";
  const int firstEntry = state.journal.ReadHeader().firstEntry;
  if (!(ReadCheckedEntryHeader(state.journal, firstEntry).date < endValue + 0.001))
    return "NO JOURNAL ENTRIES BEFORE " + text;
  // firstPeriodEntry is the first entry on or after the begin date, so if it falls past the end,
  // the period holds none: begin 100, end 110, entry 115 is refused.
  if (!(endValue + 0.001 > ReadCheckedEntryHeader(state.journal, p.firstPeriodEntry).date))
    return "NO JOURNAL ENTRIES BETWEEN " + p.beginText + " AND " + text;
  end = parsed.value;
  return "";
}

std::string CheckLinesPerPage(const std::string& text, int& lines) {
  const int value = shared::NumberValue(text);
  // A refusal leaves lines as it was.
  if (value < 50 || value > 999) return "INVALID NUMBER OF LINES";
  lines = value;
  return "";
}

// Any character other than the four letters counts as a blank.
char YesNoAnswer(char typed, char blankMeans) {
  if (typed == 'y' || typed == 'Y') return 'Y';
  if (typed == 'n' || typed == 'N') return 'N';
  return blankMeans;
}

}  // namespace reports
