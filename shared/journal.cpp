// JOURNAL.DAT: record views, the date chain, storing and deleting entries.
#include "shared/journal.h"

#include <algorithm>
#include <cstdio>

#include "shared/accounts.h"
#include "shared/dates.h"
#include "shared/invariants.h"
#include "shared/mbf.h"
#include "shared/numbers.h"

namespace shared {

// Turns the 18-byte records of a journal file into structs and back, and keeps its entries in a
// doubly linked chain ordered by date, while the records themselves stay in the order they were
// stored. A store encodes the whole entry in memory, finds its neighbours with one of the two
// searches, then appends the records and relinks record 1 and the neighbours inside one Change. A
// deletion joins the two neighbours and marks the entry, leaving its records in place. Record 1 is
// the shared state: it gives the next free place and both ends of the chain, and the walks use its
// lastRecord to bound the links they follow.
JournalHeader JournalHeader::Decode(const Bytes& record) {
  return DecodeRecord<JournalHeader>(record, JournalRecordLength);
}

JournalHeader JournalHeader::Decode(const std::uint8_t* record) {
  JournalHeader h;
  h.lastRecord = GetInt16(record, 0);
  h.lastEntry = GetInt16(record, 2);
  h.firstEntry = GetInt16(record, 4);
  // The five reserved words fill bytes 6 to 15, so the policy word starts at byte 16. They are
  // kept so that a header read, changed and written back loses nothing.
  for (int i = 0; i < 5; ++i) h.reserved[static_cast<std::size_t>(i)] = GetInt16(record, 6 + 2 * i);
  h.deletionPolicy = GetInt16(record, 16);
  return h;
}

Bytes JournalHeader::Encode() const {
  Bytes b(JournalRecordLength, 0);
  PutInt16(b, 0, lastRecord);
  PutInt16(b, 2, lastEntry);
  PutInt16(b, 4, firstEntry);
  for (int i = 0; i < 5; ++i) PutInt16(b, 6 + 2 * i, reserved[static_cast<std::size_t>(i)]);
  PutInt16(b, 16, deletionPolicy);
  return b;
}

EntryHeaderRecord EntryHeaderRecord::Decode(const Bytes& record) {
  return DecodeRecord<EntryHeaderRecord>(record, JournalRecordLength);
}

// The three counts take bytes 0 to 5, the date 6 to 13 and the links 14 to 17. No value is checked
// here; ReadEntry tests the counts and the chain walks test the links before following them.
EntryHeaderRecord EntryHeaderRecord::Decode(const std::uint8_t* record) {
  EntryHeaderRecord e;
  e.debitCount = GetInt16(record, 0);
  e.creditCount = GetInt16(record, 2);
  e.commentCount = GetInt16(record, 4);
  e.date = GetMbf(record + 6);
  e.prevEntry = GetInt16(record, 14);
  e.nextEntry = GetInt16(record, 16);
  return e;
}

// Can throw MbfRangeError when the date does not fit the file's number format. StoreEntry
// therefore encodes the header before it opens its Change.
Bytes EntryHeaderRecord::Encode() const {
  Bytes b(JournalRecordLength, 0);
  PutInt16(b, 0, debitCount);
  PutInt16(b, 2, creditCount);
  PutInt16(b, 4, commentCount);
  PutMbf(b.data() + 6, date);
  PutInt16(b, 14, prevEntry);
  PutInt16(b, 16, nextEntry);
  return b;
}

EntryLineRecord EntryLineRecord::Decode(const Bytes& record) {
  return DecodeRecord<EntryLineRecord>(record, JournalRecordLength);
}

// The account takes bytes 0 and 1, the amount 2 to 9, the line number 10 and 11, and the side text
// 12 to 17.
EntryLineRecord EntryLineRecord::Decode(const std::uint8_t* record) {
  EntryLineRecord l;
  l.accountRecord = GetInt16(record, 0);
  l.amount = GetMbf(record + 2);
  l.number = GetInt16(record, 10);
  l.side = GetText(record, 12, 6);
  return l;
}

Bytes EntryLineRecord::Encode() const {
  Bytes b(JournalRecordLength, 0);
  PutInt16(b, 0, accountRecord);
  PutMbf(b.data() + 2, amount);
  PutInt16(b, 10, number);
  PutText(b, 12, 6, side);
  return b;
}

// A comment of 30 characters is longer than a record, so it is split: 18 characters here and the
// other 12 in the record that follows.
CommentHeadRecord CommentHeadRecord::Decode(const Bytes& record) {
  return CommentHeadRecord{GetText(record, 0, 18)};
}

Bytes CommentHeadRecord::Encode() const {
  Bytes b(JournalRecordLength, 0);
  PutText(b, 0, 18, text);
  return b;
}

CommentTailRecord CommentTailRecord::Decode(const Bytes& record) {
  return CommentTailRecord{GetText(record, 0, 12)};
}

Bytes CommentTailRecord::Encode() const {
  Bytes b(JournalRecordLength, 0);
  PutText(b, 0, 12, text);
  PutText(b, 12, 6, "");
  return b;
}

// The 1 is the entry header. An entry with 3 lines and 1 comment needs 1 + 3 + 2 = 6 records.
int EntryRecordCount(int lines, int nonBlankComments) { return 1 + lines + 2 * nonBlankComments; }

namespace {

// A link of the date chain is 0 (no neighbour) or an entry header 2..lastRecord; 1 is the mark
// of a deleted entry and never part of the chain.
void CheckDateLink(const std::string& fileName, int link, int lastRecord) {
  // With lastRecord 20, links 0, 2 and 20 pass while -1, 1 and 21 throw. With lastRecord 1 the
  // sole link accepted is 0, which is what the empty-journal marker holds.
  if (link != 0 && (link < 2 || link > lastRecord))
    ThrowFileError(fileName, "damaged file: the date chain leads to record " + std::to_string(link) +
                                 " outside the entries 2 to " + std::to_string(lastRecord));
}

// The empty journal keeps its marker at record 2 while lastRecord is 1: a walk may always
// start there.
int ChainLimit(const JournalHeader& header) { return std::max<int>(header.lastRecord, 2); }

// Tests the range alone: it keeps a walk off record 1 and inside the file, but cannot tell an
// entry header from a line or comment record. The caller must pass the record number of a header.
void CheckStart(const std::string& fileName, int start, const JournalHeader& header) {
  if (start < 2 || start > ChainLimit(header))
    ThrowFileError(fileName, "no entry at record " + std::to_string(start) + " to start from");
}

// Rewrites one link of an entry header in place, leaving its other 16 bytes as they are.
void PatchLink(RecordFile& file, int record, int offset, int value) {
  // The record is read first because the file is written in whole records. The value is narrowed
  // to 16 bits unchecked, so callers pass record numbers already known to fit.
  Bytes bytes = file.Read(record);
  PutInt16(bytes, offset, static_cast<std::int16_t>(value));
  file.Write(record, bytes);
}

// These two offsets must agree with where EntryHeaderRecord encodes prevEntry and nextEntry.
constexpr int PrevOffset = 14;
constexpr int NextOffset = 16;

// Marks an entry deleted: both links 1, every other byte kept.
void PatchDeleted(RecordFile& file, int record) {
  // The counts have to survive, because they are what lets a reader going through the file record
  // by record step over a deleted entry to the next header.
  Bytes bytes = file.Read(record);
  PutInt16(bytes, PrevOffset, 1);
  PutInt16(bytes, NextOffset, 1);
  file.Write(record, bytes);
}

// A stored date number as it stands, for a message.
std::string DateNumberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.12g", value);
  return text;
}

// Looks at the first 30 characters, the part that would be stored. An empty text counts as blank,
// and so does one whose first visible character is the 31st.
bool IsBlankComment(const std::string& text) {
  std::string padded = text.substr(0, CommentWidth);
  padded.resize(CommentWidth, ' ');
  return padded == std::string(CommentWidth, ' ');
}

}  // namespace

