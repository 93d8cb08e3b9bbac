// The browse screen: one stored entry at a time in the layout of the entry form, with find by
// date, skips forward and backward, change (a new entry from the shown one) and delete.
#include <algorithm>

#include "books/korvat1.h"
#include "books/screen_rows.h"
#include "console/choice.h"
#include "console/field_editor.h"
#include "console/kit.h"
#include "shared/dates.h"
#include "shared/numbers.h"

namespace books {

namespace {

using console::ColorPair;

std::string LeftAligned(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

console::ExitCode EditMessageRowField(console::Screen& screen, int col, std::string& text,
                                      const console::CharClass& chars) {
  return console::EditFieldAt(screen, console::MessageRow, col, text,
                              console::NavigationMode::FormFirst, chars);
}

// The code of the account a stored line names. A line of a damaged file may name a record
// that is no account; its code is shown as it reads, with unprintable bytes as "?".
std::string AccountCodeOf(const Korvat1State& state, int record) {
  std::string code = "????";
  if (record >= 1 && record <= shared::MaxRecordNumber) code = state.accounts.ReadAccount(record).code;
  code = LeftAligned(code, 4);
  for (char& ch : code)
    if (ch < 32 || ch > 126) ch = '?';
  return code;
}

// Fills the form from a stored entry and paints it; blanks the line rows of the entry shown
// before that this one does not use.
void ShowEntry(console::Screen& screen, Korvat1State& state, int entry, bool& isFirst,
               bool& isLast) {
  JournalState& work = state.journalWork;
  EntryForm& form = work.form;
  const shared::StoredEntry stored = state.journal.ReadEntry(entry);
  isFirst = stored.header.prevEntry == 0;
  isLast = stored.header.nextEntry == 0;

  form.entryDate = shared::FormatDate(shared::ToDateValue(stored.header.date));
  console::ClearRow(screen, DateRow);
  PaintDateRow(screen, form);

  const int debitCount = std::max<int>(stored.header.debitCount, 0);
  const int lineCount = std::min<int>({debitCount + std::max<int>(stored.header.creditCount, 0),
                                       shared::MaxEntryLines,
                                       static_cast<int>(stored.lines.size())});
  form.shownLines = lineCount;
  for (int i = 1; i <= shared::MaxEntryLines; ++i) {
    FormLine& line = form.Line(i);
    line = FormLine{};
    if (i > lineCount) continue;
    const shared::EntryLineRecord& record = stored.lines[i - 1];
    line.accountRecord = record.accountRecord;
    line.account = AccountCodeOf(state, record.accountRecord);
    line.side.assign(1, i <= debitCount ? 'D' : 'C');
    line.amount = LeftAligned(shared::StoredNumberBare(record.amount), 11);
    line.number = record.number == 0 ? "    " : LeftAligned(std::to_string(record.number), 4);
    console::ClearRow(screen, FirstLineRow + i - 1);
    PaintLineRow(screen, form, i);
  }
  for (int i = lineCount + 1; i <= std::min(work.lastShownLineCount, shared::MaxEntryLines); ++i)
    console::ClearRow(screen, FirstLineRow + i - 1);
  work.lastShownLineCount = lineCount;

  const int commentCount = std::min<int>(
      {std::max<int>(stored.header.commentCount, 0), shared::CommentLineCount,
       static_cast<int>(stored.comments.size())});
  for (int k = 1; k <= shared::CommentLineCount; ++k)
    form.Comment(k) = k <= commentCount ? LeftAligned(stored.comments[k - 1], 30)
                                        : std::string(30, ' ');
  for (int k = 1; k <= shared::CommentLineCount; ++k) {
    console::ClearRow(screen, FirstCommentRow + k - 1);
    if (k == 1 || k <= commentCount) PaintCommentRow(screen, form, k);
  }
  form.shownComments = std::max(1, commentCount);
}

// FIND DATE: the latest entry on or before the date typed, or the first entry when every
// entry is later. Returns false on Escape.
bool FindDate(console::Screen& screen, Korvat1State& state) {
  console::ClearRow(screen, console::MessageRow);
  screen.Print("FIND DATE : ");
  std::string findDate(8, ' ');
  shared::ParsedDate date;
  for (;;) {
    if (EditMessageRowField(screen, 13, findDate, console::DateChars) == console::ExitEscape)
      return false;
    date = shared::ParseDate(findDate);
    if (date.dateError == 0) break;
    console::PrintBrightAt(screen, console::MessageRow, 35, "INVALID DATE          ");
  }
  screen.Locate(console::MessageRow, 35);
  screen.Print(std::string(22, ' '));

  const shared::JournalHeader header = state.journal.ReadHeader();
  const shared::SearchResult found =
      state.journal.SearchBackward(header.lastEntry, static_cast<double>(date.value));
  state.journalWork.currentEntry = found.position != 0 ? found.position : header.firstEntry;
  return true;
}

// The number typed in the skip box: its digits, blanks ignored; 0 or blank means 1.
int SkipCountValue(const std::string& text) {
  int n = 0;
  for (char ch : text)
    if (ch >= '0' && ch <= '9') n = n * 10 + (ch - '0');
  return n == 0 ? 1 : n;
}

// FORWARD or BACKWARD: steps along the date chain, stopping at either end. Returns false on
// Escape.
bool Skip(console::Screen& screen, Korvat1State& state, bool forward) {
  console::ClearRow(screen, console::MessageRow);
  screen.Print(forward ? "FORWARD SEARCH - NUMBER OF ENTRIES TO SKIP : "
                       : "BACKWARD SEARCH- NUMBER OF ENTRIES TO SKIP : ");
  std::string skipCount(3, ' ');
  if (EditMessageRowField(screen, 46, skipCount, console::DigitChars) == console::ExitEscape)
    return false;
  int& current = state.journalWork.currentEntry;
  for (int n = SkipCountValue(skipCount); n > 0; --n) {
    const shared::EntryHeaderRecord header = state.journal.ReadEntryHeader(current);
    const int next = forward ? header.nextEntry : header.prevEntry;
    if (next == 0) break;
    current = next;
  }
  return true;
}

}  // namespace

JournalStep Browse(console::Screen& screen, Korvat1State& state) {
  JournalState& work = state.journalWork;
  const bool deletionsAllowed = state.deletionPolicy != 2;
  for (;;) {
    console::ClearRow(screen, console::MessageRow);
    if (state.journal.ReadEntryHeader(work.currentEntry).date == 0) {
      work.noEntriesFlag = true;
      return JournalStep::Menu;
    }
    screen.Locate(console::MessageRow, 1);
    screen.Print("DATE (D)   FORWARD (F)   BACKWARD (B)   CHANGE (C)");
    screen.Print(deletionsAllowed ? "   DELETE (X):" : ":");
    const int choiceColumn = screen.Col();
    console::PrintReverse(screen, " ");

    bool isFirst = false;
    bool isLast = false;
    ShowEntry(screen, state, work.currentEntry, isFirst, isLast);
    if (isFirst && isLast)
      console::PrintBrightAt(screen, console::MessageRow, 69, "ONLY ENTRY");
    else if (isFirst)
      console::PrintBrightAt(screen, console::MessageRow, 69, "FIRST ENTRY");
    else if (isLast)
      console::PrintBrightAt(screen, console::MessageRow, 69, "LAST ENTRY");

    screen.Locate(console::MessageRow, choiceColumn);
    screen.ShowCursor(true);
    const console::ChoiceResult chosen =
        console::ChooseKey(screen, deletionsAllowed ? "DFBCdfbcXx" : "DFBCdfbc");
    if (chosen.Escaped()) return JournalStep::Menu;

    switch (chosen.choice) {
      case 'D':
        if (!FindDate(screen, state)) return JournalStep::Menu;
        break;
      case 'F':
      case 'B':
        if (!Skip(screen, state, chosen.choice == 'F')) return JournalStep::Menu;
        break;
      case 'C':
        screen.Locate(console::MessageRow, 41);
        console::PrintReverse(screen, "CHANGE (C)");
        return EditEntry(screen, state, FormPos{FormField::Date, 0});
      case 'X': {
        const bool onlyEntry = isFirst && isLast;  // as the entry was just shown
        work.currentEntry = state.journal.UnlinkEntry(work.currentEntry);
        if (onlyEntry) return JournalStep::Menu;
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace books
