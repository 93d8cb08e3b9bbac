// korvat1's title and menu bars, printed in segments of the normal and the reverse colours.
#include "books/menu_bars.h"

#include "books/screen_rows.h"
#include "console/choice.h"
#include "console/kit.h"
#include "shared/package.h"

namespace books {

namespace {

using console::PrintSegments;
using console::Screen;

// Each bar is a list of pieces that PrintSegments prints in turn, the first in normal colours, the
// next in reverse, and so on. The Show functions fold the choice to a capital and pick the list in
// which the chosen label and the closing letter fall on reverse turns; an unknown letter gives the
// plain line. ShowMainBar prints where the cursor stands, while the other three place it
// themselves.
char Capital(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Shared by the prompt and the bar, so that the options start in the same column in both.
std::string MainMenuLead() { return ProgramTitle() + "        MAIN MENU-"; }

}  // namespace

std::string ProgramTitle() { return std::string("KORVAT1 v") + shared::PackageVersion; }

std::string MainMenuPrompt() {
  return MainMenuLead() + "JOURNAL ENTRIES (J)    UPDATE ACCOUNTS (U): ";
}

void ShowMainBar(Screen& screen, char choice) {
  const std::string lead = MainMenuLead();
  switch (Capital(choice)) {
    case 'J':
      PrintSegments(screen, {lead, "JOURNAL ENTRIES (J)", "    UPDATE ACCOUNTS (U): ", "J"});
      break;
    case 'U':
      PrintSegments(screen, {lead + "JOURNAL ENTRIES (J)    ", "UPDATE ACCOUNTS (U)", ": ", "U"});
      break;
    default:  // no choice made: the menu line without a highlight
      PrintSegments(screen, {MainMenuPrompt()});
      break;
  }
}

void ShowJournalBar(Screen& screen, char choice) {
  // Column 3 matches the prompt in JournalMenu, which starts at column 1 with two blanks.
  screen.Locate(MenuRow, 3);
  switch (Capital(choice)) {
    case 'I':
      // The empty piece uses up the normal turn, so that the label at the very start comes out in
      // reverse.
      PrintSegments(screen, {"", "INSERT (I)", "    MODIFY (M): ", "I"});
      break;
    case 'M':
      // The fourth blank between the options sits inside the highlighted piece; three and one keep
      // the label in the same column as in the plain bar.
      PrintSegments(screen, {"INSERT (I)   ", " MODIFY (M)", ": ", "M"});
      break;
    default:
      PrintSegments(screen, {"INSERT (I)    MODIFY (M): "});
      break;
  }
}

void ShowAccountsBar(Screen& screen, char choice) {
  screen.Locate(MenuRow, 3);
  switch (Capital(choice)) {
    case 'A':
      PrintSegments(screen, {"", "ADD (A)", "    MODIFY (M)    LIST (L): ", "A"});
      break;
    case 'M':
      PrintSegments(screen, {"ADD (A)   ", " MODIFY (M)", "    LIST (L): ", "M"});
      break;
    case 'L':
      PrintSegments(screen, {"ADD (A)    MODIFY (M)    ", "LIST (L)", ": ", "L"});
      break;
    default:
      PrintSegments(screen, {"ADD (A)    MODIFY (M)    LIST (L): "});
      break;
  }
}

void ShowRecurrenceBar(Screen& screen, char choice) {
  // Same row, column and wording as the prompt in RecurrenceMenu, so the bar covers it exactly. A
  // change to one text needs the same change in the other.
  screen.Locate(console::MessageRow, 1);
  switch (Capital(choice)) {
    case 'I':
      PrintSegments(screen, {"", "INSERT (I)",
                             "    MONTHLY (M)    WEEKLY (W)    REVERSE (R): ", "I"});
      break;
    case 'M':
      PrintSegments(screen, {"INSERT (I)    ", "MONTHLY (M)",
                             "    WEEKLY (W)    REVERSE (R): ", "M"});
      break;
    case 'W':
      PrintSegments(screen, {"INSERT (I)    MONTHLY (M)    ", "WEEKLY (W)",
                             "    REVERSE (R): ", "W"});
      break;
    case 'R':
      PrintSegments(screen, {"INSERT (I)    MONTHLY (M)    WEEKLY (W)    ", "REVERSE (R)",
                             ": ", "R"});
      break;
    default:
      PrintSegments(screen, {"INSERT (I)    MONTHLY (M)    WEEKLY (W)    REVERSE (R): "});
      break;
  }
}

}  // namespace books
