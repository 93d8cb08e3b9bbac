// The accounts half of korvat1: the account form, its rules, the save steps and the listings.
#pragma once

#include <string>

#include "books/korvat1.h"
#include "console/screen.h"
#include "shared/accounts.h"

namespace books {

enum class AccountField { Code, Type, Description, Group, Reference };

// The outcome of the account rules: passed, or the first rule that failed with its message
// and the field the cursor goes back to.
struct RuleResult {
  bool passed = true;
  std::string message;
  AccountField field = AccountField::Code;
};

// The rules in their order over the form values; sets form.groupRecord and
// form.referenceRecord on the way. Reads the file, writes nothing.
RuleResult CheckAccountRules(const shared::AccountsFile& accounts, AccountFormState& form);

// The add of a checked form: AddAccount, then the group's member count and the contra
// pairing. Returns the new record. AddAccount's AccountsFull passes through untouched.
int SaveNewAccount(shared::AccountsFile& accounts, const AccountFormState& form);
// The save of a checked change: the rewrite of the loaded account, its move in the code chain
// when the code changed, the member counts and the contra pairing.
void SaveModifiedAccount(shared::AccountsFile& accounts, const AccountFormState& form);

// The one-row form in add or modify mode, until Esc.
void AccountForm(console::Screen& screen, Korvat1State& state, FormMode mode);

// The three listings, until Esc.
void AccountListing(console::Screen& screen, Korvat1State& state);
// One 56-character listing line of an account.
std::string ListingLine(const shared::AccountsFile& accounts, const shared::AccountRecord& account);

// The column heading of the form and the listings.
inline constexpr const char* AccountHeading =
    " CODE  TYPE  DESCRIPTION                     GROUP  REFERENCE ";

// Shows a message on the message line and remembers it, so that the next field left clears it.
void AccountMessage(console::Screen& screen, AccountsState& work, const std::string& text);

// Small text tests used by the rules and the screens (IsBlankText is in korvat1.h).
// Begins with a blank, or has a blank inside.
bool IsBadlyFormed(const std::string& text);
// The code of a record named by a link, or four blanks when the link names no account
// (one of the records 2 to lastRecord; the header is read when lastRecord is not given).
std::string LinkedCode(const shared::AccountsFile& accounts, int link);
std::string LinkedCode(const shared::AccountsFile& accounts, int link, int lastRecord);
// What the form and the listings show of an account's group ("****" for a group account, its
// group's code for a member, else blanks) and of its reference account (CN accounts only).
std::string ShownGroupCode(const shared::AccountsFile& accounts,
                           const shared::AccountRecord& account);
std::string ShownReferenceCode(const shared::AccountsFile& accounts,
                               const shared::AccountRecord& account);

}  // namespace books
