// The journal readers and writers over any pair of files: DateOrder, ReadEntry, the two
// searches, StoreEntry and UnlinkEntry return or throw FileError. On books the soundness check
// passes, they must also be right: the order is by date, a search stops at the right entry,
// a stored entry reads back as given and is chained, an unlinked one is gone, and the books
// stay sound.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_targets.h"
#include "shared/accounts.h"
#include "shared/journal.h"
#include "tools/book_check.h"

namespace fuzz {

namespace {

// One input becomes an accounts file and a journal file, and the code reads them, stores one entry
// and unlinks one. The unchecked reads come first, and then the soundness check decides how strict
// the rest is: on unsound books a FileError simply ends the input, while on sound ones each result
// is compared with the date chain. The option byte steers the choices, including the stored date,
// comments, search mode and unlinked entry. The stages share the files on disk, so their order
// matters: the last entry count is measured against the one taken before the store.
constexpr double Dates[] = {870315, 800101, 991231, 101, 870101, 851130, 900228, 860704};

// A read that may fail only with FileError.
template <typename F>
void Tolerant(F f) {
  try {
    // A Finding is not a FileError, so a failed Require inside f still gets out.
    f();
  } catch (const shared::FileError&) {
  }
}

void ReadEverything(shared::JournalFile& journal) {
  // This read is not wrapped, so a FileError here ends the whole input in FuzzJournal's handler.
  const shared::JournalHeader header = journal.ReadHeader();
  std::vector<int> order;
  Tolerant([&] { order = journal.DateOrder(); });
  // Each start costs one entry read and six searches, so the cap bounds the work on a long chain.
  if (order.size() > 64) order.resize(64);
  // These starts are used even when DateOrder threw and order stayed empty. They may repeat or
  // point at no entry.
  std::vector<int> starts = {header.firstEntry, header.lastEntry, 2, header.lastRecord};
  starts.insert(starts.end(), order.begin(), order.end());
  for (int h : starts) {
    // Each call has its own Tolerant, so one failure does not skip the calls after it.
    Tolerant([&] { journal.ReadEntry(h); });
    for (double d : {0.0, 870315.0, 991231.0}) {
      Tolerant([&] { journal.SearchBackward(h, d); });
      Tolerant([&] { journal.SearchForward(h, d); });
    }
  }
}

bool Sound(shared::BooksCheck& report) {
  // The check looks in the current directory, so it needs the InWorkDir of FuzzJournal to be
  // alive.
  report = tools::CheckBookFiles(".");
  return report.problems.empty();
}

std::string FirstProblem(const shared::BooksCheck& report) {
  return report.problems.empty() ? "" : report.problems.front();
}

// A search on sound books stops at the last entry dated on or before the date (backward) or
// at the entry the new one follows (forward).
void CheckSearches(shared::JournalFile& journal, const std::vector<int>& order) {
  if (order.empty()) return;
  std::vector<double> dates;
  for (int h : order) dates.push_back(journal.ReadEntryHeader(h).date);
  for (double d : Dates) {
    // The last entry, in date order, not later than d; 0 when every entry is later.
    int expected = 0;
    // The loop does not break, so among equal dates the later entry in the chain wins. With dates
    // 860704, 870315, 870315, the date 870315 expects the third entry, 870101 the first and 800101
    // none, which is 0.
    for (std::size_t i = 0; i < order.size(); ++i)
      if (dates[i] <= d) expected = order[i];
    const shared::SearchResult back = journal.SearchBackward(order.back(), d);
    Require(back.position == expected, "SearchBackward from the last entry for " +
                                           std::to_string(static_cast<long>(d)) + " stopped at " +
                                           std::to_string(back.position) + ", not " +
                                           std::to_string(expected));
    const shared::SearchResult forward = journal.SearchForward(order.front(), d);
    if (expected != 0) {
      Require(forward.afterRecord == expected, "SearchForward from the first entry for " +
                                                   std::to_string(static_cast<long>(d)) +
                                                   " stopped at " +
                                                   std::to_string(forward.afterRecord) +
                                                   ", not " + std::to_string(expected));
    } else {
      // With no entry on or before d, the forward search reports the first entry itself, and only
      // visitedDate being later than d tells this from a real match.
      Require(forward.afterRecord == order.front() && d < forward.visitedDate,
              "SearchForward for a date before every entry did not stop at the first");
    }
  }
}

// A postable account of sound books: the first of the code chain that is not a group.
int PostableAccount() {
  shared::AccountsFile accounts;
  accounts.Open(shared::AccountsFileName, shared::RecordFile::Mode::ReadOnly);
  for (int r : accounts.ChainOrder())
    if (accounts.ReadAccount(r).groupMark != '*') return r;
  // 0 means that every account is a group; the caller then stores to record 2 and skips the strict
  // checks.
  return 0;
}

// Builds a balanced entry of one debit and one credit from the option byte. For example, 43 gives
// date index 3 (101), one comment (43 >> 3 is 5, and 5 % 4 is 1) and search mode 1 (43 >> 5 is 1).
shared::StoreInput Entry(std::uint8_t options, int account) {
  shared::StoreInput in;
  in.date = Dates[options % 8];
  in.lines = {{account, 'C', "12.34", ""}, {account, 'D', "12.34", "17"}};
  in.lineCount = 2;
  in.debitCount = 1;
  in.creditCount = 1;
  const int comments = (options >> 3) % 4;
  // "Comment 0" has 9 characters, so 21 dots make it 30 wide like the blank lines.
  // CheckStoredEntry recognises an unused line by exactly 30 spaces.
  for (int k = 0; k < shared::CommentLineCount; ++k)
    in.comments.push_back(k < comments ? "Comment " + std::to_string(k) + std::string(21, '.')
                                       : std::string(30, ' '));
  in.commentLines = shared::CommentLineCount;
  in.mode = static_cast<shared::SearchMode>((options >> 5) % 3);
  return in;
}

void CheckStoredEntry(shared::JournalFile& journal, int h, const shared::StoreInput& in) {
  const shared::StoredEntry e = journal.ReadEntry(h);
  Require(e.header.date == in.date && e.header.debitCount == 1 && e.header.creditCount == 1,
          "the stored entry's header reads back wrong");
  // Entry gives the credit first, but the debit must read back first, with the number 17 that was
  // given as text. Amounts are compared with a tolerance because they are floating point.
  Require(e.lines.size() == 2 && e.lines[0].side == "DEBIT " && e.lines[1].side == "CREDIT" &&
              e.lines[0].number == 17 && std::fabs(e.lines[0].amount - 12.34) < 1e-9 &&
              std::fabs(e.lines[1].amount - 12.34) < 1e-9,
          "the stored entry's lines read back wrong");
  int filled = 0;
  for (int k = 0; k < in.commentLines; ++k)
    if (in.comments[k] != std::string(30, ' ')) ++filled;
  Require(static_cast<int>(e.comments.size()) == filled, "the stored entry lost comments");
}

}  // namespace

void FuzzJournal(const std::uint8_t* data, std::size_t size) {
  const SplitInput input = Split(data, size, 2);
  InWorkDir dir;
  WriteFiles(input, {shared::AccountsFileName, shared::JournalFileName});
  try {
    {
      shared::JournalFile journal;
      journal.Open(shared::JournalFileName, shared::RecordFile::Mode::ReadOnly);
      ReadEverything(journal);
    }
    shared::BooksCheck before;
    bool sound = false;
    // If the check throws FileError, sound stays false and the strict checks are skipped.
    Tolerant([&] { sound = Sound(before); });
    int account = 0;
    if (sound) {
      account = PostableAccount();
      shared::JournalFile journal;
      journal.Open(shared::JournalFileName, shared::RecordFile::Mode::ReadOnly);
      const std::vector<int> order = journal.DateOrder();
      Require(static_cast<int>(order.size()) == before.entryCount,
              "DateOrder disagrees with the soundness check on the number of entries");
      CheckSearches(journal, order);
    }

    shared::JournalFile journal;
    journal.Open(shared::JournalFileName);
    const shared::JournalHeader header = journal.ReadHeader();
    // The top bit picks which end of the chain the store starts from; it also takes part in the
    // search mode chosen in Entry.
    int lastStored = (input.options & 0x80) ? header.lastEntry : header.firstEntry;
    const shared::StoreInput in = Entry(input.options, account != 0 ? account : 2);
    const int h = journal.StoreEntry(in, lastStored);
    if (sound && account != 0) {
      shared::BooksCheck after;
      Require(Sound(after), "StoreEntry left sound books damaged: " + FirstProblem(after));
      Require(after.entryCount == before.entryCount + 1, "StoreEntry did not add one entry");
      const std::vector<int> order = journal.DateOrder();
      Require(std::find(order.begin(), order.end(), h) != order.end(),
              "the stored entry is not in the date chain");
      CheckStoredEntry(journal, h, in);
    }

    // Unlinking one of the live entries (the choice comes from the input).
    std::vector<int> order;
    Tolerant([&] { order = journal.DateOrder(); });
    // On damaged books the chain may be unreadable, and the header's last entry is tried instead.
    const int victim = order.empty() ? journal.ReadHeader().lastEntry
                                     : order[static_cast<std::size_t>(input.options) % order.size()];
    const int current = journal.UnlinkEntry(victim);
    if (sound && account != 0) {
      shared::BooksCheck after;
      Require(Sound(after), "UnlinkEntry left sound books damaged: " + FirstProblem(after));
      // The store added one entry and the unlink took one away, so the count is back to that of
      // the input.
      Require(after.entryCount == before.entryCount, "UnlinkEntry did not remove one entry");
      const std::vector<int> left = journal.DateOrder();
      Require(std::find(left.begin(), left.end(), victim) == left.end(),
              "the unlinked entry is still in the date chain");
      // When the books held no entries before the store, the unlink empties the chain and the
      // current record must be 2.
      Require(left.empty() ? current == 2
                           : std::find(left.begin(), left.end(), current) != left.end(),
              "UnlinkEntry made a dead entry current");
    }
  } catch (const shared::FileError&) {
  } catch (const Finding&) {
    // Finding is itself a std::exception, so without this earlier handler the next one would
    // report it as an unexpected exception.
    throw;
  } catch (const std::exception& e) {
    Fail(std::string("unexpected exception: ") + e.what());
  }
}

}  // namespace fuzz

KORVAT_FUZZ_ENTRY(fuzz::FuzzJournal)
