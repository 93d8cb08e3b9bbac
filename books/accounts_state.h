// The accounts half's memory: the account form and the listing.
#pragma once

#include "shared/record_file.h"

namespace books {

struct AccountsState {
  shared::PrintFile listingFile;  // ACCOUNTS.PRT while a saved listing is open
};

}  // namespace books
