// The journal half's memory: the entry form and the browse position, and the screens of the
// journal half that call one another (journal menu, entry form, validation, recurrence, browse).
#pragma once

#include <array>
#include <string>

#include "console/field_editor.h"
#include "console/screen.h"

namespace books {

// One account line of the entry form, as typed (every text at its full width).
struct FormLine {
  std::string account = "    ";                 // upper-cased after each edit
  std::string side = " ";                       // "D", "C", "d", "c" or blank
  std::string amount = std::string(11, ' ');    // digits, ".", "-"
  std::string number = "    ";                  // the "#" number, digits or blanks
  int accountRecord = 0;                        // found by validation, used when storing

  bool IsBlank() const {
    return account == "    " && side == " " && amount == std::string(11, ' ') &&
           number == "    ";
  }
};

// The journal entry being typed. It lives as long as the program runs; only a new entry
// clears it.
struct EntryForm {
  std::string entryDate = std::string(8, ' ');
  std::array<FormLine, 15> lines{};                 // line n is lines[n - 1]
  std::array<std::string, 3> comments{std::string(30, ' '), std::string(30, ' '),
                                      std::string(30, ' ')};  // comment k is comments[k - 1]
  int shownLines = 0;     // line rows on the screen; validation looks at these only
  int shownComments = 0;  // comment rows on the screen
  int currentLine = 0;    // line being edited; the comment number while a comment is edited
  char journalMode = 0;   // 'I' or 'M'

  // Totals of the last validation that passed; the counts go into the stored entry.
  int debitLineCount = 0;
  int creditLineCount = 0;
  double debitTotal = 0;
  double creditTotal = 0;

  FormLine& Line(int n) { return lines[n - 1]; }
  const FormLine& Line(int n) const { return lines[n - 1]; }
  std::string& Comment(int k) { return comments[k - 1]; }
  const std::string& Comment(int k) const { return comments[k - 1]; }
};

struct JournalState {
  int currentEntry = 2;       // set from the journal header at every restart
  int lastStoredEntry = 0;
  int lastShownLineCount = 0;
  bool noEntriesFlag = false;

  EntryForm form;
  // A refusal to show on the message line when the journal menu is drawn next (a full
  // journal); empty when there is none.
  std::string pendingMessage;
};

// ---- The screens of the journal half -------------------------------------------------------

struct Korvat1State;

// Where journal work goes next.
enum class JournalStep { Menu, NewEntry, Browse };

// The fields of the entry form, and the two ends of editing.
enum class FormField { Date, Account, Side, Amount, Number, Comment, Finish };

// A place on the form: the field and its line (the comment number for a comment; 0 for the
// date and for Finish).
struct FormPos {
  FormField field = FormField::Date;
  int line = 0;
  bool operator==(const FormPos&) const = default;
};

// The move after leaving a field with an exit code other than Finish and Escape.
FormPos NextFormPosition(FormPos at, console::ExitCode exitCode, int shownLines);

// Screen places of the form's fields.
int FieldRow(FormPos pos);
int FieldColumn(FormField field);

// Painting the form's rows (labels in the normal colours, boxes in reverse video).
void PaintDateRow(console::Screen& screen, const EntryForm& form);
void PaintLineRow(console::Screen& screen, const EntryForm& form, int n);
void PaintCommentRow(console::Screen& screen, const EntryForm& form, int k);

// Clears the form and paints it, then edits it from the date field.
JournalStep StartNewEntry(console::Screen& screen, Korvat1State& state);
// Edits the form from the given field until the entry is stored or abandoned.
JournalStep EditEntry(console::Screen& screen, Korvat1State& state, FormPos start);

// Validation of a finished entry whose date has passed.
struct ValidationOutcome {
  enum Kind { BackToField, Abandoned, Passed } kind = Passed;
  FormPos field;
};
ValidationOutcome ValidateEntry(console::Screen& screen, Korvat1State& state);

// The recurrence menu for a validated entry: store it once, as a series, or reverse it first.
JournalStep RecurrenceMenu(console::Screen& screen, Korvat1State& state);
// Swaps every debit and credit of the form (and the counts), redrawing the side boxes.
void ReverseEntry(console::Screen& screen, EntryForm& form);

// The browse screen on the current entry, with its find, skip, change and delete.
JournalStep Browse(console::Screen& screen, Korvat1State& state);

}  // namespace books
