// ACCOUNTS.DAT: record views, collation, the code chain and adding an account.
#include "shared/accounts.h"

#include <algorithm>

namespace shared {

bool IsAccountType(const std::string& type) {
  return std::any_of(AccountTypes.begin(), AccountTypes.end(),
                     [&](const char* t) { return type == t; });
}

AccountsHeader AccountsHeader::Decode(const Bytes& record) {
  AccountsHeader h;
  h.lastRecord = GetInt16(record, 0);
  h.firstByCode = GetInt16(record, 2);
  h.retainedEarningsRecord = GetInt16(record, 4);
  for (int i = 0; i < 6; ++i) h.reserved[static_cast<std::size_t>(i)] = GetInt16(record, 6 + 2 * i);
  for (std::size_t i = 0; i < h.tail.size(); ++i) h.tail[i] = i + 18 < record.size() ? record[i + 18] : 0;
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
  AccountRecord a;
  a.code = GetText(record, 0, 4);
  a.type = GetText(record, 4, 2);
  a.description = GetText(record, 6, 30);
  a.groupMark = GetText(record, 36, 1)[0];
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

int CollationKey(char c) {
  const int code = static_cast<unsigned char>(c);
  return (c >= '0' && c <= '9') ? code + 100 : code;
}

std::string PadCode(const std::string& code) {
  std::string padded = code.substr(0, 4);
  padded.resize(4, ' ');
  return padded;
}

int CompareCodes(const std::string& a, const std::string& b) {
  const std::string x = PadCode(a), y = PadCode(b);
  for (std::size_t i = 0; i < 4; ++i) {
    const int d = CollationKey(x[i]) - CollationKey(y[i]);
    if (d != 0) return d;
  }
  return 0;
}

void ChainGuard::Step() {
  if (++steps_ > limit_) ThrowFileError(fileName_, "damaged file: the " + chainName_ + " loops");
}

namespace {

// A link of the code chain is 0 (the end) or an account record 2..lastRecord.
void CheckCodeLink(const std::string& fileName, int link, int lastRecord) {
  if (link != 0 && (link < 2 || link > lastRecord))
    ThrowFileError(fileName, "damaged file: the code chain leads to record " + std::to_string(link) +
                                 " outside the accounts 2 to " + std::to_string(lastRecord));
}

ChainGuard CodeChainGuard(const std::string& fileName, int lastRecord) {
  return ChainGuard(fileName, std::max(lastRecord, 0), "code chain");
}

}  // namespace

void AccountsFile::Open(const std::string& name, RecordFile::Mode mode) {
  file_.Open(name, AccountRecordLength, mode);
}

AccountsHeader AccountsFile::ReadHeader() const { return AccountsHeader::Decode(file_.Read(1)); }

void AccountsFile::WriteHeader(const AccountsHeader& header) { file_.Write(1, header.Encode()); }

AccountRecord AccountsFile::ReadAccount(int record) const {
  return AccountRecord::Decode(file_.Read(record));
}

void AccountsFile::WriteAccount(int record, const AccountRecord& account) {
  file_.Write(record, account.Encode());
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
  // The account first, then the header that makes it count: a break in between leaves a file
  // that is still new and is initialised again next time.
  WriteAccount(2, rete);
  header.lastRecord = 2;
  header.firstByCode = 2;
  header.retainedEarningsRecord = 2;
  header.reserved = {};
  WriteHeader(header);
  return true;
}

FindResult AccountsFile::FindAccount(const std::string& key) const {
  const std::string code = PadCode(key);
  const AccountsHeader header = ReadHeader();
  FindResult result;
  result.foundRecord = header.firstByCode;
  ChainGuard guard = CodeChainGuard(Name(), header.lastRecord);
  while (true) {
    CheckCodeLink(Name(), result.foundRecord, header.lastRecord);
    if (result.foundRecord == 0) return result;
    guard.Step();
    const AccountRecord account = ReadAccount(result.foundRecord);
    const int order = CompareCodes(code, account.code);
    if (order <= 0) return result;  // at the key, or at the first account after it
    result.previousRecord = result.foundRecord;
    result.foundRecord = account.nextByCode;
  }
}

int AccountsFile::FindAccountByScan(const std::string& code) const {
  const std::string wanted = PadCode(code);
  const int lastRecord = ReadHeader().lastRecord;
  for (int r = 2; r <= lastRecord; ++r)
    if (ReadAccount(r).code == wanted) return r;
  return 0;
}

std::vector<int> AccountsFile::ChainOrder() const {
  const AccountsHeader header = ReadHeader();
  std::vector<int> order;
  ChainGuard guard = CodeChainGuard(Name(), header.lastRecord);
  int record = header.firstByCode;
  while (true) {
    CheckCodeLink(Name(), record, header.lastRecord);
    if (record == 0) return order;
    guard.Step();
    order.push_back(record);
    record = ReadAccount(record).nextByCode;
  }
}

int AccountsFile::AddAccount(const std::string& code, const std::string& type,
                             const std::string& description, char groupMark, int groupLink,
                             int referenceLink) {
  const AccountsHeader before = ReadHeader();
  if (before.lastRecord >= MaxRecordNumber)
    throw AccountsFull(Name() + ": the accounts file is full (" + std::to_string(MaxRecordNumber) +
                       " records); no account can be added");
  if (before.lastRecord < 1)
    ThrowFileError(Name(), "damaged file: the header gives no place for a new account");
  const FindResult place = FindAccount(code);
  const int n = before.lastRecord + 1;

  AccountRecord account;
  account.code = PadCode(code);
  account.type = type;
  account.description = description;
  account.groupMark = groupMark;
  account.groupLink = static_cast<std::int16_t>(groupLink);
  account.referenceLink = static_cast<std::int16_t>(referenceLink);
  account.nextByCode = static_cast<std::int16_t>(place.foundRecord);
  account.reserved = "   ";
  // The new record first: until the header and the predecessor name it, nothing reaches it.
  WriteAccount(n, account);

  AccountsHeader header = before;
  header.lastRecord = static_cast<std::int16_t>(n);
  if (place.previousRecord == 0) header.firstByCode = static_cast<std::int16_t>(n);
  WriteHeader(header);

  if (place.previousRecord != 0) {
    AccountRecord previous = ReadAccount(place.previousRecord);
    previous.nextByCode = static_cast<std::int16_t>(n);
    WriteAccount(place.previousRecord, previous);
  }
  return n;
}

}  // namespace shared
