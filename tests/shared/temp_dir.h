// The fixture of the data-layer tests: each test runs in its own fresh temporary directory,
// the current directory for the length of the test (support::InTempDirTest). FileBytes and
// WriteBytes stay for the tests written against this fixture; they are support's own.
#pragma once

#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/temp_dir_fixture.h"

namespace shared_test {

class TempDirTest : public support::InTempDirTest {
 protected:
  static std::vector<unsigned char> FileBytes(const std::string& name) {
    const std::string bytes = support::FileBytes(name);
    return {bytes.begin(), bytes.end()};
  }
  static void WriteBytes(const std::string& name, const std::vector<unsigned char>& bytes) {
    support::WriteFile(name, std::string(bytes.begin(), bytes.end()));
  }
};

}  // namespace shared_test
