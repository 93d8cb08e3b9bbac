// Validation of a finished journal entry: the line checks in screen order, the account lookup
// with the creation of a missing account on the spot, and the totals.
#include <algorithm>
#include <cmath>

#include "books/korvat1.h"
#include "console/choice.h"
#include "console/field_editor.h"
#include "console/kit.h"
#include "shared/numbers.h"

namespace books {

namespace {

using console::ColorPair;

// The largest amount a line may carry, either sign.
constexpr double LargestAmount = 9999999.99;
// Debits and credits are equal when they differ by less than the single-precision value
// nearest 0.0001: it only absorbs the rounding of the sums.
const double BalanceTolerance = static_cast<double>(0.0001f);

// More than two characters after the point: with p the point's place in the 11 characters,
// one of the three places after it must be blank while p is at most 8.
bool TooManyDecimals(const std::string& amount) {
  const std::size_t point = amount.find('.');
  if (point == std::string::npos || point + 1 > 8) return false;
  for (std::size_t i = point + 1; i <= point + 3 && i < amount.size(); ++i)
    if (amount[i] == ' ') return false;
  return true;
}

enum class MissingAnswer { Created, Correct, Abandon };

// The code of a line names no account: correct it, or create it now as a plain account of
// any type but CN.
MissingAnswer AskForMissingAccount(console::Screen& screen, Korvat1State& state,
                                   FormLine& line) {
  console::ClearRow(screen, console::MessageRow);
  screen.Print("ACCOUNT CODE ");
  console::PrintReverse(screen, line.account);
  console::ChoiceResult answer = console::ShowChoicePrompt(
      screen, " DOES NOT EXIST PRESS N IF NEW OR PRESS C TO CORRECT: ", "CNcn");
  if (answer.Escaped()) return MissingAnswer::Abandon;
  if (answer.choice == 'C') return MissingAnswer::Correct;

  console::ClearRow(screen, console::MessageRow);
  console::PrintReverse(screen, line.account);
  screen.Print(" TYPE: ");
  console::PrintReverse(screen, "  ");
  screen.Print(" CA NA CL NL OE RV EX");
  std::string type = "  ";
  for (;;) {
    const console::ExitCode exitCode =
        console::EditFieldAt(screen, console::MessageRow, 12, type,
                             console::NavigationMode::RowFirst, console::LetterChars);
    if (exitCode == console::ExitEscape) return MissingAnswer::Abandon;
    console::UpperCaseText(type);
    if (type == "CN") {
      screen.Beep();
      console::PrintBrightAt(screen, console::MessageRow, 41, "FOR TYPE CN GOTO UPDATE ACCOUNTS");
    } else if (!shared::IsAccountType(type)) {
      screen.Beep();
      console::PrintBrightAt(screen, console::MessageRow, 41, "INVALID TYPE" + std::string(22, ' '));
    } else {
      break;
    }
  }

  console::ClearRow(screen, console::MessageRow);
  console::PrintReverse(screen, line.account);
  screen.Print("  ");
  console::PrintReverse(screen, type);
  screen.Print("  DESCRIPTION:");
  std::string description(30, ' ');
  for (;;) {
    const console::ExitCode exitCode =
        console::EditFieldAt(screen, console::MessageRow, 23, description,
                             console::NavigationMode::FormOther, console::TextChars);
    if (exitCode == console::ExitEscape) return MissingAnswer::Abandon;
    if (exitCode == console::ExitPrevious || exitCode == console::ExitUp) continue;
    if (IsBlankText(description)) {
      screen.Beep();
      continue;
    }
    break;
  }

  try {
    line.accountRecord =
        state.accounts.AddAccount(line.account, type, description, ' ', 0, 0);
  } catch (const shared::AccountsFull&) {
    // Nothing was written; the user can correct the code to an existing account.
    console::ShowMessage(screen, "ERROR - ACCOUNTS FILE IS FULL");
    return MissingAnswer::Correct;
  }
  return MissingAnswer::Created;
}

}  // namespace

ValidationOutcome ValidateEntry(console::Screen& screen, Korvat1State& state) {
  EntryForm& form = state.journalWork.form;
  auto backTo = [&screen](const std::string& message, FormField field, int n) {
    console::ShowMessageQuiet(screen, message);
    return ValidationOutcome{ValidationOutcome::BackToField, FormPos{field, n}};
  };

  for (int n = 1; n <= form.shownLines; ++n) {
    FormLine& line = form.Line(n);
    if (line.IsBlank()) continue;
    if (line.account == "    ") {
      console::ShowMessageNormal(screen, "ERROR - ACCOUNT CODE MISSING");
      return ValidationOutcome{ValidationOutcome::BackToField, FormPos{FormField::Account, n}};
    }
    if (line.account[0] == ' ' || console::HasInnerBlank(line.account))
      return backTo("ERROR - INVALID ACCOUNT CODE ", FormField::Account, n);
    if (line.side == " ") return backTo("ERROR - D OR C MISSING", FormField::Side, n);
    if (IsBlankText(line.amount)) return backTo("ERROR - AMOUNT MISSING", FormField::Amount, n);
    if (std::count(line.amount.begin(), line.amount.end(), '.') >= 2 ||
        console::HasInnerBlank(line.amount))
      return backTo("ERROR - INVALID AMOUNT", FormField::Amount, n);
    if (TooManyDecimals(line.amount))
      return backTo("ERROR - TOO MANY DIGITS PAST DECIMAL", FormField::Amount, n);
    if (std::fabs(shared::AmountValue(line.amount)) > LargestAmount)
      return backTo("ERROR - NUMBER TOO LARGE", FormField::Amount, n);

    const int record = state.accounts.FindAccountByScan(line.account);
    if (record != 0) {
      if (state.accounts.ReadAccount(record).groupMark == '*')
        return backTo(std::string("ERROR - GROUP ACCOUNTS NOT") + " VALID IN JOURNAL ENTRIES",
                      FormField::Account, n);
      line.accountRecord = record;
      continue;
    }
    switch (AskForMissingAccount(screen, state, line)) {
      case MissingAnswer::Abandon:
        return ValidationOutcome{ValidationOutcome::Abandoned, FormPos{}};
      case MissingAnswer::Correct:
        return ValidationOutcome{ValidationOutcome::BackToField, FormPos{FormField::Account, n}};
      case MissingAnswer::Created:
        break;
    }
  }

  form.debitLineCount = form.creditLineCount = 0;
  form.debitTotal = form.creditTotal = 0;
  for (int n = 1; n <= form.shownLines; ++n) {
    FormLine& line = form.Line(n);
    if (line.side == "d") line.side = "D";
    if (line.side == "c") line.side = "C";
    if (line.side == "D") {
      ++form.debitLineCount;
      form.debitTotal += shared::AmountValue(line.amount);
    } else if (line.side == "C") {
      ++form.creditLineCount;
      form.creditTotal += shared::AmountValue(line.amount);
    }
  }
  if (form.debitLineCount + form.creditLineCount < 2)
    return backTo("ERROR - LESS THAN TWO ENTRIES ", FormField::Account,
                  std::max(form.shownLines, 1));
  if (std::fabs(form.debitTotal - form.creditTotal) >= BalanceTolerance)
    return backTo("ERROR - DEBITS ($" + shared::GeneralNumber(form.debitTotal) +
                      ") AND CREDITS ($" + shared::GeneralNumber(form.creditTotal) +
                      ") NOT EQUAL",
                  FormField::Amount, 1);
  return ValidationOutcome{ValidationOutcome::Passed, FormPos{}};
}

}  // namespace books
