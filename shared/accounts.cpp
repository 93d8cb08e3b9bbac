// ACCOUNTS.DAT: record views, collation, the code chain and adding an account.
#include "shared/accounts.h"

#include <algorithm>

namespace shared {

// Turns the fixed-length records of the accounts file into structs and back, and keeps the
// accounts linked in code order. Lookups go through an index in memory that is built on first use
// and stamped with the file's generation; a different generation discards it. When the chain is
// damaged or out of order, lookups walk the links in the file instead. Adding an account finds its
// place first, then writes the new record, the header and the predecessor as one change, and
// finally patches the index so that it need not be rebuilt.
bool IsAccountType(const std::string& type) {
  return std::any_of(AccountTypes.begin(), AccountTypes.end(),
                     [&](const char* t) { return type == t; });
}

AccountsHeader AccountsHeader::Decode(const Bytes& record) {
  return DecodeRecord<AccountsHeader>(record, AccountRecordLength);
}

AccountsHeader AccountsHeader::Decode(const std::uint8_t* record) {
  AccountsHeader h;
  h.lastRecord = GetInt16(record, 0);
  h.firstByCode = GetInt16(record, 2);
  h.retainedEarningsRecord = GetInt16(record, 4);
  // The six words fill bytes 6 to 17, so the tail starts at 18 and its 28 bytes end exactly at the
  // record length of 46.
  for (int i = 0; i < 6; ++i) h.reserved[static_cast<std::size_t>(i)] = GetInt16(record, 6 + 2 * i);
  for (std::size_t i = 0; i < h.tail.size(); ++i) h.tail[i] = record[i + 18];
  return h;
}

Bytes AccountsHeader::Encode() const {
  Bytes b(AccountRecordLength, 0);
  PutInt16(b, 0, lastRecord);
  PutInt16(b, 2, firstByCode);
  PutInt16(b, 4, retainedEarningsRecord);
  for (int i = 0; i < 6; ++i) PutInt16(b, 6 + 2 * i, reserved[static_cast<std::size_t>(i)]);
  std::copy(tail.begin(), tail.end(), b.begin() + 18);
  return b;
}

AccountRecord AccountRecord::Decode(const Bytes& record) {
  return DecodeRecord<AccountRecord>(record, AccountRecordLength);
}

// The offsets must match those in Encode: 4 + 2 + 30 bytes of text put the mark at 36, the three
// links follow at 37, 39 and 41, and the last 3 bytes end the record at 46.
AccountRecord AccountRecord::Decode(const std::uint8_t* record) {
  AccountRecord a;
  a.code = GetText(record, 0, 4);
  a.type = GetText(record, 4, 2);
  a.description = GetText(record, 6, 30);
  a.groupMark = static_cast<char>(record[36]);
  a.groupLink = GetInt16(record, 37);
  a.referenceLink = GetInt16(record, 39);
  a.nextByCode = GetInt16(record, 41);
  a.reserved = GetText(record, 43, 3);
  return a;
}

Bytes AccountRecord::Encode() const {
  Bytes b(AccountRecordLength, 0);
  PutText(b, 0, 4, code);
  PutText(b, 4, 2, type);
  PutText(b, 6, 30, description);
  b[36] = static_cast<std::uint8_t>(groupMark);
  PutInt16(b, 37, groupLink);
  PutInt16(b, 39, referenceLink);
  PutInt16(b, 41, nextByCode);
  PutText(b, 43, 3, reserved);
  return b;
}

// Digits sort after letters: '0' becomes 148, while 'Z' stays 90. The cast to unsigned char keeps
// bytes above 127 from turning negative, which would also spoil the packed key.
int CollationKey(char c) {
  const int code = static_cast<unsigned char>(c);
  return (c >= '0' && c <= '9') ? code + 100 : code;
}

std::string PadCode(const std::string& code) {
  std::string padded = code.substr(0, 4);
  padded.resize(4, ' ');
  return padded;
}

// Each character's key is at most 255 and so fits its 9 bits; the first character lands in the
// highest bits. Comparing two numbers therefore gives the same order as CompareCodes. A short code
// counts as blank-padded, as in PadCode.
std::uint64_t PackedCollationKey(const std::string& code) {
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < 4; ++i)
    key = (key << 9) | static_cast<std::uint64_t>(CollationKey(i < code.size() ? code[i] : ' '));
  return key;
}

