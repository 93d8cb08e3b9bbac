// The rows and page tops of every printed report: texts placed at 1-based columns; and the
// account lookups the reports share.
#pragma once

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
struct PrintRow {
  std::string text;

  PrintRow& At(int col, std::string_view piece);
  // FormatFixed(value, digitsBefore) at col.
  PrintRow& Number(int col, double value, int digitsBefore);
};

// A form feed on a line of its own: the start of a page.
void WritePageStart(shared::PrintFile& out);
// The top of a statement page: the form feed, two empty lines, "PAGE " and the number at
// PageNumberColumn from the second page on (an empty line on the first), four blanks and the
// title.
constexpr int PageNumberColumn = 65;
void WriteStatementPageTop(shared::PrintFile& out, int pageNumber, const std::string& title);

// The record number an account link names, checked against the accounts 2..lastRecord; a link
// outside them is a damaged ACCOUNTS.DAT.
int CheckedAccountLink(const shared::AccountsFile& accounts, int link, int lastRecord);

// Balance of account record r in A1.TEM.
double WorkBalance(const Korvat2State& state, int record);

// The code chain of ACCOUNTS.DAT; a loop or a record outside the accounts is a damaged file.
std::vector<int> AccountChain(const Korvat2State& state);

}  // namespace reports
