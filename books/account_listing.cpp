// The account listings: by alphabet, by groups with their members, by type; 17 lines a page,
// optionally appended to ACCOUNTS.PRT.
#include <string>

#include "books/account_screens.h"
#include "books/menu_bars.h"
#include "books/screen_rows.h"
#include "console/choice.h"
#include "console/field_editor.h"
#include "console/kit.h"

namespace books {

namespace {

using console::Screen;

// Drives the listings as a small state machine: each step of Listing returns a ListNext, and
// AccountListing calls the matching step until the accounts menu is asked for. The mode screen
// leads to a start-code or type prompt, then to the save prompt, then to Walk, which follows the
// code chain and prints the accounts that fit. The prompts leave the first record in startRecord
// and the answers in the shared ListingState, so Walk relies on them having run first. After a
// complete listing, control returns to the prompt of the same mode.
const std::string q = "\"";
constexpr int FirstListRow = 7;
constexpr int LastListRow = 23;
constexpr int LinesPerPage = 17;

// Where a prompt or the listing sends the user next.
enum class ListNext { AccountsMenu, ListingScreen, StartPrompt, TypePrompt, SavePrompt, Listed };

// Enter as the first key leaves the cursor one column right, as a typed answer would.
void StepPastCell(Screen& screen) { screen.Locate(screen.Row(), screen.Col() + 1); }

// Bounds the steps along a chain: without a loop, a chain cannot visit more records than the file
// holds.
int ChainLimit(shared::AccountsFile& accounts) {
  return accounts.File().RecordCount() + 1;
}

// One object serves a whole visit, which is how startRecord gets from a prompt to Walk. The other
// members refer to the caller's state, so the answers outlive this object.
struct Listing {
  Screen& screen;
  Korvat1State& state;
  ListingState& list;
  int startRecord = 0;

  shared::AccountsFile& accounts() { return state.accounts; }

  // Mode choice: A, G or T.
  ListNext ListingScreen() {
    screen.Clear();
    ShowMainBar(screen, 'U');
    ShowAccountsBar(screen, 'L');
    // StartPrompt sets this flag instead of showing the message itself, because the Clear above
    // would erase it. Resetting it here shows the message once.
    if (list.noGroupAccounts) {
      list.noGroupAccounts = false;
      AccountMessage(screen, state.accountsWork, "NO GROUP ACCOUNTS");
    }
    screen.Locate(ListMenuRow, 1);
    const console::ChoiceResult mode = console::ShowChoicePrompt(
        screen, "LIST BY ALPHABET (A)    GROUP ACCOUNTS (G)    TYPE (T): ", "AGTagt",
        list.listMode);
    if (mode.Escaped()) return ListNext::AccountsMenu;
    console::ClearRow(screen, console::MessageRow);
    list.listMode = mode.choice;
    if (mode.choice == 'T') return ListNext::TypePrompt;
    // The start code is blanked only when a mode is chosen; returning to StartPrompt after an
    // error or a listing offers the last one again.
    list.startCode = "    ";
    return ListNext::StartPrompt;
  }

  // The first account from `record` along the code chain that `wanted` accepts; 0 when the
  // chain ends first.
  template <typename Wanted>
  int FirstOnChain(int record, Wanted wanted) {
    shared::ChainGuard guard(accounts().Name(), ChainLimit(accounts()));
    while (record != 0) {
      guard.Step();
      const shared::AccountRecord account = accounts().ReadAccount(record);
      // The starting record itself is tested too, so it is returned when it already fits.
      if (wanted(account)) return record;
      record = account.nextByCode;
    }
    return 0;
  }

  // Scans by record number instead of along the chain, and stops at the first group found.
  bool AnyGroupAccount() {
    const int lastRecord = accounts().ReadHeader().lastRecord;
    for (int r = 2; r <= lastRecord; ++r)
      if (accounts().ReadAccount(r).groupMark == '*') return true;
    return false;
  }