// The first differing character decides: "A1" against "AZ" gives 149 - 90 = 59, so "A1" comes
// later.
int CompareCodes(const std::string& a, const std::string& b) {
  const std::string x = PadCode(a), y = PadCode(b);
  for (std::size_t i = 0; i < 4; ++i) {
    const int d = CollationKey(x[i]) - CollationKey(y[i]);
    if (d != 0) return d;
  }
  return 0;
}

void ChainGuard::Step() {
  // The limit is the number of steps allowed, so the step after it throws. With a limit of 3, the
  // fourth visit ends the walk.
  if (++steps_ > limit_) ThrowFileError(fileName_, "damaged file: the " + chainName_ + " loops");
}

namespace {

// A link of the code chain is 0 (the end) or an account record 2..lastRecord.
void CheckCodeLink(const std::string& fileName, int link, int lastRecord) {
  // Record 1 is the header, so a link to it is as wrong as a negative one or one past the last
  // account.
  if (link != 0 && (link < 2 || link > lastRecord))
    ThrowFileError(fileName, "damaged file: the code chain leads to record " + std::to_string(link) +
                                 " outside the accounts 2 to " + std::to_string(lastRecord));
}

// The limit is lastRecord, one more than the number of accounts, since these start at record 2; a
// chain without a loop never reaches the throw. A negative count from a damaged header becomes 0.
ChainGuard CodeChainGuard(const std::string& fileName, int lastRecord) {
  return ChainGuard(fileName, std::max(lastRecord, 0), "code chain");
}

}  // namespace

void AccountsFile::Open(const std::string& name, RecordFile::Mode mode, bool createMissing) {
  file_.Open(name, AccountRecordLength, mode, createMissing);
}

AccountsHeader AccountsFile::ReadHeader() const { return AccountsHeader::Decode(file_.View(1)); }

void AccountsFile::WriteHeader(const AccountsHeader& header) { file_.Write(1, header.Encode()); }

AccountRecord AccountsFile::ReadAccount(int record) const {
  return AccountRecord::Decode(file_.View(record));
}

namespace {

// Packs the four code bytes into one number, the first byte lowest: "RETE" gives 0x45544552. It
// serves for equality and hashing only; its order is not the collation order.
std::uint32_t RawCode(const std::uint8_t* record) {
  return static_cast<std::uint32_t>(record[0]) | static_cast<std::uint32_t>(record[1]) << 8 |
         static_cast<std::uint32_t>(record[2]) << 16 | static_cast<std::uint32_t>(record[3]) << 24;
}

// Padding first makes a short code equal to its blank-filled form in a record.
std::uint32_t RawCode(const std::string& code) {
  const std::string padded = PadCode(code);
  return RawCode(reinterpret_cast<const std::uint8_t*>(padded.data()));
}

// Lets the link be read from the raw bytes without decoding the whole record; it must stay equal
// to the nextByCode offset in Decode and Encode.
constexpr int NextByCodeOffset = 41;

}  // namespace

void AccountsFile::WriteAccount(int record, const AccountRecord& account) {
  // A change that keeps the account's code and its place in the chain keeps the index true.
  const bool indexCurrent = index_.generation == file_.Generation();
  const std::uint8_t* old = file_.View(record);
  // The index holds nothing but codes and chain order, so changes to the other fields cannot make
  // it stale. The comparison has to come before the write, while the old bytes are still there.
  const bool keepsPlace = RawCode(old) == RawCode(account.code) &&
                          GetInt16(old, NextByCodeOffset) == account.nextByCode;
  file_.Write(record, account.Encode());
  // An index that was already stale must not get the new generation, or old contents would pass
  // for current ones.
  if (indexCurrent && keepsPlace) index_.generation = file_.Generation();
}

bool AccountsFile::InitialiseIfNew() {
  AccountsHeader header = ReadHeader();
  if (header.lastRecord != 0) return false;
  // A new file holds at most the two records an interrupted initialisation wrote. More than
  // that is a chart whose header was damaged: initialising would overwrite its first account.
  if (file_.RecordCount() > 2) {
    ThrowFileError(Name(), "damaged file: the header counts no accounts, but the file holds " +
                               std::to_string(file_.RecordCount()) +
                               " records; it is left as it is");
  }
  AccountRecord rete;
  rete.code = "RETE";
  rete.type = "OE";
  rete.description = "Retained earnings";
  rete.groupMark = ' ';
  rete.reserved = "   ";
  Change change(file_);
  // RETE is the whole chain at first: its nextByCode stays 0, and the header names record 2 as
  // head, last record and retained earnings account alike.
  WriteAccount(2, rete);
  header.lastRecord = 2;
  header.firstByCode = 2;
  header.retainedEarningsRecord = 2;
  header.reserved = {};
  WriteHeader(header);
  change.Commit();
  return true;
}

