// Writing a checked account: the add with its member count and contra pairing, and the save
// of a change with the move in the code chain.
#include <string>

#include "books/account_screens.h"

namespace books {

namespace {

bool IsAccountLink(const shared::AccountsFile& accounts, int link) {
  return link >= 2 && link <= accounts.ReadHeader().lastRecord;
}

void AddToMemberCount(shared::AccountsFile& accounts, int groupRecord, int delta) {
  shared::AccountRecord group = accounts.ReadAccount(groupRecord);
  group.groupLink = static_cast<std::int16_t>(group.groupLink + delta);
  accounts.WriteAccount(groupRecord, group);
}

void SetReferenceLink(shared::AccountsFile& accounts, int record, int link) {
  shared::AccountRecord account = accounts.ReadAccount(record);
  account.referenceLink = static_cast<std::int16_t>(link);
  accounts.WriteAccount(record, account);
}

// Points the predecessor `previous` (or, when it is 0, the header's firstByCode) at `next`.
void LinkAfter(shared::AccountsFile& accounts, int previous, int next) {
  if (previous != 0) {
    shared::AccountRecord account = accounts.ReadAccount(previous);
    account.nextByCode = static_cast<std::int16_t>(next);
    accounts.WriteAccount(previous, account);
  } else {
    shared::AccountsHeader header = accounts.ReadHeader();
    header.firstByCode = static_cast<std::int16_t>(next);
    accounts.WriteHeader(header);
  }
}

}  // namespace

int SaveNewAccount(shared::AccountsFile& accounts, const AccountFormState& form) {
  char mark = ' ';
  int groupLink = 0;
  if (form.formGroupCode == "****") {
    mark = '*';  // a new group account has no members yet
  } else if (!IsBlankText(form.formGroupCode)) {
    mark = '#';
    groupLink = form.groupRecord;
  }
  const int referenceLink = IsBlankText(form.formReferenceCode) ? 0 : form.referenceRecord;

  return accounts.AddAccountWithLinks(form.formCode, form.formType, form.formDescription, mark,
                                      groupLink, referenceLink);
}

// The whole save is one change: the account, its move in the chain, the member counts and the
// contra pairing reach the file together or not at all.
void SaveModifiedAccount(shared::AccountsFile& accounts, const AccountFormState& form) {
  shared::Change change(accounts.File());
  char mark = ' ';
  int groupLink = 0;
  if (form.loadedGroupMark == '*') {
    mark = '*';
    groupLink = form.loadedGroupLink;  // the member count stays
  } else if (!IsBlankText(form.formGroupCode)) {
    mark = '#';
    groupLink = form.groupRecord;
  }
  int referenceLink = form.loadedReferenceLink;  // a plain account keeps its contra account
  if (form.formType == "CN")
    referenceLink = IsBlankText(form.formReferenceCode) ? 0 : form.referenceRecord;

  // The account's own place in the chain. A chain that does not lead to the loaded account
  // is damaged: refuse before anything is written rather than rewrite another record.
  const shared::FindResult own = accounts.FindAccount(form.loadedCode);
  const int r = own.foundRecord;
  if (r == 0 || (form.loadedRecord != 0 && r != form.loadedRecord) ||
      accounts.ReadAccount(r).code != form.loadedCode)
    shared::ThrowFileError(accounts.Name(),
                           "account " + form.loadedCode + " is not in the code chain");
  const int p0 = own.previousRecord;
  const int s0 = accounts.ReadAccount(r).nextByCode;

  auto withNewValues = [&](shared::AccountRecord account) {
    account.code = form.formCode;
    account.type = form.formType;
    account.description = form.formDescription;
    account.groupMark = mark;
    account.groupLink = static_cast<std::int16_t>(groupLink);
    account.referenceLink = static_cast<std::int16_t>(referenceLink);
    return account;
  };

  if (form.formCode != form.loadedCode) {
    const shared::FindResult place = accounts.FindAccount(form.formCode);
    const int p1 = place.previousRecord;
    const int s1 = place.foundRecord;
    const bool staysInPlace = (p1 == p0 && s1 == r) || (p1 == r && s1 == s0);
    if (!staysInPlace) {
      // Unlinked from its old place, given its new follower, linked at its new place.
      LinkAfter(accounts, p0, s0);
      shared::AccountRecord moved = withNewValues(accounts.ReadAccount(r));
      moved.nextByCode = static_cast<std::int16_t>(s1);
      accounts.WriteAccount(r, moved);
      LinkAfter(accounts, p1, r);
    }
  }

  // The account with its new values; its follower in the chain stays as it is now.
  accounts.WriteAccount(r, withNewValues(accounts.ReadAccount(r)));

  if (form.formGroupCode != form.loadedGroupCode) {
    if (!IsBlankText(form.formGroupCode)) AddToMemberCount(accounts, form.groupRecord, +1);
    if (!IsBlankText(form.loadedGroupCode) && IsAccountLink(accounts, form.loadedGroupLink))
      AddToMemberCount(accounts, form.loadedGroupLink, -1);
  }

  if (form.formType == "CN" && form.formReferenceCode != form.loadedReferenceCode) {
    if (!IsBlankText(form.formReferenceCode)) SetReferenceLink(accounts, form.referenceRecord, r);
    if (!IsBlankText(form.loadedReferenceCode) && IsAccountLink(accounts, form.loadedReferenceLink))
      SetReferenceLink(accounts, form.loadedReferenceLink, 0);
  }
  change.Commit();
}

}  // namespace books