  // Start code for A and G.
  ListNext StartPrompt() {
    console::ClearRow(screen, ListMenuRow);
    const bool groups = list.listMode == 'G';
    if (groups && !AnyGroupAccount()) {
      list.noGroupAccounts = true;
      return ListNext::ListingScreen;
    }
    screen.Locate(ListMenuRow, 1);
    screen.Print("LIST BY ");
    console::PrintReverse(screen, groups ? "GROUPS" : "ALPHABET");
    screen.Print(" START AT: ");
    // Edited as a copy, then upper-cased and stored, so the lookup and the messages use the same
    // spelling.
    std::string buffer = list.startCode;
    const console::ExitCode exitCode =
        console::EditFieldAt(screen, ListMenuRow, screen.Col(), buffer,
                             console::NavigationMode::RowFirst, console::CodeChars);
    console::UpperCaseText(buffer);
    list.startCode = buffer;
    if (exitCode == console::ExitEscape) return ListNext::AccountsMenu;

    // A blank code means the start of the alphabet, so no lookup is made.
    if (IsBlankText(list.startCode)) {
      startRecord = accounts().ReadHeader().firstByCode;
    } else {
      const shared::FindResult found = accounts().FindAccount(list.startCode);
      if (found.foundRecord == 0) {
        AccountMessage(screen, state.accountsWork,
                       "ERROR - NO ACCOUNTS AFTER " + q + list.startCode + q);
        return ListNext::StartPrompt;
      }
      startRecord = found.foundRecord;
    }
    // Only checks that a group exists at or after the start. startRecord stays as it was, since
    // Walk skips the accounts that are not groups.
    if (groups && FirstOnChain(startRecord, [](const shared::AccountRecord& account) {
                    return account.groupMark == '*';
                  }) == 0) {
      AccountMessage(screen, state.accountsWork,
                     "ERROR - NO GROUP ACCOUNTS AFTER " + q + list.startCode + q);
      return ListNext::StartPrompt;
    }
    return ListNext::SavePrompt;
  }

  // Type for T.
  ListNext TypePrompt() {
    list.listType = "  ";
    console::ClearRow(screen, ListMenuRow);
    screen.Print("LIST BY ");
    console::PrintReverse(screen, "TYPE");
    screen.Print(" CA NA CL NL OE RV EX CN : ");
    // The field column is taken from the cursor after the label, so it follows the label's length.
    const int fieldCol = screen.Col();
    std::string buffer = list.listType;
    const console::ExitCode exitCode =
        console::EditFieldAt(screen, ListMenuRow, fieldCol, buffer,
                             console::NavigationMode::RowFirst, console::LetterChars);
    if (exitCode == console::ExitEscape) return ListNext::AccountsMenu;
    console::UpperCaseText(buffer);
    list.listType = buffer;
    if (!shared::IsAccountType(list.listType)) {
      AccountMessage(screen, state.accountsWork, "ERROR - INVALID TYPE");
      return ListNext::TypePrompt;
    }
    screen.Locate(ListMenuRow, fieldCol);
    console::PrintReverse(screen, list.listType);

    // Searches from the head of the chain, so the record found is the first of its type and Walk
    // can start there without missing one.
    const int record = FirstOnChain(accounts().ReadHeader().firstByCode,
                                    [this](const shared::AccountRecord& account) {
                                      return account.type == list.listType;
                                    });
    if (record == 0) {
      AccountMessage(screen, state.accountsWork,
                     "ERROR - NO ACCOUNTS OF TYPE " + q + list.listType + q);
      return ListNext::TypePrompt;
    }
    startRecord = record;
    console::ClearRow(screen, console::MessageRow);
    // Replaces the list of types with the chosen one: two cells from column 14, then 30 blanks
    // over columns 16 to 45. That clears the old field too, before SavePrompt writes from column
    // 40.
    screen.Locate(ListMenuRow, 14);
    console::PrintReverse(screen, list.listType);
    screen.Print(std::string(30, ' '));
    return ListNext::SavePrompt;
  }

