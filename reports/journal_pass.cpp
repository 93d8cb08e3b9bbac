// The walk over the period's entries: the journal report on the way, the balance of every
// account and the posting lists of the ledger; and the starting values of the period.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "reports/journal_report.h"
#include "reports/korvat2.h"
#include "shared/invariants.h"
#include "shared/mbf.h"

namespace reports {

namespace {

std::string RecordText(int record) { return std::to_string(record); }

[[noreturn]] void Damaged(const std::string& fileName, const std::string& what) {
  shared::ThrowFileError(fileName, "damaged file: " + what);
}

// The account a journal line names, which must be one of the accounts of ACCOUNTS.DAT.
int CheckedLineAccount(const Korvat2State& state, const shared::JournalFile& journal,
                       int lineRecord, int accountRecord) {
  const int last = state.accountsHeader.lastRecord;
  if (accountRecord < 2 || accountRecord > last) {
    Damaged(journal.Name(), "line at record " + RecordText(lineRecord) + " names account record " +
                                RecordText(accountRecord) + ", which " + state.accounts.Name() +
                                " does not hold");
  }
  return accountRecord;
}

// The group a member posts to as well; 0 when the account is no member.
int GroupOf(Korvat2State& state, int record) {
  const ChartAccount& account = state.ChartOfAccounts().At(record);
  if (account.groupMark != '#') return 0;
  const int group = account.groupLink;
  if (group < 2 || group > state.accountsHeader.lastRecord || group == record) {
    Damaged(state.accounts.Name(), "account record " + RecordText(record) +
                                       " names group record " + RecordText(group) +
                                       ", which is no account");
  }
  return group;
}

// Postings of one account form a chain in the order of the walk.
void LinkPosting(Korvat2State& state, int accountRecord, int lineRecord, int entryRecord,
                 char side) {
  if (state.postingsWritten >= shared::MaxRecordNumber) {
    shared::ThrowFileError(PostingFileName, "more than " +
                                                RecordText(shared::MaxRecordNumber) +
                                                " postings in one run");
  }
  const int n = ++state.postingsWritten;
  AccountWorkRecord work = state.accountWork.Read(accountRecord);
  if (work.firstPosting != 0) {
    PostingRecord previous = state.postings.Read(work.lastPosting);
    previous.nextPosting = static_cast<std::int16_t>(n);
    state.postings.Write(work.lastPosting, previous);
  }
  PostingRecord posting;
  posting.nextPosting = 0;
  posting.lineRecord = static_cast<std::int16_t>(lineRecord);
  posting.entryRecord = static_cast<std::int16_t>(entryRecord);
  posting.postingSide = side;
  state.postings.Write(n, posting);
  if (work.firstPosting == 0) work.firstPosting = static_cast<std::int16_t>(n);
  work.lastPosting = static_cast<std::int16_t>(n);
  ++work.postingCount;
  state.accountWork.Write(accountRecord, work);
}

// An entry's counts must fit the entry form and its records the file. The lines are only
// bounded: an entry of fewer than the form's two lines is printed as it stands, as always.
void CheckEntryCounts(shared::JournalFile& journal, const shared::EntryHeaderRecord& entry,
                      int record) {
  const int d = entry.debitCount, c = entry.creditCount, m = entry.commentCount;
  if (d < 0 || c < 0 || d + c > shared::MaxEntryLines) {
    Damaged(journal.Name(), "entry at record " + RecordText(record) + " has " +
                                RecordText(d) + " + " + RecordText(c) + " lines, more than " +
                                RecordText(shared::MaxEntryLines) + " or fewer than 0");
  }
  if (!shared::IsPossibleCommentCount(m)) {
    Damaged(journal.Name(), "entry at record " + RecordText(record) + " has " + RecordText(m) +
                                " comment lines, not 0 to " +
                                RecordText(shared::CommentLineCount));
  }
  if (record + shared::EntryRecordCount(d + c, m) - 1 > journal.File().RecordCount()) {
    Damaged(journal.Name(), "entry at record " + RecordText(record) +
                                " runs past the end of the file");
  }
}

}  // namespace

shared::EntryHeaderRecord ReadCheckedEntryHeader(shared::JournalFile& journal,
                                                 int record) {
  if (record < 2 || record > journal.File().RecordCount()) {
    Damaged(journal.Name(), "the date chain names record " + RecordText(record) +
                                ", which holds no entry");
  }
  shared::EntryHeaderRecord entry = journal.ReadEntryHeader(record);
  if (!(entry.date >= 0 && entry.date < 1000000)) {
    Damaged(journal.Name(), "entry at record " + RecordText(record) + " has no valid date");
  }
  return entry;
}

void CreateWorkFiles(Korvat2State& state) {
  if (state.needBalances) state.accountWork.Create(state.accountsHeader.lastRecord);
  state.postings.Create();
  state.postingsWritten = 0;
}

int JournalPass(console::Screen& screen, Korvat2State& state, shared::JournalFile& journal,
                int startEntry) {
  const bool printing = state.selection.journal;
  const bool posting = state.needBalances;
  const bool ledger = state.selection.ledger && posting;
  // A walk longer than the file has records has met a loop in the chain.
  shared::ChainGuard guard(journal.Name(), journal.File().RecordCount(), "date chain");
  StartPass(state);
  int h = startEntry;
  while (h != 0) {
    guard.Step();
    const shared::EntryHeaderRecord entry = ReadCheckedEntryHeader(journal, h);
    PollKeyboard(screen, state);
    const shared::DateValue date = shared::ToDateValue(entry.date);
    if (date > state.params.endValue) break;  // the chain is in date order
    CheckEntryCounts(journal, entry, h);

    if (printing) JournalEntryStart(state, entry, date);
    const int lines = entry.debitCount + entry.creditCount;
    for (int i = 0; i < lines; ++i) {
      const int lineRecord = h + 1 + i;
      const bool debit = i < entry.debitCount;
      const shared::EntryLineRecord line = journal.ReadLine(lineRecord);
      const int accountRecord = CheckedLineAccount(state, journal, lineRecord, line.accountRecord);
      const int group = GroupOf(state, accountRecord);
      if (printing) JournalLineRow(state, line, accountRecord, debit);
      if (posting) {
        const double amount = debit ? line.amount : -line.amount;
        state.accountWork.AddToBalance(accountRecord, amount);
        if (group != 0) state.accountWork.AddToBalance(group, amount);
        if (ledger) LinkPosting(state, accountRecord, lineRecord, h, debit ? 'D' : 'C');
      }
    }
    if (printing) JournalEntryEnd(state, entry, journal, h + lines + 1);
    h = entry.nextEntry;
  }
  EndPass(screen, state);
  // The report so far is on disk; JOURNAL.PRT stays open for the closing entries.
  state.prints.Flush();
  return state.postingsWritten;
}

namespace {

// Calls visit(h, entry) for every entry of the period from startEntry, each checked as the
// journal pass checks it.
template <typename Visit>
void ForEachPeriodEntry(Korvat2State& state, shared::JournalFile& journal, int startEntry,
                        Visit visit) {
  shared::ChainGuard guard(journal.Name(), journal.File().RecordCount(), "date chain");
  for (int h = startEntry; h != 0;) {
    guard.Step();
    const shared::EntryHeaderRecord entry = ReadCheckedEntryHeader(journal, h);
    if (shared::ToDateValue(entry.date) > state.params.endValue) break;
    CheckEntryCounts(journal, entry, h);
    visit(h, entry);
    h = entry.nextEntry;
  }
}

}  // namespace

int PeriodLineCount(Korvat2State& state, shared::JournalFile& journal, int startEntry) {
  int lines = 0;
  ForEachPeriodEntry(state, journal, startEntry, [&](int, const shared::EntryHeaderRecord& entry) {
    lines += entry.debitCount + entry.creditCount;
  });
  return lines;
}

PeriodForecast ForecastPeriod(Korvat2State& state, shared::JournalFile& journal,
                              int startEntry) {
  PeriodForecast forecast;
  forecast.balances.assign(static_cast<std::size_t>(state.accountsHeader.lastRecord) + 1, 0.0);
  ForEachPeriodEntry(state, journal, startEntry, [&](int h, const shared::EntryHeaderRecord& entry) {
    const int lines = entry.debitCount + entry.creditCount;
    for (int i = 0; i < lines; ++i) {
      const int lineRecord = h + 1 + i;
      const shared::EntryLineRecord line = journal.ReadLine(lineRecord);
      const int accountRecord = CheckedLineAccount(state, journal, lineRecord, line.accountRecord);
      const int group = GroupOf(state, accountRecord);
      // In the order the walk adds them, so that the sums come out exactly the same.
      const double amount = i < entry.debitCount ? line.amount : -line.amount;
      forecast.balances[static_cast<std::size_t>(accountRecord)] += amount;
      if (group != 0) forecast.balances[static_cast<std::size_t>(group)] += amount;
      ++forecast.lines;
    }
  });
  return forecast;
}

void ForEachStartingValue(Korvat2State& state,
                          const std::function<void(int record, double value, int group)>& add) {
  const std::string name = StartingValuesFileName(state.params.beginValue);
  shared::RecordFile file;
  file.Open(name, StartingValueRecordLength, shared::RecordFile::Mode::ReadOnly);
  // The file was checked at the begin date: it has no more records than the chart.
  const int count =
      std::min(file.RecordCount(), static_cast<int>(state.accountsHeader.lastRecord));
  for (int r = 2; r <= count; ++r) {
    const double value = shared::GetMbf(file.View(r));
    add(r, value, GroupOf(state, r));
  }
}

void AddStartingValues(Korvat2State& state) {
  ForEachStartingValue(state, [&](int record, double value, int group) {
    state.accountWork.AddToBalance(record, value);
    if (group != 0) state.accountWork.AddToBalance(group, value);
  });
}

}  // namespace reports
