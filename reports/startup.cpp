// Start-up: the two data files must hold accounts and entries, or the run is refused.
#include "console/kit.h"
#include "reports/korvat2.h"
#include "reports/screen_rows.h"
#include "shared/package.h"

namespace reports {

namespace {

// Whether a data file has something in it. A missing file is only noted; an empty one is
// removed so that the books program later sees it as missing. A file that is not empty is
// opened read-only (the reports never change a byte of it); when its header counts no
// records it is damaged, and is refused but kept.
template <typename DataFile, typename Header>
bool OpenDataFile(DataFile& file, const char* name, Header& header) {
  if (!shared::FileExists(name)) return false;
  if (shared::FileLength(name) == 0) {
    shared::DeleteFile(name);
    return false;
  }
  file.Open(name, shared::RecordFile::Mode::ReadOnly);
  header = file.ReadHeader();
  if (header.lastRecord == 0) {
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

bool StartUp(console::Screen& screen, Korvat2State& state) {
  console::NoticeScreen(screen, shared::NoticeTitle(), shared::NoticeLines);
  shared::AccountsHeader accountsHeader;
  shared::JournalHeader journalHeader;
  const bool haveAccounts =
      OpenDataFile(state.accounts, shared::AccountsFileName, accountsHeader);
  const bool haveJournal = OpenDataFile(state.journal, shared::JournalFileName, journalHeader);
  // Without a journal its text is shown, whatever the accounts file holds.
  if (!haveJournal) {
    ShowRefusal(screen, NoJournalText);
    return false;
  }
  if (!haveAccounts) {
    ShowRefusal(screen, NoAccountsText);
    return false;
  }
  state.accountsHeader = accountsHeader;
  return true;
}

}  // namespace reports
