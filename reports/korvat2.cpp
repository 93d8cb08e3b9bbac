// KORVAT2: start-up, menu and parameters, one production run, and every way out.
#include <exception>
#include <stdexcept>

#include "console/kit.h"
#include "reports/korvat2.h"
#include "shared/mbf.h"

namespace reports {

void RemoveWorkFiles(Korvat2State& state) {
  if (state.keepWorkFiles == KeepWorkFiles::Yes) return;
  state.closingJournal.Close();
  state.postings.Close();
  state.accountWork.Close();
  shared::DeleteFile(ClosingJournalFileName);
  shared::DeleteFile(PostingFileName);
  shared::DeleteFile(AccountWorkFileName);
}

namespace {

void CloseFiles(Korvat2State& state) {
  state.journalPrint.Close();
  state.closingJournal.Close();
  state.journal.Close();
  state.accounts.Close();
}

// A damaged file or a failing disk: nothing half-made is left, the reason is shown on row 1.
int EndWithError(console::Screen& screen, Korvat2State& state, const std::string& text) {
  try {
    CloseFiles(state);
    RemoveWorkFiles(state);
  } catch (const shared::FileError&) {
    // The first error is the one the user needs to see.
  }
  screen.SetColor(console::ColorPair::Normal);
  screen.Clear();
  screen.Locate(1, 1);
  screen.Print(text);
  screen.NewLine();
  screen.Present();
  return 1;
}

int Run(console::Screen& screen, Korvat2State& state) {
  if (!StartUp(screen, state)) return 0;
  for (;;) {
    if (!ReportMenu(screen, state)) return 0;
    if (ParameterScreen(screen, state)) break;
  }
  ProductionRun(screen, state);
  return 0;
}

}  // namespace

int RunKorvat2(console::Screen& screen) {
  Korvat2State state;
  try {
    const int status = Run(screen, state);
    CloseFiles(state);
    screen.Present();
    return status;
  } catch (const console::ProgramEnd&) {
    try {
      CloseFiles(state);
      RemoveWorkFiles(state);
    } catch (const shared::FileError& error) {
      return EndWithError(screen, state, error.what());
    }
    screen.Present();
    return 0;
  } catch (const shared::FileError& error) {
    return EndWithError(screen, state, error.what());
  } catch (const shared::MbfRangeError& error) {
    return EndWithError(screen, state, error.what());
  } catch (const std::runtime_error&) {
    // No part of this program raises any other: the test console does, when a screen test's
    // key script has run out, and the test needs to see it.
    throw;
  } catch (const std::exception& error) {
    return EndWithError(screen, state, error.what());
  }
}

}  // namespace reports