void JournalFile::Open(const std::string& name, RecordFile::Mode mode, bool createMissing) {
  file_.Open(name, JournalRecordLength, mode, createMissing);
}

JournalHeader JournalFile::ReadHeader() const { return JournalHeader::Decode(file_.View(1)); }

// Writes the whole record, reserved words and policy included. A caller changing one field should
// start from the header it read, as StoreEntry and UnlinkEntry do.
void JournalFile::WriteHeader(const JournalHeader& header) { file_.Write(1, header.Encode()); }

EntryHeaderRecord JournalFile::ReadEntryHeader(int record) const {
  return EntryHeaderRecord::Decode(file_.View(record));
}

void JournalFile::WriteEntryHeader(int record, const EntryHeaderRecord& entry) {
  file_.Write(record, entry.Encode());
}

EntryLineRecord JournalFile::ReadLine(int record) const {
  return EntryLineRecord::Decode(file_.View(record));
}

std::string JournalFile::ReadComment(int headRecord) const {
  return GetText(file_.View(headRecord), 0, 18) + GetText(file_.View(headRecord + 1), 0, 12);
}

// Reads the records in the order StoreEntry lays them down: header, debits, credits, then comments
// in pairs. A header at record 6 with 1 debit, 2 credits and 1 comment has its lines at 7 to 9 and
// its comment at 10 and 11.
StoredEntry JournalFile::ReadEntry(int headerRecord) const {
  StoredEntry entry;
  entry.headerRecord = headerRecord;
  entry.header = ReadEntryHeader(headerRecord);
  const int d = entry.header.debitCount, c = entry.header.creditCount, m = entry.header.commentCount;
  // The counts are tested before they become loop bounds; a damaged count would otherwise read
  // records of other entries as lines of this one.
  if (!IsPossibleEntry(entry.header, headerRecord, std::max<int>(ReadHeader().lastRecord, 1)))
    ThrowFileError(Name(), "damaged file: the entry at record " + std::to_string(headerRecord) +
                               " has impossible line or comment counts");
  int record = headerRecord + 1;
  for (int i = 0; i < d + c; ++i) entry.lines.push_back(ReadLine(record++));
  for (int k = 0; k < m; ++k, record += 2) entry.comments.push_back(ReadComment(record));
  return entry;
}

