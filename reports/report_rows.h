// The rows and page tops of every printed report: texts placed at 1-based columns; and the
// account lookups the reports share.
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "reports/korvat2.h"
#include "shared/accounts.h"
#include "shared/record_file.h"

namespace reports {

// One printed row. Each piece goes to its column; when an earlier piece ran past that column
// (a number too wide for its format) the piece follows it directly, so nothing is overwritten.
// The row ends at its last printed character.
//
// A row is built in place, without allocating; only a row longer than Room (a number too wide
// for its format, of hundreds of digits) moves on to a string of its own.
class PrintRow {
 public:
  static constexpr std::size_t Room = 160;

  // The row starts as blanks: a piece is copied to its place, the blanks before it are there.
  PrintRow() { std::memset(row_, ' ', Room); }

  PrintRow& At(int col, std::string_view piece) {
    const std::size_t column = col > 1 ? static_cast<std::size_t>(col - 1) : 0;
    const std::size_t at = size_ > column ? size_ : column;
    if (!long_.empty() || at + piece.size() > Room) return AtLong(column, piece);
    std::memcpy(row_ + at, piece.data(), piece.size());
    size_ = at + piece.size();
    return *this;
  }
  // FormatFixed(value, digitsBefore) at col.
  PrintRow& Number(int col, double value, int digitsBefore);
  std::string_view Text() const {
    return long_.empty() ? std::string_view(row_, size_) : std::string_view(long_);
  }

 private:
  PrintRow& AtLong(std::size_t column, std::string_view piece);

  char row_[Room];
  std::size_t size_ = 0;
  std::string long_;
};

// A form feed on a line of its own: the start of a page.
void WritePageStart(ReportOutput& out);
// The top of a statement page: the form feed, two empty lines, "PAGE " and the number at
// PageNumberColumn from the second page on (an empty line on the first), four blanks and the
// title.
constexpr int PageNumberColumn = 65;
void WriteStatementPageTop(ReportOutput& out, int pageNumber, const std::string& title);

// The record number an account link names, checked against the accounts 2..lastRecord; a link
// outside them is a damaged ACCOUNTS.DAT.
int CheckedAccountLink(const shared::AccountsFile& accounts, int link, int lastRecord);

// Balance of account record r in A1.TEM.
double WorkBalance(const Korvat2State& state, int record);

}  // namespace reports
