// Start-up: the two data files must hold accounts and entries, or the run is refused.
#include "console/kit.h"
#include "reports/korvat2.h"
#include "reports/screen_rows.h"
#include "shared/invariants.h"
#include "shared/package.h"

namespace reports {

namespace {

// Opens a data file read-only (the reports never change a byte of it); false when it is
// missing.
template <typename DataFile>
bool OpenIfThere(DataFile& file, const char* name) {
  if (!shared::FileExists(name)) return false;
  file.Open(name, shared::RecordFile::Mode::ReadOnly);
  return true;
}

// Whether an open data file holds something to report on. One of 0 bytes is what an open that
// creates a missing file leaves behind: it is removed, so that the books program later sees
// it as missing. A header that counts no records is refused, and the file kept.
template <typename DataFile>
bool HasRecords(DataFile& file, const char* name) {
  if (!file.IsOpen()) return false;
  if (file.File().Length() == 0) {
    file.Close();
    shared::DeleteFile(name);
    return false;
  }
  if (file.ReadHeader().lastRecord == 0) {
    file.Close();
    return false;
  }
  return true;
}

}  // namespace

void ShowTitleLine(console::Screen& screen) {
  screen.SetColor(console::ColorPair::Normal);
  screen.Locate(TitleRow, 1);
  screen.Print(std::string("KORVAT2 v") + shared::PackageVersion + "        ");
  screen.SetColor(console::ColorPair::Reverse);
  screen.Print("FINANCIAL REPORTS");
  screen.SetColor(console::ColorPair::Normal);
  screen.NewLine();
}

void ShowRefusal(console::Screen& screen, const std::string& text) {
  screen.SetColor(console::ColorPair::Normal);
  screen.Clear();
  ShowTitleLine(screen);
  screen.Locate(console::MessageRow, 1);
  screen.SetColor(console::ColorPair::Bright);
  screen.Print(text);
  screen.Locate(console::MessageRow + 1, 1);
  screen.SetColor(console::ColorPair::Reverse);
  screen.Print("** BREAK **");
  screen.SetColor(console::ColorPair::Normal);
  screen.NewLine();
}

std::string OpenBooks(Korvat2State& state) {
  const bool accountsThere = OpenIfThere(state.accounts, shared::AccountsFileName);
  const bool journalThere = OpenIfThere(state.journal, shared::JournalFileName);
  // Nothing is printed from damaged books: the headers and lengths must allow every walk.
  if (accountsThere && journalThere) {
    const shared::BooksCheck check = shared::CheckBooks(
        state.accounts.File().Image(), state.journal.File().Image(), shared::CheckDepth::Opening);
    if (!check.problems.empty()) throw BooksDamaged(check.problems);
  }
  const bool haveAccounts = HasRecords(state.accounts, shared::AccountsFileName);
  const bool haveJournal = HasRecords(state.journal, shared::JournalFileName);
  // Without a journal its text is shown, whatever the accounts file holds.
  if (!haveJournal) return NoJournalText;
  if (!haveAccounts) return NoAccountsText;
  state.accountsHeader = state.accounts.ReadHeader();
  return "";
}

bool StartUp(console::Screen& screen, Korvat2State& state) {
  console::NoticeScreen(screen, shared::NoticeTitle(), shared::NoticeLines);
  const std::string refusal = OpenBooks(state);
  if (refusal.empty()) return true;
  ShowRefusal(screen, refusal);
  ShowStartMessages(screen, state, console::MessageRow + 2);
  return false;
}

}  // namespace reports
