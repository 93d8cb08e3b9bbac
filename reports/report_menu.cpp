// The report menu: reports are picked one by one and confirmed with Enter, or all at once.
#include "console/choice.h"
#include "console/kit.h"
#include "reports/korvat2.h"
#include "reports/parameter_checks.h"
#include "reports/screen_rows.h"

namespace reports {

namespace {

// The colour goes back to Normal before the text after the item, so the highlight ends with the
// item's name and the gap stays plain.
void PrintItem(console::Screen& screen, const char* text, bool chosen, const char* after) {
  screen.SetColor(chosen ? console::ColorPair::Reverse : console::ColorPair::Normal);
  screen.Print(text);
  screen.SetColor(console::ColorPair::Normal);
  screen.Print(after);
}

bool AllFour(const ReportSelection& s) { return s.journal && s.balance && s.income && s.ledger; }
bool AnyOne(const ReportSelection& s) { return s.journal || s.balance || s.income || s.ledger; }

}  // namespace

void ShowReportMenuLine(console::Screen& screen, const ReportSelection& selection) {
  screen.Locate(MenuRow, 2);
  PrintItem(screen, "JOURNAL (J)", selection.journal, "    ");
  PrintItem(screen, "BALANCE (B)", selection.balance, "    ");
  PrintItem(screen, "INCOME (I)", selection.income, "    ");
  PrintItem(screen, "LEDGER (L)", selection.ledger, "    ");
  PrintItem(screen, "ALL (A)", selection.all, ": ");
}

// Returns true with at least one report selected, or false when MenuRefusal gives a reason. The
// selection is emptied first, so a refused menu leaves no picks from an earlier visit.
bool ReportMenu(console::Screen& screen, Korvat2State& state) {
  state.selection = ReportSelection{};
  if (const std::string refusal = MenuRefusal(state); !refusal.empty()) {
    ShowRefusal(screen, refusal);
    ShowStartMessages(screen, state, console::MessageRow + 2);
    return false;
  }

  screen.SetColor(console::ColorPair::Normal);
  screen.Clear();
  ShowTitleLine(screen);
  if (!state.startMessages.empty()) {
    ShowStartMessages(screen, state, console::MessageRow);
    screen.SetColor(console::ColorPair::Normal);
  }
  ReportSelection& selection = state.selection;
  char choice = 0;
  for (;;) {
    // Redrawn before the two exits are tested, so the last pick shows highlighted even when it
    // ends the menu.
    ShowReportMenuLine(screen, selection);
    if (selection.all) return true;
    // Confirming with nothing picked does not leave: AnyOne is false and the prompt comes again.
    if (choice == '@' && AnyOne(selection)) return true;
    // The answer cell follows the menu line.
    const console::ChoiceResult result =
        console::ShowChoicePrompt(screen, "", "JBILAjbila\r", choice);
    if (result.Escaped()) console::EndProgram(screen, false);
    choice = result.choice;
    switch (choice) {
      case 'A':
        // Sets only the four reports; selection.all follows from them below.
        selection.journal = selection.balance = selection.income = selection.ledger = true;
        break;
      case 'J': selection.journal = true; break;
      case 'B': selection.balance = true; break;
      case 'I': selection.income = true; break;
      case 'L': selection.ledger = true; break;
      default: break;
    }
    // Picking the fourth report singly counts as ALL: after J, B and I, an L sets all, and the
    // next turn returns without waiting for a confirmation.
    if (AllFour(selection)) selection.all = true;
  }
}

}  // namespace reports
