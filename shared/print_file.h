// Print files: text files opened for appending (created when missing, never truncated), lines
// ending with CR LF.
#pragma once

#include <string>

#include "shared/disk.h"

namespace shared {

class PrintFile {
 public:
  PrintFile() = default;
  ~PrintFile();
  PrintFile(const PrintFile&) = delete;
  PrintFile& operator=(const PrintFile&) = delete;

  // `bufferBytes` 0 writes every text at once; more gathers the texts and writes them when that
  // much has come together, and at Flush and Close.
  void Open(const std::string& name, std::size_t bufferBytes = 0);
  // Writes what is gathered, then closes. A failure to write is thrown (never lost in silence);
  // the destructor closes without throwing.
  void Close();
  bool IsOpen() const { return fd_.IsOpen(); }
  const std::string& Name() const { return name_; }
  void Write(const std::string& text);      // as is
  void WriteLine(const std::string& text);  // text + "\r\n"
  void Flush();
  // Flushes, then syncs the file to disk.
  void Sync();

 private:
  disk::Descriptor fd_;
  std::string name_;
  std::size_t bufferBytes_ = 0;
  std::string buffer_;
};

}  // namespace shared
