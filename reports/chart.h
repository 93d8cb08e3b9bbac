// The chart of accounts as the reports use it: decoded once per run from the bytes of
// ACCOUNTS.DAT, which the program holds in memory and never changes. For every account record
// its type, group mark and links; its code and description are read in place; the code chain
// in order, also by type.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "shared/accounts.h"

namespace reports {

// An account type by its place in shared::AccountTypes ("CA" 0 ... "CN" 7); NoType for a type
// code that is none of the eight.
constexpr int NoType = -1;
constexpr int ContraType = 7;
int TypeIndex(std::string_view code);

struct ChartAccount {
  std::int8_t type = NoType;
  char groupMark = ' ';
  std::int16_t groupLink = 0;
  std::int16_t referenceLink = 0;
};

class Chart {
 public:
  // Decodes records 2 to lastRecord and walks the code chain (a loop or a record outside the
  // accounts is a damaged file, as in AccountsFile::ChainOrder).
  void Build(shared::AccountsFile& accounts);
  bool Built() const { return lastRecord_ != 0; }

  int LastRecord() const { return lastRecord_; }
  // Record 2 to LastRecord(); a record outside them reads as an account of no type.
  const ChartAccount& At(int record) const {
    if (record < 2 || record > lastRecord_) return NoAccount;
    return rows_[static_cast<std::size_t>(record)];
  }
  // 4 characters.
  std::string_view Code(int record) const {
    return {reinterpret_cast<const char*>(Bytes(record)), 4};
  }
  // The 2 characters of the file.
  std::string_view TypeCode(int record) const {
    return {reinterpret_cast<const char*>(Bytes(record)) + 4, 2};
  }
  // 30 characters.
  std::string_view Description(int record) const {
    return {reinterpret_cast<const char*>(Bytes(record)) + 6, 30};
  }
  const std::vector<int>& ChainOrder() const { return chain_; }
  // The accounts of one type (0 to 7) in chain order.
  const std::vector<int>& OfType(int type) const {
    return byType_[static_cast<std::size_t>(type)];
  }

 private:
  // The bytes of a record: in place in the file's image (which the opening check found to hold
  // every account record), through the file for any other.
  const std::uint8_t* Bytes(int record) const {
    if (record >= 1 && record <= imageRecords_)
      return image_ + static_cast<std::size_t>(record - 1) * shared::AccountRecordLength;
    return OtherBytes(record);
  }
  const std::uint8_t* OtherBytes(int record) const;

  static const ChartAccount NoAccount;
  const shared::RecordFile* file_ = nullptr;
  const std::uint8_t* image_ = nullptr;
  int imageRecords_ = 0;
  int lastRecord_ = 0;
  std::vector<ChartAccount> rows_;
  std::vector<int> chain_;
  std::array<std::vector<int>, 8> byType_;
};

}  // namespace reports
