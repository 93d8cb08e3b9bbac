// The keyboard check made once per entry and once per account during production.
#include "console/kit.h"
#include "reports/korvat2.h"

namespace reports {

void PollKeyboard(console::Screen& screen, Korvat2State& state) {
  console::Key key;
  if (!screen.PollKey(key)) return;
  if (!key.extended && key.code == console::keys::CtrlC) console::EndProgram(screen, true);
  // Any other key only drives keepWorkFiles: an extended key keeps the working files at once,
  // the two-key sequence keeps them once both keys have come, in their order.
  if (key.extended ||
      (state.keepWorkFiles == KeepWorkFiles::No && key.code == KeepFilesFirstKey)) {
    state.keepWorkFiles = KeepWorkFiles::FirstKeyTyped;
  }
  if (key.extended ||
      (state.keepWorkFiles == KeepWorkFiles::FirstKeyTyped && key.code == KeepFilesSecondKey)) {
    state.keepWorkFiles = KeepWorkFiles::Yes;
  }
}

}  // namespace reports