// Does not shorten the file. Setting lastRecord to 1 gives up whatever follows, and the next
// StoreEntry begins at record 2, writing its header over the marker.
void JournalFile::InitialiseEmpty(int deletionPolicy) {
  Change change(file_);
  file_.Write(2, Bytes(JournalRecordLength, 0));
  JournalHeader header;
  header.lastRecord = 1;
  header.lastEntry = 2;
  header.firstEntry = 2;
  header.deletionPolicy = static_cast<std::int16_t>(deletionPolicy);
  WriteHeader(header);
  change.Commit();
}

// Walks towards earlier dates until it meets an entry not later than `date`, or the first entry.
// With dates 10, 20 and 30 at records 2, 6 and 10, a search for 20 from record 10 stops at 6 with
// followingRecord 10.
SearchResult JournalFile::SearchBackward(int start, double date) const {
  const JournalHeader header = ReadHeader();
  CheckStart(Name(), start, header);
  ChainGuard guard(Name(), ChainLimit(header), "date chain");
  SearchResult result;
  int r = start;
  while (true) {
    guard.Step();
    const EntryHeaderRecord entry = ReadEntryHeader(r);
    CheckDateLink(Name(), entry.prevEntry, header.lastRecord);
    CheckDateLink(Name(), entry.nextEntry, header.lastRecord);
    result.visitedDate = entry.date;
    result.afterRecord = r;
    result.followingRecord = entry.nextEntry;
    // The comparison is strict, so an entry of the same date stops the walk and a new entry lands
    // after those already stored for that day.
    if (date < result.visitedDate && entry.prevEntry != 0) {
      r = entry.prevEntry;
      continue;
    }
    // Position 0 means that even the first entry is later than `date`. afterRecord still names
    // that entry, and StoreEntry needs it as the new entry's successor.
    result.position = date < result.visitedDate ? 0 : r;
    return result;
  }
}

