// Fixed-length record files held in memory and changed on disk all or nothing through a
// rollback file (see record_file.h).
#include "shared/record_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

namespace shared {

namespace {

void CheckRecordNumber(const std::string& name, int record) {
  if (record < 1 || record > MaxRecordNumber)
    ThrowFileError(name, "record number " + std::to_string(record) + " outside 1 to " +
                             std::to_string(MaxRecordNumber));
}

// The rollback file: "KORVRBK1", the record length (4 bytes), the data file's old length (8),
// the number of records saved (4), then for each its record number (4) and its old bytes, and
// last a checksum (8) of everything before it. Integers little-endian.
constexpr char RollbackMagic[] = "KORVRBK1";
constexpr std::size_t MagicLength = 8;
constexpr std::size_t RollbackHeadLength = MagicLength + 4 + 8 + 4;

// The most a data file of this record length can hold: records 1 to MaxRecordNumber.
long long MostDataBytes(int recordLength) {
  return static_cast<long long>(MaxRecordNumber) * recordLength;
}

// The most a rollback file can hold: every record saved.
long long MostRollbackBytes(int recordLength) {
  return static_cast<long long>(RollbackHeadLength) +
         static_cast<long long>(MaxRecordNumber) * (4 + recordLength) + 8;
}

void PutUnsigned(Bytes& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint64_t GetUnsigned(const Bytes& in, std::size_t at, int bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(in[at + static_cast<std::size_t>(i)]) << (8 * i);
  return value;
}

// FNV-1a, 64 bits: enough to tell a rollback file that was cut short from a whole one.
std::uint64_t Checksum(const std::uint8_t* data, std::size_t size) {
  std::uint64_t hash = 14695981039346656037ull;
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= data[i];
    hash *= 1099511628211ull;
  }
  return hash;
}

struct Rollback {
  int recordLength = 0;
  long long oldLength = 0;
  std::vector<std::pair<int, Bytes>> records;
};

Bytes EncodeRollback(const Rollback& rollback) {
  Bytes out(RollbackMagic, RollbackMagic + MagicLength);
  PutUnsigned(out, static_cast<std::uint64_t>(rollback.recordLength), 4);
  PutUnsigned(out, static_cast<std::uint64_t>(rollback.oldLength), 8);
  PutUnsigned(out, rollback.records.size(), 4);
  for (const auto& [record, bytes] : rollback.records) {
    PutUnsigned(out, static_cast<std::uint64_t>(record), 4);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  PutUnsigned(out, Checksum(out.data(), out.size()), 8);
  return out;
}

// nullopt for a file that is not a whole rollback file of this record length.
std::optional<Rollback> DecodeRollback(const Bytes& in, int recordLength) {
  const std::size_t head = RollbackHeadLength;
  if (in.size() < head + 8 || std::memcmp(in.data(), RollbackMagic, MagicLength) != 0)
    return std::nullopt;
  if (Checksum(in.data(), in.size() - 8) != GetUnsigned(in, in.size() - 8, 8)) return std::nullopt;
  Rollback rollback;
  rollback.recordLength = static_cast<int>(GetUnsigned(in, MagicLength, 4));
  rollback.oldLength = static_cast<long long>(GetUnsigned(in, MagicLength + 4, 8));
  const std::uint64_t count = GetUnsigned(in, MagicLength + 12, 4);
  const std::size_t entry = 4 + static_cast<std::size_t>(recordLength);
  if (rollback.recordLength != recordLength || count > static_cast<std::uint64_t>(MaxRecordNumber) ||
      in.size() != head + count * entry + 8 || rollback.oldLength < 0 ||
      rollback.oldLength > MostDataBytes(recordLength))
    return std::nullopt;
  for (std::size_t i = 0, at = head; i < count; ++i, at += entry) {
    const int record = static_cast<int>(GetUnsigned(in, at, 4));
    if (record < 1 || record > MaxRecordNumber) return std::nullopt;
    rollback.records.emplace_back(record, Bytes(in.begin() + static_cast<long>(at + 4),
                                                in.begin() + static_cast<long>(at + entry)));
  }
  return rollback;
}

// Writes the saved records back and cuts the file to its old length, then syncs it.
void PutBack(const disk::Descriptor& file, const std::string& name, const Rollback& rollback) {
  for (const auto& [record, bytes] : rollback.records) {
    disk::WriteAt(file, name, bytes.data(), bytes.size(),
                  static_cast<long long>(record - 1) * rollback.recordLength);
  }
  disk::Truncate(file, name, rollback.oldLength);
  disk::Sync(file, name);
}

// Zeros for a record past the end of its file; a pointer into them stays valid for good.
constexpr std::size_t ZeroRecordLength = 256;
const std::uint8_t ZeroRecord[ZeroRecordLength] = {};

}  // namespace

std::string RollbackFileName(const std::string& dataFileName) {
  const std::string::size_type slash = dataFileName.rfind('/');
  const std::string::size_type dot = dataFileName.rfind('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? dataFileName.substr(0, dot) : dataFileName) + ".RBK";
}

bool RestoreFromRollback(const std::string& dataFileName, int recordLength) {
  const std::string rollbackName = RollbackFileName(dataFileName);
  const std::optional<Bytes> saved = disk::ReadFile(rollbackName, MostRollbackBytes(recordLength));
  if (!saved) return false;
  const std::optional<Rollback> rollback = DecodeRollback(*saved, recordLength);
  if (!rollback) {
    // Cut short while it was being written: the data file had not been touched yet.
    disk::Remove(rollbackName, true);
    return false;
  }
  if (std::optional<disk::Descriptor> data = disk::OpenExisting(dataFileName, disk::Access::ReadWrite))
    PutBack(*data, dataFileName, *rollback);
  disk::Remove(rollbackName, true);
  return true;
}

RecordFile::RecordFile(RecordFile&& other) noexcept { *this = std::move(other); }

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this == &other) return *this;
  open_ = std::exchange(other.open_, false);
  mode_ = other.mode_;
  name_ = std::move(other.name_);
  recordLength_ = other.recordLength_;
  fd_ = std::move(other.fd_);
  image_ = std::move(other.image_);
  committedLength_ = other.committedLength_;
  inChange_ = std::exchange(other.inChange_, false);
  before_ = std::move(other.before_);
  dirty_ = std::move(other.dirty_);
  generation_ = other.generation_ + 1;
  ++other.generation_;
  broken_ = other.broken_;
  missing_ = std::exchange(other.missing_, false);
  return *this;
}

void RecordFile::Open(const std::string& name, int recordLength, Mode mode, bool createMissing) {
  Close();
  if (recordLength <= 0) ThrowFileError(name, "invalid record length");
  name_ = name;
  recordLength_ = recordLength;
  mode_ = mode;
  broken_ = false;
  image_.clear();
  if (mode != Mode::MemoryOnly) {
    if (disk::Exists(RollbackFileName(name)))
      ThrowFileError(name, "an interrupted change waits to be undone (" + RollbackFileName(name) +
                               "); start korvat1 or korvat2 on these books first");
    std::optional<disk::Descriptor> existing =
        disk::OpenExisting(name, mode == Mode::ReadOnly ? disk::Access::Read : disk::Access::ReadWrite);
    if (!existing) {
      if (mode == Mode::ReadOnly) {
        errno = ENOENT;
        ThrowSystemError(name, "cannot open");
      }
      if (createMissing) existing = disk::CreateNew(name);
    }
    missing_ = !existing;
    if (existing) {
      fd_ = std::move(*existing);
      image_ = disk::ReadAll(fd_, name, MostDataBytes(recordLength));
    }
  }
  committedLength_ = Length();
  ++generation_;
  open_ = true;
}

void RecordFile::CreateIfMissing() {
  if (!missing_) return;
  fd_ = disk::CreateNew(name_);
  missing_ = false;
}

void RecordFile::Close() {
  if (inChange_) DiscardChange();
  missing_ = false;
  fd_.Close();
  open_ = false;
  image_.clear();
  image_.shrink_to_fit();
  ++generation_;
}

int RecordFile::RecordCount() const {
  const long long count = Length() / recordLength_;
  return count > MaxRecordNumber ? MaxRecordNumber : static_cast<int>(count);
}

const std::uint8_t* RecordFile::View(int record) const {
  if (!open_) ThrowFileError(name_, "file is not open");
  CheckRecordNumber(name_, record);
  const std::size_t offset = static_cast<std::size_t>(record - 1) * static_cast<std::size_t>(recordLength_);
  if (offset + static_cast<std::size_t>(recordLength_) <= image_.size()) return image_.data() + offset;
  if (offset >= image_.size() && static_cast<std::size_t>(recordLength_) <= ZeroRecordLength)
    return ZeroRecord;
  // The short last record of a damaged file (or a long record past the end): what the file
  // holds of it, then zeros.
  scratch_.assign(static_cast<std::size_t>(recordLength_), 0);
  if (offset < image_.size())
    std::copy(image_.begin() + static_cast<long>(offset), image_.end(), scratch_.begin());
  return scratch_.data();
}

Bytes RecordFile::Read(int record) const {
  const std::uint8_t* in = View(record);
  return Bytes(in, in + recordLength_);
}

void RecordFile::CheckWritable() const {
  if (!open_) ThrowFileError(name_, "file is not open");
  if (mode_ == Mode::ReadOnly) {
    errno = EBADF;
    ThrowSystemError(name_, "cannot write: opened for reading only");
  }
  if (broken_)
    ThrowFileError(name_, "an earlier change could not be finished; end the program and start it "
                          "again to undo it");
}

void RecordFile::Write(int record, const Bytes& bytes) {
  CheckWritable();
  CheckRecordNumber(name_, record);
  if (!inChange_) {
    Change change(*this);
    Write(record, bytes);
    change.Commit();
    return;
  }
  const std::size_t length = static_cast<std::size_t>(recordLength_);
  const std::size_t offset = static_cast<std::size_t>(record - 1) * length;
  if (dirty_.insert(record).second && static_cast<long long>(offset) < committedLength_)
    before_.emplace(record, Read(record));
  if (image_.size() < offset + length) image_.resize(offset + length, 0);
  const std::size_t given = std::min(length, bytes.size());
  std::copy(bytes.begin(), bytes.begin() + static_cast<long>(given), image_.begin() + static_cast<long>(offset));
  std::fill(image_.begin() + static_cast<long>(offset + given), image_.begin() + static_cast<long>(offset + length), 0);
  ++generation_;
}

void RecordFile::BeginChange() {
  CheckWritable();
  if (inChange_) ThrowFileError(name_, "a change is already open");
  inChange_ = true;
}

void RecordFile::EndChange() {
  inChange_ = false;
  before_.clear();
  dirty_.clear();
}

void RecordFile::Restore() {
  for (const auto& [record, bytes] : before_) {
    std::copy(bytes.begin(), bytes.end(),
              image_.begin() + static_cast<long>(static_cast<std::size_t>(record - 1) * static_cast<std::size_t>(recordLength_)));
  }
  image_.resize(static_cast<std::size_t>(committedLength_));
  ++generation_;
}

void RecordFile::DiscardChange() {
  if (!inChange_) return;
  Restore();
  EndChange();
}

void RecordFile::CommitChange() {
  if (!inChange_) ThrowFileError(name_, "no change is open");
  if (dirty_.empty() || mode_ == Mode::MemoryOnly) {
    committedLength_ = Length();
    EndChange();
    return;
  }
  try {
    CreateIfMissing();
  } catch (...) {
    DiscardChange();
    throw;
  }
  const std::string rollbackName = RollbackFileName(name_);
  Rollback rollback;
  rollback.recordLength = recordLength_;
  rollback.oldLength = committedLength_;
  for (const auto& [record, bytes] : before_) rollback.records.emplace_back(record, bytes);

  // 1. The rollback file, synced with its directory.
  bool begun = false;
  try {
    const Bytes encoded = EncodeRollback(rollback);
    disk::Descriptor file = disk::CreateNew(rollbackName);
    begun = true;
    disk::WriteAt(file, rollbackName, encoded.data(), encoded.size(), 0);
    disk::Sync(file, rollbackName);
  } catch (...) {
    // The data file is untouched; the rollback file this commit began is incomplete and may go
    // (one it found in its way is not its own and stays).
    if (begun) {
      try {
        disk::Remove(rollbackName, true);
      } catch (const FileError&) {
        // An incomplete rollback file is removed by the next start.
      }
    }
    DiscardChange();
    throw;
  }

  // 2. The changed records, written in runs of neighbouring records, then synced; 3. the
  // rollback file goes: the change is stored.
  try {
    const std::size_t length = static_cast<std::size_t>(recordLength_);
    for (auto it = dirty_.begin(); it != dirty_.end();) {
      const int first = *it;
      int last = first;
      for (++it; it != dirty_.end() && *it == last + 1; ++it) last = *it;
      const std::size_t offset = static_cast<std::size_t>(first - 1) * length;
      disk::WriteAt(fd_, name_, image_.data() + offset, static_cast<std::size_t>(last - first + 1) * length,
                    static_cast<long long>(offset));
    }
    disk::Sync(fd_, name_);
    disk::Remove(rollbackName);
  } catch (const FileError& error) {
    // The rollback file is still there: put the old records back now; when even that fails it
    // stays for the next start, which undoes the change.
    try {
      PutBack(fd_, name_, rollback);
    } catch (const FileError&) {
      broken_ = true;
      DiscardChange();
      throw FileError(std::string(error.what()) +
                      "; the change could not be undone yet: it is undone when the program is "
                      "started again");
    }
    DiscardChange();
    try {
      disk::Remove(rollbackName, true);
    } catch (const FileError&) {
      // The file is as before; a rollback file left puts the same records back at the next
      // start, and keeps this file from being opened again until then.
      broken_ = true;
    }
    throw;
  }
  committedLength_ = Length();
  EndChange();
  // The directory is synced so that the removal lasts. Should that fail, the change stands: it
  // is not undone without its rollback file (a crash before the directory reached the disk
  // could only bring the rollback file back and undo the change whole).
  try {
    disk::SyncDirectoryOf(rollbackName);
  } catch (const FileError& error) {
    throw ChangeStoredError(error.what(), name_);
  }
}

void RecordFile::SaveImage() const {
  disk::Remove(name_);
  disk::Descriptor file = disk::CreateNew(name_);
  if (!image_.empty()) disk::WriteAt(file, name_, image_.data(), image_.size(), 0);
  disk::Sync(file, name_);
}

Change::Change(RecordFile& file) : file_(file) {
  if (!file_.InChange()) {
    file_.BeginChange();
    owner_ = true;
  }
}

Change::~Change() {
  if (owner_ && !done_) file_.DiscardChange();
}

void Change::Commit() {
  if (owner_ && !done_) {
    done_ = true;
    file_.CommitChange();
  }
}

bool FileExists(const std::string& name) { return disk::Exists(name); }

long long FileLength(const std::string& name) { return disk::FileLength(name); }

void DeleteFile(const std::string& name) { disk::Remove(name); }

std::int16_t GetInt16(const Bytes& b, int offset) {
  // Bytes missing at the end of a short buffer count as zeros, like a record past the end.
  auto at = [&](int i) -> unsigned {
    return i >= 0 && static_cast<std::size_t>(i) < b.size() ? b[static_cast<std::size_t>(i)] : 0u;
  };
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(at(offset) | (at(offset + 1) << 8)));
}

