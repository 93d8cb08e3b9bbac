// The journal menu: the hub of journal work, to which every Escape inside it returns.
#include "books/korvat1.h"
#include "books/menu_bars.h"
#include "books/screen_rows.h"
#include "console/choice.h"
#include "console/kit.h"

namespace books {

// Each pass redraws the screen, takes one choice and then follows the steps the screens hand back
// until one of them is JournalStep::Menu. Esc at the prompt is the only way out of the function.
void JournalMenu(console::Screen& screen, Korvat1State& state) {
  JournalState& work = state.journalWork;
  for (;;) {
    screen.Clear();
    ShowMainBar(screen, 'J');
    if (!work.pendingMessage.empty()) {
      console::ShowMessage(screen, work.pendingMessage);
      work.pendingMessage.clear();
    } else if (work.noEntriesFlag) {
      console::ShowMessageQuiet(screen, "NO ENTRIES TO MODIFY");
    }
    // Cleared even when a pending message was shown instead, so the notice cannot turn up late on
    // another pass.
    work.noEntriesFlag = false;

    screen.Locate(MenuRow, 1);
    console::ChoiceResult chosen =
        console::ShowChoicePrompt(screen, "  INSERT (I)    MODIFY (M): ", "IMim");
    if (chosen.Escaped()) return;

    JournalStep step;
    if (chosen.choice == 'I') {
      // The mode outlasts this choice: after a store, AfterStoring reads it to pick the next step.
      work.form.journalMode = 'I';
      step = JournalStep::NewEntry;
    } else {
      work.form.journalMode = 'M';
      ShowJournalBar(screen, 'M');
      step = JournalStep::Browse;
    }
    while (step != JournalStep::Menu) {
      step = step == JournalStep::NewEntry ? StartNewEntry(screen, state)
                                           : Browse(screen, state);
    }
  }
}

}  // namespace books