  ListNext SavePrompt() {
    console::ClearRow(screen, console::MessageRow);
    const bool byType = list.listMode == 'T';
    const int promptCol = 40;
    const int offset = byType ? 1 : 0;  // the type listing's prompt has a leading blank
    screen.Locate(ListMenuRow, promptCol);
    const console::ChoiceResult answer = console::ShowChoicePrompt(
        screen, byType ? " SAVE LISTING?   YES(Y)    NO(N): " : "SAVE LISTING?   YES(Y)    NO(N): ",
        "NYny\r", list.saveListing);
    if (answer.Escaped()) return ListNext::AccountsMenu;
    if (answer.choice == '@') StepPastCell(screen);
    // Any answer but Y is stored as N, '@' included.
    list.saveListing = answer.choice == 'Y' ? 'Y' : 'N';
    // Reprints the chosen option in reverse exactly over its place in the prompt. YES(Y) starts 16
    // characters in, at column 56, and NO(N) 26 in, at column 66; the type listing's leading blank
    // makes them 57 and 67.
    if (list.saveListing == 'Y')
      screen.Locate(ListMenuRow, promptCol + offset + 16);
    else
      screen.Locate(ListMenuRow, promptCol + offset + 26);
    console::PrintReverse(screen, list.saveListing == 'Y' ? "YES(Y)" : "NO(N)");
    screen.PrintAt(6, 1, AccountHeading);
    screen.Locate(FirstListRow, 1);
    if (list.saveListing == 'Y') {
      shared::PrintFile& file = state.accountsWork.listingFile;
      // Walk leaves the file open when it ends, so one from an earlier listing may still be open
      // here.
      if (file.IsOpen()) file.Close();
      file.Open(AccountsListingFileName);
      file.WriteLine("");
      file.WriteLine("");
      file.WriteLine(AccountHeading);
    }
    return ListNext::Listed;
  }

  // A page end before the next line; false when the listing stops (E or Esc).
  bool PageEnd(ListNext& next) {
    // After "continue without stopping" the question is skipped, but the cursor and line count
    // below are still reset, so pages keep overwriting rows 7 to 23.
    if (!list.noStopping) {
      screen.Locate(console::MessageRow, 1);
      const console::ChoiceResult answer = console::ShowChoicePrompt(
          screen, "  MORE (M)    END (E)    CONTINUE WITHOUT STOPPING (C): ", "MECmec\r");
      if (answer.Escaped()) {
        next = ListNext::AccountsMenu;
        return false;
      }
      if (answer.choice == '@') StepPastCell(screen);
      if (answer.choice == 'E') {
        console::ClearRow(screen, console::MessageRow);
        next = ListNext::ListingScreen;
        return false;
      }
      if (answer.choice == 'C') {
        screen.Locate(console::MessageRow, 25);
        console::PrintReverse(screen, " CONTINUE WITHOUT STOPPING (C)");
        list.noStopping = true;
      } else {
        screen.Locate(console::MessageRow, 2);
        console::PrintReverse(screen, " MORE (M)");
      }
    }
    // The next page is printed over the old one from the top; 17 lines from row 7 end at row 23.
    screen.Locate(FirstListRow, 1);
    list.linesOnPage = 0;
    return true;
  }

  // Prints one account's line, after a page end when the page is full.
  bool ListAccount(const shared::AccountRecord& account, ListNext& next) {
    // Asked before printing, not after, so a listing of exactly 17 lines never prompts; the 18th
    // line brings the first page end. False means the user stopped, with `next` already set.
    if (list.linesOnPage >= LinesPerPage && !PageEnd(next)) return false;
    const std::string line = ListingLine(accounts(), account);
    screen.Print(line);
    screen.NewLine();
    // The file gets the same text as the screen, without page breaks.
    if (list.saveListing == 'Y') state.accountsWork.listingFile.WriteLine(line);
    ++list.linesOnPage;
    return true;
  }

