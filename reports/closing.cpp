// Closing entries: the revenue and expense accounts are closed into retained earnings through
// entries stored in the temporary journal JRL.TEM, which is then walked like the period's
// entries, so that the closing shows in the journal report, the balances and the ledger.
// JOURNAL.DAT and ACCOUNTS.DAT are not touched.
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "reports/report_rows.h"
#include "reports/korvat2.h"
#include "shared/numbers.h"

namespace reports {
namespace {

struct ClosingStage {
  const char* sectionType;
  const char* nameWord;
  char ownSide;
  char oppositeSide;
  int sectionSign;
  int firstSlot;
  int slotLimit;
};

constexpr ClosingStage RevenueStage{"RV", "REVENUE", 'D', 'C', -1, 1, 15};
constexpr ClosingStage ExpenseStage{"EX", "EXPENSE", 'C', 'D', +1, 2, 16};

struct ClosingRun {
  Korvat2State& state;
  // The balance of an account record at the closing.
  const std::function<double(int)>& balance;
  int lastRecord = 0;
  std::vector<shared::StoreInput> entries{};  // finished, in the order they are stored
  // Line slots 1..15 of the entry being built (index 0 unused).
  std::array<shared::StoreLine, 17> slots{};
  ClosingStage stage = RevenueStage;
  int slot = 1;
  int oppositeLines = 0;
  double entrySum = 0;
  int entryNumber = 1;
};

// The amount as a decimal text that reads back as exactly the same value, so that a closed
// account ends at zero.
std::string AmountText(double value) {
  std::array<char, 400> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed);
  return std::string(buffer.data(), result.ptr);
}

void FillSlot(ClosingRun& run, int account, char side, double value) {
  run.slots[run.slot] = shared::StoreLine{account, side, AmountText(value), " 0"};
}

void FinishEntry(ClosingRun& run) {
  std::string comment = std::string("CLOSE ") + run.stage.nameWord + " ACCOUNTS";
  if (run.entryNumber != 1) comment += " -" + shared::ListNumber(run.entryNumber);
  comment.resize(shared::CommentWidth, ' ');

  const int retained = CheckedAccountLink(
      run.state.accounts, run.state.accounts.ReadHeader().retainedEarningsRecord, run.lastRecord);
  shared::StoreInput form;
  form.date = static_cast<double>(run.state.params.endValue);
  form.comments = {comment};
  form.commentLines = 1;
  form.mode = shared::SearchMode::LB;
  if (run.stage.firstSlot == 1) {
    // Revenue: retained earnings is credited in the slot after the account lines.
    run.slots[run.slot] = shared::StoreLine{retained, 'C', AmountText(run.entrySum), " 0"};
    form.debitCount = run.slot - run.oppositeLines - 1;
    form.creditCount = run.oppositeLines + 1;
    form.lineCount = run.slot;
  } else {
    // Expense: retained earnings is debited in slot 1, ahead of the account lines.
    run.slots[1] = shared::StoreLine{retained, 'D', AmountText(run.entrySum), " 0"};
    form.debitCount = run.oppositeLines + 1;
    form.creditCount = run.slot - run.oppositeLines - 2;
    form.lineCount = run.slot - 1;
  }
  form.lines.assign(run.slots.begin() + 1, run.slots.begin() + 1 + form.lineCount);
  run.entries.push_back(std::move(form));

  run.entrySum = 0;
  run.slot = run.stage.firstSlot;
  run.oppositeLines = 0;
}

void AddLine(ClosingRun& run, int account, char side, double value, bool opposite) {
  FillSlot(run, account, side, value);
  ++run.slot;
  if (opposite) ++run.oppositeLines;
  if (run.slot == run.stage.slotLimit) {
    FinishEntry(run);
    ++run.entryNumber;
  }
}

void CloseStage(ClosingRun& run, const ClosingStage& stage) {
  run.stage = stage;
  run.slot = stage.firstSlot;
  run.oppositeLines = 0;
  run.entrySum = 0;
  run.entryNumber = 1;
  Korvat2State& state = run.state;
  const Chart& chart = state.ChartOfAccounts();
  const int stageType = TypeIndex(stage.sectionType);
  for (int record : chart.ChainOrder()) {
    const ChartAccount& account = chart.At(record);
    // Group accounts are closed through their members.
    if (account.groupMark == '*') continue;
    if (account.type == stageType) {
      const double value = stage.sectionSign * run.balance(record);
      if (std::fabs(value) >= 0.001) {
        run.entrySum += value;
        AddLine(run, record, stage.ownSide, value, false);
      }
    }
    if (account.type == ContraType) {
      // A member of a contra group reduces the account its group account names.
      int reduced = account.referenceLink;
      if (account.groupLink != 0) {
        const int group = CheckedAccountLink(state.accounts, account.groupLink, run.lastRecord);
        reduced = chart.At(group).referenceLink;
      }
      if (reduced == 0) continue;
      CheckedAccountLink(state.accounts, reduced, run.lastRecord);
      if (chart.At(reduced).type != stageType) continue;
      const double value = -stage.sectionSign * run.balance(record);
      if (std::fabs(value) >= 0.001) {
        run.entrySum -= value;
        AddLine(run, record, stage.oppositeSide, value, true);
      }
    }
  }
  if (run.slot > stage.firstSlot) FinishEntry(run);
}

}  // namespace

std::vector<shared::StoreInput> ClosingEntries(Korvat2State& state,
                                               const std::function<double(int)>& balance) {
  ClosingRun run{state, balance};
  run.lastRecord = state.accounts.ReadHeader().lastRecord;
  CloseStage(run, RevenueStage);
  CloseStage(run, ExpenseStage);
  return std::move(run.entries);
}

int ClosingJournalRecords(const std::vector<shared::StoreInput>& entries) {
  int records = 1;  // the header; the first entry takes the place of the empty-journal marker
  for (const shared::StoreInput& entry : entries)
    records += shared::EntryRecordCount(entry.debitCount + entry.creditCount, entry.commentLines);
  return records;
}

void CloseAccounts(console::Screen& screen, Korvat2State& state) {
  const std::vector<shared::StoreInput> entries =
      ClosingEntries(state, [&](int record) { return WorkBalance(state, record); });

  // A closing journal left on disk by an earlier run goes; this run's is kept in memory until
  // the end of the run (the ledger reads it), and reaches the disk only when it is kept.
  state.closingJournal.Close();
  shared::DeleteFile(ClosingJournalFileName);
  state.closingJournal.Open(ClosingJournalFileName, shared::RecordFile::Mode::MemoryOnly);
  state.closingJournal.InitialiseEmpty(0);
  int firstClosingEntry = 0;
  int lastStoredEntry = 0;
  for (const shared::StoreInput& entry : entries) {
    const int stored = state.closingJournal.StoreEntry(entry, lastStoredEntry);
    if (firstClosingEntry == 0) firstClosingEntry = stored;
  }

  if (firstClosingEntry != 0) JournalPass(screen, state, state.closingJournal, firstClosingEntry);
}

}  // namespace reports
