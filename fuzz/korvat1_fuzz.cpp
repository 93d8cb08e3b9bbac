// KORVAT1 browsing over any books: the journal menu, MODIFY, steps forward and backward and a
// find by date, then Esc to the end. The run ends with status 0 or 1 (or waits for a key the
// script does not have), and browsing sound books with entries changes no byte of them and
// ends on the last Esc.
#include <cstddef>
#include <cstdint>
#include <string>

#include "books/korvat1.h"
#include "console/screen.h"
#include "console/test_console.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"
#include "shared/accounts.h"
#include "shared/journal.h"
#include "tools/book_check.h"

namespace fuzz {

namespace {

// Browse keys after "MODIFY"; each ends back on the browse screen.
constexpr const char* Browses[] = {
    "F\r\rB\r\rD\r03/15/80\r",
    "B\r999\rF\r3\rF\r999\rD\r12/31/99\r",
    "D\r01/01/00\rF\r0\rB\r1\r",
    "b\r2\rf\r\rd\r02/30/80\rd\r\x1b",
};

// Sound books with at least one entry to browse.
bool Sound() {
  try {
    const shared::BooksCheck report = tools::CheckBookFiles(".");
    return report.problems.empty() && report.entryCount > 0;
  } catch (const shared::FileError&) {
    return false;
  }
}

}  // namespace

void FuzzKorvat1(const std::uint8_t* data, std::size_t size) {
  const SplitInput input = Split(data, size, 2);
  InWorkDir dir;
  WriteFiles(input, {shared::AccountsFileName, shared::JournalFileName});
  const bool sound = Sound();

  console::TestConsole con;
  con.SetPollTakesKeys(false);
  // Notice, JOURNAL, MODIFY, browsing, then Esc from the browse screen, the journal menu and
  // the main menu.
  con.Type(std::string(" J\rM\r") + Browses[input.options >> 6] + "\x1b\x1b\x1b");
  console::Screen screen(con);
  const auto [status, waiting] = RunWholeProgram([&] { return books::RunKorvat1(screen); });
  if (sound) {
    RequireUnchanged(shared::AccountsFileName, input.files[0]);
    RequireUnchanged(shared::JournalFileName, input.files[1]);
    Require(!waiting && status == 0, "browsing sound books did not end with Esc: " +
                                         screen.RowText(1) + " | " + screen.RowText(4));
  }
}

}  // namespace fuzz

KORVAT_FUZZ_ENTRY(fuzz::FuzzKorvat1)
