// The accounts file readers over any file: FindAccount, ChainOrder and FindAccountByScan end
// (a damaged chain is a FileError), and on a file the soundness check passes they agree with
// each other and AddAccount keeps the file sound.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"
#include "shared/accounts.h"
#include "shared/invariants.h"

namespace fuzz {

namespace {

// The chart as the file holds it now, checked beside an empty journal.
bool Sound(shared::AccountsFile& file, shared::BooksCheck& report) {
  const std::string bytes = ReadWhole(file.Name()).value_or("");
  const shared::Bytes chart(bytes.begin(), bytes.end());
  shared::JournalHeader empty;
  empty.lastRecord = 1;
  empty.lastEntry = 2;
  empty.firstEntry = 2;
  shared::Bytes journal = empty.Encode();
  journal.resize(2 * shared::JournalRecordLength, 0);
  report = shared::CheckBooks(chart, journal, shared::CheckDepth::Full);
  return report.problems.empty();
}

// Lookups on whatever the file holds: they return or throw FileError.
void LookUpEverything(shared::AccountsFile& file, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    try {
      const shared::FindResult found = file.FindAccount(key);
      const int last = file.ReadHeader().lastRecord;
      Require(found.foundRecord == 0 || (found.foundRecord >= 2 && found.foundRecord <= last),
              "FindAccount gave record " + std::to_string(found.foundRecord) +
                  " outside the accounts");
    } catch (const shared::FileError&) {
    }
    try {
      const int r = file.FindAccountByScan(key);
      if (r != 0) Require(file.ReadAccount(r).code == shared::PadCode(key),
                          "FindAccountByScan gave a record with another code");
    } catch (const shared::FileError&) {
    }
  }
  try {
    file.ChainOrder();
  } catch (const shared::FileError&) {
  }
}

// On a sound file: the chain holds every account once, in code order, and both lookups find
// each account where the chain has it.
void CheckAgreement(shared::AccountsFile& file, const shared::BooksCheck& report) {
  const std::vector<int> chain = file.ChainOrder();
  Require(static_cast<int>(chain.size()) == report.accountCount,
          "ChainOrder gave " + std::to_string(chain.size()) + " accounts of " +
              std::to_string(report.accountCount));
  int previous = 0;
  for (int r : chain) {
    const std::string code = file.ReadAccount(r).code;
    const shared::FindResult found = file.FindAccount(code);
    Require(found.foundRecord == r && found.previousRecord == previous,
            "FindAccount(" + code + ") disagrees with the chain");
    Require(file.FindAccountByScan(code) == r, "FindAccountByScan(" + code + ") missed it");
    previous = r;
  }
}

std::string FreeCode(shared::AccountsFile& file, std::uint8_t pick) {
  static const char* const candidates[] = {"A", "ZZZZ", "0", "M5", "9999", "B1", "RETF", "AAAA"};
  for (int i = 0; i < 8; ++i) {
    const std::string code = candidates[(pick + i) % 8];
    if (file.FindAccountByScan(code) == 0) return code;
  }
  return "";
}

}  // namespace

void FuzzAccounts(const std::uint8_t* data, std::size_t size) {
  const SplitInput input = Split(data, size, 1);
  InWorkDir dir;
  WriteFiles(input, {shared::AccountsFileName});
  try {
    shared::AccountsFile file;
    file.Open(shared::AccountsFileName, shared::RecordFile::Mode::ReadOnly);
    std::vector<std::string> keys = {"RETE", "    ", "ZZZZ", "0000", "A", "cash"};
    const int last = file.ReadHeader().lastRecord;
    for (int r = 2; r <= last && r < 6; ++r) keys.push_back(file.ReadAccount(r).code);
    LookUpEverything(file, keys);
    shared::BooksCheck report;
    const bool sound = Sound(file, report);
    if (sound) CheckAgreement(file, report);
    file.Close();

    // Adding an account: any file gives a record or a FileError; a sound file stays sound.
    shared::AccountsFile writable;
    writable.Open(shared::AccountsFileName);
    const std::string code = FreeCode(writable, input.options);
    if (code.empty()) return;
    const int added = writable.AddAccount(code, "CA", "Added by the fuzzer", ' ', 0, 0);
    if (sound) {
      shared::BooksCheck after;
      Require(Sound(writable, after), "AddAccount left a sound file damaged: " +
                                          (after.problems.empty() ? "" : after.problems[0]));
      Require(after.accountCount == report.accountCount + 1, "AddAccount did not add one account");
      Require(writable.FindAccount(code).foundRecord == added, "the added account is not found");
      CheckAgreement(writable, after);
    }
  } catch (const shared::FileError&) {
  } catch (const Finding&) {
    throw;
  } catch (const std::exception& e) {
    Fail(std::string("unexpected exception: ") + e.what());
  }
}

}  // namespace fuzz

KORVAT_FUZZ_ENTRY(fuzz::FuzzAccounts)