AccountsIndex& AccountsFile::Index() const {
  // Only discards and stamps; the chain and the scan map are filled later, each by the method that
  // needs it, as their built flags are false again.
  if (index_.generation != file_.Generation()) {
    index_ = AccountsIndex{};
    index_.generation = file_.Generation();
  }
  return index_;
}

const AccountsIndex& AccountsFile::Chain() const {
  AccountsIndex& index = Index();
  if (index.chainBuilt) return index;
  const AccountsHeader header = ReadHeader();
  ChainGuard guard = CodeChainGuard(Name(), header.lastRecord);
  // Collected in locals and moved into the index only after the whole walk succeeded. If a link is
  // bad, the exception leaves chainBuilt false and the next call walks again.
  std::vector<int> chain;
  std::vector<std::uint64_t> keys;
  bool sorted = true;
  int record = header.firstByCode;
  while (true) {
    CheckCodeLink(Name(), record, header.lastRecord);
    if (record == 0) break;
    guard.Step();
    const std::uint8_t* bytes = file_.View(record);
    const std::uint64_t key =
        PackedCollationKey(std::string(reinterpret_cast<const char*>(bytes), 4));
    // Equal keys still count as sorted, so duplicate codes do not rule out the binary search.
    if (!keys.empty() && key < keys.back()) sorted = false;
    chain.push_back(record);
    keys.push_back(key);
    record = GetInt16(bytes, NextByCodeOffset);
  }
  index.chain = std::move(chain);
  index.keys = std::move(keys);
  index.chainSorted = sorted;
  index.chainBuilt = true;
  return index;
}

FindResult AccountsFile::WalkForAccount(const std::string& code) const {
  const AccountsHeader header = ReadHeader();
  FindResult result;
  result.foundRecord = header.firstByCode;
  ChainGuard guard = CodeChainGuard(Name(), header.lastRecord);
  while (true) {
    CheckCodeLink(Name(), result.foundRecord, header.lastRecord);
    // At the end of the chain previousRecord is the last account, or 0 if the chain is empty.
    if (result.foundRecord == 0) return result;
    guard.Step();
    const AccountRecord account = ReadAccount(result.foundRecord);
    const int order = CompareCodes(code, account.code);
    if (order <= 0) return result;  // at the key, or at the first account after it
    result.previousRecord = result.foundRecord;
    result.foundRecord = account.nextByCode;
  }
}

FindResult AccountsFile::FindAccount(const std::string& key) const {
  const std::string code = PadCode(key);
  const AccountsIndex* index = nullptr;
  try {
    index = &Chain();
  } catch (const FileError&) {
    // A damaged chain: the walk goes as far as the key and fails only if it gets to the damage.
    return WalkForAccount(code);
  }
  // Binary search needs sorted keys; on an unsorted chain it could give a different place from the
  // walk.
  if (!index->chainSorted) return WalkForAccount(code);
  // In a chain in code order, the walk stops at the first account that does not sort before
  // the key.
  const std::uint64_t wanted = PackedCollationKey(code);
  // With chain 2, 5, 3 holding codes A, C, E, the key D gives i = 2: found 3, previous 5. The key
  // F gives i = 3: found 0, previous 3. A nonzero foundRecord is thus no proof of a match; the
  // caller has to compare the code.
  const auto at = std::lower_bound(index->keys.begin(), index->keys.end(), wanted);
  const std::size_t i = static_cast<std::size_t>(at - index->keys.begin());
  FindResult result;
  result.foundRecord = i < index->chain.size() ? index->chain[i] : 0;
  result.previousRecord = i > 0 ? index->chain[i - 1] : 0;
  return result;
}

// Goes by record number and ignores the links, so it also finds accounts that a damaged chain does
// not reach.
int AccountsFile::FindAccountByScan(const std::string& code) const {
  const int lastRecord = ReadHeader().lastRecord;
  AccountsIndex& index = Index();
  if (!index.scanBuilt || index.scanLastRecord != lastRecord) {
    index.firstWithCode.clear();
    // emplace keeps an entry that exists, so of several records with the same code the lowest
    // number stays.
    for (int r = 2; r <= lastRecord; ++r) index.firstWithCode.emplace(RawCode(file_.View(r)), r);
    index.scanLastRecord = lastRecord;
    index.scanBuilt = true;
  }
  const auto found = index.firstWithCode.find(RawCode(code));
  return found == index.firstWithCode.end() ? 0 : found->second;
}