// Walks towards later dates, past entries of the same date, until it meets a later entry or the
// end of the chain. The result then names the entry to insert after, except when the new entry
// belongs before the first one.
SearchResult JournalFile::SearchForward(int start, double date) const {
  const JournalHeader header = ReadHeader();
  CheckStart(Name(), start, header);
  ChainGuard guard(Name(), ChainLimit(header), "date chain");
  SearchResult result;
  int r = start;
  while (true) {
    guard.Step();
    const EntryHeaderRecord entry = ReadEntryHeader(r);
    result.visitedDate = entry.date;
    result.afterRecord = r;
    result.followingRecord = entry.nextEntry;
    if (result.visitedDate == 0) {  // the empty-journal marker
      result.afterRecord = header.lastEntry;
      return result;
    }
    CheckDateLink(Name(), entry.prevEntry, header.lastRecord);
    CheckDateLink(Name(), entry.nextEntry, header.lastRecord);
    if (result.visitedDate <= date + 0.001) {
      if (entry.nextEntry == 0) return result;  // the new entry goes last, after r
      r = entry.nextEntry;
      continue;
    }
    // visitedDate stays later than `date` here, and that is how StoreEntry recognises a new first
    // entry: afterRecord is then its successor, not its predecessor.
    if (entry.prevEntry == 0) return result;  // the new entry becomes the first, before r
    // The new entry goes between r's predecessor and r.
    const int previous = entry.prevEntry;
    // The result is moved back one entry so that afterRecord and followingRecord enclose the gap,
    // as they do after a backward search.
    const EntryHeaderRecord before = ReadEntryHeader(previous);
    CheckDateLink(Name(), before.nextEntry, header.lastRecord);
    result.visitedDate = before.date;
    result.afterRecord = previous;
    result.followingRecord = before.nextEntry;
    return result;
  }
}

