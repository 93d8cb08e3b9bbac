// Names of the tests of a parameterised suite, from its case table: every case has a `name`,
// a short phrase, and the test is named by that phrase in CamelCase ("code with a leading
// blank" gives CodeWithALeadingBlank), which stays the same as long as the phrase does.
//
//   INSTANTIATE_TEST_SUITE_P(Rules, AccountRuleTest, testing::ValuesIn(Cases),
//                            support::CaseName<RuleCase>);
//
// Give the case type a PrintTo that prints the phrase too, so that what the test list shows
// as its value is readable and stable (never the bytes of the struct).
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace support {

// Letters and digits of the phrase, each word begun with a capital; all else drops out.
inline std::string CamelCase(const std::string& phrase) {
  std::string name;
  bool wordStart = true;
  for (char c : phrase) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u)) {
      name += wordStart ? static_cast<char>(std::toupper(u)) : c;
      wordStart = false;
    } else {
      wordStart = true;
    }
  }
  return name;
}

template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  return CamelCase(info.param.name);
}

}  // namespace support