  // The walk along the code chain from the start record.
  ListNext Walk() {
    // Both are reset for each walk, so an earlier choice to continue without stopping does not
    // carry over.
    list.linesOnPage = 0;
    list.noStopping = false;
    ListNext next = ListNext::AccountsMenu;
    const int firstByCode = accounts().ReadHeader().firstByCode;
    shared::ChainGuard guard(accounts().Name(), ChainLimit(accounts()));
    int record = startRecord;
    while (record != 0) {
      guard.Step();
      const shared::AccountRecord account = accounts().ReadAccount(record);
      const bool skip = (list.listMode == 'T' && account.type != list.listType) ||
                        (list.listMode == 'G' && account.groupMark != '*');
      if (!skip) {
        if (!ListAccount(account, next)) return next;
        if (list.listMode == 'G') {
          // groupLink has two meanings: in a group account ('*') it is the number of members, in a
          // member ('#') the record number of its group.
          list.membersPending = account.groupLink;
          list.currentGroupRecord = record;
          // Members are sought from the head of the chain, because their codes may sort before the
          // group's own.
          list.memberScanRecord = firstByCode;
          // One guard covers all members of the group, since the scan resumes where it stopped and
          // so passes along the chain at most once.
          shared::ChainGuard memberGuard(accounts().Name(), ChainLimit(accounts()));
          while (list.membersPending > 0) {
            // The next member along the chain. A count larger than the members found (a
            // damaged file) ends at the chain's end; the listing goes on after the group.
            bool found = false;
            shared::AccountRecord member;
            while (list.memberScanRecord != 0) {
              memberGuard.Step();
              member = accounts().ReadAccount(list.memberScanRecord);
              // Advanced before the test, so the next round starts after this member. With a count
              // of 2 and members third and seventh on the chain, the first round stops at the
              // third and the second goes on from the fourth.
              list.memberScanRecord = member.nextByCode;
              if (member.groupMark == '#' && member.groupLink == list.currentGroupRecord) {
                found = true;
                break;
              }
            }
            if (!found) break;
            if (!ListAccount(member, next)) return next;
            --list.membersPending;
          }
        }
      }
      // Uses the outer account's link, so the member scan does not disturb the main walk.
      record = account.nextByCode;
    }
    // End of the listing: blank what is left of the page, back to the prompt of the mode.
    for (int row = screen.Row(); row <= LastListRow; ++row) console::ClearRow(screen, row);
    console::ClearRow(screen, console::MessageRow);
    // The prompt comes back in the same mode, so another start code or type can be listed at once.
    return list.listMode == 'T' ? ListNext::TypePrompt : ListNext::StartPrompt;
  }
};

}  // namespace

// Joins the fields without padding them, so they must arrive at full width: a 4-character code at
// column 2 and a 2-character type at column 9 put the description at column 14, as on the form.
std::string ListingLine(const shared::AccountsFile& accounts, const shared::AccountRecord& account) {
  const std::string group = ShownGroupCode(accounts, account);
  const std::string reference = ShownReferenceCode(accounts, account);
  return " " + account.code + "   " + account.type + "   " + account.description + "  " + group +
         "   " + reference;
}

// Each step hands back the next one, so errors and repeats are ordinary transitions here, not
// nested calls; AccountsMenu is the only way out of the loop.
void AccountListing(Screen& screen, Korvat1State& state) {
  Listing listing{screen, state, state.accountsWork.listing};
  ListNext next = ListNext::ListingScreen;
  for (;;) {
    switch (next) {
      case ListNext::AccountsMenu: return;
      case ListNext::ListingScreen: next = listing.ListingScreen(); break;
      case ListNext::StartPrompt: next = listing.StartPrompt(); break;
      case ListNext::TypePrompt: next = listing.TypePrompt(); break;
      case ListNext::SavePrompt: next = listing.SavePrompt(); break;
      case ListNext::Listed: next = listing.Walk(); break;
    }
  }
}

}  // namespace books
