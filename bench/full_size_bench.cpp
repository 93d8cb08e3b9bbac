// How fast the shared data layer and a whole KORVAT2 run are at full file size: a chart of
// 32,766 accounts and a journal filled to within a few entries of its last record, both made
// by the book generator in a temporary directory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/screen.h"
#include "console/test_console.h"
#include "reports/korvat2.h"
#include "shared/accounts.h"
#include "shared/journal.h"
#include "tools/genbook.h"

namespace {

// The full book, made once and shared by every benchmark; the working directory is its
// directory for the whole program.
struct FullBook {
  std::filesystem::path dir;
  tools::GenbookResult made;
  std::string lastCode;  // the code at the end of the chain

  FullBook() {
    char pattern[] = "/tmp/korvat-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    dir = pattern;
    // A first book tells how many entries fill the journal; the book kept has a few fewer,
    // so that one more entry always fits.
    tools::GenbookOptions options;
    options.accounts = tools::MaxGeneratedAccounts;
    options.entries = shared::MaxRecordNumber;
    options.seed = 1;
    options.dir = (dir / "probe").string();
    std::filesystem::create_directory(options.dir);
    const int fitted = tools::GenerateBook(options).entries;
    std::filesystem::remove_all(options.dir);
    options.dir = dir.string();
    options.entries = fitted - 8;
    made = tools::GenerateBook(options);
    std::filesystem::current_path(dir);
    shared::AccountsFile accounts;
    accounts.Open(shared::AccountsFileName, shared::RecordFile::Mode::ReadOnly);
    lastCode = accounts.ReadAccount(accounts.ChainOrder().back()).code;
  }
  ~FullBook() {
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
  }
};

FullBook& Book() {
  static FullBook book;
  return book;
}

void BM_FindAccountAtTheEndOfTheChain(benchmark::State& state) {
  Book();
  shared::AccountsFile accounts;
  accounts.Open(shared::AccountsFileName, shared::RecordFile::Mode::ReadOnly);
  const std::string key = Book().lastCode;
  for (auto _ : state) {
    shared::FindResult found = accounts.FindAccount(key);
    benchmark::DoNotOptimize(found);
  }
  state.counters["accounts"] = accounts.ReadHeader().lastRecord - 1;
}
BENCHMARK(BM_FindAccountAtTheEndOfTheChain)->Unit(benchmark::kMillisecond);

// Stores one two-line entry and then puts the journal back as it was: the header, the
// entries at both ends of the date chain and the file length.
void StoreAndUndo(benchmark::State& state, double date, shared::SearchMode mode) {
  Book();
  shared::JournalFile journal;
  journal.Open();
  const shared::JournalHeader header = journal.ReadHeader();
  const long long length = journal.File().Length();
  const shared::Bytes headerBytes = journal.File().Read(1);
  const shared::Bytes firstBytes = journal.File().Read(header.firstEntry);
  const shared::Bytes lastBytes = journal.File().Read(header.lastEntry);
  shared::StoreInput input;
  input.date = date;
  input.lines = {{3, 'D', "12.34", ""}, {4, 'C', "12.34", ""}};
  input.lineCount = 2;
  input.debitCount = 1;
  input.creditCount = 1;
  input.mode = mode;
  for (auto _ : state) {
    // MF starts at the entry stored last; the other modes do not read it.
    int lastStored = header.lastEntry;
    benchmark::DoNotOptimize(journal.StoreEntry(input, lastStored));
    state.PauseTiming();
    journal.File().Write(1, headerBytes);
    journal.File().Write(header.firstEntry, firstBytes);
    journal.File().Write(header.lastEntry, lastBytes);
    std::filesystem::resize_file(shared::JournalFileName, static_cast<std::uintmax_t>(length));
    state.ResumeTiming();
  }
  state.counters["records"] = header.lastRecord;
}

// LB: a date after every entry, found from the end of the chain.
void BM_StoreEntryLBAtTheEnd(benchmark::State& state) {
  StoreAndUndo(state, 991231, shared::SearchMode::LB);
}
BENCHMARK(BM_StoreEntryLBAtTheEnd)->Unit(benchmark::kMicrosecond);

// FF: a date before every entry, found from the start of the chain.
void BM_StoreEntryFFAtTheStart(benchmark::State& state) {
  StoreAndUndo(state, 791231, shared::SearchMode::FF);
}
BENCHMARK(BM_StoreEntryFFAtTheStart)->Unit(benchmark::kMicrosecond);

// A whole run with every report over the whole journal, closing and the next period's
// starting values included; the print files of the previous run are removed first.
void BM_Korvat2AllReports(benchmark::State& state) {
  Book();
  for (auto _ : state) {
    state.PauseTiming();
    for (const char* name : {"JOURNAL.PRT", "INCOME.PRT", "BALANCE.PRT", "LEDGER.PRT"}) {
      shared::DeleteFile(name);
    }
    console::TestConsole con;
    // The notice screen's flush of waiting keys must leave the dialog keys alone.
    con.SetPollTakesKeys(false);
    con.Type(" A\rFULL SIZE\r01/01/80\rZ\r12/30/99\r\rY\rY\r");
    console::Screen screen(con);
    state.ResumeTiming();
    const int status = reports::RunKorvat2(screen);
    if (status != 0 || screen.RowText(11).rfind("FINANCIAL REPORTS COMPLETED", 0) != 0) {
      state.SkipWithError(("the run did not complete: " + screen.RowText(4)).c_str());
      break;
    }
  }
  state.counters["ledgerBytes"] = static_cast<double>(shared::FileLength("LEDGER.PRT"));
}
BENCHMARK(BM_Korvat2AllReports)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
