// Temporary directories for tests: one made fresh and removed again with everything in it,
// and one that is also the current directory while it lives. The programs keep their files
// under fixed names in the current directory, so every test that runs one works in a directory
// of its own. No test framework in here: the tmux harness and the fuzz seeds use it too.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace support {

// A new directory "<parent>/<prefix>-XXXXXX"; removed with all it holds when it goes.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "korvat-test",
                   const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
    std::string pattern = (parent / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make the temporary directory " + pattern);
    }
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The path of a file in the directory.
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// A fresh temporary directory that is the current directory until it goes; then the directory
// that was current before is current again, and the temporary one is removed.
class InTempDir {
 public:
  explicit InTempDir(const std::string& prefix = "korvat-test")
      : previous_(std::filesystem::current_path()), dir_(prefix) {
    std::filesystem::current_path(dir_.Path());
  }
  ~InTempDir() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  InTempDir(const InTempDir&) = delete;
  InTempDir& operator=(const InTempDir&) = delete;

  const std::filesystem::path& Path() const { return dir_.Path(); }

 private:
  std::filesystem::path previous_;
  TempDir dir_;  // removed after the previous directory is current again
};

}  // namespace support