// The entry's own records, record 1 and the neighbours' links are written as one change: the
// journal holds either all of the entry or none of it.
int JournalFile::StoreEntry(const StoreInput& input, int& lastStoredEntry) {
  const JournalHeader header = ReadHeader();
  if (header.lastRecord < 1)
    ThrowFileError(Name(), "damaged file: the header gives no place for a new entry");
  // New entries go behind the last used record whatever their date; only the links put them in
  // date order. In an empty journal lastRecord is 1, so the entry takes record 2.
  const int h = header.lastRecord + 1;
  if (!IsValidStoredDate(input.date))
    throw EntryRefused(Name() + ": entry not stored: its date " + DateNumberText(input.date) +
                       " is not a calendar date from 01/01/00 to 12/31/99");

  // Everything to be written is built first: a value that cannot be stored (or an entry that
  // does not fit) stops the store before a single byte is written.
  const int lineCount = std::clamp(input.lineCount, 0, static_cast<int>(input.lines.size()));
  std::vector<Bytes> debits, credits, comments;
  for (int i = 0; i < lineCount; ++i) {
    const StoreLine& line = input.lines[static_cast<std::size_t>(i)];
    const char side = line.side == 'd' ? 'D' : line.side == 'c' ? 'C' : line.side;
    // A form line with no side is skipped and not counted, so debitCount and creditCount must
    // cover just the lines marked D or C.
    if (side != 'D' && side != 'C') continue;
    const int number = NumberValue(line.numberText);
    // The line number is stored as a signed 16-bit word, and the cast below would silently change
    // a value outside that range.
    if (number < -32768 || number > 32767)
      throw EntryRefused(Name() + ": entry not stored: the number of line " +
                         std::to_string(i + 1) + " is out of range");
    EntryLineRecord record;
    record.accountRecord = static_cast<std::int16_t>(line.accountRecord);
    record.amount = AmountValue(line.amountText);
    record.number = static_cast<std::int16_t>(number);
    record.side = side == 'D' ? "DEBIT " : "CREDIT";
    // Debits and credits are collected separately because the file holds all debits before the
    // credits, whatever their order on the form.
    try {
      (side == 'D' ? debits : credits).push_back(record.Encode());
    } catch (const MbfRangeError&) {
      throw EntryRefused(Name() + ": entry not stored: the amount of line " +
                         std::to_string(i + 1) + " cannot be stored");
    }
  }
  // The counts are what readers use to find the lines; counts that disagree with the lines
  // would misplace every record after them.
  if (static_cast<int>(debits.size()) != input.debitCount ||
      static_cast<int>(credits.size()) != input.creditCount)
    throw EntryRefused(Name() + ": entry not stored: its debit and credit counts do not match its lines");
  const int commentLines = std::clamp(input.commentLines, 0, static_cast<int>(input.comments.size()));
  for (int k = 0; k < commentLines; ++k) {
    std::string text = input.comments[static_cast<std::size_t>(k)].substr(0, CommentWidth);
    // Blank comments take no records, so commentCount is taken from what was built and not from
    // the number of comment lines given.
    if (IsBlankComment(text)) continue;
    text.resize(CommentWidth, ' ');
    comments.push_back(CommentHeadRecord{text.substr(0, 18)}.Encode());
    comments.push_back(CommentTailRecord{text.substr(18)}.Encode());
  }
  const int commentCount = static_cast<int>(comments.size()) / 2;
  // The highest record the entry will use. In an empty journal h is 2, and 1 debit, 1 credit and 1
  // comment give 2 + 1 + 1 + 2 = 6.
  const int last = h + input.debitCount + input.creditCount + 2 * commentCount;
  if (last > MaxRecordNumber)
    throw JournalFull(Name() + ": the journal is full (" + std::to_string(MaxRecordNumber) +
                      " records); the entry was not stored");

  // With lastRecord 1 no entry can be live, whatever record 2 holds (a break while the first
  // entry was being stored may have left its header there): no search, the journal is empty.
  SearchResult found;
  if (header.lastRecord >= 2) {
    switch (input.mode) {
      // LB starts at the latest entry, which is short when entries arrive in date order; FF starts
      // at the earliest. MF starts at lastStoredEntry, which must then name an entry header of
      // this journal.
      case SearchMode::LB: found = SearchBackward(header.lastEntry, input.date); break;
      case SearchMode::FF: found = SearchForward(header.firstEntry, input.date); break;
      case SearchMode::MF: found = SearchForward(lastStoredEntry, input.date); break;
    }
  }
  // A date of 0 stands for no entry found, which is also what the untouched SearchResult holds
  // when the search was skipped.
  const bool empty = found.visitedDate == 0;
  const bool becomesFirst = !empty && input.date < found.visitedDate;
  if (!empty) {
    // Both numbers may be used below to patch headers, so they are checked before the Change
    // opens.
    CheckDateLink(Name(), found.afterRecord, header.lastRecord);
    CheckDateLink(Name(), found.followingRecord, header.lastRecord);
  }

  EntryHeaderRecord entry;
  entry.debitCount = static_cast<std::int16_t>(input.debitCount);
  entry.creditCount = static_cast<std::int16_t>(input.creditCount);
  entry.commentCount = static_cast<std::int16_t>(commentCount);
  entry.date = input.date;
  if (empty) {
    entry.prevEntry = 0;
    entry.nextEntry = 0;
  } else if (becomesFirst) {
    entry.prevEntry = 0;
    entry.nextEntry = static_cast<std::int16_t>(found.afterRecord);
  } else {
    entry.prevEntry = static_cast<std::int16_t>(found.afterRecord);
    entry.nextEntry = static_cast<std::int16_t>(found.followingRecord);
  }
  Bytes headerBytes;
  try {
    headerBytes = entry.Encode();
  } catch (const MbfRangeError&) {
    throw EntryRefused(Name() + ": entry not stored: its date cannot be stored");
  }

  // Every refusal of the input lies above this point; from here on only the file operations
  // themselves can fail.
  Change change(file_);
  // The entry's own records.
  int record = h;
  file_.Write(record++, headerBytes);
  for (const Bytes& b : debits) file_.Write(record++, b);
  for (const Bytes& b : credits) file_.Write(record++, b);
  for (const Bytes& b : comments) file_.Write(record++, b);

  // Record 1.
  JournalHeader updated = header;
  updated.lastRecord = static_cast<std::int16_t>(last);
  // The becomesFirst test matters when the journal has one entry. If it sits at record 2 and an
  // earlier one is stored at 6, followingRecord is 0 because entry 2 has no successor, yet
  // lastEntry must stay 2 while firstEntry becomes 6.
  if (found.followingRecord == 0 && !becomesFirst) updated.lastEntry = static_cast<std::int16_t>(h);
  if (empty || becomesFirst) updated.firstEntry = static_cast<std::int16_t>(h);
  WriteHeader(updated);

  // The neighbours.
  if (!empty) {
    if (becomesFirst) {
      PatchLink(file_, found.afterRecord, PrevOffset, h);
    } else {
      // Storing at record 14 between entries 2 and 6 sets nextEntry of 2 and prevEntry of 6 to 14,
      // matching the links already written in the new header.
      PatchLink(file_, found.afterRecord, NextOffset, h);
      if (found.followingRecord != 0) PatchLink(file_, found.followingRecord, PrevOffset, h);
    }
  }
  change.Commit();
  // Set after the commit, so a store that throws leaves the caller's starting point unchanged.
  lastStoredEntry = h;
  return h;
}

