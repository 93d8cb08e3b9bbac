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

void CloseRunFiles(Korvat2State& state) {
  state.prints.Abandon();
  state.closingJournal.Close();
  state.journal.Close();
  state.accounts.Close();
}

void EndRunEarly(Korvat2State& state, bool mayKeep) {
  state.prints.Abandon();
  const bool keep = mayKeep && state.keepWorkFiles == KeepWorkFiles::Yes;
  if (state.run) {
    const RunBefore before = *state.run;
    state.run.reset();
    UndoRun(before, !keep);
  } else {
    RemoveWorkFiles(state);
  }
  if (!keep) return;
  try {
    SaveWorkFiles(state);
  } catch (const shared::FileError&) {
    // Working files cut short would mislead whoever inspects them.
    for (const char* name : {ClosingJournalFileName, PostingFileName, AccountWorkFileName}) {
      try {
        shared::DeleteFile(name);
      } catch (const shared::FileError&) {
      }
    }
    throw;
  }
}

namespace {

// A damaged file or a failing disk: nothing half-made is left, the reason is shown from row 1.
int EndWithError(console::Screen& screen, Korvat2State& state,
                 const std::vector<std::string>& lines) {
  try {
    EndRunEarly(state, false);
  } catch (const shared::FileError&) {
    // The first error is the one the user needs to see; what could not be undone now is
    // undone when the program is started again.
  }
  CloseRunFiles(state);
  screen.SetColor(console::ColorPair::Normal);
  screen.Clear();
  screen.Locate(1, 1);
  for (const std::string& line : lines) {
    if (screen.Row() >= console::ScreenRows) break;
    screen.Print(line);
    screen.NewLine();
  }
  ShowStartMessages(screen, state, screen.Row() + 1);
  screen.Present();
  return 1;
}

int EndWithError(console::Screen& screen, Korvat2State& state, const std::string& text) {
  return EndWithError(screen, state, std::vector<std::string>{text});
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

void ShowStartMessages(console::Screen& screen, Korvat2State& state, int row) {
  for (const std::string& line : state.startMessages) {
    if (row > console::ScreenRows) break;
    console::PrintBrightAt(screen, row++, 1, line);
  }
  state.startMessages.clear();
}

int RunKorvat2(console::Screen& screen, const RunSetup& setup) {
  Korvat2State state;
  state.startMessages = setup.undone;
  state.keyboard = setup.keyboard;
  try {
    // A report run that was killed is undone before anything else.
    if (const std::optional<std::string> line = RepairInterruptedRun())
      state.startMessages.push_back(*line);
    const int status = Run(screen, state);
    CloseRunFiles(state);
    screen.Present();
    return status;
  } catch (const console::ProgramEnd& end) {
    try {
      EndRunEarly(state, end.afterBreak);
      CloseRunFiles(state);
    } catch (const shared::FileError& error) {
      return EndWithError(screen, state, error.what());
    }
    screen.Present();
    return 0;
  } catch (const BooksDamaged& damaged) {
    return EndWithError(screen, state, damaged.problems);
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
