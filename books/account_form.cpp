// The one-row account form of ADD and MODIFY: drawing, editing the five fields, loading the
// account to modify, the rules and the save.
#include <string>

#include "books/account_screens.h"
#include "books/menu_bars.h"
#include "books/screen_rows.h"
#include "console/field_editor.h"
#include "console/kit.h"

namespace books {

namespace {

using console::Screen;

// Runs the account form as a loop over one current field. EditAccountField stores each answer in
// the form kept in Korvat1State, and the exit key picks the next field. In modify mode, leaving
// the code field first loads the account. The finish key, or moving on from the last field, sends
// the form through the rules to the save; success draws a fresh form, while failure keeps the
// typed values and resumes at the field at fault. DrawAccountForm has to run before any edit,
// since it resets the form and sets the mode that the save reads.
const std::string NoMessage(79, ' ');
constexpr console::NavigationMode RowFirst = console::NavigationMode::RowFirst;
constexpr console::NavigationMode RowOther = console::NavigationMode::RowOther;

struct FieldLayout {
  int column;
  console::NavigationMode navigationMode;
  const console::CharClass* chars;
  bool upperCased;
};

FieldLayout Layout(AccountField field) {
  switch (field) {
    case AccountField::Code: return {2, RowFirst, &console::CodeChars, true};
    case AccountField::Type: return {9, RowOther, &console::TypeChars, true};
    case AccountField::Description: return {14, RowOther, &console::TextChars, false};
    case AccountField::Group: return {46, RowOther, &console::GroupCodeChars, true};
    case AccountField::Reference: return {53, RowOther, &console::CodeChars, true};
  }
  return {2, RowFirst, &console::CodeChars, true};
}

// Returns a reference into the form, so assigning to the result stores the field.
std::string& FieldValue(AccountFormState& form, AccountField field) {
  switch (field) {
    case AccountField::Code: return form.formCode;
    case AccountField::Type: return form.formType;
    case AccountField::Description: return form.formDescription;
    case AccountField::Group: return form.formGroupCode;
    case AccountField::Reference: return form.formReferenceCode;
  }
  return form.formCode;
}

// Plain arithmetic on the enumerators, without a range check: AccountForm does not call this for
// Reference, nor PreviousField for Code.
AccountField NextField(AccountField field) {
  return static_cast<AccountField>(static_cast<int>(field) + 1);
}
AccountField PreviousField(AccountField field) {
  return static_cast<AccountField>(static_cast<int>(field) - 1);
}

void PrintInput(Screen& screen, int row, int col, const std::string& text) {
  screen.Locate(row, col);
  console::PrintReverse(screen, text);
}

void DrawAccountForm(Screen& screen, Korvat1State& state, FormMode mode) {
  screen.Clear();
  ShowMainBar(screen, 'U');
  ShowAccountsBar(screen, mode == FormMode::Add ? 'A' : 'M');
  screen.PrintAt(AccountHeadingRow, 1, AccountHeading);
  AccountFormState& form = state.accountsWork.form;
  // Drops the values and loaded-account data of the previous round. The mode has to be set after
  // this, or the reset would wipe it.
  form = AccountFormState{};
  form.formMode = mode;
  for (AccountField field : {AccountField::Code, AccountField::Type, AccountField::Description,
                             AccountField::Group, AccountField::Reference})
    PrintInput(screen, AccountFormRow, Layout(field).column, FieldValue(form, field));
}

// Edits one field in place; stores the result and clears a message still showing.
console::ExitCode EditAccountField(Screen& screen, AccountsState& work, AccountField field) {
  const FieldLayout layout = Layout(field);
  std::string& value = FieldValue(work.form, field);
  std::string buffer = value;
  const console::ExitCode exitCode = console::EditFieldAt(
      screen, AccountFormRow, layout.column, buffer, layout.navigationMode, *layout.chars);
  if (layout.upperCased) console::UpperCaseText(buffer);
  // Stored whatever the exit key was, Escape included; upper-casing comes first, so the lookup and
  // the rules see the final spelling.
  value = buffer;
  // Checked after the edit returns, so an error message stays visible while the user corrects the
  // field.
  if (work.messageText != NoMessage) {
    work.messageText = NoMessage;
    console::ShowMessage(screen, NoMessage);
  }
  return exitCode;
}

// Runs on every exit from the code field in modify mode; false sends the user back to the
// code field.
bool LoadAccountForModify(Screen& screen, Korvat1State& state) {
  AccountsState& work = state.accountsWork;
  AccountFormState& form = work.form;
  if (IsBlankText(form.formCode)) {
    AccountMessage(screen, work, "ERROR - ACCOUNT CODE MISSING");
    return false;
  }
  if (IsBadlyFormed(form.formCode)) {
    AccountMessage(screen, work, "ERROR - INVALID ACCOUNT CODE ");
    return false;
  }
  const int found = state.accounts.FindAccountByScan(form.formCode);
  // An unknown code is an error only before the first load. Later it is a rename: load one code,
  // return to the field, type an unused one, and the form carries on with the loaded record.
  if (found == 0 && !form.accountLoaded) {
    AccountMessage(screen, work, "ERROR - ACCOUNT CODE DOES NOT EXIST");
    return false;
  }
  // A code that exists loads that account and overwrites the other four form fields, even when
  // they were already edited. The loaded* copies keep the stored values beside the editable ones.
  if (found != 0) {
    const shared::AccountRecord account = state.accounts.ReadAccount(found);
    form.loadedRecord = found;
    form.formType = form.loadedType = account.type;
    form.formDescription = account.description;
    form.loadedCode = account.code;
    form.loadedGroupMark = account.groupMark;
    form.loadedGroupLink = account.groupLink;
    form.loadedReferenceLink = account.referenceLink;
    form.formGroupCode = form.loadedGroupCode = ShownGroupCode(state.accounts, account);
    form.formReferenceCode = form.loadedReferenceCode =
        ShownReferenceCode(state.accounts, account);

    // The stored values are shown two rows below the form, in the same columns, for comparison
    // while editing.
    const int row = AccountFormRow + 2;
    PrintInput(screen, row, 2, account.code);
    PrintInput(screen, row, 9, account.type);
    PrintInput(screen, row, 14, account.description);
    PrintInput(screen, row, 46, form.loadedGroupCode);
    PrintInput(screen, row, 53, form.loadedReferenceCode);
    screen.PrintAt(row, 60, "ORIGINAL ACCOUNT");
  }
  // Not found with an account loaded: the typed code is the loaded account's new code.
  PrintInput(screen, AccountFormRow, 9, form.formType);
  PrintInput(screen, AccountFormRow, 14, form.formDescription);
  PrintInput(screen, AccountFormRow, 46, form.formGroupCode);
  PrintInput(screen, AccountFormRow, 53, form.formReferenceCode);
  form.accountLoaded = true;
  return true;
}

// Rules, then the save of the current mode. On a failure, `field` is where editing resumes.
bool ValidateAccount(Screen& screen, Korvat1State& state, AccountField& field) {
  AccountsState& work = state.accountsWork;
  // The rules come before either save, so a form that fails them writes nothing.
  const RuleResult result = CheckAccountRules(state.accounts, work.form);
  if (!result.passed) {
    AccountMessage(screen, work, result.message);
    field = result.field;
    return false;
  }
  if (work.form.formMode == FormMode::Add) {
    // Only a full file is turned into a message here; other exceptions pass on to the caller.
    try {
      SaveNewAccount(state.accounts, work.form);
    } catch (const shared::AccountsFull&) {
      AccountMessage(screen, work, "ERROR - ACCOUNTS FILE IS FULL");
      field = AccountField::Code;
      return false;
    }
  } else {
    SaveModifiedAccount(state.accounts, work.form);
  }
  return true;
}

}  // namespace

void AccountMessage(Screen& screen, AccountsState& work, const std::string& text) {
  work.messageText = text;
  console::ShowMessage(screen, text);
}

void AccountForm(Screen& screen, Korvat1State& state, FormMode mode) {
  DrawAccountForm(screen, state, mode);
  AccountField field = AccountField::Code;
  for (;;) {
    const console::ExitCode exitCode = EditAccountField(screen, state.accountsWork, field);
    // Tested before the modify-mode load, so Escape leaves at once even with a blank or invalid
    // code.
    if (exitCode == console::ExitEscape) return;
    bool validate = false;
    if (mode == FormMode::Modify && field == AccountField::Code) {
      // `field` is still Code here, so the loop edits the code again until an account is loaded.
      if (!LoadAccountForModify(screen, state)) continue;
      if (exitCode == console::ExitFinish)
        validate = true;
      else
        field = AccountField::Type;
    } else if (exitCode == console::ExitFinish) {
      // The finish key validates from any field, without visiting the rest.
      validate = true;
    } else if (exitCode == console::ExitPrevious && field != AccountField::Code) {
      field = PreviousField(field);
    } else if (field == AccountField::Reference) {
      // Reference is the last field, so moving forward from it validates instead of stepping past
      // the enumerators.
      validate = true;
    } else {
      field = NextField(field);
    }
    // ValidateAccount changes `field` on failure, so the next turn opens at the field the rule
    // named.
    if (validate && ValidateAccount(screen, state, field)) {
      DrawAccountForm(screen, state, mode);
      field = AccountField::Code;
    }
  }
}

}  // namespace books
