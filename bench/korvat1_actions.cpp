// The actions of korvat1 on the program's own screens and lookups, timed by Google Benchmark.
#include "bench/korvat1_actions.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "books/account_screens.h"
#include "books/journal_state.h"
#include "books/korvat1.h"
#include "console/screen.h"
#include "console/test_console.h"
#include "shared/accounts.h"
#include "shared/journal.h"

namespace bench {

namespace {

using console::ExtKey;
namespace keys = console::keys;

// Entries the browse benchmark steps back over in one iteration.
constexpr int BrowseMoves = 16;
// A two-line entry without comments takes a header and two line records.
constexpr int EntryRecords = 3;
constexpr int SeriesCopies = 12;

std::string Trimmed(std::string code) {
  code.erase(code.find_last_not_of(' ') + 1);
  return code;
}

// What the actions need of one book, found once.
struct ActionBook {
  std::string dir;
  PristineFile accounts, journal;
  std::string debitCode = "RETE", creditCode;  // two accounts an entry may name
  std::string findCode;    // the account at the last record: the last a scan of the file meets
  std::string addCode;     // a free code in the middle of the code chain
  std::string renameFrom;  // a plain account in the first quarter of the chain
  std::string renameTo;    // a free code at the end of the chain
};

bool Free(const shared::AccountsFile& accounts, const std::string& code) {
  return accounts.FindAccountByScan(shared::PadCode(code)) == 0;
}

// The first free code of the candidates `make(i)` gives for i = 0, 1, ...
std::string FirstFree(const shared::AccountsFile& accounts,
                      const std::function<std::string(int)>& make, int count) {
  for (int i = 0; i < count; ++i) {
    const std::string code = make(i);
    if (Free(accounts, code)) return code;
  }
  throw std::runtime_error("no free account code found");
}

std::shared_ptr<ActionBook> Prepare(const Book& book) {
  auto b = std::make_shared<ActionBook>();
  b->dir = book.dir;
  b->accounts = Keep(book.dir + "/" + shared::AccountsFileName);
  b->journal = Keep(book.dir + "/" + shared::JournalFileName);

  shared::AccountsFile accounts;
  accounts.Open(book.dir + "/" + shared::AccountsFileName, shared::RecordFile::Mode::ReadOnly);
  const int lastRecord = accounts.ReadHeader().lastRecord;
  if (lastRecord >= shared::MaxRecordNumber)
    throw std::runtime_error(book.dir + ": the chart is full, no account can be added");
  b->findCode = accounts.ReadAccount(lastRecord).code;
  for (int r = lastRecord; r >= 2 && b->creditCode.empty(); --r) {
    const shared::AccountRecord a = accounts.ReadAccount(r);
    if (a.groupMark != '*' && a.code != "RETE") b->creditCode = Trimmed(a.code);
  }

  const std::vector<int> chain = accounts.ChainOrder();
  for (std::size_t i = chain.size() / 4; i < chain.size() && b->renameFrom.empty(); ++i) {
    const shared::AccountRecord a = accounts.ReadAccount(chain[i]);
    if (a.groupMark == ' ' && a.referenceLink == 0 && a.type != "CN" && a.code != "RETE")
      b->renameFrom = Trimmed(a.code);
  }
  static const std::string Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const std::string middle = Trimmed(accounts.ReadAccount(chain[chain.size() / 2]).code);
  const std::string stem = middle.substr(0, std::min<std::size_t>(middle.size(), 3));
  b->addCode = FirstFree(
      accounts, [&](int i) { return stem + Alphabet[static_cast<std::size_t>(i)]; },
      static_cast<int>(Alphabet.size()));
  // Codes of digits sort after every letter: "9999", "9998", ... are at the end of the chain.
  b->renameTo = FirstFree(accounts, [](int i) { return std::to_string(9999 - i); }, 9000);

  shared::JournalFile journal;
  journal.Open(book.dir + "/" + shared::JournalFileName, shared::RecordFile::Mode::ReadOnly);
  const int free = shared::MaxRecordNumber - journal.ReadHeader().lastRecord;
  if (free < SeriesCopies * EntryRecords)
    throw std::runtime_error(book.dir + ": the journal has no room for a series of 12");
  if (b->renameFrom.empty() || b->creditCode.empty())
    throw std::runtime_error(book.dir + ": the chart has no plain account to work on");
  return b;
}

// The program's state on the book, as after the restart point: both files freshly opened.
struct Session {
  console::TestConsole idle;  // the restart point asks nothing of books that exist
  console::Screen idleScreen{idle};
  books::Korvat1State state;
};

// Puts the files back as they were and opens them again; the chart's lookups are made once,
// so that each timed action finds the program as it is after its first lookup.
void Reenter(const ActionBook& book, Session& session) {
  session.state.accounts.Close();
  session.state.journal.Close();
  Restore(book.accounts);
  Restore(book.journal);
  books::RestartToMainMenu(session.idleScreen, session.state);
  session.state.accounts.FindAccountByScan("RETE");
  session.state.accounts.FindAccount("RETE");
}

// The validated entry form of a two-line entry of 12.34 dated `date`.
void FillEntry(const ActionBook& book, books::EntryForm& form, const std::string& date) {
  form = books::EntryForm{};
  form.journalMode = 'I';
  form.entryDate = date;
  form.shownLines = 2;
  form.shownComments = 1;
  form.Line(1).account = shared::PadCode(book.debitCode);
  form.Line(1).side = "D";
  form.Line(2).account = shared::PadCode(book.creditCode);
  form.Line(2).side = "C";
  for (int n : {1, 2}) {
    form.Line(n).amount = "12.34      ";
  }
}

// One benchmark: `prepare` sets the keys and the state (untimed), `act` is timed on a fresh
// test console, `check` says what went wrong (empty when nothing did), `reenter` puts the
// books back after each iteration.
struct Steps {
  std::function<void(Session&, console::TestConsole&)> prepare;
  std::function<void(Session&, console::Screen&)> act;
  std::function<std::string(Session&)> check;
  bool reenter = true;
};

void RunAction(benchmark::State& st, const ActionBook& book, const Steps& steps) {
  if (chdir(book.dir.c_str()) != 0) {
    st.SkipWithError(("cannot enter " + book.dir).c_str());
    return;
  }
  auto session = std::make_unique<Session>();
  try {
    Reenter(book, *session);
    for (auto _ : st) {
      st.PauseTiming();
      auto con = std::make_unique<console::TestConsole>();
      con->SetPollTakesKeys(false);
      steps.prepare(*session, *con);
      console::Screen screen(*con);
      st.ResumeTiming();
      steps.act(*session, screen);
      st.PauseTiming();
      const std::string fault = steps.check(*session);
      if (!fault.empty()) {
        st.SkipWithError(fault.c_str());
        break;
      }
      if (steps.reenter) Reenter(book, *session);
      st.ResumeTiming();
    }
  } catch (const console::ProgramEnd&) {
    st.SkipWithError("the program ended");
  } catch (const std::exception& error) {
    st.SkipWithError(error.what());
  }
  // The next benchmark starts from the book as it was made.
  session.reset();
  Restore(book.accounts);
  Restore(book.journal);
}

Steps StoreEntry(const ActionBook& book, const std::string& date) {
  auto before = std::make_shared<int>(0);
  Steps s;
  s.prepare = [&book, date, before](Session& session, console::TestConsole& con) {
    FillEntry(book, session.state.journalWork.form, date);
    *before = session.state.journal.ReadHeader().lastRecord;
    con.Type("I\r");
  };
  s.act = [](Session& session, console::Screen& screen) {
    books::EditEntry(screen, session.state, books::FormPos{books::FormField::Finish, 0});
  };
  s.check = [before](Session& session) -> std::string {
    return session.state.journal.ReadHeader().lastRecord == *before + EntryRecords
               ? ""
               : "the entry was not stored";
  };
  return s;
}

Steps StoreSeries(const ActionBook& book) {
  auto before = std::make_shared<int>(0);
  Steps s;
  s.prepare = [&book, before](Session& session, console::TestConsole& con) {
    FillEntry(book, session.state.journalWork.form, "01/15/85");
    *before = session.state.journal.ReadHeader().lastRecord;
    con.Type("M\r01/15/85\r12/15/85\r");
  };
  s.act = [](Session& session, console::Screen& screen) {
    books::EditEntry(screen, session.state, books::FormPos{books::FormField::Finish, 0});
  };
  s.check = [before](Session& session) -> std::string {
    return session.state.journal.ReadHeader().lastRecord == *before + SeriesCopies * EntryRecords
               ? ""
               : "the series of 12 was not stored";
  };
  return s;
}

Steps AddAccount(const ActionBook& book) {
  Steps s;
  s.prepare = [&book](Session&, console::TestConsole& con) {
    con.Type(book.addCode + "\tCA\tBENCH ACCOUNT").Press(ExtKey(keys::F10)).Type("\x1b");
  };
  s.act = [](Session& session, console::Screen& screen) {
    books::AccountForm(screen, session.state, books::FormMode::Add);
  };
  s.check = [&book](Session& session) -> std::string {
    return Free(session.state.accounts, book.addCode) ? "the account was not added" : "";
  };
  return s;
}

Steps RenameAccount(const ActionBook& book) {
  Steps s;
  s.prepare = [&book](Session&, console::TestConsole& con) {
    // The code loads the account; Shift-Tab goes back to the code, which is typed over.
    con.Type(book.renameFrom + "\t").Press(ExtKey(keys::ShiftTab)).Type(book.renameTo);
    con.Press(ExtKey(keys::F10)).Type("\x1b");
  };
  s.act = [](Session& session, console::Screen& screen) {
    books::AccountForm(screen, session.state, books::FormMode::Modify);
  };
  s.check = [&book](Session& session) -> std::string {
    return Free(session.state.accounts, book.renameTo) ? "the account was not renamed" : "";
  };
  return s;
}

// The first lookup after the files are opened (as after every return to the main menu): it
// pays for whatever the chart's lookups build.
Steps FindAccount(const ActionBook& book) {
  auto found = std::make_shared<int>(0);
  Steps s;
  s.prepare = [](Session& session, console::TestConsole&) {
    session.state.accounts.Close();
    session.state.accounts.Open();
  };
  s.act = [&book, found](Session& session, console::Screen&) {
    *found = session.state.accounts.FindAccountByScan(book.findCode);
    benchmark::DoNotOptimize(*found);
  };
  s.check = [found](Session&) -> std::string { return *found != 0 ? "" : "the account was not found"; };
  s.reenter = false;
  return s;
}

Steps BrowseBack() {
  auto expected = std::make_shared<int>(0);
  Steps s;
  s.prepare = [expected](Session& session, console::TestConsole& con) {
    books::JournalState& work = session.state.journalWork;
    const std::vector<int> order = session.state.journal.DateOrder();
    work.currentEntry = order.back();
    work.form.journalMode = 'M';
    *expected = order[order.size() - 1 - BrowseMoves];
    // BACKWARD, confirmed, then the skip count left blank: one entry back.
    for (int i = 0; i < BrowseMoves; ++i) con.Type("B\r\r");
    con.Type("\x1b");
  };
  s.act = [](Session& session, console::Screen& screen) { books::Browse(screen, session.state); };
  s.check = [expected](Session& session) -> std::string {
    return session.state.journalWork.currentEntry == *expected ? "" : "the browse did not move";
  };
  s.reenter = false;
  return s;
}

}  // namespace

const std::vector<ActionInfo>& Korvat1Actions() {
  static const std::vector<ActionInfo> actions = {
      {"store_entry_end", "store an entry at the end of the date chain", 1},
      {"store_entry_start", "store an entry at the start of the date chain", 1},
      {"store_monthly_series_12", "store a monthly series of 12", 1},
      {"add_account", "add an account", 1},
      {"modify_account_rename", "modify an account (a rename that moves it in the chain)", 1},
      {"find_account", "find an account (first lookup after the files are opened)", 1},
      {"browse_move", "browse: one entry back", BrowseMoves},
  };
  return actions;
}

void RegisterKorvat1Actions(const Book& book, int iterations, int repetitions) {
  const std::shared_ptr<ActionBook> b = Prepare(book);
  const auto add = [&](const std::string& name, Steps steps) {
    const std::string full = name + "/" + book.shape.label;
    benchmark::RegisterBenchmark(full.c_str(),
                                 [b, steps](benchmark::State& st) { RunAction(st, *b, steps); })
        ->Iterations(iterations)
        ->Repetitions(repetitions)
        ->ReportAggregatesOnly(repetitions > 1)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
  };
  add("store_entry_end", StoreEntry(*b, "12/31/99"));
  add("store_entry_start", StoreEntry(*b, "12/31/79"));
  add("store_monthly_series_12", StoreSeries(*b));
  add("add_account", AddAccount(*b));
  add("modify_account_rename", RenameAccount(*b));
  add("find_account", FindAccount(*b));
  add("browse_move", BrowseBack());
}

}  // namespace bench
