// A GoogleTest fixture whose every test runs in its own fresh temporary directory.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "support/temp_dir.h"

namespace support {

class InTempDirTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_.emplace(); }
  void TearDown() override { dir_.reset(); }
  const std::filesystem::path& Dir() const { return dir_->Path(); }

 private:
  std::optional<InTempDir> dir_;
};

}  // namespace support
