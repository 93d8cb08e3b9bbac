// Acceptance checks of KORVAT2 from the outside: expected report lines composed column by
// column, whole runs of the program on the test console, and a line-by-line comparison of
// the report files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "run_support.h"

namespace accept {

// One printed line: each text placed at its 1-based column, blanks in between, nothing after
// the last text.
inline std::string Cols(std::initializer_list<std::pair<int, std::string>> parts) {
  std::string line;
  for (const auto& [col, text] : parts) {
    const std::size_t at = static_cast<std::size_t>(col - 1);
    if (line.size() < at) line.resize(at, ' ');
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
  }
  return line;
}

// A number as it appears in a fixed-width field: right-aligned in `width` columns.
inline std::string Right(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}
inline std::string N11(const std::string& text) { return Right(text, 11); }
inline std::string N12(const std::string& text) { return Right(text, 12); }
inline std::string N4(const std::string& text) { return Right(text, 4); }

inline std::string Pad(const std::string& text, std::size_t width) {
  std::string out = text;
  out.resize(width, ' ');
  return out;
}

// The lines of a report file, each ended by CR LF; a page start is "\f" on its own line.
inline std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

inline std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = text.find("\r\n", from);
    if (end == std::string::npos) {
      lines.push_back(text.substr(from) + "<no CR LF>");
      break;
    }
    lines.push_back(text.substr(from, end - from));
    from = end + 2;
  }
  return lines;
}

// Compares a report file with the expected lines, naming the first line that differs.
inline void ExpectFile(const std::string& name, const std::vector<std::string>& expected) {
  const std::string actual = rtest::ReadBytes(name);
  const std::vector<std::string> got = SplitCrLf(actual);
  const std::size_t n = std::max(got.size(), expected.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::string g = i < got.size() ? got[i] : "<missing>";
    const std::string e = i < expected.size() ? expected[i] : "<missing>";
    if (g != e) {
      ADD_FAILURE() << name << " line " << i + 1 << "\n  got:      [" << g << "]\n  expected: ["
                    << e << "]";
      return;
    }
  }
  EXPECT_EQ(actual, Join(expected)) << name;
}

// The keys of a whole run: notice key, menu keys, title, begin date (with "Z" for a missing
// starting-values file when `zero`), end date, lines per page, close and start answers.
struct Answers {
  std::string menu = "A\r";
  std::string title = "BOOKS";
  std::string begin = "01/01/87";
  bool zero = true;
  std::string end = "01/31/87";
  std::string lines = "";
  std::string close = "";
  std::string start = "";
};

inline std::string Keys(const Answers& a) {
  return " " + a.menu + a.title + "\r" + a.begin + "\r" + (a.zero ? "Z\r" : "") + a.end + "\r" +
         a.lines + "\r" + a.close + "\r" + a.start + "\r";
}

inline std::string TitleText(const std::string& typed) { return Pad(typed, 70); }

// Record `record` of a starting-values file (8-byte MBF doubles); NaN when it is missing.
inline double StartingValue(const std::string& file, int record) {
  const std::string bytes = rtest::ReadBytes(file);
  if (bytes.size() < static_cast<std::size_t>(record) * 8) return std::nan("");
  return shared::GetMbf(reinterpret_cast<const std::uint8_t*>(bytes.data()) + (record - 1) * 8);
}

// Runs the program through a complete dialog; the run must end on its own.
inline void RunAll(const Answers& a) {
  rtest::ProgramRun run;
  run.con.Type(Keys(a));
  run.Go();
  ASSERT_FALSE(run.scriptEnded) << "the program waited for another key\n" << run.Row(4);
  ASSERT_EQ(run.status, 0);
}

// The journal report's rows, column by column.
namespace journal {

inline std::vector<std::string> PageHeader() {
  return {"\f",
          "",
          "",
          "",
          "    " + TitleText("BOOKS"),
          std::string(36, ' ') + "JOURNAL",
          "",
          Cols({{1, "Date"}, {13, "#"}, {17, "Code"}, {23, "Entry"}, {56, "Debit"}, {68, "Credit"}}),
          Cols({{10, "|"}, {15, "|"}, {22, "|"}, {55, "|"}, {67, "|"}, {79, "|"}})};
}

inline std::string Ruled() { return Cols({{10, "|"}, {15, "|"}, {22, "|"}, {55, "|"}, {67, "|"}, {79, "|"}}); }

inline std::string DebitRow(const std::string& date, const std::string& number, const std::string& code,
                     const std::string& description, const std::string& amount) {
  return Cols({{1, date}, {10, "|"}, {11, number.empty() ? "" : N4(number)}, {15, "| "},
               {17, code}, {22, "|"}, {23, Pad(description, 30)}, {55, "|"}, {56, N11(amount)},
               {67, "|"}, {79, "|"}});
}

inline std::string CreditRow(const std::string& date, const std::string& number,
                      const std::string& code, const std::string& description,
                      const std::string& amount) {
  return Cols({{1, date}, {10, "|"}, {11, number.empty() ? "" : N4(number)}, {15, "| "},
               {17, code}, {22, "|"}, {23, "  " + Pad(description, 30)}, {55, "|"}, {67, "|"},
               {68, N11(amount)}, {79, "|"}});
}

inline std::string CommentRow(const std::string& comment) {
  const std::string c = Pad(comment, 30);
  return Cols({{10, "|"}, {15, "|"}, {22, "|"}, {23, c.substr(0, 18)}, {41, c.substr(18, 12)},
               {55, "|"}, {67, "|"}, {79, "|"}});
}

}  // namespace journal

}  // namespace accept
