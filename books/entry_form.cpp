// The journal entry form: its rows, its six fields, the moves between them and Finish.
#include "books/korvat1.h"
#include "books/menu_bars.h"
#include "books/screen_rows.h"
#include "console/field_editor.h"
#include "console/kit.h"
#include "shared/dates.h"

namespace books {

namespace {

using console::ColorPair;

int FieldWidth(FormField field) {
  switch (field) {
    case FormField::Date: return 8;
    case FormField::Account: return 4;
    case FormField::Side: return 1;
    case FormField::Amount: return 11;
    case FormField::Number: return 4;
    case FormField::Comment: return 30;
    case FormField::Finish: break;
  }
  return 0;
}

console::NavigationMode FieldMode(FormField field) {
  // The date heads the form; every other field has a field above it.
  return field == FormField::Date ? console::NavigationMode::FormFirst
                                  : console::NavigationMode::FormOther;
}

const console::CharClass& FieldChars(FormField field) {
  switch (field) {
    case FormField::Date: return console::DateChars;
    case FormField::Account: return console::CodeChars;
    case FormField::Side: return console::SideChars;
    case FormField::Amount: return console::AmountChars;
    case FormField::Number: return console::DigitChars;
    default: return console::TextChars;
  }
}

// Returns a reference into the form, so what is typed lands there directly. Lines and comments
// count from 1. The default branch serves the comments; Finish has no text and must be handled
// before the call.
std::string& FieldText(EntryForm& form, FormPos pos) {
  switch (pos.field) {
    case FormField::Date: return form.entryDate;
    case FormField::Account: return form.Line(pos.line).account;
    case FormField::Side: return form.Line(pos.line).side;
    case FormField::Amount: return form.Line(pos.line).amount;
    case FormField::Number: return form.Line(pos.line).number;
    default: return form.Comment(pos.line);
  }
}

// Lines and comments appear when a move first reaches them, with blank texts.
void Reveal(console::Screen& screen, EntryForm& form, FormPos pos) {
  if (pos.field == FormField::Comment) {
    // Opens each comment up to the target. One already shown keeps its text, because the loop does
    // not run for it.
    while (form.shownComments < pos.line) {
      ++form.shownComments;
      form.Comment(form.shownComments) = std::string(30, ' ');
      PaintCommentRow(screen, form, form.shownComments);
    }
  } else if (pos.field != FormField::Date) {
    while (form.shownLines < pos.line) {
      ++form.shownLines;
      form.Line(form.shownLines) = FormLine{};
      PaintLineRow(screen, form, form.shownLines);
    }
  }
}

}  // namespace

// Works from its arguments alone and paints nothing. EditEntry deals with Escape and the finish
// key before calling; within the lines and comments, an exit code with no move returns the same
// position, so the field is edited again.
FormPos NextFormPosition(FormPos at, console::ExitCode exitCode, int shownLines) {
  using F = FormField;
  const int n = at.line;
  // A stored entry without lines leaves shownLines at 0; moves back from comment 1 still need a
  // line to land on.
  const int lastLine = shownLines < 1 ? 1 : shownLines;
  // Down the form: the same field of the next line, or comment 1 below line 15.
  auto down = [n](F field) {
    return n < shared::MaxEntryLines ? FormPos{field, n + 1} : FormPos{F::Comment, 1};
  };
  // Up the form: the same field of the line above, or the date above line 1.
  auto up = [n](F field) { return n == 1 ? FormPos{F::Date, 0} : FormPos{field, n - 1}; };

  switch (at.field) {
    case F::Date:
      return {F::Account, 1};
    case F::Account:
    case F::Side:
    case F::Amount:
    case F::Number:
      switch (exitCode) {
        case console::ExitEnter: return down(F::Account);
        case console::ExitNext:
          if (at.field == F::Account) return {F::Side, n};
          if (at.field == F::Side) return {F::Amount, n};
          if (at.field == F::Amount) return {F::Number, n};
          return down(F::Account);
        case console::ExitPrevious:
          if (at.field == F::Account) return n == 1 ? FormPos{F::Date, 0} : FormPos{F::Number, n - 1};
          if (at.field == F::Side) return {F::Account, n};
          if (at.field == F::Amount) return {F::Side, n};
          return {F::Amount, n};
        case console::ExitEnd: return {F::Comment, 1};
        case console::ExitUp: return up(at.field);
        case console::ExitDown: return down(at.field);
        default: return at;
      }
    case F::Comment:
      switch (exitCode) {
        case console::ExitEnter:
        case console::ExitNext:
        case console::ExitDown:
          return n < shared::CommentLineCount ? FormPos{F::Comment, n + 1} : FormPos{F::Finish, 0};
        case console::ExitPrevious:
          return n == 1 ? FormPos{F::Number, lastLine} : FormPos{F::Comment, n - 1};
        case console::ExitUp:
          return n == 1 ? FormPos{F::Account, lastLine} : FormPos{F::Comment, n - 1};
        case console::ExitEnd: return {F::Finish, 0};
        default: return at;
      }
    case F::Finish:
      break;
  }
  return at;
}

int FieldRow(FormPos pos) {
  switch (pos.field) {
    case FormField::Date: return DateRow;
    case FormField::Comment: return FirstCommentRow + pos.line - 1;
    case FormField::Finish: return ParkRow;
    default: return FirstLineRow + pos.line - 1;
  }
}

// The columns follow from the labels and widths painted before them, so they change together with
// the Paint functions and FieldWidth. For the side, "ACCOUNT: " takes 9 columns, the account 4 and
// the next label 20, so it starts at 34.
int FieldColumn(FormField field) {
  switch (field) {
    case FormField::Date: return 7;
    case FormField::Account: return 10;
    case FormField::Side: return 34;
    case FormField::Amount: return 41;
    case FormField::Number: return 58;
    case FormField::Comment: return 10;
    case FormField::Finish: break;
  }
  return 1;
}

void PaintDateRow(console::Screen& screen, const EntryForm& form) {
  screen.Locate(DateRow, 1);
  screen.SetColor(ColorPair::Normal);
  screen.Print("DATE: ");
  console::PrintReverse(screen, form.entryDate);
}

// Prints from left to right without placing each field, so a text shorter than its field width
// would shift the rest of the row away from the FieldColumn positions.
void PaintLineRow(console::Screen& screen, const EntryForm& form, int n) {
  const FormLine& line = form.Line(n);
  screen.Locate(FirstLineRow + n - 1, 1);
  screen.SetColor(ColorPair::Normal);
  screen.Print("ACCOUNT: ");
  console::PrintReverse(screen, line.account);
  screen.Print("   DEBIT OR CREDIT: ");
  console::PrintReverse(screen, line.side);
  screen.Print("   $: ");
  console::PrintReverse(screen, line.amount);
  screen.Print("   #: ");
  console::PrintReverse(screen, line.number);
}

void PaintCommentRow(console::Screen& screen, const EntryForm& form, int k) {
  screen.Locate(FirstCommentRow + k - 1, 1);
  screen.SetColor(ColorPair::Normal);
  screen.Print("COMMENT: ");
  console::PrintReverse(screen, form.Comment(k));
}

JournalStep StartNewEntry(console::Screen& screen, Korvat1State& state) {
  screen.Clear();
  ShowMainBar(screen, 'J');
  ShowJournalBar(screen, 'I');

  EntryForm& form = state.journalWork.form;
  // journalMode lives inside the form that is about to be reset, so it is carried across.
  const char mode = form.journalMode;
  form = EntryForm{};
  form.journalMode = mode;

  PaintDateRow(screen, form);
  // The shown counts must match the rows painted here, because Reveal blanks and paints only rows
  // beyond them.
  form.shownLines = 2;
  PaintLineRow(screen, form, 1);
  PaintLineRow(screen, form, 2);
  form.shownComments = 1;
  PaintCommentRow(screen, form, 1);
  return EditEntry(screen, state, FormPos{FormField::Date, 0});
}

// Edits the form as it stands, so a new entry and one loaded by Browse both start here. The finish
// key and a move past the last comment meet at Finish, where a failed test sends the cursor back
// to a field and a passed one leads to the recurrence menu.
JournalStep EditEntry(console::Screen& screen, Korvat1State& state, FormPos pos) {
  EntryForm& form = state.journalWork.form;
  for (;;) {
    if (pos.field == FormField::Finish) {
      // The cursor waits out of the way while the finished entry is tested.
      screen.Locate(ParkRow, 1);
      if (shared::ParseDate(form.entryDate).dateError != 0) {
        console::ShowMessageQuiet(screen, "ERROR - INVALID DATE");
        pos = FormPos{FormField::Date, 0};
        continue;
      }
      ValidationOutcome outcome = ValidateEntry(screen, state);
      if (outcome.kind == ValidationOutcome::Abandoned) return JournalStep::Menu;
      if (outcome.kind == ValidationOutcome::BackToField) {
        pos = outcome.field;
        continue;
      }
      return RecurrenceMenu(screen, state);
    }

    // Comes before the field is edited, because revealing a row blanks its text. It also makes
    // shownLines include this line before the next move is worked out.
    Reveal(screen, form, pos);
    if (pos.field != FormField::Date) form.currentLine = pos.line;
    std::string& text = FieldText(form, pos);
    // Pads or cuts the text in the form itself to the width of its field.
    text.resize(FieldWidth(pos.field), ' ');
    const console::ExitCode exitCode = console::EditFieldAt(
        screen, FieldRow(pos), FieldColumn(pos.field), text, FieldMode(pos.field),
        FieldChars(pos.field));
    // Done before the exit tests, so a code left with the finish key is also in upper case when
    // the entry is validated.
    if (pos.field == FormField::Account) console::UpperCaseText(text);

    if (exitCode == console::ExitEscape) return JournalStep::Menu;
    if (exitCode == console::ExitFinish) {
      pos = FormPos{FormField::Finish, 0};
      continue;
    }
    pos = NextFormPosition(pos, exitCode, form.shownLines);
  }
}

}  // namespace books
