// The accounts menu: ADD, MODIFY and LIST.
#include <string>

#include "books/account_screens.h"
#include "books/menu_bars.h"
#include "books/screen_rows.h"
#include "console/choice.h"
#include "console/kit.h"

namespace books {

namespace {

// The chart holds no account while record 2 has no code (four blanks, or the zeros of a
// record that was never written).
bool HoldsNoAccount(const shared::AccountsFile& accounts) {
  const std::string code = accounts.ReadAccount(2).code;
  return code == "    " || code == std::string(4, '\0');
}

}  // namespace

void AccountsMenu(console::Screen& screen, Korvat1State& state) {
  AccountsState& work = state.accountsWork;
  for (;;) {
    if (work.listingFile.IsOpen()) work.listingFile.Close();
    screen.Clear();
    ShowMainBar(screen, 'U');
    screen.SetColor(console::ColorPair::Normal);
    work.messageText = std::string(79, ' ');

    console::ChoiceResult menu;
    for (;;) {
      screen.Locate(MenuRow, 1);
      menu = console::ShowChoicePrompt(screen, "  ADD (A)    MODIFY (M)    LIST (L): ", "AMLaml",
                                       work.accountsChoice);
      if (menu.Escaped()) return;
      if ((menu.choice == 'M' || menu.choice == 'L') && HoldsNoAccount(state.accounts)) {
        AccountMessage(screen, work,
                       menu.choice == 'M' ? "NO ACCOUNTS TO MODIFY" : "NO ACCOUNTS TO LIST");
        continue;
      }
      break;
    }
    work.accountsChoice = menu.choice;
    ShowAccountsBar(screen, menu.choice);
    if (menu.choice == 'A')
      AccountForm(screen, state, FormMode::Add);
    else if (menu.choice == 'M')
      AccountForm(screen, state, FormMode::Modify);
    else
      AccountListing(screen, state);
  }
}

}  // namespace books
