/*
 * Builds the text of report lines and page tops, and guards the account lookups behind them.
 * Numbers and over-long pieces end up in PrintRow's row, whose text then goes to a ReportOutput.
 * Dates are formatted once and kept for reuse.
 */
#include "reports/report_rows.h"

#include <algorithm>
#include <cstring>

#include "shared/numbers.h"

namespace reports {

// Once long_ holds text, At sends every later piece here and size_ no longer counts. With 150
// characters in the row, 20 more for column 141 follow directly, giving 170.
PrintRow& PrintRow::AtLong(std::size_t column, std::string_view piece) {
  if (long_.empty()) long_.assign(row_, size_);
  if (long_.size() < column) long_.resize(column, ' ');
  long_.append(piece);
  return *this;
}

PrintRow& PrintRow::Number(int col, double value, int digitsBefore) {
  char text[shared::FixedRoom];
  const int length = shared::WriteFixed(text, value, digitsBefore);
  // At copies the piece, so the local buffer may go afterwards.
  if (length >= 0) return At(col, std::string_view(text, static_cast<std::size_t>(length)));
  return At(col, shared::FormatFixedByDigits(value, digitsBefore));
}

std::string_view DateTexts::Of(shared::DateValue date) {
  const long year = date / 10000, month = date / 100 % 100, day = date % 100;
  if (date < 0 || year > 99 || month > 12 || day > 31) {
    other_ = shared::FormatDate(date);
    return other_;
  }
  std::string& days = years_[static_cast<std::size_t>(year)];
  if (days.empty()) days.assign(static_cast<std::size_t>(DaysOfYear) * 8, ' ');
  // Eight characters a date, 32 places a month: 800701 is place 7 * 32 + 1 = 225, at offset 1800.
  // A blank there means not yet formatted.
  char* text = days.data() + static_cast<std::size_t>(month * 32 + day) * 8;
  if (text[0] == ' ') shared::FormatDate(date).copy(text, 8);
  return {text, 8};
}

void WritePageStart(ReportOutput& out) { out.WriteLine("\f"); }

void WriteStatementPageTop(ReportOutput& out, int pageNumber, const std::string& title) {
  WritePageStart(out);
  out.WriteLine("");
  out.WriteLine("");
  if (pageNumber > 1) {
    out.WriteLine(PrintRow{}.At(PageNumberColumn, "PAGE " + shared::ListNumber(pageNumber)).Text());
  } else {
    // Stands in for the page number, so the title keeps its line on every page.
    out.WriteLine("");
  }
  out.WriteLine("    " + title);
}

int CheckedAccountLink(const shared::AccountsFile& accounts, int link, int lastRecord) {
  // A link of 0 throws too, so it cannot be passed to mean no account.
  if (link < 2 || link > lastRecord) {
    shared::ThrowFileError(accounts.Name(),
                           "damaged file: an account link names record " +
                               std::to_string(link) + ", outside the accounts");
  }
  return link;
}

double WorkBalance(const Korvat2State& state, int record) {
  return state.accountWork.Read(record).balance;
}


}  // namespace reports
