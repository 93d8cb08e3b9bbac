// ACCOUNTS.DAT: the chart of accounts, its header, its records and the code chain.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "shared/record_file.h"

namespace shared {

inline constexpr const char* AccountsFileName = "ACCOUNTS.DAT";
constexpr int AccountRecordLength = 46;

// The eight type codes, in the order in which the reports run through them.
inline constexpr std::array<const char*, 8> AccountTypes = {"CA", "NA", "CL", "NL",
                                                            "OE", "RV", "EX", "CN"};
bool IsAccountType(const std::string& type);  // exactly one of the eight (2 characters)

// Record 1: nine 16-bit words, then 28 bytes that are zero in a new file and never rewritten.
struct AccountsHeader {
  std::int16_t lastRecord = 0;
  std::int16_t firstByCode = 0;
  std::int16_t retainedEarningsRecord = 0;
  std::array<std::int16_t, 6> reserved{};
  std::array<std::uint8_t, 28> tail{};  // kept as read, written back unchanged

  static AccountsHeader Decode(const Bytes& record);
  static AccountsHeader Decode(const std::uint8_t* record);  // AccountRecordLength bytes
  Bytes Encode() const;
};

struct AccountRecord {
  std::string code = "    ";          // 4, upper case, blank-padded
  std::string type = "  ";            // 2
  std::string description = std::string(30, ' ');  // 30
  char groupMark = ' ';               // ' ' plain, '*' group account, '#' member
  std::int16_t groupLink = 0;         // member: its group's record; group: member count
  std::int16_t referenceLink = 0;     // contra pairing, see the chart's invariants
  std::int16_t nextByCode = 0;        // next account of the code chain, 0 at the end
  std::string reserved = "   ";       // 3, written as blanks

  static AccountRecord Decode(const Bytes& record);
  static AccountRecord Decode(const std::uint8_t* record);  // AccountRecordLength bytes
  Bytes Encode() const;
};

// The collation key of one character: its code, plus 100 for the digits 0-9.
int CollationKey(char c);
// Compares two codes of 4 characters by collation key: <0, 0, >0.
int CompareCodes(const std::string& a, const std::string& b);
// Pads or cuts to exactly 4 characters.
std::string PadCode(const std::string& code);

struct FindResult {
  int foundRecord = 0;     // the account with the key, or the first after it; 0 at the end
  int previousRecord = 0;  // the account just before the key's place; 0 at the start
};

// The chart in memory, rebuilt from the file's records whenever they have changed behind its
// back, and kept in step by AddAccount and WriteAccount: the code chain in order (with each
// account's collation key, for lookups by binary search while the chain is in code order) and
// the first record of each code.
struct AccountsIndex {
  std::uint64_t generation = ~0ull;  // the file's generation it was built at
  bool chainBuilt = false;
  bool chainSorted = false;           // every code sorts after the one before it
  std::vector<int> chain;
  std::vector<std::uint64_t> keys;    // collation keys of the chain's codes
  bool scanBuilt = false;
  int scanLastRecord = 0;
  std::unordered_map<std::uint32_t, int> firstWithCode;  // the 4 code bytes -> first record
};

// A code's collation key as one number: codes compare as their keys do.
std::uint64_t PackedCollationKey(const std::string& code);

class AccountsFile {
 public:
  void Open(const std::string& name = AccountsFileName,
            RecordFile::Mode mode = RecordFile::Mode::ReadWrite, bool createMissing = true);
  void Close() { file_.Close(); }
  bool IsOpen() const { return file_.IsOpen(); }
  const std::string& Name() const { return file_.Name(); }
  RecordFile& File() { return file_; }

  AccountsHeader ReadHeader() const;
  void WriteHeader(const AccountsHeader& header);
  AccountRecord ReadAccount(int record) const;
  void WriteAccount(int record, const AccountRecord& account);

  // When lastRecord is 0: writes the header 2, 2, 2, 0... and record 2 "RETE". Returns true
  // when it initialised the file.
  bool InitialiseIfNew();

  // The chain lookup of a 4-character upper-case key. Bounded: a chain longer than the file
  // throws FileError naming the file. The result is that of walking the chain from its head;
  // while the chain is in code order it is found by binary search in the index.
  FindResult FindAccount(const std::string& key) const;
  // First record 2..lastRecord whose code equals the 4 characters; 0 when none.
  int FindAccountByScan(const std::string& code) const;

  // Record numbers of the code chain from firstByCode, in order. Bounded as FindAccount.
  std::vector<int> ChainOrder() const;

  // Appends an account at lastRecord + 1 and links it into the code chain (the new record, the
  // header, the predecessor: one change); returns its record. A file that already holds
  // MaxRecordNumber records throws AccountsFull and nothing is written.
  int AddAccount(const std::string& code, const std::string& type,
                 const std::string& description, char groupMark, int groupLink,
                 int referenceLink);

  // The add of a checked account as one change: AddAccount with the group mark (' ' plain, '*'
  // a group account without members, '#' a member of groupRecord) and the reference account
  // (0 for none); then a member's group counts one member more, and the reference account's
  // referenceLink names the new account, so that the contra pair points both ways.
  int AddAccountWithLinks(const std::string& code, const std::string& type,
                          const std::string& description, char groupMark, int groupRecord,
                          int referenceRecord);

 private:
  FindResult WalkForAccount(const std::string& code) const;
  // The index, rebuilt first when the file has changed since it was built.
  AccountsIndex& Index() const;
  const AccountsIndex& Chain() const;  // with the code chain built (or throws as a walk would)

  RecordFile file_;
  mutable AccountsIndex index_;
};

class AccountsFull : public FileError {
 public:
  using FileError::FileError;
};

// A bounded chain walk: Next() gives the record numbers of a chain and throws FileError naming
// the file when more steps are taken than the file has records (a loop in a damaged file).
class ChainGuard {
 public:
  ChainGuard(std::string fileName, int limit, std::string chainName = "chain of records")
      : fileName_(std::move(fileName)), chainName_(std::move(chainName)), limit_(limit) {}
  void Step();  // call once per record visited
 private:
  std::string fileName_;
  std::string chainName_;  // named in the message, e.g. "code chain"
  int limit_;
  int steps_ = 0;
};

}  // namespace shared