// The neighbours' links, record 1 and the deleted mark (1, 1) are written as one change.
int JournalFile::UnlinkEntry(int current) {
  const JournalHeader header = ReadHeader();
  CheckStart(Name(), current, header);
  const EntryHeaderRecord entry = ReadEntryHeader(current);
  // Tested before the links, because the mark 1 would otherwise be reported as a damaged date
  // chain.
  if (entry.IsDeleted())
    ThrowFileError(Name(), "the entry at record " + std::to_string(current) + " is already deleted");
  const int p = entry.prevEntry, n = entry.nextEntry;
  CheckDateLink(Name(), p, header.lastRecord);
  CheckDateLink(Name(), n, header.lastRecord);

  Change change(file_);
  // With no neighbour on either side this is the last live entry, or the marker of a journal that
  // is already empty.
  if (p == 0 && n == 0) {
    // The journal becomes empty: the marker at record 2 and the reset header (its policy word
    // becomes 0, which counts as allowing deletions).
    if (current != 2) PatchDeleted(file_, current);
    InitialiseEmpty(0);
    change.Commit();
    return 2;
  }
  // Deleting 6 from the chain 2, 6, 10 sets prevEntry of 10 to 2 and nextEntry of 2 to 10. Both
  // links must change, or the two search directions would disagree.
  if (n != 0) PatchLink(file_, n, PrevOffset, p);
  if (p != 0) PatchLink(file_, p, NextOffset, n);
  JournalHeader updated = header;
  // An entry without a successor was the last one, so its predecessor takes over in record 1; the
  // next line does the same for the first entry.
  if (n == 0) updated.lastEntry = static_cast<std::int16_t>(p);
  if (p == 0) updated.firstEntry = static_cast<std::int16_t>(n);
  if (n == 0 || p == 0) WriteHeader(updated);
  PatchDeleted(file_, current);
  change.Commit();
  // The following entry becomes current, or the preceding one when the last entry was deleted. One
  // of them is nonzero, because the case with neither has returned above.
  return n != 0 ? n : p;
}

// Gives header record numbers, not dates. Deleted entries are absent because the chain no longer
// leads to them.
std::vector<int> JournalFile::DateOrder() const {
  const JournalHeader header = ReadHeader();
  std::vector<int> order;
  if (header.lastRecord < 2) return order;  // empty journal
  ChainGuard guard(Name(), ChainLimit(header), "date chain");
  int record = header.firstEntry;
  CheckDateLink(Name(), record, header.lastRecord);
  while (record != 0) {
    // A link can lie within range and still lead back to an entry already visited; the guard ends
    // such a loop.
    guard.Step();
    const EntryHeaderRecord entry = ReadEntryHeader(record);
    if (entry.date == 0 && order.empty()) return order;  // the empty-journal marker
    order.push_back(record);
    CheckDateLink(Name(), entry.nextEntry, header.lastRecord);
    record = entry.nextEntry;
  }
  return order;
}

}  // namespace shared
