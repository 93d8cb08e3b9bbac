// The recurrence menu: a validated entry is stored once, as a monthly or weekly series, or
// reversed first.
#include <optional>
#include <vector>

#include "books/korvat1.h"
#include "books/menu_bars.h"
#include "books/screen_rows.h"
#include "console/choice.h"
#include "console/field_editor.h"
#include "console/kit.h"
#include "shared/dates.h"

namespace books {

namespace {

using console::ColorPair;

// Turns a form that ValidateEntry has passed into store requests for the journal. RecurrenceMenu
// asks until a choice leads elsewhere: a reversal changes the form and asks again, a single insert
// stores under the form's own date, and a series goes through SeriesDialogue to StoreSeries, which
// works out all dates and the room they need before it writes. Every copy is written by StoreCopy,
// which also moves the browse position in the shared JournalState. A refusal to store is left in
// pendingMessage, and the return to JournalStep::Menu lets the journal menu show it.
constexpr int SeriesMessageColumn = 45;
// As wide as the padded messages it wipes out, 22 characters.
const std::string SeriesMessageBlank(22, ' ');

// Relies on validation having set the account records, the counts and capital side letters. Blank
// lines among the shown ones are passed on too, so lineCount can exceed the two counts together:
// three shown lines with one blank give 3 against 2.
shared::StoreInput MakeStoreInput(const EntryForm& form, shared::DateValue date,
                                  shared::SearchMode mode) {
  shared::StoreInput input;
  input.date = static_cast<double>(date);
  for (int n = 1; n <= form.shownLines; ++n) {
    const FormLine& line = form.Line(n);
    input.lines.push_back(shared::StoreLine{line.accountRecord, line.side.empty() ? ' ' : line.side[0],
                                            line.amount, line.number});
  }
  input.lineCount = form.shownLines;
  input.debitCount = form.debitLineCount;
  input.creditCount = form.creditLineCount;
  for (int k = 1; k <= form.shownComments; ++k) input.comments.push_back(form.Comment(k));
  input.commentLines = form.shownComments;
  input.mode = mode;
  return input;
}

// One copy of the entry into the journal; the stored entry becomes the current one.
// A full journal throws shared::JournalFull and nothing of the copy is written.
void StoreCopy(Korvat1State& state, shared::DateValue date, shared::SearchMode mode) {
  JournalState& work = state.journalWork;
  work.currentEntry =
      state.journal.StoreEntry(MakeStoreInput(work.form, date, mode), work.lastStoredEntry);
  work.lastShownLineCount = work.form.shownLines;
}

// Insert mode goes on to another new entry; modify mode returns to browsing, where StoreCopy has
// made the stored entry the current one.
JournalStep AfterStoring(const Korvat1State& state) {
  return state.journalWork.form.journalMode == 'M' ? JournalStep::Browse : JournalStep::NewEntry;
}

// The dates of a series' copies: FROM, then each further date up to TO, counted from FROM
// (monthly) or from the copy before (weekly). None when a step would give a date that is not a
// real date later than the one before it: the series is then refused as a whole.
std::optional<std::vector<shared::DateValue>> SeriesDates(bool monthly, shared::DateValue fromValue,
                                                          shared::DateValue toValue) {
  // FROM is in the list from the start, so a returned list is never empty and StoreSeries may take
  // its front.
  std::vector<shared::DateValue> dates{fromValue};
  for (int monthStep = 1;; ++monthStep) {
    const std::optional<shared::DateValue> candidate =
        monthly ? shared::AddMonths(fromValue, monthStep) : shared::AddDays(dates.back(), 7);
    // TO itself still counts. A weekly series from 1 March to 20 March gets the 1st, 8th and 15th;
    // the 22nd is past TO and ends the loop. This test comes first, so a candidate beyond TO ends
    // the series normally even if it is not a real date.
    if (!candidate || *candidate > toValue) break;
    // Insisting on a later date each time also guarantees that the loop ends, since the dates must
    // climb past TO.
    if (!shared::IsRealDate(*candidate) || *candidate <= dates.back()) return std::nullopt;
    dates.push_back(*candidate);
  }
  return dates;
}

// The records one copy of the form's entry takes in the journal.
int CopyRecordCount(const EntryForm& form) {
  // Blank comments are left out, and the line count comes from the validated sides, so empty rows
  // of the form add nothing to the estimate.
  int comments = 0;
  for (int k = 1; k <= form.shownComments; ++k)
    if (!IsBlankText(form.Comment(k))) ++comments;
  return shared::EntryRecordCount(form.debitLineCount + form.creditLineCount, comments);
}

// The series, all of it or nothing: the FROM copy with "FF", then each further copy with "MF".
JournalStep StoreSeries(Korvat1State& state, bool monthly, shared::DateValue fromValue,
                        shared::DateValue toValue) {
  JournalState& work = state.journalWork;
  const std::optional<std::vector<shared::DateValue>> dates =
      SeriesDates(monthly, fromValue, toValue);
  if (!dates) {
    work.pendingMessage = "ERROR - INVALID DATE IN SERIES - NOTHING STORED";
    return JournalStep::Menu;
  }
  // If one copy takes 5 records, 12 dates need 60. The cast comes before the multiplication so
  // that the product is worked out as a long.
  const long needed = static_cast<long>(dates->size()) * CopyRecordCount(work.form);
  // Tested before the first write, so a series that cannot fit leaves the journal untouched.
  // Ending exactly on MaxRecordNumber is allowed.
  if (state.journal.ReadHeader().lastRecord + needed > shared::MaxRecordNumber) {
    work.pendingMessage = "ERROR - JOURNAL FILE IS FULL - SERIES NOT STORED";
    return JournalStep::Menu;
  }
  // The whole series is one change: every copy is in the journal, or none is.
  const int currentBefore = work.currentEntry, lastStoredBefore = work.lastStoredEntry;
  // The change covers the journal file, not the program's memory. StoreCopy may already have moved
  // these numbers on to copies that were not kept, so they are put back here.
  const auto refuse = [&](const char* message) {
    work.currentEntry = currentBefore;
    work.lastStoredEntry = lastStoredBefore;
    work.pendingMessage = message;
    return JournalStep::Menu;
  };
  try {
    // Lives inside the try block, so it is destroyed before a handler runs.
    shared::Change change(state.journal.File());
    StoreCopy(state, dates->front(), shared::SearchMode::FF);
    for (std::size_t i = 1; i < dates->size(); ++i)
      StoreCopy(state, (*dates)[i], shared::SearchMode::MF);
    // Reached only when every copy has been stored; an exception from any of them skips it.
    change.Commit();
  } catch (const shared::JournalFull&) {
    return refuse("ERROR - JOURNAL FILE IS FULL - SERIES NOT STORED");
  } catch (const shared::EntryRefused&) {
    return refuse("ERROR - ENTRY NOT STORED");
  } catch (...) {
    // Other failures get no menu message: the entry numbers are restored and the exception goes on
    // to the caller.
    work.currentEntry = currentBefore;
    work.lastStoredEntry = lastStoredBefore;
    throw;
  }
  return AfterStoring(state);
}

console::ExitCode EditDateBox(console::Screen& screen, int col, std::string& text,
                              console::NavigationMode mode) {
  return console::EditFieldAt(screen, console::MessageRow, col, text, mode, console::DateChars);
}

// Texts must be padded to 22 characters, or the tail of a longer earlier message stays on the
// screen. The colours are set back to normal for whatever prints next.
void SeriesMessage(console::Screen& screen, const std::string& text, ColorPair color) {
  screen.Locate(console::MessageRow, SeriesMessageColumn);
  screen.SetColor(color);
  screen.Print(text);
  screen.SetColor(ColorPair::Normal);
}

// The FROM and TO dialogue on the message row, then the series.
JournalStep SeriesDialogue(console::Screen& screen, Korvat1State& state, bool monthly) {
  std::string seriesFrom(8, ' ');
  std::string seriesTo(8, ' ');
  console::ClearRow(screen, console::MessageRow);
  // Both wordings are 19 characters wide, which puts the FROM box at column 20; its 8 characters
  // and the 4 of " TO " put the TO box at column 32. The calls of EditDateBox repeat these
  // columns, so texts and numbers must change together.
  screen.Print(monthly ? "MONTHLY ENTRY FROM " : "WEEKLY ENTRY FROM  ");
  console::PrintReverse(screen, seriesFrom);
  screen.Print(" TO ");
  console::PrintReverse(screen, seriesTo);

  for (;;) {
    if (EditDateBox(screen, 20, seriesFrom, console::NavigationMode::FormFirst) ==
        console::ExitEscape)
      return JournalStep::Menu;
    const shared::ParsedDate from = shared::ParseDate(seriesFrom);
    if (from.dateError != 0) {
      SeriesMessage(screen, "INVALID DATE          ", ColorPair::Bright);
      continue;
    }
    SeriesMessage(screen, SeriesMessageBlank, ColorPair::Normal);

    for (;;) {
      const console::ExitCode exitCode =
          EditDateBox(screen, 32, seriesTo, console::NavigationMode::FormOther);
      if (exitCode == console::ExitEscape) return JournalStep::Menu;
      // Going back leaves only the inner loop: FROM is edited again with its text kept, and TO is
      // then checked against the new value.
      if (exitCode == console::ExitPrevious || exitCode == console::ExitUp) break;
      const shared::ParsedDate to = shared::ParseDate(seriesTo);
      if (to.dateError != 0) {
        SeriesMessage(screen, "INVALID DATE          ", ColorPair::Bright);
        continue;
      }
      // Equal dates are refused. A TO only one day after FROM passes and gives a series of a
      // single copy.
      if (from.value >= to.value) {
        SeriesMessage(screen, "CHECK DATE RANGE      ", ColorPair::Bright);
        continue;
      }
      SeriesMessage(screen, SeriesMessageBlank, ColorPair::Normal);
      return StoreSeries(state, monthly, from.value, to.value);
    }
  }
}

}  // namespace

// Swaps the sides in place and moves the counts along with them: lines D, D, C start at 2 and 1,
// pass through 1 and 2, then 0 and 3, and end at 1 and 2. It tests for capitals only, which
// validation has put there, and skips blank lines. A second call restores the form.
void ReverseEntry(console::Screen& screen, EntryForm& form) {
  // Drawing the side boxes moves the cursor, so its place is kept and restored at the end.
  const int row = screen.Row();
  const int col = screen.Col();
  for (int n = 1; n <= form.shownLines; ++n) {
    FormLine& line = form.Line(n);
    if (line.side == "D") {
      line.side = "C";
      --form.debitLineCount;
      ++form.creditLineCount;
    } else if (line.side == "C") {
      line.side = "D";
      ++form.debitLineCount;
      --form.creditLineCount;
    } else {
      continue;
    }
    screen.Locate(FirstLineRow + n - 1, 34);
    console::PrintReverse(screen, line.side);
  }
  screen.SetColor(ColorPair::Normal);
  screen.Locate(row, col);
}

JournalStep RecurrenceMenu(console::Screen& screen, Korvat1State& state) {
  EntryForm& form = state.journalWork.form;
  for (;;) {
    console::ClearRow(screen, console::MessageRow);
    const console::ChoiceResult chosen = console::ShowChoicePrompt(
        screen, "INSERT (I)    MONTHLY (M)    WEEKLY (W)    REVERSE (R): ", "IMWRimwr");
    if (chosen.Escaped()) return JournalStep::Menu;
    switch (chosen.choice) {
      case 'I': {
        screen.Locate(console::MessageRow, 1);
        ShowRecurrenceBar(screen, 'I');
        try {
          // The parse error is not looked at here, because the form's date has passed its check
          // before validation.
          StoreCopy(state, shared::ParseDate(form.entryDate).value, shared::SearchMode::LB);
        } catch (const shared::JournalFull&) {
          state.journalWork.pendingMessage = "ERROR - JOURNAL FILE IS FULL - ENTRY NOT STORED";
          return JournalStep::Menu;
        } catch (const shared::EntryRefused&) {
          state.journalWork.pendingMessage = "ERROR - ENTRY NOT STORED";
          return JournalStep::Menu;
        }
        return AfterStoring(state);
      }
      // Nothing is stored yet: the break leaves only the switch, and the menu asks again about the
      // reversed entry.
      case 'R':
        screen.Locate(console::MessageRow, 1);
        ShowRecurrenceBar(screen, 'R');
        ReverseEntry(screen, form);
        break;
      // The prompt accepts four letters and two are handled above, so this is M or W.
      default:
        return SeriesDialogue(screen, state, chosen.choice == 'M');
    }
  }
}

}  // namespace books
