#include "reports/report_rows.h"

#include "shared/numbers.h"

namespace reports {

PrintRow& PrintRow::At(int col, std::string_view piece) {
  if (static_cast<int>(text.size()) < col - 1) text.resize(col - 1, ' ');
  text.append(piece);
  return *this;
}

PrintRow& PrintRow::Number(int col, double value, int digitsBefore) {
  return At(col, shared::FormatFixed(value, digitsBefore));
}

void WritePageStart(shared::PrintFile& out) { out.WriteLine("\f"); }

void WriteStatementPageTop(shared::PrintFile& out, int pageNumber, const std::string& title) {
  WritePageStart(out);
  out.WriteLine("");
  out.WriteLine("");
  if (pageNumber > 1) {
    out.WriteLine(PrintRow{}.At(PageNumberColumn, "PAGE " + shared::ListNumber(pageNumber)).text);
  } else {
    out.WriteLine("");
  }
  out.WriteLine("    " + title);
}

int CheckedAccountLink(const shared::AccountsFile& accounts, int link, int lastRecord) {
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

std::vector<int> AccountChain(const Korvat2State& state) {
  std::vector<int> chain = state.accounts.ChainOrder();
  const int lastRecord = state.accounts.ReadHeader().lastRecord;
  for (int record : chain) CheckedAccountLink(state.accounts, record, lastRecord);
  return chain;
}

}  // namespace reports