void PutInt16(Bytes& b, int offset, std::int16_t value) {
  if (offset < 0) return;
  if (b.size() < static_cast<std::size_t>(offset) + 2) b.resize(static_cast<std::size_t>(offset) + 2, 0);
  const auto v = static_cast<std::uint16_t>(value);
  b[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(v & 0xff);
  b[static_cast<std::size_t>(offset) + 1] = static_cast<std::uint8_t>(v >> 8);
}

std::string GetText(const Bytes& b, int offset, int width) {
  std::string text(static_cast<std::size_t>(width > 0 ? width : 0), '\0');
  for (int i = 0; i < width; ++i) {
    const long long at = static_cast<long long>(offset) + i;
    if (at >= 0 && static_cast<std::size_t>(at) < b.size())
      text[static_cast<std::size_t>(i)] = static_cast<char>(b[static_cast<std::size_t>(at)]);
  }
  return text;
}

void PutText(Bytes& b, int offset, int width, const std::string& text) {
  if (offset < 0 || width <= 0) return;
  const std::size_t end = static_cast<std::size_t>(offset) + static_cast<std::size_t>(width);
  if (b.size() < end) b.resize(end, 0);
  for (int i = 0; i < width; ++i) {
    const auto idx = static_cast<std::size_t>(i);
    b[static_cast<std::size_t>(offset) + idx] =
        static_cast<std::uint8_t>(idx < text.size() ? text[idx] : ' ');
  }
}

}  // namespace shared
