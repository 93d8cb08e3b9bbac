// The accounts half's memory: the account form and the listing.
#pragma once

#include <string>

#include "shared/record_file.h"

namespace books {

enum class FormMode { Add, Modify };

// The working copy of the one-row account form; reset each time the form is drawn.
struct AccountFormState {
  FormMode formMode = FormMode::Add;
  std::string formCode = "    ";
  std::string formType = "  ";
  std::string formDescription = std::string(30, ' ');
  std::string formGroupCode = "    ";
  std::string formReferenceCode = "    ";
  // The account as it was loaded (modify mode).
  std::string loadedCode = "    ";
  std::string loadedType = "  ";
  char loadedGroupMark = ' ';
  int loadedGroupLink = 0;
  int loadedReferenceLink = 0;
  std::string loadedGroupCode = "    ";
  std::string loadedReferenceCode = "    ";
  int loadedRecord = 0;  // record number the load found
  bool accountLoaded = false;
  // Found while the rules run; the save steps use them.
  int groupRecord = 0;
  int referenceRecord = 0;
};

// The listing's prompts and the walk of one listing.
struct ListingState {
  char listMode = 'A';  // 'A' alphabet, 'G' groups, 'T' type
  std::string startCode = "    ";
  std::string listType = "  ";
  char saveListing = 'N';
  int linesOnPage = 0;
  bool noStopping = false;
  bool noGroupAccounts = false;  // the last pass found no group account at all
  int membersPending = 0;
  int currentGroupRecord = 0;
  int memberScanRecord = 0;
};

struct AccountsState {
  shared::PrintFile listingFile;  // ACCOUNTS.PRT while a saved listing is open
  char accountsChoice = 0;        // 'A', 'M' or 'L'
  std::string messageText = std::string(79, ' ');  // what the message line last showed
  AccountFormState form;
  ListingState listing;
};

// Forgets everything the accounts half holds and closes the print file.
inline void ResetAccountsState(AccountsState& state) {
  state.listingFile.Close();
  state.accountsChoice = 0;
  state.messageText = std::string(79, ' ');
  state.form = AccountFormState{};
  state.listing = ListingState{};
}

}  // namespace books
