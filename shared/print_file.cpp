// Print files on top of the disk layer.
#include "shared/print_file.h"

namespace shared {

PrintFile::~PrintFile() {
  try {
    Close();
  } catch (const FileError&) {
    // A close on the way out of an error: the first error is the one that is reported.
  }
}

void PrintFile::Open(const std::string& name, std::size_t bufferBytes) {
  Close();
  name_ = name;
  bufferBytes_ = bufferBytes;
  fd_ = disk::OpenOrCreate(name, true);
}

void PrintFile::Close() {
  if (!fd_.IsOpen()) return;
  try {
    Flush();
  } catch (...) {
    buffer_.clear();
    fd_.Close();
    throw;
  }
  fd_.Close();
}

void PrintFile::Write(const std::string& text) {
  if (!fd_.IsOpen()) ThrowFileError(name_, "file is not open");
  if (bufferBytes_ == 0) {
    disk::WriteAt(fd_, name_, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), -1);
    return;
  }
  buffer_ += text;
  if (buffer_.size() >= bufferBytes_) Flush();
}

void PrintFile::WriteLine(const std::string& text) {
  if (bufferBytes_ == 0) {
    Write(text + "\r\n");
    return;
  }
  Write(text);
  Write("\r\n");
}

void PrintFile::Flush() {
  if (buffer_.empty() || !fd_.IsOpen()) return;
  // Written from the buffer itself, which keeps its room for the next texts; emptied first, so
  // that a failed write is never written again by a later flush.
  std::string pending;
  pending.swap(buffer_);
  buffer_.reserve(pending.capacity());
  disk::WriteAt(fd_, name_, reinterpret_cast<const std::uint8_t*>(pending.data()), pending.size(),
                -1);
}

void PrintFile::Sync() {
  Flush();
  if (fd_.IsOpen()) disk::Sync(fd_, name_);
}

}  // namespace shared