std::vector<int> AccountsFile::ChainOrder() const { return Chain().chain; }

int AccountsFile::AddAccount(const std::string& code, const std::string& type,
                             const std::string& description, char groupMark, int groupLink,
                             int referenceLink) {
  const AccountsHeader before = ReadHeader();
  if (before.lastRecord >= MaxRecordNumber)
    throw AccountsFull(Name() + ": the accounts file is full (" + std::to_string(MaxRecordNumber) +
                       " records); no account can be added");
  if (before.lastRecord < 1)
    ThrowFileError(Name(), "damaged file: the header gives no place for a new account");
  // Looked up before the change begins, so a chain error on the way to the key throws with nothing
  // written.
  const FindResult place = FindAccount(code);
  const int n = before.lastRecord + 1;
  // The index stays true when it was built from the chain as it stands and the chain is in
  // code order: the new account goes in at the place FindAccount found.
  const bool keepIndex = index_.generation == file_.Generation() && index_.chainBuilt &&
                         index_.chainSorted;

  AccountRecord account;
  account.code = PadCode(code);
  account.type = type;
  account.description = description;
  account.groupMark = groupMark;
  account.groupLink = static_cast<std::int16_t>(groupLink);
  account.referenceLink = static_cast<std::int16_t>(referenceLink);
  // The new account points at the one that was found and its predecessor is turned to it. Putting
  // record 6 between 2 and 5 gives 6 -> 5 here and 2 -> 6 below. A duplicate code goes in front of
  // its equals.
  account.nextByCode = static_cast<std::int16_t>(place.foundRecord);
  account.reserved = "   ";

  Change change(file_);
  file_.Write(n, account.Encode());
  AccountsHeader header = before;
  header.lastRecord = static_cast<std::int16_t>(n);
  // Without a predecessor the new account becomes the head of the chain, so the header takes the
  // link instead.
  if (place.previousRecord == 0) header.firstByCode = static_cast<std::int16_t>(n);
  WriteHeader(header);
  if (place.previousRecord != 0) {
    AccountRecord previous = ReadAccount(place.previousRecord);
    previous.nextByCode = static_cast<std::int16_t>(n);
    file_.Write(place.previousRecord, previous.Encode());
  }
  change.Commit();

  if (keepIndex) {
    const std::uint64_t key = PackedCollationKey(account.code);
    // The same search as in FindAccount, so the index gets the account at the place it has in the
    // file. The chain is extended first because inserting into keys invalidates the iterator.
    const auto at = std::lower_bound(index_.keys.begin(), index_.keys.end(), key);
    index_.chain.insert(index_.chain.begin() + (at - index_.keys.begin()), n);
    index_.keys.insert(at, key);
    // The map can be extended only if it covered every record up to the previous last one;
    // otherwise it is left to be rebuilt by the next scan.
    if (index_.scanBuilt && index_.scanLastRecord == before.lastRecord) {
      index_.firstWithCode.emplace(RawCode(account.code), n);
      index_.scanLastRecord = n;
    } else {
      index_.scanBuilt = false;
    }
    index_.generation = file_.Generation();
  }
  return n;
}

int AccountsFile::AddAccountWithLinks(const std::string& code, const std::string& type,
                                      const std::string& description, char groupMark,
                                      int groupRecord, int referenceRecord) {
  // Opened before AddAccount opens its own, so that the new account and the updates of its group
  // and reference belong together.
  Change change(file_);
  // Only a member stores its group's record; for the other marks the field starts at 0, which for
  // a group account is its member count.
  const int added = AddAccount(code, type, description, groupMark,
                               groupMark == '#' ? groupRecord : 0, referenceRecord);
  if (groupMark == '#') {
    AccountRecord group = ReadAccount(groupRecord);
    group.groupLink = static_cast<std::int16_t>(group.groupLink + 1);
    WriteAccount(groupRecord, group);
  }
  if (referenceRecord != 0) {
    // Read after the group has been written, so if both are the same record the new member count
    // is kept.
    AccountRecord reference = ReadAccount(referenceRecord);
    reference.referenceLink = static_cast<std::int16_t>(added);
    WriteAccount(referenceRecord, reference);
  }
  change.Commit();
  return added;
}

}  // namespace shared
