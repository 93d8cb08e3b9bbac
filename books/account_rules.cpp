// The account rules: every new or changed account passes them, in order, before anything is
// written. The first failure names its message and the field to correct.
#include <string>

#include "books/account_screens.h"
#include "console/field_editor.h"

namespace books {

namespace {

const std::string q = "\"";
const std::string GroupAccountCode = "****";

RuleResult Fail(std::string message, AccountField field) {
  return RuleResult{false, std::move(message), field};
}

}  // namespace

// Only spaces count as blank: an empty text passes, while a text of zero bytes does not.
bool IsBlankText(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

// Callers test for blank first: a field of four spaces also begins with a blank and would be
// called invalid instead of missing.
bool IsBadlyFormed(const std::string& text) {
  return (!text.empty() && text[0] == ' ') || console::HasInnerBlank(text);
}

std::string LinkedCode(const shared::AccountsFile& accounts, int link, int lastRecord) {
  // A link outside the accounts (only in a damaged file) names no account.
  if (link < 2 || link > lastRecord) return "    ";
  return accounts.ReadAccount(link).code;
}

// Reads the header on each call, so a loop over the records reads lastRecord once and uses the
// overload above.
std::string LinkedCode(const shared::AccountsFile& accounts, int link) {
  return LinkedCode(accounts, link, accounts.ReadHeader().lastRecord);
}

// groupLink has two meanings, so the mark is tested before the link is followed. For '*' it is the
// member count, for '#' the group's record number; following it for a group of 5 members would
// show the code of record 5.
std::string ShownGroupCode(const shared::AccountsFile& accounts,
                           const shared::AccountRecord& account) {
  if (account.groupMark == '*') return GroupAccountCode;
  if (account.groupMark == '#') return LinkedCode(accounts, account.groupLink);
  return "    ";
}

std::string ShownReferenceCode(const shared::AccountsFile& accounts,
                               const shared::AccountRecord& account) {
  // An account of another type may also hold a referenceLink, but that one points back to the
  // contra account naming it, so it is not shown as a reference.
  if (account.type == "CN" && account.referenceLink != 0)
    return LinkedCode(accounts, account.referenceLink);
  return "    ";
}

// The order matters, since later rules compare with a code and type already accepted. groupRecord
// and referenceRecord are set only when a code is looked up, so they mean something only after a
// pass and for a code that is not blank.
RuleResult CheckAccountRules(const shared::AccountsFile& accounts, AccountFormState& form) {
  using F = AccountField;
  const bool add = form.formMode == FormMode::Add;
  const std::string& code = form.formCode;
  const std::string& type = form.formType;
  const std::string& group = form.formGroupCode;
  const std::string& reference = form.formReferenceCode;

  if (IsBlankText(code)) return Fail("ERROR - ACCOUNT CODE MISSING", F::Code);
  if (IsBadlyFormed(code)) return Fail("ERROR - INVALID ACCOUNT CODE ", F::Code);
  if (add && accounts.FindAccountByScan(code) != 0)
    return Fail("ERROR - ACCOUNT CODE ALREADY EXISTS", F::Code);
  if (!shared::IsAccountType(type)) return Fail("ERROR - INVALID ACCOUNT TYPE ", F::Type);
  if (!add && type != form.loadedType)
    return Fail("ERROR - TYPE CANNOT BE CHANGED", F::Type);
  if (IsBlankText(form.formDescription))
    return Fail("ERROR - DESCRIPTION MISSING", F::Description);

  // The group code: a group account, no group, or membership of a group.
  bool member = false;
  // In modify mode, "****" on an account that is not a group falls to the last branch as a
  // supposed member, and the member rules refuse it. A loaded group account must keep "****"; even
  // a blank field fails.
  if (group == GroupAccountCode && (add || form.loadedGroupMark == '*')) {
    member = false;
  } else if (!add && form.loadedGroupMark == '*') {
    return Fail("ERROR - THIS IS A GROUP ACCOUNT - GROUP CODE MUST BE " + q + "****" + q,
                F::Group);
  } else if (!IsBlankText(group)) {
    member = true;
  }

  if (member) {
    if (IsBadlyFormed(group)) return Fail("ERROR - INVALID GROUP ACCOUNT CODE ", F::Group);
    if (group.find('*') != std::string::npos && group != GroupAccountCode)
      return Fail("ERROR - INVALID GROUP ACCOUNT CODE", F::Group);
    if (!add && form.loadedGroupMark != '*' && group == GroupAccountCode)
      return Fail("ERROR - ACCOUNT CAN NOT BE CHANGED TO A GROUP ACCOUNT", F::Group);
    form.groupRecord = accounts.FindAccountByScan(group);
    if (form.groupRecord == 0)
      return Fail("ERROR - GROUP CODE DOES NOT EXIST ", F::Group);
    const shared::AccountRecord groupAccount = accounts.ReadAccount(form.groupRecord);
    if (groupAccount.groupMark != '*')
      return Fail("ERROR - ACCOUNT " + q + group + q + " IS NOT A GROUP ACCOUNT", F::Group);
    if (groupAccount.type != type)
      return Fail("ERROR - ACCOUNT " + q + group + q + " IS TYPE " + q + groupAccount.type + q +
                      " - DOES NOT MATCH",
                  F::Type);
    // For a group account groupLink counts the members in 16 bits. At 31999 one more is accepted
    // and makes 32000; from there on it is refused, short of the overflow past 32767.
    if (groupAccount.groupLink >= 32000)
      return Fail("ERROR - MAX NUMBER OF ACCOUNTS IN ONE GROUP EXCEEDED", F::Group);
    if (!IsBlankText(reference))
      return Fail("ERROR - BOTH REFERENCE AND GROUP CODES NOT ALLOWED", F::Reference);
    // The mirror of the '#' test on the reference account below: an account named by a contra
    // account cannot also join a group.
    if (type != "CN" && form.loadedReferenceLink != 0)
      return Fail("ERROR - " + q + code + q +
                      " IS A REFERENCE ACCOUNT - CAN NOT BE PART OF A GROUP ALSO",
                  F::Group);
  }

  if (!IsBlankText(reference)) {
    if (IsBadlyFormed(reference))
      return Fail("ERROR - INVALID REFERENCE CODE ", F::Reference);
    if (type != "CN")
      return Fail("ERROR - REFERENCE CODE ONLY VALID WITH TYPE " + q + "CN" + q, F::Type);
    form.referenceRecord = accounts.FindAccountByScan(reference);
    if (form.referenceRecord == 0)
      return Fail("ERROR - REFERENCE ACCOUNT DOES NOT EXIST ", F::Reference);
    const shared::AccountRecord referenced = accounts.ReadAccount(form.referenceRecord);
    if (referenced.groupMark == '#')
      return Fail("ERROR - " + q + reference + q +
                      " IS PART OF A GROUP - CAN NOT BE A REFERENCE ACCOUNT ALSO",
                  F::Reference);
    if (referenced.type == "CN")
      return Fail("ERROR - " + q + reference + q + " IS A TYPE " + q + "CN" + q +
                      " ACCOUNT - INVALID REFERENCE ACCOUNT",
                  F::Reference);
    // At most one contra account per reference account: the first other CN account in
    // record order that already names it.
    const int lastRecord = accounts.ReadHeader().lastRecord;
    for (int r = 2; r <= lastRecord; ++r) {
      // The account's own stored link would otherwise count as a second contra account whenever
      // its reference is left unchanged.
      if (!add && r == form.loadedRecord) continue;
      const shared::AccountRecord other = accounts.ReadAccount(r);
      if (other.type != "CN" || other.referenceLink == 0) continue;
      // A link outside the accounts gives four blanks, which cannot match here because the
      // reference is known not to be blank.
      if (LinkedCode(accounts, other.referenceLink, lastRecord) == reference)
        return Fail("ERROR - " + q + other.code + q + " IS CONTRA ACCOUNT OF " + q + reference +
                        q + "  - ONLY ONE ALLOWED",
                    F::Reference);
    }
  }

  if (type == "CN" && IsBlankText(reference) && IsBlankText(group))
    return Fail("ERROR - REFERENCE OR GROUP CODE MUST BE INCLUDED FOR TYPE " + q + "CN" + q +
                    " ACCOUNT",
                F::Reference);
  // A CN group account needs a reference of its own, while a CN member of a group passes without
  // one.
  if (type == "CN" && IsBlankText(reference) && group == GroupAccountCode)
    return Fail("ERROR - REFERENCE CODE REQUIRED FOR A TYPE " + q + "CN" + q + " ACCOUNT",
                F::Reference);
  return RuleResult{};
}

}  // namespace books
