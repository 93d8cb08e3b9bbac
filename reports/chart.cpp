// The chart of accounts decoded once per run.
#include "reports/chart.h"

#include <algorithm>
#include <string>

namespace reports {

namespace {

// Byte offset, counted from 0, of the 16-bit link to the next account in code order. A link of 0
// ends the chain.
constexpr int NextByCodeOffset = 41;
const std::uint8_t Blanks[shared::AccountRecordLength] = {};

}  // namespace

const ChartAccount Chart::NoAccount{};

// Insists on exactly two characters before code[0] and code[1] are read. The result doubles as the
// index into byType_.
int TypeIndex(std::string_view code) {
  if (code.size() != 2) return NoType;
  for (std::size_t i = 0; i < shared::AccountTypes.size(); ++i) {
    const char* type = shared::AccountTypes[i];
    if (code[0] == type[0] && code[1] == type[1]) return static_cast<int>(i);
  }
  return NoType;
}

void Chart::Build(shared::AccountsFile& accounts) {
  file_ = &accounts.File();
  image_ = file_->Image().data();
  // Counts whole records only, since the division drops a partial last one. It must be set before
  // the loop below, because TypeCode goes through Bytes, which compares against it.
  imageRecords_ = static_cast<int>(file_->Length() / shared::AccountRecordLength);
  const int lastRecord = accounts.ReadHeader().lastRecord;
  // One row more than the highest record number, so that a record number is its own index:
  // lastRecord 10 gives rows 0 to 10, with 0 and 1 left at their defaults.
  rows_.assign(static_cast<std::size_t>(std::max(lastRecord, 1)) + 1, ChartAccount{});
  // The fields of AccountRecord, read straight from the record's bytes.
  for (int record = 2; record <= lastRecord; ++record) {
    const std::uint8_t* bytes = Bytes(record);
    ChartAccount& row = rows_[static_cast<std::size_t>(record)];
    row.type = static_cast<std::int8_t>(TypeIndex(TypeCode(record)));
    row.groupMark = static_cast<char>(bytes[36]);
    row.groupLink = shared::GetInt16(bytes, 37);
    row.referenceLink = shared::GetInt16(bytes, 39);
  }
  // The code chain from firstByCode, bounded as every walk of the chain is.
  chain_.clear();
  for (std::vector<int>& list : byType_) list.clear();
  // Without this bound, links that form a loop would make chain_ grow without end.
  shared::ChainGuard guard(accounts.Name(), std::max(lastRecord, 0), "code chain");
  for (int record = accounts.ReadHeader().firstByCode; record != 0;
       record = shared::GetInt16(Bytes(record), NextByCodeOffset)) {
    // Must come before the record is used as an index into rows_ below.
    if (record < 2 || record > lastRecord) {
      shared::ThrowFileError(accounts.Name(), "damaged file: the code chain leads to record " +
                                                  std::to_string(record) + " outside the accounts 2 to " +
                                                  std::to_string(lastRecord));
    }
    guard.Step();
    chain_.push_back(record);
    const int type = rows_[static_cast<std::size_t>(record)].type;
    // An account of unknown type stays in chain_ but enters no type list.
    if (type != NoType) byType_[static_cast<std::size_t>(type)].push_back(record);
  }
  // Set last, so a first build that throws leaves Built() false.
  lastRecord_ = lastRecord;
}

const std::uint8_t* Chart::OtherBytes(int record) const {
  if (file_ == nullptr || record < 1) return Blanks;
  return file_->View(record);
}

}  // namespace reports
